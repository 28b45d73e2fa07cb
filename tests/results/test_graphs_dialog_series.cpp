// One run's series handed over as a whole: every member reaches its own plot item, and the
// course-of-the-epidemic axis always shows what it plots.

#include "plot_items.h"
#include "plotted_series.h"
#include "random_source.h"
#include "simulation.h"

#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A series shaped like a run of the given iterations, in which every member carries values
// no other member holds (member m lies around m * 1000), so any mix-up between two
// members, or between two stages of one column, shows.
ResultSeries distinctSeries(int iterations)
{
    ResultSeries s;
    s.population = 123456;
    int point = 0;
    // An iteration stands for two days but has only two steps, at 0.5 and 1.0 after its first day.
    // Seven iterations therefore give 14 points, the last at 2 * 6 + 1 = 13.
    for (int it = 0; it < iterations; ++it) {
        const double day = 2.0 * it;
        for (double half : {0.5, 1.0}) {
            const double x = day + half;
            // k runs on across the iterations, so each later point is larger and the peak of a
            // member is its last value.
            const double k = point++;
            s.occupiedBeds.append({x, 1000 + k});
            s.uninfected.append({x, 2000 + k});
            s.terminalBars.append(3000 + k);
            s.activeBars.append(4000 + k);
            s.incubationBars.append(5000 + k);
            s.healthyBars.append(6000 + k);
            // Activity and infectiousness get two points per step, a quarter day apart, and so use
            // up their thousand twice as fast. The ranges stay apart up to 250 iterations, where k
            // ends at 499 and the activity at 7999.
            s.activity.append({x - 0.25, 7000 + 2 * k});
            s.activity.append({x, 7001 + 2 * k});
            s.infectiousness.append({x - 0.25, 8000 + 2 * k});
            s.infectiousness.append({x, 8001 + 2 * k});
            s.panic.append({x, 9000 + k});
            s.dead.append({x, 10000 + k});
            s.infected.append({x, 11000 + k});
        }
        // The daily lists get one entry per iteration, not one per step.
        s.deathsPerDay.append(12000 + it);
        s.recoveriesPerDay.append(13000 + it);
    }
    return s;
}

class GraphsDialogSeries : public ::testing::Test
{
protected:
    // The dialog is never shown here: items, axes and descriptions can be read without a visible
    // window.
    void SetUp() override { dialog = std::make_unique<GraphsDialog>(); }
    const GraphsDialogForm &form() const { return *dialog->form(); }
    std::unique_ptr<GraphsDialog> dialog;
};

TEST_F(GraphsDialogSeries, EveryMemberReachesItsOwnItem)
{
    const ResultSeries s = distinctSeries(7);
    dialog->updatePlots(s);
    // Reads the series back from the plot items and compares them with the input, so a swapped
    // pair of members shows up through its thousands.
    expectSamePlottedSeries(s, plottedSeries(form()));
}

TEST_F(GraphsDialogSeries, StageColumnsStandAtTheirStepAndDailyEntriesCoverTheirTwoDays)
{
    const ResultSeries s = distinctSeries(3);
    dialog->updatePlots(s);
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(int(chart->dataSize()), s.healthyBars.size());
    // Columns are placed by their index, although two of them stand for one day.
    for (int i = 0; i < s.healthyBars.size(); ++i)
        EXPECT_EQ(chart->sample(i).value, double(i)) << "column " << i;
    for (const char *title : {"Погибло за день", "Выздоровело за день"}) {
        const QwtPlotHistogram *h = histogramTitled(form().diePlot, QString::fromUtf8(title));
        ASSERT_NE(h, nullptr) << title;
        ASSERT_EQ(int(h->dataSize()), s.deathsPerDay.size()) << title;
        for (int i = 0; i < s.deathsPerDay.size(); ++i) {
            // Entry i spans two days without a gap to the next: entry 2 goes from 4 to 6 and entry
            // 3 starts at 6.
            EXPECT_EQ(h->sample(i).interval.minValue(), 2.0 * i) << title << " #" << i;
            EXPECT_EQ(h->sample(i).interval.maxValue(), 2.0 * i + 2) << title << " #" << i;
        }
    }
}

