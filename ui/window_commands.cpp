/*
 * Fills the main window's command callbacks, so that a command runs a lambda which opens the
 * matching window. The lambdas hold references to the main window and its services, so both must
 * outlive the callbacks. Import, the wizard and Simple Edit also get a callback that puts a new
 * script in place.
 */
#include "window_commands.h"

#include "about_window.h"
#include "color_editor.h"
#include "help_window.h"
#include "import_command.h"
#include "main_window.h"
#include "options_dialog.h"
#include "script_window.h"
#include "simple_edit.h"
#include "wizard.h"

namespace cmq {

void ConnectWindowCommands(MainWindow& w) {
    // Each window's replacement is one undo step named after it.
    const auto replaceAs = [&w](const QString& stepName) {
        // The step name is captured by value, because this lambda lives on after replaceAs has
        // returned.
        return [&w, stepName](AnimationScript script) {
            w.ReplaceScript(std::move(script), stepName);
        };
    };
    Services& services = w.PlatformServices();
    w.OnImport = [&w, &services, replace = replaceAs(MainWindow::tr("Import"))] {
        ImportGameScript(&w, services, w.FileDialog(), replace);
    };
    w.OnGenerate = [&w, &services] {
        ScriptWindow window(w.Script(), w.Settings(), services, &w,
                            [&w](int position) { w.SelectLine(position); });
        w.RunModal(window);
    };
    w.OnWizard = [&w, &services, replace = replaceAs(MainWindow::tr("Wizard"))] {
        // The wizard is modeless, so its host keeps it instead of a local variable run by
        // RunModal. If one is already open, the host ignores the settings and callback passed
        // here.
        w.Wizards().Show(&w, w.Settings(), services, replace);
    };
    w.OnOptions = [&w, &services] {
        OptionsDialog dialog(
            services, [&w] { w.ReloadSettings(); }, &w);
        w.RunModal(dialog);
    };
    w.OnSimpleEdit = [&w, &services, replace = replaceAs(MainWindow::tr("Simple Edit"))] {
        SimpleEdit dialog(services, replace, &w);
        w.RunModal(dialog);
    };
    w.OnColorEditor = [&w, &services] {
        ColorEditor dialog(*services.Clipboard, &w);
        w.RunModal(dialog);
    };
    w.OnHelp = [&w, &services] {
        HelpWindow window(*services.Clipboard, &w);
        w.RunModal(window);
    };
    w.OnAbout = [&w] {
        AboutWindow window(&w);
        w.RunModal(window);
    };
}

} // namespace cmq
