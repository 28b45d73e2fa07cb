// Many runs of one scenario on the five plots: the median in each series' own items, the
// middle 90 % as bands and whiskers from the same runs' percentiles, one grey legend entry
// only then, the summaries and the copied table with the range, a stop that keeps too few
// runs changing nothing, and comparison between such runs and single ones.

#include "data_table.h"
#include "ensemble.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "plot_actions.h"
#include "plot_items.h"
#include "plot_readout.h"
#include "plot_spread.h"
#include "random_source.h"
#include "run_progress.h"
#include "simulation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns Qt strings into std::string, which gtest prints readably in a failure message.
std::string str(const QString &s) { return s.toStdString(); }

// A null curve gives an empty list, so comparing a missing title with a non-empty series fails the
// check instead of crashing the test.
QVector<QPointF> curvePoints(const QwtPlotCurve *curve)
{
    QVector<QPointF> points;
    if (!curve)
        return points;
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points.append(curve->sample(int(i)));
    return points;
}

// The title of the grey legend entry. spreadItems also uses it to leave out the item that carries
// this entry, since that item holds no band of its own.
const QString kLegend = QStringLiteral("90 % запусков");

// A small city whose runs differ from each other: seeded runs of the fast mode.
SimulationInputs smallCity(int days = 30)
{
    // Fields not set here keep the defaults of SimulationInputs. The number of days is a parameter
    // so that the comparison test can draw two ensembles of different length, 30 and 40 days.
    SimulationInputs in;
    in.peopleCount = 5000;
    in.square = 2000;
    in.hospitalCapacity = 50;
    in.days = days;
    return in;
}

// Only the index i changes from one run to the next. Each test passes its own value for second, so
// its runs are told apart from those of the other tests.
std::vector<ResultSeries> seededRuns(int count, std::uint64_t second, int days = 30)
{
    std::vector<ResultSeries> runs;
    for (int i = 0; i < count; ++i)
        runs.push_back(runSimulation(smallCity(days), ensembleSource(false, second, i)));
    return runs;
}

// Collects the bands and whiskers of the current result only. Items marked previousRun belong to
// the comparison, and the legend item is skipped by its title, so an empty list means that no
// spread is drawn for what is shown now.
QList<SpreadCurve *> spreadItems(const QwtPlot *plot)
{
    QList<SpreadCurve *> items;
    // itemList filters by the run-time type number, and that is what makes the static_cast to
    // SpreadCurve valid.
    for (QwtPlotItem *item : plot->itemList(SpreadCurve::kRtti))
        if (!static_cast<SpreadCurve *>(item)->previousRun && item->title().text() != kLegend)
            items.append(static_cast<SpreadCurve *>(item));
    return items;
}

// Searches the current result's items only and gives null when no title matches, so callers assert
// on the pointer before they read from it.
SpreadCurve *spreadTitled(const QwtPlot *plot, const QString &title)
{
    for (SpreadCurve *item : spreadItems(plot))
        if (item->title().text() == title)
            return item;
    return nullptr;
}

// The band of the curve titled so is low..high of the member at every point.
void expectBand(const QwtPlot *plot, const QString &title, const QVector<QPointF> &low,
                const QVector<QPointF> &high)
{
    // Adds the curve's title to the failures below, which would otherwise look alike for the seven
    // bands checked with this helper.
    SCOPED_TRACE(str(title));
    const SpreadCurve *band = spreadTitled(plot, title);
    // An ASSERT leaves only this helper, not the test that called it, so the remaining bands are
    // still checked after one fails.
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->style(), QwtPlotIntervalCurve::Tube);
    // The sizes must agree before the loop, because it indexes the item and both percentile series
    // with the same i.
    ASSERT_EQ(int(band->dataSize()), low.size());
    for (int i = 0; i < low.size(); ++i) {
        const QwtIntervalSample s = band->sample(i);
        // Exact equality is meant: the plot has to hand on the computed doubles without rounding
        // or resampling them.
        ASSERT_EQ(s.value, low[i].x()) << i;
        ASSERT_EQ(s.interval.minValue(), low[i].y()) << i;
        ASSERT_EQ(s.interval.maxValue(), high[i].y()) << i;
    }
}

