// What the results window says aloud, word by word: counted nouns in the number's form, no
// abbreviation, the places named as the points name them, the run before's values together
// (or where it ended); the day cursor that keeps its place; the context menu that opens on
// its first entry, says its check entry's state either way and each entry's shortcut; and
// every command confirming itself once, through the window's notice.

#include "certain_city.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "number_text.h"
#include "plot_actions.h"
#include "plot_readout.h"
#include "random_source.h"
#include "readout.h"
#include "simulation.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <qwt_plot.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

// ------------------------------------------------------------------ words

TEST(CountedNouns, TakeTheFormOfTheirNumber)
{
    const struct
    {
        long long n;
        const char *hours, *beds, *rows, *days;
    } kCases[] = {
        {0, "часов", "койкомест", "строк", "дней"},
        {1, "час", "койкоместо", "строка", "день"},
        {2, "часа", "койкоместа", "строки", "дня"},
        {4, "часа", "койкоместа", "строки", "дня"},
        {5, "часов", "койкомест", "строк", "дней"},
        {11, "часов", "койкомест", "строк", "дней"},
        {12, "часов", "койкомест", "строк", "дней"},
        {14, "часов", "койкомест", "строк", "дней"},
        {21, "час", "койкоместо", "строка", "день"},
        {24, "часа", "койкоместа", "строки", "дня"},
        {101, "час", "койкоместо", "строка", "день"},
        {111, "часов", "койкомест", "строк", "дней"},
        {112, "часов", "койкомест", "строк", "дней"},
        {301, "час", "койкоместо", "строка", "день"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(str(nounFor(c.n, nouns::hours)), c.hours);
        EXPECT_EQ(str(nounFor(c.n, nouns::beds)), c.beds);
        EXPECT_EQ(str(nounFor(c.n, nouns::rows)), c.rows);
        EXPECT_EQ(str(nounFor(c.n, nouns::days)), c.days);
    }
    EXPECT_EQ(str(spokenCount(300.6, nouns::beds)), "301 койкоместо") << "rounded first";
    EXPECT_EQ(str(spokenCount(2.6, nouns::beds)), "3 койкоместа");
}

TEST(SpokenHeadings, SayTheHoursInWordsAndCountColumnsAndDaysFromOne)
{
    const struct
    {
        QString said;
        const char *expected;
    } kCases[] = {
        {Readout::spokenPointHeading(0.25), "День 1, 6 часов"},
        {Readout::spokenPointHeading(0.5), "День 1, 12 часов"},
        {Readout::spokenPointHeading(0.75), "День 1, 18 часов"},
        {Readout::spokenPointHeading(1), "День 1, 24 часа"},
        {Readout::spokenPointHeading(99), "День 99, 24 часа"},
        // column i is the state after step i: the first is at 12 h of day 1
        {Readout::spokenColumnHeading(0), "День 1, 12 часов (столбец 1)"},
        {Readout::spokenColumnHeading(99), "День 99, 24 часа (столбец 100)"},
        // the daily entry [0, 2) holds the points of days 1 and 2
        {Readout::spokenIntervalHeading(0, 2), "Дни 1–2"},
        {Readout::spokenIntervalHeading(98, 100), "Дни 99–100"},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(str(c.said), c.expected);
    // The screen keeps its short forms.
    EXPECT_EQ(str(Readout::pointHeading(0.5)), "День 1, 12 ч");
    EXPECT_EQ(str(Readout::columnHeading(0)), "День 1, 12 ч (столбец 0)");
    EXPECT_EQ(str(Readout::intervalHeading(0, 2)), "Дни 0–2");
}

Readout peopleReadout(const char *spokenHeading)
{
    Readout r;
    r.heading = QStringLiteral("shown heading");
    r.spokenHeading = QString::fromUtf8(spokenHeading);
    r.unit = QStringLiteral("чел.");
    return r;
}

TEST(SpokenReadout, BedsAndTwoDayEntriesSayWhatTheyCount)
{
    Readout beds = peopleReadout("День 3, 12 часов");
    beds.entries.append({QStringLiteral("занято койкомест"), 301});
    EXPECT_EQ(str(beds.spoken()), "День 3, 12 часов: занято 301 койкоместо");
    beds.entries[0].value = 3;
    EXPECT_EQ(str(beds.spoken()), "День 3, 12 часов: занято 3 койкоместа");

    Readout daily = peopleReadout("Дни 1–2");
    daily.daysPerPlace = 2;
    daily.entries.append({QStringLiteral("погибло за день"), 0});
    daily.entries.append({QStringLiteral("выздоровело за день"), 22});
    EXPECT_EQ(str(daily.spoken()),
              "Дни 1–2: погибло за два дня 0 человек, выздоровело за два дня 22 человека");
    // The screen keeps the legend's words.
    EXPECT_TRUE(daily.shown().contains(QStringLiteral("погибло за день"))) << str(daily.shown());
}

TEST(SpokenReadout, TheRunBeforesValuesComeTogetherOnceAfterThisRuns)
{
    Readout r = peopleReadout("День 1, 12 часов");
    r.entries.append({QStringLiteral("заражённые"), 5});
    r.entries.append({QStringLiteral("незаражённые"), 100000});
    r.entries.append({QStringLiteral("погибшие"), 0});
    r.entries.append({QStringLiteral("заражённые") + Readout::previousRunSuffix(), 0});
    r.entries.append({QStringLiteral("незаражённые") + Readout::previousRunSuffix(), 50010});
    r.entries.append({QStringLiteral("погибшие") + Readout::previousRunSuffix(), 0});
    EXPECT_EQ(str(r.spoken()),
              "День 1, 12 часов: заражённые 5 человек, незаражённые 100000 человек, погибшие 0 "
              "человек; предыдущий запуск: заражённые 0, незаражённые 50010, погибшие 0");

    // Past the end of the shorter run before, where it ended.
    Readout past = peopleReadout("День 40, 12 часов");
    past.entries.append({QStringLiteral("заражённые"), 5});
    past.previousRunEndDay = 20;
    EXPECT_EQ(str(past.spoken()),
              "День 40, 12 часов: заражённые 5 человек; предыдущий запуск закончился на дне 20");
}

TEST(SpokenReadout, AxesSpellTheirUnitsOut)
{
    EXPECT_EQ(str(Readout::spokenUnitName(QStringLiteral("Чел."))), "число человек");
    EXPECT_EQ(str(Readout::spokenUnitName(QStringLiteral("у.е."))), "условные единицы");
    EXPECT_EQ(str(Readout::spokenUnitName(QStringLiteral("Дни"))), "Дни");
}

// ------------------------------------------------------------------ the window

class SpokenResults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<GraphsDialog>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    void TearDown() override { dialog.reset(); }

    void runDays(int days)
    {
        SimulationInputs in = certainArrivals(40, days);
        dialog->updatePlots(runSimulation(in, RandomSource(true, 3, 4)));
    }

    const GraphsDialogForm &form() const { return *dialog->form(); }
    QList<QwtPlot *> plots() const
    {
        return {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot,
                form().sitPlot};
    }
    static QString description(const QwtPlot *plot) { return plot->canvas()->accessibleDescription(); }

    // What the window's notice says now.
    QString notice() const
    {
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(dialog.get());
        QAccessibleInterface *last = top->child(top->childCount() - 1);
        return last && last->role() == QAccessible::Notification ? last->text(QAccessible::Name)
                                                                  : QString();
    }

    void focus(QwtPlot *plot)
    {
        plot->canvas()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), plot->canvas());
    }

    std::unique_ptr<GraphsDialog> dialog;
};

