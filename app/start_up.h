#pragma once

#include <QPointer>

#include <functional>
#include <string>

#include <signal.h>

class QCoreApplication;
class QSocketNotifier;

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

// Where no session gives the program a runtime folder (XDG_RUNTIME_DIR unset or empty: a
// minimal system, su, ssh without systemd, env -i) Qt warns and makes /tmp/runtime-<user>,
// which stays after the program. It gets a private one instead, as mkdtemp makes it (mode
// 0700, this user's) under TMPDIR or /tmp, named in XDG_RUNTIME_DIR until it is removed
// again with everything in it. Nothing is made where the session has a runtime folder.
class PrivateRuntimeFolder
{
public:
    explicit PrivateRuntimeFolder(const EnvironmentLookup &environment);
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

    // Empty when nothing was made.
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// Ctrl+C (SIGINT), SIGTERM and SIGHUP end the event loop as closing the window does, so that
// the program ends by its ordinary way out, cleaning up after itself. They are blocked from
// the constructor on, before Qt starts its threads, which keep the mask; a signalfd reads
// them on the GUI thread. Children started later get the signals back.
class EndOnSignals
{
public:
    EndOnSignals();
    ~EndOnSignals();
    EndOnSignals(const EndOnSignals &) = delete;
    EndOnSignals &operator=(const EndOnSignals &) = delete;

    // Once the application exists: the first of the signals ends its loop with 128 plus the
    // signal's number, the status a shell gives a program that a signal ended.
    void endLoopOf(QCoreApplication &application);

private:
    sigset_t m_previousMask;
    int m_fd = -1;
    QPointer<QSocketNotifier> m_notifier;
};