// Each test gets its own fixture object and so a fresh dialog, and nothing drawn by one test
// carries over to the next.
class EnsemblePlots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog->show();
        // Several tests ask for isVisible or send keys and clicks to child widgets. Those need a
        // window that is really on screen, so the setup waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    const GraphsDialogForm &form() const { return *dialog->form(); }
    QList<QwtPlot *> plots() const
    {
        return {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot,
                form().sitPlot};
    }

    std::unique_ptr<GraphsDialog> dialog = std::make_unique<GraphsDialog>();
};

TEST_F(EnsemblePlots, DrawTheMedianAndTheBandsOfTheSameRunsPercentiles)
{
    const std::vector<ResultSeries> runs = seededRuns(9, 1700000000);
    // The second argument is the number of runs asked for. Here it equals the number finished; the
    // stopped runs below pass 100 with fewer results.
    const EnsembleSeries e = summarise(runs, 9);
    // The return value tells whether the plots were redrawn. Without it the checks below would
    // read whatever was there before.
    ASSERT_TRUE(dialog->ensembleFinished(e));

    // The median in the series' own items, as one run would be drawn.
    const GraphsDialogForm &f = form();
    EXPECT_EQ(curvePoints(curveTitled(f.totalPlot, QStringLiteral("Заражённые"))),
              e.median.infected);
    EXPECT_EQ(curvePoints(curveTitled(f.hospitalPlot, QStringLiteral("Занято койкомест"))),
              e.median.occupiedBeds);
    EXPECT_EQ(curvePoints(curveTitled(f.sitPlot, QStringLiteral("Паника"))), e.median.panic);

    expectBand(f.totalPlot, QStringLiteral("Заражённые"), e.low.infected, e.high.infected);
    expectBand(f.totalPlot, QStringLiteral("Незаражённые"), e.low.uninfected, e.high.uninfected);
    expectBand(f.totalPlot, QStringLiteral("Погибшие"), e.low.dead, e.high.dead);
    expectBand(f.hospitalPlot, QStringLiteral("Занято койкомест"), e.low.occupiedBeds,
               e.high.occupiedBeds);
    expectBand(f.sitPlot, QStringLiteral("Заразность окружения"), e.low.infectiousness,
               e.high.infectiousness);
    expectBand(f.sitPlot, QStringLiteral("Паника"), e.low.panic, e.high.panic);
    expectBand(f.sitPlot, QStringLiteral("Социальная активность"), e.low.activity,
               e.high.activity);

    // Bands under the curves, whiskers over the columns.
    for (SpreadCurve *band : spreadItems(f.totalPlot))
        EXPECT_LT(band->z(), curveTitled(f.totalPlot, QStringLiteral("Заражённые"))->z());
    // The lookup runs over interval items only, so the histogram with the same title on this plot
    // cannot be returned by mistake.
    const SpreadCurve *deaths = spreadTitled(f.diePlot, QStringLiteral("Погибло за день"));
    ASSERT_NE(deaths, nullptr);
    // With the style NoCurve nothing is drawn between the samples, so the symbol alone makes the
    // whisker. That is why a missing symbol would leave the spread invisible.
    EXPECT_EQ(deaths->style(), QwtPlotIntervalCurve::NoCurve);
    ASSERT_NE(deaths->symbol(), nullptr);
    // Qwt draws items in rising z order, so the whisker needs the larger z or its column would
    // cover it.
    EXPECT_GT(deaths->z(), histogramTitled(f.diePlot, QStringLiteral("Погибло за день"))->z());
    ASSERT_EQ(int(deaths->dataSize()), e.low.deathsPerDay.size());
    for (int i = 0; i < e.low.deathsPerDay.size(); ++i) {
        // Entry i covers the days 2i to 2i + 2, so the whisker of entry 3 has to stand strictly
        // between 6 and 8.
        EXPECT_GT(deaths->sample(i).value, 2.0 * i) << "inside its interval";
        EXPECT_LT(deaths->sample(i).value, 2.0 * i + 2);
        EXPECT_EQ(deaths->sample(i).interval.minValue(), e.low.deathsPerDay[i]);
        EXPECT_EQ(deaths->sample(i).interval.maxValue(), e.high.deathsPerDay[i]);
    }
    const SpreadCurve *recoveries = spreadTitled(f.diePlot, QStringLiteral("Выздоровело за день"));
    ASSERT_NE(recoveries, nullptr);
    EXPECT_EQ(recoveries->sample(3).interval.maxValue(), e.high.recoveriesPerDay[3]);
    // Both whiskers of one interval must have different x positions, or the deaths' and the
    // recoveries' ranges would be drawn over each other.
    EXPECT_NE(recoveries->sample(3).value, deaths->sample(3).value) << "side by side";

    // The stage chart: the medians stacked, the ill stages' spread as whiskers on each column.
    const QwtPlotMultiBarChart *chart = stageChartOf(f);
    ASSERT_EQ(int(chart->dataSize()), e.median.healthyBars.size());
    // Within one column the set starts with the incubation stage at index 0 and has the healthy at
    // index 3. Checking both ends catches a reversed order.
    EXPECT_EQ(chart->sample(7).set[0], e.median.incubationBars[7]);
    EXPECT_EQ(chart->sample(7).set[3], e.median.healthyBars[7]);
    const SpreadCurve *ill = spreadTitled(f.illPlot, QStringLiteral("Болеющие"));
    ASSERT_NE(ill, nullptr);
    ASSERT_EQ(int(ill->dataSize()), e.median.healthyBars.size());
    // The whisker's x is the column's index, not a day: column 7 stands at 7.
    EXPECT_EQ(ill->sample(7).value, 7);
    // The quantiles of each run's ill, not sums of the stages' quantiles.
    ASSERT_EQ(e.illMedian.size(), e.median.healthyBars.size());
    for (int i = 0; i < e.illMedian.size(); ++i) {
        EXPECT_EQ(ill->medians[i], e.illMedian[i]) << i;
        EXPECT_EQ(ill->sample(i).interval.minValue(), e.illLow[i]) << i;
        EXPECT_EQ(ill->sample(i).interval.maxValue(), e.illHigh[i]) << i;
    }

    // The runs differ: the bands have width.
    double widest = 0;
    for (int i = 0; i < e.low.infected.size(); ++i)
        widest = std::max(widest, e.high.infected[i].y() - e.low.infected[i].y());
    // If all the runs were identical, the equality checks above would pass with bands of zero
    // width. This one shows that the seeds really give a spread to draw.
    EXPECT_GT(widest, 0);
}

