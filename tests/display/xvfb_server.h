#pragma once

#include <sys/types.h>

#include <string>

// An X server of the test's own: Xvfb with one screen of the given size and density, on a
// display number it chooses itself, so that tests running side by side never collide.
// Stopped when the object goes, and by the kernel if the test process dies first.
class XvfbServer
{
public:
    XvfbServer(int width, int height, int dpi);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // Starts the server and waits until it accepts clients, at most timeoutSeconds.
    // On failure returns false with a reason fit for the test log in *error.
    bool start(int timeoutSeconds, std::string *error);
    void stop();

    // Tells the clients the screen's density the way a desktop session does, through the
    // Xft.dpi resource on the root window. Qt's xcb platform reads its logical density from
    // there first; without it, it falls back to the screen's reported size, which some Xvfb
    // versions (21.1.16 of Debian 13) give as 0 mm through RandR.
    bool publishDensity(std::string *error);

    // ":N", once started.
    const std::string &display() const { return displayName; }

private:
    int width;
    int height;
    int dpi;
    pid_t pid = -1;
    std::string displayName;
};
