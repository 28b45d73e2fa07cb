// What Orca speaks in the main window, as a blind user works it from the keyboard: the
// tab keys from every kind of widget and the new tab's name (a spin box keeping its value),
// the measures list's name as focus enters it with no noise around it, a preset button's
// description and the count of measures after a press, and a run that announces itself
// (the results window, that the run has ended and the course plot's summary), runs again
// from the results and gives the keyboard back with Escape. Orca 43 (Debian 12) and 48
// (Debian 13) word some things apart: "push button" and "button".

#include "desktop_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Each step is bounded generously, and the session stretches a bound while Orca is still at
// work: a loaded machine slows Orca several times over, and timing is the benchmarks'
// business. A run computes before it is spoken: more for it.
constexpr auto kStep = 10000ms;
constexpr auto kRun = 30000ms;
constexpr auto kWait = 30000ms;

// The tabs as Orca hears them, each with its place.
const char *const kFirstTab = "Параметры эпидемии, вкладка 1 из 3";
const char *const kSecondTab = "Противодействие, вкладка 2 из 3";
const char *const kLastTab = "О программе, вкладка 3 из 3";
// The label of the measures' day boxes: each box is named by its measure, so the label
// read on its own is noise.
const char *const kDayLabel = "Срок от начала эпидемии:";

// One desktop with Orca and the program for the whole file: starting Orca takes seconds.
// The cases run in the order written, each from where the one before left the keyboard.
class SpokenMainWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        session = std::make_unique<DesktopSession>();
        DesktopSession::Options options;
        if (!session->start(options) || !session->startProgram(MIRELTA_PROGRAM))
            startError = session->error();
        else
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
    void SetUp() override { ASSERT_TRUE(startError.empty()) << startError; }

    static std::string said(std::size_t from)
    {
        std::string all;
        const std::vector<std::string> lines = session->spoken();
        for (std::size_t i = from; i < lines.size(); ++i)
            all += "  " + lines[i] + "\n";
        return all;
    }

    // Presses the key and returns the utterance the pattern matches, or "" (a failure
    // added) when none came within the bound.
    static std::string press(const std::string &key, const std::regex &pattern,
                             const std::string &what, std::chrono::milliseconds bound = kStep)
    {
        const std::size_t before = session->spokenCount();
        EXPECT_TRUE(session->pressKeys({key})) << session->error();
        const long at = session->waitForSpoken(pattern, before, bound);
        if (at < 0) {
            ADD_FAILURE() << key << ": Orca never said " << what << "; it said:\n" << said(before);
            return std::string();
        }
        return session->spoken()[std::size_t(at)];
    }

    // Presses `key` (Tab or shift+Tab) until Orca speaks an utterance the pattern matches;
    // returns it, or "" when the keyboard went round without reaching it.
    static std::string moveTo(const std::string &key, const std::regex &pattern)
    {
        const std::size_t start = session->spokenCount();
        for (int i = 0; i < 40; ++i) {
            const std::size_t before = session->spokenCount();
            session->pressKeys({key});
            const long at = session->waitForSpoken(pattern, before, 1200ms);
            if (at >= 0) {
                session->waitForSilence(500ms, kWait);
                return session->spoken()[std::size_t(at)];
            }
        }
        ADD_FAILURE() << key << " never reached the widget; Orca said:\n" << said(start);
        return std::string();
    }

    static std::regex containing(const std::string &text)
    {
        // The texts here have no characters special to a pattern but Orca's words' groups.
        return std::regex(".*" + text + ".*");
    }

    // A pattern with Orca's own words in braces ("^Жёсткие меры {push button}.*"), put in the
    // session's language.
    static std::regex spoken(const std::string &pattern)
    {
        std::string out;
        std::size_t at = 0;
        for (std::size_t open; (open = pattern.find('{', at)) != std::string::npos;) {
            const std::size_t close = pattern.find('}', open);
            out += pattern.substr(at, open - at) + session->word(pattern.substr(open + 1, close - open - 1));
            at = close + 1;
        }
        return std::regex(out + pattern.substr(at));
    }
    // Whether an utterance holds Orca's word (in the session's language).
    static bool holds(const std::string &utterance, const char *english)
    {
        return std::regex_search(utterance, std::regex(session->word(english)));
    }

    static std::unique_ptr<DesktopSession> session;
    static std::string startError;
};

