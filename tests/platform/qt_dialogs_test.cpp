/*
 * Opens the Qt dialogs through their services and answers them from a timer, because a service
 * call does not return while its dialog is open. A test first arms WhenShown with an action and
 * then calls the service. The action copies what the dialog shows into the test's locals and
 * closes it, and the values are compared after the call. That order is needed: a dialog opened
 * with nothing armed would wait for a user. Slots ending in _data supply the rows for the slot of
 * the same name.
 */
#include "qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cmq;

// Lets the enums travel in a QVariant, which addColumn and QFETCH need for their columns.
Q_DECLARE_METATYPE(cmq::MessageButtons)
Q_DECLARE_METATYPE(cmq::MessageAnswer)

namespace {

// Acts on the dialog of that type as soon as it runs modal.
template <typename Dialog> void WhenShown(std::function<void(Dialog*)> act) {
    // On the heap because it has to outlive this function, which returns before the dialog opens.
    // It deletes itself once it has acted, so one call serves one dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // The cast gives null while no dialog is modal or while it is of another type, and the
        // timer simply tries again.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, so events handled inside act cannot start it a second time.
            poll->stop();
            // deleteLater and not delete, since this runs inside the timer's own signal.
            poll->deleteLater();
            act(dialog);
        }
    });
    // With an interval of 0 it fires whenever the event loop has nothing else to do. The first
    // chance comes in the loop that the dialog itself runs.
    poll->start(0);
}

// The width a box of that type opens with, and the least its title needs.
template <typename Dialog> QPair<int, int> OpenedWidth(const std::function<void()>& open) {
    int width = 0;
    int least = 0;
    // Capturing the locals by reference works because open() returns only after the box has
    // closed.
    WhenShown<Dialog>([&](Dialog* box) {
        // Read while the box is open, when its layout has settled its width.
        width = box->width();
        least = cmq::MessageBoxTitleWidth(*box);
        box->close();
    });
    open();
    return {width, least};
}

