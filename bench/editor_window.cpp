// The editor's start-up as a user sees it, up to the first paint: the real main window with
// the window system's services, optionally with an animation file open, or with the script
// window shown on it until its text is loaded and its findings are shown.
//   usage: editor_window [--open FILE.cmq | --script FILE.cmq]
#include "first_paint.h"

#include "animation_file.h"
#include "main_window.h"
#include "qt_services.h"
#include "script_window.h"

#include <cstring>

namespace {

int Fail(const char* message) {
    std::fprintf(stderr, "editor_window: %s\n", message);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chromamarquee"));
    const bool open = argc == 3 && std::strcmp(argv[1], "--open") == 0;
    const bool script = argc == 3 && std::strcmp(argv[1], "--script") == 0;
    if (argc != 1 && !open && !script) {
        return Fail("usage: editor_window [--open FILE.cmq | --script FILE.cmq]");
    }
    cmq::Services services = cmq::MakeQtServices();
    cmq::MainWindow window(services);
    if (open || script) {
        auto lines = cmq::ReadAnimationFile(argv[2]);
        if (!lines) {
            return Fail(lines.error().Description.c_str());
        }
        window.ReplaceScript(std::move(lines).value());
    }
    window.show();
    if (script) {
        cmq::ScriptWindow scriptWindow(window.Script(), window.Settings(), services, &window);
        scriptWindow.show();
        // The window as the user keeps it open: its findings shown.
        while (scriptWindow.Checking()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QApplication::processEvents();
        cmq::bench::PrintPeakAndExit();
    }
    cmq::bench::ExitAfterFirstPaint exit(&window);
    return QApplication::exec();
}