TEST_F(EnsemblePlots, OneGreyLegendEntryPerPlotOnlyAfterManyRuns)
{
    const std::vector<ResultSeries> runs = seededRuns(5, 1700000001);
    // A single run comes first, so the legend is checked without the entry, then with it, then
    // without it again on the same dialog.
    dialog->updatePlots(runs[0]);
    for (QwtPlot *plot : plots())
        EXPECT_FALSE(legendTitles(plot).contains(kLegend)) << str(plot->objectName());

    dialog->ensembleFinished(summarise(runs, 5));
    for (QwtPlot *plot : plots()) {
        // The total plot has three bands and still gets one entry: the entry belongs to the plot,
        // not to each band.
        EXPECT_EQ(legendTitles(plot).count(kLegend), 1) << str(plot->objectName());
        // The entry has to come after the titles of the series themselves.
        EXPECT_EQ(legendTitles(plot).last(), kLegend) << str(plot->objectName());
        EXPECT_FALSE(spreadItems(plot).isEmpty());
    }

    dialog->updatePlots(runs[1]);
    for (QwtPlot *plot : plots()) {
        EXPECT_FALSE(legendTitles(plot).contains(kLegend)) << str(plot->objectName());
        EXPECT_TRUE(spreadItems(plot).isEmpty()) << "a single run shows no spread";
    }
}

TEST_F(EnsemblePlots, TheAxesCoverTheBands)
{
    // A city whose arrivals outgrow it: the 95th percentile lies above the population.
    EnsembleSeries e = summarise(seededRuns(5, 1700000002), 5);
    // The upper percentile is raised after the summary was made, so the median and the lower
    // percentile stay as they were and only the band can push the axis up. With a population of
    // 5000 each point of the raised edge lies at 10000 or more.
    const double population = e.median.population;
    for (QPointF &p : e.high.infected)
        p.setY(p.y() + 2 * population);
    dialog->ensembleFinished(e);
    EXPECT_GE(form().totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 2 * population);
    // The autoscaled hospital axis reaches the top of its band.
    double top = 0;
    for (const QPointF &p : e.high.occupiedBeds)
        top = std::max(top, p.y());
    // At least, not exactly: autoscaling may round the bound up to the next even tick.
    EXPECT_GE(form().hospitalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(), top);
}

