#include "desktop_session.h"

#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine, short enough that a stuck helper ends the test.
constexpr auto kStartTimeout = 40s;
// How long a session waits for the Orca of another test run to end before it gives up.
constexpr auto kOtherOrcaTimeout = 600s;
// How far a busy machine may stretch a wait: longer than a key event's D-Bus call takes to
// time out (25 s) with room for what follows it.
constexpr auto kPatience = 90s;
// Orca counts as still at work while its output grew within this.
constexpr auto kBusy = 1500ms;
// Quiet for this after a key: Orca has worked through what the key brought.
constexpr auto kKeyQuiet = 300ms;
// What Orca logs as it handles a key's release (43: "vvvvv PROCESS ATSPI_KEY_RELEASED_EVENT").
const char kKeyReleased[] = "KEY_RELEASED_EVENT";
const char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";
// What Orca says once it is up, in each language of the session.
const char kOrcaOn[] = "Screen reader on.";
const char kOrcaOnRussian[] = "Чтение с экрана включено.";
// What Orca says as it ends at once because another one has just started, in each language.
const char *const kOrcaBesideAnother[] = {"Another screen reader process is already running",
                                          "уже запущен процесс экранного диктора"};

// Orca's own words the tests hear, as patterns for both Orcas: Orca 48 says "button" where
// 43 says "push button". The Russian ones are at-spi2-core's and Orca's translations.
struct OrcaWord
{
    const char *english;
    const char *pattern;
    const char *russian;
};
const OrcaWord kOrcaWords[] = {
    {"push button", "(push )?button", "(нажимаемая )?кнопка"},
    {"page tab", "page tab", "вкладка страницы"},
    {"page tab list", "page tab list", "список вкладок страницы"},
    {"panel", "panel", "панель"},
    {"chart", "chart", "диаграмма"},
    {"check box", "check box", "кнопка-флажок"},
    {"spin button", "spin button", "кнопка вращения"},
    {"frame", "frame", "рамка"},
    {"dialog", "dialog", "диалог"},
    {"notification", "notification", "уведомление"},
    {"layered pane", "layered pane", "панель с уровнями"},
    {"label", "label", "метка"},
    {"text", "text", "текст"},
    {"read only", "read only", "только для чтения"},
    {"space", "space", "пробел"},
    {"checked", "checked", "отмечено"},
    {"not checked", "not checked", "не отмечено"},
};
const char kSpeechPrefix[] = "SPEECH OUTPUT: '";
// What the test's own surroundings may set and a user's desktop here does not: a headless
// platform, the user's scaling settings, another desktop's theme, bus or display.
const char *const kClearedVariables[] = {
    "QT_QPA_PLATFORM",         "QT_SCALE_FACTOR",         "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_DEVICE_PIXEL_RATIO",   "QT_FONT_DPI",             "QT_USE_PHYSICAL_DPI",
    "QT_QPA_PLATFORMTHEME",    "QT_STYLE_OVERRIDE",       "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
    "XDG_CURRENT_DESKTOP",     "DESKTOP_SESSION",         "WAYLAND_DISPLAY",
    "AT_SPI_BUS_ADDRESS",      "SESSION_MANAGER",         "XAUTHORITY",
    "MIRELTA_SCREEN_READER_SESSION"};

// Reads one line (without its end) from fd within the timeout.
bool readLine(int fd, std::string *line, std::chrono::milliseconds timeout)
{
    // The deadline is fixed once, so bytes that trickle in or interrupted polls cannot stretch the
    // wait; each round polls only for what is left.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    line->clear();
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p = {fd, POLLIN, 0};
        const int n = poll(&p, 1, int(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue;
        // Reads a byte at a time so that nothing after the line end is taken from fd.
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file counts as failure even if part of a line came: a writer that dies early is
        // noticed here, before the timeout.
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
        *line += c;
    }
}

// The text of an utterance in one line of Orca's debug output; false if it has none.
bool utteranceIn(const std::string &line, std::string *text)
{
    const std::size_t start = line.find(kSpeechPrefix);
    if (start == std::string::npos)
        return false;
    const std::size_t from = start + sizeof kSpeechPrefix - 1;
    // The text ends at the quote before the voice's settings ("'{…}", "' {…}", "' voice=…").
    std::size_t end = std::string::npos;
    for (const char *after : {"'{", "' {", "'[{", "' voice="})
        end = std::min(end, line.find(after, from));
    if (end == std::string::npos)
        end = line.rfind('\'');
    if (end == std::string::npos || end < from)
        return false;
    *text = line.substr(from, end - from);
    return true;
}

} // namespace