TEST_F(SpokenResults, PastTheEndOfAShorterRunBeforeItSaysWhereThatEnded)
{
    // Ended as announced, "дней: 4", on every plot alike.
    runDays(4);
    runDays(10);
    dialog->setComparing(true);
    for (QwtPlot *p : plots()) {
        SCOPED_TRACE(str(p->objectName()));
        focus(p);
        QTest::keyClick(p->canvas(), Qt::Key_End);
        const QString said = description(p);
        EXPECT_TRUE(said.endsWith(QStringLiteral("; предыдущий запуск закончился на дне 4")))
            << str(said);
        QTest::keyClick(p->canvas(), Qt::Key_Home);
        EXPECT_TRUE(description(p).contains(QStringLiteral("; предыдущий запуск: ")))
            << str(description(p));
        EXPECT_EQ(description(p).count(QStringLiteral("предыдущий запуск")), 1) << str(description(p));
    }
}

TEST_F(SpokenResults, TheCursorKeepsItsPlacePerPlotAcrossFocusAndComparison)
{
    runDays(10);
    runDays(10);
    // End on one plot, Home on another, away and back: each goes on from where it stood.
    focus(form().totalPlot);
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_End);
    const QString end = description(form().totalPlot);
    focus(form().hospitalPlot);
    QTest::keyClick(form().hospitalPlot->canvas(), Qt::Key_Home);
    QTest::keyClick(form().hospitalPlot->canvas(), Qt::Key_Right);
    const QString second = description(form().hospitalPlot);
    focus(form().totalPlot);
    EXPECT_FALSE(PlotReadout::of(form().totalPlot)->keyboardCursorStands())
        << "the line waits for a key";
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_Left);
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_Right);
    EXPECT_EQ(description(form().totalPlot), end) << "back at the end, not at the start";
    focus(form().hospitalPlot);
    QTest::keyClick(form().hospitalPlot->canvas(), Qt::Key_Right);
    QTest::keyClick(form().hospitalPlot->canvas(), Qt::Key_Left);
    EXPECT_EQ(description(form().hospitalPlot), second);

    // Comparison on and off: the cursor stays, and reads the run before's values or not.
    const double x = PlotReadout::of(form().hospitalPlot)->keyboardCursorX();
    dialog->setComparing(true);
    PlotReadout *readout = PlotReadout::of(form().hospitalPlot);
    EXPECT_TRUE(readout->keyboardCursorStands());
    EXPECT_DOUBLE_EQ(readout->keyboardCursorX(), x);
    EXPECT_TRUE(description(form().hospitalPlot).startsWith(second + QStringLiteral("; предыдущий запуск: ")))
        << str(description(form().hospitalPlot));
    dialog->setComparing(false);
    EXPECT_TRUE(readout->keyboardCursorStands());
    EXPECT_EQ(description(form().hospitalPlot), second);

    // A new run starts afresh.
    runDays(10);
    QTest::keyClick(form().hospitalPlot->canvas(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(readout->keyboardCursorX(), readout->placeAt(0));
}

TEST_F(SpokenResults, PageKeysMoveTenPlacesAndStopAtTheEdges)
{
    runDays(30);
    for (QwtPlot *p : plots()) {
        SCOPED_TRACE(str(p->objectName()));
        focus(p);
        PlotReadout *readout = PlotReadout::of(p);
        const int n = readout->placeCount();
        ASSERT_GT(n, 12);
        const auto at = [&] { return readout->placeIndexOf(readout->keyboardCursorX()); };
        QTest::keyClick(p->canvas(), Qt::Key_Home);
        QTest::keyClick(p->canvas(), Qt::Key_PageDown);
        EXPECT_EQ(at(), 10);
        QTest::keyClick(p->canvas(), Qt::Key_Right);
        QTest::keyClick(p->canvas(), Qt::Key_PageUp);
        EXPECT_EQ(at(), 1);
        QTest::keyClick(p->canvas(), Qt::Key_PageUp);
        EXPECT_EQ(at(), 0);
        QTest::keyClick(p->canvas(), Qt::Key_End);
        QTest::keyClick(p->canvas(), Qt::Key_PageUp);
        EXPECT_EQ(at(), n - 11);
        QTest::keyClick(p->canvas(), Qt::Key_PageDown);
        QTest::keyClick(p->canvas(), Qt::Key_PageDown);
        EXPECT_EQ(at(), n - 1);
        EXPECT_EQ(str(description(p)), str(readout->readoutAt(readout->placeAt(n - 1)).spoken()));
    }
}

TEST_F(SpokenResults, TheMenuOpensOnItsFirstEntryEveryWay)
{
    runDays(4);
    QwtPlot *p = form().hospitalPlot;
    focus(p);
    QMenu *menu = PlotActions::of(p)->menu();
    QAction *first = menu->actions().first();
    const auto opened = [&](const char *how) {
        EXPECT_TRUE(menu->isVisible()) << how;
        EXPECT_EQ(menu->activeAction(), first) << how;
        menu->hide();
        focus(p);
    };
    QTest::keyClick(p->canvas(), Qt::Key_F10, Qt::ShiftModifier);
    opened("Shift+F10");
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0));
    QApplication::sendEvent(p->canvas(), &key);
    opened("the Menu key");
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(20, 20));
    QApplication::sendEvent(p->canvas(), &mouse);
    opened("right click");
}

