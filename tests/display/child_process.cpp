#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

pid_t startChild(const char *const *argv, int inheritedFd, std::string *error)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot fork: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        if (inheritedFd >= 0)
            fcntl(inheritedFd, F_SETFD, 0);
        execvp(argv[0], const_cast<char *const *>(argv));
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid); // also here, so that the group exists whichever side runs first
    return pid;
}

void stopChild(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    // A few seconds to shut down cleanly, then no more.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // whatever of its group is left
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}
