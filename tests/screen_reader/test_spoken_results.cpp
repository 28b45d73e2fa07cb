// What Orca speaks in the results window beyond the cursor's steps: the context menu opening
// on its first entry with its state and shortcut, every command confirming itself once and
// nothing else, the day cursor keeping its place and saying it again at an edge, "where am
// I" on a point, and a run started from the results announced once on the plot the keyboard
// stays on. The cases follow on from each other, in one session.

#include "desktop_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous: the session stretches a bound while Orca is still at work.
constexpr auto kStep = 10000ms;
constexpr auto kRun = 30000ms;
constexpr auto kQuiet = 700ms;

const char kRunEnded[] = "Моделирование завершено";

class SpokenResultsWindow : public ::testing::Test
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
        const std::size_t before = session->spokenCount();
        session->pressKeys({"ctrl+Return"});
        if (session->waitForSpoken(kRunEnded, before, kRun) < 0)
            startError = "the end of the run was never spoken";
        session->waitForSilence(kQuiet, kRun);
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
    // The utterances from `from` on that contain `text`.
    static int count(const std::string &text, std::size_t from)
    {
        int n = 0;
        const std::vector<std::string> lines = session->spoken();
        for (std::size_t i = from; i < lines.size(); ++i)
            n += lines[i].find(text) != std::string::npos;
        return n;
    }

    // Presses the key, waits for an utterance that contains `expected` and then for Orca to
    // go quiet; returns that utterance (empty, with a failure, if it never came).
    static std::string press(const std::string &key, const std::string &expected,
                             std::size_t *from = nullptr)
    {
        const std::size_t before = session->spokenCount();
        if (from)
            *from = before;
        EXPECT_TRUE(session->pressKeys({key})) << session->error();
        const long at = session->waitForSpoken(expected, before, kStep);
        session->waitForSilence(kQuiet, kStep);
        if (at < 0) {
            ADD_FAILURE() << key << ": Orca never said \"" << expected << "\"; it said:\n"
                          << said(before);
            return std::string();
        }
        return session->spoken()[std::size_t(at)];
    }

    // A command's key: its confirmation is said once, and no end of a run, no plot, no
    // point besides (Orca's echo of the keys aside, and the window's name, which Orca 43 says
    // before a notification in a dialog). Chosen from the menu, the keyboard comes back to the
    // plot, which Orca says with its summary.
    static void confirmsOnce(const std::string &key, const std::string &confirmation,
                             bool fromMenu = false)
    {
        std::size_t from = 0;
        press(key, confirmation, &from);
        EXPECT_EQ(count(confirmation, from), 1) << key << ":\n" << said(from);
        EXPECT_EQ(count(kRunEnded, from), 0) << key << ":\n" << said(from);
        const std::vector<const char *> noise =
            fromMenu ? std::vector<const char *>{"День ", "Дни "}
                     : std::vector<const char *>{"День ", "Дни ", "Пик ", "Наибольшая ", "chart"};
        for (const char *word : noise)
            EXPECT_EQ(count(word, from), 0) << key << " said \"" << word << "\":\n" << said(from);
    }

    static std::unique_ptr<DesktopSession> session;
    static std::string startError;
};

std::unique_ptr<DesktopSession> SpokenResultsWindow::session;
std::string SpokenResultsWindow::startError;

TEST_F(SpokenResultsWindow, TheMenuOpensOnItsFirstEntryWithItsStateAndShortcut)
{
    // On the course plot, where the run left the keyboard.
    std::size_t from = 0;
    const std::string first = press("shift+F10", "Сравнивать с предыдущим запуском", &from);
    EXPECT_TRUE(std::regex_search(first, std::regex(session->word("not checked")))) << first;
    // Its shortcut comes with it, once (as a phrase of its own, or the entry's description).
    EXPECT_EQ(count("Ctrl+D", from), 1) << said(from);
    press("Down", "Крупно");
    press("Down", "Показать весь запуск", &from);
    EXPECT_EQ(count("Ctrl+0", from), 1) << said(from);
    press("Escape", "Течение эпидемии", &from);
    EXPECT_EQ(count(kRunEnded, from), 0) << "closing the menu replayed the run's end:\n"
                                         << said(from);

    // The Menu key the same way; choosing the check entry confirms it once.
    press("Menu", "Сравнивать с предыдущим запуском");
    confirmsOnce("Return", "Сравнение с предыдущим запуском включено", true);
    const std::string on = press("shift+F10", "Сравнивать с предыдущим запуском");
    EXPECT_TRUE(std::regex_search(on, std::regex(session->word("checked")))) << on;
    EXPECT_FALSE(std::regex_search(on, std::regex(session->word("not checked")))) << on;
    press("Escape", "Течение эпидемии");
    confirmsOnce("ctrl+d", "Сравнение с предыдущим запуском выключено");
}

