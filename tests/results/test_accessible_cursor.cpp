// The keyboard cursor as a screen reader meets it: each place the cursor steps to is a child
// of the plot's chart that has the accessibility focus (as an item view's current cell
// does), named by the spoken readout there; a step back is the same place again, a new run
// forgets the places. The spoken readout says units in words.

#include "certain_city.h"
#include "expected_readout.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "plot_readout.h"
#include "random_source.h"
#include "readout.h"
#include "simulation.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using expected::PlotReadoutCase;

std::string str(const QString &s) { return s.toStdString(); }

class AccessibleCursor : public ::testing::TestWithParam<PlotReadoutCase>
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<GraphsDialog>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        run = runSimulation(certainCity(), RandomSource(true, 3, 4));
        dialog->updatePlots(run);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        canvas()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), canvas());
    }
    void TearDown() override { dialog.reset(); }

    QwtPlot *plot() const { return GetParam().plot(*dialog->form()); }
    QWidget *canvas() const { return plot()->canvas(); }
    QAccessibleInterface *chart() const { return QAccessible::queryAccessibleInterface(canvas()); }
    std::string spoken(int k) const { return GetParam().text(run, k, true); }
    // What "where am I" adds: the place among all the places, and the plot.
    std::string whereOnThePlot(int k) const
    {
        return "точка " + std::to_string(k + 1) + " из " + std::to_string(GetParam().count(run))
               + ", график «" + str(plot()->title().text()) + "»";
    }

    // The place that has the accessibility focus after the last key (what the focus event
    // goes out for, which the headless platform does not pass on): the chart's child at the
    // place's index k among all the places, so that its position reads "k + 1 of n".
    QAccessibleInterface *focusedPlace(const char *after, int k)
    {
        QAccessibleInterface *place = chart()->focusChild();
        EXPECT_NE(place, nullptr) << after;
        if (!place || place == chart())
            return nullptr;
        EXPECT_EQ(QAccessible::accessibleInterface(QAccessible::uniqueId(place)), place) << after;
        EXPECT_EQ(place->object(), nullptr) << after;
        EXPECT_EQ(place->parent(), chart()) << after;
        EXPECT_EQ(chart()->childCount(), GetParam().count(run)) << after;
        EXPECT_EQ(chart()->child(k), place) << after;
        EXPECT_EQ(chart()->indexOfChild(place), k) << after;
        EXPECT_EQ(chart()->focusChild(), place) << after;
        EXPECT_EQ(place->role(), QAccessible::ListItem) << after;
        EXPECT_TRUE(place->state().focused) << after;
        EXPECT_TRUE(place->state().focusable) << after;
        return place;
    }

    std::unique_ptr<GraphsDialog> dialog;
    ResultSeries run;
};

