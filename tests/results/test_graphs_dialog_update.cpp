// The five update operations: axis ranges, samples handed to the items, and what a
// later, shorter run leaves behind.

#include "plot_items.h"

#include <qwt_interval.h>
#include <qwt_samples.h>
#include <qwt_scale_div.h>
#include <qwt_series_data.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Series shaped like those of a run of the given number of iterations: two steps
// per iteration at day + 0.5 and day + 1, four period points per iteration, one
// daily entry per iteration. Values are distinct so any mix-up shows.
struct RunSeries
{
    QVector<QPointF> infected, uninfected, dead, occupiedBeds, infectiousness, activity, panic;
    // Each bar list gets one value per step, so 2 x iterations in all. The base added to each
    // value (1000, 2000, 3000 or 4000) tells which stage a bar came from when a comparison fails.
    QList<double> activeBars, incubationBars, terminalBars, healthyBars;
    QList<double> deathsPerDay, recoveriesPerDay;
    // Goes to updateTotalPlot, where it alone sets the top of the left axis; the 0 to 100000
    // expected in FixedLeftAxesAndAutoScaledOthers depends on this default.
    int population = 100000;

    // The offset shifts the values but not the x positions. With one iteration and offset 0.125,
    // infected becomes (0.5, 6.25) and (1, 11.25) instead of (0.5, 5) and (1, 10), so two runs can
    // be told apart point by point.
    explicit RunSeries(int iterations, double offset = 0)
    {
        for (int it = 0; it < iterations; ++it) {
            // An iteration spans two units of x: iteration 1 starts at 2 and has its steps at 2.5
            // and 3. The last x of n iterations is therefore 2n - 1, which the axis ends in the
            // run shapes rely on.
            const double day = 2.0 * it;
            for (double half : {0.5, 1.0}) {
                const double x = day + half;
                const double k = offset + x;
                infected.append({x, 10 * k});
                uninfected.append({x, 20 * k});
                dead.append({x, 30 * k});
                occupiedBeds.append({x, 40 * k});
                panic.append({x, 0.01 * k});
                // Adds points a quarter before the step and on it, so 0.25, 0.5, 0.75 and 1 for
                // the first iteration. The last of them falls on the same x as the last step,
                // which gives the situation plot the same axis end as the other curve plots. Both
                // points of a step share one value, since k comes from x.
                for (double quarter : {x - 0.25, x}) {
                    infectiousness.append({quarter, 0.1 * k});
                    activity.append({quarter, 0.2 * k});
                }
                activeBars.append(1000 + k);
                incubationBars.append(2000 + k);
                terminalBars.append(3000 + k);
                healthyBars.append(4000 + k);
            }
            // The fractions .25 and .75 keep deaths and recoveries apart and are exact in binary,
            // so expectIntervals can compare with plain equality.
            deathsPerDay.append(offset + it + 0.25);
            recoveriesPerDay.append(offset + it + 0.75);
        }
    }
};

// Gives each test its own dialog, and helpers to feed it a whole run and to find its plot items by
// title. The tests call the update operations directly and then read the result back from the Qwt
// items and axes.
class GraphsDialogUpdate : public ::testing::Test
{
protected:
    // A fresh dialog per test matters to EachOperationTouchesOnlyItsOwnPlot, which expects plots
    // that have not been updated to be empty and still auto-scaled.
    void SetUp() override { dialog = std::make_unique<GraphsDialog>(); }

    // The reference points into the dialog's own form, so it is good only while the fixture holds
    // that dialog.
    const GraphsDialogForm &form() const { return *dialog->form(); }

    // Mind the argument order of updateStagePlot: active comes before incubation here, while the
    // chart stacks incubation below active.
    void plotAll(const RunSeries &s)
    {
        dialog->updateHospitalPlot(s.occupiedBeds);
        dialog->updateStagePlot(s.activeBars, s.incubationBars, s.terminalBars, s.healthyBars);
        dialog->updateDailyPlot(s.deathsPerDay, s.recoveriesPerDay);
        dialog->updateSituationPlot(s.infectiousness, s.activity, s.panic);
        dialog->updateTotalPlot(s.infected, s.uninfected, s.dead, s.population);
    }