TEST_F(GraphsDialogSeries, AxesFollowTheRunAsTheSingleOperationsSetThem)
{
    const ResultSeries s = distinctSeries(50);
    dialog->updatePlots(s);
    // 50 iterations of two days each make an axis of 100 days.
    for (const QwtPlot *plot : {form().totalPlot, form().hospitalPlot, form().sitPlot})
        EXPECT_DOUBLE_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 100)
            << plot->objectName().toStdString();
    // The stage chart counts columns, not days: 100 columns stand at 0 to 99, and the axis ends at
    // 101.
    EXPECT_DOUBLE_EQ(form().illPlot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 101);
    EXPECT_DOUBLE_EQ(form().diePlot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 100);
    // This axis stays at 3 even though the series holds values in the thousands; the summary has
    // its own sentence for values above the scale.
    EXPECT_DOUBLE_EQ(form().sitPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 3);
}

// ---------------------------------------------------------------- accessible summaries

std::string descriptionOf(const QwtPlot *plot)
{
    return plot->accessibleDescription().toStdString();
}

// The figures follow from distinctSeries(7) by hand: 14 steps, k = 0..13, the last at x = 13,
// each member's largest value its last; the daily lists 12000..12006 and 13000..13006.
TEST_F(GraphsDialogSeries, EachSummaryReadsItsOwnMembers)
{
    ResultSeries s = distinctSeries(7);
    // A time within a day is written as that day's number, so 4.5 appears as day 5, while 13 stays
    // day 13.
    s.bedsFullAt = 4.5;
    dialog->updatePlots(s);
    EXPECT_EQ(descriptionOf(form().totalPlot),
              "Пик заражённых: 11013 человек, день 13. Незаражённых в конце: 2013 человек. "
              "Погибших в конце: 10013 человек.");
    EXPECT_EQ(descriptionOf(form().hospitalPlot),
              "Наибольшая занятость: 1013 койкомест, день 13. Места закончились на день 5.");
    EXPECT_EQ(descriptionOf(form().illPlot),
              "Столбцов: 14, по одному на полдня. Пик инкубационного периода: 5013 человек, "
              "активно болеющих: 4013 человек, терминальной стадии: 3013 человек. "
              "Здоровых в конце: 6013 человек.");
    // The deaths add up to 7 * 12000 + 21 = 84021 and the recoveries to 7 * 13000 + 21 = 91021.
    // The largest entry is number 6, which covers the days 13 and 14.
    EXPECT_EQ(descriptionOf(form().diePlot),
              "Погибло всего: 84021 человек, больше всего за два дня: 12006 человек (дни 13–14). "
              "Выздоровлений всего: 91021.");
    // The largest values are 8001 + 26 = 8027 for infectiousness and 7001 + 26 = 7027 for
    // activity. Panic reaches 9013, which is 901300 in percent and also the largest value above
    // the scale.
    EXPECT_EQ(descriptionOf(form().sitPlot),
              "В условных единицах. Заразность окружения до 8027,00, социальная активность до "
              "7027,00. Наибольшая паника: 901300 %, день 13. Значения выше шкалы: до 9013, "
              "их показывает «Показать весь запуск».");
}

TEST_F(GraphsDialogSeries, PeaksAreTheFirstHighestPointAndBedsThatLastedSaySo)
{
    // The value 9 occurs at 1 and again at 2.5; the summary must name the earlier one. No time of
    // running out is passed, so it says that the beds lasted.
    const QVector<QPointF> beds{{0.5, 3}, {1, 9}, {2.5, 9}, {3, 4}};
    dialog->updateHospitalPlot(beds);
    EXPECT_EQ(descriptionOf(form().hospitalPlot),
              "Наибольшая занятость: 9 койкомест, день 1. Мест хватило.");
}

TEST_F(GraphsDialogSeries, EmptySeriesAreSummedUpAsNoData)
{
    // Empty series have no last or largest value to report, so each summary must take its separate
    // wording.
    dialog->updatePlots(ResultSeries{});
    for (const QwtPlot *plot : {form().totalPlot, form().illPlot, form().diePlot,
                                form().hospitalPlot, form().sitPlot})
        EXPECT_EQ(descriptionOf(plot), "Нет данных.") << plot->objectName().toStdString();
}

