/*
 * Drives the main window's New, Open, Save, Save As and Open Recent commands and checks what they
 * do to the script, the file in use and the disk. A test gets a new temporary folder and a new
 * fixture, queues the answers that dialogs and message boxes will give, and then triggers a
 * command by its object name. The answers have to be queued before the trigger, since the dialog
 * runs inside the command. Results are read back from the recorded dialog calls and messages, the
 * script, the labels and the bytes on disk. Cleanup then checks that no queued answer was left
 * over.
 */
#include "../../memory_limit.h"
#include "animation_file.h"
#include "main_window_fixture.h"

// Lets MessageAnswer travel through a test data table as a QVariant, which addColumn and QFETCH
// need. The macro specializes a Qt template, so it has to stand outside namespace cmq.
Q_DECLARE_METATYPE(cmq::MessageAnswer)

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cmq {
using testing::MemoryLimit;
using testing::UnderAddressSanitizer;
namespace {

// Both dialogs are expected to carry this same filter: the description shown to the user, a bar,
// then the pattern.
const QString Filter = QStringLiteral("Chromamarquee Animation Script (*.cmq)|*.cmq");

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike here. The file is read without text translation, which keeps "\r\n" visible to the
// comparisons.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so an existing file is replaced whole. Without the Text flag the bytes land
// exactly as given, including the "\r\n" line ends and bytes that are no valid UTF-8.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test calls the private slots in the order they are declared, with init and cleanup around
// each one. A slot whose name ends in _data fills the table for the slot of the same name without
// the ending, which then runs once per row, again with init and cleanup around each run.
class FileCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Only builds the fixture; the tests call Open() themselves, so that settings and files can be
    // put in place before the window exists.
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        f = std::make_unique<MainWindowFixture>();
    }
    void cleanup() {
        // An answer still queued means that an expected dialog or question never came. The tests
        // rely on this: a queued cancel or answer is also a check that it was asked for.
        QVERIFY(!f->services.Unexpected());
        QCOMPARE(f->services.Files->PendingAnswers(), size_t{0});
        QCOMPARE(f->services.Messages->PendingAnswers(), size_t{0});
        // The window goes before the folder, because destroying the QTemporaryDir deletes the
        // files the window may still refer to.
        f.reset();
        folder.reset();
    }

    void newEmptiesTheScriptWithoutAQuestion() {
        f->Open();
        f->LoadLines({"a", "b"});
        f->Trigger("btnnew");
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
        // The script is filled again so that the menu entry has something to empty; the button and
        // the menu entry must behave alike.
        f->LoadLines({"a"});
        f->Trigger("mnuFileNew");
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void saveThenOpenGivesTheScriptBack() {
        f->Open();
        f->LoadLines({"^1one", "", "caf\xE9"}, 2);
        f->window->Document().SetLineTime(2, "30");
        const QString path = Path("anim.cmq");
        f->services.Files->QueueFileName(path);
        f->Trigger("btnsave");
        // After the header each line takes three rows: text, time, and "[none]". The empty second
        // line keeps its blank text row and shows its own time of 30, while its neighbours have
        // 15.
        QCOMPARE(ReadBytes(path),
                 QByteArray("#v050#\r\n^1one\r\n15\r\n[none]\r\n\r\n30\r\n[none]\r\n"
                            "caf\xE9\r\n15\r\n[none]\r\n"));
        const AnimationScript saved = f->Script();
        f->Trigger("btnnew");
        f->services.Files->QueueFileName(path);
        f->Trigger("btnopen");
        QCOMPARE(f->Script().Lines(), saved.Lines());
        QCOMPARE(f->Script().SelectedPosition(), 1);
        QCOMPARE(f->PreviewText(), QStringLiteral("one"));
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void dialogsCarryTheirTitlesFilterAndSharedState() {
        f->Open();
        const QString path = Path("first.cmq");
        f->services.Files->QueueFileName(path);
        f->Trigger("mnuFileSaveAs");
        // The second dialog is cancelled, as only its request matters here.
        f->services.Files->QueueCancel();
        f->Trigger("mnuFileOpen");
        const auto& calls = f->services.Files->Calls();
        QCOMPARE(calls.size(), size_t{2});
        QVERIFY(calls[0].Save);
        QCOMPARE(calls[0].Request.Title, QStringLiteral("Save Chromamarquee Animation"));
        QCOMPARE(calls[0].Request.Filter, Filter);
        QVERIFY(calls[0].Request.InitialFolder.isEmpty());
        QVERIFY(calls[0].Request.FileName.isEmpty());
        QVERIFY(!calls[1].Save);
        QCOMPARE(calls[1].Request.Title, QStringLiteral("Open Chromamarquee Animation"));
        QCOMPARE(calls[1].Request.Filter, Filter);
        // The Open dialog starts with the name chosen in the Save As dialog, since both share one
        // state. The cancel leaves that state alone, which the last check confirms.
        QCOMPARE(calls[1].Request.FileName, path);
        QCOMPARE(f->window->FileDialog().FileName, path);
    }

    void initialFoldersComeFromTheSettings() {
        // Stored before Open(), so the window finds it when it starts.
        f->StoreSetting("SaveDir", "/save/here");
        f->Open();
        f->services.Files->QueueCancel();
        f->Trigger("btnsave");
        f->services.Files->QueueCancel();
        f->Trigger("btnopen"); // OpenDir empty: the folder an earlier command set stays
        // Held by reference, so that the call recorded further down can be read as calls[2].
        const auto& calls = f->services.Files->Calls();
        QCOMPARE(calls[0].Request.InitialFolder, QStringLiteral("/save/here"));
        QCOMPARE(calls[1].Request.InitialFolder, QStringLiteral("/save/here"));
        f->StoreSetting("OpenDir", "/open/here");
        // The window is already open, so it has to be told to read the changed setting before the
        // next dialog can use it.
        f->window->ReloadSettings();
        f->services.Files->QueueCancel();
        f->Trigger("btnopen");
        QCOMPARE(calls[2].Request.InitialFolder, QStringLiteral("/open/here"));
    }

    void cancellingEitherDialogChangesNothing() {
        f->Open();
        f->LoadLines({"keep"});
        f->services.Files->QueueCancel();
        f->Trigger("btnopen");
        f->services.Files->QueueCancel();
        f->Trigger("btnsave");
        QCOMPARE(f->Script().LineCount(), 1);
        QCOMPARE(f->MessageCount(), size_t{0});
        // Nothing may have been written to the temporary folder, not even an empty file.
        QVERIFY(QDir(folder->path()).isEmpty());
    }

    void openingAMissingFileTellsSo() {
        f->Open();
        f->LoadLines({"keep"});
        const QString path = Path("missing.cmq");
        f->services.Files->QueueFileName(path);
        f->Trigger("btnopen");
        QCOMPARE(f->MessageCount(), size_t{1});
        // The path follows the headline on a row of its own, exactly as the dialog gave it.
        QCOMPARE(f->LastMessage().Text, QStringLiteral("File not found!\r\n") + path);
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Error"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::Ok);
        QCOMPARE(f->Text(1), std::string("keep"));
    }

    void openingAGameScriptOffersToImportIt_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("texts"); // empty: as an animation file reads
        // Both contents begin with blank space, so the detection has to look past it to the first
        // comment or command. The second also has upper-case keywords and two commands in one row,
        // split by a semicolon. Each is expected to import as a single line: "^1abc" and "^2x".
        const QByteArray banner = "\r\n//--- banner\r\nset name \"^1abc\"\r\nwait 15\r\n";
        const QByteArray command = "  \r\nSET NAME \"^2x\";wait 20\r\n";
        QTest::newRow("comment first, Yes") << banner << MessageAnswer::Yes << QStringList{"^1abc"};
        QTest::newRow("command first, Yes") << command << MessageAnswer::Yes << QStringList{"^2x"};
        // After No the content is read as an animation file; the empty list tells the test to work
        // out the expected lines with ReadAnimationFile.
        QTest::newRow("No opens it") << banner << MessageAnswer::No << QStringList{};
        QTest::newRow("Cancel keeps the script")
            << banner << MessageAnswer::Cancel << QStringList{"keep"};
    }

    void openingAGameScriptOffersToImportIt() {
        QFETCH(QByteArray, content);
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, texts);
        f->Open();
        f->LoadLines({"keep"});
        const QString path = Path("game.cfg");
        WriteBytes(path, content);
        f->services.Files->QueueFileName(path);
        f->services.Messages->QueueAnswer(answer);
        f->Trigger("btnopen");
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("This looks like a game script. Import it instead?"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Question);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::YesNoCancel);
        if (texts.isEmpty()) {
            // The reader itself supplies the expected result, so the test holds that the window
            // shows what the reader gives, without fixing how such content is split into lines.
            auto opened = ReadAnimationFile(path.toStdString());
            QVERIFY(bool(opened));
            QCOMPARE(f->Script().LineCount(), opened.value().LineCount());
            QCOMPARE(f->Text(1), opened.value().GetLine(1).Text);
            return;
        }
        QCOMPARE(f->Script().LineCount(), int(texts.size()));
        // Script positions count from 1 and the list from 0, hence the p - 1.
        for (int p = 1; p <= f->Script().LineCount(); ++p) {
            QCOMPARE(QString::fromStdString(f->Text(p)), texts[p - 1]);
        }
    }

    void openingAFolderTellsItIsNotFound() {
        f->Open();
        // A folder exists but cannot be opened as a script; it must give the same message as a
        // missing file.
        f->services.Files->QueueFileName(folder->path());
        f->Trigger("btnopen");
        QCOMPARE(f->LastMessage().Text, QStringLiteral("File not found!\r\n") + folder->path());
    }

    void aFileOfTooManyLinesLeavesTheScript() {
        f->Open();
        f->LoadLines({"keep", "this"}, 2);
        QByteArray content = "old layout\r\n";
        // The condition is <=, so the loop adds MaxLines + 1 rows: 32768, one more than allowed.
        // The first row has no "#v050#" header, and in this layout each row after it counts as one
        // line.
        for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
            content += "x\r\n";
        }
        const QString path = Path("huge.cmq");
        WriteBytes(path, content);
        f->services.Files->QueueFileName(path);
        f->Trigger("btnopen");
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("Error opening script!\r\n"
                                                       "The file holds more than 32767 lines."));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Error"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->Script().LineCount(), 2);
        QCOMPARE(f->Script().SelectedPosition(), 2);
    }

    void openingWhatCannotBeAScriptTellsWhyAndKeepsTheScript_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << QStringLiteral("pipe")
                              << QStringLiteral("The file is not a regular file.");
        // The kind is used directly as the path for this row. Reading the device would never reach
        // an end, so it has to be refused by its type and not by its size.
        QTest::newRow("device") << QStringLiteral("/dev/zero")
                                << QStringLiteral("The file is not a regular file.");
        QTest::newRow("oversized")
            << QStringLiteral("oversized") << QStringLiteral("The file is larger than 64 MiB.");
    }

    void openingWhatCannotBeAScriptTellsWhyAndKeepsTheScript() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path = kind;
        if (kind == QStringLiteral("pipe")) {
            path = Path("pipe.cmq");
            // No writer is attached to the pipe. A plain blocking open for reading would wait for
            // one and hang the test, so the refusal has to come without such a wait.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QStringLiteral("oversized")) {
            path = Path("oversized.cmq");
            // resize_file needs an existing file, so an empty one is made first.
            WriteBytes(path, "");
            // The shift binds tighter than the bar, giving 67108864 | 1 = 67108865 bytes, one byte
            // above 64 MiB. Growing the file this way avoids building that much content in memory.
            std::filesystem::resize_file(QFile::encodeName(path).toStdString(),
                                         std::uintmax_t{64} << 20 | 1);
        }
        f->Open();
        f->LoadLines({"keep", "this"}, 2);
        f->services.Files->QueueFileName(path);
        f->Trigger("btnopen");
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("Error opening script!\r\n") + reason);
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Error"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->Script().LineCount(), 2);
    }

    void runningOutOfMemoryWhileOpeningKeepsTheScript() {
        if (UnderAddressSanitizer) {
            QSKIP("the address sanitizer cannot run under an address space limit");
        }
        const QString path = Path("large.cmq");
        // 48 MiB stays below the 64 MiB size limit, so the file is not refused for its size and
        // the command gets as far as needing the memory.
        WriteBytes(path, QByteArray(48 << 20, 'x'));
        f->Open();
        f->LoadLines({"keep"});
        f->services.Files->QueueFileName(path);
        {
            const MemoryLimit limit(16 << 20);
            f->Trigger("btnopen");
        }
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("Error opening script!\r\nOut of memory."));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->Text(1), std::string("keep"));
    }

    void aFileOfExactly32767LinesOpensWhole() {
        f->Open();
        QByteArray content = "old layout\r\n";
        // The counterpart of the test with too many lines: < instead of <= adds exactly 32767
        // rows, the largest number accepted. The first row is not counted as a line.
        for (int i = 0; i < AnimationScript::MaxLines; ++i) {
            content += "x\r\n";
        }
        const QString path = Path("full.cmq");
        WriteBytes(path, content);
        f->services.Files->QueueFileName(path);
        f->Trigger("btnopen");
        QCOMPARE(f->Script().LineCount(), AnimationScript::MaxLines);
        // The list must offer a row for each line, so its model is checked as well as the script.
        QCOMPARE(f->Child<QAbstractItemView>("lvwMain")->model()->rowCount(),
                 AnimationScript::MaxLines);
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void overwriteQuestionAnswers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("dialogs");
        // The last column counts the file dialogs: Yes and Cancel end the command after one, while
        // No goes back to the dialog and makes it two.
        QTest::newRow("Yes") << int(MessageAnswer::Yes) << true << 1;
        QTest::newRow("Cancel") << int(MessageAnswer::Cancel) << false << 1;
        QTest::newRow("No asks again") << int(MessageAnswer::No) << false << 2;
    }

    void overwriteQuestionAnswers() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(int, dialogs);
        f->Open();
        f->LoadLines({"new"});
        const QString path = Path("exists.cmq");
        WriteBytes(path, "old");
        f->services.Files->QueueFileName(path);
        f->services.Messages->QueueAnswer(MessageAnswer(answer));
        // The dialog that returns after No needs an answer of its own; cancelling it ends the
        // command with the old file untouched.
        if (dialogs == 2) {
            f->services.Files->QueueCancel();
        }
        f->Trigger("btnsave");
        QCOMPARE(f->MessageCount(), size_t{1});
        // The Part's words, then the file it would replace.
        QCOMPARE(f->LastMessage().Text, QStringLiteral("File exists! Overwrite?\r\n") + path);
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Save Chromamarquee Animation"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Question);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::YesNoCancel);
        QCOMPARE(ReadBytes(path) == "old", !replaced);
        const auto& calls = f->services.Files->Calls();
        QCOMPARE(calls.size(), size_t(dialogs));
        // The dialog that comes back after No offers the refused path again. The first one starts
        // without a name.
        QCOMPARE(calls.back().Request.FileName, dialogs == 2 ? path : QString());
    }

    void noThenAnotherNameSavesThere() {
        f->Open();
        f->LoadLines({"new"});
        const QString taken = Path("taken.cmq");
        const QString other = Path("other.cmq");
        WriteBytes(taken, "old");
        // File names and message answers wait in separate queues, so only the order within each
        // counts: "taken" is asked for first, No refuses it, and "other" answers the second
        // dialog.
        f->services.Files->QueueFileName(taken);
        f->services.Messages->QueueAnswer(MessageAnswer::No);
        f->services.Files->QueueFileName(other);
        f->Trigger("btnsave");
        QCOMPARE(ReadBytes(taken), QByteArray("old"));
        QVERIFY(ReadBytes(other).startsWith("#v050#\r\nnew\r\n"));
    }

    void anEmptyScriptSavesAsTheHeaderAlone() {
        f->Open();
        const QString path = Path("empty.cmq");
        f->services.Files->QueueFileName(path);
        f->Trigger("btnsave");
        QCOMPARE(ReadBytes(path), QByteArray("#v050#\r\n"));
    }

    void aFailedSaveTellsTheNumberAndTheDescription() {
        f->Open();
        f->LoadLines({"a"});
        // Saving onto a folder is bound to fail. The single message also shows that no overwrite
        // question came first.
        f->services.Files->QueueFileName(folder->path());
        f->Trigger("btnsave");
        QCOMPARE(f->MessageCount(), size_t{1});
        const QStringList parts = f->LastMessage().Text.split(QStringLiteral("\r\n"));
        // The message has four rows: headline, path, error number and description. The path is the
        // folder's as given, without an added extension.
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral("Error saving script!"));
        QCOMPARE(parts[1], folder->path());
        bool isNumber = false;
        // toInt sets isNumber, so this check has to run before the next one. It gives 0 for text
        // that is no number, so a nonzero result already asks for a real error number.
        QVERIFY(parts[2].toInt(&isNumber) != 0);
        QVERIFY(isNumber);
        QVERIFY(!parts[3].isEmpty());
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Error"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->Script().LineCount(), 1);
        QVERIFY(QFileInfo(folder->path()).isDir());
    }

    void aSaveIntoAMissingFolderFails() {
        f->Open();
        f->services.Files->QueueFileName(Path("no/such/folder/a.cmq"));
        f->Trigger("btnsave");
        QCOMPARE(f->MessageCount(), size_t{1});
        QVERIFY(f->LastMessage().Text.startsWith(QStringLiteral("Error saving script!\r\n")));
    }

    void saveWritesToTheFileInUseWithoutADialog() {
        f->Open();
        const QString path = Path("in use.cmq");
        f->LoadLines({"a"});
        f->services.Files->QueueFileName(path);
        f->Trigger("mnuFileSave"); // no file yet: Save asks as Save As does
        // The count stays at one through the later save, which shows that Save used the known path
        // and asked nothing.
        QCOMPARE(f->services.Files->Calls().size(), size_t{1});
        QCOMPARE(FileLabel(), QStringLiteral("in use.cmq"));

        // Adds a line with the text "Text", which appears in the bytes below with the time 15 and
        // "[none]".
        f->Trigger("btnaddafter");
        QCOMPARE(FileLabel(), QStringLiteral("in use.cmq - modified"));
        f->Trigger("mnuFileSave");
        QCOMPARE(f->services.Files->Calls().size(), size_t{1});
        QCOMPARE(f->MessageCount(), size_t{0});
        QCOMPARE(ReadBytes(path),
                 QByteArray("#v050#\r\na\r\n15\r\n[none]\r\nText\r\n15\r\n[none]\r\n"));
        QCOMPARE(FileLabel(), QStringLiteral("in use.cmq"));

        // Undo goes back past the save, so the script no longer matches the file and counts as
        // modified again.
        f->Trigger("mnuEditUndo");
        QCOMPARE(FileLabel(), QStringLiteral("in use.cmq - modified"));
        f->Trigger("mnuFileNew");
        // New drops the file in use, so the label has no name left to show, only the modified
        // mark.
        QCOMPARE(FileLabel(), QStringLiteral("modified"));
    }

    void anOpenedFileIsTheFileInUse() {
        AnimationScript script;
        script.AppendLine(NewLine("^1x"));
        const QString path = Path("opened.cmq");
        // The file is written directly, not through the window, so the only dialog counted below
        // is the one that opened it.
        QVERIFY(WriteAnimationFile(path.toStdString(), script).ok());
        f->Open();
        f->services.Files->QueueFileName(path);
        f->Trigger("mnuFileOpen");
        QCOMPARE(FileLabel(), QStringLiteral("opened.cmq"));
        f->Trigger("btnaddafter");
        f->Trigger("mnuFileSave");
        QCOMPARE(f->services.Files->Calls().size(), size_t{1});
        auto read = ReadAnimationFile(path.toStdString());
        QVERIFY(read.ok());
        QCOMPARE(read.value().LineCount(), 2);
    }

    void saveAsAddsTheExtensionToANameWithout() {
        f->Open();
        f->LoadLines({"a"});
        f->services.Files->QueueFileName(Path("named"));
        f->Trigger("mnuFileSaveAs");
        QVERIFY(QFileInfo::exists(Path("named.cmq")));
        QVERIFY(!QFileInfo::exists(Path("named")));
        QCOMPARE(FileLabel(), QStringLiteral("named.cmq"));

        // The extension is added before the check for an existing file. "taken" does not exist but
        // "taken.cmq" does, and the question has to name the latter.
        WriteBytes(Path("taken.cmq"), "old");
        f->services.Files->QueueFileName(Path("taken"));
        f->services.Messages->QueueAnswer(MessageAnswer::Cancel);
        f->Trigger("mnuFileSaveAs");
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("File exists! Overwrite?\r\n") + Path("taken.cmq"));
        QCOMPARE(ReadBytes(Path("taken.cmq")), QByteArray("old"));
    }

    // The user's journey: Open, Save As, undo to before the Open, Ctrl+S.
    void undoingAnOpenBringsBackTheFileBeforeIt() {
        const QString wave = Path("wave.cmq");
        const QString wave2 = Path("wave2.cmq");
        WriteScript(wave, {"^1w", "^2a", "^3v"});
        f->Open();
        f->services.Files->QueueFileName(wave);
        f->Trigger("mnuFileOpen");
        f->services.Files->QueueFileName(wave2);
        f->Trigger("mnuFileSaveAs");
        QCOMPARE(FileLabel(), QStringLiteral("wave2.cmq"));
        const QByteArray saved = ReadBytes(wave2);

        // A single undo reaches the empty start, so Save As is no undo step of its own. The file
        // in use goes back together with the lines.
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->window->Document().FilePath(), QString());
        QCOMPARE(FileLabel(), QString());
        // No file in use: Ctrl+S asks for one, as Save As does.
        f->services.Files->QueueCancel();
        // A real key press sent to the list tests the shortcut too, not just the action behind it.
        QTest::keyClick(f->Child("lvwMain"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->services.Files->Calls().size(), size_t{3});
        QVERIFY(f->services.Files->Calls().back().Save);
        QCOMPARE(ReadBytes(wave2), saved);

        f->Trigger("mnuEditRedo");
        QCOMPARE(f->Script().LineCount(), 3);
        // Redo brings back wave2.cmq and not wave.cmq: the lines from the Open now belong to the
        // file they were last saved to.
        QCOMPARE(FileLabel(), QStringLiteral("wave2.cmq"));
        f->Trigger("btnaddafter");
        f->Trigger("mnuFileSave");
        QCOMPARE(ReadAnimationFile(wave2.toStdString()).value().LineCount(), 4);
        // The file first opened keeps its three lines; the save after the redo went to wave2.cmq
        // alone.
        QCOMPARE(ReadBytes(wave), QByteArray("#v050#\r\n^1w\r\n15\r\n[none]\r\n^2a\r\n15\r\n"
                                             "[none]\r\n^3v\r\n15\r\n[none]\r\n"));
    }

    // Each step that changes the file in use takes the saved mark of the file with it.
    void undoAndRedoTakeTheSavedMarkWithTheFile() {
        WriteScript(Path("a.cmq"), {"a"});
        WriteScript(Path("b.cmq"), {"b1", "b2"});
        f->Open();
        f->services.Files->QueueFileName(Path("a.cmq"));
        f->Trigger("mnuFileOpen");
        f->Trigger("btnaddafter");
        f->services.Files->QueueFileName(Path("b.cmq"));
        f->Trigger("mnuFileOpen");
        QCOMPARE(FileLabel(), QStringLiteral("b.cmq"));
        f->Trigger("mnuFileNew");
        QCOMPARE(FileLabel(), QStringLiteral("modified"));

        // Four steps were made: open a, add a line, open b, New. Undoing them gives b unmodified,
        // a with the added line, a as opened, and the start, which has no file and no changes and
        // so an empty label.
        const QStringList back{"b.cmq", "a.cmq - modified", "a.cmq", ""};
        for (const QString& label : back) {
            f->Trigger("mnuEditUndo");
            QCOMPARE(FileLabel(), label);
        }
        // The same states in the other direction, with their marks unchanged by the way back.
        const QStringList forward{"a.cmq", "a.cmq - modified", "b.cmq", "modified"};
        for (const QString& label : forward) {
            f->Trigger("mnuEditRedo");
            QCOMPARE(FileLabel(), label);
        }
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->window->Document().FilePath(), Path("b.cmq"));
        QVERIFY(!f->window->Document().IsModified());
    }

    void saveOfAnEmptyScriptOverLinesAsksFirst() {
        const QString wave = Path("wave.cmq");
        WriteScript(wave, {"^1w", "^2a"});
        const QByteArray before = ReadBytes(wave);
        f->Open();
        f->services.Files->QueueFileName(wave);
        f->Trigger("mnuFileOpen");
        // Two removals empty the two-line script, while wave.cmq stays the file in use with its
        // two lines on disk.
        f->Trigger("btnremove");
        f->Trigger("btnremove");
        QCOMPARE(f->Script().LineCount(), 0);

        f->services.Messages->QueueAnswer(MessageAnswer::No);
        f->Trigger("mnuFileSave");
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("Replace wave.cmq, which holds 2 lines, with an empty animation?"));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Save Chromamarquee Animation"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Question);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::YesNo);
        QCOMPARE(ReadBytes(wave), before);
        // No leaves both sides as they were: the file keeps its bytes and the script is still
        // unsaved.
        QVERIFY(f->window->Document().IsModified());

        // Save As asks it after the overwrite question.
        WriteScript(Path("one.cmq"), {"x"});
        f->services.Files->QueueFileName(Path("one.cmq"));
        // The first Yes answers the overwrite question, the second the one about the empty
        // animation. This file holds one line, so the text says "1 line" where the earlier one
        // said "2 lines".
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->Trigger("mnuFileSaveAs");
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("Replace one.cmq, which holds 1 line, with an empty animation?"));
        QCOMPARE(ReadBytes(Path("one.cmq")), QByteArray("#v050#\r\n"));
        QCOMPARE(FileLabel(), QStringLiteral("one.cmq"));

        // Over a file without lines, or with lines to write, nothing is asked.
        const size_t asked = f->MessageCount();
        // one.cmq holds just the header now, so saving the empty script over it loses no lines and
        // needs no question.
        f->Trigger("mnuFileSave");
        f->Trigger("btnaddafter");
        f->services.Files->QueueFileName(wave);
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->Trigger("mnuFileSaveAs");
        // The one added message is the overwrite question for wave.cmq. The script has a line
        // again, so the question about an empty animation does not follow.
        QCOMPARE(f->MessageCount(), asked + 1);
        QCOMPARE(ReadAnimationFile(wave.toStdString()).value().LineCount(), 1);
    }

    // A pipe would hold the window until its reader came, and kill the editor when it left.
    void savingOntoAPipeIsRefused() {
        const QString path = Path("pipe.cmq");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        f->Open();
        f->LoadLines({"keep"});
        f->services.Files->QueueFileName(path);
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->Trigger("mnuFileSaveAs");
        // The pipe exists, so the overwrite question comes first; the second message is the
        // refusal that follows the Yes.
        QCOMPARE(f->MessageCount(), size_t{2});
        QVERIFY2(f->LastMessage().Text.endsWith(QStringLiteral("The file is not a regular file.")),
                 qPrintable(f->LastMessage().Text));
        // The failed save must not make the pipe the file in use, so the label shows no name.
        QCOMPARE(FileLabel(), QStringLiteral("modified"));
        QCOMPARE(f->Script().LineCount(), 1);
        // The pipe must still be in its place, not replaced by a regular file.
        QVERIFY(!QFileInfo(path).isFile());
    }

    // The window system's title bar, with Qt's modified mark applied.
    void theTitleNamesTheFileInUseAndItsModifiedMark() {
        f->Open();
        const QString caption = QStringLiteral("Chromamarquee - by [QRX]Quillon");
        QCOMPARE(Title(), caption);
        f->LoadLines({"a"});
        QCOMPARE(Title(), caption); // no file in use: the caption alone
        f->services.Files->QueueFileName(Path("wave"));
        f->Trigger("mnuFileSaveAs");
        QCOMPARE(Title(), QStringLiteral("wave.cmq - ") + caption);
        f->window->Document().SetLineText(1, "b");
        // The star follows the file name directly, before the separator and the caption.
        QCOMPARE(Title(), QStringLiteral("wave.cmq* - ") + caption);
        f->Trigger("mnuFileSave");
        QCOMPARE(Title(), QStringLiteral("wave.cmq - ") + caption);
        // In a Qt window title "[*]" is the placeholder for the modified mark. A file name that
        // contains it has to be escaped by the window to appear unchanged, as expected below.
        WriteBytes(Path("odd [*] name.cmq"), "#v050#\r\nx\r\n15\r\n[none]\r\n");
        f->services.Files->QueueFileName(Path("odd [*] name.cmq"));
        f->Trigger("mnuFileOpen");
        QCOMPARE(Title(), QStringLiteral("odd [*] name.cmq - ") + caption);
        f->Trigger("mnuFileNew");
        QCOMPARE(Title(), caption);
    }

    // After Open, newest first, at most eight; kept for the next start.
    void openRecentListsTheLastFilesAndOpensThem() {
        f->Open();
        // With no recent files the submenu is disabled instead of opening empty.
        QVERIFY(!f->Action("mnuFileRecent")->isEnabled());
        // Nine files against a limit of eight: f1.cmq, the oldest, has to drop out. Each file's
        // only line holds its own name, so the script's text tells which file was opened.
        for (int i = 1; i <= 9; ++i) {
            const QString name = QStringLiteral("f%1.cmq").arg(i);
            WriteBytes(folder->filePath(name),
                       "#v050#\r\n" + name.toLatin1() + "\r\n15\r\n[none]\r\n");
            f->services.Files->QueueFileName(folder->filePath(name));
            f->Trigger("mnuFileOpen");
        }
        QCOMPARE(RecentEntries(), (QStringList{"1 f9.cmq", "2 f8.cmq", "3 f7.cmq", "4 f6.cmq",
                                               "5 f5.cmq", "6 f4.cmq", "7 f3.cmq", "8 f2.cmq"}));
        // The fifth entry is f5.cmq. Opening it moves it to the front instead of listing it twice,
        // so the list still has eight entries.
        f->Trigger("mnuFileRecent5");
        QCOMPARE(f->Text(1), std::string("f5.cmq"));
        QCOMPARE(f->window->Document().FilePath(), Path("f5.cmq"));
        QCOMPARE(RecentEntries().first(), QStringLiteral("1 f5.cmq"));
        QCOMPARE(RecentEntries().size(), 8);

        // A save under a new name counts as well, and the list survives the window.
        f->services.Files->QueueFileName(Path("saved"));
        f->Trigger("mnuFileSaveAs");
        QCOMPARE(RecentEntries().first(), QStringLiteral("1 saved.cmq"));
        // The old window is destroyed before the next one opens, so the list can only come from
        // what was stored. Saving added saved.cmq at the front and pushed out f2.cmq, the last
        // entry by then.
        f->window.reset();
        f->Open();
        QCOMPARE(RecentEntries(), (QStringList{"1 saved.cmq", "2 f5.cmq", "3 f9.cmq", "4 f8.cmq",
                                               "5 f7.cmq", "6 f6.cmq", "7 f4.cmq", "8 f3.cmq"}));
        // The entry shows only the file name; the tool tip carries the full path.
        QCOMPARE(f->Action("mnuFileRecent1")->toolTip(), Path("saved.cmq"));
        const auto* file = f->window->findChild<QMenu*>(QStringLiteral("mnuFile"));
        QCOMPARE(file->actions().indexOf(f->Action("mnuFileRecent")),
                 file->actions().indexOf(f->Action("mnuFileOpen")) + 1);
    }

    void aRecentFileGoneSinceIsRemovedWithAMessage() {
        f->Open();
        WriteBytes(Path("gone.cmq"), "#v050#\r\ng\r\n15\r\n[none]\r\n");
        WriteBytes(Path("kept.cmq"), "#v050#\r\nk\r\n15\r\n[none]\r\n");
        // The order matters: kept.cmq is opened last and becomes entry 1, so gone.cmq is entry 2.
        for (const char* name : {"gone.cmq", "kept.cmq"}) {
            f->services.Files->QueueFileName(Path(name));
            f->Trigger("mnuFileOpen");
        }
        QVERIFY(QFile::remove(Path("gone.cmq")));
        f->Trigger("mnuFileRecent2");
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("File not found!\r\n") +
                                            QDir::toNativeSeparators(Path("gone.cmq")) +
                                            QStringLiteral("\r\nIt is removed from Open Recent."));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(RecentEntries(), QStringList{"1 kept.cmq"});
        // The failed open leaves the script of kept.cmq in place.
        QCOMPARE(f->Text(1), std::string("k"));
        // A second window shows that the removal was stored as well, not just applied to the open
        // menu.
        f->window.reset();
        f->Open();
        QCOMPARE(RecentEntries(), QStringList{"1 kept.cmq"});
    }

  private:
    // Reads the title from the native window, where Qt has already replaced the "[*]" placeholder;
    // the widget's own title would still contain it. The handle is null until the native window
    // exists, so Open() has to come first.
    QString Title() const { return f->window->windowHandle()->title(); }
    QStringList RecentEntries() const {
        QStringList entries;
        for (const QAction* action : f->window->findChild<QMenu*>("mnuFileRecent")->actions()) {
            // Takes out the ampersand that marks the keyboard mnemonic, so that the expected texts
            // can be written as the user sees them.
            entries << QString(action->text()).remove(u'&');
        }
        return entries;
    }
    QString FileLabel() const { return f->Child<QLabel>("lblFile")->text(); }
    QString Path(const char* name) const { return folder->filePath(QString::fromLatin1(name)); }
    // Writes a file through the program's own writer, bypassing the window, so it leaves no trace
    // in the recorded dialogs, the undo steps or the recent files. Each line has the defaults of
    // NewLine, seen in the tests as the time 15 and "[none]".
    static void WriteScript(const QString& path, std::initializer_list<const char*> texts) {
        AnimationScript script;
        for (const char* text : texts) {
            script.AppendLine(NewLine(text));
        }
        QVERIFY(WriteAnimationFile(path.toStdString(), script).ok());
    }

    // Declared before the fixture, so that it is also destroyed after it if cleanup did not get to
    // its resets.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

// Creates the main function with the application object that widgets need. The class with Q_OBJECT
// is defined in a .cpp file, so the moc output has to be included below it; without that the
// program would not link.
QTEST_MAIN(cmq::FileCommandsTest)
#include "file_commands_test.moc"