TEST_F(EnsemblePlots, SummariesAndTheWindowGiveTheMedianAndTheRange)
{
    // Seven runs are both asked for and finished, so the summary opens with the plain count and
    // not with the words for stopped runs.
    const EnsembleSeries e = summarise(seededRuns(7, 1700000003), 7);
    dialog->ensembleFinished(e);
    const QString summary = form().totalPlot->accessibleDescription();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Запусков: 7. Пик заражённых: "))) << str(summary);
    // The end: the median of the deaths and their 5th to 95th percentile.
    const QString end = QStringLiteral("Погибших в конце: %1 (90 % запусков: %2–%3).")
                            .arg(Readout::people(e.median.dead.last().y()))
                            .arg(qRound64(e.low.dead.last().y()))
                            .arg(qRound64(e.high.dead.last().y()));
    // The sentence is built from the same series the dialog received, with the middle value
    // through Readout::people and both bounds as rounded integers. It must also be the last
    // sentence of the summary.
    EXPECT_TRUE(summary.endsWith(end)) << str(summary) << "\n" << str(end);
    // A peak is the median of the runs' own peaks, with their range, on their median day.
    const QString peak = QStringLiteral("Пик заражённых: %1 (90 % запусков: %2–%3), день %4.")
                             .arg(Readout::people(e.peaks.infected.median))
                             .arg(qRound64(e.peaks.infected.low))
                             .arg(qRound64(e.peaks.infected.high))
                             .arg(Readout::dayOf(e.peaks.infected.at));
    EXPECT_TRUE(summary.contains(peak)) << str(summary) << "\n" << str(peak);
    // This is the median of the runs' own maxima, which need not equal the maximum of the median
    // curve, because the runs can peak on different days.
    const RunPeak &beds = e.peaks.occupiedBeds;
    const QString most = QStringLiteral("Наибольшая занятость: %1 койкомест "
                                        "(90 % запусков: %2–%3), день %4.")
                             .arg(qRound64(beds.median))
                             .arg(qRound64(beds.low))
                             .arg(qRound64(beds.high))
                             .arg(Readout::dayOf(beds.at));
    EXPECT_TRUE(form().hospitalPlot->accessibleDescription().contains(most))
        << str(form().hospitalPlot->accessibleDescription()) << "\n" << str(most);
    EXPECT_TRUE(form().illPlot->accessibleDescription().contains(
        QStringLiteral("Пик инкубационного периода: %1 (90 % запусков: %2–%3),")
            .arg(Readout::people(e.peaks.incubation.median))
            .arg(qRound64(e.peaks.incubation.low))
            .arg(qRound64(e.peaks.incubation.high))))
        << str(form().illPlot->accessibleDescription());
    // The worst two days: entry i covers the days 2i + 1 and 2i + 2, as after one run.
    const long long worst = std::llround(e.peaks.deathsPerDay.at);
    // The position is a double and is rounded to an entry number before the days are worked out:
    // entry 3 gives 2 * 3 + 1 = 7 and 2 * 3 + 2 = 8, so days 7–8.
    const QString days = QStringLiteral("больше всего за два дня: %1 (90 % запусков: %2–%3) "
                                        "(дни %4–%5).")
                             .arg(Readout::people(e.peaks.deathsPerDay.median))
                             .arg(qRound64(e.peaks.deathsPerDay.low))
                             .arg(qRound64(e.peaks.deathsPerDay.high))
                             .arg(2 * worst + 1)
                             .arg(2 * worst + 2);
    EXPECT_TRUE(form().diePlot->accessibleDescription().contains(days))
        << str(form().diePlot->accessibleDescription()) << "\n" << str(days);
    const RunPeak &panic = e.peaks.panic;
    // Panic is held as a fraction and written in percent. The factor 100 has to come before the
    // rounding: 0.254 becomes 25, while rounding first would give 0.
    const QString worstPanic = QStringLiteral("Наибольшая паника: %1 % (90 % запусков: %2–%3 %), "
                                              "день %4.")
                                   .arg(qRound64(100 * panic.median))
                                   .arg(qRound64(100 * panic.low))
                                   .arg(qRound64(100 * panic.high))
                                   .arg(Readout::dayOf(panic.at));
    EXPECT_TRUE(form().sitPlot->accessibleDescription().endsWith(worstPanic))
        << str(form().sitPlot->accessibleDescription()) << "\n" << str(worstPanic);
    // A last pass over all five plots, so that none gives its medians without at least one range.
    for (QwtPlot *plot : plots())
        EXPECT_TRUE(plot->accessibleDescription().contains(QStringLiteral("(90 % запусков")))
            << str(plot->objectName()) << ": " << str(plot->accessibleDescription());
}

