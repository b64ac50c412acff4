/*
 * Drives a real main window with paths that arrive two ways: parsed from command-line arguments,
 * or carried by drag events sent to the widget under a point. Both are judged by what the window
 * then shows: script lines, preview text, document path and queued messages. Before each test a
 * temporary folder gets a two-line animation file and a new window is opened; afterwards the
 * message queue is checked before both are torn down. The drop tests take their point from a
 * control's centre, so that same lookup decides which widget receives the events.
 */
#include "animation_file.h"
#include "command_line.h"
#include "main_window_fixture.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <fstream>
#include <memory>

// The editor opens a file named on its command line or dropped on its window as Open does.

namespace cmq {
namespace {

// Returns void because QVERIFY and QCOMPARE leave with a plain return. A failed check is recorded
// but ends only this helper, not the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The widget the window system hands a drag at that point to: the innermost that takes drops.
QWidget* DropTarget(QWidget* window, QPoint point) {
    // childAt gives the deepest child, or null where the window itself is bare; the loop is then
    // skipped and the window alone decides.
    QWidget* widget = window->childAt(point);
    for (; widget != nullptr && widget != window; widget = widget->parentWidget()) {
        if (widget->acceptDrops()) {
            return widget;
        }
    }
    return window->acceptDrops() ? window : nullptr;
}

// Both stay false when no widget under the point takes drops, so a test reads that case as a
// refusal.
struct DropResult {
    bool EnterAccepted = false;
    bool DropAccepted = false;
};

// Drags the data over the point and lets it go there, as a file manager does.
DropResult DragAndDrop(QWidget* window, QPoint point, const QMimeData& data) {
    DropResult result;
    QWidget* target = DropTarget(window, point);
    if (target == nullptr) {
        return result;
    }
    // The point comes in window coordinates, while a drag event carries its position relative to
    // the widget that receives it.
    const QPointF at = target->mapFrom(window, point);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the accepted flag can be read on the next line. The data is
    // only borrowed by the events and must outlive all three.
    QApplication::sendEvent(target, &enter);
    result.EnterAccepted = enter.isAccepted();
    QDragMoveEvent move(at.toPoint(), enter.possibleActions(), &data, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // Sent even where the drag was refused: a refused drop must not do anything either.
    QDropEvent drop(at, enter.possibleActions(), &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    result.DropAccepted = drop.isAccepted();
    // The file opens once the drop has returned.
    QCoreApplication::sendPostedEvents();
    return result;
}

} // namespace

// QtTest runs init and cleanup around each test, and once per row where a slot of the same name
// ending in _data supplies rows.
class OpenByPathTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // The folder must exist before Path can be called. Each test gets its own, so files
        // written by one can't be seen by another.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        AnimationScript script;
        // The two lines differ in text, colour code and time (30 and 15), so a test can tell which
        // one it is looking at.
        script.AppendLine({"^1one", "30", DefaultAction});
        script.AppendLine({"^2two", "15", DefaultAction});
        animation = Path("two lines.cmq");
        QVERIFY(WriteAnimationFile(animation.toStdString(), script).ok());
    }
    void cleanup() {
        // Every test must account for its messages: none unexpected, and no queued answer left
        // unused, which would mean that a question was never asked.
        QVERIFY(!f->services.Unexpected());
        QCOMPARE(f->services.Messages->PendingAnswers(), size_t{0});
        // The window goes before the folder, so it never outlives the directory its open file lies
        // in.
        f.reset();
        folder.reset();
    }

    void theCommandLineNamesOneFileOrAsksForHelpOrTheVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode"); // -1: the editor starts
        QTest::addColumn<QString>("output");
        QTest::newRow("nothing") << QStringList{} << QString() << -1 << QString();
        QTest::newRow("a file") << QStringList{"x.cmq"} << "x.cmq" << -1 << QString();
        // After "--" nothing is read as an option, so "--help" is here a file name and the editor
        // starts.
        QTest::newRow("a file after --")
            << QStringList{"--", "--help"} << "--help" << -1 << QString();
        QTest::newRow("--help") << QStringList{"--help"} << QString() << 0 << "Usage:";
        // Help wins over a file named beside it: the file stays empty and the exit code is 0.
        QTest::newRow("-h") << QStringList{"-h", "x.cmq"} << QString() << 0 << "Usage:";
        // The macro must be a string literal, as it is joined to its neighbours. The newline after
        // it makes the prefix check pin the whole version: an expected 1.2 would not match 1.2.3.
        QTest::newRow("--version") << QStringList{"--version"} << QString() << 0
                                   << QStringLiteral("Chromamarquee " CMQ_EXPECTED_VERSION "\n");
        QTest::newRow("two files") << QStringList{"a.cmq", "b.cmq"} << QString() << 1
                                   << "chromamarquee: only one file can be opened";
        QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << QString() << 1
                                           << "chromamarquee: Unknown option 'frobnicate'.";
    }

