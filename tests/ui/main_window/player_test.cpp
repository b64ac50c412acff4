#include "export_options.h"
#include "game_check.h"
#include "main_window_fixture.h"
#include "script_window.h"

#include <QLabel>
#include <QToolButton>

#include <numeric>

namespace cmq {

// Qt Test runs init and cleanup around each test function, and for a test with a _data function
// around each of its rows, so no row sees the window of the row before.
class PlayerTest : public QObject {
    Q_OBJECT

  private slots:
    // The timer is looked up after Open and anew for each fixture, because the pointer comes from
    // that fixture's services.
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        timer = f->services.FindTimer(QStringLiteral("timAni"));
        QVERIFY(timer != nullptr);
    }
    // The check for unexpected calls reads the services through f, so it has to come before the
    // reset. The engine is set back here because tests below switch it and the next one counts on
    // Retail's frame length.
    void cleanup() {
        QVERIFY(!f->services.Unexpected());
        f.reset();
        SetScriptCheckEngine(Engine::Retail);
    }

    void playingAnEmptyScriptTellsSo() {
        // The answer has to be queued before the trigger, since the message is asked and answered
        // inside that call.
        f->services.Messages->QueueAnswer(MessageAnswer::Cancel);
        f->Trigger("btnpreview");
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("There is no animation to play!"));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Preview Animation"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Warning);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::OkCancel);
        ExpectStopped();
    }

    void playShowsEachLineOnceAtTheTimersPace() {
        f->LoadLines({"^9one", "^0two", "^3three"}, 2);
        f->window->Document().SetLineTime(2, "30");
        f->window->Document().SetLineTime(3, "99");
        f->Trigger("btnpreview");
        ExpectPlaying();
        QCOMPARE(timer->Interval(), 100);
        QCOMPARE(f->PreviewText(), QStringLiteral("two")); // the first frame comes with a tick
        const char* frames[] = {"one", "two", "three"};
        auto* list = f->Child<QAbstractItemView>("lvwMain");
        // Script positions count from 1 and list rows from 0, hence p for the script and p - 1 for
        // the list and the frames.
        for (int p = 1; p <= 3; ++p) {
            QVERIFY(timer->Tick());
            QCOMPARE(f->PreviewText(), QString::fromLatin1(frames[p - 1]));
            // The list's selection goes along with the frame shown.
            QCOMPARE(f->Script().SelectedPosition(), p);
            QCOMPARE(list->currentIndex().row(), p - 1);
            QVERIFY(list->selectionModel()->isRowSelected(p - 1, {}));
            ExpectPlaying();
        }
        // The last frame shown is "^3three": its code is gone from the plain text and has become
        // yellow.
        QCOMPARE(ReadColoredText(f->Preview()).front().Color, (RgbColor{255, 255, 0}));
        // The fourth tick finds no line left after the third and stops the player instead of
        // showing a frame.
        QVERIFY(timer->Tick());
        ExpectStopped();
        // Stopping shows the selected line: the last one played.
        QCOMPARE(f->PreviewText(), QStringLiteral("three"));
        QCOMPARE(f->Script().SelectedPosition(), 3);
        QCOMPARE(f->Text(1), std::string("^9one"));
        QCOMPARE(f->Text(2), std::string("^0two"));
        QCOMPARE(f->Text(3), std::string("^3three"));
    }

    // The total is the line count times 100 ms, so three lines give 0:00.3 whatever their Time
    // says. The time played is the moment the shown frame began: still 0 at the first tick, 0.2 s
    // at the third.
    void theEditorsPaceIgnoresTheTimesAndShowsTheTimePlayed() {
        f->LoadLines({"a", "b", "c"});
        f->window->Document().SetLineTime(2, "99");
        f->window->Document().SetLineTime(3, "1");
        f->Trigger("btnpreview");
        QCOMPARE(StatusTime(), QStringLiteral("0:00.0 / 0:00.3"));
        for (const char* elapsed : {"0:00.0", "0:00.1", "0:00.2"}) {
            QVERIFY(timer->Tick());
            QCOMPARE(timer->Interval(), 100);
            QCOMPARE(StatusTime(), QString::fromLatin1(elapsed) + QStringLiteral(" / 0:00.3"));
        }
    }

    // Each line waits its wait steps, two to a game frame, the waits as the generator writes
    // them; the milliseconds are cut from the running sum, so they add up to the total.
    void atGameSpeedEachLineWaitsItsTime_data() {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QList<int>>("intervals");
        QTest::addColumn<QStringList>("status");
        // A wait step is 5.5 ms here. The running sums for 15, 30 and 1 steps are 82.5, 247.5 and
        // 253, cut to 82, 247 and 253; their differences are the intervals 82, 165 and 6.
        QTest::newRow("retail, 11 ms frames")
            << Engine::Retail << QStringList{"15", "30", "1"} << QList<int>{82, 165, 6}
            << QStringList{"0:00.0 / 0:00.3", "0:00.1 / 0:00.3", "0:00.2 / 0:00.3"};
        QTest::newRow("iortcw, 13 ms frames")
            << Engine::IoRtcw << QStringList{"15", "30", "1"} << QList<int>{97, 195, 7}
            << QStringList{"0:00.0 / 0:00.3", "0:00.1 / 0:00.3", "0:00.3 / 0:00.3"};
        // "abc" counts as 15 steps, "-3" as 5, "250" as 99 and "2.9" as 2. At 5.5 ms the sums are
        // 82.5, 110, 654.5 and 665.5, so the intervals come out as 82, 28, 544 and 11, which add
        // up to 665.
        QTest::newRow("the generator's waits: none, below 1, above 99, a fraction")
            << Engine::Retail << QStringList{"abc", "-3", "250", "2.9"}
            << QList<int>{82, 28, 544, 11}
            << QStringList{"0:00.0 / 0:00.7", "0:00.1 / 0:00.7", "0:00.1 / 0:00.7",
                           "0:00.7 / 0:00.7"};
        // 99 steps are 544.5 ms. Cutting each line by itself would give 544 five times, 2720 in
        // all; cutting the running sum gives 544 and 545 in turn and ends at 2722.
        QTest::newRow("odd half milliseconds do not drift")
            << Engine::RtcwPro << QStringList{"99", "99", "99", "99", "99"}
            << QList<int>{544, 545, 544, 545, 544}
            << QStringList{"0:00.0 / 0:02.7", "0:00.5 / 0:02.7", "0:01.1 / 0:02.7",
                           "0:01.6 / 0:02.7", "0:02.2 / 0:02.7"};
    }

    void atGameSpeedEachLineWaitsItsTime() {
        QFETCH(Engine, engine);
        QFETCH(QStringList, times);
        QFETCH(QList<int>, intervals);
        QFETCH(QStringList, status);
        SetScriptCheckEngine(engine);
        AnimationScript script;
        for (const QString& time : times) {
            // The text repeats the time behind a color code, so the preview, which drops the code,
            // tells which line is being shown.
            script.AppendLine({"^1" + time.toStdString(), time.toStdString(), DefaultAction});
        }
        f->window->ReplaceScript(std::move(script));
        f->Trigger("mnuEditGameSpeed");
        QVERIFY(f->Action("mnuEditGameSpeed")->isChecked());
        f->Trigger("btnpreview");
        // There are as many ticks as lines: the first line needs none to appear, and the tick that
        // ends the last line's wait stops the player.
        for (qsizetype i = 0; i < times.size(); ++i) {
            // The first line at once, as the game's exec shows it.
            QCOMPARE(f->PreviewText(), times[i]);
            QCOMPARE(timer->Interval(), intervals[i]);
            QCOMPARE(StatusTime(), status[i]);
            ExpectPlaying();
            QVERIFY(timer->Tick());
        }
        ExpectStopped();
    }

    // One frame length for all three: the player at game speed, the export at the game's pace
    // and the check, at the com_maxfps of the script window's box.
    void thePlayerTheExportAndTheCheckReadOneFrameLength() {
        // The engine is chosen before the frame rate, and both before ScriptCheckGame() is read
        // for the export and the check below. The next test expects 544 ms for 99 steps, which is
        // the 11 ms frame again, so the 8 ms frame set here must not outlast this test.
        SetScriptCheckEngine(Engine::Retail);
        SetScriptCheckMaxFps(125);
        AnimationScript script;
        for (const char* time : {"15", "30", "1", "99.5", "abc"}) {
            script.AppendLine({std::string("^1") + time, time, DefaultAction});
        }
        const ExportOptions options{ExportPace::Game, ScriptCheckGame(), 1};
        const std::vector<int> exported = FrameDelays(script, options, ExportFormat::WebP);
        const ScriptVerdict checked = CheckScript(script, ScriptCheckGame());
        // The window gets a copy, since the loop below still asks script for its line count.
        f->window->ReplaceScript(AnimationScript(script));
        f->Trigger("mnuEditGameSpeed");
        f->Trigger("btnpreview");
        QList<int> played;
        // The interval is read before each tick because the tick already sets the one for the next
        // line.
        for (int i = 0; i < script.LineCount(); ++i) {
            played << timer->Interval();
            QVERIFY(timer->Tick());
        }
        // 8 ms frames, a wait step half of one: 15 steps are 60 ms.
        QCOMPARE(played, (QList<int>{60, 120, 4, 396, 60}));
        QCOMPARE(played, QList<int>(exported.begin(), exported.end()));
        // Starting from 0.0 keeps the sum a double: the 640 ms become 0.64 s, where an int sum
        // would divide to 0.
        QCOMPARE(std::accumulate(played.begin(), played.end(), 0.0) / 1000, checked.Seconds);
    }

    void gameSpeedOffAgainPlaysAtTheEditorsPace() {
        f->LoadLines({"a", "b"});
        f->window->Document().SetLineTime(1, "99");
        f->Trigger("mnuEditGameSpeed");
        f->Trigger("btnpreview");
        QCOMPARE(timer->Interval(), 544);
        f->Trigger("btnpreview");
        f->Trigger("mnuEditGameSpeed");
        QVERIFY(!f->Action("mnuEditGameSpeed")->isChecked());
        f->Trigger("btnpreview");
        QCOMPARE(f->PreviewText(), QStringLiteral("a")); // the selected line: nothing shown yet
        QCOMPARE(timer->Interval(), 100);
        QVERIFY(timer->Tick());
        QCOMPARE(timer->Interval(), 100);
    }

    void stoppingGivesTheStatusBarBackToTheLine() {
        f->LoadLines({"c", "a;b"}, 2);
        auto* size = f->Child<QLabel>("lblNameSize");
        auto* finding = f->Child<QLabel>("lblFinding");
        const QString sizeText = size->text();
        const QString findingText = finding->text();
        QVERIFY(!findingText.isEmpty());
        f->Trigger("btnpreview");
        QVERIFY(!size->isVisible() && !finding->isVisible());
        QVERIFY(timer->Tick());
        QVERIFY(timer->Tick());
        QVERIFY(timer->Tick());
        ExpectStopped();
        QVERIFY(!f->Child<QLabel>("lblPlayTime")->isVisible());
        QVERIFY(size->isVisible() && finding->isVisible());
        QCOMPARE(size->text(), sizeText);
        QCOMPARE(finding->text(), findingText);
    }

    // Times are rounded to the nearest tenth with halves going up: 3249 ms is 3.2 and 3250 ms is
    // 3.3. Rounding comes before the split into minutes, so 59960 ms becomes 1:00.0 and not
    // 0:60.0. Minutes run on past 59, as an hour shows as 60:00.0.
    void playTimeCountsMinutesSecondsAndTenths_data() {
        QTest::addColumn<long>("elapsed");
        QTest::addColumn<long>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0L << 12000L << QStringLiteral("0:00.0 / 0:12.0");
        QTest::newRow("to the nearest tenth")
            << 3249L << 3250L << QStringLiteral("0:03.2 / 0:03.3");
        QTest::newRow("over a minute") << 75049L << 3600000L << QStringLiteral("1:15.0 / 60:00.0");
        QTest::newRow("up to the next minute") << 59960L << 0L << QStringLiteral("1:00.0 / 0:00.0");
    }

    void playTimeCountsMinutesSecondsAndTenths() {
        QFETCH(long, elapsed);
        QFETCH(long, total);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(PlayTimeText(elapsed, total)), text);
    }

    // IconIs tells the two states apart by their pixels, so with equal pictures its checks would
    // prove nothing.
    void playAndStopHaveDistinctPictures() {
        const QSize size(24, 24);
        QVERIFY(ToolbarIcon(ToolbarPicture::Play).pixmap(size).toImage() !=
                ToolbarIcon(ToolbarPicture::Stop).pixmap(size).toImage());
    }

    void stopInTheMiddleThenPlayStartsOver() {
        f->LoadLines({"a", "b", "c", "d", "e"}, 4);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QVERIFY(timer->Tick());
        QCOMPARE(f->window->FrameIndex(), 3);
        f->Trigger("btnpreview");
        ExpectStopped();
        QCOMPARE(f->window->FrameIndex(), 1);
        QCOMPARE(f->PreviewText(), QStringLiteral("b"));
        QCOMPARE(f->Script().SelectedPosition(), 2);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QCOMPARE(f->PreviewText(), QStringLiteral("a"));
    }

    void typingDuringPlaybackChangesNoLine() {
        f->LoadLines({"a", "b"});
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QTest::keyClicks(f->Preview(), "zz");
        QCOMPARE(f->Text(1), std::string("a"));
        QCOMPARE(f->Text(2), std::string("b"));
        QVERIFY(timer->Tick());
        QCOMPARE(f->PreviewText(), QStringLiteral("b"));
    }

    void selectingALineDuringPlaybackShowsItUntilTheNextTick() {
        f->LoadLines({"a", "b", "c", "d"});
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QVERIFY(timer->Tick());
        auto* list = f->Child<QAbstractItemView>("lvwMain");
        const QRect cell = list->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f->Script().SelectedPosition(), 4);
        QCOMPARE(f->PreviewText(), QStringLiteral("d"));
        QVERIFY(f->window->SuppressWriteBack());
        QVERIFY(timer->Tick());
        QCOMPARE(f->PreviewText(), QStringLiteral("c"));
        QCOMPARE(f->Text(4), std::string("d"));
    }

    void clickingTheSelectedLineDuringPlaybackShowsIt() {
        f->LoadLines({"a", "b", "c"}, 3);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QCOMPARE(f->PreviewText(), QStringLiteral("a"));
        auto* list = f->Child<QAbstractItemView>("lvwMain");
        const QRect cell = list->visualRect(list->model()->index(2, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f->Script().SelectedPosition(), 3);
        QCOMPARE(f->PreviewText(), QStringLiteral("c"));
        ExpectPlaying();
    }

    void removingLinesDuringPlaybackStopsAtTheNextTick() {
        f->LoadLines({"a", "b", "c"}, 3);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QVERIFY(timer->Tick());
        auto* list = f->Child<QAbstractItemView>("lvwMain");
        QTest::keyClick(list, Qt::Key_Delete);
        QTest::keyClick(list, Qt::Key_Delete);
        ExpectPlaying();
        QVERIFY(timer->Tick());
        ExpectStopped();
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void emptyingTheScriptDuringPlaybackStops() {
        f->LoadLines({"a", "b"});
        f->Trigger("btnpreview");
        f->Trigger("mnuFileNew");
        // Emptying the script does not stop the player by itself; the tick that finds no line
        // does. With nothing selected the preview then falls back to its placeholder text.
        QVERIFY(timer->Tick());
        ExpectStopped();
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
    }

    void afterStoppingThePreviewWritesBackAgain() {
        f->LoadLines({"a", "b"}, 2);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        f->Trigger("btnpreview");
        // The cursor is moved to the end first, so that the typed x follows the a.
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.movePosition(QTextCursor::End);
        f->Preview()->setTextCursor(cursor);
        QTest::keyClicks(f->Preview(), "x");
        // The first frame played is the line selected now.
        QCOMPARE(f->Text(1), std::string("ax"));
        QCOMPARE(f->Text(2), std::string("b"));
    }

    // Copying only reads lines, and the other commands here also stay enabled, in contrast to the
    // ones locked in the next test.
    void theOtherCommandsStayUsableWhilePlaying() {
        f->LoadLines({"a", "b"});
        f->Trigger("btnpreview");
        QVERIFY(f->Action("btnedit")->isEnabled());
        QVERIFY(f->Action("mnuLineEdit")->isEnabled());
        QVERIFY(f->Action("mnuEditCopy")->isEnabled());
        QVERIFY(f->Action("btnnew")->isEnabled());
        ExpectPlaying();
    }

    // Cut, Paste, Undo and Redo would change the lines being played, as Add and Remove
    // would; their keys do nothing until the player stops.
    void commandsThatChangeLinesWaitForTheStop() {
        // Shortcuts reach an active window only. Without the wait the keys sent below might do
        // nothing for that reason alone, and the line count would prove nothing.
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        f->LoadLines({"a", "b"});
        // Adding a line and undoing it leaves two lines and something to redo, so Redo is known to
        // be enabled before playback locks it.
        f->Trigger("btnadd");
        f->Trigger("mnuEditUndo");
        QVERIFY(f->Action("mnuEditRedo")->isEnabled());
        f->Trigger("btnpreview");
        const char* locked[] = {
            "mnuEditCut",       "mnuEditPaste",          "mnuEditUndo",  "mnuEditRedo",
            "mnuLineAddBefore", "mnuLineAddAfter",       "mnuLineCopy",  "mnuLineCopyTimes",
            "mnuLineCopyAll",   "mnuLineCopyAllReverse", "mnuLineRemove"};
        for (const char* name : locked) {
            QVERIFY2(!f->Action(name)->isEnabled(), name);
        }
        // With text on the clipboard, Ctrl+V would have a line to paste if the lock let it
        // through.
        f->services.Clipboard->SetText(QStringLiteral("pasted"));
        auto* list = f->Child<QAbstractItemView>("lvwMain");
        list->setFocus();
        for (const QKeyCombination key :
             {Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_V, Qt::CTRL | Qt::Key_Z,
              Qt::CTRL | Qt::Key_Y, QKeyCombination(Qt::Key_Insert), Qt::CTRL | Qt::Key_D}) {
            QTest::keyClick(list, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(f->Script().LineCount(), 2);
        // A step taken meanwhile, by the Delete key of the list, leaves Undo off all the same.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 1);
        QVERIFY(!f->Action("mnuEditUndo")->isEnabled());
        f->Trigger("btnpreview");
        for (const char* name : locked) {
            // Redo is the exception because the Delete above was a new step, which drops what
            // could be redone. The same step gives Undo something to take back.
            QVERIFY2(f->Action(name)->isEnabled() || QLatin1String(name) == "mnuEditRedo", name);
        }
        QVERIFY(!f->Action("mnuEditRedo")->isEnabled());
    }

  private:
    // A hidden label yields an empty string, so comparing this with a time also checks that the
    // label is visible.
    QString StatusTime() const {
        auto* label = f->Child<QLabel>("lblPlayTime");
        return label->isVisible() ? label->text() : QString();
    }

    // A failed check returns from this helper and not from the calling test, which is marked as
    // failed but runs on. Add is checked on the action and on its tool button, as both have to be
    // locked.
    void ExpectPlaying() const {
        QVERIFY(f->window->IsPlaying());
        QCOMPARE(f->Action("btnpreview")->text(), QStringLiteral("Stop"));
        QVERIFY(timer->IsActive());
        QVERIFY(f->window->SuppressWriteBack());
        QVERIFY(!f->Action("btnadd")->isEnabled());
        QVERIFY(!f->Child<QToolButton>("btnadd")->isEnabled());
        QVERIFY(!f->Action("btnremove")->isEnabled());
        QVERIFY(IconIs(ToolbarPicture::Stop));
    }

    // This also holds for an empty script, where Add and Remove are expected to be enabled too.
    void ExpectStopped() const {
        QVERIFY(!f->window->IsPlaying());
        QCOMPARE(f->Action("btnpreview")->text(), QStringLiteral("Play"));
        QVERIFY(!timer->IsActive());
        QVERIFY(!f->window->SuppressWriteBack());
        QVERIFY(f->Action("btnadd")->isEnabled());
        QVERIFY(f->Action("btnremove")->isEnabled());
        QVERIFY(IconIs(ToolbarPicture::Play));
    }

    // QIcon has no comparison of its own, so both icons are drawn at the same size and compared as
    // images.
    bool IconIs(ToolbarPicture picture) const {
        const QSize size(24, 24);
        return f->Action("btnpreview")->icon().pixmap(size).toImage() ==
               ToolbarIcon(picture).pixmap(size).toImage();
    }

    std::unique_ptr<MainWindowFixture> f;
    // Not owned: found through f's services, so it must not be used once f is reset.
    ManualTimer* timer = nullptr;
};

} // namespace cmq

// The test class is defined in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(cmq::PlayerTest)
#include "player_test.moc"