DesktopSession::DesktopSession() = default;

// Also cleans up after a start() that failed halfway, and joins the reader thread: destroying a
// std::thread that is still joinable would terminate the test.
DesktopSession::~DesktopSession()
{
    stop();
}

// Returns false so that a failing step can record its reason and leave in one statement.
bool DesktopSession::fail(const std::string &reason)
{
    failure = reason;
    return false;
}

// Returns the child's pid, or -1 with the reason set when the fork fails. A program that cannot be
// executed still yields a pid and then exits with 127, so callers have to watch for an early end
// themselves.
pid_t DesktopSession::startInSession(const std::vector<std::string> &args, int outputFd,
                                     const std::vector<std::pair<std::string, std::string>> &extra,
                                     int errorFd)
{
    // The environment is built before the fork: the child only calls exec.
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // An inherited variable is dropped if it is on the cleared list or if the session or this
        // call sets its own value, so the inherited one cannot stand beside the new one.
        for (const char *cleared : kClearedVariables)
            replaced = replaced || name == cleared;
        for (const auto &own : environment)
            replaced = replaced || own.first == name;
        for (const auto &own : extra)
            replaced = replaced || own.first == name;
        if (!replaced)
            variables.push_back(entry);
    }
    for (const auto &own : environment)
        variables.push_back(own.first + "=" + own.second);
    for (const auto &own : extra)
        variables.push_back(own.first + "=" + own.second);
    // The pointers are taken only once the vector is complete; a later push_back could move the
    // strings and leave them dangling.
    std::vector<char *> envp;
    for (std::string &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // exec wants writable char pointers and args is const, hence the copies.
    std::vector<std::string> copies = args;
    std::vector<char *> argv;
    for (std::string &a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        if (devNull >= 0)
            close(devNull);
        failure = std::string("cannot fork: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        // Set in the child and again in the parent, because either may run first after the fork.
        // This way the group exists both before exec and before the pid is returned.
        setpgid(0, 0);
        // Linux ties this signal to the thread that forked, not to the whole process, so the
        // session must be started from a thread that outlives its children.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // pid shows that case.
        if (getppid() != parent)
            _exit(1);
        if (devNull >= 0)
            dup2(devNull, 0);
        // dup2 clears close-on-exec on the copies, so these survive the exec while the originals,
        // opened with O_CLOEXEC, do not. With outputFd -1 the child keeps writing to the test's
        // own output.
        if (outputFd >= 0) {
            dup2(outputFd, 1);
            dup2(errorFd >= 0 ? errorFd : outputFd, 2);
        }
        // A relative program path with a slash is looked up from the private folder after this, so
        // startProgram() needs an absolute path or a bare name on PATH.
        chdir(root.c_str());
        execvpe(argv[0], argv.data(), envp.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        // _exit skips the exit handlers and stdio buffers inherited from the test, which would
        // otherwise run or be written twice.
        _exit(127);
    }
    setpgid(pid, pid);
    if (devNull >= 0)
        close(devNull);
    return pid;
}

bool DesktopSession::start(const Options &wanted)
{
    options = wanted;
    char folder[] = "/tmp/mirelta-desktop-XXXXXX";
    if (!mkdtemp(folder))
        return fail(std::string("cannot create a private folder: ") + std::strerror(errno));
    root = folder;
    const std::string home = root + "/home";
    const std::string runtime = root + "/run";
    std::error_code ignored;
    std::filesystem::create_directories(home + "/.config/speech-dispatcher", ignored);
    std::filesystem::create_directories(runtime, ignored);
    chmod(runtime.c_str(), 0700);
    // One locale for everything: Orca's own words (roles, key names) depend on it alone.
    const std::string locale = options.locale.empty() ? "C.UTF-8" : options.locale;
    environment = {{"HOME", home},
                   {"XDG_RUNTIME_DIR", runtime},
                   {"XDG_CONFIG_HOME", home + "/.config"},
                   {"XDG_DATA_HOME", home + "/.local/share"},
                   {"XDG_CACHE_HOME", home + "/.cache"},
                   {"LANG", locale},
                   {"LC_ALL", locale},
                   {"LANGUAGE", ""},
                   {"NO_AT_BRIDGE", ""},
                   {"GTK_MODULES", ""},
                   {"QT_QPA_PLATFORM", "xcb"},
                   // The widgets paint in software; no GL driver for every window.
                   {"QT_XCB_GL_INTEGRATION", "none"}};

    if (locale.rfind("C.", 0) != 0 && locale != "C" && !buildLocale())
        return false;

    server = std::make_unique<XvfbServer>(16 * options.dpi, 9 * options.dpi, options.dpi);
    std::string reason;
    if (!server->start(int(kStartTimeout.count()), &reason))
        return fail("no X server: " + reason);
    if (!server->publishDensity(&reason))
        return fail(reason);
    environment.push_back({"DISPLAY", server->display()});

    if (!startBus() || !publishBusAddress() || !startWindowManager())
        return false;
    if (options.orca)
        return startSpeech() && startOrca();
    // What Orca does on start: tell the desktop's programs that assistive technology listens.
    std::string out;
    if (!run("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
             "org.freedesktop.DBus.Properties.Set string:org.a11y.Status "
             "string:ScreenReaderEnabled variant:boolean:true",
             &out))
        return fail("cannot switch the AT-SPI bus' screen reader status on");
    return true;
}

std::string DesktopSession::defaultLocale()
{
    const char *wanted = std::getenv("MIRELTA_ORCA_LOCALE");
    return wanted && *wanted ? wanted : "C.UTF-8";
}

std::chrono::milliseconds DesktopSession::patience()
{
    return kPatience;
}

std::string DesktopSession::word(const std::string &english) const
{
    for (const OrcaWord &w : kOrcaWords)
        if (english == w.english)
            return russian() ? w.russian : w.pattern;
    return english;
}

bool DesktopSession::buildLocale()
{
    // The machine may have no such locale and a test must not add one: it is compiled from
    // Debian's sources (package locales) into the session's folder, which LOCPATH names.
    const std::string &name = options.locale;
    const std::size_t dot = name.find('.');
    const std::string language = name.substr(0, dot);
    std::string charmap = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1);
    if (charmap == "utf8")
        charmap = "UTF-8";
    const std::string folder = root + "/locale";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!std::filesystem::exists("/usr/share/i18n/locales/" + language))
        return fail("no sources for the locale " + name +
                    " in /usr/share/i18n/locales (Debian's package locales)");
    std::string out;
    if (!run("localedef -i '" + language + "' -f '" + charmap + "' '" + folder + "/" + name + "'",
             &out)
        || !std::filesystem::exists(folder + "/" + name + "/LC_CTYPE"))
        return fail("localedef could not build " + name + " (Debian's package locales)");
    environment.push_back({"LOCPATH", folder});
    return true;
}

