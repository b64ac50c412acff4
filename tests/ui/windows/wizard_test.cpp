/*
 * Works the animation wizard through its own buttons, boxes and list, and checks the script it
 * hands back, its preview and the questions it asks. A test sets settings_, opens the wizard
 * through the host and lets a WizardDriver click and type; a finished script reaches recorder_
 * through the callback given at opening. Message answers come from scripted services and have to
 * be queued before the click that needs them. A closed wizard is deleted later by Qt, so tests
 * process the deferred deletes before they ask a QPointer whether it is gone. cleanup closes the
 * wizard before the next init replaces the services.
 */
#include "wizard.h"

#include "color_effects.h"
#include "effect_engine.h"
#include "effect_preview.h"
#include "frame_renderer.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace cmq;
using namespace cmq::testing;

// Needed for the data columns that hold an answer, and placed outside every namespace as the macro
// requires.
Q_DECLARE_METATYPE(cmq::MessageAnswer)

namespace {

// Drives one wizard through its controls, as the user would.
class WizardDriver {
  public:
    // The driver does not own the wizard and keeps a plain pointer, so it must not be used once
    // the wizard has been deleted.
    explicit WizardDriver(Wizard* wizard) : wizard_(wizard) {}

    // Child throws when the wizard has no control of that name and type, so callers use the result
    // without a null check.
    template <class T> T* Control(const char* name) const { return Child<T>(wizard_, name); }

    // Sends a real mouse click, so a disabled button ignores it just as it would for a user. On
    // the last page the same button finishes the wizard.
    void Next() { QTest::mouseClick(Control<QPushButton>("cmdNext"), Qt::LeftButton); }
    void Back() { QTest::mouseClick(Control<QPushButton>("cmdBack"), Qt::LeftButton); }
    // Goes forward only and does nothing when the wizard is already on the page or past it. The
    // page must not be above LastPage, because there a click finishes instead of moving on.
    void GoToPage(int page) {
        while (wizard_->CurrentPage() < page) {
            Next();
        }
    }

    // isVisibleTo asks whether a page would show if the wizard did, so the result does not depend
    // on the wizard being on screen. The tests expect a list of one page.
    QList<int> VisiblePages() const {
        QList<int> visible;
        for (int page = 1; page <= Wizard::LastPage; ++page) {
            const QByteArray name = "picPage" + QByteArray::number(page);
            if (Control<QWidget>(name.constData())->isVisibleTo(wizard_)) {
                visible.append(page);
            }
        }
        return visible;
    }

    // Old text is selected and deleted first, so an empty text clears the box. The keys go in one
    // by one, which makes the box emit textEdited as for a user; setText would not.
    void Type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Adds the effect and, when given, types its first parameter into the clicked row.
    void AddEffect(const QString& effect, const QString& parameter1 = QString()) {
        // Without a parameter the row keeps the value the wizard gives it. The new row is the last
        // one, hence the count less one, and it has to be clicked before typing because adding a
        // row does not select it.
        auto* cmbEffects = Control<QComboBox>("cmbEffects");
        cmbEffects->setCurrentIndex(cmbEffects->findText(effect));
        QTest::mouseClick(Control<QPushButton>("cmdAddEffect"), Qt::LeftButton);
        if (!parameter1.isEmpty()) {
            ClickRow(Control<QTreeWidget>("lvwEffects")->topLevelItemCount() - 1);
            Type(Control<QLineEdit>("txtParam1"), parameter1);
        }
    }

    // On its circle: only the circle and the caption take clicks.
    void ClickOption(const char* name) {
        auto* option = Control<QRadioButton>(name);
        // Without a position mouseClick hits the middle of the widget, which can lie to the right
        // of a short caption.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    // visualItemRect answers in the coordinates of the viewport, so the click goes to the viewport
    // and not to the list around it.
    void ClickRow(int row) {
        auto* list = Control<QTreeWidget>("lvwEffects");
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

  private:
    Wizard* wizard_;
};

// deleteLater only posts an event, which waits for the event loop. This sends those events at
// once, for all objects, so that a QPointer to a closed wizard turns null before the next check.
void ProcessDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class WizardTest : public QObject {
    Q_OBJECT

  private slots:
    // recorder_ is assigned in place and keeps its address, which the callbacks it gives out point
    // to.
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        recorder_ = ScriptRecorder{};
    }

    // Walks from page 1 to 4 and back, and checks at each stop that exactly one page shows. The
    // loop does not click Next on page 4, where it would finish.
    void pagesOneAtATime() {
        Wizard* wizard = Open();
        WizardDriver driver(wizard);
        struct Step {
            int Page;
            bool BackEnabled;
            const char* NextCaption;
        };
        const Step forward[] = {
            {1, false, "Next >"}, {2, true, "Next >"}, {3, true, "Next >"}, {4, true, "Finish"}};
        for (const Step& step : forward) {
            QCOMPARE(wizard->CurrentPage(), step.Page);
            QCOMPARE(driver.VisiblePages(), QList<int>{step.Page});
            QCOMPARE(driver.Control<QPushButton>("cmdBack")->isEnabled(), step.BackEnabled);
            QCOMPARE(driver.Control<QPushButton>("cmdNext")->text(),
                     QString::fromLatin1(step.NextCaption));
            QCOMPARE(driver.Control<QLabel>("imgPage1")->isVisibleTo(wizard), step.Page == 1);
            if (step.Page < 4) {
                driver.Next();
            }
        }
        for (int page = 3; page >= 1; --page) {
            driver.Back();
            QCOMPARE(driver.VisiblePages(), QList<int>{page});
        }
        // Back is disabled on the first page, so this extra click must leave the wizard there.
        driver.Back();
        QCOMPARE(wizard->CurrentPage(), 1);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("Animation Script Wizard"));
        QCOMPARE(driver.Control<QLabel>("lblText")->text(),
                 QStringLiteral("With this wizard, you can create cool animation effects in just "
                                "a few minutes.\n\nClick Next to continue or Cancel to exit."));
        QVERIFY(!driver.Control<QRadioButton>("optWizStyle1")->isEnabled());
        QVERIFY(driver.Control<QRadioButton>("optWizStyle0")->isChecked());
        QCOMPARE(recorder_.Calls, 0);
    }

