#pragma once

#include "toolbar_pictures.h"

#include <QString>

#include <functional>
#include <span>

class QMenuBar;
class QToolBar;

namespace cmq {

// Everything a menu entry or toolbar button of the main window can start.
enum class MainCommand {
    NoCommand,
    NewAnimation,
    OpenAnimation,
    ImportGameScript,
    SaveAnimation,
    SaveAnimationAs,
    ExportAnimatedImage,
    Exit,
    CutSelectedLine,
    CopySelectedText,
    PasteAsLine,
    ShowColors,
    ColorEditor,
    SimpleEdit,
    Options,
    Help,
    About,
    AddAfter,
    AddBefore,
    CopySelected,
    CopySelectedTimes,
    CopyAll,
    CopyAllReverse,
    RemoveSelectedLine,
    EditSelectedLine,
    Wizard,
    TogglePlayer,
    Generate,
    RestoreUnsavedScript,
    GameSpeed,
};

// A Submenu is filled by the window, as Open Recent is with the files.
enum class EntryKind { Command, Separator, Disabled, Checkable, Submenu };

// A command's undo step, as the Undo entry names it, stands in the first row that runs the
// command (the menus, the Add menu, then the toolbar); a command that changes no line has none.
struct MenuEntry {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    MainCommand Command;
    EntryKind Kind = EntryKind::Command;
    const char* StepName = "";
};

struct MenuSpec {
    const char* Name;
    const char* Caption;
    std::span<const MenuEntry> Entries;
};

struct ToolbarEntry {
    const char* Key; // nullptr: a separator
    const char* Caption;
    const char* ToolTip;
    MainCommand Command;
    ToolbarPicture Picture;
    const char* StepName = "";
};

std::span<const MenuSpec> MainMenus();
std::span<const ToolbarEntry> ToolbarButtons();
// The drop-down menu of btnadd.
std::span<const MenuEntry> AddMenuEntries();
// The name of the undo step the command's changes make; empty for a command that changes no
// line.
QString StepNameOf(MainCommand command);

using CommandDispatch = std::function<void(MainCommand)>;

// Builds the menus and the toolbar from the tables; every action carries its name as its
// objectName and sends its command to dispatch.
void BuildMainMenus(QMenuBar* menuBar, const CommandDispatch& dispatch);
void BuildToolbar(QToolBar* toolbar, const CommandDispatch& dispatch);

} // namespace cmq