    // The title is the lookup key, so renaming a curve in the dialog breaks these tests. A missing
    // curve is reported here without stopping the test, and null is returned; expectSamples then
    // stops on it before any access.
    QwtPlotCurve *curve(QwtPlot *plot, const char *title) const
    {
        QwtPlotCurve *c = curveTitled(plot, QString::fromUtf8(title));
        EXPECT_NE(c, nullptr) << title;
        return c;
    }
    QwtPlotHistogram *deaths() const { return histogramTitled(form().diePlot, "Погибло за день"); }
    QwtPlotHistogram *recoveries() const
    {
        return histogramTitled(form().diePlot, "Выздоровело за день");
    }

    std::unique_ptr<GraphsDialog> dialog;
};

// The range the plot really uses: only a replot brings a set scale into effect.
void expectAxis(const QwtPlot *plot, int axis, double lower, double upper)
{
    const QwtScaleDiv &div = plot->axisScaleDiv(axis);
    // With auto-scaling off, the range must have been set explicitly; bounds that merely happened
    // to fit the data would not pass.
    EXPECT_FALSE(plot->axisAutoScale(axis)) << plot->objectName().toStdString();
    EXPECT_DOUBLE_EQ(div.lowerBound(), lower) << plot->objectName().toStdString() << " axis " << axis;
    EXPECT_DOUBLE_EQ(div.upperBound(), upper) << plot->objectName().toStdString() << " axis " << axis;
}

// An ASSERT failure leaves only this helper, and the calling test goes on to its next check, so
// one broken curve does not hide the others.
void expectSamples(const QwtPlotCurve *curve, const QVector<QPointF> &points)
{
    ASSERT_NE(curve, nullptr);
    // The sizes must agree before the loop starts, as it indexes both sides with the same i.
    ASSERT_EQ(int(curve->dataSize()), points.size()) << curve->title().text().toStdString();
    for (int i = 0; i < points.size(); ++i)
        ASSERT_EQ(curve->sample(i), points[i]) << curve->title().text().toStdString() << " #" << i;
}

// Entry i has to cover 2i to 2i + 2, the two units of x that one iteration takes: entry 0 stands
// on 0 to 2, entry 1 on 2 to 4.
void expectIntervals(const QwtPlotHistogram *histogram, const QList<double> &values)
{
    ASSERT_NE(histogram, nullptr);
    ASSERT_EQ(int(histogram->dataSize()), values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QwtIntervalSample s = histogram->sample(i);
        EXPECT_EQ(s.value, values[i]) << "entry " << i;
        EXPECT_EQ(s.interval.minValue(), 2.0 * i) << "entry " << i;
        EXPECT_EQ(s.interval.maxValue(), 2.0 * i + 2) << "entry " << i;
        // Leaving out the upper border lets neighbouring intervals meet without sharing a point: x
        // = 2 belongs to entry 1, not to entry 0.
        EXPECT_EQ(s.interval.borderFlags(), QwtInterval::ExcludeMaximum) << "entry " << i;
    }
}

// ---------------------------------------------------------------- run shapes

struct RunShape
{
    const char *name;
    // The expected numbers below are written out by hand rather than computed, but must fit this
    // count. For n iterations they are 2n, 2n, 2n + 1, n and 2n; for 50 that makes 100, 100, 101,
    // 50 and 100.
    int iterations;
    double curveAxisEnd; // last x + 1
    int stageColumns;
    double stageAxisEnd; // columns + 1
    int dailyEntries;
    double dailyAxisEnd; // 2 x entries
};

// GoogleTest finds this overload by argument type and prints the case name in messages instead of
// the raw bytes of the struct.
void PrintTo(const RunShape &s, std::ostream *os) { *os << s.name; }

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RunShapes : public GraphsDialogUpdate, public ::testing::WithParamInterface<RunShape>
{
};

// For 50 iterations the last point lies at x = 99, so all three curve plots must end at 100. The
// samples are compared point by point as well, because a correct axis says nothing about which
// series reached which curve.
TEST_P(RunShapes, CurvePlotsSpanZeroToLastXPlusOne)
{
    const RunSeries s(GetParam().iterations);
    plotAll(s);
    const double end = GetParam().curveAxisEnd;
    expectAxis(form().totalPlot, QwtPlot::xBottom, 0, end);
    expectAxis(form().hospitalPlot, QwtPlot::xBottom, 0, end);
    expectAxis(form().sitPlot, QwtPlot::xBottom, 0, end);

    expectSamples(curve(form().totalPlot, "Заражённые"), s.infected);
    expectSamples(curve(form().totalPlot, "Незаражённые"), s.uninfected);
    expectSamples(curve(form().totalPlot, "Погибшие"), s.dead);
    expectSamples(curve(form().hospitalPlot, "Занято койкомест"), s.occupiedBeds);
    expectSamples(curve(form().sitPlot, "Заразность окружения"), s.infectiousness);
    expectSamples(curve(form().sitPlot, "Социальная активность"), s.activity);
    expectSamples(curve(form().sitPlot, "Паника"), s.panic);
}

