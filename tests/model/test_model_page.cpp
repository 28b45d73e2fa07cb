// docs/model.md gives every named number of the model with the value the code uses, so a
// reader who changes a constant finds it on the page; and it lists the fifteen measures
// under their captions. The Russian user guide, docs/guide.ru.md, quotes each measure's
// factors and each input's unit, range and default: those must be the code's too. These
// tests read the sources and the pages as text.

#include "epidemic_model.h"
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

// The guide's lines, one string each.
std::vector<std::string> guideLines()
{
    std::vector<std::string> lines;
    std::istringstream page(readSource("docs/guide.ru.md"));
    for (std::string line; std::getline(page, line);)
        lines.push_back(line);
    return lines;
}

// The cells of a Markdown table row ("| a | b |" gives "a", "b"); none for other lines.
std::vector<std::string> cellsOf(const std::string &line)
{
    std::vector<std::string> cells;
    if (line.empty() || line[0] != '|')
        return cells;
    std::size_t begin = 1;
    for (std::size_t bar = line.find('|', begin); bar != std::string::npos;
         bar = line.find('|', begin)) {
        cells.push_back(trimmed(line.substr(begin, bar - begin)));
        begin = bar + 1;
    }
    return cells;
}

// The guide's table row whose first cell is «term» and which has `cellCount` cells.
std::vector<std::string> guideRow(const std::string &term, std::size_t cellCount)
{
    for (const std::string &line : guideLines()) {
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.size() == cellCount && cells[0] == "«" + term + "»")
            return cells;
    }
    return {};
}

// "25 000 000" or "0,8" as the guide writes them, in the code's form ("25000000", "0.8").
std::string codeNumber(std::string text)
{
    std::string number;
    for (const char c : text) {
        if (c == ',')
            number += '.';
        else if (c != ' ')
            number += c;
    }
    return number;
}

