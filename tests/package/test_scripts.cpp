// The set-up scripts a newcomer meets first: what install-deps tells a normal user to run,
// which packages it knows, scripts/run without a display and scripts/build's configure errors.
#include "package_tools.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// install-deps run as a normal user on a system where no package is installed: dpkg-query,
// id and (when present) sudo are stand-ins, and PATH holds nothing else.
struct UserSystem
{
    bool sudoInstalled;
    const char *groups;     // id -nG
    int sudoListStatus;     // sudo -n -l
};

// False means the file could not be opened or made executable. The execute bit is needed because
// the script is found through PATH.
bool writeScript(const QString &path, const QString &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

CommandResult installDepsAsUser(const UserSystem &system, const QString &set)
{
    QTemporaryDir bin;
    CommandResult failed;
    // The chain stops at the first failed write. dpkg-query fails whatever it is asked, so each
    // package looks missing, and id -u gives 1000, which is not root.
    if (!bin.isValid()
        || !writeScript(bin.filePath(QStringLiteral("dpkg-query")), QStringLiteral("exit 1"))
        || !writeScript(bin.filePath(QStringLiteral("id")),
                        QStringLiteral("case \"$1\" in -u) echo 1000 ;; -nG) echo '%1' ;; *) echo user ;; esac")
                            .arg(QLatin1String(system.groups)))
        || (system.sudoInstalled
            && !writeScript(bin.filePath(QStringLiteral("sudo")),
                            QStringLiteral("[ \"$1 $2\" = '-n -l' ] && exit %1\nexit 1").arg(system.sudoListStatus)))) {
        failed.output = QStringLiteral("cannot write the stand-in commands");
        return failed;
    }
    // Starts empty instead of from the system environment, so the machine's own sudo, id and
    // dpkg-query cannot be found.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin.path());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // bash needs its full path, as the PATH set above does not lead to it.
    return runCommand(QStringLiteral("/bin/bash"),
                      {sourceRoot() + QStringLiteral("/scripts/install-deps"), set}, environment);
}

// The packages install-deps says are missing: with none installed, its whole set.
QStringList packageSet(const QString &set)
{
    const CommandResult told = installDepsAsUser({false, "user", 1}, set);
    // Captures to the end of that line. Without a match the capture is empty and so is the
    // returned list, which callers must not take for success.
    const QRegularExpression missing(QStringLiteral("which are not installed: (.*)$"),
                                     QRegularExpression::MultilineOption);
    return missing.match(told.output).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct SudoCase
{
    // Becomes part of the test's name, so it must be unique and free of spaces and dashes.
    const char *name;
    UserSystem system;
    bool offersSudo;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be
// printed as raw bytes.
void PrintTo(const SudoCase &c, std::ostream *out)
{
    *out << c.name;
}

class InstallDepsAsUser : public ::testing::TestWithParam<SudoCase>
{
};

TEST_P(InstallDepsAsUser, PrintsTheCommandThisUserCanRunAndStops)
{
    const SudoCase &c = GetParam();
    const CommandResult told = installDepsAsUser(c.system, QStringLiteral("run"));
    EXPECT_EQ(told.exitCode, 1) << qPrintable(told.output);
    const QString sudoForm = QStringLiteral("  sudo apt-get update && sudo apt-get install -y --no-install-recommends ");
    const QString suForm = QStringLiteral("  su -c 'apt-get update && apt-get install -y --no-install-recommends ");
    // Together these two checks demand exactly one of the forms: the sudo line when offersSudo is
    // true, the su line otherwise.
    EXPECT_EQ(told.output.contains(sudoForm), c.offersSudo) << qPrintable(told.output);
    EXPECT_EQ(told.output.contains(suForm), !c.offersSudo) << qPrintable(told.output);
    // The surrounding spaces match whole names, next to each other and with more text after them.
    EXPECT_TRUE(told.output.contains(QLatin1String(" qtbase5-dev libqwt-qt5-dev "))) << qPrintable(told.output);
}

// The group "sudoers-not" contains "sudo" but is another group, so a substring search would
// wrongly offer sudo. The last case has no such group and relies on the zero status alone.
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
    // Takes the rest of the field's line and the indented lines after it, stopping at the next
    // field.
    const QRegularExpression field(QStringLiteral("^Build-Depends:((?:.*\\n?)(?:^[ \\t].*\\n?)*)"),
                                   QRegularExpression::MultilineOption);
    const QString depends = field.match(control).captured(1);
    // An empty match would leave just build-essential to check.
    ASSERT_FALSE(depends.trimmed().isEmpty()) << qPrintable(control);
    QStringList needed = {QStringLiteral("build-essential")};
    // Alternatives count as needed too: "a (>= 1.2) | b" gives a and b, the version being cut at
    // the first space. A trailing comma yields an empty name, skipped below.
    for (const QString &item : depends.split(QRegularExpression(QStringLiteral("[,|]")))) {
        QString name = item.trimmed().section(QLatin1Char(' '), 0, 0);
        // debhelper-compat is a virtual package that debhelper provides, so the real name is
        // looked for.
        if (name == QLatin1String("debhelper-compat"))
            name = QStringLiteral("debhelper");
        if (!name.isEmpty())
            needed << name;
    }
    for (const QString &name : needed)
        EXPECT_TRUE(set.contains(name)) << qPrintable(name) << " is not in: " << qPrintable(set.join(' '));
}

// The README names, in backquotes, every package install-deps may install.
TEST(InstallDeps, ReadmeNamesEveryPackage)
{
    const QStringList set = packageSet(QStringLiteral("test"));
    // Guards the loop below, which would pass on an empty list.
    ASSERT_GT(set.size(), 10) << qPrintable(set.join(' '));
    const QString readme = readTextFile(sourceRoot() + QStringLiteral("/README.md"));
    // Both backquotes belong to the match, so a name inside a longer one does not count.
    for (const QString &name : set)
        EXPECT_TRUE(readme.contains(QLatin1Char('`') + name + QLatin1Char('`'))) << qPrintable(name);
}

TEST(ScriptsRun, WithoutADisplaySaysSoInOneLine)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since an inherited value such as offscreen lets Qt work without a
    // display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const CommandResult run = runCommand(sourceRoot() + QStringLiteral("/scripts/run"), {}, environment, 600);
    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
    // Trimmed first, so the final newline adds no line. Empty output still splits into one empty
    // string, which the text check below rejects.
    const QStringList lines = run.output.trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 1) << qPrintable(run.output);
    EXPECT_TRUE(lines.value(0).contains(QLatin1String("no display"))) << qPrintable(run.output);
}

// A configure failure has an exit code of its own, so that scripts/test names it.
TEST(ScriptsBuild, ReportsAFailedConfigureAsSuch)
{
    // A fresh folder has no CMake cache, so the compiler given below is really tried.
    QTemporaryDir build;
    ASSERT_TRUE(build.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRELTA_BUILD_DIR"), build.path());
    // The path lies inside the new, empty folder, so no such compiler can exist.
    const QStringList arguments = {QStringLiteral("app"), QStringLiteral("-DCMAKE_CXX_COMPILER=")
                                                              + build.filePath(QStringLiteral("no-such-c++"))};
    const CommandResult built = runCommand(sourceRoot() + QStringLiteral("/scripts/build"), arguments, environment);
    EXPECT_EQ(built.exitCode, 3) << qPrintable(built.output);
    EXPECT_TRUE(built.output.contains(QLatin1String("cmake could not configure"))) << qPrintable(built.output);
}

} // namespace