TEST_F(EnsemblePlots, TheReadoutGivesTheMedianAndTheRangeAtThePoint)
{
    const EnsembleSeries e = summarise(seededRuns(7, 1700000004), 7);
    dialog->ensembleFinished(e);
    // The position is taken from the median curve itself, so the readout is asked exactly at step
    // 20 and its values can be compared without interpolation.
    const Readout at = PlotReadout::of(form().totalPlot)->readoutAt(e.median.infected[20].x());
    // One entry for each of the three curves; the infected come first.
    ASSERT_EQ(at.entries.size(), 3);
    EXPECT_EQ(at.entries[0].value, e.median.infected[20].y());
    EXPECT_TRUE(at.entries[0].ranged);
    EXPECT_EQ(at.entries[0].low, e.low.infected[20].y());
    EXPECT_EQ(at.entries[0].high, e.high.infected[20].y());
    EXPECT_TRUE(at.shown().contains(QStringLiteral("(90 % запусков: "))) << str(at.shown());

    // The daily chart: each interval's value with its whisker's range.
    const Readout daily = PlotReadout::of(form().diePlot)->readoutAt(5);
    // Day 5 lies in the interval from 4 to 6, which is entry 2 of the daily lists. The deaths are
    // entry 0 of the readout and the recoveries entry 1.
    ASSERT_EQ(daily.entries.size(), 2);
    EXPECT_EQ(daily.entries[0].value, e.median.deathsPerDay[2]);
    EXPECT_TRUE(daily.entries[0].ranged);
    EXPECT_EQ(daily.entries[1].high, e.high.recoveriesPerDay[2]);

    // The stage chart: the ill stages together, with the range of the runs' own ill, read
    // at a column where that differs from the sums of the stages' percentiles.
    int column = -1;
    for (int i = 0; i < e.illLow.size() && column < 0; ++i) {
        // Percentiles of parts do not add up to the percentile of the whole. If two stages hold 1,
        // 2, 3 and 3, 2, 1 in three runs, each run has 4 ill, yet the lowest values add up to 2
        // and the highest to 6.
        const double sumOfLows =
            e.low.incubationBars[i] + e.low.activeBars[i] + e.low.terminalBars[i];
        const double sumOfHighs =
            e.high.incubationBars[i] + e.high.activeBars[i] + e.high.terminalBars[i];
        // Both ends must differ, or a readout that wrongly added up the stages could still pass
        // one of the two checks. The loop ends at the first such column.
        if (e.illLow[i] != sumOfLows && e.illHigh[i] != sumOfHighs)
            column = i;
    }
    // Guards the indexing below, since column stays -1 when no column qualifies.
    ASSERT_GE(column, 0) << "the runs' ill and the stages' sums never part";
    const Readout stages = PlotReadout::of(form().illPlot)->readoutAt(column);
    // The four stages come first, and the ill taken together follow as the entry at index 4.
    ASSERT_EQ(stages.entries.size(), 5);
    EXPECT_EQ(str(stages.entries[4].name), "болеющие");
    EXPECT_TRUE(stages.entries[4].ranged);
    EXPECT_EQ(stages.entries[4].value, e.illMedian[column]);
    EXPECT_EQ(stages.entries[4].low, e.illLow[column]);
    EXPECT_EQ(stages.entries[4].high, e.illHigh[column]);
}