// Starts the session bus, takes its address from a pipe, then starts the AT-SPI launcher on it and
// asks every 100 ms until that bus gives its address.
bool DesktopSession::startBus()
{
    int address[2];
    if (pipe2(address, O_CLOEXEC) != 0)
        return fail(std::string("cannot create a pipe: ") + std::strerror(errno));
    // Its messages go to a log: the pipe closes once the address is read.
    const std::string log = root + "/dbus.log";
    const int messages = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dbus = startInSession({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address"},
                          address[1], {}, messages);
    // With the parent's write end closed, only the daemon holds the pipe open; if it exits,
    // readLine() sees end of file at once instead of waiting out the 40 s.
    close(address[1]);
    if (messages >= 0)
        close(messages);
    std::string line;
    const bool got = dbus > 0 && readLine(address[0], &line, kStartTimeout);
    close(address[0]);
    if (!got || line.empty())
        return fail("no D-Bus session bus (Debian's package dbus-daemon)");
    // Must be in place before the launcher starts, since that and the dbus-send calls find the
    // session bus through it.
    environment.push_back({"DBUS_SESSION_BUS_ADDRESS", line});

    launcher = startInSession({kLauncher, "--launch-immediately"}, -1, {});
    if (launcher < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string busAddress;
        if (run("dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus "
                "org.a11y.Bus.GetAddress",
                &busAddress)) {
            // The reply comes with padding and a line end, which must not become part of the
            // address. If nothing remains, find_first_not_of gives npos and erase leaves the
            // string empty, so the loop asks again.
            while (!busAddress.empty() && std::isspace((unsigned char)busAddress.back()))
                busAddress.pop_back();
            busAddress.erase(0, busAddress.find_first_not_of(" \t"));
            if (!busAddress.empty()) {
                // This entry is how the address reaches publishBusAddress(); as part of the
                // environment it is also passed to processes started later.
                environment.push_back({"MIRELTA_TEST_AT_SPI_BUS", busAddress});
                return true;
            }
        }
        int status = 0;
        // waitpid has reaped the process here and its number may be reused, so the field returns
        // to -1 before stop() passes it on. The window manager and speech loops do the same.
        if (waitpid(launcher, &status, WNOHANG) == launcher) {
            launcher = -1;
            return fail("the AT-SPI bus launcher ended at once (Debian's package at-spi2-core)");
        }
        std::this_thread::sleep_for(100ms);
    }
    return fail("the AT-SPI bus did not answer (dbus-send comes with Debian's dbus-bin)");
}

bool DesktopSession::publishBusAddress()
{
    // As a desktop session does: without it Qt run as root does not join the bus.
    std::string address;
    for (const auto &variable : environment)
        if (variable.first == "MIRELTA_TEST_AT_SPI_BUS")
            address = variable.second;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(display().c_str(), &screenNumber);
    // xcb_connect does not return null on failure: the error is asked for separately, and the
    // connection has to be released even then.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return fail("cannot connect to " + display() + " to publish AT_SPI_BUS");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the screen the display name selects. rem counts the screens left, so 0 afterwards
    // means there is no such screen, which the check of ok catches.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const char name[] = "AT_SPI_BUS";
    // The 0 asks the server to create the atom if it does not exist yet. The length is 10, without
    // the final NUL.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    bool ok = atom && screens.rem;
    if (ok) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screens.data->root, atom->atom,
                            XCB_ATOM_STRING, 8, uint32_t(address.size()), address.data());
        // Reading the property back makes the client wait until the server has handled the change,
        // and shows that it arrived in full. The 4096 counts units of four bytes, so up to 16384
        // bytes come back.
        const xcb_get_property_cookie_t cookie = xcb_get_property(
            connection, 0, screens.data->root, atom->atom, XCB_ATOM_STRING, 0, 4096);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
        ok = reply && xcb_get_property_value_length(reply) == int(address.size());
        // xcb hands replies over to the caller, and free accepts the null of a failed request.
        free(reply);
    }
    free(atom);
    xcb_disconnect(connection);
    return ok || fail("cannot publish AT_SPI_BUS on " + display());
}

