/*
 * Runs QtTimer and QtClipboardService with a real event loop and the application's clipboard. The
 * timer cases follow the QTimer placed under a parent object through ticking, removal and the
 * early end of that parent. The clipboard case compares both directions with QGuiApplication, so
 * the test needs a GUI application.
 */
#include "qt_clipboard.h"
#include "qt_services.h"
#include "qt_timer.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace cmq;

class QtTimerClipboardTest : public QObject {
    Q_OBJECT

  private slots:
    void timerTicksUntilStopped() {
        QObject parent;
        QtTimer timer(&parent, QStringLiteral("timAni"));
        int ticks = 0;
        timer.OnTick = [&] {
            if (++ticks == 3) {
                timer.Stop();
            }
        };
        QVERIFY(!timer.IsActive());
        timer.Start(1);
        QVERIFY(timer.IsActive());
        QTRY_VERIFY(!timer.IsActive());
        // Gives a late tick the chance to arrive: the count must stay at 3 when OnTick itself
        // stops the timer.
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 3);
    }

    void timerIsANamedChildOfItsParent() {
        QObject parent;
        auto timer = std::make_unique<QtTimer>(&parent, QStringLiteral("timAni"));
        auto* qtTimer = parent.findChild<QTimer*>(QStringLiteral("timAni"));
        QVERIFY(qtTimer);
        timer->Start(100);
        QVERIFY(qtTimer->isActive());
        QCOMPARE(qtTimer->interval(), 100);
        timer.reset();
        QVERIFY(!parent.findChild<QTimer*>(QStringLiteral("timAni")));
    }

    void timerOutlivingItsParentIsHarmless() {
        auto parent = std::make_unique<QObject>();
        QtTimer timer(parent.get(), QStringLiteral("timAni"));
        timer.Start(100);
        // Deleting the parent deletes its child QTimer as well, so the calls below run with none
        // behind them.
        parent.reset();
        QVERIFY(!timer.IsActive());
        timer.Start(100);
        timer.Stop();
    }

    void servicesMakeQtTimers() {
        QObject parent;
        std::unique_ptr<Timer> timer = MakeQtServices().MakeTimer(&parent, "timAni");
        QVERIFY(dynamic_cast<QtTimer*>(timer.get()));
        QVERIFY(parent.findChild<QTimer*>(QStringLiteral("timAni")));
    }

    void clipboardRoundTripsPlainText() {
        QtClipboardService clipboard;
        // The tags must come back as typed, not be taken as markup.
        const QString text = QStringLiteral("^1Ren\u00e9 \u20ac <b>x</b>");
        clipboard.SetText(text);
        QCOMPARE(clipboard.Text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
        QCOMPARE(clipboard.Text(), QStringLiteral("from elsewhere"));
    }
};

QTEST_MAIN(QtTimerClipboardTest)
#include "qt_timer_clipboard_test.moc"
