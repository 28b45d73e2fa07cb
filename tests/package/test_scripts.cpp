// The set-up scripts a newcomer meets first: what install-deps tells a normal user to run,
// which packages it knows, scripts/run without a display and under xvfb-run, scripts/build's
// configure errors, and every message of theirs in the user's language.
#include "package_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

enum class Language { English, Russian };

// The messages' language chosen as a user's locale chooses it: by LANG, with LC_ALL and
// LC_MESSAGES unset (runCommand would otherwise set LC_ALL). No Russian locale need exist.
QProcessEnvironment inLanguage(QProcessEnvironment environment, Language language)
{
    // All four go first, so that nothing inherited from the tester's session outranks the LANG set
    // below. LANGUAGE is among them because gettext consults it before LANG.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"),
                       language == Language::Russian ? QStringLiteral("ru_RU.UTF-8") : QStringLiteral("C.UTF-8"));
    return environment;
}

CommandResult runIn(Language language, const QString &program, const QStringList &arguments,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                    int timeoutSeconds = 300)
{
    return runCommand(QStringLiteral("/usr/bin/env"), QStringList{QStringLiteral("-u"), QStringLiteral("LC_ALL"), program} + arguments,
                      inLanguage(environment, language), timeoutSeconds);
}

// install-deps run as a normal user on a system where no package is installed: dpkg-query,
// id and (when present) sudo are stand-ins, and PATH holds nothing else.
struct UserSystem
{
    // With false no sudo is written at all, so the script cannot find one, and sudoListStatus
    // plays no part.
    bool sudoInstalled;
    const char *groups;     // id -nG
    int sudoListStatus;     // sudo -n -l
};