std::unique_ptr<DesktopSession> SpokenMainWindow::session;
std::string SpokenMainWindow::startError;

struct Widget
{
    const char *label;
    // What Orca says as Tab (or shift+Tab) brings the keyboard there.
    const char *focused;
    const char *reachedBy;
};

// A spin box of the form, the bottom bar's spin box and its button.
const Widget kWidgets[] = {
    {"Население", "^Население:.*", "Tab"},
    {"Моделировать на", "^Моделировать на:.*", "shift+Tab"},
    {"Моделировать", "^Моделировать {push button}.*", "shift+Tab"},
};

struct TabKey
{
    const char *key;
    const char *back;
    // Where it goes from the first tab, and what Tab reaches first there.
    const char *reaches;
    const char *firstThere;
};

const TabKey kTabKeys[] = {
    {"ctrl+Next", "ctrl+Prior", kSecondTab, "^Меры отсутствуют {push button}.*"},
    {"ctrl+Prior", "ctrl+Next", kLastTab, "^Среда полуэмпирического моделирования.*"},
    {"ctrl+Tab", "ctrl+shift+Tab", kSecondTab, "^Меры отсутствуют {push button}.*"},
    {"ctrl+shift+Tab", "ctrl+Tab", kLastTab, "^Среда полуэмпирического моделирования.*"},
};

struct TabCase
{
    Widget widget;
    TabKey key;
};

std::vector<TabCase> tabCases()
{
    std::vector<TabCase> cases;
    for (const Widget &widget : kWidgets)
        for (const TabKey &key : kTabKeys)
            cases.push_back({widget, key});
    return cases;
}

void PrintTo(const TabCase &c, std::ostream *os) { *os << c.widget.label << ", " << c.key.key; }

// A desktop of their own: these leave the keyboard on the first tab's bar.
class SpokenTabKeys : public SpokenMainWindow, public ::testing::WithParamInterface<TabCase>
{
};

TEST_P(SpokenTabKeys, SwitchFromTheWidgetSayTheNewTabAndLeaveItsValue)
{
    const Widget &widget = GetParam().widget;
    const TabKey &key = GetParam().key;
    const std::string before = moveTo(widget.reachedBy, spoken(widget.focused));
    ASSERT_FALSE(before.empty());
    // The new tab by its name, as the keyboard lands on it.
    press(key.key, spoken(std::string("^") + key.reaches + " {page tab}\\.?$"), key.reaches);
    session->waitForSilence(500ms, kWait);
    // On the new page: Tab reaches its first widget.
    press("Tab", spoken(key.firstThere), key.firstThere);
    session->waitForSilence(500ms, kWait);
    press(key.back, spoken(std::string("^") + kFirstTab + " {page tab}\\.?$"), kFirstTab);
    session->waitForSilence(500ms, kWait);
    // Back on the first tab's bar and from there on the widget: the same words, the value
    // included (a spin box stepped by the keys would say another number).
    const std::string after = moveTo(widget.reachedBy, spoken(widget.focused));
    EXPECT_EQ(after, before);
    // The next case starts from the bar, a key or two from its widget.
    session->pressKeys({"ctrl+Next", "ctrl+Prior"});
    session->waitForSilence(500ms, kWait);
}

