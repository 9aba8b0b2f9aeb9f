#include "app/InkliftApp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Inklift"));
    QApplication::setDesktopFileName(QStringLiteral("inklift"));
    QApplication::setQuitOnLastWindowClosed(false);
    inklift::InkliftApp app;
    app.buildScenes();
    return QApplication::exec();
}