// Columns stand at their index 0, 1, 2 and so on, not at the x of their step, and the axis leaves
// one unit after the count: two columns give 0 to 3.
TEST_P(RunShapes, StageChartHasOneColumnPerStepInBarOrder)
{
    const RunSeries s(GetParam().iterations);
    plotAll(s);
    expectAxis(form().illPlot, QwtPlot::xBottom, 0, GetParam().stageAxisEnd);

    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(int(chart->dataSize()), GetParam().stageColumns);
    for (int i = 0; i < GetParam().stageColumns; ++i) {
        const QwtSetSample column = chart->sample(i);
        EXPECT_EQ(column.value, double(i)) << "position of column " << i;
        // Bar order differs from the argument order of updateStagePlot. Column 0 of a run without
        // offset must read 2000.5, 1000.5, 3000.5, 4000.5.
        const QVector<double> want{s.incubationBars[i], s.activeBars[i], s.terminalBars[i],
                                   s.healthyBars[i]};
        EXPECT_EQ(column.set, want) << "column " << i
                                    << ": incubation, active, terminal, healthy from the bottom";
    }
}

TEST_P(RunShapes, DailyHistogramsShareTwoUnitIntervals)
{
    const RunSeries s(GetParam().iterations);
    plotAll(s);
    expectAxis(form().diePlot, QwtPlot::xBottom, 0, GetParam().dailyAxisEnd);
    // Checks the generated input against the table, so that a wrong RunSeries is not mistaken for
    // a fault of the plot.
    ASSERT_EQ(s.deathsPerDay.size(), GetParam().dailyEntries);
    expectIntervals(deaths(), s.deathsPerDay);
    expectIntervals(recoveries(), s.recoveriesPerDay);
}

