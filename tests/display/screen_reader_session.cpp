#include "screen_reader_session.h"

#include "child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace screenreader {
namespace {

// Marks the process that runs under the session bus started for it.
const char kSessionVariable[] = "MIRELTA_SCREEN_READER_SESSION";
// Where Debian's at-spi2-core puts the launcher, on Debian 12 and 13 alike.
const char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";

bool launcherAnswers()
{
    return std::system("dbus-send --session --print-reply=literal --dest=org.a11y.Bus "
                       "/org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1") == 0;
}

} // namespace

bool insideSession()
{
    const char *value = std::getenv(kSessionVariable);
    return value && std::strcmp(value, "1") == 0;
}

int runInSession(char **argv, std::string *error)
{
    setenv(kSessionVariable, "1", 1);
    // The buses put their sockets under the runtime folder, which a CI shell may not have.
    std::string made;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        char folder[] = "/tmp/mirelta-screen-reader-XXXXXX";
        if (!mkdtemp(folder)) {
            *error = std::string("cannot create a runtime folder: ") + std::strerror(errno);
            return -1;
        }
        made = folder;
        setenv("XDG_RUNTIME_DIR", folder, 1);
    }
    std::vector<const char *> args = {"dbus-run-session", "--"};
    for (char **arg = argv; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);

    // Held back here and waited for below, so that an interrupted test still cleans up.
    sigset_t passedOn, previous;
    sigemptyset(&passedOn);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&passedOn, signal);
    sigprocmask(SIG_BLOCK, &passedOn, &previous);
    const pid_t pid = fork();
    if (pid == 0) {
        // A group of its own: a signal passed on reaches the test under the bus as well.
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execvp(args[0], const_cast<char *const *>(args.data()));
        std::fprintf(stderr, "cannot run dbus-run-session (Debian's package dbus-daemon): %s\n",
                     std::strerror(errno));
        _exit(127);
    }
    int status = -1;
    if (pid < 0) {
        *error = std::string("cannot fork: ") + std::strerror(errno);
    } else {
        setpgid(pid, pid); // also here, whichever side runs first
        int waited = 0;
        while (waitpid(pid, &waited, WNOHANG) == 0) {
            const timespec tick = {0, 100 * 1000 * 1000};
            const int signal = sigtimedwait(&passedOn, nullptr, &tick);
            if (signal > 0)
                kill(-pid, signal);
        }
        status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
        // Whatever of the group outlived the bus (the test itself, after a signal).
        kill(-pid, SIGKILL);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!made.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
    return status;
}

Bus::~Bus()
{
    stop();
}

bool Bus::start(int timeoutSeconds, std::string *error)
{
    const char *const args[] = {kLauncher, "--launch-immediately", nullptr};
    pid = startChild(args, -1, error);
    if (pid < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            *error = std::string("the AT-SPI bus launcher ended at once (is it installed? ")
                     + "Debian's package is at-spi2-core)";
            return false;
        }
        if (launcherAnswers())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *error = "the AT-SPI bus did not answer within " + std::to_string(timeoutSeconds)
             + " s (dbus-send comes with Debian's dbus-bin)";
    stop();
    return false;
}

void Bus::stop()
{
    stopChild(pid);
}

} // namespace screenreader
