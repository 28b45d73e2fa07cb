#include "application_style.h"
#include "high_dpi.h"
#include "main_window.h"
#include "start_up.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Before Qt: its platform plugin would abort with misleading advice.
    const std::string noDisplay = noDisplayMessage(argc, argv, [](const char *name) -> const char * {
        return std::getenv(name);
    });
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }

    // Static, so that both also go when Qt ends the process with exit() (its X connection
    // broke). Declared in this order: the folder is removed before the signals come back.
    static EndOnSignals endOnSignals;
    static const PrivateRuntimeFolder runtimeFolder([](const char *name) -> const char * {
        return std::getenv(name);
    });

    setApplicationNames();
    // Qt reads these attributes when the application object is created.
    enableHighDpiScaling();
    QApplication app(argc, argv);
    endOnSignals.endLoopOf(app);
    installApplicationStyle();

    // Declared after the application, so it is destroyed before it.
    MainWindow window;
    window.show();
    return app.exec();
}
