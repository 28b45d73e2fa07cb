// The user guide, the README and the Russian manual page quote the program's own words in
// «…»: a label, a button, a plot's title, a measure's caption. A reader looks for them on screen, so each must be a
// text the program shows, character for character. The program's texts are collected from
// the string literals of its sources (adjacent literals joined, rich text also taken apart
// into its lines) and from the menu entry.

#include <QDirIterator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "cannot read " << path.toStdString();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

QString sourcePath(const char *relative)
{
    return QStringLiteral(MIRELTA_SOURCE_ROOT "/") + QString::fromUtf8(relative);
}

// One escape of an ordinary literal; only those the program's texts could hold.
char unescaped(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    default: return c; // \" \\ \'
    }
}

// The string literals of one C++ source, in order, with adjacent ones ("a" "b", also across
// lines) joined into one. Comments and character literals are skipped; raw literals
// (R"delimiter(...)delimiter") are read as written.
std::vector<std::string> literalsOf(const std::string &source)
{
    std::vector<std::string> literals;
    bool joinNext = false; // the last token was a literal: the next one continues it
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            i += 2;
            continue;
        }
        if (c == '\'') {
            for (++i; i < n && source[i] != '\''; ++i) {
                if (source[i] == '\\')
                    ++i;
            }
            ++i;
            joinNext = false;
            continue;
        }
        // R" starts a raw literal unless it ends an identifier; u8R" and the like are raw too.
        const char before = i > 0 ? source[i - 1] : ' ';
        const bool raw = c == 'R' && i + 1 < n && source[i + 1] == '"'
            && (!(std::isalnum(static_cast<unsigned char>(before)) || before == '_')
                || before == '8' || before == 'u' || before == 'U' || before == 'L');
        if (c == '"' || raw) {
            std::string text;
            if (raw) {
                const std::size_t open = source.find('(', i + 2);
                const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
                const std::size_t end = source.find(close, open);
                text = source.substr(open + 1, end - open - 1);
                i = end + close.size();
            } else {
                for (++i; i < n && source[i] != '"'; ++i) {
                    if (source[i] == '\\' && i + 1 < n)
                        text += unescaped(source[++i]);
                    else
                        text += source[i];
                }
                ++i;
            }
            if (joinNext && !literals.empty())
                literals.back() += text;
            else
                literals.push_back(text);
            joinNext = true;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            joinNext = false;
        ++i;
    }
    return literals;
}

// A literal as the window shows it: itself, and for rich text each of its lines in plain
// text ("<p>…<br/>…</p>" gives one text per line).
void addTexts(const QString &literal, std::set<QString> &texts)
{
    texts.insert(literal.trimmed());
    if (!literal.contains(QLatin1Char('<')))
        return;
    QString plain = literal;
    plain.replace(QRegularExpression(QStringLiteral("<br\\s*/?>|</p>|<hr\\s*/?>")),
                  QStringLiteral("\n"));
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    plain.replace(QLatin1String("&quot;"), QLatin1String("\""));
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
    plain.replace(QLatin1String("&gt;"), QLatin1String(">"));
    plain.replace(QLatin1String("&nbsp;"), QString(QChar(0x00A0)));
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    for (const QString &line : plain.split(QLatin1Char('\n')))
        texts.insert(line.trimmed());
}

// Every text of the program: the literals of its window code and its menu entry's values.
const std::set<QString> &programTexts()
{
    static const std::set<QString> texts = [] {
        std::set<QString> all;
        for (const char *folder : {"app", "measures", "results"}) {
            QDirIterator it(sourcePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                for (const std::string &literal : literalsOf(readFile(it.next())))
                    addTexts(QString::fromStdString(literal), all);
            }
        }
        const QString entry =
            QString::fromStdString(readFile(sourcePath("res/desktop/mirelta.desktop.in")));
        static const QRegularExpression value(QStringLiteral("^[A-Za-z]+(?:\\[\\w+\\])?=(.*)$"),
                                              QRegularExpression::MultilineOption);
        for (auto it = value.globalMatch(entry); it.hasNext();)
            all.insert(it.next().captured(1).trimmed());
        return all;
    }();
    return texts;
}