// The caption of every MeasureId, as measures/measure_catalogue.cpp gives it.
std::map<std::string, std::string> measureCaptions()
{
    std::map<std::string, std::string> captions;
    for (const auto &m : matchesOf(R"re(\{(\w+),\s*"([^"]+)")re",
                                   readSource("measures/measure_catalogue.cpp")))
        captions[m[1]] = m[2];
    return captions;
}

struct GuideFactors
{
    const char *id;
    MeasureId measure;
    // What the guide's "Во сколько раз" column must give, left to right: constants of the
    // code, "1 + kName" for a bonus, or "beds" for the capacity the measure gives one bed.
    std::vector<std::string> factors;
};

void PrintTo(const GuideFactors &factors, std::ostream *out)
{
    *out << factors.id;
}

class GuideMeasureFactors : public ::testing::TestWithParam<GuideFactors>
{
};

TEST_P(GuideMeasureFactors, AreTheFactorsOfTheCode)
{
    const GuideFactors &expected = GetParam();
    std::map<std::string, double> known;
    for (const Constant &constant : modelConstants())
        known[constant.name] = constant.value;

    std::vector<double> wanted;
    for (const std::string &factor : expected.factors) {
        double value = 0.0;
        if (factor == "beds") {
            EpidemicModel city(false);
            city.hospitalCapacity = 1;
            city.applyMeasure(expected.measure);
            value = city.capacity();
        } else if (factor.rfind("1 + ", 0) == 0) {
            ASSERT_TRUE(evaluate(factor.substr(4), known, value)) << factor;
            value += 1.0;
        } else {
            ASSERT_TRUE(evaluate(factor, known, value)) << factor;
        }
        wanted.push_back(value);
    }

    const std::string caption = measureCaptions()[expected.id];
    ASSERT_FALSE(caption.empty()) << "no caption of " << expected.id;
    const std::vector<std::string> row = guideRow(caption, 3);
    ASSERT_EQ(row.size(), 3u) << "the guide's table of measures has no row «" << caption << "»";
    std::vector<double> onPage;
    for (const auto &m : matchesOf(R"(×\s*([0-9]+(?:,[0-9]+)?))", row[1] + " " + row[2])) {
        double value = 0.0;
        ASSERT_TRUE(evaluate(codeNumber(m[1]), {}, value)) << m[1];
        onPage.push_back(value);
    }
    ASSERT_EQ(onPage.size(), wanted.size()) << "«" << caption << "»: " << row[2];
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_TRUE(sameValue(onPage[i], wanted[i]))
            << "«" << caption << "»: the guide says × " << onPage[i] << ", the code × " << wanted[i];
}

INSTANTIATE_TEST_SUITE_P(
    , GuideMeasureFactors,
    ::testing::Values(
        GuideFactors{"ArrivalQuarantine", ArrivalQuarantine, {}},
        GuideFactors{"TemperatureChecks", TemperatureChecks, {"1 + kTemperatureCheckBonus"}},
        GuideFactors{"BorderClosure", BorderClosure, {}},
        GuideFactors{"ConcertCancellation", ConcertCancellation, {"kConcertActivityFactor"}},
        GuideFactors{"SchoolClosure", SchoolClosure, {"kSchoolActivityFactor"}},
        GuideFactors{"VenueClosure", VenueClosure, {"kVenueActivityFactor"}},
        GuideFactors{"Disinfection", Disinfection, {"kDisinfectionFactor"}},
        GuideFactors{"TransportStop", TransportStop, {"kTransportStopActivityFactor"}},
        GuideFactors{"FullQuarantine", FullQuarantine,
                     {"kConcertActivityFactor", "kSchoolActivityFactor", "kVenueActivityFactor",
                      "kHomeQuarantineActivityFactor"}},
        GuideFactors{"IntensiveTreatment", IntensiveTreatment, {"kIntensiveTreatmentFactor"}},
        GuideFactors{"EffectiveTreatment", EffectiveTreatment, {"kEffectiveTreatmentFactor"}},
        GuideFactors{"BedDoubling", BedDoubling, {"beds"}},
        GuideFactors{"SecondBedDoubling", SecondBedDoubling, {"beds"}},
        GuideFactors{"VirusTesting", VirusTesting, {}},
        GuideFactors{"VaccineDevelopment", VaccineDevelopment, {"kVaccineFactor"}}),
    [](const ::testing::TestParamInfo<GuideFactors> &info) { return std::string(info.param.id); });

TEST(GuideMeasureFactorsTable, CoversEveryMeasure)
{
    EXPECT_EQ(measureCaptions().size(), std::size_t(kMeasureCount));
    // Every measure's row is checked above; here, that no factor hides in a row's
    // description, where the check above would read it as the measure's own.
    for (const auto &entry : measureCaptions()) {
        const std::vector<std::string> row = guideRow(entry.second, 3);
        ASSERT_EQ(row.size(), 3u) << entry.second;
        EXPECT_EQ(row[1].find("×"), std::string::npos) << "«" << entry.second << "»: " << row[1];
    }
}

// One input of the main window as app/main_window_form.cpp builds it.
struct FormInput
{
    std::string name;
    std::string unit;
    std::string minimum;
    std::string maximum;
    std::string step;
    std::string value;
};

std::vector<FormInput> formInputs()
{
    const std::string form = readSource("app/main_window_form.cpp");
    std::vector<FormInput> inputs;
    for (const auto &m : matchesOf(
             R"re(FORM_FIELD\(\w+\),\s*FORM_FIELD\(\w+\),\s*FORM_FIELD\(\w+\),\s*)re"
             R"re((\d+),\s*(\d+),\s*(\d+),\s*(\d+),[^"]*?)re"
             R"re(QT_TRANSLATE_NOOP\("MainWindow",\s*"([^"]+)"\),\s*)re"
             R"re(QT_TRANSLATE_NOOP\("MainWindow",\s*"([^"]+)"\))re",
             form))
        inputs.push_back({m[5], m[6], m[1], m[2], m[3], m[4]});
    // The bottom bar's days, set up one call at a time.
    const auto days = [&form](const char *call) {
        const auto found = matchesOf(
            (std::string(R"(daysSpinBox->)") + call + R"(\((\d+)\))").c_str(), form);
        return found.empty() ? std::string() : found[0][1];
    };
    inputs.push_back({"Моделировать на:", "дней", days("setMinimum"), days("setMaximum"),
                      days("setSingleStep"), days("setValue")});
    return inputs;
}

TEST(GuideInputs, GiveTheFormsUnitRangeStepAndDefault)
{
    const std::vector<FormInput> inputs = formInputs();
    ASSERT_EQ(inputs.size(), 14u) << "thirteen inputs of the model and the days";
    for (const FormInput &input : inputs) {
        SCOPED_TRACE(input.name);
        ASSERT_FALSE(input.minimum.empty() || input.maximum.empty() || input.step.empty()
                     || input.value.empty());
        const std::vector<std::string> row = guideRow(input.name, 5);
        ASSERT_EQ(row.size(), 5u) << "the guide has no table row «" << input.name << "»";
        EXPECT_EQ(row[1], "«" + input.unit + "»");
        // "от 0 до 1 000 000, шаг 200"; the step only where it is not 1.
        const auto range = matchesOf(R"(^от ([0-9 ]+) до ([0-9 ]+)(?:, шаг ([0-9 ]+))?$)", row[2]);
        ASSERT_EQ(range.size(), 1u) << row[2];
        EXPECT_EQ(codeNumber(range[0][1]), input.minimum) << row[2];
        EXPECT_EQ(codeNumber(range[0][2]), input.maximum) << row[2];
        EXPECT_EQ(range[0].size() > 3 && !range[0][3].empty() ? codeNumber(range[0][3]) : "1",
                  input.step)
            << row[2];
        EXPECT_EQ(codeNumber(row[3]), input.value);
    }
}

} // namespace