TEST_F(SpokenResultsWindow, EveryCommandConfirmsItselfOnce)
{
    press("Tab", "Динамика заболевания");
    press("Tab", "Смертность / выздоровление");
    press("Tab", "Больницы");
    // The hospital's table: a line of names and one for each of the run's 100 points.
    confirmsOnce("ctrl+c", "Скопированы данные графика «Больницы»: 101 строка");
    confirmsOnce("ctrl+shift+c", "Скопировано изображение графика «Больницы»");
    confirmsOnce("ctrl+0", "Показан весь запуск");
}

TEST_F(SpokenResultsWindow, TheCursorKeepsItsPlaceAndSaysItAgainAtAnEdge)
{
    // Still on "Больницы".
    std::size_t from = 0;
    press("End", "День 99, 24 часа: занято ", &from);
    press("End", "День 99, 24 часа: занято ");
    EXPECT_EQ(count("День 99, 24 часа: занято ", from), 2) << said(from);
    press("Tab", "Обстановка");
    press("shift+Tab", "Больницы");
    press("Left", "День 99, 12 часов: занято ");
    press("Prior", "День 89, 12 часов: занято ");
    press("Home", "День 1, 12 часов: занято ", &from);
    press("Home", "День 1, 12 часов: занято ");
    EXPECT_EQ(count("День 1, 12 часов: занято ", from), 2) << said(from);
    press("Next", "День 11, 12 часов: занято ");
    // Comparison toggled under the cursor: the confirmation only, and the cursor stays.
    confirmsOnce("ctrl+d", "Сравнение с предыдущим запуском включено");
    press("Right", "День 11, 24 часа: занято ");
    confirmsOnce("ctrl+d", "Сравнение с предыдущим запуском выключено");
}

TEST_F(SpokenResultsWindow, WhereAmIOnAPointSaysItsPosition)
{
    // On "Больницы", at its 12th point of 100: the point, its place on the plot in the
    // program's words, and its true position among all the plot's points in Orca's own
    // ("12 of 100", "12 в 100").
    std::size_t from = 0;
    press("KP_Enter", "День 11, 24 часа: занято ", &from);
    EXPECT_GE(session->waitForSpoken("точка 12 из 100, график «Больницы»", from, kStep), 0)
        << said(from);
    EXPECT_GE(session->waitForSpoken(std::regex("^12 (of|в) 100\\.?$"), from, kStep), 0)
        << said(from);
}

TEST_F(SpokenResultsWindow, ARunFromThePlotsIsAnnouncedOnceWhereTheKeyboardStays)
{
    for (const char *plot : {"Больницы", "Течение эпидемии"}) {
        SCOPED_TRACE(plot);
        std::size_t from = session->spokenCount();
        EXPECT_TRUE(session->pressKeys({"ctrl+Return"})) << session->error();
        EXPECT_GE(session->waitForSpoken(kRunEnded, from, kRun), 0) << said(from);
        session->waitForSilence(kQuiet, kRun);
        EXPECT_EQ(count(kRunEnded, from), 1) << said(from);
        EXPECT_GE(count(std::string(kRunEnded) + ", дней: 100. " + plot + ".", from), 1)
            << said(from);
        // The keyboard stayed: the next key reads this plot.
        press("Right", std::string(plot) == "Больницы" ? "День 1, 12 часов: занято "
                                                       : "День 1, 12 часов: заражённые ");
        if (std::string(plot) == "Больницы") {
            press("shift+Tab", "Смертность / выздоровление");
            press("shift+Tab", "Динамика заболевания");
            press("shift+Tab", "Течение эпидемии");
        }
    }
}

} // namespace