bool DesktopSession::startWindowManager()
{
    windowManager = startInSession({"openbox"}, -1, {});
    if (windowManager < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string out;
        // xprop also prints a line when the property is absent, so its exit status is not enough;
        // "window id" appears only once a window manager has set it.
        if (run("xprop -root _NET_SUPPORTING_WM_CHECK", &out)
            && out.find("window id") != std::string::npos)
            return true;
        int status = 0;
        if (waitpid(windowManager, &status, WNOHANG) == windowManager) {
            windowManager = -1;
            return fail("openbox ended at once (Debian's package openbox)");
        }
        std::this_thread::sleep_for(100ms);
    }
    return fail("openbox did not take the screen (xprop comes with Debian's x11-utils)");
}

bool DesktopSession::startSpeech()
{
    // The silent dummy module, its sound going nowhere: what Orca says is read from its log.
    std::ofstream config(root + "/home/.config/speech-dispatcher/speechd.conf");
    config << "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
              "DefaultModule dummy\n"
              "AudioOutputMethod \"alsa\"\n"
              "AudioALSADevice \"null\"\n";
    // Closed before the check so that an error while flushing is seen too.
    config.close();
    if (!config)
        return fail("cannot write speech-dispatcher's configuration");
    // Started here rather than by Orca, so that it stays in a group this session ends.
    const std::string log = root + "/speech-dispatcher.log";
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // --run-single keeps the server in the foreground, so the pid stays its own and waitpid can
    // tell that it ended. Timeout 0 keeps it from leaving while it has no clients.
    speech = startInSession({"speech-dispatcher", "--run-single", "--timeout", "0"}, out, {});
    if (out >= 0)
        close(out);
    if (speech < 0)
        return false;
    const std::string socket = root + "/run/speech-dispatcher/speechd.sock";
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The socket's appearance is taken as the sign that the server is up.
        if (std::filesystem::exists(socket))
            return true;
        int status = 0;
        if (waitpid(speech, &status, WNOHANG) == speech) {
            speech = -1;
            return fail("speech-dispatcher ended at once (Debian's package speech-dispatcher); "
                        "its log: " + log);
        }
        std::this_thread::sleep_for(100ms);
    }
    return fail("speech-dispatcher made no socket at " + socket);
}

