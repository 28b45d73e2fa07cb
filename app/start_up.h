#pragma once

#include <functional>
#include <string>

// What the program settles before Qt starts.

// Reads one environment variable: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char *(const char *)>;

// Without a display Qt's platform plugin aborts with advice to reinstall the program. When
// nothing gives it one (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, or -platform or -display
// on the command line) this is the one line to print instead, in Russian under a Russian
// locale (the first of LC_ALL, LC_MESSAGES and LANG that is set), in English otherwise.
// Empty when Qt has a display to try.
std::string noDisplayMessage(int argc, const char *const *argv, const EnvironmentLookup &environment);

// The application's names. The desktop matches the running window to its menu entry and
// icon by the desktop file name; the window titles stay as the windows set them.
void setApplicationNames();
