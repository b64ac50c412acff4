#include "main_window.h"
#include "qt_services.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chromamarquee"));
    cmq::MainWindow window(cmq::MakeQtServices());
    window.show();
    return QApplication::exec();
}