struct QuotedTerm
{
    QString term;
    int line;
};

// Every quoted term of a document, with its line: «…» in Markdown, \(Fo…\(Fc (groff's
// guillemets) in a manual page. A quote left open on its line is reported as such, so that
// no term hides in a broken one.
std::vector<QuotedTerm> quotedTerms(const char *document, const QString &open,
                                    const QString &close, QStringList *unbalanced)
{
    std::vector<QuotedTerm> terms;
    const QStringList lines =
        QString::fromStdString(readFile(sourcePath(document))).split(QLatin1Char('\n'));
    const QRegularExpression quoted(QRegularExpression::escape(open) + QStringLiteral("(.*?)")
                                    + QRegularExpression::escape(close));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].count(open) != lines[i].count(close))
            *unbalanced << QStringLiteral("%1:%2: %3").arg(QLatin1String(document)).arg(i + 1).arg(lines[i]);
        for (auto it = quoted.globalMatch(lines[i]); it.hasNext();)
            terms.push_back({it.next().captured(1), i + 1});
    }
    return terms;
}

struct Document
{
    const char *path;
    std::size_t fewestTerms; // fewer found means the pattern no longer reads the document
    const char *open = "«";
    const char *close = "»";
};

void PrintTo(const Document &document, std::ostream *out)
{
    *out << document.path;
}

class QuotedTerms : public ::testing::TestWithParam<Document>
{
};

TEST_P(QuotedTerms, AreTheProgramsOwnTexts)
{
    const Document &document = GetParam();
    QStringList unbalanced;
    const std::vector<QuotedTerm> terms = quotedTerms(document.path, QString::fromUtf8(document.open),
                                                        QString::fromUtf8(document.close), &unbalanced);
    EXPECT_TRUE(unbalanced.isEmpty()) << "quotes not closed on their line:\n"
                                      << qPrintable(unbalanced.join(QLatin1Char('\n')));
    EXPECT_GE(terms.size(), document.fewestTerms);
    for (const QuotedTerm &quoted : terms) {
        EXPECT_TRUE(programTexts().count(quoted.term) == 1)
            << document.path << ":" << quoted.line << ": «" << qPrintable(quoted.term)
            << "» is no text of the program";
    }
}

std::string documentName(const ::testing::TestParamInfo<Document> &info)
{
    const char *const names[] = {"Guide", "Readme", "RussianManualPage"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(, QuotedTerms,
                         ::testing::Values(Document{"docs/guide.ru.md", 150},
                                           Document{"README.md", 40},
                                           Document{"res/desktop/mirelta.ru.1.in", 5, "\\(Fo", "\\(Fc"}),
                         documentName);

// Guards the collector: the literal forms the window code uses are all read.
TEST(ProgramTexts, ComeFromEveryKindOfLiteral)
{
    const std::vector<std::string> literals = literalsOf(
        "// \"в комментарии\"\n"
        "f(QStringLiteral(\"Больницы\"), 'x', '\"', QT_TRANSLATE_NOOP(\"MainWindow\", \"Сколько \"\n"
        "   \"приезжают\"), R\"html(<p>первая<br/>вторая</p>)html\", u8\"ещё\");\n"
        "/* \"в блоке\" */");
    const std::vector<std::string> expected = {"Больницы", "MainWindow", "Сколько приезжают",
                                               "<p>первая<br/>вторая</p>", "ещё"};
    EXPECT_EQ(literals, expected);

    std::set<QString> texts;
    addTexts(QString::fromStdString(literals[3]), texts);
    EXPECT_EQ(texts.count(QStringLiteral("первая")), 1u);
    EXPECT_EQ(texts.count(QStringLiteral("вторая")), 1u);

    // And the real sources: a label, a tooltip's line, a measure, a plot, the menu entry.
    for (const char *text : {"Население:", "Карантин для приезжающих", "Течение эпидемии",
                             "Сколько заражённых вирусом граждан ежедневно приезжают в город",
                             "Моделирование эпидемии", "Mirelta"})
        EXPECT_EQ(programTexts().count(QString::fromUtf8(text)), 1u) << text;
}

} // namespace
