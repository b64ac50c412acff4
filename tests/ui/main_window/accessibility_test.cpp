/*
 * Opens the main window and the windows its commands lead to, collects their controls through Qt's
 * accessibility interfaces, and fails on a control with a blank name or on two of one role sharing
 * a name. Dialogs are read inside a RunModal callback that answers Rejected, so nothing waits for
 * a user, while an open wizard is read once its command has returned. The other tests ask parts of
 * the main window directly. Those for the add button count on the two lines that init() loads, so
 * changing these changes the expected results.
 */
#include "main_window_fixture.h"

#include <QAccessible>
#include <QDialog>
#include <QMap>
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <memory>

namespace cmq {
namespace {

// The roles of what a user operates; labels, frames and panels only hold them.
bool IsControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
        return true;
    // A role not listed above is passed over without a failure, so a window that gains another
    // kind of control, a slider for example, needs its role added here to be checked.
    default:
        return false;
    }
}

// Holds copies rather than pointers, because a dialog's controls are collected inside the RunModal
// callback and compared after it has returned, when the dialog may be gone.
struct Control {
    QString ObjectName;
    QString ClassName;
    QAccessible::Role Role;
    QString Name;
};

// Every control of a window as a screen reader finds it.
QList<Control> Controls(QWidget* window) {
    QList<Control> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Qt's own hidden parts (the menu bar's overflow button, a table's corner button) and
        // pop-ups, which are windows of their own, are not the window's controls.
        const bool ownControl = !widget->objectName().isEmpty() &&
                                !widget->objectName().startsWith(QLatin1String("qt_"));
        // A widget with an object name of its own is kept even while hidden, so a control on a
        // page not in front is still checked. One without a name, or with a "qt_" name, counts
        // only if it would show along with the window. isVisibleTo() answers that even for a
        // dialog that was never shown.
        if ((!ownControl && !widget->isVisibleTo(window)) || widget->window() != window) {
            continue;
        }
        // Qt owns and caches the interface, so it is not deleted here.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face != nullptr && IsControl(face->role())) {
            controls.append({widget->objectName(),
                             QString::fromLatin1(widget->metaObject()->className()), face->role(),
                             face->text(QAccessible::Name)});
        }
    }
    return controls;
}

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // A widget without an interface gives the same empty string as one without a name, so a
    // caller's isEmpty() check catches both.
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// Every window's controls carry a name a screen reader can say, and no two controls of one
// kind in a window share it.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and each data row, so a line added by one test is not there for the
    // next.
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        f->LoadLines({"^1abc", "def"});
    }
    void cleanup() {
        // The wizard row leaves its window open; it is closed while the main window still exists.
        f->window->Wizards().Close();
        f.reset();
    }

    void everyWindowNamesEveryControl_data() {
        // The object name handed to Trigger(); an empty one stands for the main window itself,
        // which needs no command.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("main") << QString() << QStringLiteral("frmMain");
        QTest::newRow("options") << QStringLiteral("mnuEditOptions")
                                 << QStringLiteral("frmOptions");
        QTest::newRow("simple edit")
            << QStringLiteral("mnuEditSimple") << QStringLiteral("frmSimpleEdit");
        QTest::newRow("color editor")
            << QStringLiteral("mnuHelpColor") << QStringLiteral("frmColorEditor");
        QTest::newRow("help") << QStringLiteral("mnuHelpHelp") << QStringLiteral("frmHelp");
        QTest::newRow("about") << QStringLiteral("mnuHelpAbout") << QStringLiteral("frmAbout");
        QTest::newRow("script") << QStringLiteral("btngenerate") << QStringLiteral("frmScript");
        QTest::newRow("export") << QStringLiteral("mnuFileExport") << QStringLiteral("frmExport");
        QTest::newRow("edit line") << QStringLiteral("btnedit") << QStringLiteral("frmEdit");
        QTest::newRow("wizard") << QStringLiteral("btnwizard") << QStringLiteral("frmWizard");
    }

    void everyWindowNamesEveryControl() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        // Stays empty when the command opens nothing, so the comparison with the expected window
        // fails instead of passing on an empty list.
        QString checked;
        QList<Control> controls;
        f->window->RunModal = [&](QDialog& dialog) {
            checked = dialog.objectName();
            controls = Controls(&dialog);
            return int(QDialog::Rejected);
        };
        if (command.isEmpty()) {
            checked = f->window->objectName();
            controls = Controls(f->window.get());
        } else {
            f->Trigger(command);
        }
        // A wizard still open after the command is picked up here, and what it holds replaces
        // anything collected before.
        if (QWidget* wizard = f->window->Wizards().Current()) {
            checked = wizard->objectName();
            controls = Controls(wizard);
        }
        QCOMPARE(checked, window);
        QVERIFY(!controls.isEmpty());
        // Keyed by role and name, with the object name as value so that a failure can tell both
        // controls. A button and a list may both be called "Add"; two push buttons may not.
        QMap<QPair<int, QString>, QString> seen;
        for (const Control& control : controls) {
            // Trimmed first, since a name of blanks gives a screen reader nothing to say.
            QVERIFY2(!control.Name.trimmed().isEmpty(),
                     qPrintable(control.ObjectName + QLatin1Char(' ') + control.ClassName));
            const QPair<int, QString> key{int(control.Role), control.Name};
            QVERIFY2(!seen.contains(key),
                     qPrintable(control.ObjectName + QStringLiteral(" and ") + seen.value(key) +
                                QStringLiteral(": ") + control.Name));
            seen.insert(key, control.ObjectName);
        }
    }

    void namesAndTipsOfTheMainWindow() {
        QCOMPARE(AccessibleName(f->Child("txtPreview")),
                 QStringLiteral("Preview of the selected name"));
        // The button's number is one below its color code: cmdColor0 is ^1, cmdColor3 is ^4 and
        // cmdColor7 is ^8.
        QCOMPARE(AccessibleName(f->Child("cmdColor0")), QStringLiteral("Color ^1 red"));
        QCOMPARE(AccessibleName(f->Child("cmdColor7")), QStringLiteral("Color ^8 black"));
        QCOMPARE(f->Child("cmdColor3")->toolTip(), QStringLiteral("^4 blue"));
        QVERIFY(!AccessibleName(f->Child("lvwMain")).isEmpty());
    }

    void theAddButtonOffersItsPressAndItsMenu() {
        QAccessibleInterface* add =
            QAccessible::queryAccessibleInterface(f->Child<QToolButton>("btnadd"));
        QVERIFY(add != nullptr && add->actionInterface() != nullptr);
        const QStringList actions = add->actionInterface()->actionNames();
        QVERIFY(actions.contains(QAccessibleActionInterface::pressAction()));
        QVERIFY(actions.contains(QAccessibleActionInterface::showMenuAction()));
        QCOMPARE(add->text(QAccessible::Name), QStringLiteral("Add"));
        // The press has to add a line at once, not just open the menu: the two loaded lines become
        // 3.
        add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f->Script().LineCount(), 3);
    }

    // A reader walks from the button to its menu and on to every entry, as it does with
    // Qt's own tool buttons; Qt lists no pop-up under the application to find it otherwise.
    void theAddMenuIsTheAddButtonsChild() {
        auto* button = f->Child<QToolButton>("btnadd");
        QAccessibleInterface* add = QAccessible::queryAccessibleInterface(button);
        QVERIFY(add->state().hasPopup);
        QCOMPARE(add->childCount(), 1);
        QAccessibleInterface* menu = add->child(0);
        QVERIFY(menu != nullptr);
        // The child must stand for the very menu the button holds, or a reader would walk through
        // entries that are not the ones shown.
        QCOMPARE(menu->object(), button->menu());
        // child() and indexOfChild() must agree, as a reader uses one to go down and the other to
        // find its place again.
        QCOMPARE(add->indexOfChild(menu), 0);
        QCOMPARE(menu->role(), QAccessible::PopupMenu);
        QStringList entries;
        for (int i = 0; i < menu->childCount(); ++i) {
            // Separators are children of a menu too, so they are left out before the entries are
            // compared in order.
            if (menu->child(i)->role() != QAccessible::Separator) {
                entries << menu->child(i)->text(QAccessible::Name);
            }
        }
        QCOMPARE(entries, (QStringList{"Before selection", "After selection", "Copy selected line",
                                       "Copy selected line x times", "Copy all lines",
                                       "Copy all lines (reverse)"}));
        // Pressing an entry runs it: Copy selected line appends a copy.
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* entry = menu->child(i);
            // The whole name is compared, so "Copy selected line x times", which starts the same
            // way, is not pressed.
            if (entry->text(QAccessible::Name) == QLatin1String("Copy selected line")) {
                entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        }
        QCOMPARE(f->Script().LineCount(), 3);
        QCOMPARE(f->Text(3), std::string("^1abc"));
    }

    // What the mark of a row shows, the reader says as the cell's description.
    void aRowsWarningIsItsTextCellsDescription() {
        f->LoadLines({"ok", "a;b"});
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f->Child("lvwMain"));
        QVERIFY(table != nullptr && table->tableInterface() != nullptr);
        QAccessibleInterface* warned = table->tableInterface()->cellAt(1, 0);
        QAccessibleInterface* fine = table->tableInterface()->cellAt(0, 0);
        QVERIFY(warned != nullptr && fine != nullptr);
        QCOMPARE(warned->text(QAccessible::Description),
                 QStringLiteral("The game refuses a name holding ';': the player shows as "
                                "\"UnnamedPlayer\""));
        // A row without a warning must have an empty description, or the reader would announce
        // something on harmless names as well.
        QCOMPARE(fine->text(QAccessible::Description), QString());
    }

    void theStatusBarsLabelsAreNamed() {
        QStringList names;
        // IsControl() leaves labels out, so the test over the windows does not cover these four.
        // Their names must differ among themselves whatever the role.
        for (const char* label : {"lblNameSize", "lblFinding", "lblFile", "lblPlayTime"}) {
            const QString name = AccessibleName(f->Child(label));
            QVERIFY2(!name.isEmpty(), label);
            QVERIFY2(!names.contains(name), label);
            names << name;
        }
    }

  private:
    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

// The class with Q_OBJECT is declared in this .cpp file, so the moc output has to be included
// below for the program to link.
QTEST_MAIN(cmq::AccessibilityTest)
#include "accessibility_test.moc"
