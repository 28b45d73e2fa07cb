/*
 * Runs outside programs to their end and turns what they print into values the package tests can
 * check. builtPackage() ties the helpers together: its first call runs scripts/package through
 * runCommand, takes the .deb's path from the last line printed and has dpkg unpack it. Failures
 * come back as data, not exceptions, so callers look at exitCode or BuiltPackage::error before
 * they use the rest.
 */
#include "package_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

CommandResult runCommand(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment, int timeoutSeconds)
{
    CommandResult result;
    QProcess process;
    // What the tools print is read as UTF-8, whatever locale the tests were started in
    // (none at all on a minimal system, where xprop would escape every Cyrillic byte),
    // unless the caller chose a locale itself.
    QProcessEnvironment withLocale = environment;
    if (!environment.contains(QStringLiteral("LC_ALL")))
        withLocale.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // gettext can prefer LANGUAGE to LC_ALL when it picks the language of messages, so it goes
    // even when the caller chose the locale.
    withLocale.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(withLocale);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        result.output = process.errorString();
        return result;
    }
    result.started = true;
    // On a timeout exitCode stays -1, and what was printed before the kill is kept ahead of the
    // note.
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        result.output = QString::fromUtf8(process.readAll())
                        + QStringLiteral("\n(killed after %1 s)").arg(timeoutSeconds);
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QString describe(const QString &program, const QStringList &arguments,
                 const CommandResult &result)
{
    // One arg() call fills all four places at once, so a "%1" inside the program's output is left
    // as it is.
    return QStringLiteral("%1 %2: %3\n%4")
        .arg(program, arguments.join(QLatin1Char(' ')),
             result.started ? QStringLiteral("exit %1").arg(result.exitCode)
                            : QStringLiteral("did not start"),
             result.output);
}

QStringList linesStartingWith(const QString &output, const QStringList &tags)
{
    QStringList found;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        for (const QString &tag : tags) {
            // Trimmed only for the comparison: an indented "  E: x" matches "E:" and is returned
            // with its indent.
            if (line.trimmed().startsWith(tag)) {
                found << line;
                break;
            }
        }
    }
    return found;
}

QString sourceRoot()
{
    return QStringLiteral(MIRELTA_SOURCE_ROOT);
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString desktopEntryValue(const QString &entry, const QString &key)
{
    // Escaping keeps the brackets of "Name[ru]" literal; unescaped they would be a character
    // class. The first matching line wins, and no match gives an empty string.
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

namespace {

BuiltPackage buildPackage()
{
    BuiltPackage built;
    const QString work = QStringLiteral(MIRELTA_PACKAGE_WORK_DIR);
    QDir(work).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIRELTA_PACKAGE_DIR"), work);
    const QString script = sourceRoot() + QStringLiteral("/scripts/package");
    const CommandResult made = runCommand(script, {}, environment, 1500);
    // Without trimmed() the final newline would make the last section empty:
    // "building\n/w/a.deb\n" gives "/w/a.deb".
    const QString deb = made.output.trimmed().section(QLatin1Char('\n'), -1);
    if (made.exitCode != 0 || !deb.endsWith(QLatin1String(".deb")) || !QFile::exists(deb)) {
        built.error = QStringLiteral("scripts/package made no .deb\n") + describe(script, {}, made);
        return built;
    }
    built.deb = deb;
    built.root = work + QStringLiteral("/root");
    const QStringList unpack = {QStringLiteral("-x"), deb, built.root};
    const CommandResult unpacked = runCommand(QStringLiteral("dpkg"), unpack);
    // deb and root stay set when unpacking fails; only error tells.
    if (unpacked.exitCode != 0)
        built.error = describe(QStringLiteral("dpkg"), unpack, unpacked);
    return built;
}

} // namespace

// A failed build is kept too: later calls return the same error without trying again.
const BuiltPackage &builtPackage()
{
    // Built on first use and never changed after.
    static const BuiltPackage built = buildPackage();
    return built;
}
