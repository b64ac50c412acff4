#include "command_line.h"
#include "main_window.h"
#include "qt_services.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// The icon theme's, once installed; otherwise the built-in one, in PNG where Qt reads no SVG.
QIcon WindowIcon() {
    const QString id = QStringLiteral(CMQ_APP_ID);
    QIcon builtIn(QStringLiteral(":/icons/%1.svg").arg(id));
    for (const int size : {32, 256}) {
        builtIn.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(id));
    }
    return QIcon::fromTheme(id, builtIn);
}

int Print(const QString& text, int exitCode) {
    std::fputs(text.toLocal8Bit().constData(), exitCode == 0 ? stdout : stderr);
    return exitCode;
}

void NameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Chromamarquee"));
    QCoreApplication::setApplicationVersion(cmq::EditorVersion());
}

// Help, the version and a usage error need no display, so they come before QApplication,
// which aborts without one; the window system's own options are left out as it would take them.
std::optional<int> PrintedWithoutDisplay(int& argc, char** argv) {
    const QCoreApplication probe(argc, argv);
    NameApplication();
    const cmq::CommandLine command =
        cmq::ParseCommandLine(cmq::WithoutWindowSystemOptions(cmq::NativeArguments(argc, argv)));
    if (command.ExitCode) {
        return Print(command.Output, *command.ExitCode);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // A pipe whose reader went away is a failed write to tell the user, never the end.
    std::signal(SIGPIPE, SIG_IGN);
    if (const auto printed = PrintedWithoutDisplay(argc, argv)) {
        return *printed;
    }
    QApplication app(argc, argv);
    NameApplication();
    // QApplication has taken its own options out of argv; the rest keep the system's bytes.
    const cmq::CommandLine command = cmq::ParseCommandLine(cmq::NativeArguments(argc, argv));
    if (command.ExitCode) {
        return Print(command.Output, *command.ExitCode);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(CMQ_APP_ID));
    QApplication::setWindowIcon(WindowIcon());
    cmq::MainWindow window(cmq::MakeQtServices());
    window.show();
    if (!command.File.isEmpty()) {
        // Once the window is up, so that a message about the file stands over it.
        QTimer::singleShot(0, &window, [&window, file = command.File] { window.OpenFile(file); });
    }
    return QApplication::exec();
}
