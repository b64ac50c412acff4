/*
 * Checks that unsaved changes survive an exit. Start opens a window over the state folder, so
 * assigning its result to f a second time plays the next start of the program: the kept script
 * waits there until Restore loads it. The folder lives through the whole test, while windows come
 * and go over it.
 */
#include "animation_file.h"
#include "main_window_fixture.h"
#include "unsaved_script.h"

#include <QFile>
#include <QTemporaryDir>

namespace cmq {

// Exit asks nothing, but changes not yet saved come back at the next start.
class UnsavedScriptTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        // Only the path is set; the directory is not made here, which is why the damaged-script
        // test creates it itself.
        state = folder->filePath(QStringLiteral("state"));
        f = Start();
    }
    void cleanup() {
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    void exitKeepsUnsavedChangesForTheNextStart() {
        QVERIFY(!f->Action("mnuFileRestore")->isEnabled());
        f->Trigger("btnaddafter");
        QTest::keyClicks(f->Preview(), "^1");
        const AnimationScript edited = f->Script();
        f->Trigger("mnuFileExit");
        QCOMPARE(f->endProgramCalls, 1);
        QCOMPARE(f->MessageCount(), size_t(0));

        f = Start();
        QCOMPARE(f->Script().LineCount(), 0);
        f->Trigger("mnuFileRestore");
        QVERIFY(f->Script() == edited);
        QCOMPARE(f->Action("mnuEditUndo")->iconText(),
                 QStringLiteral("Undo Restore Unsaved Script"));
        // Restore is itself a step, so undo returns to the empty script the new window started
        // with.
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Script().LineCount(), 0);
    }

    void theCloseButtonKeepsThemToo() {
        f->Trigger("btnaddafter");
        f->window->close();
        QVERIFY(HasUnsavedScript(state));
    }

    void nothingIsKeptWithoutChangesOrAfterASave() {
        f->Trigger("mnuFileExit");
        QVERIFY(!HasUnsavedScript(state));

        f = Start();
        f->Trigger("btnaddafter");
        f->services.Files->QueueFileName(folder->filePath(QStringLiteral("saved.cmq")));
        f->Trigger("mnuFileSaveAs");
        f->Trigger("mnuFileExit");
        QVERIFY(!HasUnsavedScript(state));
    }

    void changesAreKeptAFewSecondsAfterTheLastOne() {
        f->Trigger("btnaddafter");
        ManualTimer* timer = f->services.FindTimer(QStringLiteral("timRecovery"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->IsActive());
        QCOMPARE(timer->Interval(), UnsavedKeepDelayMilliseconds);
        QVERIFY(!HasUnsavedScript(state));
        // The timer is ticked by hand, so the test needs no real waiting; one tick writes the
        // script and stops the timer.
        QVERIFY(timer->Tick());
        QVERIFY(!timer->IsActive());
        auto kept = ReadUnsavedScript(state);
        QVERIFY(kept.ok());
        QVERIFY(kept.value() == f->Script());
    }

    void aDamagedKeptScriptIsReportedAndChangesNothing() {
        QVERIFY(QDir().mkpath(state));
        QFile file(UnsavedScriptPath(state));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A header followed by 120000 line feeds. It is written before Start, so the new window
        // finds it when it opens.
        file.write(QByteArray(40000 * 3, '\n').prepend("#v050#\r\n"));
        file.close();
        f = Start();
        f->Trigger("mnuFileRestore");
        QCOMPARE(f->LastMessage().Text.section(u'\n', 0, 0).trimmed(),
                 QStringLiteral("Error opening script!"));
        QCOMPARE(f->Script().LineCount(), 0);
    }

  private:
    std::unique_ptr<MainWindowFixture> Start() {
        auto fixture = std::make_unique<MainWindowFixture>();
        // Set before Open, so the window works with this test's folder from the beginning.
        fixture->services.StateFolder = state;
        fixture->Open();
        return fixture;
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString state;
    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

QTEST_MAIN(cmq::UnsavedScriptTest)
#include "unsaved_script_test.moc"
