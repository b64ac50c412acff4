#pragma once

#include "animation_player.h"
#include "app_settings.h"
#include "command_context.h"
#include "file_dialog_state.h"
#include "main_menus.h"
#include "script_document.h"
#include "script_model.h"
#include "services.h"
#include "unsaved_script.h"
#include "wizard.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QToolBar;
class QModelIndex;

namespace cmq {

class PalettePanel;
class PreviewEdit;
class ScriptListView;
class ScriptTableModel;
class StatusMessage;

inline constexpr const char* MainWindowTitle = "Chromamarquee - by [QRX]Quillon";
inline constexpr int UnsavedKeepDelayMilliseconds = 3000;

// The main window: owns the one animation script of the run, shows it in its list with a
// colored preview of the selected line, and routes the menus and the toolbar to their commands.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the other windows work with.
    const AnimationScript& Script() const;
    // Replaces the whole script in one undo step named stepName and shows its selected line.
    void ReplaceScript(AnimationScript script, const QString& stepName = {});
    // Shows the selected line in the preview, or the placeholder for an empty script.
    void SetPreview();
    // Selects a line on another window's behalf, as a click on it would.
    void SelectLine(int position);
    const AppSettings& Settings() const { return settings_; }
    // Reads the stored settings again and applies EditItem to the list.
    void ReloadSettings();
    // The options just written: from the store again, or, when they could not be stored,
    // kept as they are for this run with a word in the status bar.
    void ApplyWrittenSettings(const AppSettings& written, const Status& saved);
    // A line in the status bar that stays until the next notice.
    void ShowNotice(const QString& text);
    FileDialogState& FileDialog() { return fileDialog_; }
    ScriptTableModel& Model() { return *model_; }
    ScriptDocument& Document() { return document_; }
    // The one wizard, modeless: a second request brings it to the front.
    WizardHost& Wizards() { return wizard_; }

    // Runs a menu entry's or toolbar button's command.
    void RunCommand(MainCommand command);
    // Opens an animation file named on the command line or dropped, as Open would.
    void OpenFile(const QString& path);

    bool ShowColors() const { return showColors_; }
    bool SuppressWriteBack() const { return suppressWriteBack_; }
    bool IsPlaying() const { return player_->IsPlaying(); }
    int FrameIndex() const { return player_->FrameIndex(); }

    // Shows a modal window over this one until it closes; tests answer it in place.
    DialogRunner RunModal;
    // Ends the program at once: Exit and the window's close button.
    std::function<void()> EndProgram;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    CommandContext Context();
    void RunAndRefresh(void (*command)(const CommandContext&));
    // Each window replaces the script as one undo step named after it.
    std::function<void(AnimationScript)> ReplacingAs(const QString& stepName);
    void OpenImport();
    void OpenScriptWindow();
    void OpenExport();
    void OpenWizard();
    void OpenOptions();
    void OpenSimpleEdit();
    void OpenColorEditor();
    void OpenHelp();
    void OpenAbout();
    void BuildControls();
    void ApplyLeastSize(const QToolBar* toolbar);
    void ChainTabOrder(QToolBar* toolbar);
    void AddMenuKey();
    void ConnectControls();
    void ApplyLayout();
    void ToggleShowColors();
    void ToggleGameSpeed();
    // How the window was left at the last end: its place, the palette, the pace, the engine.
    void RestoreWindowState();
    // Kept for the next start; a store that cannot be written loses only the preference.
    void KeepFlag(const char* valueName, bool on);
    void KeepWindowPlace();
    void AddUndoEntries();

    void WriteBack();
    void ApplyPaletteColor(int index);

    void OnListKey(int key);
    void OnViewRowChosen(const QModelIndex& current);
    void OnViewSelectionLost();
    void SyncViewSelection();
    // The status bar tells what the game makes of the selected line.
    void BuildStatusBar();
    void ShowLineStatus();
    void ShowFileStatus();
    // The file in use and its modified mark before the program's caption.
    void ShowTitle();

    // Open Recent: the files last opened or saved, kept in the settings.
    void RememberFileInUse();
    void StoreRecentFiles();
    void FillRecentMenu();
    void OpenRecent(const QString& path);
    void ShowPlayTime();

    // Exit and the close button: true when the program may end now. Changes not yet saved
    // are kept for the next start; when that fails the user chooses.
    bool MayEnd();
    bool QuitWithoutKeeping(const Error& why);
    Status KeepUnsavedChanges();
    void OnRecoveryTick();
    void ShowRestoreState();

    void TakeDrag(QDropEvent* event);
    void TogglePlayer();
    void OnPlayerStateChanged(bool playing);
    void ApplyPlayLocks();
    QAction* ToolbarAction(const char* key) const;

    Services services_;
    AppSettings settings_;
    FileDialogState fileDialog_;
    ScriptDocument document_;
    ScriptTableModel* model_ = nullptr;
    PreviewEdit* preview_ = nullptr;
    PalettePanel* palette_ = nullptr;
    ScriptListView* scriptList_ = nullptr;
    QLabel* nameSize_ = nullptr;
    StatusMessage* findingMessage_ = nullptr;
    StatusMessage* noticeMessage_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* playTime_ = nullptr;
    std::vector<std::string> recentFiles_;
    std::unique_ptr<AnimationPlayer> player_;
    std::unique_ptr<Timer> recoveryTimer_;
    UnsavedScripts unsaved_;
    bool keepFailureTold_ = false;
    WizardHost wizard_;

    bool showColors_ = false;
    bool gameSpeed_ = false;
    bool suppressWriteBack_ = false;
    bool syncingView_ = false;
    bool viewChoosing_ = false;
    bool pressOnCurrentRow_ = false;
};

} // namespace cmq