    void theCommandLineNamesOneFileOrAsksForHelpOrTheVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        // The first argument stands for the program's own name, as in argv, and must not be taken
        // for the file.
        const CommandLine parsed =
            ParseCommandLine(QStringList{QStringLiteral("/usr/bin/chromamarquee")} + arguments);
        QCOMPARE(parsed.File, file);
        // No exit code means that the editor starts; value_or turns that into the -1 used in the
        // rows.
        QCOMPARE(parsed.ExitCode.value_or(-1), exitCode);
        QVERIFY2(parsed.Output.startsWith(output), qPrintable(parsed.Output));
        QVERIFY(parsed.Output.isEmpty() || parsed.Output.endsWith(QLatin1Char('\n')));
    }

    void theHelpNamesTheFileAndBothOptions() {
        const QString help = ParseCommandLine({QStringLiteral("chromamarquee"), "--help"}).Output;
        for (const char* part :
             {"[options] [file]", "-h, --help", "-v, --version", "Animation file (.cmq) to open"}) {
            // The second argument makes a failure name the missing part.
            QVERIFY2(help.contains(QLatin1String(part)), part);
        }
    }

    void aFileNamedOnTheCommandLineOpensAsOpenWould() {
        f->window->OpenFile(animation);
        QCOMPARE(f->Script().LineCount(), 2);
        QCOMPARE(f->Text(2), std::string("^2two"));
        QCOMPARE(f->Script().GetLine(1).Time, std::string("30"));
        // The preview shows the text without its colour code: "^1one" becomes "one".
        QCOMPARE(f->PreviewText(), QStringLiteral("one"));
        QCOMPARE(f->window->Document().FilePath(), animation);
        QCOMPARE(f->window->FileDialog().FileName, animation);
        QCOMPARE(f->Child<QLabel>("lblFile")->text(), QStringLiteral("two lines.cmq"));
    }

    void aMissingFileTellsSoAndLeavesTheEditorEmpty() {
        const QString missing = Path("missing.cmq");
        f->window->OpenFile(missing);
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("File not found!\r\n") + missing);
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
        // A failed open must not leave the missing path behind as the document's own.
        QVERIFY(f->window->Document().FilePath().isEmpty());
    }

    // The system's bytes, not their reading as UTF-8: such a name opens, and saves back to it.
    void aFileNameThatIsNoUtf8OpensFromItsBytes() {
        // The bytes ff and fe never occur in UTF-8. The "n" after them also ends the hex escape,
        // which would swallow a following hex digit.
        const std::string raw = NativePath(folder->path()) + "/bad\xff\xfename.cmq";
        {
            // Written through the raw bytes, without passing through QString. The inner block
            // closes the file before the window opens it.
            std::ofstream file(raw, std::ios::binary);
            file << "#v050#\r\none\r\n15\r\n[none]\r\n";
        }
        const char* const argv[] = {"chromamarquee", raw.c_str()};
        // The array has no closing null, so the count must match its two entries.
        const CommandLine command = ParseCommandLine(NativeArguments(2, argv));
        QCOMPARE(NativePath(command.File), raw);
        f->window->OpenFile(command.File);
        QCOMPARE(f->MessageCount(), size_t{0});
        QCOMPARE(f->Text(1), std::string("one"));
        // The added line makes the save visible: reading the raw name back must give 2 lines
        // instead of 1.
        f->Trigger("btnaddafter");
        f->Trigger("mnuFileSave");
        QCOMPARE(ReadAnimationFile(raw).value().LineCount(), 2);
        // A surrogate's own UTF-8 form is no UTF-8: its bytes are held one by one.
        const std::string odd = "caf\xc3\xa9 \xed\xa0\x80 \xf0\x9f\x98\x80";
        // Valid sequences decode as usual, while each byte that fits none becomes the code unit
        // 0xDC00 plus its value: ed a0 80 is held as DCED DCA0 DC80. Those three sit at indexes 5
        // to 7, after the five characters of "café ", and converting back must restore every byte.
        const QString held = PathFromNative(odd);
        QCOMPARE(held.left(5), QStringLiteral("café "));
        QCOMPARE(held.mid(5, 3), QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80));
        QCOMPARE(held.mid(8), QStringLiteral(" 😀"));
        QCOMPARE(NativePath(held), odd);
    }

    void aFolderSaysSoRatherThanThatTheFileIsMissing() {
        f->window->OpenFile(folder->path());
        QCOMPARE(f->MessageCount(), size_t{1});
        // The second line is the system's own wording for the error, so it depends on the
        // platform.
        QCOMPARE(f->LastMessage().Text, QStringLiteral("Error opening script!\r\nIs a directory"));
        QCOMPARE(f->Script().LineCount(), 0);
    }

    void aGameScriptNamedOnTheCommandLineOffersTheImport() {
        const QString game = Path("game.cmq");
        WriteBytes(game, "set name \"^3abc\"\r\nwait 15\r\n");
        // Queued before the call, because the question is asked and answered while OpenFile runs.
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->window->OpenFile(game);
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("This looks like a game script. Import it instead?"));
        QCOMPARE(f->Script().LineCount(), 1);
        QCOMPARE(f->Text(1), std::string("^3abc"));
    }

    void aDroppedAnimationFileOpensWhereverItFalls_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("preview") << QStringLiteral("txtPreview");
        QTest::newRow("list") << QStringLiteral("lvwMain");
        QTest::newRow("toolbar") << QStringLiteral("tlbMain");
        QTest::newRow("status bar") << QStringLiteral("sbrMain");
    }

    // Unsaved changes are not asked about, as Open does not: one Undo brings them back.
    void aDroppedAnimationFileOpensWhereverItFalls() {
        QFETCH(QString, where);
        f->LoadLines({"kept", "unsaved"}, 2);
        // Makes sure there are changes to lose; otherwise the missing question would prove
        // nothing.
        QVERIFY(f->window->Document().IsModified());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(animation)});
        // The path travels as text too, so a control that takes plain text would have something to
        // insert instead of opening the file.
        data.setText(animation);
        const DropResult result = DragAndDrop(f->window.get(), Centre(where), data);
        QVERIFY(result.EnterAccepted);
        QVERIFY(result.DropAccepted);
        QCOMPARE(f->Script().LineCount(), 2);
        QCOMPARE(f->Text(1), std::string("^1one"));
        QCOMPARE(f->PreviewText(), QStringLiteral("one"));
        QCOMPARE(f->window->Document().FilePath(), animation);
        // The open is a single undo step named after the command, so one trigger restores both
        // former lines.
        QCOMPARE(f->Action("mnuEditUndo")->iconText(), QStringLiteral("Undo Open"));
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Text(1), std::string("kept"));
        QCOMPARE(f->Text(2), std::string("unsaved"));
    }

    void aDroppedMissingAnimationFileTellsSo() {
        const QString missing = Path("gone.cmq");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(missing)});
        // The drop is accepted though the file does not exist; that only comes out when it is
        // opened, and is then told by message.
        QVERIFY(DragAndDrop(f->window.get(), Centre("lvwMain"), data).DropAccepted);
        QCOMPARE(f->LastMessage().Text, QStringLiteral("File not found!\r\n") + missing);
    }

    void droppedFilesThatAreNoAnimationAreRefused_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("urls");
        // Four kinds by two controls give eight rows. The first two fail by their names, the third
        // holds two files though each alone would do, and the last ends in .cmq but is not local.
        const QStringList kinds[] = {{"file:game.cfg"},
                                     {"file:notes.txt"},
                                     {"file:two lines.cmq", "file:two lines.cmq"},
                                     {"https://example.org/a.cmq"}};
        for (const char* where : {"txtPreview", "lvwMain"}) {
            for (const QStringList& urls : kinds) {
                QTest::addRow("%s, %s", where, qPrintable(urls.join(' ')))
                    << QString::fromLatin1(where) << urls;
            }
        }
    }

    void droppedFilesThatAreNoAnimationAreRefused() {
        QFETCH(QString, where);
        QFETCH(QStringList, urls);
        f->LoadLines({"kept"});
        QList<QUrl> dropped;
        for (const QString& url : urls) {
            // "file:" is only a marker in these rows: its five characters are cut off, so
            // "file:game.cfg" becomes game.cfg inside the temporary folder. Anything else is used
            // as a URL unchanged.
            dropped.append(url.startsWith(QLatin1String("file:"))
                               ? QUrl::fromLocalFile(Path(qPrintable(url.mid(5))))
                               : QUrl(url));
        }
        QMimeData data;
        data.setUrls(dropped);
        data.setText(dropped.constFirst().toString());
        const DropResult result = DragAndDrop(f->window.get(), Centre(where), data);
        QVERIFY(!result.EnterAccepted);
        QVERIFY(!result.DropAccepted);
        // A refusal is silent and changes nothing: the one line stays, no URL text slips into the
        // preview, and no message appears.
        QCOMPARE(f->Script().LineCount(), 1);
        QCOMPARE(f->Text(1), std::string("kept"));
        QCOMPARE(f->PreviewText(), QStringLiteral("kept"));
        QCOMPARE(f->MessageCount(), size_t{0});
    }

  private:
    // Only joins the name to the folder; the file need not exist, which the tests for missing
    // files rely on.
    QString Path(const char* name) const { return folder->filePath(QString::fromUtf8(name)); }

    // The middle of a control, in the window's coordinates.
    QPoint Centre(const QString& name) const {
        QWidget* widget = f->Child(name);
        // A scroll area's contents lie in its viewport, whose centre can differ from that of the
        // whole control because of headers and scroll bars.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(widget)) {
            widget = view->viewport();
        }
        return widget->mapTo(f->window.get(), widget->rect().center());
    }

    // Declared before the fixture so that it is destroyed after it, the same order cleanup uses.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindowFixture> f;
    QString animation;
};

} // namespace cmq

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(cmq::OpenByPathTest)
#include "open_by_path_test.moc"
