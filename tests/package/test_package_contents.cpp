// The Debian package as scripts/package builds it: its files, its control fields and what
// lintian says of it; and the install rules it is built from.
#include "package_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

const QString kAppId = QStringLiteral(MIRELTA_APP_ID);
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Every file the program installs, relative to the prefix.
std::set<std::string> installedFiles(const QString &man)
{
    std::set<std::string> files = {
        "bin/mirelta",
        "share/applications/" + kAppId.toStdString() + ".desktop",
        "share/metainfo/" + kAppId.toStdString() + ".metainfo.xml",
        "share/man/man1/" + man.toStdString(),
        "share/man/ru/man1/" + man.toStdString(),
    };
    for (const int size : kIconSizes) {
        files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size)
                     + "/apps/" + kAppId.toStdString() + ".png");
    }
    return files;
}

std::string joined(const std::set<std::string> &files)
{
    std::string text;
    for (const std::string &file : files)
        text += "  " + file + "\n";
    return text;
}

QString controlField(const QString &deb, const QString &field)
{
    return runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, field})
        .output.trimmed();
}

QString changelogField(const QString &field)
{
    return runCommand(QStringLiteral("dpkg-parsechangelog"),
                      {QStringLiteral("-l"), sourceRoot() + QStringLiteral("/debian/changelog"),
                       QStringLiteral("-S"), field})
        .output.trimmed();
}

// The number of the Debian release this runs on ("12"), from os-release; empty on testing.
QString debianRelease()
{
    const QRegularExpression id(QStringLiteral("^VERSION_ID=\"?([0-9]+)"), QRegularExpression::MultilineOption);
    return id.match(readTextFile(QStringLiteral("/etc/os-release"))).captured(1);
}

class Package : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!builtPackage().error.isEmpty())
            FAIL() << qPrintable(builtPackage().error);
    }
    const QString &deb() const { return builtPackage().deb; }
};

TEST_F(Package, HoldsExactlyTheProgramItsDesktopFilesAndWhatDebhelperAdds)
{
    const CommandResult listing = runCommand(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb()});
    ASSERT_EQ(listing.exitCode, 0) << qPrintable(listing.output);
    std::set<std::string> files;
    for (const QString &line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "-rw-r--r-- root/root 726 2026-12-18 22:00 ./usr/share/...": directories end in '/'.
        const QString path = line.section(QLatin1Char(' '), -1);
        if (!path.endsWith(QLatin1Char('/')))
            files.insert(path.toStdString());
    }
    std::set<std::string> expected;
    for (const std::string &file : installedFiles(QStringLiteral("mirelta.1.gz")))
        expected.insert("./usr/" + file);
    expected.insert("./usr/share/doc/mirelta/copyright");
    expected.insert("./usr/share/doc/mirelta/changelog.gz");
    // Built on Debian 13 and later, for what their AppStream check says of the missing home page.
    const QString release = debianRelease();
    if (release.isEmpty() || release.toInt() >= 13)
        expected.insert("./usr/share/lintian/overrides/mirelta");
    EXPECT_EQ(files, expected) << "in the package:\n" << joined(files) << "expected:\n"
                               << joined(expected);
}

TEST_F(Package, LintianFindsNoErrorsOrWarnings)
{
    const QStringList arguments = {QStringLiteral("--display-level"), QStringLiteral(">=warning"), deb()};
    // Debian 12's lintian leaves a file of its own in the temporary folder: one of the test's.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    const CommandResult lintian = runCommand(QStringLiteral("lintian"), arguments, environment);
    ASSERT_TRUE(lintian.started) << qPrintable(lintian.output);
    const QStringList tags = linesStartingWith(lintian.output, {QStringLiteral("E:"), QStringLiteral("W:")});
    EXPECT_TRUE(tags.isEmpty()) << qPrintable(describe(QStringLiteral("lintian"), arguments, lintian));
    EXPECT_EQ(lintian.exitCode, 0) << qPrintable(lintian.output);
}

