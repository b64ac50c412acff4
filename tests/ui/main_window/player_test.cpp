#include "main_window_fixture.h"

#include <QToolButton>

namespace cmq {

class PlayerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        timer = f->services.FindTimer(QStringLiteral("timAni"));
        QVERIFY(timer != nullptr);
    }
    void cleanup() {
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    void playingAnEmptyScriptTellsSo() {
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
        f->window->Model().SetLineTime(2, "30");
        f->window->Model().SetLineTime(3, "99");
        f->Trigger("btnpreview");
        ExpectPlaying();
        QCOMPARE(timer->Interval(), 100);
        QCOMPARE(f->PreviewText(), QStringLiteral("two")); // the first frame comes with a tick
        const char* frames[] = {"one", "two", "three"};
        for (const char* frame : frames) {
            QVERIFY(timer->Tick());
            QCOMPARE(f->PreviewText(), QString::fromLatin1(frame));
            ExpectPlaying();
        }
        QCOMPARE(ReadColoredText(f->Preview()).front().Color, (RgbColor{255, 255, 0}));
        QVERIFY(timer->Tick());
        ExpectStopped();
        QCOMPARE(f->PreviewText(), QStringLiteral("two")); // stopping shows the selected line
        QCOMPARE(f->Text(1), std::string("^9one"));
        QCOMPARE(f->Text(2), std::string("^0two"));
        QCOMPARE(f->Text(3), std::string("^3three"));
    }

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
        QCOMPARE(f->PreviewText(), QStringLiteral("d"));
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
        QVERIFY(timer->Tick());
        ExpectStopped();
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
    }

    void afterStoppingThePreviewWritesBackAgain() {
        f->LoadLines({"a", "b"}, 2);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        f->Trigger("btnpreview");
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.movePosition(QTextCursor::End);
        f->Preview()->setTextCursor(cursor);
        QTest::keyClicks(f->Preview(), "x");
        QCOMPARE(f->Text(2), std::string("bx"));
        QCOMPARE(f->Text(1), std::string("a"));
    }

    void theOtherCommandsStayUsableWhilePlaying() {
        f->LoadLines({"a", "b"});
        f->Trigger("btnpreview");
        f->services.Clipboard->SetText(QStringLiteral("pasted"));
        f->Trigger("mnuEditPaste");
        QCOMPARE(f->Script().LineCount(), 3);
        QVERIFY(f->Action("btnedit")->isEnabled());
        QVERIFY(f->Action("btnnew")->isEnabled());
        ExpectPlaying();
    }

  private:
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

    void ExpectStopped() const {
        QVERIFY(!f->window->IsPlaying());
        QCOMPARE(f->Action("btnpreview")->text(), QStringLiteral("Play"));
        QVERIFY(!timer->IsActive());
        QVERIFY(!f->window->SuppressWriteBack());
        QVERIFY(f->Action("btnadd")->isEnabled());
        QVERIFY(f->Action("btnremove")->isEnabled());
        QVERIFY(IconIs(ToolbarPicture::Play));
    }

    bool IconIs(ToolbarPicture picture) const {
        const QSize size(24, 24);
        return f->Action("btnpreview")->icon().pixmap(size).toImage() ==
               ToolbarIcon(picture).pixmap(size).toImage();
    }

    std::unique_ptr<MainWindowFixture> f;
    ManualTimer* timer = nullptr;
};

} // namespace cmq

QTEST_MAIN(cmq::PlayerTest)
#include "player_test.moc"
