/*
 * Plays sessions of the editor one after another, or two side by side, over one state folder in a
 * temporary directory, and checks which unsaved copies are kept, offered, refused or removed.
 * Start() opens a session on that folder, and Restart() ends the current one before it opens the
 * next, as a user leaving and coming back would. The recovery timer runs by hand: a test calls
 * Tick() where the delay would have passed. Files on disk are looked at directly, through
 * KeptPaths(), ModeOf() and ReadBytes(), so the results do not rest on what the window says about
 * them.
 */
#include "animation_file.h"
#include "main_window_fixture.h"
#include "unsaved_script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace cmq {

// Exit asks nothing, but changes not yet saved come back at the next start: each session
// keeps its own copy, and nothing is lost when keeping it fails.
class UnsavedScriptTest : public QObject {
    Q_OBJECT

  private slots:
    // The path of the state folder is set but the folder is not made here; tests that need it
    // beforehand, or need something else in its place, create that themselves.
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        state = folder->filePath(QStringLiteral("state"));
        f = Start();
    }
    // Destroys the window while the temporary folder still exists; the folder itself is replaced
    // by the next init().
    void cleanup() {
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    // The file in use comes back with the script, so Save writes where the user was.
    void exitKeepsTheScriptAndItsFileForTheNextStart() {
        QVERIFY(!f->Action("mnuFileRestore")->isEnabled());
        const QString path = folder->filePath(QStringLiteral("wave.cmq"));
        f->Trigger("btnaddafter");
        f->services.Files->QueueFileName(path);
        f->Trigger("mnuFileSaveAs");
        // Typed after the save, so the script differs from wave.cmq and there is something to keep
        // at Exit.
        QTest::keyClicks(f->Preview(), "^1");
        const AnimationScript edited = f->Script();
        f->Trigger("mnuFileExit");
        // The fixture counts requests to end the program, so the test process goes on; a message
        // count of 0 shows that Exit asked nothing.
        QCOMPARE(f->endProgramCalls, 1);
        QCOMPARE(f->MessageCount(), size_t(0));

        Restart();
        QCOMPARE(f->Script().LineCount(), 0);
        // value(0) gives an empty path when no copy was kept, so a missing copy ends in a failed
        // comparison and not in an index out of range.
        const QString time = KeptTimeText(QFileInfo(KeptPaths().value(0)).lastModified());
        QCOMPARE(Notice(), QStringLiteral("An unsaved script from %1 can be restored: File > "
                                          "Restore Unsaved Script")
                               .arg(time));
        f->Trigger("mnuFileRestore");
        QVERIFY(f->Script() == edited);
        QCOMPARE(f->window->Document().FilePath(), path);
        QVERIFY(f->window->Document().IsModified());
        QCOMPARE(f->Action("mnuEditUndo")->iconText(),
                 QStringLiteral("Undo Restore Unsaved Script"));
        f->Trigger("mnuFileSave"); // Ctrl+S
        // Reads the file from disk: Save after Restore must have written to the old path without
        // asking for a name, as none is queued.
        QCOMPARE(ReadAnimationFile(NativePath(path)).value().GetLine(1).Text,
                 edited.GetLine(1).Text);

        // Saved and restored: nothing is left to offer.
        f->Trigger("mnuFileExit");
        Restart();
        QVERIFY(!f->Action("mnuFileRestore")->isEnabled());
        QVERIFY(KeptPaths().isEmpty());
    }

    void theCloseButtonKeepsThemToo() {
        f->Trigger("btnaddafter");
        f->window->close();
        QCOMPARE(f->endProgramCalls, 1);
        f.reset();
        QCOMPARE(KeptPaths().size(), qsizetype(1));
        // cleanup() uses f, so a session has to be running again when the test ends.
        f = Start();
    }

    void nothingIsKeptWithoutChangesOrAfterASave() {
        f->Trigger("mnuFileExit");
        QVERIFY(KeptPaths().isEmpty());

        Restart();
        f->Trigger("btnaddafter");
        // Ticking the timer keeps a copy while the session runs, so that the save below has one to
        // remove.
        QVERIFY(f->services.FindTimer(QStringLiteral("timRecovery"))->Tick());
        QCOMPARE(KeptPaths().size(), qsizetype(1));
        f->services.Files->QueueFileName(folder->filePath(QStringLiteral("saved.cmq")));
        f->Trigger("mnuFileSaveAs");
        QVERIFY(KeptPaths().isEmpty()); // the copy kept before the save went with it
        f->Trigger("mnuFileExit");
        QVERIFY(KeptPaths().isEmpty());
    }

    void changesAreKeptAFewSecondsAfterTheLastOne() {
        f->Trigger("btnaddafter");
        ManualTimer* timer = f->services.FindTimer(QStringLiteral("timRecovery"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->IsActive());
        QCOMPARE(timer->Interval(), UnsavedKeepDelayMilliseconds);
        QVERIFY(KeptPaths().isEmpty());
        // Tick() does the waiting: before it no copy exists, after it there is one and the timer
        // has stopped until the next change.
        QVERIFY(timer->Tick());
        QVERIFY(!timer->IsActive());
        QCOMPARE(KeptPaths().size(), qsizetype(1));
        QCOMPARE(ReadAnimationFile(NativePath(KeptPaths()[0])).value().LineCount(), 1);
    }

    // The next session's own changes never overwrite the last session's copy before it has
    // been offered; Restore offers the newest and names the others.
    void eachSessionKeepsItsOwnCopyAndRestoreOffersTheNewest() {
        f->LoadLines({"first", "session"});
        f->Trigger("mnuFileExit");

        Restart();
        QVERIFY(f->Action("mnuFileRestore")->isEnabled());
        f->LoadLines({"second"});
        QVERIFY(f->services.FindTimer(QStringLiteral("timRecovery"))->Tick());
        // Two files now: the first session's copy, not yet restored, and the one this session has
        // just written.
        QCOMPARE(KeptPaths().size(), qsizetype(2));
        f->Trigger("mnuFileExit");

        Restart();
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->Trigger("mnuFileRestore");
        QCOMPARE(f->MessageCount(), size_t(1));
        const QString asked = f->LastMessage().Text;
        QVERIFY2(asked.contains(QStringLiteral("1 lines, no file")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("Also kept:\r\n")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("2 lines, no file")), qPrintable(asked));
        // The session that ended last wrote the newest copy, so Yes brings back "second", the
        // script of one line.
        QCOMPARE(f->Text(1), std::string("second"));

        // The restored copy went, kept now by this session; the older one is next.
        f->Trigger("mnuFileRestore");
        // The count is still 1: with a single copy left, Restore has nothing to choose between and
        // asks no question.
        QCOMPARE(f->MessageCount(), size_t(1));
        QCOMPARE(f->Script().LineCount(), 2);
        QCOMPARE(f->Text(1), std::string("first"));
    }

    // Two editors at once: neither writes nor offers the other's copy while it runs.
    void twoRunningEditorsKeepApart() {
        // Both sessions share one state folder, and both are alive until the reset below.
        auto other = Start();
        f->LoadLines({"one"});
        other->LoadLines({"two", "lines"});
        QVERIFY(f->services.FindTimer(QStringLiteral("timRecovery"))->Tick());
        QVERIFY(other->services.FindTimer(QStringLiteral("timRecovery"))->Tick());
        QCOMPARE(KeptPaths().size(), qsizetype(2));
        // A third reader sees both files on disk but is offered neither, since their sessions are
        // still running.
        UnsavedScripts third(state);
        QVERIFY(third.Others().empty());
        other->Trigger("mnuFileExit");
        // Others() lists the copy only after its session is gone; the session in f still runs, so
        // just one of the two files appears, the one with two lines.
        other.reset();
        const auto ended = third.Others();
        QCOMPARE(ended.size(), size_t(1));
        QCOMPARE(UnsavedScripts::LineCount(ended[0]), 2);
    }

    // However the script's own file is protected, its copy is readable by the user alone.
    void copiesAndTheirFolderAreTheUsersAlone() {
        QVERIFY(QDir().mkpath(state));
        // Starts from mode 0705, open to other users for reading and entering; keeping a copy must
        // bring it down to 0700.
        QVERIFY(QFile::setPermissions(state, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther));
        f->Trigger("btnaddafter");
        QVERIFY(f->services.FindTimer(QStringLiteral("timRecovery"))->Tick());
        QCOMPARE(ModeOf(state), 0700u);
        QCOMPARE(KeptPaths().size(), qsizetype(1));
        QCOMPARE(ModeOf(KeptPaths()[0]), 0600u);
    }

    // A link in a copy's place is refused both ways: not read on Restore, not written through.
    void linksInPlaceOfACopyAreRefused() {
        const QString victim = folder->filePath(QStringLiteral("victim.cmq"));
        const QByteArray secret = "#v050#\r\nsecret\r\n15\r\n[none]\r\n";
        WriteFile(victim, secret);
        QVERIFY(QDir().mkpath(state));
        // The name matches unsaved*.cmq, so the next session takes the link for a copy and offers
        // it.
        QVERIFY(QFile::link(victim, QDir(state).filePath(QStringLiteral("unsaved-link.cmq"))));
        Restart();
        // Yes answers whether the unreadable copy should be discarded; the link goes and its
        // target stays.
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->Trigger("mnuFileRestore");
        QCOMPARE(f->Script().LineCount(), 0);
        QVERIFY(f->LastMessage().Text.startsWith(QStringLiteral("Error opening script!")));
        QCOMPARE(ReadBytes(victim), secret); // discarding the link leaves what it points to

        f->Trigger("btnaddafter");
        ManualTimer* timer = f->services.FindTimer(QStringLiteral("timRecovery"));
        QVERIFY(timer->Tick());
        // The planted link has been discarded by now, so the only file left is the copy this
        // session wrote.
        const QString own = OwnCopy();
        QVERIFY(!own.isEmpty());
        QVERIFY(QFile::remove(own));
        // Swaps the session's own copy for a link, so that the next tick meets the link where it
        // would write.
        QVERIFY(QFile::link(victim, own));
        f->Trigger("btnaddafter");
        QVERIFY(timer->Tick());
        QCOMPARE(ReadBytes(victim), secret);
        QVERIFY2(Notice().startsWith(QStringLiteral("Your changes could not be kept: ")),
                 qPrintable(Notice()));
        // The changes still cannot be kept, so Exit asks; Quit lets the session end without them.
        f->services.Messages->QueueAnswer(MessageAnswer::Quit);
        f->Trigger("mnuFileExit");
        QCOMPARE(ReadBytes(victim), secret);
    }

    // A copy that is no animation file, or that cannot be read, is still offered and then
    // reported, never restored as garbage; the user may discard it.
    void aCopyThatCannotBeRestoredIsReportedAndMayBeDiscarded_data() {
        // The test runs once with a regular file that has no animation header, and once with a
        // folder under the copy's name.
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("no header") << false;
        QTest::newRow("a folder") << true;
    }
    void aCopyThatCannotBeRestoredIsReportedAndMayBeDiscarded() {
        QFETCH(bool, folderInPlace);
        QVERIFY(QDir().mkpath(state));
        const QString copy = QDir(state).filePath(QStringLiteral("unsaved.cmq"));
        if (folderInPlace) {
            QVERIFY(QDir().mkpath(copy));
        } else {
            WriteFile(copy, "root:x:0:0:root:/root:/bin/bash\n");
        }
        Restart();
        f->services.Messages->QueueAnswer(MessageAnswer::Yes);
        f->Trigger("mnuFileRestore");
        QCOMPARE(f->MessageCount(), size_t(1));
        const QString told = f->LastMessage().Text;
        QCOMPARE(told.section(u'\n', 0, 0).trimmed(), QStringLiteral("Error opening script!"));
        QVERIFY2(told.endsWith(QStringLiteral("Discard it?")), qPrintable(told));
        QCOMPARE(f->Script().LineCount(), 0);
        // Each check covers one of the two rows and is true by itself for the other: the folder
        // must survive the Yes, the file must be gone.
        QVERIFY(!folderInPlace || QFileInfo(copy).isDir()); // a folder is not ours to remove
        QVERIFY(folderInPlace || !QFileInfo::exists(copy));
    }

    // When the copy cannot be kept, Exit and the close button ask instead of losing the work.
    void aCopyThatCannotBeKeptIsAskedAboutAtExit_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("ends");
        // The last column tells whether the program is expected to end; Cancel is the one answer
        // that keeps it running.
        QTest::newRow("exit, cancel") << false << MessageAnswer::Cancel << false;
        QTest::newRow("exit, quit") << false << MessageAnswer::Quit << true;
        QTest::newRow("exit, save") << false << MessageAnswer::Save << true;
        QTest::newRow("close, cancel") << true << MessageAnswer::Cancel << false;
        QTest::newRow("close, quit") << true << MessageAnswer::Quit << true;
    }
    void aCopyThatCannotBeKeptIsAskedAboutAtExit() {
        QFETCH(bool, closeButton);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, ends);
        // A regular file holds the folder's name, so no folder can be made there and keeping a
        // copy fails.
        WriteFile(state, "a file where the state folder should be");
        Restart();
        f->Trigger("btnaddafter");
        f->services.Messages->QueueAnswer(answer);
        const QString saved = folder->filePath(QStringLiteral("saved.cmq"));
        // No file is in use yet, so Save needs a name as well; for the other answers a queued name
        // would never be asked for.
        if (answer == MessageAnswer::Save) {
            f->services.Files->QueueFileName(saved);
        }
        if (closeButton) {
            f->window->close();
        } else {
            f->Trigger("mnuFileExit");
        }
        QCOMPARE(f->MessageCount(), size_t(1));
        const MessageRequest& asked = f->LastMessage();
        QVERIFY2(asked.Text.startsWith(QStringLiteral("Your changes could not be kept (")),
                 qPrintable(asked.Text));
        QVERIFY2(asked.Text.endsWith(QStringLiteral("). Quit anyway?")), qPrintable(asked.Text));
        QCOMPARE(asked.Buttons, MessageButtons::SaveQuitCancel);
        QCOMPARE(f->endProgramCalls, ends ? 1 : 0);
        // Only the close button hides the window. After Exit it stays visible even when the
        // program ends, because the fixture merely counts that call.
        QCOMPARE(f->window->isVisible(), !ends || !closeButton);
        QCOMPARE(QFileInfo::exists(saved), answer == MessageAnswer::Save);
    }

  private:
    // The state folder has to be set before Open(), as the window looks there for kept copies when
    // it starts.
    std::unique_ptr<MainWindowFixture> Start() {
        auto fixture = std::make_unique<MainWindowFixture>();
        fixture->services.StateFolder = state;
        fixture->Open();
        return fixture;
    }

    // The last session has ended before the next begins.
    void Restart() {
        QVERIFY(!f->services.Unexpected());
        // The reset comes first on purpose: assigning Start() directly would build the new session
        // while the old one was still alive, and its copy would not be offered.
        f.reset();
        f = Start();
    }

    // QDir::Files leaves folders out, so a folder named like a copy is not listed here.
    QStringList KeptPaths() const {
        QStringList paths;
        for (const QFileInfo& entry :
             QDir(state).entryInfoList({QStringLiteral("unsaved*.cmq")}, QDir::Files)) {
            paths.append(entry.filePath());
        }
        return paths;
    }

    // Gives a path only when it is certain whose copy it is; with none or several the result is
    // empty.
    QString OwnCopy() const {
        const QStringList paths = KeptPaths();
        return paths.size() == 1 ? paths[0] : QString();
    }

    QString Notice() const { return f->Child<QLabel>(QStringLiteral("lblNotice"))->text(); }

    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A failed
    // stat gives 0, which matches none of the expected modes.
    static unsigned ModeOf(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // A failed check in here returns from this helper alone: the test is marked as failed but its
    // next lines still run.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so a window left in f goes before the temporary
    // folder it uses.
    std::unique_ptr<QTemporaryDir> folder;
    QString state;
    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

QTEST_MAIN(cmq::UnsavedScriptTest)
#include "unsaved_script_test.moc"
