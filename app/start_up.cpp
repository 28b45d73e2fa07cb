#include "start_up.h"

#include <QGuiApplication>

#include <cstring>

namespace {

bool isSet(const EnvironmentLookup &environment, const char *name)
{
    const char *value = environment(name);
    return value && *value;
}

bool russianMessages(const EnvironmentLookup &environment)
{
    // The order in which the C library picks the language of messages.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (isSet(environment, name))
            return std::strncmp(environment(name), "ru", 2) == 0;
    }
    return false;
}

// Qt takes its own options with one dash or two, the value in the next argument.
bool choosesDisplay(const char *argument)
{
    if (std::strncmp(argument, "--", 2) == 0)
        ++argument;
    return std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "-display") == 0;
}

} // namespace

std::string noDisplayMessage(int argc, const char *const *argv, const EnvironmentLookup &environment)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (isSet(environment, name))
            return std::string();
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (choosesDisplay(argv[i]))
            return std::string();
    }
    if (russianMessages(environment)) {
        return "mirelta: нет дисплея для окна программы: переменные DISPLAY и WAYLAND_DISPLAY "
               "не заданы (запустите её в графическом сеансе, через ssh -X или с xvfb-run)";
    }
    return "mirelta: no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set "
           "(start it in a desktop session, over ssh -X or with xvfb-run)";
}

void setApplicationNames()
{
    QGuiApplication::setApplicationName(QStringLiteral("Mirelta"));
    // No display name: Qt would append it to every window title on X11 ("... — Mirelta").
    QGuiApplication::setDesktopFileName(QStringLiteral(MIRELTA_APP_ID));
}
