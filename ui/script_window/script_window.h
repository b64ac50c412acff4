#pragma once

#include "app_settings.h"
#include "game_check.h"
#include "save_flow.h"
#include "script_chain.h"
#include "script_model.h"
#include "services.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QSpinBox;
template <typename T> class QFutureWatcher;
class QLabel;
class QListView;
class QModelIndex;

namespace cmq {

class PackedScript;
class ScriptTextEdit;

inline constexpr int MaxNoticesShown = 20;

// The engine the script window checks for, chosen in its drop-down and kept for the run;
// retail until then.
Engine ScriptCheckEngine();
// Chooses the engine at its own frame rate.
void SetScriptCheckEngine(Engine engine);
// The engine with the player's com_maxfps of the window's box, kept for the run like it; the
// game-speed player and the export start from it.
GameSetup ScriptCheckGame();
void SetScriptCheckMaxFps(int maxFps);

// The generator's notices as the text of one message box: one a line, the first
// MaxNoticesShown and then how many more.
QString NoticesMessage(const std::vector<std::string>& notices);

// The script window: the game script of an animation script, editable, saved as a ".cfg" file or,
// when the retail game would not run it, as a chain of files; below it what the game will make of
// it.
class ScriptWindow : public QDialog {
    Q_OBJECT

  public:
    // Generates the text at once; the notices are shown over parent before the window shows.
    // selectLine is called with a finding's line position when the user double-clicks it.
    ScriptWindow(const AnimationScript& script, const AppSettings& settings, Services& services,
                 QWidget* parent = nullptr, std::function<void(int position)> selectLine = {});

    void SaveGameScript();
    // Asks for the key, then saves the ring of cvars that key steps through.
    void SaveKeyStepper();
    // True while a long script's findings are still being worked out on another thread.
    bool Checking() const;
    // Waits for the findings being worked out and shows them.
    void FinishCheck();

    // The text differs from the one generated or last saved.
    bool HasUnsavedEdits() const;
    // Escape and the frame's close button ask before edits not yet saved are lost.
    void reject() override;

  signals:
    // The findings of the chosen engine are shown.
    void Checked();

  private:
    // A long script's copy is unpacked the first time it is needed.
    const AnimationScript& Script() const;
    QWidget* MakeFindingsPane();
    // A long script is checked on another thread; its verdict is shown when it arrives.
    void StartCheck(GameSetup game);
    void CheckInBackground(std::function<ScriptVerdict()> check);
    void GoToFinding(const QModelIndex& index);
    void OnChecked();
    void ShowVerdict(ScriptVerdict verdict);
    void OnEngineChosen(int index);
    void OnMaxFpsChosen(int maxFps);
    // Saves bytes as the chosen engine can run them: as one file, or as a chain of files.
    // False when nothing was written.
    bool SaveBytes(const std::string& bytes);
    // A box of the notices; those of lines without a Time are only counted, and the count
    // returned.
    size_t ShowNotices(const AnimationScript& script, std::vector<std::string> notices);
    MessageAnswer Ask(const QString& text, MessageIcon icon, MessageButtons buttons);
    // Yes when nothing would be replaced; No means the user wants to choose another name.
    // False when the user wants to choose another name.
    Result<SaveTarget> PrepareChain(const QString& path, const std::string& bytes, size_t partLimit,
                                    std::vector<ChainPart>& parts, std::string& baseName);
    void ReportChainWritten(const std::vector<ChainPart>& parts, const std::string& baseName);

    // The window's own copy, for the checks and the key stepper; never changed, so the threads
    // that check it share it. A long one is packed, checked as it is and unpacked only when a
    // script is needed.
    std::shared_ptr<const PackedScript> packed_;
    std::shared_future<std::shared_ptr<const AnimationScript>> script_;
    int lineCount_ = 0;
    AppSettings settings_;
    Services& services_;
    std::function<void(int position)> selectLine_;
    ScriptTextEdit* scriptText_ = nullptr;
    QLabel* playerNotes_ = nullptr;
    QLabel* sizeWarningMark_ = nullptr;
    QLabel* scriptSize_ = nullptr;
    QComboBox* engineChoice_ = nullptr;
    QSpinBox* maxFpsBox_ = nullptr;
    QListView* lstFindings_ = nullptr;
    QFutureWatcher<ScriptVerdict>* checking_ = nullptr;
    std::unique_ptr<Timer> recheckTimer_;
    // The text no longer is the script's as generated: the checks read the text.
    bool textEdited_ = false;
    QString lastFileName_;
    // The lines without a Time, told in the findings.
    size_t missingTimes_ = 0;
    // The text as generated or last saved, to tell edits that would be lost.
    std::string keptText_;
};

// Opens the script window modal over parent and returns once the user has closed it.
void OpenScriptWindow(QWidget* parent, const AnimationScript& script, const AppSettings& settings,
                      Services& services, std::function<void(int position)> selectLine = {});

} // namespace cmq
