// The program as the package installs it, unpacked with dpkg -x: it starts without a screen,
// and on an X server its window carries what the desktop matches to the menu entry.
#include "package_tools.h"
#include "xvfb_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kAppId = QStringLiteral(MIRELTA_APP_ID);
// The window's own title, as the program sets it, and the name Qt adds to what X shows.
const QString kWindowTitle = QStringLiteral("Среда полуэмпирического моделирования распространения COVID-19");
const QString kDisplayName = QStringLiteral("Mirelta");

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
    void start(const QProcessEnvironment &environment)
    {
        program.setProcessEnvironment(environment);
        program.start(builtPackage().root + QStringLiteral("/usr/bin/mirelta"), QStringList());
        ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());
    }

    static QProcessEnvironment cleanEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                                 "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "LD_LIBRARY_PATH"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    QString output() { return QString::fromLocal8Bit(program.readAll()); }

    QProcess program;
};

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
    EXPECT_EQ(propertyStrings(display, window, QStringLiteral("_NET_WM_NAME")),
              QStringList({kWindowTitle + QStringLiteral(" \u2014 ") + kDisplayName}));
    EXPECT_EQ(program.state(), QProcess::Running) << qPrintable(output());
}

} // namespace
