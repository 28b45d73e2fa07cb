#pragma once

#include <QStringList>

#include <utility>
#include <vector>

// How one process of the display tests runs, from its command line:
//   --dpi=N                 density of the X server's screen (default 96)
//   --expect-ratio=R        device pixel ratio the windows must get (default N / 96, or 1
//                           below 1.25 x 96 dpi)
//   --setenv=NAME=VALUE     a variable set for Qt before the application starts (repeatable)
//   --screen-reader         inside a D-Bus session of its own with the AT-SPI bus running, as
//                           under a screen reader, so Qt's accessibility bridge is active
// Other arguments are left to Qt and GoogleTest.
struct DisplaySetup
{
    int dpi = 96;
    double expectedRatio = 1;
    bool screenReader = false;
    std::vector<std::pair<QByteArray, QByteArray>> environment;
};

// False with a message in *error when an argument of ours is malformed.
bool parseDisplaySetup(const QStringList &arguments, DisplaySetup *setup, QString *error);

// The setup of this process, read again from the application's arguments.
DisplaySetup currentDisplaySetup();