// Turns "no choice" into visible text, so that it differs from an empty choice and QCOMPARE can
// print both.
QString Shown(const std::optional<QString>& chosen) {
    return chosen ? *chosen : QStringLiteral("<nothing>");
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // A filter is a list of descriptions and patterns in turn, split at each bar. Patterns already
    // named in the description are not added again, several are joined by spaces instead of
    // semicolons, and *.* becomes *. In "A|*.a|B" the last description has no pattern and is
    // dropped.
    void filterBecomesQtNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("animation") << "Chromamarquee Animation Script (*.cmq)|*.cmq"
                                   << "Chromamarquee Animation Script (*.cmq)";
        QTest::newRow("script or all") << "RtCW Script (*.cfg)|*.cfg|All Files(*.*)|*.*"
                                       << "RtCW Script (*.cfg);;All Files (*)";
        QTest::newRow("scripts") << "RtCW Scripts (*.cfg)|*.cfg"
                                 << "RtCW Scripts (*.cfg)";
        QTest::newRow("description without patterns") << "Text|*.txt"
                                                      << "Text (*.txt)";
        QTest::newRow("several patterns") << "Texts|*.txt;*.log"
                                          << "Texts (*.txt *.log)";
        QTest::newRow("parentheses that are no pattern") << "Scripts (old)|*.cfg"
                                                         << "Scripts (old) (*.cfg)";
        QTest::newRow("entry without pattern") << "A|*.a|B"
                                               << "A (*.a)";
        QTest::newRow("none") << ""
                              << "";
    }
    void filterBecomesQtNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(ToQtFileFilter(filter), expected);
    }

    // Closing the box counts as the most cautious answer it offers: Cancel if there is one,
    // otherwise No, and Ok when that is the only button. Enter takes Ok or Yes.
    void messageBoxAnswersTheButtonPressed_data() {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QString>("action");
        QTest::addColumn<MessageAnswer>("expected");
        QTest::newRow("ok, Enter") << MessageButtons::Ok << "enter" << MessageAnswer::Ok;
        QTest::newRow("ok, closed") << MessageButtons::Ok << "close" << MessageAnswer::Ok;
        QTest::newRow("yes/no, Enter") << MessageButtons::YesNo << "enter" << MessageAnswer::Yes;
        QTest::newRow("yes/no, No") << MessageButtons::YesNo << "no" << MessageAnswer::No;
        QTest::newRow("yes/no, closed") << MessageButtons::YesNo << "close" << MessageAnswer::No;
        QTest::newRow("yes/no, Escape") << MessageButtons::YesNo << "escape" << MessageAnswer::No;
        QTest::newRow("yes/no/cancel, Enter")
            << MessageButtons::YesNoCancel << "enter" << MessageAnswer::Yes;
        QTest::newRow("yes/no/cancel, No")
            << MessageButtons::YesNoCancel << "no" << MessageAnswer::No;
        QTest::newRow("yes/no/cancel, closed")
            << MessageButtons::YesNoCancel << "close" << MessageAnswer::Cancel;
    }
    void messageBoxAnswersTheButtonPressed() {
        QFETCH(MessageButtons, buttons);
        QFETCH(QString, action);
        QFETCH(MessageAnswer, expected);
        bool shown = false;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            shown = true;
            if (action == QLatin1String("enter")) {
                // Return presses the default button, so these rows also check which button that
                // is.
                QTest::keyClick(box, Qt::Key_Return);
            } else if (action == QLatin1String("escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (action == QLatin1String("no")) {
                box->button(QMessageBox::No)->click();
            } else {
                // Takes "close" and any other word, so a mistyped action in a row would close the
                // box.
                box->close();
            }
        });
        QtMessageBoxService service;
        const MessageAnswer answer =
            service.Show(nullptr, {"Text", "Title", MessageIcon::Question, buttons});
        // Comes first, because without a box the answer would say nothing about a button.
        QVERIFY(shown);
        QCOMPARE(answer, expected);
    }

    void messageBoxShowsTextTitleIconAndButtons() {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons standardButtons;
        Qt::TextFormat format = Qt::AutoText;
        // The values are copied out here because the box belongs to the service's call and is not
        // available after it.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            standardButtons = box->standardButtons();
            format = box->textFormat();
            box->close();
        });
        QtMessageBoxService service;
        // The text holds a Windows line end and something that looks like markup. The line end has
        // to arrive as a single \n, and the tags have to be shown as they are, which PlainText
        // ensures.
        service.Show(nullptr, {"File not found!\r\n/tmp/<b>x</b>.cmq", "Error", MessageIcon::Error,
                               MessageButtons::YesNoCancel});
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(text, QStringLiteral("File not found!\n/tmp/<b>x</b>.cmq"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(standardButtons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(format, Qt::PlainText);
    }

    // A box of short lines would be narrower than its title, which the frame then cuts.
    void boxesAreWideEnoughForTheirTitles() {
        QtMessageBoxService messages;
        QtInputBoxService input;
        // Both boxes are opened and closed while this array is filled, one after the other.
        const QPair<int, int> opened[] = {
            OpenedWidth<QMessageBox>([&] {
                messages.Show(nullptr, {"no number __", "Chromamarquee", MessageIcon::None,
                                        MessageButtons::Ok});
            }),
            OpenedWidth<QInputDialog>([&] {
                input.Ask(nullptr, "Copy the selected line how many times?",
                          "Copy selected line x times", "5");
            }),
        };
        for (const auto& [width, least] : opened) {
            // A least width of 0 would make the next check pass for any box.
            QVERIFY(least > 0);
            QVERIFY2(width >= least, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(least)));
        }
    }

    // The dialog holds "typed" in both rows, so the empty answer on Cancel shows that the text is
    // dropped when the dialog is rejected.
    void inputBoxAnswersTheTextOrNothingOnCancel_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << true << "typed";
        QTest::newRow("Cancel") << false << "";
    }
    void inputBoxAnswersTheTextOrNothingOnCancel() {
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        QString shownDefault;
        QString shownTitle;
        QString shownPrompt;
        WhenShown<QInputDialog>([&](QInputDialog* dialog) {
            // The default has to be read before setTextValue replaces it.
            shownDefault = dialog->textValue();
            shownTitle = dialog->windowTitle();
            shownPrompt = dialog->labelText();
            dialog->setTextValue(QStringLiteral("typed"));
            accept ? dialog->accept() : dialog->reject();
        });
        QtInputBoxService service;
        // The call to Ask fills the shown values, so the comparisons of those have to come after
        // it.
        QCOMPARE(service.Ask(nullptr, "How many?", "Copy", "15"), expected);
        QCOMPARE(shownDefault, QStringLiteral("15"));
        QCOMPARE(shownTitle, QStringLiteral("Copy"));
        QCOMPARE(shownPrompt, QStringLiteral("How many?"));
    }

    // Opening accepts a name that does not exist, and saving accepts one that does without asking
    // first.
    void fileDialogsTakeTheRequestAndNeitherRequireNorAsk_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("name");
        QTest::newRow("open, missing file") << false << "missing.cmq";
        QTest::newRow("save, existing file") << true << "existing.cmq";
    }
    void fileDialogsTakeTheRequestAndNeitherRequireNorAsk() {
        QFETCH(bool, save);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QFile existing(dir.filePath(QStringLiteral("existing.cmq")));
        // Made for both rows, though only the save row names it; the open row asks for a file that
        // is not there.
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        // Only tested for null after the call, to show that a dialog appeared. It must not be used
        // there, as the dialog may be gone.
        QFileDialog* seen = nullptr;
        QString title;
        QStringList filters;
        QString folder;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        // Starts at the value the test rejects, so the check fails if the dialog is never seen.
        bool confirmsOverwrite = true;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            seen = dialog;
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            mode = dialog->acceptMode();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // QFileDialog's own version, with its checks of the chosen name, still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        const FileDialogRequest request{"Save Chromamarquee Animation",
                                        "RtCW Script (*.cfg)|*.cfg|All Files(*.*)|*.*", dir.path(),
                                        name};
        QtFileDialogService service;
        const std::optional<QString> chosen =
            save ? service.SaveFileName(nullptr, request) : service.OpenFileName(nullptr, request);
        QVERIFY(seen);
        QCOMPARE(Shown(chosen), dir.filePath(name));
        // The title is the request's even when opening, so the word "Save" in it is just text.
        QCOMPARE(title, request.Title);
        QCOMPARE(filters, (QStringList{"RtCW Script (*.cfg)", "All Files (*)"}));
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        QCOMPARE(mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QVERIFY(!confirmsOverwrite);
    }

    void cancelledFileDialogGivesNothing() {
        // Takes a QDialog pointer, to which the QFileDialog pointer converts by itself.
        WhenShown<QFileDialog>([](QDialog* dialog) { dialog->reject(); });
        QtFileDialogService service;
        QCOMPARE(Shown(service.OpenFileName(nullptr, {"Open", "A|*.a", {}, "a.a"})),
                 QStringLiteral("<nothing>"));
    }

    // Each WhenShown answers one dialog, so the second call to PickFolder needs a second one. The
    // first accepts the folder the picker starts in, the second rejects it.
    void folderPickerGivesTheFolderOrNothing() {
        QTemporaryDir dir;
        QtFolderPickerService service;
        WhenShown<QFileDialog>([](QDialog* dialog) { dialog->accept(); });
        QCOMPARE(Shown(service.PickFolder(nullptr, "Select", dir.path())),
                 QDir(dir.path()).absolutePath());
        WhenShown<QFileDialog>([](QDialog* dialog) { dialog->reject(); });
        QCOMPARE(Shown(service.PickFolder(nullptr, "Select", dir.path())),
                 QStringLiteral("<nothing>"));
    }
};

// Creates the application object the widgets need and runs the private slots as tests. The moc
// file is included after it because a Q_OBJECT class defined in a .cpp file needs its generated
// code in the same file.
QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
