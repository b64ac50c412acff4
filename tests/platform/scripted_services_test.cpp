/*
 * Checks the scripted services that answer message boxes and file dialogs from a queue, tick
 * timers by hand and keep settings in memory. Requests are recorded as they come in, and one
 * without a fitting answer logs a warning and makes Unexpected() true. Bundle() hands out the same
 * objects as Services, so calls made through the bundle can be inspected through ScriptedServices.
 */
#include "scripted_services.h"

#include <QTest>

using namespace cmq;

class ScriptedServicesTest : public QObject {
    Q_OBJECT

  private slots:
    void messageBoxesAnswerInQueueOrder() {
        ScriptedMessageBoxService messages;
        messages.QueueAnswer(MessageAnswer::No);
        messages.QueueAnswer(MessageAnswer::Yes);
        const MessageRequest question{"File exists! Overwrite?", "Save", MessageIcon::Question,
                                      MessageButtons::YesNoCancel};
        QCOMPARE(messages.Show(nullptr, question), MessageAnswer::No);
        QCOMPARE(messages.Show(nullptr, question), MessageAnswer::Yes);
        // Both queued answers are used up by now. A box that offers nothing but Ok answers itself
        // and does not count as unexpected.
        QCOMPARE(messages.Show(nullptr, {"Done", "T", MessageIcon::None, MessageButtons::Ok}),
                 MessageAnswer::Ok);
        QVERIFY(!messages.Unexpected());
        QCOMPARE(messages.Requests().size(), size_t(3));
        QCOMPARE(messages.Requests()[2].Text, QStringLiteral("Done"));
    }

    void questionWithoutAnswerIsUnexpected_data() {
        QTest::addColumn<bool>("queueOk");
        QTest::newRow("nothing queued") << false;
        QTest::newRow("answer it does not offer") << true;
    }
    void questionWithoutAnswerIsUnexpected() {
        QFETCH(bool, queueOk);
        ScriptedMessageBoxService messages;
        if (queueOk) {
            // The box below offers Yes and No, so a queued Ok is no answer to it.
            messages.QueueAnswer(MessageAnswer::Ok);
        }
        // Has to come before the call that logs. It also fails the test if the warning never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unexpected message box"));
        messages.Show(nullptr, {"Sure?", "T", MessageIcon::Question, MessageButtons::YesNo});
        QVERIFY(messages.Unexpected());
    }

    void fileDialogsRecordEachCall() {
        ScriptedServices services;
        services.Files->QueueFileName("/tmp/a.cmq");
        services.Files->QueueCancel();
        Services bundle = services.Bundle();
        QCOMPARE(bundle.Files->OpenFileName(nullptr, {"Open", "F|*.f", "/in", "x"}),
                 std::optional<QString>("/tmp/a.cmq"));
        // A queued cancel is an expected outcome: the result is empty, but Unexpected() stays
        // false.
        QVERIFY(!bundle.Files->SaveFileName(nullptr, {"Save", "F|*.f", "", "a.cmq"}));
        QVERIFY(!services.Unexpected());
        QCOMPARE(services.Files->Calls().size(), size_t(2));
        QVERIFY(!services.Files->Calls()[0].Save);
        QCOMPARE(services.Files->Calls()[0].Request.InitialFolder, QStringLiteral("/in"));
        QVERIFY(services.Files->Calls()[1].Save);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unexpected file dialog"));
        QVERIFY(!bundle.Files->OpenFileName(nullptr, {}));
        QVERIFY(services.Unexpected());
    }

    void manualTimerTicksOnlyWhileRunning() {
        ScriptedServices services;
        QObject window;
        std::unique_ptr<Timer> timer = services.Bundle().MakeTimer(&window, "timAni");
        int ticks = 0;
        timer->OnTick = [&] { ++ticks; };
        // Points to the object that `timer` owns, so it must not be used after the reset below.
        ManualTimer* found = services.FindTimer("timAni");
        QCOMPARE(found, timer.get());
        QCOMPARE(found->Parent(), &window);
        // Tick needs no event loop and reports whether the timer was running. Of the three calls
        // here only the middle one falls between Start and Stop, hence one tick.
        QVERIFY(!found->Tick());
        timer->Start(100);
        QCOMPARE(found->Interval(), 100);
        QVERIFY(found->Tick());
        timer->Stop();
        QVERIFY(!found->Tick());
        QCOMPARE(ticks, 1);
        timer.reset();
        QVERIFY(!services.FindTimer("timAni"));
    }

    void memoryStoreHidesNonStringsAndCanFailWrites() {
        MemorySettingsStore store;
        store.PutNonString("K", "Reverse");
        QVERIFY(!store.Read("K", "Reverse"));
        // The length keeps the zero byte and the b after it, which a plain literal would lose.
        QVERIFY(store.Write("K", "Name", std::string("a\0b", 3)));
        QCOMPARE(store.Read("K", "Name"), std::optional<std::string>(std::string("a\0b", 3)));
        store.FailWrites(true);
        QVERIFY(!store.Write("K", "Name", "c"));
        // A failed write leaves the earlier value in place.
        QCOMPARE(store.Read("K", "Name"), std::optional<std::string>(std::string("a\0b", 3)));
    }
};

QTEST_GUILESS_MAIN(ScriptedServicesTest)
#include "scripted_services_test.moc"
