// Whether the program refuses to start for want of a display, and what it says then; the
// runtime folder it makes outside a desktop session, and the signals that end it.
#include "start_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks three start-up helpers: the message given when there is no display, the private runtime
// folder, and the signals that end the event loop. The first two read the environment through a
// lookup function, so the cases supply variables without touching the real ones. The runtime
// folder also writes the real XDG_RUNTIME_DIR, which its fixture saves and restores. The signal
// tests raise real signals in the test process, relying on EndOnSignals to hold them blocked.
// Inner scopes end the helper's life early, so that what its destructor leaves behind can be
// checked.
enum class Says { Nothing, English, Russian };

struct StartCase
{
    const char *name;
    // A name missing from the map is looked up as nullptr, while one mapped to "" is set but
    // empty; the table has cases for both.
    std::map<std::string, std::string> environment;
    std::vector<const char *> arguments; // after the program's name
    Says says;
};

// In PlatformAsAValue, -style takes the next argument as its value, so that -platform is not an
// option and no platform is chosen. For the language, a non-empty LC_ALL outranks LC_MESSAGES,
// which outranks LANG: LC_ALL=C.UTF-8 with a Russian LANG gives English.
const StartCase kCases[] = {
    {"NothingAtAll", {}, {}, Says::English},
    {"OnlyHelp", {}, {"--help"}, Says::English},
    {"EmptyDisplay", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, Says::English},
    {"X11", {{"DISPLAY", ":0"}}, {}, Says::Nothing},
    {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, Says::Nothing},
    {"PlatformByVariable", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, Says::Nothing},
    {"EmptyPlatformVariable", {{"QT_QPA_PLATFORM", ""}}, {}, Says::English},
    {"PlatformArgument", {}, {"-platform", "offscreen"}, Says::Nothing},
    {"PlatformArgumentTwoDashes", {}, {"--platform", "offscreen"}, Says::Nothing},
    {"PlatformArgumentWithoutValue", {}, {"-platform"}, Says::English},
    {"DisplayArgument", {}, {"-display", ":1"}, Says::Nothing},
    {"PlatformAsAValue", {}, {"-style", "-platform"}, Says::English},
    {"RussianLang", {{"LANG", "ru_RU.UTF-8"}}, {}, Says::Russian},
    {"RussianLangHelp", {{"LANG", "ru_RU.UTF-8"}}, {"--help"}, Says::Russian},
    {"RussianMessagesOnly", {{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, {}, Says::Russian},
    {"RussianLcAll", {{"LC_ALL", "ru_UA.UTF-8"}, {"LANG", "C"}}, {}, Says::Russian},
    {"LcAllWinsOverRussianLang", {{"LC_ALL", "C.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, {}, Says::English},
    {"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, {}, Says::Russian},
    {"CLocale", {{"LANG", "C"}}, {}, Says::English},
    {"OtherLanguage", {{"LANG", "de_DE.UTF-8"}}, {}, Says::English},
    {"RussianLangWithDisplay", {{"LANG", "ru_RU.UTF-8"}, {"DISPLAY", ":0"}}, {}, Says::Nothing},
};

void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << c.name;
}

class NoDisplay : public ::testing::TestWithParam<StartCase>
{
protected:
    std::string message() const
    {
        const StartCase &c = GetParam();
        std::vector<const char *> argv = {"mirelta"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // Counted before the terminating null is added, as main() receives it: with --help alone
        // argc is 2 while the vector ends up with three elements.
        const int argc = int(argv.size());
        argv.push_back(nullptr);
        return noDisplayMessage(argc, argv.data(), [&c](const char *name) -> const char * {
            const auto it = c.environment.find(name);
            // The pointer leads into the parameter's own map, which outlives the call.
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
    }
};

TEST_P(NoDisplay, SaysSoInOneLineInTheUsersLanguage)
{
    const std::string text = message();
    switch (GetParam().says) {
    case Says::Nothing:
        // An empty message means the program may start, so the wording checks below do not apply.
        EXPECT_EQ(text, "");
        return;
    case Says::English:
        EXPECT_NE(text.find("no display"), std::string::npos) << text;
        break;
    case Says::Russian:
        EXPECT_NE(text.find("нет дисплея"), std::string::npos) << text;
        break;
    }
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    // rfind() from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(text.rfind("mirelta: ", 0), 0u) << text;
    // The spaces keep the tail of WAYLAND_DISPLAY from passing for a mention of DISPLAY itself.
    EXPECT_NE(text.find(" DISPLAY "), std::string::npos) << text;
    EXPECT_NE(text.find("WAYLAND_DISPLAY"), std::string::npos) << text;
    EXPECT_NE(text.find("xvfb-run"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Start, NoDisplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase> &info) {
                             return std::string(info.param.name);
                         });

// The real XDG_RUNTIME_DIR is what the folder sets; each case puts the test's own back.
class RuntimeFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Kept apart from the value, because an unset variable and an empty one both read back as
        // an empty array, and TearDown() must restore the right one.
        hadVariable = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        saved = qgetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        if (hadVariable)
            qputenv("XDG_RUNTIME_DIR", saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // The environment outside a desktop session: TMPDIR set to the test's folder.
    EnvironmentLookup outsideSession(const char *runtime) const
    {
        // Captured by value, so the pointer from c_str() stays good as long as the lookup itself.
        // The runtime pointer is only copied, so its text must outlive the lookup.
        const std::string base = tmp.path().toStdString();
        return [base, runtime](const char *name) -> const char * {
            if (std::string(name) == "TMPDIR")
                return base.c_str();
            if (std::string(name) == "XDG_RUNTIME_DIR")
                return runtime;
            return nullptr;
        };
    }

    // Hidden entries are listed too, so a leftover whose name starts with a dot still counts.
    QStringList made() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir tmp;
    bool hadVariable = false;
    QByteArray saved;
};

struct RuntimeCase
{
    const char *name;
    const char *variable; // nullptr: unset
    bool makesOne;
};

void PrintTo(const RuntimeCase &c, std::ostream *out)
{
    *out << c.name;
}

class RuntimeFolderChoice : public RuntimeFolder, public ::testing::WithParamInterface<RuntimeCase>
{
};

// Qt treats an empty variable as unset, with the same warning and the same /tmp/runtime-<user>.
TEST_P(RuntimeFolderChoice, MakesAPrivateOneOnlyWhereTheSessionHasNone)
{
    const RuntimeCase &c = GetParam();
    // A marker distinct from what the lookup returns. It must survive where the session has a
    // folder, give way to the new path where one is made, and be gone afterwards.
    qputenv("XDG_RUNTIME_DIR", "before");
    {
        // Lives only in this block, so the checks after it see the state its destructor leaves.
        const PrivateRuntimeFolder folder(outsideSession(c.variable));
        if (!c.makesOne) {
            EXPECT_EQ(folder.path(), "");
            EXPECT_TRUE(made().isEmpty()) << qPrintable(made().join(' '));
            EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("before"));
            // Leaves the whole test: the checks after the block hold only where a folder was made.
            return;
        }
        const QString path = QString::fromStdString(folder.path());
        ASSERT_EQ(made().size(), 1) << qPrintable(made().join(' '));
        EXPECT_EQ(path, tmp.filePath(made().value(0)));
        EXPECT_TRUE(made().value(0).startsWith(QLatin1String("mirelta-runtime-"))) << qPrintable(path);
        struct stat info = {};
        // lstat() does not follow links, so a symbolic link to a directory would fail the next
        // check.
        ASSERT_EQ(lstat(folder.path().c_str(), &info), 0) << qPrintable(path);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // What Qt demands of a runtime folder before it uses one without a warning.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(info.st_uid, getuid());
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray::fromStdString(folder.path()));
    }
    EXPECT_TRUE(made().isEmpty()) << qPrintable(made().join(' '));
    // The variable is removed with the folder; the earlier "before" does not come back.
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, RuntimeFolderChoice,
                         ::testing::Values(RuntimeCase{"Unset", nullptr, true},
                                           RuntimeCase{"Empty", "", true},
                                           RuntimeCase{"SetBySession", "/run/user/1000", false}),
                         [](const ::testing::TestParamInfo<RuntimeCase> &info) {
                             return std::string(info.param.name);
                         });

// Whatever the program's libraries put there goes too, and a link is removed, not followed.
TEST_F(RuntimeFolder, GoesWithEverythingInItButNothingALinkPointsTo)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString kept = outside.filePath(QStringLiteral("kept"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        const PrivateRuntimeFolder folder(outsideSession(nullptr));
        const QDir dir(QString::fromStdString(folder.path()));
        // Nested folders with a file at the bottom make removal recurse; removing an empty
        // directory would not be enough.
        ASSERT_TRUE(dir.mkpath(QStringLiteral("dconf/deeper")));
        QFile socketLike(dir.filePath(QStringLiteral("dconf/deeper/user")));
        ASSERT_TRUE(socketLike.open(QIODevice::WriteOnly));
        socketLike.close();
        // Both links lead to the kept file, one through its folder and one directly, so following
        // either during removal could delete it.
        ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("link-to-folder"))));
        ASSERT_TRUE(QFile::link(kept, dir.filePath(QStringLiteral("link-to-file"))));
    }
    EXPECT_TRUE(made().isEmpty()) << qPrintable(made().join(' '));
    EXPECT_TRUE(QFile::exists(kept));
}

// Where TMPDIR cannot hold it Qt keeps its own fallback; the program still starts.
TEST_F(RuntimeFolder, MakesNothingWhereItCannot)
{
    // Starts from unset, so the check below shows that a failed attempt leaves the variable alone.
    qunsetenv("XDG_RUNTIME_DIR");
    // Names a folder that is never created. The string is declared before the runtime folder
    // because the lookup hands out a pointer into it.
    const std::string missing = tmp.filePath(QStringLiteral("no-such-folder")).toStdString();
    const PrivateRuntimeFolder folder([&missing](const char *name) -> const char * {
        return std::string(name) == "TMPDIR" ? missing.c_str() : nullptr;
    });
    EXPECT_EQ(folder.path(), "");
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    EXPECT_TRUE(made().isEmpty());
}

bool blocked(int signal)
{
    sigset_t mask;
    // With a null set the first argument is ignored: the call changes nothing and only reads the
    // calling thread's mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

struct SignalCase
{
    const char *name;
    int signal;
    // 128 plus the signal number, as shells report it: SIGINT is 2, giving 130; SIGTERM is 15,
    // giving 143; SIGHUP is 1, giving 129.
    int status;
};

void PrintTo(const SignalCase &c, std::ostream *out)
{
    *out << c.name;
}

class EndingSignal : public ::testing::TestWithParam<SignalCase>
{
};

// Each ends the event loop with the status a shell shows for it; the signal is sent to this
// thread, where it waits blocked until the loop reads it.
TEST_P(EndingSignal, EndsTheEventLoopWithItsStatus)
{
    const SignalCase &c = GetParam();
    // Without this, a signal blocked from outside would satisfy the next check whatever
    // EndOnSignals did.
    ASSERT_FALSE(blocked(c.signal)) << "blocked before the test";
    {
        EndOnSignals endOnSignals;
        EXPECT_TRUE(blocked(c.signal));
        endOnSignals.endLoopOf(*QCoreApplication::instance());
        // Raised before exec(), so the signal is already pending when the loop starts.
        raise(c.signal);
        // Ends the loop after ten seconds if the signal is never read, so a failure shows as -1,
        // which no case expects, instead of a hang.
        QTimer::singleShot(10000, QCoreApplication::instance(), [] { QCoreApplication::exit(-1); });
        EXPECT_EQ(QCoreApplication::exec(), c.status);
    }
    EXPECT_FALSE(blocked(c.signal)) << "still blocked after the program's end";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SignalCase{"CtrlC", SIGINT, 130}, SignalCase{"Term", SIGTERM, 143},
                                           SignalCase{"HangUp", SIGHUP, 129}),
                         [](const ::testing::TestParamInfo<SignalCase> &info) {
                             return std::string(info.param.name);
                         });

// A signal that comes while the program ends is dropped, not delivered once unblocked.
TEST(EndOnSignals, ASecondSignalWhileEndingDoesNotKill)
{
    {
        // endLoopOf() is not called, so no loop reads the signals and both are still pending when
        // the destructor runs. Unblocking them undiscarded would let their default action kill the
        // test process, so reaching the check below is itself part of the result.
        EndOnSignals endOnSignals;
        raise(SIGINT);
        raise(SIGTERM);
    }
    EXPECT_FALSE(blocked(SIGINT));
}

// A process the program starts can be ended by the same signals.
TEST(EndOnSignals, AChildGetsTheSignalsBack)
{
    // Must exist before fork(): a child inherits the signal mask of the thread that forks, so the
    // signals would start out blocked there.
    EndOnSignals endOnSignals;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, and _exit() keeps it from running the exit
    // handlers and flushing the buffers it copied from the test process.
    if (child == 0)
        _exit(blocked(SIGINT) || blocked(SIGTERM) || blocked(SIGHUP) ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status exists only if the child ended by itself; one killed by a signal stops here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child still blocks an ending signal";
}

} // namespace
