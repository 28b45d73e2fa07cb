#include "start_up.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <ftw.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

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

// The signals that end the program from outside as the window's close does.
sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// A child would otherwise inherit the blocked signals and could not be ended by them.
void unblockEndSignalsInChild()
{
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    std::remove(path);
    return 0;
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

PrivateRuntimeFolder::PrivateRuntimeFolder(const EnvironmentLookup &environment)
{
    if (isSet(environment, "XDG_RUNTIME_DIR"))
        return;
    const std::string base = isSet(environment, "TMPDIR") ? environment("TMPDIR") : "/tmp";
    std::string name = base + "/mirelta-runtime-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // Where none can be made Qt still falls back to its own, with its warning.
    if (!mkdtemp(buffer.data()))
        return;
    m_path = buffer.data();
    setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_path.empty())
        return;
    // Depth first and without following links: what Qt or a library put there goes first.
    nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    unsetenv("XDG_RUNTIME_DIR");
}

EndOnSignals::EndOnSignals()
{
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_BLOCK, &set, &m_previousMask);
    m_fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    // Without a way to read them the signals keep their default: they end the program.
    if (m_fd < 0)
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    static const bool childHandlerRegistered = pthread_atfork(nullptr, nullptr, unblockEndSignalsInChild) == 0;
    (void)childHandlerRegistered;
}

EndOnSignals::~EndOnSignals()
{
    delete m_notifier.data();
    if (m_fd >= 0) {
        // A second Ctrl+C while the program ends must not kill it once unblocked.
        signalfd_siginfo info;
        while (read(m_fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        close(m_fd);
    }
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

void EndOnSignals::endLoopOf(QCoreApplication &application)
{
    if (m_fd < 0 || m_notifier)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, &application);
    const int fd = m_fd;
    QObject::connect(m_notifier.data(), &QSocketNotifier::activated, &application, [fd, &application] {
        signalfd_siginfo info;
        if (read(fd, &info, sizeof info) == ssize_t(sizeof info))
            application.exit(128 + int(info.ssi_signo));
    });
}
