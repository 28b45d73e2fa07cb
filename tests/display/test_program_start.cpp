// The program itself on the tests' X server, started as a user starts it by hand: the
// sanitized build starts under the options scripts/test gives its tests (strict string
// checks among them) with nothing to report, and ends cleanly when told to.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

constexpr int kAliveMs = 3000;
constexpr int kEndMs = 30000;

TEST(ProgramOnTheServer, StartsAndEndsWithoutASanitizerReport)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As a user starts it by hand: without the display tests' settings of Qt's platform, its
    // GL integration and the leak checker.
    for (const char *name : {"QT_XCB_GL_INTEGRATION", "QT_QPA_PLATFORM", "LSAN_OPTIONS"})
        environment.remove(QString::fromLatin1(name));
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        asan += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + QStringLiteral("halt_on_error=1:detect_leaks=1:strict_string_checks=1"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(MIRELTA_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());
    // Taken while it runs: once it has ended QProcess says 0, and kill(0) is this test's group.
    const pid_t pid = pid_t(program.processId());
    ASSERT_GT(pid, 0);
    const bool endedAlone = program.waitForFinished(kAliveMs);
    if (!endedAlone)
        kill(pid, SIGTERM);
    const bool ended = endedAlone || program.waitForFinished(kEndMs);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(program.readAll());
    ASSERT_FALSE(endedAlone) << "ended by itself at start, exit " << program.exitCode() << ":\n"
                             << qPrintable(output);
    ASSERT_TRUE(ended) << "did not end on SIGTERM:\n" << qPrintable(output);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    EXPECT_EQ(program.exitCode(), 128 + SIGTERM) << qPrintable(output);
    for (const char *report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_FALSE(output.contains(QLatin1String(report))) << qPrintable(output);
}

} // namespace