    // The name goes into box 0 when there is no clan tag and into box 1 when there is one, and the
    // matching option is chosen.
    void defaultsFromSettings_data() {
        QTest::addColumn<QString>("clantag");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("nameBox");

        QTest::newRow("no clan tag") << QString() << false << 0;
        QTest::newRow("clan tag, reversed") << QStringLiteral("[QRX]") << true << 1;
    }

    void defaultsFromSettings() {
        QFETCH(QString, clantag);
        QFETCH(bool, reverse);
        QFETCH(int, nameBox);
        settings_.Name = "Quillon";
        settings_.Clantag = clantag.toStdString();
        settings_.Reverse = reverse;
        WizardDriver driver(Open());

        const QByteArray option = "optNameOnly" + QByteArray::number(nameBox);
        const QByteArray used = "txtNameOnly" + QByteArray::number(nameBox);
        // The other box of the pair: 1 - 0 is 1 and 1 - 1 is 0. It must stay empty.
        const QByteArray unused = "txtNameOnly" + QByteArray::number(1 - nameBox);
        QVERIFY(driver.Control<QRadioButton>(option.constData())->isChecked());
        QCOMPARE(driver.Control<QLineEdit>(used.constData())->text(), QStringLiteral("Quillon"));
        QCOMPARE(driver.Control<QLineEdit>(unused.constData())->text(), QString());
        QCOMPARE(driver.Control<QLineEdit>("txtClanTag")->text(), clantag);
        QCOMPARE(driver.Control<QCheckBox>("chkClanTag")->isChecked(), reverse);
        // No effect is chosen at first, so the user has to pick one before Add does anything.
        QCOMPARE(driver.Control<QComboBox>("cmbEffects")->currentIndex(), -1);
        // The first two as they always were, the coloring effects after them.
        const QStringList offered{"Wave 2", "Bounce", "Rainbow", "Sweep", "Typewriter", "Scroll"};
        auto* cmbEffects = driver.Control<QComboBox>("cmbEffects");
        QCOMPARE(cmbEffects->count(), offered.size());
        for (int i = 0; i < offered.size(); ++i) {
            QCOMPARE(cmbEffects->itemText(i), offered[i]);
        }
    }

    // The frames column lists each line's text in order; an empty list means that Finish makes
    // nothing. Bounce on "ab" takes 5 frames a pass, and the value 2 gives three passes, so 15. In
    // "Wave 2 then Bounce" the wave's 3 frames are followed by 7 of Bounce and then by the same 3
    // in reverse order, 13 in all.
    void finish_data() {
        QTest::addColumn<bool>("nameOnly");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clanTag");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("effects"); // "Effect" or "Effect=Parameter1"
        QTest::addColumn<QStringList>("frames");

        QTest::newRow("name only")
            << true << "abc"
            << "[T]" << false << QStringList{"Wave 2"} << QStringList{"a", "ab", "abc"};
        QTest::newRow("clan tag") << false << "abc"
                                  << "[T]" << false << QStringList{"Wave 2"}
                                  << QStringList{"[T]a", "[T]ab", "[T]abc"};
        QTest::newRow("reverse") << false << "abc"
                                 << "[T]" << true << QStringList{"Wave 2"}
                                 << QStringList{"a^0[T]", "ab^0[T]", "abc^0[T]"};
        QTest::newRow("name only, reversed")
            << true << "abc"
            << "" << true << QStringList{"Wave 2"} << QStringList{};
        QTest::newRow("Bounce 2") << false << "ab"
                                  << "[T]" << false << QStringList{"Bounce=2"}
                                  << QStringList{"[T]ab", "a[T]b", "ab[T]", "a[T]b", "[T]ab",
                                                 "[T]ab", "a[T]b", "ab[T]", "a[T]b", "[T]ab",
                                                 "[T]ab", "a[T]b", "ab[T]", "a[T]b", "[T]ab"};
        QTest::newRow("Wave 2 then Bounce")
            << false << "^1abc"
            << "^2[T]" << false << QStringList{"Wave 2", "Bounce=1"}
            << QStringList{"^2[T]^1a",   "^2[T]^1ab", "^2[T]^1abc", "[T]abc", "a[T]bc",
                           "ab[T]c",     "abc[T]",    "ab[T]c",     "a[T]bc", "[T]abc",
                           "^2[T]^1abc", "^2[T]^1ab", "^2[T]^1a"};
        QTest::newRow("Bounce left at 0") << true << "abc"
                                          << "" << false << QStringList{"Bounce"} << QStringList{};
        QTest::newRow("no effects") << true << "abc"
                                    << "" << false << QStringList{} << QStringList{};
    }

