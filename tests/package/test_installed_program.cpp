// The program as the package installs it, unpacked with dpkg -x: it starts without a screen,
// and on an X server its window carries what the desktop matches to the menu entry.
#include "package_tools.h"
#include "xvfb_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kAppId = QStringLiteral(MIRELTA_APP_ID);
// The window's own title, as the program sets it: X shows exactly that.
const QString kWindowTitle = QStringLiteral("Среда полуэмпирического моделирования распространения COVID-19");

// Long enough for a loaded machine to open the window; the program never ends by itself.
constexpr int kStartSeconds = 30;
constexpr int kAliveSeconds = 3;

class InstalledProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!builtPackage().error.isEmpty())
            FAIL() << qPrintable(builtPackage().error);
        program.setProcessChannelMode(QProcess::MergedChannels);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // The installed program with nothing of the user's desktop or Qt settings.
    void start(const QProcessEnvironment &environment, const QStringList &arguments = QStringList())
    {
        program.setProcessEnvironment(environment);
        program.start(builtPackage().root + QStringLiteral("/usr/bin/mirelta"), arguments);
        ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());
    }

    static QProcessEnvironment cleanEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                                 "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "LD_LIBRARY_PATH",
                                 "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    QString output() { return QString::fromUtf8(program.readAll()); }

    QProcess program;
};

struct NoDisplayCase
{
    const char *name;
    const char *lang;     // nullptr: no locale at all, as on a minimal system
    const char *argument; // nullptr: none
    const char *says;     // a piece of the line in the locale's language
};

const NoDisplayCase kNoDisplayCases[] = {
    {"NoLocale", nullptr, nullptr, "no display"},
    {"NoLocaleHelp", nullptr, "--help", "no display"},
    {"CLocale", "C", nullptr, "no display"},
    {"RussianLocale", "ru_RU.UTF-8", nullptr, "нет дисплея"},
    {"RussianLocaleHelp", "ru_RU.UTF-8", "--help", "нет дисплея"},
};

void PrintTo(const NoDisplayCase &c, std::ostream *out)
{
    *out << c.name;
}

class InstalledProgramWithoutDisplay : public InstalledProgram,
                                       public ::testing::WithParamInterface<NoDisplayCase>
{
};

// Where there is no screen it says so in one line and ends with 1, before Qt's plugin loader
// can abort with its advice to reinstall.
TEST_P(InstalledProgramWithoutDisplay, SaysSoInOneLineAndExitsWithOne)
{
    const NoDisplayCase &c = GetParam();
    QProcessEnvironment environment = cleanEnvironment();
    if (c.lang)
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
    start(environment, c.argument ? QStringList(QString::fromLatin1(c.argument)) : QStringList());
    ASSERT_TRUE(program.waitForFinished(kStartSeconds * 1000)) << "still running without a display";
    const QString said = output();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(said);
    EXPECT_EQ(program.exitCode(), 1) << qPrintable(said);
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << qPrintable(said);
    EXPECT_TRUE(said.endsWith(QLatin1Char('\n'))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QLatin1String(" DISPLAY ")) && said.contains(QLatin1String("WAYLAND_DISPLAY")))
        << qPrintable(said);
    EXPECT_FALSE(said.contains(QLatin1String("Reinstalling"))) << qPrintable(said);
}

INSTANTIATE_TEST_SUITE_P(Locales, InstalledProgramWithoutDisplay, ::testing::ValuesIn(kNoDisplayCases),
                         [](const ::testing::TestParamInfo<NoDisplayCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(InstalledProgram, StartsHeadlessAndKeepsRunning)
{
    QProcessEnvironment environment = cleanEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start(environment);
    EXPECT_FALSE(program.waitForFinished(kAliveSeconds * 1000))
        << "ended with exit " << program.exitCode() << ":\n" << qPrintable(output());
}

// The first top-level window with the program's WM_CLASS, as xwininfo lists it:
// '     0x200006 "title": ("mirelta" "Mirelta")  713x532+0+0  +0+0'.
QString findWindow(const QString &display, const QString &instance, QString *listing)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    const CommandResult tree = runCommand(QStringLiteral("xwininfo"),
                                          {QStringLiteral("-root"), QStringLiteral("-tree")}, environment);
    *listing = tree.output;
    const QRegularExpression window(QStringLiteral("^\\s*(0x[0-9a-f]+) \".*\": \\(\"%1\" ")
                                        .arg(QRegularExpression::escape(instance)),
                                    QRegularExpression::MultilineOption);
    return window.match(tree.output).captured(1);
}

// xprop's 'NAME(TYPE) = "a", "b"' as the list of its strings.
QStringList propertyStrings(const QString &display, const QString &window, const QString &property)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    const CommandResult prop = runCommand(QStringLiteral("xprop"),
                                          {QStringLiteral("-id"), window, property}, environment);
    QStringList strings;
    const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    auto it = quoted.globalMatch(prop.output);
    while (it.hasNext())
        strings << it.next().captured(1);
    return strings;
}

TEST_F(InstalledProgram, OpensItsWindowOnXWithTheMenuEntrysClassAndTitle)
{
    XvfbServer server(1280, 1024, 96);
    std::string reason;
    ASSERT_TRUE(server.start(kStartSeconds, &reason)) << reason;
    const QString display = QString::fromStdString(server.display());

    QProcessEnvironment environment = cleanEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    start(environment);

    // The instance name is the command's name, the one the menu entry runs.
    const QString entry = readTextFile(builtPackage().root + QStringLiteral("/usr/share/applications/")
                                       + kAppId + QStringLiteral(".desktop"));
    const QString command = desktopEntryValue(entry, QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QString window, listing;
    QElapsedTimer waited;
    waited.start();
    while (window.isEmpty() && waited.elapsed() < kStartSeconds * 1000
           && program.state() == QProcess::Running) {
        window = findWindow(display, command, &listing);
        if (window.isEmpty())
            program.waitForFinished(200); // also notices a program that ended
    }
    ASSERT_FALSE(window.isEmpty()) << "no window of class \"" << qPrintable(command) << "\"; the windows:\n"
                                   << qPrintable(listing) << "the program said:\n" << qPrintable(output());

    // Desktops on X11 match the window to its entry by the class part of WM_CLASS.
    EXPECT_EQ(propertyStrings(display, window, QStringLiteral("WM_CLASS")),
              QStringList({command, desktopEntryValue(entry, QStringLiteral("StartupWMClass"))}));
    // The title as the window sets it, without the application's name after it.
    EXPECT_EQ(propertyStrings(display, window, QStringLiteral("_NET_WM_NAME")), QStringList({kWindowTitle}));
    EXPECT_EQ(program.state(), QProcess::Running) << qPrintable(output());
}

} // namespace
