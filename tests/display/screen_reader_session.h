#pragma once

#include <sys/types.h>

#include <string>

// What a screen reader brings to a desktop session: a D-Bus session bus with the AT-SPI
// accessibility bus on it, through which Qt's bridge reports to assistive technology.
// The display tests run inside one when asked (--screen-reader), so that Qt's accessibility
// is really active, not switched on by the test.
namespace screenreader {

// True in the process that enterSession() started under a session bus of its own.
bool insideSession();
// Runs this program again, with the same arguments, under dbus-run-session, and returns its
// exit status (128 + the signal that ended it), or -1 with the reason in *error when it
// could not start. The runtime folder made for the buses goes afterwards, however the run
// ended; SIGINT, SIGTERM and SIGHUP are passed on to the run.
int runInSession(char **argv, std::string *error);

// The AT-SPI bus launcher, started once the X server is up (it names its bus by the
// display) and stopped with the object, or by the kernel if the test process dies.
class Bus
{
public:
    Bus() = default;
    ~Bus();
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    // Starts the launcher and waits until the session bus knows it, at most timeoutSeconds.
    bool start(int timeoutSeconds, std::string *error);
    void stop();

private:
    pid_t pid = -1;
};

} // namespace screenreader