namespace {

// Ways to start a command in a process namespace of its own, with a /proc that shows only
// it, most usual first. A chroot's root is no mount point, which "--mount-proc" needs; there
// only /proc is made private before the new one goes over it, so nothing reaches the host.
std::vector<std::vector<std::string>> orcaNamespaces()
{
    if (geteuid() != 0)
        return {{"unshare", "--user", "--map-current-user", "--pid", "--fork", "--kill-child",
                 "--mount-proc"}};
    return {{"unshare", "--pid", "--fork", "--kill-child", "--mount-proc"},
            {"unshare", "--pid", "--fork", "--kill-child", "--mount", "--propagation",
             "unchanged", "sh", "-c",
             "mount --make-private /proc && mount -t proc proc /proc && exec \"$@\"", "sh"}};
}

} // namespace

bool DesktopSession::startOrca()
{
    // Orca refuses to start while "pgrep -u <uid> -x orca" finds another Orca: that of another
    // test run on this machine (a fresh system's chroot included), or the user's own screen
    // reader. In a process namespace of its own it sees only itself, and runs beside them
    // without touching them: its bus, display, speech and home are this session's.
    for (const std::vector<std::string> &prefix : orcaNamespaces()) {
        std::string command, ignored;
        for (const std::string &part : prefix)
            command += "'" + part + "' ";
        if (!run(command + "true", &ignored))
            continue;
        orcaPrefix = prefix;
        if (launchOrca() == Started::On)
            return true;
        // Not there after all: the usual way below.
        stopOrca();
        orcaPrefix.clear();
        failure.clear();
        break;
    }
    // Otherwise Orca starts only where no other Orca of the same user runs, and never
    // replaces one. Its turn comes once that one has ended; one that started in between makes
    // this one give up at once, and the turn comes again.
    const auto turn = std::chrono::steady_clock::now() + kOtherOrcaTimeout;
    std::string others;
    for (;;) {
        while (run("pgrep -u \"$(id -u)\" -x orca", &others)) {
            if (std::chrono::steady_clock::now() >= turn)
                return fail("another Orca of this user has run for " +
                            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                               kOtherOrcaTimeout).count()) +
                            " s (process " + others.substr(0, others.find('\n')) +
                            "); Orca refuses to start beside it");
            std::this_thread::sleep_for(500ms);
        }
        const Started started = launchOrca();
        if (started != Started::BesideAnother)
            return started == Started::On;
        stopOrca();
    }
}

