// The floor for the editor's start-up: a bare window with a menu bar and a label, up to its
// first paint.
#include "first_paint.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    window.setCentralWidget(new QLabel(QStringLiteral("Chromamarquee"), &window));
    cmq::bench::ExitAfterFirstPaint exit(&window);
    window.show();
    return QApplication::exec();
}
