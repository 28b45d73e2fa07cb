#pragma once

#include "xvfb_server.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A desktop of the test's own, as a blind user has it: an X server, a D-Bus session bus,
// the AT-SPI bus with its address on the root window (as a desktop session publishes it),
// openbox, and, when asked, Orca speaking through speech-dispatcher's silent dummy module,
// all in a private HOME and runtime folder. The program runs on it as a user starts it;
// keys reach it through the X server (xdotool). What Orca spoke is read from its debug
// output, which comes through a pseudo-terminal (its debug file is buffered otherwise).
//
// Every process runs in a process group of its own and ends with the session, or with
// the test process; the private folders go with the session.
//
// A loaded machine slows Orca down by seconds, tens of seconds where a key event's D-Bus
// call to it times out. So each key pressed waits until Orca has handled it and worked its
// queue through, and every wait for words polls up to a generous bound: a test that hears
// what it expects goes on at once, one that never hears it still fails.
class DesktopSession
{
public:
    struct Options
    {
        int dpi = 96;
        bool orca = true;
        // Set for the program only, e.g. {"QT_SCALE_FACTOR", "1.04"}.
        std::vector<std::pair<std::string, std::string>> programEnvironment;
        // The whole session's locale, Orca's own words included: "C.UTF-8", or
        // "ru_RU.UTF-8", which the session builds for itself (the machine needs none but
        // Debian's locale sources). By default MIRELTA_ORCA_LOCALE, else C.UTF-8.
        std::string locale = defaultLocale();
    };
    static std::string defaultLocale();

    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // Starts everything up to Orca saying it is on; false with the reason in error().
    bool start(const Options &options);
    // Starts the program and waits until Orca (or, without Orca, the window manager) has
    // its main window; false with the reason in error().
    bool startProgram(const std::string &program);
    void stop();

    const std::string &error() const { return failure; }
    // The program's process, once started; -1 before.
    pid_t programPid() const { return program; }
    const std::string &display() const { return server ? server->display() : noDisplay; }
    // The private folder everything of the session lives in.
    const std::string &folder() const { return root; }

    // Keys as xdotool names them ("Tab", "ctrl+Return", "Home"), one after the other, each
    // once Orca has handled the one before and has gone quiet.
    bool pressKeys(const std::vector<std::string> &keys);

    // Everything Orca spoke so far, one utterance a line, in order.
    std::vector<std::string> spoken() const;
    // How many utterances there are so far: where to look from for what comes next.
    std::size_t spokenCount() const;
    // Waits until an utterance from index `from` on contains `text`; returns its index, or
    // -1 when none came within the timeout. The timeout is what an idle machine needs: a
    // busy one gets up to patience() more while Orca is still at work (its output growing),
    // so a quiet Orca that said something else ends the wait in time.
    long waitForSpoken(const std::string &text, std::size_t from,
                       std::chrono::milliseconds timeout) const;
    // The same for an utterance that the pattern matches in whole.
    long waitForSpoken(const std::regex &pattern, std::size_t from,
                       std::chrono::milliseconds timeout) const;
    // Waits until Orca has been idle for `quiet` (nothing spoken, nothing logged: its
    // queue of events worked through), at most `timeout`.
    void waitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) const;
    // All of Orca's debug output so far (the latest few megabytes).
    std::string orcaOutput() const;
    // Keeps all of Orca's output for a closer look, when `failed` or when MIRELTA_ORCA_LOG names
    // a folder: in orca-<name>.log there (the name's other characters than letters and digits
    // as dashes), or in the working folder (under CTest the build's
    // tests folder). Prints where it went.
    void keepOrcaOutput(const std::string &name, bool failed) const;
    // When utterance `index` came, on the steady clock.
    std::chrono::steady_clock::time_point spokenAt(std::size_t index) const;

    // The major version of the Orca that runs (43 on Debian 12, 48 on Debian 13); 0 before.
    int orcaVersion() const { return orcaMajor; }
    // Whether the session speaks Russian (its locale ru_*).
    bool russian() const { return options.locale.rfind("ru", 0) == 0; }
    // A word of Orca's own in the session's language, as a pattern that matches what Orca 43
    // and 48 say: "push button" gives "(push )?button" or "(нажимаемая )?кнопка", "page tab"
    // "page tab" or "вкладка страницы". The English words are those of the C locale.
    std::string word(const std::string &english) const;
    // The longest a session waits for Orca beyond an idle machine's bound.
    static std::chrono::milliseconds patience();

    // Runs a command of the session's (with its DISPLAY, buses and HOME) and returns its
    // standard output; false if it failed.
    bool run(const std::string &command, std::string *output) const;

private:
    bool fail(const std::string &reason);
    bool startBus();
    bool publishBusAddress();
    bool startWindowManager();
    bool startSpeech();
    bool startOrca();
    enum class Started { On, BesideAnother, Failed };
    Started launchOrca();
    void stopOrca();
    bool buildLocale();
    void readOrca();
    // Waits, up to patience(), until Orca has logged `count` key releases and then been
    // quiet for a moment.
    void waitForKeyHandled(std::size_t count) const;
    // Waits for a match from `from` on: the bound, then while Orca keeps working up to
    // patience() more. The index, or -1.
    template <typename Match>
    long waitFor(Match match, std::size_t from, std::chrono::milliseconds timeout) const;
    // outputFd, unless -1, becomes the child's standard output, and its standard error
    // too unless errorFd says otherwise.
    pid_t startInSession(const std::vector<std::string> &args, int outputFd,
                         const std::vector<std::pair<std::string, std::string>> &extra,
                         int errorFd = -1);

    Options options;
    std::string failure;
    std::string root;
    std::string noDisplay;
    std::unique_ptr<XvfbServer> server;
    std::vector<std::pair<std::string, std::string>> environment;
    pid_t dbus = -1;
    pid_t launcher = -1;
    pid_t windowManager = -1;
    pid_t speech = -1;
    pid_t orca = -1;
    int orcaMajor = 0;
    std::vector<std::string> orcaPrefix; // Orca's own process namespace, where it can have one
    pid_t program = -1;
    int orcaTerminal = -1;
    std::thread reader;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::string> utterances;
    std::vector<std::chrono::steady_clock::time_point> times;
    std::string debugLog; // all of Orca's output, for a failing test's message
    std::size_t debugLines = 0;
    std::size_t keyReleases = 0; // the key releases Orca has logged
    mutable bool keysLogged = true; // false once a key went by without Orca logging it
};