DesktopSession::Started DesktopSession::launchOrca()
{
    // "43.1" on Debian 12, "Orca version 48.1, AT-SPI2 version: …" on Debian 13.
    std::string version;
    if (run("orca --version", &version)) {
        const std::size_t digit = version.find_first_of("0123456789");
        if (digit != std::string::npos)
            orcaMajor = std::atoi(version.c_str() + digit);
    }
    int terminal = -1;
    int child = -1;
    if (openpty(&terminal, &child, nullptr, nullptr, nullptr) != 0) {
        fail(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
        return Started::Failed;
    }
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    fcntl(child, F_SETFD, FD_CLOEXEC);
    // The debug file on a terminal is written line by line. No braille display here: Orca
    // would build every braille line for nothing.
    std::vector<std::string> command = orcaPrefix;
    command.insert(command.end(), {"orca", "--disable", "braille", "--disable", "braille-monitor",
                                   "--debug-file=/dev/stdout"});
    orca = startInSession(command, child, {});
    close(child);
    if (orca < 0) {
        close(terminal);
        return Started::Failed;
    }
    orcaTerminal = terminal;
    reader = std::thread([this] { readOrca(); });
    const std::string on = russian() ? kOrcaOnRussian : kOrcaOn;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitForSpoken(on, 0, 200ms) >= 0)
            return Started::On;
        int status = 0;
        if (waitpid(orca, &status, WNOHANG) == orca) {
            orca = -1;
            std::string others;
            if (run("pgrep -u \"$(id -u)\" -x orca", &others))
                return Started::BesideAnother;
            std::lock_guard<std::mutex> lock(mutex);
            for (const char *said : kOrcaBesideAnother)
                if (debugLog.find(said) != std::string::npos)
                    return Started::BesideAnother;
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    const std::size_t tail = debugLog.size() > 3000 ? debugLog.size() - 3000 : 0;
    fail("Orca did not say \"" + on + "\" (Debian's package orca); "
         "the end of its output:\n" + debugLog.substr(tail));
    return Started::Failed;
}

void DesktopSession::stopOrca()
{
    stopChild(orca);
    stopping = true;
    if (reader.joinable())
        reader.join();
    stopping = false;
    if (orcaTerminal >= 0) {
        close(orcaTerminal);
        orcaTerminal = -1;
    }
    std::lock_guard<std::mutex> lock(mutex);
    utterances.clear();
    times.clear();
    debugLog.clear();
    debugLines = 0;
    keyReleases = 0;
}

void DesktopSession::readOrca()
{
    std::string partial;
    char buffer[4096];
    while (!stopping) {
        pollfd p = {orcaTerminal, POLLIN, 0};
        const int ready = poll(&p, 1, 200);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t got = read(orcaTerminal, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // Orca has ended: the terminal reports an error
        partial.append(buffer, std::size_t(got));
        std::size_t end;
        while ((end = partial.find('\n')) != std::string::npos) {
            std::string line = partial.substr(0, end);
            partial.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string text;
            std::lock_guard<std::mutex> lock(mutex);
            debugLog += line;
            debugLog += '\n';
            ++debugLines;
            if (line.find(kKeyReleased) != std::string::npos
                && line.find("PROCESS") != std::string::npos)
                ++keyReleases;
            changed.notify_all();
            if (debugLog.size() > (8u << 20))
                debugLog.erase(0, debugLog.size() - (4u << 20));
            if (utteranceIn(line, &text)) {
                utterances.push_back(text);
                times.push_back(std::chrono::steady_clock::now());
                changed.notify_all();
            }
        }
    }
}

bool DesktopSession::startProgram(const std::string &path)
{
    const std::size_t before = spokenCount();
    program = startInSession({path}, -1, options.programEnvironment);
    if (program < 0)
        return false;
    const std::string pid = std::to_string(program);
    std::string out;
    if (!run("timeout 40 xdotool search --sync --onlyvisible --pid " + pid, &out) || out.empty())
        return fail("the program's window did not show within 40 s");
    if (options.orca && waitForSpoken(std::regex(".* " + word("frame") + ".*"), before, 20000ms) < 0)
        return fail("Orca did not speak the program's window");
    return true;
}

bool DesktopSession::pressKeys(const std::vector<std::string> &keys)
{
    for (const std::string &key : keys) {
        std::size_t released = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = keyReleases;
        }
        std::string out;
        // One at a time, as a user types: each key is its own event with its own speech.
        if (!run("xdotool key --clearmodifiers '" + key + "'", &out))
            return fail("xdotool could not press " + key + " (Debian's package xdotool)");
        if (options.orca && orca > 0)
            waitForKeyHandled(released + 1);
    }
    return true;
}

void DesktopSession::waitForKeyHandled(std::size_t count) const
{
    // The program has the key once Orca has let it through; what the program then does comes
    // to Orca as events, worked through when it falls quiet.
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (keysLogged
            && !changed.wait_for(lock, kPatience, [&] { return keyReleases >= count; }))
            keysLogged = false; // an Orca that logs keys otherwise: only the quiet counts
    }
    waitForSilence(kKeyQuiet, kPatience);
}

