// docs/model.md gives every named number of the model with the value the code uses, so a
// reader who changes a constant finds it on the page; and it lists the fifteen measures
// under their captions. These tests read the sources and the page as text.

#include "measure_id.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSource(const std::string &relativePath)
{
    std::ifstream in(std::string(MIRELTA_SOURCE_ROOT) + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "cannot read " << relativePath;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n") + 1 - first);
}

// Evaluates "1.4", "kA * kB" or "1.0 / 4294967296.0": numbers and already known constants
// joined by * and /, left to right. False when a term is neither.
bool evaluate(const std::string &expression, const std::map<std::string, double> &known,
              double &value)
{
    value = 1.0;
    char op = '*';
    std::size_t begin = 0;
    while (begin <= expression.size()) {
        const std::size_t end = expression.find_first_of("*/", begin);
        const std::string term =
            trimmed(expression.substr(begin, end == std::string::npos ? end : end - begin));
        double factor = 0.0;
        const auto constant = known.find(term);
        if (constant != known.end()) {
            factor = constant->second;
        } else {
            char *rest = nullptr;
            factor = std::strtod(term.c_str(), &rest);
            if (term.empty() || *rest != '\0')
                return false;
        }
        value = op == '*' ? value * factor : value / factor;
        if (end == std::string::npos)
            return true;
        op = expression[end];
        begin = end + 1;
    }
    return false;
}

// Every match of pattern in text, each as its captures (0: the whole match). Qt's engine,
// not std::regex, whose libstdc++ code gcc warns about in sanitized builds.
std::vector<std::vector<std::string>> matchesOf(const char *pattern, const std::string &text)
{
    const QRegularExpression expression(QString::fromUtf8(pattern));
    std::vector<std::vector<std::string>> matches;
    for (auto it = expression.globalMatch(QString::fromStdString(text)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        std::vector<std::string> captures;
        for (int i = 0; i <= match.lastCapturedIndex(); ++i)
            captures.push_back(match.captured(i).toStdString());
        matches.push_back(captures);
    }
    return matches;
}

struct Constant
{
    std::string name;
    double value;
};

// Every "constexpr double|int|std::int64_t kName = expression;" of one source file.
std::vector<Constant> constantsOf(const std::string &relativePath,
                                  std::map<std::string, double> &known)
{
    const std::string source = readSource(relativePath);
    std::vector<Constant> constants;
    for (const auto &m : matchesOf(
             R"(constexpr\s+(?:double|int|std::int64_t)\s+(k[A-Z]\w*)\s*=\s*([^;]+);)", source)) {
        double value = 0.0;
        EXPECT_TRUE(evaluate(m[2], known, value))
            << relativePath << ": cannot work out " << m[1] << " = " << m[2];
        known[m[1]] = value;
        constants.push_back({m[1], value});
    }
    return constants;
}

// The files whose named numbers the page documents.
const char *const kConstantFiles[] = {
    "model/epidemic_model.cpp",
    "model/simulation.cpp",
    "model/random_source.cpp",
    "model/measure_id.h",
};

std::vector<Constant> modelConstants()
{
    std::map<std::string, double> known;
    std::vector<Constant> all;
    for (const char *file : kConstantFiles) {
        for (const Constant &constant : constantsOf(file, known))
            all.push_back(constant);
    }
    return all;
}

// Where the page gives a value, it writes "`kName` = value".
struct PageValue
{
    std::string name;
    std::string text;
};

std::vector<PageValue> pageValues(const std::string &page)
{
    std::vector<PageValue> values;
    for (const auto &m : matchesOf(R"(`(k[A-Z]\w*)` = ([0-9. */]+))", page)) {
        std::string text = trimmed(m[2]);
        while (!text.empty() && (text.back() == '.' || text.back() == ' '))
            text.pop_back(); // the full stop of a sentence
        values.push_back({m[1], text});
    }
    return values;
}

// Equal up to rounding: 1.4 * 1.4 in the code is 1.96 on the page, 2^-32 stays apart from
// 1 / (2^32 - 1).
bool sameValue(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

TEST(ModelPage, FindsEveryConstantOfTheStep)
{
    // Guards the collector itself: a definition it cannot read would pass unnoticed.
    const std::string source = readSource("model/epidemic_model.cpp");
    std::size_t definitions = 0;
    for (std::size_t at = source.find("constexpr double"); at != std::string::npos;
         at = source.find("constexpr double", at + 1))
        ++definitions;
    std::map<std::string, double> known;
    EXPECT_EQ(constantsOf("model/epidemic_model.cpp", known).size(), definitions);
    EXPECT_GT(definitions, 0u);
}

TEST(ModelPage, NamesEveryModelConstantWithTheValueOfTheCode)
{
    const std::string page = readSource("docs/model.md");
    const std::vector<PageValue> given = pageValues(page);
    for (const Constant &constant : modelConstants()) {
        SCOPED_TRACE(constant.name);
        int mentions = 0;
        for (const PageValue &value : given) {
            if (value.name != constant.name)
                continue;
            ++mentions;
            double onPage = 0.0;
            ASSERT_TRUE(evaluate(value.text, {}, onPage)) << "unreadable value " << value.text;
            EXPECT_TRUE(sameValue(onPage, constant.value))
                << "the page says " << value.text << ", the code " << constant.value;
        }
        EXPECT_GT(mentions, 0) << "the page never gives `" << constant.name << "` = value";
    }
}

TEST(ModelPage, GivesValuesOnlyOfConstantsThatExist)
{
    std::map<std::string, double> names;
    for (const Constant &constant : modelConstants())
        names[constant.name] = constant.value;
    for (const PageValue &value : pageValues(readSource("docs/model.md")))
        EXPECT_EQ(names.count(value.name), 1u) << "no constant " << value.name << " in the code";
}

TEST(ModelPage, ListsEveryMeasureCaptionBesideItsId)
{
    const std::string catalogue = readSource("measures/measure_catalogue.cpp");
    std::vector<std::string> lines;
    std::istringstream page(readSource("docs/model.md"));
    for (std::string line; std::getline(page, line);)
        lines.push_back(line);

    int captions = 0;
    for (const auto &m : matchesOf(R"re(\{(\w+),\s*"([^"]+)")re", catalogue)) {
        ++captions;
        const std::string id = "`" + m[1] + "`";
        const std::string caption = "\"" + m[2] + "\"";
        bool listed = false;
        for (const std::string &line : lines)
            listed = listed
                || (line.find(id) != std::string::npos && line.find(caption) != std::string::npos);
        EXPECT_TRUE(listed) << "no line of the page holds " << id << " and " << caption;
    }
    EXPECT_EQ(captions, kMeasureCount);
}

} // namespace
