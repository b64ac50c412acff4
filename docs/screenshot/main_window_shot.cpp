// Draws the real main window into a PNG with an animation opened by File > Open and one line
// selected.
//   usage: main_window_shot FILE.cmq LINE OUT.png
#include "main_window.h"
#include "scripted_services.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chromamarquee"));
    if (argc != 4) {
        std::fprintf(stderr, "usage: main_window_shot FILE.cmq LINE OUT.png\n");
        return 2;
    }
    // In-memory settings and answered dialogs: the picture must not depend on the user's.
    cmq::ScriptedServices services;
    services.Files->QueueFileName(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    cmq::MainWindow window(services.Bundle());
    window.EndProgram = [] {};
    window.show();
    window.RunCommand(cmq::MainCommand::OpenAnimation);
    const int line = std::atoi(argv[2]);
    if (!services.Messages->Requests().empty() || services.Unexpected() ||
        !window.Script().IsValidPosition(line)) {
        std::fprintf(stderr, "main_window_shot: cannot open line %s of %s\n", argv[2], argv[1]);
        return 1;
    }
    window.SelectLine(line);
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "main_window_shot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