TEST_P(RunShapes, FixedLeftAxesAndAutoScaledOthers)
{
    // Not const, unlike in the other tests, because the last panic value is changed before
    // plotting.
    RunSeries s(GetParam().iterations);
    s.panic.last().setY(7.5); // above the visible range, still not widening it
    plotAll(s);
    // The top is the population and not the highest curve: even 250 iterations bring the dead
    // series to only 30 x 499 = 14970.
    expectAxis(form().totalPlot, QwtPlot::yLeft, 0, 100000);
    expectAxis(form().sitPlot, QwtPlot::yLeft, 0, 3);
    for (const QwtPlot *plot : {form().hospitalPlot, form().illPlot, form().diePlot})
        EXPECT_TRUE(plot->axisAutoScale(QwtPlot::yLeft)) << plot->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunShapes,
    ::testing::Values(
        // one day: one iteration, two steps, last point at x = 1
        RunShape{"OneDay", 1, 2, 2, 3, 1, 2},
        // the default 100 days: 50 iterations, 100 steps, last point at x = 99
        RunShape{"HundredDays", 50, 100, 100, 101, 50, 100},
        RunShape{"FiveHundredDays", 250, 500, 500, 501, 250, 500}),
    [](const ::testing::TestParamInfo<RunShape> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- single operations

TEST_F(GraphsDialogUpdate, TotalPlotLeftAxisIsThePopulationHoweverSmallTheCurves)
{
    // The values reach just 2, so a left axis ending at 2500 can only come from the population
    // argument. The bottom axis still follows the last x: 1 + 1 = 2.
    const QVector<QPointF> few{{0.5, 1}, {1, 2}};
    dialog->updateTotalPlot(few, few, few, 2500);
    expectAxis(form().totalPlot, QwtPlot::yLeft, 0, 2500);
    expectAxis(form().totalPlot, QwtPlot::xBottom, 0, 2);
}

TEST_F(GraphsDialogUpdate, BottomAxisFollowsTheFirstSeriesOnly)
{
    // Only infected, occupiedBeds and infectiousness decide the range.
    const QVector<QPointF> shortSeries{{0.5, 1}, {4, 1}};
    // If one of the longer series took part in the range, the axis would end at 41; the expected 5
    // is the 4 of the short series plus 1.
    const QVector<QPointF> longSeries{{0.5, 1}, {40, 1}};
    dialog->updateTotalPlot(shortSeries, longSeries, longSeries, 10);
    dialog->updateSituationPlot(shortSeries, longSeries, longSeries);
    expectAxis(form().totalPlot, QwtPlot::xBottom, 0, 5);
    expectAxis(form().sitPlot, QwtPlot::xBottom, 0, 5);
}

TEST_F(GraphsDialogUpdate, TwoStageSamplesStandAtZeroAndOne)
{
    // Each value occurs once, so a swapped list or column shows up in the sets compared below.
    dialog->updateStagePlot({1, 2}, {3, 4}, {5, 6}, {7, 8});
    expectAxis(form().illPlot, QwtPlot::xBottom, 0, 3);
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_EQ(chart->dataSize(), 2u);
    EXPECT_EQ(chart->sample(0).value, 0.0);
    EXPECT_EQ(chart->sample(1).value, 1.0);
    // the second argument fills bar 0, the first bar 1
    EXPECT_EQ(chart->sample(0).set, (QVector<double>{3, 1, 5, 7}));
    EXPECT_EQ(chart->sample(1).set, (QVector<double>{4, 2, 6, 8}));
}

TEST_F(GraphsDialogUpdate, ThreeDailyEntriesCoverZeroToSix)
{
    dialog->updateDailyPlot({4, 5, 6}, {1, 2, 3});
    expectAxis(form().diePlot, QwtPlot::xBottom, 0, 6);
    expectIntervals(deaths(), {4, 5, 6});
    expectIntervals(recoveries(), {1, 2, 3});
    // Besides the values, the kind of series is checked: the histograms must hold their samples in
    // Qwt's interval series class.
    EXPECT_NE(dynamic_cast<const QwtIntervalSeriesData *>(deaths()->data()), nullptr);
    EXPECT_NE(dynamic_cast<const QwtIntervalSeriesData *>(recoveries()->data()), nullptr);
}

TEST_F(GraphsDialogUpdate, EachOperationTouchesOnlyItsOwnPlot)
{
    const RunSeries s(3);
    dialog->updateHospitalPlot(s.occupiedBeds);
    for (const QwtPlot *plot : {form().totalPlot, form().illPlot, form().diePlot, form().sitPlot}) {
        // Setting a range turns auto-scaling off, so a bottom axis that is still auto-scaled has
        // not been touched by the hospital update.
        EXPECT_TRUE(plot->axisAutoScale(QwtPlot::xBottom)) << plot->objectName().toStdString();
        for (const QwtPlotItem *item : plot->itemList()) {
            // The grid is a plot item too but carries no samples, so there is nothing to count.
            if (item->rtti() == QwtPlotItem::Rtti_PlotGrid)
                continue;
            EXPECT_EQ(sampleCount(item), 0) << item->title().text().toStdString();
        }
    }
}

// A second, shorter run replaces everything of the first.
TEST_F(GraphsDialogUpdate, ShorterSecondRunLeavesNothingOfTheFirst)
{
    // The first run is far longer, with axes up to 100 or 101, so a range or sample left behind
    // would stand out against the 2 or 3 expected afterwards.
    plotAll(RunSeries(50));
    // Without the offset the second run would repeat the first points of the first run, and merely
    // cutting the old data short would pass.
    const RunSeries second(1, 0.125);
    plotAll(second);

    expectAxis(form().totalPlot, QwtPlot::xBottom, 0, 2);
    expectAxis(form().hospitalPlot, QwtPlot::xBottom, 0, 2);
    expectAxis(form().sitPlot, QwtPlot::xBottom, 0, 2);
    expectAxis(form().illPlot, QwtPlot::xBottom, 0, 3);
    expectAxis(form().diePlot, QwtPlot::xBottom, 0, 2);

    expectSamples(curve(form().totalPlot, "Заражённые"), second.infected);
    expectSamples(curve(form().totalPlot, "Незаражённые"), second.uninfected);
    expectSamples(curve(form().totalPlot, "Погибшие"), second.dead);
    expectSamples(curve(form().hospitalPlot, "Занято койкомест"), second.occupiedBeds);
    expectSamples(curve(form().sitPlot, "Заразность окружения"), second.infectiousness);
    expectSamples(curve(form().sitPlot, "Социальная активность"), second.activity);
    expectSamples(curve(form().sitPlot, "Паника"), second.panic);
    expectIntervals(deaths(), second.deathsPerDay);
    expectIntervals(recoveries(), second.recoveriesPerDay);
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_EQ(chart->dataSize(), 2u);
    // The healthy value is the last bar of a set; here it must be 4000 + 0.125 + 1 = 4001.125,
    // which the first run does not contain.
    EXPECT_EQ(chart->sample(1).set.last(), second.healthyBars[1]);
}

// ---------------------------------------------------------------- inputs a run never gives

TEST_F(GraphsDialogUpdate, EmptyPointSeriesGiveAnEmptyCurveOnAxisZeroToOne)
{
    // A run is plotted first so that the empty curves must come from replacing data, not from a
    // dialog that was never filled.
    plotAll(RunSeries(5));
    const QVector<QPointF> none;
    dialog->updateTotalPlot(none, none, none, 0);
    dialog->updateHospitalPlot(none);
    dialog->updateSituationPlot(none, none, none);
    for (const QwtPlot *plot : {form().totalPlot, form().hospitalPlot, form().sitPlot}) {
        expectAxis(plot, QwtPlot::xBottom, 0, 1);
        for (const QwtPlotCurve *c : itemsOf<QwtPlotCurve>(plot, QwtPlotItem::Rtti_PlotCurve))
            EXPECT_EQ(c->dataSize(), 0u) << c->title().text().toStdString();
    }
}

// An empty stage list fits the usual rule of columns + 1, but twice the number of daily entries
// would give a range of no width. The daily plot is expected to end at 1 all the same.
TEST_F(GraphsDialogUpdate, EmptyValueListsGiveEmptyItemsOnAxisZeroToOne)
{
    plotAll(RunSeries(5));
    dialog->updateStagePlot({}, {}, {}, {});
    dialog->updateDailyPlot({}, {});
    expectAxis(form().illPlot, QwtPlot::xBottom, 0, 1);
    expectAxis(form().diePlot, QwtPlot::xBottom, 0, 1);
    EXPECT_EQ(stageChartOf(form())->dataSize(), 0u);
    EXPECT_EQ(deaths()->dataSize(), 0u);
    EXPECT_EQ(recoveries()->dataSize(), 0u);
}

struct UnequalStages
{
    const char *name;
    // Kept in the argument order of updateStagePlot. Each list needs at least one entry, since the
    // test reads index 0 of all four.
    QList<double> active, incubation, terminal, healthy;
};

void PrintTo(const UnequalStages &c, std::ostream *os) { *os << c.name; }

class UnequalStageLists : public GraphsDialogUpdate,
                          public ::testing::WithParamInterface<UnequalStages>
{
};

// With a shortest length of 1, a single column must remain and the axis must end at 1 + 1 = 2,
// whichever list is the short one.
TEST_P(UnequalStageLists, UseTheShortestLength)
{
    const UnequalStages &c = GetParam();
    dialog->updateStagePlot(c.active, c.incubation, c.terminal, c.healthy);
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_EQ(chart->dataSize(), 1u);
    EXPECT_EQ(chart->sample(0).set, (QVector<double>{c.incubation[0], c.active[0], c.terminal[0],
                                                     c.healthy[0]}));
    expectAxis(form().illPlot, QwtPlot::xBottom, 0, 2);
}

// Each list is the shortest in one case. The digits name the stage (active 1, incubation 2,
// terminal 3, healthy 4), so the remaining column is {2, 1, 3, 4} in every case.
INSTANTIATE_TEST_SUITE_P(
    EachListShortest, UnequalStageLists,
    ::testing::Values(UnequalStages{"active", {1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}},
                      UnequalStages{"incubation", {1, 1}, {2}, {3, 3}, {4, 4}},
                      UnequalStages{"terminal", {1, 1, 1}, {2, 2}, {3}, {4, 4}},
                      UnequalStages{"healthy", {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4}}),
    [](const ::testing::TestParamInfo<UnequalStages> &info) {
        // GoogleTest builds the test name from this string, so a case name must be unique and made
        // of letters, digits or underscores.
        return std::string(info.param.name);
    });

TEST_F(GraphsDialogUpdate, UnequalDailyListsUseTheShorter)
{
    // Only the first pair counts, so the axis ends at 2; the three deaths alone would have taken
    // it to 6.
    dialog->updateDailyPlot({1, 2, 3}, {4});
    expectIntervals(deaths(), {1});
    expectIntervals(recoveries(), {4});
    expectAxis(form().diePlot, QwtPlot::xBottom, 0, 2);

    // The same dialog is updated again with the lengths reversed, so that both lists have been the
    // shorter one.
    dialog->updateDailyPlot({1}, {4, 5, 6});
    expectIntervals(deaths(), {1});
    expectIntervals(recoveries(), {4});
}

} // namespace