std::vector<QStringList> rowsOf(const QString &table)
{
    std::vector<QStringList> rows;
    // Skipping empty lines drops the piece after a trailing line break. Empty cells inside a line
    // are kept by split, so the column numbers used below stay right.
    for (const QString &line : table.split(QLatin1Char('\n')))
        if (!line.isEmpty())
            rows.push_back(line.split(QLatin1Char('\t')));
    return rows;
}

TEST_F(EnsemblePlots, CopyDataGivesTheMedianAndBothPercentilesOfEverySeries)
{
    const EnsembleSeries e = summarise(seededRuns(5, 1700000005), 5);
    dialog->ensembleFinished(e);
    // The action fills the clipboard at once and replaces what was there, so each copied table is
    // read before the next one is triggered.
    PlotActions::of(form().totalPlot)->copyDataAction->trigger();
    const std::vector<QStringList> rows = rowsOf(QApplication::clipboard()->text());
    // Row 0 is the header, so point i of a series stands in row 1 + i.
    ASSERT_EQ(int(rows.size()), 1 + e.median.infected.size());
    // Each series takes three neighbouring columns: median, 5 % and 95 %. With the day in column
    // 0, the infected fill the columns 1 to 3.
    EXPECT_EQ(str(rows[0].join(QLatin1Char('|'))),
              "День|Заражённые, медиана|Заражённые, 5 %|Заражённые, 95 %|"
              "Незаражённые, медиана|Незаражённые, 5 %|Незаражённые, 95 %|"
              "Погибшие, медиана|Погибшие, 5 %|Погибшие, 95 %");
    const int i = 25;
    EXPECT_EQ(rows[1 + i][0], tableNumber(e.median.infected[i].x()));
    EXPECT_EQ(rows[1 + i][1], tableNumber(e.median.infected[i].y()));
    EXPECT_EQ(rows[1 + i][2], tableNumber(e.low.infected[i].y()));
    EXPECT_EQ(rows[1 + i][3], tableNumber(e.high.infected[i].y()));

    // The daily chart's whiskers stand beside the middle, its rows stay the intervals' starts.
    PlotActions::of(form().diePlot)->copyDataAction->trigger();
    const std::vector<QStringList> daily = rowsOf(QApplication::clipboard()->text());
    ASSERT_EQ(int(daily.size()), 1 + e.median.deathsPerDay.size());
    EXPECT_EQ(str(daily[0][3]), "Погибло за день, 95 %");
    // Entry 4 starts at day 2 * 4 = 8, although its whisker is drawn further inside the interval.
    // The whisker's own x must not reach the table.
    EXPECT_EQ(daily[1 + 4][0], tableNumber(8));
    EXPECT_EQ(daily[1 + 4][3], tableNumber(e.high.deathsPerDay[4]));

    // A single run after them: the columns of today.
    dialog->updatePlots(seededRuns(1, 1700000006)[0]);
    PlotActions::of(form().totalPlot)->copyDataAction->trigger();
    EXPECT_EQ(str(rowsOf(QApplication::clipboard()->text())[0].join(QLatin1Char('|'))),
              "День|Заражённые|Незаражённые|Погибшие");
}

// One stop: how many runs had finished, and whether ensembleFinished is expected to draw them.
struct StopCase
{
    int finished;
    bool drawn;
};

class StoppedRuns : public EnsemblePlots, public ::testing::WithParamInterface<StopCase>
{
};