TEST_F(SpokenResults, MenuEntriesSayTheirStateEitherWayAndTheirShortcut)
{
    runDays(4);
    QwtPlot *p = form().totalPlot;
    focus(p);
    QMenu *menu = PlotActions::of(p)->menu();
    QTest::keyClick(p->canvas(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->isVisible());
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(list, nullptr);
    const struct
    {
        const char *name;
        const char *binding;
        const char *description; // a check box's shortcut: no screen reader misses it there
    } kEntries[] = {
        {"Сравнивать с предыдущим запуском", nullptr, "Ctrl+D"},
        {"Показать весь запуск", ";;<Control>0", ""},
        {"Копировать изображение", ";;<Control><Shift>c", ""},
        {"Копировать данные", ";;<Control>c", ""},
    };
    int found = 0;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *entry = list->child(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(list->indexOfChild(entry), i);
        for (const auto &c : kEntries) {
            if (str(entry->text(QAccessible::Name)) != c.name)
                continue;
            ++found;
            SCOPED_TRACE(c.name);
            QAccessibleActionInterface *actions = entry->actionInterface();
            ASSERT_NE(actions, nullptr);
            ASSERT_FALSE(actions->actionNames().isEmpty());
            EXPECT_EQ(actions->keyBindingsForAction(actions->actionNames().first()),
                      c.binding ? QStringList{QString::fromUtf8(c.binding)} : QStringList());
            EXPECT_EQ(str(entry->text(QAccessible::Description)), c.description);
            const bool check = std::string(c.name) == kEntries[0].name;
            // A check box says its state either way; a plain entry has none.
            EXPECT_EQ(entry->role(), check ? QAccessible::CheckBox : QAccessible::MenuItem);
            if (check) {
                EXPECT_TRUE(entry->state().checkable);
                EXPECT_FALSE(entry->state().checked);
                dialog->setComparing(true);
                EXPECT_TRUE(entry->state().checked);
                dialog->setComparing(false);
            }
        }
    }
    EXPECT_EQ(found, 4);
    menu->hide();
}

TEST_F(SpokenResults, EveryCommandConfirmsItselfOnceAndTheMenuForgetsTheRunsEnd)
{
    runDays(100); // 100 points: the hospital's table has a line for each and one of names
    QwtPlot *p = form().hospitalPlot;
    focus(p);
    PlotActions *actions = PlotActions::of(p);
    const struct
    {
        QAction *action;
        const char *said;
    } kCommands[] = {
        {form().actionCompare, "Сравнение с предыдущим запуском включено"},
        {form().actionCompare, "Сравнение с предыдущим запуском выключено"},
        {actions->copyDataAction, "Скопированы данные графика «Больницы»: 101 строка"},
        {actions->copyImageAction, "Скопировано изображение графика «Больницы»"},
        {actions->showWholeRunAction, "Показан весь запуск"},
    };
    for (const auto &c : kCommands) {
        c.action->trigger();
        EXPECT_EQ(str(actions->lastConfirmationText()), c.said);
        EXPECT_EQ(str(notice()), c.said);
    }
    // Only the plot the keyboard is on speaks for the window's shared switch.
    for (QwtPlot *other : plots()) {
        if (other != p) {
            EXPECT_TRUE(PlotActions::of(other)->lastConfirmationText().isEmpty())
                << str(other->objectName());
        }
    }

    // The window had said how its run ended; back from the menu it must not say it again.
    dialog->setAccessibleDescription(QStringLiteral("Моделирование завершено, дней: 50."));
    QTest::keyClick(p->canvas(), Qt::Key_F10, Qt::ShiftModifier);
    actions->menu()->hide();
    EXPECT_TRUE(dialog->accessibleDescription().isEmpty()) << str(dialog->accessibleDescription());
}

} // namespace
