/*
 * Builds the main window's menus and toolbar from fixed tables, so an entry is added or changed by
 * editing a row rather than code. The builders walk the rows, create a Qt action for each and
 * connect it to send the row's command to the caller's dispatch function. The row's name becomes
 * the objectName, through which the window later finds actions to enable, check or relabel, so
 * renaming a row means changing those lookups too. The same tables answer which undo step name
 * belongs to a command. The add button also gets a drop-down menu and its own accessibility
 * interface.
 */
#include "main_menus.h"

#include "button_keys.h"
#include "toolbar_pictures.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <string_view>

namespace cmq {
namespace {

using enum MainCommand;
using enum EntryKind;

// A row that stops before the kind is a plain Command without a step name. The window looks up
// mnuFileRestore and mnuFileRecent by name and uses the result unchecked, so both rows must stay.
constexpr MenuEntry FileEntries[] = {
    {"mnuFileNew", "&New", "Ctrl+N", NewAnimation, Command, "New"},
    {"mnuFileOpen", "&Open", "Ctrl+O", OpenAnimation, Command, "Open"},
    {"mnuFileRecent", "Open Re&cent", "", NoCommand, Submenu},
    {"mnuFileImport", "&Import", "", ImportGameScript, Command, "Import"},
    {"mnuFileLine", "", "", NoCommand, Separator},
    {"mnuFileSave", "&Save", "Ctrl+S", SaveAnimation},
    {"mnuFileSaveAs", "Save &As", "Ctrl+Shift+S", SaveAnimationAs},
    {"mnuFileRestore", "&Restore Unsaved Script", "", RestoreUnsavedScript, Command,
     "Restore Unsaved Script"},
    {"mnuFileExport", "&Export Animation...", "", ExportAnimatedImage},
    {"mnuFileLine2", "", "", NoCommand, Separator},
    {"mnuFileExit", "E&xit", "Ctrl+Q", Exit},
};

// The window appends a separator, Undo and Redo below these rows once the menus exist.
constexpr MenuEntry EditEntries[] = {
    {"mnuEditCut", "Cu&t", "Ctrl+X", CutSelectedLine, Command, "Cut"},
    {"mnuEditCopy", "&Copy", "Ctrl+C", CopySelectedText},
    {"mnuEditPaste", "&Paste", "Ctrl+V", PasteAsLine, Command, "Paste"},
    {"mnuEditLine", "", "", NoCommand, Separator},
    {"mnuEditShowColors", "&Show colors", "", ShowColors, Checkable},
    {"mnuEditGameSpeed", "Play at &game speed", "", GameSpeed, Checkable},
    {"mnuHelpColor", "Color &name editor", "", ColorEditor},
    {"mnuEditSimple", "Simple &Edit", "", SimpleEdit, Command, "Simple Edit"},
    {"mnuEditLine3", "", "", NoCommand, Separator},
    {"mnuEditOptions", "&Options", "", Options},
};

// The line commands of the toolbar, with the keys of a list editor.
constexpr MenuEntry LineEntries[] = {
    {"mnuLineAddBefore", "Add &before selection", "Shift+Ins", AddBefore},
    {"mnuLineAddAfter", "Add &after selection", "Ins", AddAfter},
    {"mnuLineLine1", "", "", NoCommand, Separator},
    {"mnuLineCopy", "&Copy selected line", "Ctrl+D", CopySelected},
    {"mnuLineCopyTimes", "Copy selected line &x times", "", CopySelectedTimes},
    {"mnuLineCopyAll", "Copy a&ll lines", "", CopyAll},
    {"mnuLineCopyAllReverse", "Copy all lines (&reverse)", "", CopyAllReverse},
    {"mnuLineLine2", "", "", NoCommand, Separator},
    {"mnuLineEdit", "&Edit line", "F2", EditSelectedLine},
    {"mnuLineRemove", "Re&move line", "Del", RemoveSelectedLine},
};

constexpr MenuEntry HelpEntries[] = {
    {"mnuHelpHelp", "&Help!", "", Help},
    {"mnuHelpLine1", "", "", NoCommand, Separator},
    {"mnuHelpAbout", "&About", "F1", About},
};

// The order here is the order on the menu bar. Each row only views its entry table, which is
// static and so outlives every user of the span.
constexpr MenuSpec Menus[] = {
    {"mnuFile", "&File", FileEntries},
    {"mnuEdit", "&Edit", EditEntries},
    {"mnuLine", "&Line", LineEntries},
    {"mnuHelp", "&Help", HelpEntries},
};

// In a row with a null key the builder reads nothing else. The button btnadd has no step name
// because AddEntries already names its command.
constexpr ToolbarEntry Buttons[] = {
    {"btnnew", "New", "New Animation Script", NewAnimation, ToolbarPicture::New},
    {"btnopen", "Open", "Open Animation Script", OpenAnimation, ToolbarPicture::Open},
    {"btnsave", "Save", "Save Animation Script", SaveAnimationAs, ToolbarPicture::Save},
    {nullptr, "", "", NoCommand, ToolbarPicture::NoPicture},
    {"btnadd", "Add", "Add line", AddAfter, ToolbarPicture::Add},
    {"btnremove", "Remove", "Remove Line", RemoveSelectedLine, ToolbarPicture::Remove,
     "Remove Line"},
    {"btnedit", "Edit", "Edit Line", EditSelectedLine, ToolbarPicture::Edit, "Edit Line"},
    {nullptr, "", "", NoCommand, ToolbarPicture::NoPicture},
    {"btnwizard", "Wizard", "Animation Script Wizard", Wizard, ToolbarPicture::Wizard, "Wizard"},
    {"btnpreview", "Play", "Preview animation", TogglePlayer, ToolbarPicture::Play},
    {"btngenerate", "Generate", "Generate RtCW Script", Generate, ToolbarPicture::Generate},
};

// These rows repeat commands of the Line menu but leave the shortcuts empty: Qt treats one key on
// two active actions as ambiguous and triggers neither.
constexpr MenuEntry AddEntries[] = {
    {"btnaddbefore", "&Before selection", "", AddBefore, Command, "Add Line"},
    {"btnaddafter", "&After selection", "", AddAfter, Command, "Add Line"},
    {"btnaddline1", "", "", NoCommand, Separator},
    {"btncopylast", "&Copy selected line", "", CopySelected, Command, "Copy Line"},
    {"btncopylastx", "Copy selected line &x times", "", CopySelectedTimes, Command,
     "Copy Line x Times"},
    {"btnaddline2", "", "", NoCommand, Separator},
    {"btncopyall", "Copy all &lines", "", CopyAll, Command, "Copy All Lines"},
    {"btncopyallreverse", "Copy all lines (&reverse)", "", CopyAllReverse, Command,
     "Copy All Lines Reversed"},
};

// Turns one row into an action of the menu. A Submenu row returns early, so its shortcut and
// command columns have no effect.
QAction* AddEntry(QMenu* menu, const MenuEntry& entry, const CommandDispatch& dispatch) {
    if (entry.Kind == Submenu) {
        QMenu* submenu = menu->addMenu(QString::fromLatin1(entry.Caption));
        submenu->setObjectName(QString::fromLatin1(entry.Name));
        // The menu and its action share the name; a lookup with findChild tells them apart by
        // type.
        submenu->menuAction()->setObjectName(submenu->objectName());
        return submenu->menuAction();
    }
    // A separator is an action as well, so it passes through the same steps below; its empty
    // shortcut binds no key and its NoCommand connects nothing.
    QAction* action = entry.Kind == Separator ? menu->addSeparator()
                                              : menu->addAction(QString::fromLatin1(entry.Caption));
    action->setObjectName(QString::fromLatin1(entry.Name));
    action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
    action->setEnabled(entry.Kind != Disabled);
    action->setCheckable(entry.Kind == Checkable);
    if (entry.Command != NoCommand) {
        // The dispatch function is copied into the lambda because the caller's object may be a
        // local that is gone before the first click. Listening to triggered rather than toggled
        // lets the window call setChecked without running the command again.
        QObject::connect(action, &QAction::triggered, menu,
                         [dispatch, command = entry.Command] { dispatch(command); });
    }
    return action;
}

// The parent owns the menu, since neither a menu bar nor a tool button takes ownership of a menu
// handed to it.
QMenu* MakeMenu(const char* name, const char* caption, std::span<const MenuEntry> entries,
                QWidget* parent, const CommandDispatch& dispatch) {
    auto* menu = new QMenu(QString::fromLatin1(caption), parent);
    menu->setObjectName(QString::fromLatin1(name));
    for (const MenuEntry& entry : entries) {
        AddEntry(menu, entry, dispatch);
    }
    return menu;
}

QAction* AddButton(QToolBar* toolbar, const ToolbarEntry& entry, const CommandDispatch& dispatch) {
    QAction* action =
        toolbar->addAction(ToolbarIcon(entry.Picture), QString::fromLatin1(entry.Caption));
    action->setObjectName(QString::fromLatin1(entry.Key));
    action->setToolTip(QString::fromLatin1(entry.ToolTip));
    QObject::connect(action, &QAction::triggered, toolbar,
                     [dispatch, command = entry.Command] { dispatch(command); });
    // The toolbar creates a QToolButton for a plain action as it is added, so the button can be
    // fetched here.
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    // AddButtonInterface recognizes btnadd by this name, so it must be set before AttachAddMenu
    // runs.
    button->setObjectName(action->objectName());
    // Reached with Tab, pressed with Space or Enter: the keyboard alone runs every button.
    button->setFocusPolicy(Qt::TabFocus);
    PressOnEnter(button);
    return action;
}

// A screen reader's view of btnadd: its face adds a line, its arrow opens the menu.
class AddButtonAccessible : public QAccessibleWidget {
  public:
    explicit AddButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return Button()->defaultAction()->iconText();
        }
        if (kind == QAccessible::Description) {
            return Button()->toolTip();
        }
        return QAccessibleWidget::text(kind);
    }
    // The menu is the button's child, as Qt's own tool buttons give it, so that a reader
    // reaches its entries; Qt lists no pop-up under the application.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = Button()->menu() != nullptr;
        return state;
    }
    // The count, child and indexOfChild must agree: with a menu there is one child at index 0,
    // without one there is none and the index is -1.
    int childCount() const override { return Button()->menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Button()->menu() != nullptr
                   ? QAccessible::queryAccessibleInterface(Button()->menu())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Button()->menu() != nullptr &&
                       child->object() == Button()->menu()
                   ? 0
                   : -1;
    }
    // While the player runs the window disables btnadd, and a reader is then offered no actions.
    QStringList actionNames() const override {
        return Button()->isEnabled() ? QStringList{pressAction(), showMenuAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // A click triggers the button's default action, so it takes the same path to dispatch
            // as the mouse.
            Button()->click();
        } else if (name == showMenuAction()) {
            // The menu runs a loop of its own; the reader's call returns first.
            QMetaObject::invokeMethod(Button(), &QToolButton::showMenu, Qt::QueuedConnection);
        }
    }

  private:
    // The cast holds because the constructor accepts only a QToolButton.
    QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
};