template <typename Match>
long DesktopSession::waitFor(Match match, std::size_t from, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex);
    long found = -1;
    const auto heard = [&] {
        for (std::size_t i = from; i < utterances.size(); ++i)
            if (match(utterances[i])) {
                found = long(i);
                return true;
            }
        return false;
    };
    if (changed.wait_for(lock, timeout, heard))
        return found;
    // Past the bound: a busy Orca may still be on its way there; a quiet one has said all.
    const auto last = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        const std::size_t lines = debugLines;
        if (!changed.wait_for(lock, kBusy, [&] { return heard() || debugLines != lines; }))
            return -1;
        if (found >= 0 || std::chrono::steady_clock::now() >= last)
            return found;
    }
}

std::vector<std::string> DesktopSession::spoken() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return utterances;
}

std::size_t DesktopSession::spokenCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return utterances.size();
}

long DesktopSession::waitForSpoken(const std::string &text, std::size_t from,
                                   std::chrono::milliseconds timeout) const
{
    return waitFor([&](const std::string &u) { return u.find(text) != std::string::npos; }, from,
                   timeout);
}

long DesktopSession::waitForSpoken(const std::regex &pattern, std::size_t from,
                                   std::chrono::milliseconds timeout) const
{
    return waitFor([&](const std::string &u) { return std::regex_match(u, pattern); }, from,
                   timeout);
}

void DesktopSession::waitForSilence(std::chrono::milliseconds quiet,
                                    std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        const std::size_t count = debugLines;
        // Each new line starts the quiet period again; if the count stays the same for all of
        // `quiet`, Orca is idle. The caller is not told whether silence or the deadline ended the
        // wait.
        if (!changed.wait_for(lock, quiet, [&] { return debugLines != count; }))
            return;
        if (std::chrono::steady_clock::now() > deadline)
            return;
    }
}

std::string DesktopSession::orcaOutput() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return debugLog;
}

std::chrono::steady_clock::time_point DesktopSession::spokenAt(std::size_t index) const
{
    std::lock_guard<std::mutex> lock(mutex);
    // An index out of range gives the clock's epoch. That includes the -1 of a failed
    // waitForSpoken(), which becomes a huge size_t.
    return index < times.size() ? times[index] : std::chrono::steady_clock::time_point();
}

void DesktopSession::keepOrcaOutput(const std::string &name, bool failed) const
{
    const char *folder = std::getenv("MIRELTA_ORCA_LOG");
    // The variable counts as a request even when it is empty; the file then goes to the working
    // folder.
    if (!failed && !folder)
        return;
    std::string base = name;
    // "tab order/1" becomes "orca-tab-order-1.log". The cast matters because isalnum is undefined
    // for negative values, which a plain char can have.
    for (char &c : base)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    const std::string file = std::string(folder && *folder ? folder : ".") + "/orca-" + base + ".log";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << orcaOutput();
    if (out)
        std::printf("Orca's output: %s\n", file.c_str());
}

bool DesktopSession::run(const std::string &command, std::string *output) const
{
    std::string prefix = "env";
    for (const auto &variable : environment)
        prefix += " '" + variable.first + "=" + variable.second + "'";
    // The command passes through two shells. Each single quote in it becomes '\'' (close, escaped
    // quote, reopen), so the outer shell hands the inner one the text unchanged: echo 'a' arrives
    // as echo 'a'.
    FILE *pipe = popen((prefix + " sh -c '" + [&] {
                           std::string quoted;
                           for (char c : command)
                               quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
                           return quoted;
                       }() + "' 2>/dev/null")
                           .c_str(),
                       "r");
    if (!pipe)
        return false;
    output->clear();
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output->append(buffer, got);
    // Waits for the command to end. Only exit status 0 counts as success, but whatever was printed
    // is in `output` either way.
    return pclose(pipe) == 0;
}

void DesktopSession::stop()
{
    stopChild(program);
    stopOrca();
    stopChild(speech);
    stopChild(windowManager);
    stopChild(launcher);
    stopChild(dbus);
    if (server)
        server->stop();
    server.reset();
    if (!root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        root.clear();
    }
}
