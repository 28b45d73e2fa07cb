/*
 * Runs an Xvfb process with a chosen screen size and density and announces that density to X
 * clients. start() launches the child, waits on a pipe for the display number and turns it into
 * displayName. publishDensity() connects through that name, so it has to follow a successful
 * start(). The pid links the steps: stop() acts on it, start() clears it after reaping a dead
 * child, and both the destructor and a failed wait go through stop().
 */
#include "xvfb_server.h"

#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::string exitReason(int status)
{
    // Status 127 is the conventional exit code for a command that could not be executed, so it
    // gets its own message.
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 127)
            return "Xvfb could not be run (is it installed? Debian's package is xvfb)";
        return "Xvfb exited with status " + std::to_string(WEXITSTATUS(status))
               + " before it was ready (its messages are above)";
    }
    if (WIFSIGNALED(status))
        return "Xvfb was killed by signal " + std::to_string(WTERMSIG(status))
               + " before it was ready";
    return "Xvfb stopped before it was ready";
}

} // namespace

XvfbServer::XvfbServer(int width, int height, int dpi) : width(width), height(height), dpi(dpi)
{
}

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start(int timeoutSeconds, std::string *error)
{
    // Xvfb writes the display number it took to this pipe once it accepts clients.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    // The argument array stores only pointers into these strings, so they must stay alive and
    // unchanged until startChild() has used them.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string density = std::to_string(dpi);
    std::vector<const char *> args = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                                      screen.c_str(), "-dpi", density.c_str(), "-nolisten",
                                      "tcp", "-noreset", nullptr};

    pid = startChild(args.data(), ready[1], error);
    if (pid < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    // Only the child may still hold the write end. With this copy open, read() would not see end
    // of file when Xvfb dies, and the loop would run to its deadline.
    close(ready[1]);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool done = false;
    while (!done) {
        // The remaining time is worked out afresh on each pass, so interrupted or partial reads
        // cannot extend the total wait: with a 10 s limit and 3 s gone, poll() gets about 7000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            *error = "Xvfb did not report a display within " + std::to_string(timeoutSeconds)
                     + " s";
            break;
        }
        pollfd p = {ready[0], POLLIN, 0};
        const int n = poll(&p, 1, int(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue; // the deadline check above ends the wait
        char buffer[32];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            int status = 0;
            // End of file before a newline usually means the child has exited, so its status is
            // collected for the message. Once reaped, the pid may be reused by the system, hence
            // the reset to -1 before stop() runs.
            if (waitpid(pid, &status, 0) == pid) {
                pid = -1;
                *error = exitReason(status);
            } else {
                *error = "Xvfb closed its display pipe without a display number";
            }
            break;
        }
        number.append(buffer, std::size_t(got));
        // The number may arrive in pieces, such as "1" and then "2\n"; only the newline shows that
        // it is complete.
        done = number.find('\n') != std::string::npos;
    }
    close(ready[0]);
    if (!done) {
        stop();
        return false;
    }
    number.erase(number.find('\n'));
    displayName = ":" + number;
    return true;
}

bool XvfbServer::publishDensity(std::string *error)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(displayName.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        *error = "cannot connect to " + displayName + " to set Xft.dpi";
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const char name[] = "RESOURCE_MANAGER";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    bool ok = atom && screens.rem;
    if (ok) {
        // At 192 dpi the resource line is "Xft.dpi:\t192\n", 13 bytes; the read-back below
        // succeeds when the stored value has that same length.
        const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
        // The server runs with -noreset, so the property outlives this connection.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screens.data->root, atom->atom,
                            XCB_ATOM_STRING, 8, uint32_t(resources.size()), resources.data());
        // Read it back: the round trip also makes sure the server has it before we leave.
        const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 0, screens.data->root, atom->atom, XCB_ATOM_STRING, 0, 1024);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
        ok = reply && xcb_get_property_value_length(reply) == int(resources.size());
        free(reply);
    }
    free(atom);
    xcb_disconnect(connection);
    if (!ok)
        *error = "cannot set Xft.dpi on " + displayName;
    return ok;
}

void XvfbServer::stop()
{
    stopChild(pid);
}