TEST_P(AccessibleCursor, EveryStepFocusesThePlaceNamedByItsReadout)
{
    ASSERT_EQ(chart()->focusChild(), chart()) << "no cursor stands yet";
    QTest::keyClick(canvas(), Qt::Key_Home);
    QAccessibleInterface *first = focusedPlace("Home", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(str(first->text(QAccessible::Name)), spoken(0));
    EXPECT_EQ(str(first->text(QAccessible::Description)), whereOnThePlot(0));
    // The chart's description, for tools that read it, says the readout.
    EXPECT_EQ(str(chart()->text(QAccessible::Description)), spoken(0));

    QTest::keyClick(canvas(), Qt::Key_Right);
    QAccessibleInterface *second = focusedPlace("Right", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a step must be a new focus, or nothing is spoken";
    EXPECT_EQ(str(second->text(QAccessible::Name)), spoken(1));
    EXPECT_EQ(str(second->text(QAccessible::Description)), whereOnThePlot(1));
    EXPECT_FALSE(first->state().focused);

    // The line the place stands for, on the canvas.
    const QRect area(canvas()->mapToGlobal(QPoint(0, 0)), canvas()->size());
    const int line = canvas()->mapToGlobal(QPoint(qRound(plot()->canvasMap(QwtPlot::xBottom)
                                                             .transform(GetParam().x(run, 1))),
                                                  0))
                         .x();
    EXPECT_TRUE(area.contains(second->rect())) << "place outside the canvas";
    EXPECT_LE(second->rect().left(), line);
    EXPECT_GE(second->rect().right(), line);

    QTest::keyClick(canvas(), Qt::Key_Left);
    EXPECT_EQ(focusedPlace("Left", 0), first) << "a step back is the place it was";

    const int n = GetParam().count(run);
    QTest::keyClick(canvas(), Qt::Key_End);
    QAccessibleInterface *last = focusedPlace("End", n - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(str(last->text(QAccessible::Name)), spoken(n - 1));
    EXPECT_EQ(str(last->text(QAccessible::Description)), whereOnThePlot(n - 1));

    // At the edge End cannot move: the same place as a new object, which a screen reader
    // says again; so does Home at the start.
    QTest::keyClick(canvas(), Qt::Key_End);
    QAccessibleInterface *again = focusedPlace("End again", n - 1);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, last) << "End at the end must be a new focus";
    // Orca takes an object of the same role, name and rectangle for the one it has.
    EXPECT_NE(again->rect(), last->rect()) << "the same place again must differ to Orca";
    EXPECT_EQ(str(again->text(QAccessible::Name)), spoken(n - 1));
    EXPECT_EQ(QAccessible::uniqueId(chart()->child(n - 1)), QAccessible::uniqueId(again));
    QTest::keyClick(canvas(), Qt::Key_Home);
    QTest::keyClick(canvas(), Qt::Key_Home);
    QAccessibleInterface *home = focusedPlace("Home again", 0);
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home, first) << "Home at the start must be a new focus";
    EXPECT_EQ(str(home->text(QAccessible::Name)), spoken(0));
}

TEST_P(AccessibleCursor, ANewRunForgetsThePlacesAndLeavingEndsTheCursor)
{
    QTest::keyClick(canvas(), Qt::Key_Home);
    QAccessibleInterface *place = focusedPlace("Home", 0);
    ASSERT_NE(place, nullptr);
    const QAccessible::Id before = QAccessible::uniqueId(place);
    dialog->updatePlots(run);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr) << "a place of the old data";
    EXPECT_EQ(chart()->focusChild(), chart()) << "no cursor stands on new data";

    QTest::keyClick(canvas(), Qt::Key_Right);
    ASSERT_NE(focusedPlace("Right after the run", 0), nullptr) << "a new cursor starts at the first";
    canvas()->clearFocus();
    QAccessibleInterface *focus = chart()->focusChild();
    EXPECT_TRUE(focus == nullptr || focus == chart()) << "the cursor went with the focus";
}

INSTANTIATE_TEST_SUITE_P(Plots, AccessibleCursor, ::testing::ValuesIn(expected::kPlotReadouts),
                         [](const ::testing::TestParamInfo<PlotReadoutCase> &info) {
                             return std::string(info.param.name);
                         });

// The spoken unit after a whole count takes the count's plural form; levels go without.
struct SpokenUnit
{
    double value;
    const char *unit;
    const char *spoken;
};

class SpokenUnits : public ::testing::TestWithParam<SpokenUnit>
{
};

TEST_P(SpokenUnits, WordsInTheNumbersForm)
{
    Readout r;
    r.heading = QStringLiteral("День 1, 12 ч");
    r.spokenHeading = QStringLiteral("День 1, 12 часов");
    r.unit = QString::fromUtf8(GetParam().unit);
    r.fractions = r.unit != QStringLiteral("чел.");
    r.entries.append({QStringLiteral("заражённые"), GetParam().value});
    EXPECT_EQ(str(r.spoken()), std::string("День 1, 12 часов: заражённые ") + GetParam().spoken);
}

const SpokenUnit kSpokenUnits[] = {
    {0, "чел.", "0 человек"},       {1, "чел.", "1 человек"},     {2, "чел.", "2 человека"},
    {4, "чел.", "4 человека"},      {5, "чел.", "5 человек"},     {12, "чел.", "12 человек"},
    {14, "чел.", "14 человек"},     {22, "чел.", "22 человека"},  {113, "чел.", "113 человек"},
    {3124, "чел.", "3124 человека"}, {0.45, "у.е.", "0,45"},
};

INSTANTIATE_TEST_SUITE_P(Counts, SpokenUnits, ::testing::ValuesIn(kSpokenUnits));

// The plots' summaries speak their counts alone, as the readout does.
TEST(PeopleCount, AloneReadsAsInTheReadout)
{
    for (const SpokenUnit &c : kSpokenUnits) {
        if (std::string(c.unit) == "чел.") {
            EXPECT_EQ(str(Readout::people(c.value)), c.spoken);
        }
    }
}

TEST(PeopleCount, IsRoundedToAWholePersonBeforeTheWordIsChosen)
{
    EXPECT_EQ(str(Readout::people(2.6)), "3 человека");
    EXPECT_EQ(str(Readout::people(4.5)), "5 человек");
    EXPECT_EQ(str(Readout::people(12004.4)), "12004 человека");
}

} // namespace
