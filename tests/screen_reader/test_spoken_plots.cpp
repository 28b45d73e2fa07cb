// What Orca speaks in the results window after a run started from the keyboard: each plot
// once by its name as a chart (no "frame" for it or around it), then at every step of its day cursor (Home, Right, Left,
// End) the readout there, numbers and units in words, soon after the key.

#include "desktop_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The readout must follow the key, not come with a later one: each step within the bound.
// How soon it comes is printed (half a second is the aim on an idle machine; a loaded one
// slows Orca, a Python program, several times over), not held to, as timing is measured
// by the benchmarks rather than by tests.
constexpr auto kSpokenAtMost = 2000ms;
constexpr auto kWait = 10000ms;

struct PlotCase
{
    const char *title;
    // What the cursor's utterance starts with after Home, Right, Right, Left and End; the
    // values after it are the run's own. The form's default run: 100 days.
    const char *home;
    const char *second;
    const char *third;
    const char *last;
    // The words every value of this plot ends with: whole people, or levels alone.
    bool people;
};

void PrintTo(const PlotCase &c, std::ostream *os) { *os << c.title; }

// In the order Tab reaches them.
// The run's time axis: a point after each half-day step, the steps of one loop at x + 0.5
// and x + 1, the loops two units apart; the situation's six-hour periods in between.
const PlotCase kPlots[] = {
    {"Течение эпидемии", "День 1, 12 часов: заражённые ", "День 1, 24 часа: заражённые ",
     "День 3, 12 часов: заражённые ", "День 99, 24 часа: заражённые ", true},
    {"Динамика заболевания", "День 1, 12 часов (столбец 1): инкубационный период ",
     "День 1, 24 часа (столбец 2): инкубационный период ",
     "День 3, 12 часов (столбец 3): инкубационный период ",
     "День 99, 24 часа (столбец 100): инкубационный период ", true},
    // Two-day entries, their days as the other plots' points name them.
    {"Смертность / выздоровление", "Дни 1–2: погибло за два дня ",
     "Дни 3–4: погибло за два дня ", "Дни 5–6: погибло за два дня ",
     "Дни 99–100: погибло за два дня ", true},
    {"Больницы", "День 1, 12 часов: занято ", "День 1, 24 часа: занято ",
     "День 3, 12 часов: занято ", "День 99, 24 часа: занято ", true},
    {"Обстановка", "День 1, 6 часов: заразность окружения ",
     "День 1, 12 часов: заразность окружения ", "День 1, 18 часов: заразность окружения ",
     "День 99, 24 часа: заразность окружения ", false},
};

// One desktop with Orca and the program for all cases: starting Orca takes seconds.
class SpokenPlots : public ::testing::TestWithParam<PlotCase>
{
protected:
    static void SetUpTestSuite()
    {
        session = std::make_unique<DesktopSession>();
        DesktopSession::Options options;
        if (!session->start(options) || !session->startProgram(MIRELTA_PROGRAM)) {
            startError = session->error();
            return;
        }
        // A run from the form, as a user starts it: the results window says that it has
        // ended (the keyboard is on the course plot then; Orca 48 does not say the plot).
        const std::size_t before = session->spokenCount();
        session->pressKeys({"ctrl+Return"});
        if (session->waitForSpoken("Моделирование завершено", before, kWait) < 0)
            startError = "the end of the run was never spoken";
        session->waitForSilence(700ms, kWait);
    }
    static void TearDownTestSuite()
    {
        if (session) {
            if (const ::testing::TestSuite *suite =
                    ::testing::UnitTest::GetInstance()->current_test_suite())
                session->keepOrcaOutput(suite->name(), suite->failed_test_count() > 0);
            std::printf("--- what Orca spoke:\n");
            for (const std::string &line : session->spoken())
                std::printf("  %s\n", line.c_str());
        }
        session.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(startError.empty()) << startError;
    }

