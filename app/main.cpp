#include "application_style.h"
#include "high_dpi.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The desktop matches the running window to its menu entry and icon by this name
    // (the entry's file name without ".desktop"), on X11 and on Wayland alike.
    QApplication::setApplicationName(QStringLiteral("Mirelta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mirelta"));
    QApplication::setDesktopFileName(QStringLiteral(MIRELTA_APP_ID));

    // Qt reads these attributes when the application object is created.
    enableHighDpiScaling();
    QApplication app(argc, argv);
    installApplicationStyle();

    // Declared after the application, so it is destroyed before it.
    MainWindow window;
    window.show();
    return app.exec();
}