    // Enters everything by way of the controls, then compares either the script handed over or the
    // refusal. A finished wizard must be deleted, while one that made nothing has to stay open and
    // visible.
    void finish() {
        QFETCH(bool, nameOnly);
        QFETCH(QString, name);
        QFETCH(QString, clanTag);
        QFETCH(bool, reverse);
        QFETCH(QStringList, effects);
        QFETCH(QStringList, frames);
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(3);
        driver.Type(driver.Control<QLineEdit>(nameOnly ? "txtNameOnly0" : "txtNameOnly1"), name);
        driver.Type(driver.Control<QLineEdit>("txtClanTag"), clanTag);
        // Chosen after the boxes are filled, because a name box that gets the focus picks its own
        // row.
        driver.ClickOption(nameOnly ? "optNameOnly0" : "optNameOnly1");
        driver.Control<QCheckBox>("chkClanTag")->setChecked(reverse);
        driver.Next();
        for (const QString& effect : effects) {
            // "Bounce=2" splits into the effect and "2". "Wave 2" has no equals sign, so its
            // second part is empty and AddEffect leaves the parameter alone.
            driver.AddEffect(effect.section(QLatin1Char('='), 0, 0),
                             effect.section(QLatin1Char('='), 1));
        }

        driver.Next();

        ProcessDeferredDeletes();
        if (frames.isEmpty()) {
            // Nothing made: the script is left alone, the user told, the wizard kept open.
            QCOMPARE(recorder_.Calls, 0);
            QCOMPARE(scripted_->Messages->Requests().size(), size_t{1});
            QCOMPARE(scripted_->Messages->Requests()[0].Text,
                     QString::fromLatin1(WizardNoLineText));
            QVERIFY(!wizard.isNull() && wizard->isVisible());
            return;
        }
        QCOMPARE(recorder_.Calls, 1);
        QCOMPARE(Texts(recorder_.Last), frames);
        QVERIFY(wizard.isNull());
    }

    // Covers both ways a line break can get in, the settings and the clipboard. Each character
    // becomes a blank of its own, so a carriage return and newline give two: "[\r\nT]" turns into
    // "[  T]". The blank in "a b" gets no frame of its own, which leaves two frames for three
    // characters.
    void lineBreaksInTheNameBoxesBecomeBlanks() {
        settings_.Name = "x\ny";
        settings_.Clantag = "[T]";
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(3);
        auto* txtNameOnly1 = driver.Control<QLineEdit>("txtNameOnly1");
        QCOMPARE(txtNameOnly1->text(), QStringLiteral("x y"));
        // The box is cleared first, so the pasted text replaces the old one instead of being added
        // to it.
        const auto paste = [](QLineEdit* box, const QString& text) {
            QApplication::clipboard()->setText(text);
            box->clear();
            box->paste();
        };
        paste(txtNameOnly1, QStringLiteral("a\nb"));
        paste(driver.Control<QLineEdit>("txtClanTag"), QStringLiteral("[\r\nT]"));
        QCOMPARE(txtNameOnly1->text(), QStringLiteral("a b"));
        driver.Next();
        driver.AddEffect(QStringLiteral("Wave 2"));

        driver.Next();

        QCOMPARE(Texts(recorder_.Last), (QStringList{"[  T]a", "[  T]a b"}));
    }

    // The name and Bounce 2 give Finish something to hand over, so zero calls show that neither
    // key pressed the button. Bounce is asked about from 5 on, so no question could hold it up
    // either.
    void enterInAParameterBoxDoesNotFinish() {
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(3);
        driver.Type(driver.Control<QLineEdit>("txtNameOnly0"), QStringLiteral("Quillon"));
        driver.Next();
        driver.AddEffect(QStringLiteral("Bounce"), QStringLiteral("2"));
        QTest::keyClick(driver.Control<QLineEdit>("txtParam1"), Qt::Key_Return);
        QTest::keyClick(driver.Control<QLineEdit>("txtParam1"), Qt::Key_Enter);
        QCOMPARE(recorder_.Calls, 0);
        QVERIFY(!wizard.isNull());
        QCOMPARE(wizard->CurrentPage(), Wizard::LastPage);
    }