INSTANTIATE_TEST_SUITE_P(Keys, SpokenTabKeys, ::testing::ValuesIn(tabCases()),
                         [](const ::testing::TestParamInfo<TabCase> &info) {
                             std::string name = std::string(info.param.widget.reachedBy) + "_"
                                                + info.param.key.key + "_"
                                                + std::to_string(info.index);
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(SpokenMainWindow, TheTabBarIsHeardAsItsTabWithItsPlaceEveryWay)
{
    // At the start the keyboard is on the bar: the first tab, as the tab keys say a tab.
    EXPECT_GE(session->waitForSpoken(spoken(std::string("^") + kFirstTab + " {page tab}\\.?$"), 0,
                                     kStep),
              0)
        << said(0);
    // Round the window by Tab and back by Shift+Tab: the same words.
    moveTo("shift+Tab", spoken("^Моделировать {push button}.*"));
    press("Tab", spoken(std::string("^") + kFirstTab + " {page tab}\\.?$"), kFirstTab);
    session->waitForSilence(500ms, kWait);
    moveTo("Tab", std::regex("^Население:.*"));
    press("shift+Tab", spoken(std::string("^") + kFirstTab + " {page tab}\\.?$"), kFirstTab);
    session->waitForSilence(500ms, kWait);
    // Never as the list of tabs.
    const std::vector<std::string> heard = session->spoken();
    for (const std::string &utterance : heard)
        EXPECT_FALSE(holds(utterance, "page tab list")) << utterance;
}

TEST_F(SpokenMainWindow, TypingPastALimitSaysTheLimit)
{
    // From the bar into "Население:" (Tab selects its text), ten 9s: the eighth is one too many.
    moveTo("Tab", std::regex("^Население:.*"));
    const std::size_t before = session->spokenCount();
    ASSERT_TRUE(session->pressKeys(std::vector<std::string>(10, "9"))) << session->error();
    EXPECT_GE(session->waitForSpoken(spoken("^({notification} )?Наибольшее значение: 25000000\\.?$"),
                                     before, kStep),
              0)
        << "the limit was never spoken; Orca said:\n" << said(before);
    session->waitForSilence(500ms, kWait);
    // The form as it was for the cases after this one, and back to the bar.
    ASSERT_TRUE(session->pressKeys({"ctrl+a", "1", "0", "0", "0", "0", "0", "Return"}))
        << session->error();
    session->waitForSilence(500ms, kWait);
    press("shift+Tab", spoken(std::string("^") + kFirstTab + " {page tab}\\.?$"), kFirstTab);
    session->waitForSilence(500ms, kWait);
}

TEST_F(SpokenMainWindow, TheAboutTextIsReadLineByLineAndWordByWord)
{
    // To the About tab and Tab onto its title: read-only text, its first line shown.
    press("ctrl+Prior", spoken(std::string("^") + kLastTab + " {page tab}\\.?$"), kLastTab);
    session->waitForSilence(500ms, kWait);
    press("Tab", spoken(".*Среда полуэмпирического моделирования.*"), "the title");
    session->waitForSilence(500ms, kWait);
    press("Tab", spoken(".*Внимание, внимание!.*"), "the warning's first line");
    session->waitForSilence(500ms, kWait);
    // Flat review: the current line, then line by line; every line has words, and the words
    // at the lines' ends are there.
    press("KP_Up", std::regex(".*Внимание, внимание!.*"), "the current line");
    session->waitForSilence(500ms, kWait);
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) {
        const std::size_t before = session->spokenCount();
        session->pressKeys({"KP_Page_Up"});
        session->waitForSilence(500ms, kWait);
        const std::vector<std::string> heard = session->spoken();
        if (heard.size() > before)
            lines.push_back(heard.back());
    }
    std::string all;
    for (const std::string &line : lines)
        all += "  " + line + "\n";
    for (const char *word : {"COVID-19?", "пандемии?", "не предпринимать?"})
        EXPECT_NE(all.find(word), std::string::npos) << word << " never came; the lines:\n" << all;
    // Word by word along the third line ("2) Как именно …"): its last word too, then the
    // next line's first. Down to it line by line: Orca 48 puts a page tab and a button
    // between the text's lines, as Qt 5's bridge misplaces them in window coordinates.
    session->pressKeys({"ctrl+Prior", "ctrl+Next", "Tab", "Tab"});
    session->waitForSilence(500ms, kWait);
    bool onThirdLine = false;
    for (int i = 0; i < 8 && !onThirdLine; ++i) {
        const std::size_t before = session->spokenCount();
        session->pressKeys({"KP_Page_Up"});
        session->waitForSilence(500ms, kWait);
        onThirdLine = session->waitForSpoken(std::regex("^2\\) Как именно.*"), before, 0ms) >= 0;
    }
    EXPECT_TRUE(onThirdLine) << "flat review never reached the third line";
    const std::size_t words = session->spokenCount();
    for (int i = 0; i < 10; ++i)
        session->pressKeys({"KP_Right"});
    session->waitForSilence(500ms, kWait);
    const long last = session->waitForSpoken(std::regex("^пандемии\\?\\s*$"), words, kStep);
    EXPECT_GE(last, 0) << said(words);
    EXPECT_GE(session->waitForSpoken(std::regex("^3\\)\\s*$"), std::size_t(std::max(last, 0L)), kStep), 0)
        << said(words);
    // Back to the first tab's bar, where the next case starts.
    press("ctrl+Next", spoken(std::string("^") + kFirstTab + " {page tab}\\.?$"), kFirstTab);
    session->waitForSilence(500ms, kWait);
}

TEST_F(SpokenMainWindow, EnteringTheMeasuresListNamesItWithNoPaneNorFrameAround)
{
    const std::size_t start = session->spokenCount();
    press("ctrl+Next", spoken(std::string("^") + kSecondTab + " {page tab}\\.?$"), kSecondTab);
    session->waitForSilence(500ms, kWait);
    moveTo("Tab", std::regex("^Жёсткие меры.*"));
    const std::size_t entering = session->spokenCount();
    press("Tab", spoken("^Карантин для приезжающих {check box}.*"), "the first measure");
    session->waitForSilence(500ms, kWait);
    // The group's name as focus enters it, before the first measure.
    EXPECT_GE(session->waitForSpoken(spoken("^Меры противодействия {panel}\\.?$"), entering,
                                     kStep),
              0)
        << said(entering);
    // From the tab's name on: no unnamed pane around the page, no frame for a row.
    const std::vector<std::string> heard = session->spoken();
    for (std::size_t i = start; i < heard.size(); ++i) {
        EXPECT_FALSE(holds(heard[i], "layered pane")) << heard[i];
        EXPECT_FALSE(holds(heard[i], "frame")) << heard[i];
        EXPECT_EQ(heard[i].find(kDayLabel), std::string::npos) << heard[i];
    }
}

TEST_F(SpokenMainWindow, APresetNamesItsMeasuresAndAPressCountsThem)
{
    // From the measures list back over the presets.
    const std::size_t before = session->spokenCount();
    moveTo("shift+Tab", std::regex("^Оптимальные меры.*"));
    // The description comes with the name or just after it.
    EXPECT_GE(session->waitForSpoken("Включает: Карантин для приезжающих с 5-го дня", before,
                                     kStep),
              0)
        << said(before);
    EXPECT_GE(session->waitForSpoken("Разработка вакцины с 90-го дня", before, kStep), 0)
        << said(before);
    session->waitForSilence(500ms, kWait);

    // A press: the count, as a notification, with the keyboard still on the button; every
    // press says it again, by Space or Return (the keypad's Enter is Orca's "where am I").
    for (const char *key : {"space", "Return", "space"}) {
        press(key, containing("Включено мер: 12 из 15"), "how many measures are on");
        session->waitForSilence(500ms, kWait);
    }
    const std::size_t next = session->spokenCount();
    press("Tab", spoken("^Жёсткие меры {push button}.*"), "the next preset");
    EXPECT_LT(session->waitForSpoken("Оптимальные меры", next, 500ms), 0)
        << "the keyboard was not on the button it pressed; Orca said:\n" << said(next);
    moveTo("shift+Tab", std::regex("^Оптимальные меры.*"));
}

TEST_F(SpokenMainWindow, TheDayBoxesLabelIsNotReadOnItsOwn)
{
    // The preset before has switched measures on: their day boxes and labels show. Into the
    // list, onto the first day box, a run and back with Escape.
    const std::size_t start = session->spokenCount();
    moveTo("Tab", spoken("^Карантин для приезжающих {check box}.*"));
    moveTo("Tab", std::regex("^Карантин для приезжающих: срок от начала эпидемии, в днях.*"));
    std::size_t before = session->spokenCount();
    ASSERT_TRUE(session->pressKeys({"ctrl+Return"})) << session->error();
    ASSERT_GE(session->waitForSpoken("Моделирование завершено, дней: 100.", before, kRun), 0)
        << said(before);
    session->waitForSilence(700ms, kWait);
    press("Escape", std::regex("^Карантин для приезжающих: срок от начала эпидемии, в днях.*"),
          "the day box the keyboard was on");
    session->waitForSilence(500ms, kWait);
    const std::vector<std::string> heard = session->spoken();
    for (std::size_t i = start; i < heard.size(); ++i)
        EXPECT_EQ(heard[i].find(kDayLabel), std::string::npos) << heard[i];
    // Back to the preset, where the next case starts.
    moveTo("shift+Tab", std::regex("^Оптимальные меры.*"));
}

TEST_F(SpokenMainWindow, ARunAnnouncesItselfAndEscapeReturns)
{
    // The keyboard is on "Оптимальные меры" from the case before; a run from the form.
    std::size_t before = session->spokenCount();
    ASSERT_TRUE(session->pressKeys({"ctrl+Return"})) << session->error();
    EXPECT_GE(session->waitForSpoken("Результаты моделирования", before, kRun), 0)
        << "the results window was never spoken; Orca said:\n" << said(before);
    EXPECT_GE(session->waitForSpoken("Моделирование завершено, дней: 100.", before, kStep), 0)
        << "the end of the run was never spoken; Orca said:\n" << said(before);
    if (session->orcaVersion() < 48) {
        EXPECT_GE(session->waitForSpoken(spoken("^Течение эпидемии {chart}.*"), before, kStep), 0)
            << "the course plot was never spoken; Orca said:\n" << said(before);
        // Its summary: the run's figures in words.
        EXPECT_GE(session->waitForSpoken(std::regex("^Пик заражённых: [0-9]+ человек(а)?, .*"),
                                         before, kStep),
                  0)
            << "no summary; Orca said:\n" << said(before);
        session->waitForSilence(700ms, kWait);
    } else {
        // Orca 48 handles the run's key after the results are up: it takes the focus that
        // is on the course plot by then as its own, without a word, and the plot's focus
        // event after it is no news. The keyboard is on the plot all the same.
        session->waitForSilence(700ms, kWait);
        press("Home", std::regex("^День 1, 12 часов: заражённые [0-9]+ человек(а)?, .*"),
              "the course plot's cursor");
        session->waitForSilence(500ms, kWait);
    }

    // Escape: the main window, the keyboard on the button it was on.
    press("Escape", std::regex("^Оптимальные меры.*"), "the button the keyboard was on");
    session->waitForSilence(500ms, kWait);
}

TEST_F(SpokenMainWindow, ARunFromTheResultsIsSpokenAsTheWindowsNotice)
{
    std::size_t before = session->spokenCount();
    ASSERT_TRUE(session->pressKeys({"ctrl+Return"})) << session->error();
    ASSERT_GE(session->waitForSpoken("Моделирование завершено, дней: 100.", before, kRun), 0)
        << said(before);
    session->waitForSilence(700ms, kWait);
    // Again from the results: the keyboard stays on the course plot, and what changed comes
    // as the window's notice.
    before = session->spokenCount();
    ASSERT_TRUE(session->pressKeys({"ctrl+Return"})) << session->error();
    EXPECT_GE(session->waitForSpoken(spoken("^({notification} )?Моделирование завершено, "
                                                "дней: 100\\. Течение эпидемии\\. "
                                                "Пик заражённых: [0-9]+ человек(а)?, .*"),
                                     before, kRun),
              0)
        << "a run from the results was not spoken; Orca said:\n" << said(before);
    session->waitForSilence(700ms, kWait);
    press("Home", std::regex("^День 1, 12 часов: заражённые .*"), "the course plot's cursor");
    session->waitForSilence(500ms, kWait);
    press("Escape", std::regex("^Оптимальные меры.*"), "the button the keyboard was on");
    session->waitForSilence(500ms, kWait);
}

TEST_F(SpokenMainWindow, ReturnOnTheSimulateButtonRuns)
{
    // From the preset the case before left the keyboard on, back round to "Моделировать".
    ASSERT_FALSE(moveTo("shift+Tab", spoken("^Моделировать {push button}.*")).empty());
    const std::size_t before = session->spokenCount();
    ASSERT_TRUE(session->pressKeys({"Return"})) << session->error();
    EXPECT_GE(session->waitForSpoken("Моделирование завершено, дней: 100.", before, kRun), 0)
        << "Return did not run; Orca said:\n" << said(before);
    session->waitForSilence(700ms, kWait);
    press("Escape", spoken("^Моделировать {push button}.*"), "the button the keyboard was on");
    session->waitForSilence(500ms, kWait);
}

} // namespace

