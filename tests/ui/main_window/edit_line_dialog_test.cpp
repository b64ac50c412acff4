/*
 * Checks the dialog that edits a line's time, first by itself and then through the main window's
 * btnedit command. The tests of the dialog alone build an EditLineDialog and type into its time
 * box, which turns unusable text into 20. Those through the window load a script and call
 * Answer(), which shows the dialog, lets the test act as the user and hands back the result; the
 * script is then read to see what was stored.
 */
#include "main_window_fixture.h"

#include "edit_line_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace cmq {

class EditLineDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
    }
    void cleanup() {
        // Asked before the reset, because the services belong to the fixture that the next line
        // destroys.
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    void opensFromItsDesign() {
        EditLineDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmEdit"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit"));
        QCOMPARE(Time(dialog)->text(), QStringLiteral("15"));
        QCOMPARE(dialog.findChild<QLabel*>("lblSpeed")->text(),
                 QStringLiteral("15 = fast\n20 = regular\n30 = slow"));
        auto* action = dialog.findChild<QComboBox*>("cmbAction");
        QCOMPARE(action->currentText(), QStringLiteral("Under construction"));
        // The box has no entries, so the text compared above is its edit text and not a chosen
        // item.
        QCOMPARE(action->count(), 0);
        QVERIFY(dialog.findChild<QPushButton*>("cmdOK")->isDefault());
        QCOMPARE(dialog.findChild<QPushButton*>("cmdCancel")->text(), QStringLiteral("Cancel"));
    }

    void theTimeBoxStaysNumeric_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // An empty box, a letter or a number above 32767, the largest signed 16-bit value, gives
        // 20. What passes as a number stays exactly as typed: " 30 " keeps its blanks and "2.5" is
        // not rounded.
        QTest::newRow("cleared") << QString() << QStringLiteral("20");
        QTest::newRow("letter after digits") << QStringLiteral("25x") << QStringLiteral("20");
        QTest::newRow("beyond 16 bits") << QStringLiteral("40000") << QStringLiteral("20");
        QTest::newRow("fraction kept") << QStringLiteral("2.5") << QStringLiteral("2.5");
        QTest::newRow("blanks kept") << QStringLiteral(" 30 ") << QStringLiteral(" 30 ");
        QTest::newRow("negative kept") << QStringLiteral("-3") << QStringLiteral("-3");
    }

    void theTimeBoxStaysNumeric() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditLineDialog dialog;
        // setText() emits textChanged but not textEdited, so the box has to react to text set by
        // code as well as to keys.
        Time(dialog)->setText(typed);
        QCOMPARE(Time(dialog)->text(), shown);
        QCOMPARE(dialog.Time(), shown);
    }

    void typingALetterTurnsTheBoxInto20() {
        EditLineDialog dialog;
        // Puts the cursor behind the "15" the dialog opens with, so the letter makes "15a", which
        // becomes 20.
        Time(dialog)->setCursorPosition(2);
        QTest::keyClicks(Time(dialog), "a");
        QCOMPARE(Time(dialog)->text(), QStringLiteral("20"));
        // With the cursor at the end, the first Backspace leaves "2", still a number; the second
        // empties the box, which brings 20 back.
        QTest::keyClick(Time(dialog), Qt::Key_Backspace);
        QTest::keyClick(Time(dialog), Qt::Key_Backspace);
        QCOMPARE(Time(dialog)->text(), QStringLiteral("20"));
    }

    void editOnAnEmptyScriptTellsSoAndOpensNothing() {
        bool opened = false;
        f->window->RunModal = [&opened](QDialog&) {
            opened = true;
            return int(QDialog::Rejected);
        };
        // No lines were loaded, so the command must stop at a single warning and never reach
        // RunModal.
        f->Trigger("btnedit");
        QVERIFY(!opened);
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("No items to edit"));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Edit"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Warning);
    }

    void okStoresTheTimeOfTheSelectedLine_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("at once") << QStringLiteral("15") << QStringLiteral("15");
        QTest::newRow("25") << QStringLiteral("25") << QStringLiteral("25");
        QTest::newRow("2.5") << QStringLiteral("2.5") << QStringLiteral("2.5");
        QTest::newRow("cleared") << QString() << QStringLiteral("20");
    }

    void okStoresTheTimeOfTheSelectedLine() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        f->LoadLines({"a", "b"}, 2);
        f->window->Document().SetLineTime(2, "30");
        Answer([&](QDialog& dialog) {
            Time(dialog)->setText(typed);
            dialog.findChild<QComboBox*>("cmbAction")->setEditText(QStringLiteral("[jump]"));
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        QCOMPARE(ToDisplayText(f->Script().GetLine(2).Time), stored);
        // The "[jump]" typed into the action box is not stored; OK takes over the time alone.
        QCOMPARE(f->Script().GetLine(2).Action, std::string("[none]"));
        QCOMPARE(f->Script().GetLine(1).Time, std::string("15"));
        QCOMPARE(f->Text(2), std::string("b"));
    }

    void enterIsOk() {
        f->LoadLines({"a"});
        Answer([&](QDialog& dialog) {
            Time(dialog)->setText(QStringLiteral("25"));
            // QDialog passes Return on to its default button, which opensFromItsDesign() finds to
            // be cmdOK.
            QTest::keyClick(Time(dialog), Qt::Key_Return);
        });
        QCOMPARE(f->Script().GetLine(1).Time, std::string("25"));
    }

    void cancelAndEscapeChangeNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAndEscapeChangeNothing() {
        QFETCH(bool, escape);
        f->LoadLines({"a"});
        f->window->Document().SetLineTime(1, "30");
        Answer([&](QDialog& dialog) {
            // Typed before leaving, so that the 30 found afterwards shows that the box's text
            // reaches the script only on acceptance.
            Time(dialog)->setText(QStringLiteral("25"));
            if (escape) {
                QTest::keyClick(Time(dialog), Qt::Key_Escape);
            } else {
                QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            }
        });
        QCOMPARE(f->Script().GetLine(1).Time, std::string("30"));
    }

  private:
    static QLineEdit* Time(const QDialog& dialog) {
        return dialog.findChild<QLineEdit*>("txtTime");
    }

    // The next dialog opens as a window of its own, the user acts, and its result counts.
    void Answer(std::function<void(QDialog&)> act) {
        bool opened = false;
        f->window->RunModal = [&opened, act](QDialog& dialog) {
            opened = true;
            dialog.show();
            act(dialog);
            // Accepting or rejecting hides a dialog, so one still visible was not answered by act
            // and counts as rejected. show() does not block, which lets act run within this same
            // call.
            return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
        };
        f->Trigger("btnedit");
        // Trigger() has to run the dialog before it returns. A failure here leaves Answer() alone:
        // the calling test goes on, already marked as failed.
        QVERIFY(opened);
    }

    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

QTEST_MAIN(cmq::EditLineDialogTest)
#include "edit_line_dialog_test.moc"