bool writeScript(const QString &path, const QString &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
    // Closed before it can be run: this flushes the text, and Linux refuses to execute a file that
    // is still open for writing.
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Builds the system described by UserSystem in a temporary folder, runs install-deps there and
// returns what it said. The variables are "NAME=value" strings added to an otherwise bare
// environment. The folder goes when the function returns, by which time the script has ended.
CommandResult installDepsAsUser(const UserSystem &system, const QString &set, Language language = Language::English,
                                const QStringList &variables = QStringList())
{
    QTemporaryDir bin;
    CommandResult failed;
    if (!bin.isValid()
        || !writeScript(bin.filePath(QStringLiteral("dpkg-query")), QStringLiteral("exit 1"))
        || !writeScript(bin.filePath(QStringLiteral("id")),
                        QStringLiteral("case \"$1\" in -u) echo 1000 ;; -nG) echo '%1' ;; *) echo user ;; esac")
                            .arg(QLatin1String(system.groups)))
        || (system.sudoInstalled
            && !writeScript(bin.filePath(QStringLiteral("sudo")),
                            QStringLiteral("[ \"$1 $2\" = '-n -l' ] && exit %1\nexit 1").arg(system.sudoListStatus)))) {
        // Reported through the output, so that a caller's failed check prints the reason.
        failed.output = QStringLiteral("cannot write the stand-in commands");
        return failed;
    }
    // Starts empty rather than from the system's environment: a DISPLAY of the tester's own would
    // change which packages the run set holds.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin.path());
    // Split at the first '=' only: "DISPLAY=:0" gives the name DISPLAY and the value ":0", and a
    // further '=' would stay in the value.
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return runIn(language, QStringLiteral("/bin/bash"), {sourceRoot() + QStringLiteral("/scripts/install-deps"), set},
                 environment);
}

// The packages install-deps says are missing: with none installed, its whole set.
QStringList packageSet(const QString &set, const QStringList &variables = QStringList())
{
    // Asked in English whatever the tester's locale, since the pattern below matches the English
    // sentence.
    const CommandResult told = installDepsAsUser({false, "user", 1}, set, Language::English, variables);
    // With MultilineOption the '$' stops at the end of that line, so "which are not installed:
    // cmake g++" yields {cmake, g++} and not the instructions after it. If the sentence is absent
    // the result is an empty list, which callers must not take for a good answer.
    const QRegularExpression missing(QStringLiteral("which are not installed: (.*)$"),
                                     QRegularExpression::MultilineOption);
    return missing.match(told.output).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct SudoCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    const char *name;
    UserSystem system;
    // Which of the two commands is expected: the sudo form if true, the su form if false.
    bool offersSudo;
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages; without it a
// failing case would be shown as raw bytes.
void PrintTo(const SudoCase &c, std::ostream *out)
{
    *out << c.name;
}

class InstallDepsAsUser : public ::testing::TestWithParam<SudoCase>
{
};

// Each check compares "is it in the output" with the expected answer, so a case fails both when
// the right command is missing and when the other one is printed beside it.
TEST_P(InstallDepsAsUser, PrintsTheCommandThisUserCanRunAndStops)
{
    const SudoCase &c = GetParam();
    const CommandResult told = installDepsAsUser(c.system, QStringLiteral("run"));
    // Not 0, although the advice was printed: nothing has been installed, and a calling script
    // must not carry on.
    EXPECT_EQ(told.exitCode, 1) << qPrintable(told.output);
    const QString sudoForm = QStringLiteral("  sudo apt-get update && sudo apt-get install -y --no-install-recommends ");
    const QString suForm = QStringLiteral("  su -c 'apt-get update && apt-get install -y --no-install-recommends ");
    EXPECT_EQ(told.output.contains(sudoForm), c.offersSudo) << qPrintable(told.output);
    EXPECT_EQ(told.output.contains(suForm), !c.offersSudo) << qPrintable(told.output);
    // The spaces around the names make this a match of whole words. It also fixes their order,
    // side by side and with another word after them, so reordering the package list fails here.
    EXPECT_TRUE(told.output.contains(QLatin1String(" qtbase5-dev libqwt-qt5-dev "))) << qPrintable(told.output);
}

// Chosen around the two ways to be allowed sudo. "sudoers-not" contains the letters of the group
// sudo without being it, which catches a search by substring; the last user is in no such group,
// but sudo -n -l succeeds for them.
INSTANTIATE_TEST_SUITE_P(
    Systems, InstallDepsAsUser,
    ::testing::Values(SudoCase{"NoSudoInstalled", {false, "user users", 1}, false},
                      SudoCase{"MemberOfGroupSudo", {true, "user cdrom sudo audio", 1}, true},
                      SudoCase{"SudoInstalledButNotForThisUser", {true, "user sudoers-not audio", 1}, false},
                      SudoCase{"SudoersRuleOfItsOwn", {true, "user", 0}, true}),
    [](const ::testing::TestParamInfo<SudoCase> &info) { return std::string(info.param.name); });

// scripts/package installs its build dependencies through install-deps: every one that
// debian/control names, and build-essential, which dpkg-buildpackage adds to them.
TEST(InstallDeps, PackageSetHoldsEveryBuildDependency)
{
    const QStringList set = packageSet(QStringLiteral("package"));
    const QString control = readTextFile(sourceRoot() + QStringLiteral("/debian/control"));
    // Takes the rest of the field's first line and each following line that begins with a space or
    // tab, which is how a control file continues a field. Given "Build-Depends: cmake,", then "
    // g++", then "Standards-Version: 4", it captures the first two lines and stops at the third.
    const QRegularExpression field(QStringLiteral("^Build-Depends:((?:.*\\n?)(?:^[ \\t].*\\n?)*)"),
                                   QRegularExpression::MultilineOption);
    const QString depends = field.match(control).captured(1);
    // Without this a pattern that matched nothing would leave only build-essential to look for,
    // and the test would pass having compared almost nothing.
    ASSERT_FALSE(depends.trimmed().isEmpty()) << qPrintable(control);
    QStringList needed = {QStringLiteral("build-essential")};
    // Splitting at '|' as well as ',' asks for each alternative of a dependency, not just one of
    // them. The first word of an item is its name: "cmake (>= 3.18)" gives "cmake".
    for (const QString &item : depends.split(QRegularExpression(QStringLiteral("[,|]")))) {
        QString name = item.trimmed().section(QLatin1Char(' '), 0, 0);
        // debhelper-compat is a virtual package that debhelper provides, so the set is searched
        // for the real one.
        if (name == QLatin1String("debhelper-compat"))
            name = QStringLiteral("debhelper");
        // A comma at the end of the field leaves an empty item behind.
        if (!name.isEmpty())
            needed << name;
    }
    for (const QString &name : needed)
        EXPECT_TRUE(set.contains(name)) << qPrintable(name) << " is not in: " << qPrintable(set.join(' '));
}

// A user with a display of their own is not asked for what xvfb-run needs; without one it
// comes with the run packages, so that "xvfb-run scripts/run" works once they are in.
TEST(InstallDeps, RunSetHasXvfbOnlyWithoutADisplay)
{
    const QStringList headless = {QStringLiteral("xvfb"), QStringLiteral("xauth")};
    // Either variable alone must be enough to count as a display.
    for (const QStringList &display : {QStringList{QStringLiteral("DISPLAY=:0")},
                                       QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-0")}}) {
        const QStringList set = packageSet(QStringLiteral("run"), display);
        // Guards the checks below, which an empty set would satisfy.
        ASSERT_TRUE(set.contains(QLatin1String("qtbase5-dev"))) << qPrintable(set.join(' '));
        for (const QString &name : headless)
            EXPECT_FALSE(set.contains(name)) << qPrintable(display.join(' ')) << ": " << qPrintable(set.join(' '));
    }
    const QStringList without = packageSet(QStringLiteral("run"));
    for (const QString &name : headless)
        EXPECT_TRUE(without.contains(name)) << qPrintable(without.join(' '));
    // The other two sets do not follow the display: package is asked without one and still leaves
    // these out, test is asked with one and still has them.
    for (const QString &name : headless) {
        EXPECT_FALSE(packageSet(QStringLiteral("package")).contains(name));
        EXPECT_TRUE(packageSet(QStringLiteral("test"), {QStringLiteral("DISPLAY=:0")}).contains(name));
    }
}

// The README names, in backquotes, every package install-deps may install.
TEST(InstallDeps, ReadmeNamesEveryPackage)
{
    const QStringList set = packageSet(QStringLiteral("test"));
    // An empty or badly parsed set would let the loop below check nothing and pass.
    ASSERT_GT(set.size(), 10) << qPrintable(set.join(' '));
    const QString readme = readTextFile(sourceRoot() + QStringLiteral("/README.md"));
    // The backquotes on both sides demand the whole name: `cmake-data` in the text would not do
    // for cmake.
    for (const QString &name : set)
        EXPECT_TRUE(readme.contains(QLatin1Char('`') + name + QLatin1Char('`'))) << qPrintable(name);
}

TEST(ScriptsRun, WithoutADisplaySaysSoInOneLine)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes with the two display variables because a platform such as offscreen
    // lets a Qt program start without any display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const CommandResult run = runCommand(sourceRoot() + QStringLiteral("/scripts/run"), {}, environment, 600);
    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
    // Trimming keeps the final newline from counting as a second line. Splitting empty text also
    // gives one (empty) entry, so it is the text check below, not the count, that notices a silent
    // script.
    const QStringList lines = run.output.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 1) << qPrintable(run.output);
    EXPECT_TRUE(lines.value(0).contains(QLatin1String("no display"))) << qPrintable(run.output);
}

// A configure failure has an exit code of its own, so that scripts/test names it.
TEST(ScriptsBuild, ReportsAFailedConfigureAsSuch)
{
    // A fresh folder, since CMake remembers the compiler of a build folder it has configured
    // before.
    QTemporaryDir build;
    ASSERT_TRUE(build.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRELTA_BUILD_DIR"), build.path());
    // A path inside the folder just created, so no such compiler can exist on any machine.
    const QStringList arguments = {QStringLiteral("app"), QStringLiteral("-DCMAKE_CXX_COMPILER=")
                                                              + build.filePath(QStringLiteral("no-such-c++"))};
    const CommandResult built = runCommand(sourceRoot() + QStringLiteral("/scripts/build"), arguments, environment);
    EXPECT_EQ(built.exitCode, 3) << qPrintable(built.output);
    EXPECT_TRUE(built.output.contains(QLatin1String("cmake could not configure"))) << qPrintable(built.output);
}

// The scripts choose their language as the program does: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty.
struct LocaleCase
{
    const char *name;
    // Name and value pairs. An empty value is passed on as set but empty, which differs from
    // leaving the variable out.
    std::vector<std::pair<const char *, const char *>> variables;
    Language says;
};

void PrintTo(const LocaleCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScriptLanguage : public ::testing::TestWithParam<LocaleCase>
{
};

TEST_P(ScriptLanguage, FollowsTheLocaleOfMessages)
{
    const LocaleCase &c = GetParam();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // env -u LC_ALL takes away what runCommand would add. A case with an LC_ALL of its own must
    // not have that, or env would delete the very value under test, the empty one included.
    QStringList unset = {QStringLiteral("-u"), QStringLiteral("LC_ALL")};
    for (const auto &variable : c.variables) {
        environment.insert(QString::fromLatin1(variable.first), QString::fromLatin1(variable.second));
        if (std::string(variable.first) == "LC_ALL")
            unset.clear();
    }
    // The word "bash" after the -c text becomes $0 and the path of messages.sh becomes $1. Passed
    // as an argument, the path needs no quoting inside the command.
    const CommandResult said = runCommand(
        QStringLiteral("/usr/bin/env"),
        unset + QStringList{QStringLiteral("/bin/bash"), QStringLiteral("-c"),
                            QStringLiteral("source \"$1\" && say English Русский"), QStringLiteral("bash"),
                            sourceRoot() + QStringLiteral("/scripts/messages.sh")},
        environment);
    EXPECT_EQ(said.exitCode, 0) << qPrintable(said.output);
    // Before it bash may warn of a Russian LC_ALL that this system has not generated.
    const QString line = said.output.trimmed().section(QLatin1Char('\n'), -1);
    EXPECT_EQ(line, c.says == Language::Russian ? QStringLiteral("Русский") : QStringLiteral("English"))
        << qPrintable(said.output);
}

// The rows check the order of the three variables from both sides: each higher one turns Russian
// on over a lower one and, in another row, off. ru_UA counts as Russian just as ru_RU does, so the
// country does not decide.
INSTANTIATE_TEST_SUITE_P(
    Locales, ScriptLanguage,
    ::testing::Values(LocaleCase{"NoLocaleAtAll", {}, Language::English},
                      LocaleCase{"CLocale", {{"LANG", "C"}}, Language::English},
                      LocaleCase{"OtherLanguage", {{"LANG", "de_DE.UTF-8"}}, Language::English},
                      LocaleCase{"RussianLang", {{"LANG", "ru_RU.UTF-8"}}, Language::Russian},
                      LocaleCase{"RussianMessagesOnly", {{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, Language::Russian},
                      LocaleCase{"EnglishMessagesInRussia", {{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "C.UTF-8"}}, Language::English},
                      LocaleCase{"RussianLcAll", {{"LC_ALL", "ru_UA.UTF-8"}, {"LANG", "C"}}, Language::Russian},
                      LocaleCase{"LcAllWinsOverRussianLang", {{"LC_ALL", "C.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, Language::English},
                      LocaleCase{"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, Language::Russian}),
    [](const ::testing::TestParamInfo<LocaleCase> &info) { return std::string(info.param.name); });

// Stand-in commands in a folder put before the real PATH.
class StandIns
{
public:
    // False if the temporary folder could not be created or the command not written; scenarios
    // then give up before running the script.
    bool add(const QString &name, const QString &body)
    {
        return bin.isValid() && writeScript(bin.filePath(name), body);
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        return environment;
    }

private:
    // Deleted with the object, so a StandIns must stay alive until the script that uses it has
    // ended.
    QTemporaryDir bin;
};

// ctest as scripts/test asks it: the run (which writes the log), the list, the commands.
const char kPassingCtest[] =
    "case \"$*\" in\n"
    "  *' -N -V'*) echo '1: Test command: /b/tests/test_model'; echo '2: Test command: /b/tests/test_model \"--x\"' ;;\n"
    "  *' -N'*) echo 'Total Tests: 2' ;;\n"
    "  *) mkdir -p \"$2/Testing/Temporary\"\n"
    "     printf '[  PASSED  ] 7 tests.\\n[  PASSED  ] 5 tests.\\n' > \"$2/Testing/Temporary/LastTest.log\" ;;\n"
    "esac";
// Behaves the same for any arguments and exits with 8, as ctest does when tests fail. Its second
// argument must be the build folder. The area "model" from one log and the test name from the
// other make up the expected "model: Trial.Bound".
const char kFailingCtest[] =
    "mkdir -p \"$2/Testing/Temporary\"\n"
    "printf '1/2 Testing: model\\n[  FAILED  ] Trial.Bound (1 ms)\\n' > \"$2/Testing/Temporary/LastTest.log\"\n"
    "echo '1:model' > \"$2/Testing/Temporary/LastTestsFailed.log\"\n"
    "exit 8";

// One situation a script speaks in, run in the given language; the folder is the case's own.
using Scenario = std::function<CommandResult(Language, const QTemporaryDir &)>;

// id prints 0 for any arguments, which takes the script down its root path, and apt-get succeeds
// without doing anything, so no package is really installed.
CommandResult installDepsAsRoot(Language language, const QTemporaryDir &)
{
    StandIns standIns;
    if (!standIns.add(QStringLiteral("dpkg-query"), QStringLiteral("exit 1"))
        || !standIns.add(QStringLiteral("id"), QStringLiteral("echo 0"))
        || !standIns.add(QStringLiteral("apt-get"), QStringLiteral("exit 0")))
        return CommandResult();
    return runIn(language, sourceRoot() + QStringLiteral("/scripts/install-deps"), {QStringLiteral("run")},
                 standIns.environment());
}

// "everything" is not the name of a package set.
CommandResult installDepsUsage(Language language, const QTemporaryDir &)
{
    return runIn(language, sourceRoot() + QStringLiteral("/scripts/install-deps"), {QStringLiteral("everything")});
}

CommandResult runWithoutDisplay(Language language, const QTemporaryDir &)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return runIn(language, sourceRoot() + QStringLiteral("/scripts/run"), {}, environment, 600);
}

// The folder is new for each language, so the second run configures from nothing too and fails in
// the same way.
CommandResult buildConfigureFails(Language language, const QTemporaryDir &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRELTA_BUILD_DIR"), folder.path());
    return runIn(language, sourceRoot() + QStringLiteral("/scripts/build"),
                 {QStringLiteral("app"), QStringLiteral("-DCMAKE_CXX_COMPILER=") + folder.filePath(QStringLiteral("no-such-c++"))},
                 environment);
}

CommandResult packageBuildFails(Language language, const QTemporaryDir &folder)
{
    StandIns standIns;
    if (!standIns.add(QStringLiteral("dpkg-buildpackage"), QStringLiteral("exit 1")))
        return CommandResult();
    QProcessEnvironment environment = standIns.environment();
    environment.insert(QStringLiteral("MIRELTA_PACKAGE_DIR"), folder.path());
    return runIn(language, sourceRoot() + QStringLiteral("/scripts/package"), {}, environment);
}

// scripts/test with stand-ins for cmake and ctest: its stages and verdict without a build.
CommandResult testWith(Language language, const QTemporaryDir &folder, const QString &cmake, const char *ctest)
{
    StandIns standIns;
    if (!standIns.add(QStringLiteral("cmake"), cmake) || !standIns.add(QStringLiteral("ctest"), QString::fromLatin1(ctest)))
        return CommandResult();
    QProcessEnvironment environment = standIns.environment();
    environment.insert(QStringLiteral("MIRELTA_BUILD_DIR"), folder.path());
    // Leaves out the sanitizer suites and the fuzz run; the verdict then says so, naming these
    // settings.
    environment.insert(QStringLiteral("MIRELTA_SKIP_SANITIZE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MIRELTA_FUZZ_SECONDS"), QStringLiteral("0"));
    return runIn(language, sourceRoot() + QStringLiteral("/scripts/test"), {}, environment);
}

struct MessageCase
{
    const char *name;
    Scenario scenario;
    // The same for both languages: only the words may change with the locale.
    int exitCode;
    std::vector<const char *> english; // pieces of its lines
    // No piece may be text that both languages print, because each list must also be absent from
    // the other language's output. "sudo apt-get update" alone would fail; with the translated
    // sentence before it, it tells the two apart.
    std::vector<const char *> russian;
};

void PrintTo(const MessageCase &c, std::ostream *out)
{
    *out << c.name;
}

const MessageCase kMessageCases[] = {
    {"InstallDepsForAUserWithoutSudo",
     [](Language language, const QTemporaryDir &) { return installDepsAsUser({false, "user", 1}, QStringLiteral("run"), language); },
     1,
     {"Mirelta needs these Debian packages, which are not installed: cmake ",
      "Install them as root (sudo is not open to this user here; su asks for root's password):",
      "then run this again."},
     {"Для Mirelta нужны пакеты Debian, которые не установлены: cmake ",
      "Установите их от имени root (sudo этому пользователю здесь недоступен; su спросит пароль root):",
      "После этого запустите скрипт ещё раз."}},
    {"InstallDepsForAUserWithSudo",
     [](Language language, const QTemporaryDir &) {
         return installDepsAsUser({true, "user sudo", 1}, QStringLiteral("run"), language);
     },
     1,
     {"Mirelta needs these Debian packages", "Install them with:\n  sudo apt-get update", "then run this again."},
     {"Для Mirelta нужны пакеты Debian", "Установите их командой:\n  sudo apt-get update", "После этого запустите скрипт ещё раз."}},
    {"InstallDepsAsRoot", installDepsAsRoot, 0, {"Installing: cmake "}, {"Устанавливаются пакеты: cmake "}},
    {"InstallDepsUsage", installDepsUsage, 2, {"usage: "}, {"использование: "}},
    {"RunWithoutADisplay", runWithoutDisplay, 1,
     {"scripts/run: no display (DISPLAY and WAYLAND_DISPLAY are unset)", "or as xvfb-run scripts/run"},
     {"scripts/run: нет экрана (DISPLAY и WAYLAND_DISPLAY не заданы)", "или командой xvfb-run scripts/run"}},
    {"BuildConfigureFails", buildConfigureFails, 3, {"scripts/build: cmake could not configure "},
     {"scripts/build: cmake не смог настроить сборку в "}},
    {"PackageBuildFails", packageBuildFails, 1,
     {"Building the package in ", "scripts/package: dpkg-buildpackage failed (its output is above"},
     {"Пакет собирается в ", "scripts/package: dpkg-buildpackage не смог собрать пакет (его вывод выше"}},
    {"TestPasses",
     [](Language language, const QTemporaryDir &folder) {
         // The expected figures follow from kPassingCtest: 7 and 5 passed tests add up to 12, the
         // two commands both run test_model and so make one area, and "Total Tests: 2" gives the
         // two CTest runs.
         return testWith(language, folder, QStringLiteral("exit 0"), kPassingCtest);
     },
     0,
     {"=== Release build and tests ===", "=== Verdict ===",
      "Release suite: 12 tests in 1 areas (2 CTest runs) passed, ",
      "Sanitizer suite: skipped (MIRELTA_SKIP_SANITIZE=1)",
      "ThreadSanitizer suite: skipped (MIRELTA_SKIP_SANITIZE=1)", "Fuzz run: skipped (MIRELTA_FUZZ_SECONDS=0)",
      "Tests: 12 passed, 0 failed"},
     {"=== Сборка Release и тесты ===", "=== Итог ===",
      "Набор Release: пройдено тестов: 12, областей: 1 (запусков CTest: 2), ",
      "Набор с санитайзерами: пропущен (MIRELTA_SKIP_SANITIZE=1)",
      "Набор с ThreadSanitizer: пропущен (MIRELTA_SKIP_SANITIZE=1)", "Фаззинг: пропущен (MIRELTA_FUZZ_SECONDS=0)",
      "Тесты: пройдено 12, не прошло 0"}},
    {"TestSuiteFails",
     [](Language language, const QTemporaryDir &folder) {
         // cmake succeeds here, so the failure can only come from ctest's results.
         return testWith(language, folder, QStringLiteral("exit 0"), kFailingCtest);
     },
     1,
     {"Release suite: these failed:\n  model: Trial.Bound", "Release suite: FAILED (the failing areas' output is above"},
     {"Набор Release: не прошли:\n  model: Trial.Bound", "Набор Release: ОШИБКА (вывод непрошедших областей выше"}},
    {"TestBuildFails",
     [](Language language, const QTemporaryDir &folder) {
         // This ctest would report success if it were reached, so the failed verdict must come
         // from cmake.
         return testWith(language, folder, QStringLiteral("exit 1"), kPassingCtest);
     },
     1,
     {"Release build: FAILED (cmake could not configure "},
     {"Сборка Release: ОШИБКА (cmake не смог настроить сборку в "}},
};

class ScriptMessages : public ::testing::TestWithParam<MessageCase>
{
};

// Each message in Russian under a Russian locale and in English otherwise, whole: no English
// line is left among the Russian ones.
TEST_P(ScriptMessages, SpeakTheUsersLanguage)
{
    const MessageCase &c = GetParam();
    for (const Language language : {Language::English, Language::Russian}) {
        // Created inside the loop, so that the second language finds no files left by the first.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const CommandResult said = c.scenario(language, folder);
        const bool russian = language == Language::Russian;
        SCOPED_TRACE(russian ? "Russian" : "English");
        EXPECT_EQ(said.exitCode, c.exitCode) << qPrintable(said.output);
        for (const char *piece : russian ? c.russian : c.english)
            EXPECT_TRUE(said.output.contains(QString::fromUtf8(piece))) << piece << " not in:\n" << qPrintable(said.output);
        // The other half of the check: a line left untranslated, or printed in both languages,
        // shows up here.
        for (const char *piece : russian ? c.english : c.russian)
            EXPECT_FALSE(said.output.contains(QString::fromUtf8(piece))) << piece << " in:\n" << qPrintable(said.output);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptMessages, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

// Where Ctrl+C in a terminal goes: the foreground process group, here a group of its own.
class Foreground : public QProcess
{
protected:
    // Runs in the child between fork and exec, so the new group exists before xvfb-run starts any
    // process of its own. Those inherit it, its id is the child's process id, and a signal to the
    // group reaches them all without touching the test.
    void setupChildProcess() override { setpgid(0, 0); }
};

// "xvfb-run scripts/run" as the README has it, outside a desktop session (no runtime folder):
// one line says where the window is and how to end it, and Ctrl+C ends it leaving nothing
// behind in TMPDIR, without Qt's runtime-folder warning.
TEST(ScriptsRun, UnderXvfbRunSaysHowToEndItAndCtrlCLeavesNothing)
{
    for (const Language language : {Language::English, Language::Russian}) {
        const bool russian = language == Language::Russian;
        SCOPED_TRACE(russian ? "Russian" : "English");
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        QProcessEnvironment environment = inLanguage(QProcessEnvironment::systemEnvironment(), language);
        // XAUTHORITY and XDG_RUNTIME_DIR belong to a desktop session too; left in place, they
        // would hide how the script copes without one.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XAUTHORITY"})
            environment.remove(QString::fromLatin1(name));
        // Gives the run a temporary folder of its own, so that whatever is still in it at the end
        // was left by this run.
        environment.insert(QStringLiteral("TMPDIR"), tmp.path());
        // Points the script at the build these tests belong to instead of a separate build folder.
        environment.insert(QStringLiteral("MIRELTA_BUILD_DIR"), QStringLiteral(MIRELTA_BINARY_ROOT));
        Foreground run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // "-a" finds a free display by the lock files in this system's /tmp; another root
        // on the machine (a fresh system's chroot) has its own, so each run starts its search
        // elsewhere.
        const QString firstDisplay = QString::number(100 + getpid() % 800);
        // The search starts between 100 and 899, depending on this test's process id: for 12345,
        // 12345 % 800 is 345, so it begins at display 445.
        run.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-n"), firstDisplay,
                                               sourceRoot() + QStringLiteral("/scripts/run")});
        ASSERT_TRUE(run.waitForStarted(10000)) << qPrintable(run.errorString());
        // The group's id, taken while it runs: kill(-0) would be this test's own group.
        const pid_t group = pid_t(run.processId());
        // The signals below go to -group, so 0 must never get that far.
        ASSERT_GT(group, 0);
        // Ends in a newline, so the loop below waits for the complete line.
        const QString line = QString::fromUtf8(
            russian ? "scripts/run: окно открыто на невидимом экране xvfb-run, поэтому его не видно; Ctrl+C завершает программу\n"
                    : "scripts/run: the window is on xvfb-run's invisible display, so nothing shows; Ctrl+C ends the program\n");
        QString output;
        QElapsedTimer waited;
        waited.start();
        // Ends when the line has come, when the process has, or after five minutes. Each read
        // waits at most a second, so the other two conditions are looked at again even while the
        // script is silent.
        while (!output.contains(line) && run.state() == QProcess::Running && waited.elapsed() < 300000) {
            run.waitForReadyRead(1000);
            output += QString::fromUtf8(run.readAll());
        }
        // Time for the program to reach its window before the key.
        run.waitForFinished(3000);
        // Recorded before the signal: a program that had already ended by itself would otherwise
        // look as if Ctrl+C had worked.
        const bool stillRunning = run.state() == QProcess::Running;
        if (stillRunning)
            kill(-group, SIGINT);
        const bool ended = run.waitForFinished(30000);
        // SIGKILL goes to the whole group, so that a display server or program that ignored the
        // interrupt does not outlive the test.
        if (!ended) {
            kill(-group, SIGKILL);
            run.waitForFinished(5000);
        }
        output += QString::fromUtf8(run.readAll());
        EXPECT_TRUE(output.contains(line)) << qPrintable(output);
        EXPECT_TRUE(stillRunning) << "ended before Ctrl+C:\n" << qPrintable(output);
        EXPECT_TRUE(ended) << "still running after Ctrl+C:\n" << qPrintable(output);
        // Qt's warning names this variable, so finding the name anywhere in the output means that
        // the warning was printed.
        EXPECT_FALSE(output.contains(QLatin1String("XDG_RUNTIME_DIR"))) << qPrintable(output);
        // xvfb-run's own folder goes a moment after xvfb-run itself.
        QStringList left;
        // Up to 50 looks, 100 ms apart, give the clean-up about five seconds; an empty folder ends
        // the wait at once. Hidden entries count as leftovers too.
        for (int i = 0; i < 50; ++i) {
            left = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            if (left.isEmpty())
                break;
            QThread::msleep(100);
        }
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(' '));
    }
}

} // namespace