// The package is built for the release it is built on, and its version says which:
// 1.0~deb12 on Debian 12. The source's changelog keeps the plain version.
TEST_F(Package, CarriesTheVersionOfTheBuildAndTheReleaseItIsBuiltFor)
{
    const QString release = debianRelease();
    const QString version = QStringLiteral(MIRELTA_PROJECT_VERSION)
                            + (release.isEmpty() ? QString() : QStringLiteral("~deb") + release);
    EXPECT_EQ(controlField(deb(), QStringLiteral("Package")), QStringLiteral("mirelta"));
    EXPECT_EQ(controlField(deb(), QStringLiteral("Version")), version);
    EXPECT_EQ(changelogField(QStringLiteral("Version")), QStringLiteral(MIRELTA_PROJECT_VERSION));
    const QString arch = runCommand(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")})
                             .output.trimmed();
    EXPECT_EQ(controlField(deb(), QStringLiteral("Architecture")), arch);
    EXPECT_TRUE(deb().endsWith(QStringLiteral("/mirelta_%1_%2.deb").arg(version, arch)))
        << qPrintable(deb());
}

// A machine without the build packages gets only libraries: nothing for developers.
TEST_F(Package, DependsOnRunTimeLibrariesOnly)
{
    const QString depends = controlField(deb(), QStringLiteral("Depends"));
    QStringList names;
    for (const QString &alternative : depends.split(QRegularExpression(QStringLiteral("[,|]")))) {
        const QString name = alternative.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            names << name;
    }
    // By stem: Debian 13 renamed Qt's libraries for its 64-bit time (libqt5core5t64).
    for (const QString &stem : {QStringLiteral("libqwt-qt5-"), QStringLiteral("libqt5widgets5"),
                                QStringLiteral("libqt5gui5"), QStringLiteral("libqt5core5")}) {
        const bool found = std::any_of(names.begin(), names.end(),
                                       [&](const QString &name) { return name.startsWith(stem); });
        EXPECT_TRUE(found) << qPrintable(stem) << "* missing from " << qPrintable(depends);
    }
    for (const QString &name : names) {
        EXPECT_TRUE(name.startsWith(QLatin1String("lib")) && !name.endsWith(QLatin1String("-dev")))
            << qPrintable(name) << " is not a run-time library (Depends: " << qPrintable(depends) << ")";
    }
}

// One address for reaching the developers, wherever a user or Debian's tools read one: the
// About tab, the package's maintainer and its copyright file; no other one anywhere.
TEST(Sources, NameOneContactAddress)
{
    const QString address = QStringLiteral("maintainers@mirelta.org");
    const QRegularExpression mail(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+"));
    const QStringList mustName = {QStringLiteral("app/main_window_form.cpp"), QStringLiteral("debian/control"),
                                  QStringLiteral("debian/copyright"), QStringLiteral("debian/changelog")};
    QStringList files = mustName;
    for (const QString &name : QDir(sourceRoot() + QStringLiteral("/res/desktop")).entryList(QDir::Files))
        files << QStringLiteral("res/desktop/") + name;
    for (const QString &file : files) {
        const QString text = readTextFile(sourceRoot() + QLatin1Char('/') + file);
        ASSERT_FALSE(text.isEmpty()) << qPrintable(file);
        auto it = mail.globalMatch(text);
        int found = 0;
        while (it.hasNext()) {
            EXPECT_EQ(it.next().captured(0), address) << qPrintable(file);
            ++found;
        }
        if (mustName.contains(file)) {
            EXPECT_GT(found, 0) << qPrintable(file) << " names no contact address";
        }
    }
}

// cmake --install of this very build (the one with the tests and benchmarks) under another
// prefix and a staging folder: the program's files land there and nothing else.
TEST(InstallRules, HonourPrefixAndDestdirAndLeaveTheTestsOut)
{
    QTemporaryDir stage;
    ASSERT_TRUE(stage.isValid());
    const QString prefix = QStringLiteral("/opt/mirelta-check");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), stage.path());
    const QStringList arguments = {QStringLiteral("--install"), QStringLiteral(MIRELTA_BINARY_ROOT),
                                   QStringLiteral("--prefix"), prefix};
    const CommandResult installed = runCommand(QStringLiteral(MIRELTA_CMAKE_COMMAND), arguments, environment);
    ASSERT_EQ(installed.exitCode, 0) << qPrintable(describe(QStringLiteral("cmake"), arguments, installed));

    std::set<std::string> files;
    const QDir top(stage.path());
    QDirIterator it(stage.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(top.relativeFilePath(it.next()).toStdString());
    std::set<std::string> expected;
    for (const std::string &file : installedFiles(QStringLiteral("mirelta.1")))
        expected.insert(prefix.mid(1).toStdString() + "/" + file);
    EXPECT_EQ(files, expected) << "installed:\n" << joined(files) << "expected:\n" << joined(expected);
}

} // namespace
