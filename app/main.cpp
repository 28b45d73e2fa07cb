#include "application_style.h"
#include "high_dpi.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt reads these attributes when the application object is created.
    enableHighDpiScaling();
    QApplication app(argc, argv);
    installApplicationStyle();

    // Declared after the application, so it is destroyed before it.
    MainWindow window;
    window.show();
    return app.exec();
}