// Qt asks this factory when an object has no interface yet; nullptr leaves the other buttons to
// Qt's own implementation.
QAccessibleInterface* AddButtonInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("QToolButton") &&
        object->objectName() == QLatin1String("btnadd")) {
        return new AddButtonAccessible(static_cast<QToolButton*>(object));
    }
    return nullptr;
}

// A click on the face of btnadd adds after the selection; its arrow opens the eight entries.
void AttachAddMenu(QToolBar* toolbar, QAction* addAction, const CommandDispatch& dispatch) {
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(addAction));
    button->setMenu(MakeMenu("mnuAdd", "Add", AddEntries, button, dispatch));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The static initializer runs once per process, however many toolbars are built.
    static const bool installed = [] {
        QAccessible::installFactory(AddButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // The toolbar made the button's interface before it had its name; the next one is ours.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button)) {
        // Qt caches one interface per object, so installing the factory does not replace an
        // existing one; dropping it makes the next query ask the factory.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace

std::span<const MenuSpec> MainMenus() {
    return Menus;
}
std::span<const ToolbarEntry> ToolbarButtons() {
    return Buttons;
}
std::span<const MenuEntry> AddMenuEntries() {
    return AddEntries;
}

// Returns the first non-empty step name among the rows for the command. AddAfter gets "Add Line"
// from AddEntries, RemoveSelectedLine matches no named menu row and gets "Remove Line" from
// Buttons, and SaveAnimation ends with an empty string.
QString StepNameOf(MainCommand command) {
    const auto named = [command](const auto& row) {
        // Rows without a step name are passed over, so a later row can still supply it. The
        // generic parameter lets one test serve both row types.
        return row.Command == command && *row.StepName != '\0';
    };
    // LineEntries is not searched: its rows carry no step names, and its commands are named in
    // AddEntries or Buttons. A name written there would not be found.
    for (const std::span<const MenuEntry> entries :
         {std::span<const MenuEntry>(FileEntries), std::span<const MenuEntry>(EditEntries),
          std::span<const MenuEntry>(HelpEntries), std::span<const MenuEntry>(AddEntries)}) {
        if (const auto row = std::ranges::find_if(entries, named); row != entries.end()) {
            return QString::fromLatin1(row->StepName);
        }
    }
    const auto button = std::ranges::find_if(Buttons, named);
    return button == std::end(Buttons) ? QString() : QString::fromLatin1(button->StepName);
}

void BuildMainMenus(QMenuBar* menuBar, const CommandDispatch& dispatch) {
    for (const MenuSpec& menu : Menus) {
        // With the bar as parent, the window can find mnuFile and mnuEdit among the bar's
        // children.
        menuBar->addMenu(MakeMenu(menu.Name, menu.Caption, menu.Entries, menuBar, dispatch));
    }
}

void BuildToolbar(QToolBar* toolbar, const CommandDispatch& dispatch) {
    for (const ToolbarEntry& entry : Buttons) {
        // This test must come first, because a string_view cannot be made from a null key.
        if (entry.Key == nullptr) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = AddButton(toolbar, entry, dispatch);
        // Comparing through string_view compares the characters; == on two plain pointers would
        // compare addresses.
        if (std::string_view(entry.Key) == "btnadd") {
            AttachAddMenu(toolbar, action, dispatch);
        }
    }
}

} // namespace cmq