// ---------------------------------------------------------------- the total plot's left axis

struct TotalAxisCase
{
    const char *name;
    int population;
    double infectedTop, uninfectedTop, deadTop; // the largest value of each curve
    // The expected upper bound: the largest of the population and the three tops, or 1 when all of
    // them are zero.
    double axisTop;
};

// gtest finds this function by the argument's type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TotalAxisCase &c, std::ostream *os) { *os << c.name; }

class TotalPlotLeftAxis : public GraphsDialogSeries,
                          public ::testing::WithParamInterface<TotalAxisCase>
{
};

// Each curve rises linearly to its top over a few points.
QVector<QPointF> risingTo(double top)
{
    QVector<QPointF> points;
    // The first point is 0 and the last is exactly the top: 1010 gives 0, 252.5, 505, 757.5 and
    // 1010.
    for (int i = 0; i <= 4; ++i)
        points.append({0.5 * (i + 1), top * i / 4});
    return points;
}

TEST_P(TotalPlotLeftAxis, SpansThePopulationOrTheLargestPlottedValue)
{
    const TotalAxisCase &c = GetParam();
    dialog->updateTotalPlot(risingTo(c.infectedTop), risingTo(c.uninfectedTop),
                            risingTo(c.deadTop), c.population);
    const QwtScaleDiv &div = form().totalPlot->axisScaleDiv(QwtPlot::yLeft);
    // With autoscaling on, the bound would be rounded to a tick, and the exact comparison below
    // could not hold.
    EXPECT_FALSE(form().totalPlot->axisAutoScale(QwtPlot::yLeft));
    EXPECT_DOUBLE_EQ(div.lowerBound(), 0);
    EXPECT_DOUBLE_EQ(div.upperBound(), c.axisTop);
}

// Each of the three curves is the highest in at least one case, so an axis that looked at only one
// of them would fail. The last case keeps the axis from having no height.
INSTANTIATE_TEST_SUITE_P(
    Cases, TotalPlotLeftAxis,
    ::testing::Values(
        TotalAxisCase{"EverythingFitsThePopulation", 100000, 40000, 100000, 900, 100000},
        TotalAxisCase{"InfectedAboveASmallCity", 10, 1010, 3, 0, 1010},
        TotalAxisCase{"UninfectedAboveASmallCity", 10, 4, 37, 2, 37},
        TotalAxisCase{"DeadAboveASmallCity", 10, 4, 3, 57, 57},
        TotalAxisCase{"ArrivalsInACityOfNobody", 0, 400, 120, 80, 400},
        TotalAxisCase{"AllZeroGivesZeroToOne", 0, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<TotalAxisCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(GraphsDialogSeries, EmptyTotalSeriesOfNobodyGiveZeroToOne)
{
    // Unlike the all-zero case above, the curves have no points at all, so there is no largest
    // value to start from.
    dialog->updateTotalPlot({}, {}, {}, 0);
    EXPECT_DOUBLE_EQ(form().totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1);
}

// Real runs of tiny cities with the default arrivals: the axis reaches every plotted value.
class TinyCityRun : public GraphsDialogSeries, public ::testing::WithParamInterface<int>
{
};

TEST_P(TinyCityRun, TotalPlotShowsTheArrivals)
{
    // Only the number of residents is set; the arrivals keep their default, and that is what makes
    // a tiny city grow beyond its population.
    SimulationInputs in;
    in.peopleCount = GetParam();
    const ResultSeries s = runSimulation(in, RandomSource(true, 7, 11));
    dialog->updatePlots(s);

    double highest = 0;
    for (const QVector<QPointF> *curve : {&s.infected, &s.uninfected, &s.dead})
        for (const QPointF &p : *curve)
            highest = std::max(highest, p.y());
    // If the curves stayed within the population, the axis would end there and the next check
    // would say nothing about the arrivals.
    ASSERT_GT(highest, GetParam()) << "the arrivals should outgrow the city";
    EXPECT_DOUBLE_EQ(form().totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), highest);
}

// A city without residents and one with ten: in the first, the population gives the axis no height
// at all.
INSTANTIATE_TEST_SUITE_P(Residents, TinyCityRun, ::testing::Values(0, 10));

} // namespace
