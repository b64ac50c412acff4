#pragma once

#include "engine_profile.h"
#include "export_options.h"
#include "result.h"
#include "script_model.h"
#include "services.h"

#include <QDialog>
#include <QString>

#include <string>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace cmq {

class ExportJob;

inline constexpr const char* ExportTitle = "Export Animation";

// What the dialog offers at first.
struct ExportSetup {
    GameSetup Game;        // the engine and the player's com_maxfps
    QString InitialFolder; // where the save dialog starts; empty: where it starts by itself
    QString BaseName;      // the file offered, without an extension; empty: none
    // The choices of the last export, or the first ones.
    ExportFormat Format = ExportFormat::Gif;
    ExportPace Pace = ExportPace::Editor;
    int Scale = 1;
};

// The Export dialog: the format, timing, game and scale of an animated image of the script.
// OK asks for the file and exports it on a thread of its own, the dialog showing the progress;
// Cancel then stops the export and leaves any old file as it was.
class ExportDialog : public QDialog {
    Q_OBJECT

  public:
    ExportDialog(AnimationScript script, Services& services, const ExportSetup& setup,
                 QWidget* parent = nullptr);
    ~ExportDialog() override;

    ExportFormat Format() const;
    ExportOptions Options() const;
    // Once closed: the file written, or empty when nothing was; whether an export was stopped.
    const QString& WrittenPath() const { return writtenPath_; }
    bool WasCancelled() const { return cancelled_; }
    // What the main window's status bar tells once the dialog has closed; empty: nothing.
    QString OutcomeText() const;

  public slots:
    // While an export runs, Escape and the window's close button stop it instead.
    void reject() override;

  private:
    void BuildControls();
    void ShowPaceChoice();
    void FollowEngine();
    void ExportToChosenFile();
    // The export's own result; a cancel is no failure for the save flow to tell.
    Status WriteFile(const std::string& path);
    void ShowProgress(int done);
    void SetRunning(bool running);

    AnimationScript script_;
    Services& services_;
    ExportSetup setup_;
    QComboBox* formatChoice_ = nullptr;
    QComboBox* paceChoice_ = nullptr;
    QComboBox* engineChoice_ = nullptr;
    QSpinBox* maxFpsBox_ = nullptr;
    Engine chosenEngine_ = Engine::Retail; // before the latest choice
    QLabel* engineLabel_ = nullptr;
    QLabel* maxFpsLabel_ = nullptr;
    QComboBox* scaleChoice_ = nullptr;
    QProgressBar* prgExport_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    ExportJob* job_ = nullptr; // the export running now
    QString lastFileName_;
    QString writtenPath_;
    bool cancelled_ = false;
};

} // namespace cmq