    // Presses the key and returns what Orca said for it, failing unless it came in time.
    std::string speechFor(const std::string &key, const std::string &expected)
    {
        const std::size_t before = session->spokenCount();
        // From just before the key: the session hands it on once Orca has handled it.
        const auto pressed = std::chrono::steady_clock::now();
        EXPECT_TRUE(session->pressKeys({key})) << session->error();
        const long at = session->waitForSpoken(expected, before, kWait);
        if (at < 0) {
            ADD_FAILURE() << key << ": Orca never said \"" << expected << "\"; it said:\n"
                          << said(before);
            return std::string();
        }
        const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
            session->spokenAt(std::size_t(at)) - pressed);
        std::printf("%s, %s: spoken after %lld ms\n", GetParam().title, key.c_str(),
                    static_cast<long long>(delay.count()));
        EXPECT_LE(delay, kSpokenAtMost) << key;
        delays.push_back(delay);
        return session->spoken()[std::size_t(at)];
    }

    static std::string said(std::size_t from)
    {
        std::string all;
        const std::vector<std::string> lines = session->spoken();
        for (std::size_t i = from; i < lines.size(); ++i)
            all += "  " + lines[i] + "\n";
        return all;
    }

    void expectReadout(const std::string &utterance, const char *start)
    {
        EXPECT_EQ(utterance.rfind(start, 0), 0u) << utterance;
        // Numbers whole and ungrouped, units in words, never as letters; beds in their own.
        // (Groups around a Cyrillic letter: it is two bytes to the pattern.)
        static const std::regex people("^[^:]*: ([^,]+ [0-9]+ (человек(а)?|койкомест(о|а)?))"
                                       "(, [^,]+ [0-9]+ человек(а)?)*\\.?$");
        static const std::regex levels("^[^:]*: ([^,]+ [0-9]+,[0-9]+)(, [^,]+ [0-9]+,[0-9]+)*\\.?$");
        EXPECT_TRUE(std::regex_match(utterance, GetParam().people ? people : levels)) << utterance;
        EXPECT_EQ(utterance.find("чел."), std::string::npos) << utterance;
        EXPECT_EQ(utterance.find("у.е."), std::string::npos) << utterance;
        EXPECT_EQ(utterance.find(" ч:"), std::string::npos) << utterance;
        EXPECT_EQ(utterance.find("за день"), std::string::npos) << utterance;
    }

    std::chrono::milliseconds medianDelay()
    {
        std::sort(delays.begin(), delays.end());
        return delays.empty() ? std::chrono::milliseconds::max() : delays[delays.size() / 2];
    }

    std::vector<std::chrono::milliseconds> delays;
    static std::unique_ptr<DesktopSession> session;
    static std::string startError;
};

std::unique_ptr<DesktopSession> SpokenPlots::session;
std::string SpokenPlots::startError;

TEST_P(SpokenPlots, EveryStepOfTheDayCursorIsSpoken)
{
    const PlotCase &plot = GetParam();
    // Tab from wherever the keyboard is to this plot.
    const std::size_t before = session->spokenCount();
    for (int i = 0; i < 6 && session->waitForSpoken(plot.title, before, 1500ms) < 0; ++i)
        session->pressKeys({"Tab"});
    ASSERT_GE(session->waitForSpoken(plot.title, before, kWait), 0)
        << "Tab never reached " << plot.title << "; Orca said:\n" << said(before);
    session->waitForSilence(700ms, kWait);
    // A chart, named once (not plot, title and canvas), and no "frame" on the way.
    const std::vector<std::string> heard = session->spoken();
    int named = 0;
    for (std::size_t i = before; i < heard.size(); ++i) {
        if (heard[i].find(plot.title) != std::string::npos) {
            ++named;
            // In the session's language: "chart" or "диаграмма".
            EXPECT_EQ(heard[i], std::string(plot.title) + " " + session->word("chart") + ".");
        }
        EXPECT_EQ(heard[i].find(session->word("frame")), std::string::npos) << heard[i];
    }
    EXPECT_EQ(named, 1) << said(before);

    expectReadout(speechFor("Home", plot.home), plot.home);
    expectReadout(speechFor("Right", plot.second), plot.second);
    expectReadout(speechFor("Right", plot.third), plot.third);
    expectReadout(speechFor("Left", plot.second), plot.second);
    expectReadout(speechFor("End", plot.last), plot.last);
    std::printf("%s: median %lld ms from the key to the speech\n", plot.title,
                static_cast<long long>(medianDelay().count()));
    session->waitForSilence(500ms, kWait);
}

INSTANTIATE_TEST_SUITE_P(Plots, SpokenPlots, ::testing::ValuesIn(kPlots),
                         [](const ::testing::TestParamInfo<PlotCase> &info) {
                             const std::string t = info.param.title;
                             return t == "Течение эпидемии"       ? std::string("Total")
                                    : t == "Динамика заболевания" ? std::string("Stages")
                                    : t == "Больницы"             ? std::string("Hospital")
                                    : t == "Обстановка"           ? std::string("Situation")
                                                                  : std::string("Daily");
                         });

} // namespace