    // The opposite case to the parameter box: with the focus on a button, both keys must press it.
    // Two presses lead from page 1 to page 3, and one on Back returns to page 2.
    void enterOnAFocusedButtonPressesIt() {
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        auto* next = driver.Control<QPushButton>("cmdNext");
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            next->setFocus();
            QTest::keyClick(next, Qt::Key(key));
        }
        QCOMPARE(wizard->CurrentPage(), 3);
        auto* back = driver.Control<QPushButton>("cmdBack");
        back->setFocus();
        QTest::keyClick(back, Qt::Key_Return);
        QCOMPARE(wizard->CurrentPage(), 2);
    }

    // A pass takes twice the name's length plus one lines, and a value n gives 2^n - 1 passes. For
    // "abc" the value 4 makes 15 * 7 lines and 5 makes 31 * 7; 5.7 counts as 5 but is quoted as
    // typed. For seven letters 11 makes 2047 * 15 = 30705 lines, which is accepted, while 12 would
    // make 4095 * 15 = 61425 and is refused without a question.
    void bounceConfirmation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("notice"); // empty: none shown
        QTest::addColumn<int>("lines");

        const QString asked =
            QStringLiteral("Are you sure you want to repeat the BOUNCE EFFECT %1 times?");
        QTest::newRow("4 runs unasked")
            << "abc"
            << "4" << QString() << MessageAnswer::Ok << QString() << 15 * 7;
        QTest::newRow("5, Yes") << "abc"
                                << "5" << asked.arg(5) << MessageAnswer::Yes << QString() << 31 * 7;
        QTest::newRow("5, No") << "abc"
                               << "5" << asked.arg(5) << MessageAnswer::No << QString() << 0;
        QTest::newRow("5.7 as typed")
            << "abc"
            << "5.7" << asked.arg("5.7") << MessageAnswer::Yes << QString() << 31 * 7;
        QTest::newRow("11 on 7 fits")
            << "abcdefg"
            << "11" << asked.arg(11) << MessageAnswer::Yes << QString() << 30705;
        QTest::newRow("12 on 7 is too large")
            << "abcdefg"
            << "12" << QString() << MessageAnswer::Ok
            << QString::fromStdString(BounceTooLargeText("12")) << 0;
    }

    // Checks the three ways Finish can end: lines made, the question declined, or the effect
    // refused as too large. The last two must leave the wizard on its last page with the Bounce
    // entry and its value intact.
    void bounceConfirmation() {
        QFETCH(QString, name);
        QFETCH(QString, repeat);
        QFETCH(QString, question);
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, notice);
        QFETCH(int, lines);
        settings_.Name = name.toStdString();
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(4);
        driver.AddEffect(QStringLiteral("Bounce"), repeat);
        // An answer is queued only for rows that expect the question, since the others must get by
        // without one.
        if (!question.isEmpty()) {
            scripted_->Messages->QueueAnswer(answer);
        }

        driver.Next();

        const auto& requests = scripted_->Messages->Requests();
        // A declined Bounce makes no line, which is said after the question.
        const bool nothing = lines == 0 && notice.isEmpty();
        // "5, No" gives two requests, the question and then the word that no line was made. "5,
        // Yes" and the refused 12 give one each, and "4 runs unasked" gives none.
        QCOMPARE(requests.size(), (question.isEmpty() && notice.isEmpty() ? size_t{0} : size_t{1}) +
                                      (nothing ? size_t{1} : size_t{0}));
        if (!question.isEmpty()) {
            QCOMPARE(requests[0].Text, question);
            QCOMPARE(requests[0].Title, QStringLiteral("Processing effect list..."));
            QCOMPARE(requests[0].Icon, MessageIcon::Question);
            QCOMPARE(requests[0].Buttons, MessageButtons::YesNo);
        }
        if (!notice.isEmpty()) {
            QCOMPARE(requests[0].Text, notice);
            QCOMPARE(requests[0].Buttons, MessageButtons::Ok);
        }
        // A refused effect leaves the script alone and the wizard open with its entries.
        const bool refused = !notice.isEmpty() || nothing;
        QCOMPARE(recorder_.Calls, refused ? 0 : 1);
        // When nothing was handed over, Last is still the empty script from init, so its count of
        // 0 matches the row.
        QCOMPARE(recorder_.Last.LineCount(), lines);
        ProcessDeferredDeletes();
        QCOMPARE(!wizard.isNull(), refused);
        if (refused) {
            QVERIFY(wizard->isVisible());
            QCOMPARE(wizard->CurrentPage(), Wizard::LastPage);
            QCOMPARE(wizard->EffectList().size(), size_t{1});
            QCOMPARE(wizard->EffectList()[0].Parameter1, repeat.toStdString());
        }
    }

    // Bounce sits between two Wave 2 entries, so the two names left over show that the middle row
    // went and not a neighbour.
    void deleteRemovesTheSelectedEffect() {
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(4);
        driver.AddEffect(QStringLiteral("Wave 2"));
        driver.AddEffect(QStringLiteral("Bounce"), QStringLiteral("3"));
        driver.AddEffect(QStringLiteral("Wave 2"));
        driver.ClickRow(1);
        auto* list = driver.Control<QTreeWidget>("lvwEffects");
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(wizard->EffectList().size(), size_t{2});
        QCOMPARE(wizard->EffectList()[0].EffectName, std::string("Wave 2"));
        QCOMPARE(wizard->EffectList()[1].EffectName, std::string("Wave 2"));
        // Nothing selected: Delete removes nothing.
        list->clearSelection();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(wizard->EffectList().size(), size_t{2});
    }

    // The wizard is 500 by 400 and the screen 1600 by 900. Right of the first window is x = 100 +
    // 600 = 700. In the second row 1550 + 500 passes the screen's edge, so it goes left to 1000 -
    // 500. In the third, y = 700 would end at 1100 and is moved up to 900 - 400. In the last
    // neither side has room: x is 1600 - 500 and y lies below the menus, at 80.
    void placedBesideTheMainWindow_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room to the right") << QRect(100, 50, 600, 400) << QPoint(700, 50);
        QTest::newRow("room to the left only") << QRect(1000, 50, 550, 400) << QPoint(500, 50);
        QTest::newRow("kept on the screen") << QRect(100, 700, 600, 400) << QPoint(700, 500);
        QTest::newRow("no room: below the menus at the right edge")
            << QRect(300, 0, 1000, 800) << QPoint(1100, 80);
    }

    // Passes plain rectangles instead of windows, so the result does not depend on the screen the
    // tests run on. The second argument is the height at which the menus end, here 80 below the
    // window's top.
    void placedBesideTheMainWindow() {
        QFETCH(QRect, main);
        QFETCH(QPoint, expected);
        QCOMPARE(BesideWindow(main, main.top() + 80, QSize(500, 400), QRect(0, 0, 1600, 900)),
                 expected);
    }

    // Uses real windows, whose frames and menu heights depend on the platform. It therefore checks
    // only the rules, no overlap with the menus and the whole frame on the screen, and no fixed
    // position.
    void opensWithoutCoveringTheMainWindowsMenus() {
        QMainWindow mainWindow;
        mainWindow.menuBar()->addMenu(QStringLiteral("File"));
        mainWindow.setCentralWidget(new QWidget(&mainWindow));
        mainWindow.resize(531, 377);
        mainWindow.move(0, 0);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        Wizard* wizard = host_.Show(&mainWindow, settings_, services_, recorder_.Callback());
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        QMenuBar* menus = mainWindow.menuBar();
        // The menu bar's position is relative to its window, so it is mapped to the screen before
        // it is compared with the wizard's frame.
        const QRect menusOnScreen(menus->mapToGlobal(QPoint(0, 0)), menus->size());
        QVERIFY(!wizard->frameGeometry().intersects(menusOnScreen));
        QVERIFY(mainWindow.screen()->availableGeometry().contains(wizard->frameGeometry()));
    }

    // The second column says whether the wizard must be gone after the answer.
    void cancel_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("closed");

        QTest::newRow("Yes closes") << MessageAnswer::Yes << true;
        QTest::newRow("No stays") << MessageAnswer::No << false;
    }

    // Types a name on page 3 first, so that the No row can show that both the page and the text
    // outlive the question. Neither answer may hand over a script.
    void cancel() {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, closed);
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(3);
        driver.Type(driver.Control<QLineEdit>("txtNameOnly0"), QStringLiteral("typed"));
        scripted_->Messages->QueueAnswer(answer);

        QTest::mouseClick(driver.Control<QPushButton>("cmdCancel"), Qt::LeftButton);
        ProcessDeferredDeletes();

        const auto& question = scripted_->Messages->Requests().at(0);
        QCOMPARE(question.Text, QStringLiteral("Are you sure you want to exit the wizard?"));
        QCOMPARE(question.Title, QStringLiteral("Exit wizard?"));
        QCOMPARE(question.Icon, MessageIcon::Question);
        QCOMPARE(question.Buttons, MessageButtons::YesNo);
        QCOMPARE(wizard.isNull(), closed);
        QCOMPARE(recorder_.Calls, 0);
        if (!closed) {
            QCOMPARE(wizard->CurrentPage(), 3);
            QCOMPARE(driver.Control<QLineEdit>("txtNameOnly0")->text(), QStringLiteral("typed"));
        }
    }

    // Clicking a row loads its values into the boxes and its effect's wording into the labels.
    // Wave 2 takes no options, and Bounce uses only the first.
    void rowClickShowsItsParameters() {
        Wizard* wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(4);
        auto* lblParam1 = driver.Control<QLabel>("lblParam1");
        auto* lblParam2 = driver.Control<QLabel>("lblParam2");
        auto* txtParam1 = driver.Control<QLineEdit>("txtParam1");
        QCOMPARE(lblParam1->text(), QStringLiteral("Parameter 1"));
        QCOMPARE(lblParam2->text(), QStringLiteral("Parameter 2"));
        driver.AddEffect(QStringLiteral("Wave 2"));
        driver.AddEffect(QStringLiteral("Bounce"), QStringLiteral("3"));
        // A row renamed in place keeps the general labels.
        driver.Control<QTreeWidget>("lvwEffects")
            ->addTopLevelItem(new QTreeWidgetItem({"Wave forward", "7", "8"}));

        struct Row {
            int Index;
            const char* Label1;
            const char* Label2;
            const char* Parameter1;
        };
        // The label for a parameter the effect does not take is "No options". The third row was
        // put into the list by hand under a name the wizard does not offer, so its labels stay
        // general while its values still load.
        const Row rows[] = {{0, "No options", "No options", "0"},
                            {1, "Repeat", "No options", "3"},
                            {2, "Parameter 1", "Parameter 2", "7"}};
        for (const Row& row : rows) {
            driver.ClickRow(row.Index);
            QCOMPARE(lblParam1->text(), QString::fromLatin1(row.Label1));
            QCOMPARE(lblParam2->text(), QString::fromLatin1(row.Label2));
            QCOMPARE(txtParam1->text(), QString::fromLatin1(row.Parameter1));
        }
        // Still the values of row 2, the last one clicked.
        QCOMPARE(driver.Control<QLineEdit>("txtParam2")->text(), QStringLiteral("8"));
        const std::vector<EffectSpec> list = wizard->EffectList();
        QCOMPARE(list.size(), size_t{3});
        QCOMPARE(list[1].EffectName, std::string("Bounce"));
        QCOMPARE(list[1].Parameter1, std::string("3"));
        QCOMPARE(list[1].Parameter2, std::string("0"));
    }

    // The boxes write to the selected row only. Both rows must keep their zeros when 9 is typed
    // with no row selected.
    void typingWithoutSelectedRowChangesNothing() {
        Wizard* wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(4);
        // No effect has been chosen in the combo box yet, so Add has nothing to put into the list.
        QTest::mouseClick(driver.Control<QPushButton>("cmdAddEffect"), Qt::LeftButton);
        QCOMPARE(driver.Control<QTreeWidget>("lvwEffects")->topLevelItemCount(), 0);
        driver.AddEffect(QStringLiteral("Wave 2"));
        driver.AddEffect(QStringLiteral("Bounce"));
        QVERIFY(driver.Control<QTreeWidget>("lvwEffects")->selectedItems().isEmpty());

        driver.Type(driver.Control<QLineEdit>("txtParam1"), QStringLiteral("9"));
        driver.Type(driver.Control<QLineEdit>("txtParam2"), QStringLiteral("9"));

        for (const EffectSpec& effect : wizard->EffectList()) {
            QCOMPARE(effect.Parameter1, std::string("0"));
            QCOMPARE(effect.Parameter2, std::string("0"));
        }
    }

    // Either box of the clan tag row chooses that row, and the box for the name alone chooses the
    // other one.
    void focusChoosesTheNameRow() {
        Wizard* wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(3);
        // Focus events reach a widget only while its window is the active one, so the test waits
        // for that before it sets the focus.
        QApplication::setActiveWindow(wizard);
        QVERIFY(QTest::qWaitForWindowActive(wizard));
        auto* nameOnly = driver.Control<QRadioButton>("optNameOnly0");
        auto* clanAndName = driver.Control<QRadioButton>("optNameOnly1");
        QVERIFY(nameOnly->isChecked());

        driver.Control<QLineEdit>("txtClanTag")->setFocus(Qt::MouseFocusReason);
        QVERIFY(clanAndName->isChecked());
        driver.Control<QLineEdit>("txtNameOnly0")->setFocus(Qt::MouseFocusReason);
        QVERIFY(nameOnly->isChecked());
        driver.Control<QLineEdit>("txtNameOnly1")->setFocus(Qt::MouseFocusReason);
        QVERIFY(clanAndName->isChecked());
        // Both rows stay editable whichever is chosen.
        QVERIFY(driver.Control<QLineEdit>("txtNameOnly0")->isEnabled());
    }

    // The preview plays what Finish would add, following every change of the list.
    void previewFollowsTheListAndPlaysWhatFinishAdds() {
        // The colour code in front shows that the preview's description leaves codes out: it reads
        // "Quillon".
        settings_.Name = "^7Quillon";
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(4);
        auto* preview = driver.Control<EffectPreview>("picEffectPreview");
        QCOMPARE(preview->accessibleName(), QStringLiteral("Effect preview"));
        QCOMPARE(preview->FrameCount(), 0);
        QCOMPARE(driver.Control<QLabel>("lblPreviewNote")->text(),
                 QString::fromLatin1(WizardNoLineText));

        driver.AddEffect(QStringLiteral("Rainbow"));
        QCOMPARE(driver.Control<QTreeWidget>("lvwEffects")->topLevelItem(0)->text(1),
                 QStringLiteral("132546"));
        // Six colours in the value give six frames. Typewriter then adds 13 for the seven letters,
        // and cutting Rainbow's value to "12" leaves two frames in its place.
        QCOMPARE(preview->FrameCount(), 6);
        driver.AddEffect(QStringLiteral("Typewriter"));
        QCOMPARE(preview->FrameCount(), 6 + 13);
        driver.ClickRow(0);
        driver.Type(driver.Control<QLineEdit>("txtParam1"), QStringLiteral("12"));
        QCOMPARE(preview->FrameCount(), 2 + 13);
        driver.AddEffect(QStringLiteral("Bounce"));
        QCOMPARE(driver.Control<QTreeWidget>("lvwEffects")->topLevelItem(2)->text(1),
                 QStringLiteral("0"));
        // Bounce starts at 0 and adds no frame, so the count stays. Its row remains in the list
        // and must not keep Finish from working later.
        QCOMPARE(preview->FrameCount(), 2 + 13);
        driver.ClickRow(1);
        QTest::keyClick(driver.Control<QTreeWidget>("lvwEffects"), Qt::Key_Delete);
        QCOMPARE(preview->FrameCount(), 2);

        // Preview starts and stops it, at the editor's pace.
        auto* cmdPreview = driver.Control<QPushButton>("cmdPreview");
        QTest::mouseClick(cmdPreview, Qt::LeftButton);
        ManualTimer* timer = scripted_->FindTimer(QStringLiteral("tmrEffectPreview"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->IsActive());
        QCOMPARE(timer->Interval(), 100);
        QCOMPARE(preview->accessibleDescription(), QStringLiteral("Frame 1 of 2: Quillon"));
        // The test moves time by hand. With two frames, the first tick leads to index 1 and the
        // second wraps round to 0.
        QVERIFY(timer->Tick());
        QCOMPARE(preview->FrameIndex(), 1);
        QVERIFY(timer->Tick());
        QCOMPARE(preview->FrameIndex(), 0);
        QTest::mouseClick(cmdPreview, Qt::LeftButton);
        QVERIFY(!timer->IsActive());
        QVERIFY(scripted_->Messages->Requests().empty());

        // Started again, so that there is playing for Finish to stop. The deferred deletes are not
        // processed before the last checks, because the preview goes away together with the
        // wizard.
        QTest::mouseClick(cmdPreview, Qt::LeftButton);
        driver.Next();
        QCOMPARE(recorder_.Calls, 1);
        QCOMPARE(recorder_.Last.LineCount(), preview->FrameCount());
        // Closing stops the playing.
        QVERIFY(!timer->IsActive());
    }

    // Wave 2 adds one letter a frame, so the 40 letters give 40 frames and frame n shows n
    // letters. The game keeps 35 bytes, which makes frame 36 the first to be cut.
    void previewShowsWhereTheGameCutsTheName() {
        settings_.Name = std::string(40, 'a');
        WizardDriver driver(Open());
        driver.GoToPage(4);
        driver.AddEffect(QStringLiteral("Wave 2"));
        auto* preview = driver.Control<EffectPreview>("picEffectPreview");
        QCOMPARE(preview->FrameCount(), 40);
        QTest::mouseClick(driver.Control<QPushButton>("cmdPreview"), Qt::LeftButton);
        ManualTimer* timer = scripted_->FindTimer(QStringLiteral("tmrEffectPreview"));
        // Frame indexes start at 0, so the loop stops at index 34, where all 35 letters still fit.
        // One more tick shows frame 36.
        while (preview->FrameIndex() < 34) {
            QVERIFY(!preview->accessibleDescription().contains(QStringLiteral("cut")));
            QVERIFY(timer->Tick());
        }
        QVERIFY(timer->Tick());
        QCOMPARE(preview->accessibleDescription(),
                 QStringLiteral("Frame 36 of 40: %1 (cut by the game at 35 bytes)")
                     .arg(QString(35, QLatin1Char('a'))));
        // The mark: red where the game's 35 characters end.
        const QImage shown = preview->pixmap().toImage();
        // The width comes from the renderer, so the test does not fix a letter size. The pixel
        // just after the 35 letters must be red and one 6 pixels before their end must not be.
        const int cutAt = FrameRenderer().WidthFor(std::string(35, 'a'));
        QCOMPARE(shown.pixelColor(cutAt + 1, 1), QColor(Qt::red));
        QVERIFY(shown.pixelColor(cutAt - 6, 1) != QColor(Qt::red));
    }

    // The playing has to end when the wizard closes and not only when it is deleted, so the timer
    // is read without processing the deferred deletes.
    void cancelStopsThePreview() {
        settings_.Name = "ab";
        WizardDriver driver(Open());
        driver.GoToPage(4);
        driver.AddEffect(QStringLiteral("Wave 2"));
        QTest::mouseClick(driver.Control<QPushButton>("cmdPreview"), Qt::LeftButton);
        ManualTimer* timer = scripted_->FindTimer(QStringLiteral("tmrEffectPreview"));
        QVERIFY(timer->IsActive());
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(driver.Control<QPushButton>("cmdCancel"), Qt::LeftButton);
        QVERIFY(!timer->IsActive());
    }

    // A value the effect does not take is refused with the allowed ones, and nothing changes.
    void refusedParameterKeepsTheScriptAndSaysWhy() {
        // The expected text comes from the effect code's own function. The test thus checks that
        // the note beside the preview and the box after Finish give the same reason, not how it is
        // worded.
        settings_.Name = "ab";
        QPointer<Wizard> wizard = Open();
        WizardDriver driver(wizard);
        driver.GoToPage(4);
        driver.AddEffect(QStringLiteral("Scroll"), QStringLiteral("0"));
        const QString reason = QString::fromStdString(RefusedParameterText("Scroll", "0"));
        QCOMPARE(driver.Control<QLabel>("lblPreviewNote")->text(), reason);
        driver.Next();
        QCOMPARE(recorder_.Calls, 0);
        QCOMPARE(scripted_->Messages->Requests().size(), size_t{1});
        QCOMPARE(scripted_->Messages->Requests()[0].Text, reason);
        ProcessDeferredDeletes();
        QVERIFY(!wizard.isNull() && wizard->isVisible());
    }

    // A colour code takes two bytes. With a colour for each of the 12 letters a frame would need
    // 12 * 3 = 36 bytes, one more than the game keeps. With two letters a colour it is 6 * 4 = 24.
    void rainbowSaysWhenItColorsRuns() {
        settings_.Name = "abcdefghijkl";
        WizardDriver driver(Open());
        driver.GoToPage(4);
        driver.AddEffect(QStringLiteral("Rainbow"));
        QCOMPARE(driver.Control<QLabel>("lblPreviewNote")->text(),
                 QStringLiteral("Rainbow: 2 letters a colour, so that each frame fits the game's "
                                "35 bytes"));
    }

    // Each label must name its box as buddy, and Return in any of the three boxes must move on to
    // page 4.
    void nameBoxesAreLabelledAndEnterGoesOn() {
        const std::pair<const char*, const char*> labelled[] = {
            {"lblNameOnly0", "txtNameOnly0"},
            {"lblClanTag", "txtClanTag"},
            {"lblNameOnly1", "txtNameOnly1"},
        };
        for (const char* box : {"txtNameOnly0", "txtClanTag", "txtNameOnly1"}) {
            QPointer<Wizard> wizard = Open();
            WizardDriver driver(wizard);
            driver.GoToPage(3);
            for (const auto& [label, buddy] : labelled) {
                QVERIFY(driver.Control<QLabel>(label)->isVisible());
                QCOMPARE(driver.Control<QLabel>(label)->buddy(), driver.Control<QLineEdit>(buddy));
            }
            QTest::keyClick(driver.Control<QLineEdit>(box), Qt::Key_Return);
            QCOMPARE(wizard->CurrentPage(), 4);
            // The host gives back a wizard that is still open, so this one is closed and deleted
            // before the next round opens its own on page 1.
            wizard->close();
            ProcessDeferredDeletes();
        }
    }

    // The editor is modal, so the click does not return until it closes. The timer is therefore
    // set before the click and fires inside the editor's event loop, where it notes the window's
    // name and closes it. If no modal window is open then, the name stays empty and the comparison
    // fails.
    void colorEditorButton() {
        WizardDriver driver(Open());
        driver.GoToPage(3);
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        QTest::mouseClick(driver.Control<QPushButton>("cmdColor"), Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("frmColorEditor"));
    }

    // A second Show must return the open wizard on the page it had reached, not start another.
    // After Close the host forgets it and the next Show starts on page 1; closing through the host
    // asks nothing and hands over nothing.
    void oneWizardAtATime() {
        QWidget mainWindow;
        Wizard* first = host_.Show(&mainWindow, settings_, services_, recorder_.Callback());
        WizardDriver(first).GoToPage(2);
        Wizard* second = host_.Show(&mainWindow, settings_, services_, recorder_.Callback());
        QCOMPARE(second, first);
        QCOMPARE(second->CurrentPage(), 2);
        QVERIFY(!first->isModal());

        host_.Close();
        ProcessDeferredDeletes();
        QCOMPARE(host_.Current(), nullptr);
        Wizard* fresh = host_.Show(&mainWindow, settings_, services_, recorder_.Callback());
        QCOMPARE(fresh->CurrentPage(), 1);
        QCOMPARE(recorder_.Calls, 0);
        QVERIFY(scripted_->Messages->Requests().empty());
    }

    // The wizard was given the services of this row, so it is closed and deleted before init
    // replaces them. The settings go back to their defaults here because init does not touch them.
    void cleanup() {
        host_.Close();
        ProcessDeferredDeletes();
        settings_ = AppSettings{};
        QVERIFY(!scripted_->Unexpected());
    }

  private:
    // Opens without a main window beside it. Settings have to be changed before this call, since
    // they fill the boxes as the wizard opens.
    Wizard* Open() { return host_.Show(nullptr, settings_, services_, recorder_.Callback()); }

    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    ScriptRecorder recorder_;
    AppSettings settings_;
    // Declared last and so destroyed first, while the services, the recorder and the settings that
    // a wizard was opened with still exist.
    WizardHost host_;
};

// Runs the slots above in an application of their own. The moc output follows because WizardTest
// is defined in this source file.
QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