// Stopped with fewer than two finished runs the plots keep what they showed; with two or
// more they show those and say how many of how many.
TEST_P(StoppedRuns, ShowTheFinishedOnesOnlyFromTwoOn)
{
    const std::vector<ResultSeries> runs = seededRuns(4, 1700000007);
    // Something has to be on the plots before the stop, or "unchanged" could not be told from
    // "empty".
    dialog->updatePlots(runs[3]);
    const QVector<QPointF> before = curvePoints(curveTitled(form().totalPlot,
                                                            QStringLiteral("Заражённые")));
    const QString summaryBefore = form().totalPlot->accessibleDescription();

    // A hundred runs are announced but no worker is started: the test itself plays the part of the
    // runs by calling ensembleFinished.
    dialog->ensembleStarted(100);
    EXPECT_TRUE(form().runProgress->isVisible());
    EXPECT_EQ(dialog->cursor().shape(), Qt::BusyCursor);
    const std::vector<ResultSeries> finished(runs.begin(), runs.begin() + GetParam().finished);
    // With no finished run this also checks that an empty list can be summarised and handed over.
    EXPECT_EQ(dialog->ensembleFinished(summarise(finished, 100)), GetParam().drawn);
    EXPECT_NE(dialog->cursor().shape(), Qt::BusyCursor);
    // The bar goes in both outcomes. The widget around it is checked apart, because after a drawn
    // stop it stays to show the note.
    EXPECT_FALSE(form().runProgress->bar()->isVisible());

    const QVector<QPointF> after = curvePoints(curveTitled(form().totalPlot,
                                                           QStringLiteral("Заражённые")));
    // Too few runs: curve, summary and legend must be as before, and the progress widget
    // disappears altogether.
    if (!GetParam().drawn) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(form().totalPlot->accessibleDescription(), summaryBefore);
        EXPECT_FALSE(legendTitles(form().totalPlot).contains(kLegend));
        EXPECT_FALSE(form().runProgress->isVisible());
        return;
    }
    EXPECT_EQ(after, summarise(finished, 100).median.infected);
    // The count shown is that of the finished runs, for instance 2 of 100, and the summary and the
    // note use the same words.
    const QString shown = QStringLiteral("Показано запусков: %1 из 100.").arg(GetParam().finished);
    EXPECT_TRUE(form().totalPlot->accessibleDescription().startsWith(shown))
        << str(form().totalPlot->accessibleDescription());
    EXPECT_TRUE(form().runProgress->note()->isVisible());
    EXPECT_EQ(form().runProgress->note()->text(), shown);
    // The next run takes the words away.
    dialog->updatePlots(runs[0]);
    EXPECT_FALSE(form().runProgress->isVisible());
}

// The values lie on both sides of the limit: 0 and 1 must change nothing, 2 and 4 must be drawn.
INSTANTIATE_TEST_SUITE_P(Finished, StoppedRuns,
                         ::testing::Values(StopCase{0, false}, StopCase{1, false},
                                           StopCase{2, true}, StopCase{4, true}),
                         [](const ::testing::TestParamInfo<StopCase> &info) {
                             // gtest allows only letters, digits and underscores here and wants
                             // unique names; a case reads "2Finished".
                             return std::to_string(info.param.finished) + "Finished";
                         });

TEST_F(EnsemblePlots, EscapeAndTheButtonStopOnlyWhileRunsGo)
{
    // Nothing answers stopRequested in this test, so the dialog stays in its running state and
    // each key or click should add exactly one signal.
    QSignalSpy stops(dialog.get(), &GraphsDialog::stopRequested);
    dialog->ensembleStarted(10);
    // The key goes to the canvas, not to the dialog, because that is where the focus is when a
    // user works in a plot.
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_Escape);
    EXPECT_EQ(stops.count(), 1);
    EXPECT_TRUE(dialog->isVisible()) << "Escape stops the runs, it does not close the window";
    QTest::mouseClick(form().runProgress->stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops.count(), 2);

    // With one plot enlarged too, Escape stops the runs first, then brings the five back.
    dialog->enlarge(form().illPlot);
    QTest::keyClick(form().illPlot->canvas(), Qt::Key_Escape);
    EXPECT_EQ(stops.count(), 3);
    // The same key also ends the enlarged view, so this shows that a single press does only one of
    // the two.
    EXPECT_EQ(dialog->enlargedPlot(), form().illPlot);

    // Ends the running state with an empty result. From here on Escape must send no further
    // signal, and the count stays at 3.
    dialog->ensembleFinished(EnsembleSeries());
    QTest::keyClick(form().illPlot->canvas(), Qt::Key_Escape);
    EXPECT_EQ(stops.count(), 3);
    EXPECT_EQ(dialog->enlargedPlot(), nullptr);
    // The third meaning of the key comes last: nothing is running and nothing is enlarged, so the
    // window is hidden.
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_Escape);
    EXPECT_EQ(stops.count(), 3);
    EXPECT_FALSE(dialog->isVisible()) << "afterwards Escape hides the window as before";
}

