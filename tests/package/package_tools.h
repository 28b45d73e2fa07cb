#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

// What the package tests run: the project's scripts, dpkg's and the validators' tools.

struct CommandResult
{
    bool started = false;
    int exitCode = -1;   // -1 when it did not exit normally
    QString output;      // standard output and error, interleaved
};

// Runs a program to its end (at most timeoutSeconds, then it is killed), in the C.UTF-8
// locale, so that its messages are English and its output is UTF-8 wherever the tests run.
CommandResult runCommand(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment
                         = QProcessEnvironment::systemEnvironment(),
                         int timeoutSeconds = 300);

// "program args...: exit N" and the output: the message of a failed check.
QString describe(const QString &program, const QStringList &arguments,
                 const CommandResult &result);

// The lines of a validator's report that start with one of the given tags ("E:", "W:" ...).
QStringList linesStartingWith(const QString &output, const QStringList &tags);

QString sourceRoot();
QString readTextFile(const QString &path);

// A "Key=Value" of a desktop entry's main group.
QString desktopEntryValue(const QString &entry, const QString &key);

// The package as scripts/package builds it, unpacked with dpkg -x: built once per test run.
struct BuiltPackage
{
    QString error;        // empty when the .deb was built and unpacked
    QString deb;          // its path
    QString root;         // the folder it was unpacked into
};
const BuiltPackage &builtPackage();

// Lets GoogleTest show the strings in its messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
