/*
 * Routes each menu and toolbar command to a document function or to the window that does the work.
 * RunCommand opens one undo step and then dispatches; commands that change lines mostly go through
 * RunAndRefresh, while those needing more than a context call SetPreview themselves or open a
 * window. Windows that produce a whole script hand it back through a ReplacingAs callback, which
 * carries the step's name. The export also keeps its choices in the settings store, read before
 * its dialog opens and written after it closes.
 */
#include "about_window.h"
#include "animation_export.h"
#include "color_editor.h"
#include "edit_line_dialog.h"
#include "export_dialog.h"
#include "file_commands.h"
#include "game_text.h"
#include "help_window.h"
#include "import_command.h"
#include "line_commands.h"
#include "main_window.h"
#include "options_dialog.h"
#include "script_list_view.h"
#include "script_window.h"
#include "simple_edit.h"
#include "window_state.h"
#include "wizard.h"

#include <QFileInfo>
#include <QStatusBar>

// The main window's commands: one switch routes each, and opens the windows they need.

namespace cmq {
namespace {

// This and the next two functions fix the extra argument, so that each has the plain form, taking
// just the context, that RunCommand passes to RunAndRefresh.
void AddAfterSelection(const CommandContext& context) {
    AddNewLine(context, true);
}
void AddBeforeSelection(const CommandContext& context) {
    AddNewLine(context, false);
}
template <CopyMode Mode> void Copy(const CommandContext& context) {
    CopyLines(context, Mode);
}

constexpr int ExportStatusMilliseconds = 8000;

std::string Stored(const SettingsStore& store, const char* valueName) {
    return ReadSetting(store, SettingsKey, valueName, "");
}

// The last export's choices, where the store has them; the check's game otherwise.
void TakeStoredExportChoices(const SettingsStore& store, ExportSetup& setup) {
    // What the store lacks or holds in an unknown form changes nothing, so the setup's starting
    // values stand.
    const std::string format = Stored(store, ExportFormatValue);
    // The format is stored as its file extension without the leading dot, which substr(1) drops.
    if (format == ExtensionOf(ExportFormat::WebP).substr(1)) {
        setup.Format = ExportFormat::WebP;
    }
    if (Stored(store, ExportPaceValue) == "game") {
        setup.Pace = ExportPace::Game;
    }
    if (const auto engine = EngineFromKey(Stored(store, ExportEngineValue))) {
        // Replaces the whole game setup, so it must come before the frame rate is set. A stored
        // rate is read only along with a known engine; without one, both stay those of the script
        // check.
        setup.Game = GameSetup(*engine);
        if (const auto maxFps = MaxFpsFromText(Stored(store, ExportMaxFpsValue))) {
            setup.Game.MaxFps = *maxFps;
        }
    }
    if (Stored(store, ExportScaleValue) == "2") {
        setup.Scale = 2;
    }
}

// Kept for the next export; a store that cannot be written loses only the preference.
void KeepExportChoices(SettingsStore& store, const ExportDialog& dialog) {
    // These texts must match what TakeStoredExportChoices compares with, such as "game" and "2"; a
    // change on one side needs the same change on the other.
    const ExportOptions options = dialog.Options();
    const std::pair<const char*, std::string> values[] = {
        {ExportFormatValue, std::string(ExtensionOf(dialog.Format()).substr(1))},
        {ExportPaceValue, options.Pace == ExportPace::Game ? "game" : "editor"},
        {ExportEngineValue, std::string(ProfileOf(options.Game.Id).Key)},
        {ExportMaxFpsValue, std::to_string(options.Game.MaxFps)},
        {ExportScaleValue, std::to_string(options.Scale)},
    };
    for (const auto& [name, text] : values) {
        // The first failure ends the loop: values already written stay, and the later ones keep
        // their old contents.
        if (const Status kept = WriteSetting(store, SettingsKey, name, text); !kept) {
            qWarning("The export's choices are not kept: %s", kept.error().Description.c_str());
            return;
        }
    }
}

} // namespace

void MainWindow::RunCommand(MainCommand command) {
    // Whatever the command changes is one undo step, named after it.
    ScriptDocument::Step step(document_, StepNameOf(command));
    using enum MainCommand;
    // The enumerators brought in above hide functions of the same name, so such calls need cmq::
    // or MainWindow:: in front.
    switch (command) {
    case NoCommand:
        return;
    case NewAnimation:
        return RunAndRefresh(cmq::NewAnimation);
    case OpenAnimation:
        RunAndRefresh(cmq::OpenAnimation);
        // Whatever was opened, the keys go on working on its lines.
        return scriptList_->setFocus();
    case ImportGameScript:
        return OpenImport();
    case SaveAnimation:
        return cmq::SaveAnimation(Context());
    case SaveAnimationAs:
        return cmq::SaveAnimationAs(Context());
    case ExportAnimatedImage:
        return OpenExport();
    case RestoreUnsavedScript:
        // Takes the kept copies as a second argument, so it cannot go through RunAndRefresh and
        // the preview is refreshed by hand.
        RestoreUnsavedAnimation(Context(), unsaved_);
        return SetPreview();
    case Exit:
        // MayEnd can still refuse, so the window's place is kept only once the program is really
        // to end, and before EndProgram is called.
        if (MayEnd() && EndProgram) {
            KeepWindowPlace();
            EndProgram();
        }
        return;
    case CutSelectedLine:
        return RunAndRefresh(cmq::CutSelectedLine);
    case CopySelectedText:
        return cmq::CopySelectedText(Context());
    case PasteAsLine:
        return RunAndRefresh(cmq::PasteAsLine);
    case ShowColors:
        return ToggleShowColors();
    case GameSpeed:
        return ToggleGameSpeed();
    case ColorEditor:
        return OpenColorEditor();
    case SimpleEdit:
        return OpenSimpleEdit();
    case Options:
        return OpenOptions();
    case Help:
        return OpenHelp();
    case About:
        return OpenAbout();
    case AddAfter:
        return RunAndRefresh(AddAfterSelection);
    case AddBefore:
        return RunAndRefresh(AddBeforeSelection);
    case CopySelected:
        return RunAndRefresh(Copy<CopyMode::CopySelected>);
    case CopySelectedTimes:
        return RunAndRefresh(Copy<CopyMode::CopySelectedTimes>);
    case CopyAll:
        return RunAndRefresh(Copy<CopyMode::CopyAll>);
    case CopyAllReverse:
        return RunAndRefresh(Copy<CopyMode::CopyAllReverse>);
    case RemoveSelectedLine:
        return RunAndRefresh(cmq::RemoveSelectedLine);
    case EditSelectedLine:
        return RunAndRefresh(cmq::EditSelectedLine);
    case Wizard:
        return OpenWizard();
    case TogglePlayer:
        return MainWindow::TogglePlayer();
    case Generate:
        return OpenScriptWindow();
    }
}

void MainWindow::OpenFile(const QString& path) {
    // This way in does not pass through RunCommand, so it opens its own step, under the same name
    // as the Open command, and repeats that command's refresh and focus.
    ScriptDocument::Step step(document_, StepNameOf(MainCommand::OpenAnimation));
    OpenNamedFile(Context(), path);
    SetPreview();
    scriptList_->setFocus();
}

std::function<void(AnimationScript)> MainWindow::ReplacingAs(const QString& stepName) {
    // The name is captured by value because the callback can be called after this function has
    // returned; the main window itself must outlive it.
    return [this, stepName](AnimationScript script) { ReplaceScript(std::move(script), stepName); };
}

void MainWindow::OpenImport() {
    ImportGameScript(this, services_, fileDialog_,
                     ReplacingAs(StepNameOf(MainCommand::ImportGameScript)));
}

void MainWindow::OpenScriptWindow() {
    ScriptWindow window(Script(), settings_, services_, this,
                        [this](int position) { SelectLine(position); });
    RunModal(window);
}

// Beside the script's own file by default, in the folder for saves when it has none.
void MainWindow::OpenExport() {
    if (Script().LineCount() == 0) {
        return ShowMessage(Context(), QString::fromLatin1(NothingToExportText),
                           QString::fromLatin1(ExportTitle), MessageIcon::Warning);
    }
    ExportSetup setup{ScriptCheckGame(), ToDisplayText(settings_.SaveDir), {}};
    if (const QString path = document_.FilePath(); !path.isEmpty()) {
        const QFileInfo file(path);
        // Only the last suffix is dropped: wave.v2.cmq gives the folder followed by wave.v2.
        setup.BaseName = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
    }
    // Laid over the defaults above, so it has to follow them; the base name is not among the
    // stored choices.
    TakeStoredExportChoices(*services_.Settings, setup);
    ExportDialog dialog(Script(), services_, setup, this);
    RunModal(dialog);
    // Kept however the dialog was closed, since the result of RunModal is not looked at.
    KeepExportChoices(*services_.Settings, dialog);
    // An empty outcome leaves the status bar as it was.
    if (const QString outcome = dialog.OutcomeText(); !outcome.isEmpty()) {
        statusBar()->showMessage(outcome, ExportStatusMilliseconds);
    }
}

void MainWindow::OpenWizard() {
    // The wizard is a member and outlasts this call, unlike the other windows opened here, which
    // are locals.
    wizard_.Show(this, settings_, services_, ReplacingAs(StepNameOf(MainCommand::Wizard)),
                 ScriptCheckEngine());
}

void MainWindow::OpenOptions() {
    OptionsDialog dialog(
        services_,
        [this](const AppSettings& written, const Status& saved) {
            ApplyWrittenSettings(written, saved);
        },
        this);
    RunModal(dialog);
}

void MainWindow::OpenSimpleEdit() {
    // The finished script comes back through the callback and not through the dialog's result.
    SimpleEdit dialog(services_, ReplacingAs(StepNameOf(MainCommand::SimpleEdit)), this);
    RunModal(dialog);
}

void MainWindow::OpenColorEditor() {
    ColorEditor dialog(*services_.Clipboard, this);
    RunModal(dialog);
}

void MainWindow::OpenHelp() {
    HelpWindow window(*services_.Clipboard, this);
    RunModal(window);
}

void MainWindow::OpenAbout() {
    // A local like the dialogs above, destroyed when this function returns, so RunModal has to run
    // it to its end first.
    AboutWindow window(this);
    RunModal(window);
}

} // namespace cmq