TEST_F(EnsemblePlots, ComparingTwoEnsemblesDashesTheMedianAndOutlinesTheBand)
{
    const EnsembleSeries first = summarise(seededRuns(5, 1700000010), 5);
    // The second ensemble runs for 40 days against 30, so its length shows on the shared axis and
    // its values cannot pass for those of the first.
    const EnsembleSeries second = summarise(seededRuns(5, 1700000020, 40), 5);
    dialog->ensembleFinished(first);
    dialog->ensembleFinished(second);
    dialog->setComparing(true);

    const QwtPlot *total = form().totalPlot;
    const QwtPlotCurve *previous =
        curveTitled(total, QStringLiteral("Заражённые (предыдущий запуск)"));
    ASSERT_NE(previous, nullptr);
    const Qt::PenStyle dashes = previous->pen().style();
    // Qt reports CustomDashLine once a pen has its own dash pattern, so both styles count as
    // dashed.
    EXPECT_TRUE(dashes == Qt::DashLine || dashes == Qt::CustomDashLine) << dashes;
    EXPECT_EQ(curvePoints(previous), first.median.infected);
    SpreadCurve *outline = nullptr;
    // The current band has the same title as the outline, so the previousRun mark has to be part
    // of the search. spreadItems cannot help, as it leaves these items out.
    for (QwtPlotItem *item : total->itemList(SpreadCurve::kRtti))
        if (static_cast<SpreadCurve *>(item)->previousRun
            && item->title().text() == QStringLiteral("Заражённые"))
            outline = static_cast<SpreadCurve *>(item);
    ASSERT_NE(outline, nullptr);
    // No fill but a visible pen: the earlier range is only an outline, and the current band can
    // still be seen through it.
    EXPECT_EQ(outline->brush().style(), Qt::NoBrush);
    EXPECT_NE(outline->pen().style(), Qt::NoPen);
    ASSERT_EQ(int(outline->dataSize()), first.high.infected.size());
    EXPECT_EQ(outline->sample(10).interval.maxValue(), first.high.infected[10].y());
    EXPECT_GE(total->axisScaleDiv(QwtPlot::xBottom).upperBound(), 40) << "both runs' days";

    // An ensemble against a single run: the single run's line, the ensemble's outline.
    dialog->updatePlots(seededRuns(1, 1700000030)[0]);
    // The new result is a single run, so no current bands remain. The ensemble has moved to the
    // previous place and keeps its outlines there.
    EXPECT_TRUE(spreadItems(total).isEmpty());
    int outlines = 0;
    for (QwtPlotItem *item : total->itemList(SpreadCurve::kRtti))
        outlines += static_cast<SpreadCurve *>(item)->previousRun ? 1 : 0;
    // One outline each for the infected, the uninfected and the dead.
    EXPECT_EQ(outlines, 3);
    // The previous result is now the second ensemble; the first has been dropped.
    EXPECT_EQ(curvePoints(curveTitled(total, QStringLiteral("Заражённые (предыдущий запуск)"))),
              second.median.infected);

    dialog->setComparing(false);
    // With comparing switched off, the earlier outlines must be gone from the plot's item list,
    // not merely hidden.
    for (QwtPlotItem *item : total->itemList(SpreadCurve::kRtti))
        EXPECT_FALSE(static_cast<SpreadCurve *>(item)->previousRun);
}

} // namespace

namespace {

// Freed while runs go (its main window ending), the window asks nothing of them on the way.
TEST(EnsembleWindowLifetime, AWindowFreedWhileRunsGoRequestsNoStop)
{
    // A plain pointer, because the test has to destroy the window itself in the middle of the
    // runs.
    auto *dialog = new GraphsDialog;
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->ensembleStarted(10);
    int stops = 0;
    // The lambda stays connected until the QObject part of the dialog is destroyed, so a signal
    // sent from the dialog's own destructor would still be counted. The counter is declared
    // outside the dialog and outlives it.
    QObject::connect(dialog, &GraphsDialog::stopRequested, [&stops] { ++stops; });
    delete dialog;
    EXPECT_EQ(stops, 0);
}

} // namespace
