// The manual page in English and in Russian, as the package installs them: man finds each
// for its language, groff renders each without a warning, and both tell of the same options,
// variables and keys. man runs on the package's folder alone (MANPATH), with a UTF-8 locale
// of its own and -L for the language, so the machine's locale and the locales it has
// generated play no part.
#include "package_tools.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ManualPage
{
    const char *language;      // man's -L
    const char *path;          // under the unpacked package's /usr/share/man
    const char *headings[4];   // the page's own, in its language
    const char *otherHeading;  // the other page's: never in this one
};

const ManualPage kPages[] = {
    {"C", "man1/mirelta.1.gz", {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"}, "ОПИСАНИЕ"},
    {"ru", "ru/man1/mirelta.1.gz", {"ИМЯ", "ОБЗОР", "ОПИСАНИЕ", "КОД ЗАВЕРШЕНИЯ"}, "DESCRIPTION"},
};

QString manFolder()
{
    return builtPackage().root + QStringLiteral("/usr/share/man");
}

QProcessEnvironment manEnvironment(const QString &locale = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANG", "LANGUAGE", "LC_MESSAGES", "MANOPT", "MAN_KEEP_FORMATTING",
                             "MANROFFOPT"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // Only the package's pages; unlike -M, MANPATH keeps man's search of the language folders.
    environment.insert(QStringLiteral("MANPATH"), manFolder());
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    environment.insert(QStringLiteral("PAGER"), QStringLiteral("cat"));
    return environment;
}

// "man -L <language> mirelta" on the package's pages: what a reader of that language gets
// from the installed package.
CommandResult pageFor(const char *language)
{
    return runCommand(QStringLiteral("man"),
                      {QStringLiteral("-L"), QString::fromLatin1(language), QStringLiteral("mirelta")},
                      manEnvironment());
}

// The options, variables and key combinations a rendered page names.
std::set<std::string> namesIn(const QString &page)
{
    static const QRegularExpression names(QStringLiteral(
        R"((?:^|\s)(-(?:platform|display|style|reverse))\b|\b(QT_[A-Z_]+|WAYLAND_DISPLAY|DISPLAY|XDG_RUNTIME_DIR|TMPDIR)\b|)"
        R"(\b((?:Ctrl|Shift)\+[A-Za-z0-9]+(?:\+[A-Za-z0-9]+)*)|\b(Escape|Menu|Home|End)\b)"));
    std::set<std::string> found;
    for (auto it = names.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            if (!match.captured(i).isEmpty())
                found.insert(match.captured(i).toStdString());
        }
    }
    return found;
}

void PrintTo(const ManualPage &page, std::ostream *out)
{
    *out << page.path;
}

class ManualPages : public ::testing::TestWithParam<ManualPage>
{
protected:
    void SetUp() override
    {
        if (!builtPackage().error.isEmpty())
            FAIL() << qPrintable(builtPackage().error);
    }
};

TEST_P(ManualPages, ManShowsThePageOfTheLanguage)
{
    const ManualPage &page = GetParam();
    ASSERT_TRUE(QFile::exists(manFolder() + QLatin1Char('/') + QLatin1String(page.path)))
        << page.path << " is not in the package";
    const CommandResult shown = pageFor(page.language);
    ASSERT_EQ(shown.exitCode, 0) << qPrintable(shown.output);
    for (const char *heading : page.headings)
        EXPECT_TRUE(shown.output.contains(QRegularExpression(
            QStringLiteral("^%1$").arg(QString::fromUtf8(heading)), QRegularExpression::MultilineOption)))
            << "no heading " << heading << " in:\n" << qPrintable(shown.output);
    EXPECT_FALSE(shown.output.contains(QString::fromUtf8(page.otherHeading)))
        << "-L " << page.language << " shows the other language's page:\n" << qPrintable(shown.output);
    // Nothing lost on the way from the source to the screen: no replacement characters, no
    // escapes groff did not know.
    EXPECT_FALSE(shown.output.contains(QChar(0xFFFD))) << qPrintable(shown.output);
    EXPECT_FALSE(shown.output.contains(QLatin1String("\\["))) << qPrintable(shown.output);
}

// What lintian asks of a page: groff's warnings, with the page read as UTF-8.
TEST_P(ManualPages, RendersWithoutAWarning)
{
    const ManualPage &page = GetParam();
    const QString file = manFolder() + QLatin1Char('/') + QLatin1String(page.path);
    const QStringList arguments = {
        QStringLiteral("-c"),
        QStringLiteral("man --warnings -E UTF-8 -l -Tutf8 -Z \"$1\" >/dev/null"),
        QStringLiteral("sh"), file};
    const CommandResult rendered = runCommand(QStringLiteral("/bin/sh"), arguments, manEnvironment());
    EXPECT_EQ(rendered.exitCode, 0) << qPrintable(describe(QStringLiteral("sh"), arguments, rendered));
    EXPECT_TRUE(rendered.output.trimmed().isEmpty())
        << qPrintable(describe(QStringLiteral("sh"), arguments, rendered));
}

INSTANTIATE_TEST_SUITE_P(, ManualPages, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<ManualPage> &info) {
                             return info.param.language == std::string("C") ? "English" : "Russian";
                         });

// Where no locale is set up at all, man shows the English page, in plain ASCII: nothing
// in it that such a terminal cannot show, no warning of groff's on the screen.
TEST(ManualPagesInTheCLocale, ShowTheEnglishPageWithoutAWarning)
{
    if (!builtPackage().error.isEmpty())
        FAIL() << qPrintable(builtPackage().error);
    const CommandResult shown =
        runCommand(QStringLiteral("man"), {QStringLiteral("mirelta")}, manEnvironment(QStringLiteral("C")));
    ASSERT_EQ(shown.exitCode, 0) << qPrintable(shown.output);
    EXPECT_TRUE(shown.output.contains(QRegularExpression(QStringLiteral("^DESCRIPTION$"),
                                                         QRegularExpression::MultilineOption)))
        << qPrintable(shown.output);
    EXPECT_FALSE(shown.output.contains(QLatin1String("warning"))) << qPrintable(shown.output);
    for (const QChar c : shown.output)
        ASSERT_LT(c.unicode(), 0x80) << "not ASCII: " << qPrintable(shown.output);
}

// A reader of either language learns of the same options, variables and keys.
TEST(ManualPagesAgree, OnEveryOptionVariableAndKey)
{
    if (!builtPackage().error.isEmpty())
        FAIL() << qPrintable(builtPackage().error);
    const CommandResult english = pageFor("C");
    const CommandResult russian = pageFor("ru");
    ASSERT_EQ(english.exitCode, 0) << qPrintable(english.output);
    ASSERT_EQ(russian.exitCode, 0) << qPrintable(russian.output);
    const std::set<std::string> names = namesIn(english.output);
    EXPECT_GE(names.size(), 10u) << "too few names found; is the pattern still right?";
    EXPECT_EQ(namesIn(russian.output), names);
}

} // namespace
