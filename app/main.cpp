#include "main_window.h"
#include "qt_services.h"

#include <QApplication>
#include <QIcon>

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

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chromamarquee"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CMQ_APP_ID));
    QApplication::setWindowIcon(WindowIcon());
    cmq::MainWindow window(cmq::MakeQtServices());
    window.show();
    return QApplication::exec();
}
