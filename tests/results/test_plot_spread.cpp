// The spread of many runs on one plot: bands and whiskers made from the percentiles, the one
// grey legend entry, the run before's outlines, and the readout giving the range.
#include "number_text.h"
#include "plot_readout.h"
#include "plot_spread.h"
#include "readout.h"

#include <QTest>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how percentiles of many runs become bands and whiskers, how a PlotSpread puts them on a
// plot, and how a Readout words the range. The sample makers and the wording are tested on bare
// values; SpreadOnAPlot adds a plot with one curve. There spread.update() takes the new bands and
// turns the former ones into the run before's, with an empty list standing for a single run. The
// order of the updates therefore decides what showPrevious(true) can outline.
std::string str(const QString &s) { return s.toStdString(); }

TEST(SpreadSamples, ABandPairsEachLowWithItsHighAtItsPlace)
{
    const QVector<QPointF> low = {{0.5, 1}, {1, 2}, {2.5, 3}};
    const QVector<QPointF> high = {{0.5, 4}, {1, 6}, {2.5, 9}};
    // The x of a pair becomes the sample's value and the two y values its interval: (1, 2) and (1,
    // 6) give 2 to 6 at 1.
    const QVector<QwtIntervalSample> band = bandOf(low, high);
    ASSERT_EQ(band.size(), 3);
    EXPECT_EQ(band[1].value, 1);
    EXPECT_EQ(band[1].interval.minValue(), 2);
    EXPECT_EQ(band[1].interval.maxValue(), 6);
    EXPECT_EQ(band[2].value, 2.5);
}

TEST(SpreadSamples, WhiskersStandOverTheColumnsTheyBelongTo)
{
    // The daily entries cover two days each: the whisker stands in the middle.
    const QVector<QwtIntervalSample> daily = whiskersOf({1, 2}, {5, 7}, 1, 2);
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(daily[0].value, 1);
    EXPECT_EQ(daily[1].value, 3);
    EXPECT_EQ(daily[1].interval.minValue(), 2);
    EXPECT_EQ(daily[1].interval.maxValue(), 7);
}

TEST(SpreadReadout, GivesTheMedianAndTheRangeOfTheRuns)
{
    Readout readout;
    readout.heading = QStringLiteral("День 50, 24 ч");
    readout.unit = QStringLiteral("чел.");
    // After the name and value come the range flag, the low and the high. Where the flag is false
    // the bounds are ignored: the zeros of the second entry appear in neither text.
    readout.entries = {{QStringLiteral("заражённые"), 3916, true, 2104, 6311},
                       {QStringLiteral("погибшие"), 12, false, 0, 0}};
    const QString g(kGroupSpace);
    // The shown text groups thousands and binds the unit to its number with kGroupSpace. The
    // spoken one leaves the digits ungrouped and puts the unit, the percent sign and the dash into
    // words.
    EXPECT_EQ(readout.shown(), QStringLiteral("День 50, 24 ч: заражённые 3") + g
                                   + QStringLiteral("916") + g
                                   + QStringLiteral("чел. (90 % запусков: 2") + g
                                   + QStringLiteral("104–6") + g
                                   + QStringLiteral("311), погибшие 12") + g
                                   + QStringLiteral("чел."));
    EXPECT_EQ(str(readout.spoken()), "День 50, 24 ч: заражённые 3916 человек (90 процентов "
                                     "запусков: от 2104 до 6311), погибшие 12 человек");
}

class SpreadOnAPlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plot.insertLegend(new QwtLegend, QwtPlot::BottomLegend);
        plot.setCanvas(new QwtPlotCanvas);
        curve->setPen(QPen(Qt::red, 3));
        curve->setSamples(QVector<QPointF>{{0.5, 10}, {1, 20}, {2.5, 30}});
        curve->attach(&plot);
        readout = new PlotReadout(&plot, QStringLiteral("чел."), false);
        // The curve has its pen and samples by now; the band is later expected in this pen's red.
        spread.addBand(curve);
        plot.resize(400, 300);
        plot.replot();
    }

    void manyRuns(double shift)
    {
        // Shifts both bounds but leaves the curve alone. At x = 1 a shift of 0 gives 15 to 28 and
        // one of 100 gives 115 to 128, so the numbers tell which call a band came from.
        spread.update({bandOf({{0.5, 5 + shift}, {1, 15 + shift}, {2.5, 25 + shift}},
                              {{0.5, 12 + shift}, {1, 28 + shift}, {2.5, 40 + shift}})});
    }

    QwtPlot plot;
    // Once attached, the curve is deleted by the plot, as Qwt does with its items by default.
    QwtPlotCurve *curve = new QwtPlotCurve(QStringLiteral("Заражённые"));
    PlotReadout *readout = nullptr;
    // Must stay below plot: members are built in this order and destroyed in reverse, so the
    // spread is gone before the plot it points to.
    PlotSpread spread{&plot};
};

TEST_F(SpreadOnAPlot, ShowsOnlyAfterManyRunsWithOneGreyLegendEntry)
{
    EXPECT_FALSE(spread.shown());
    EXPECT_EQ(spread.legendEntry()->plot(), nullptr);

    manyRuns(0);
    ASSERT_TRUE(spread.shown());
    SpreadCurve *band = spread.items().front();
    EXPECT_EQ(band->plot(), &plot);
    EXPECT_EQ(band->style(), QwtPlotIntervalCurve::Tube);
    EXPECT_LT(band->z(), curve->z()) << "the band lies below its curve";
    // rgb() leaves the alpha out, so the hue is compared here and the translucency on its own
    // below.
    EXPECT_EQ(band->brush().color().rgb(), QColor(Qt::red).rgb()) << "in the series' colour";
    EXPECT_LT(band->brush().color().alpha(), 255) << "translucent";
    // The bands stay out of the legend, since the single grey entry speaks for them.
    EXPECT_FALSE(band->testItemAttribute(QwtPlotItem::Legend));
    EXPECT_EQ(spread.legendEntry()->plot(), &plot);
    EXPECT_EQ(str(spread.legendEntry()->title().text()), "90 % запусков");
    const QColor grey = spread.legendEntry()->brush().color();
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue()) << "a neutral grey";
    EXPECT_TRUE(spread.legendEntry()->testItemAttribute(QwtPlotItem::Legend));
    // The highest upper bound of the band, from 12, 28 and 40.
    EXPECT_EQ(spread.top(), 40);

    // A single run after them: nothing of the spread is left.
    spread.update({});
    EXPECT_FALSE(spread.shown());
    EXPECT_EQ(spread.legendEntry()->plot(), nullptr);
    // The pointer taken earlier is still used here, so an update must detach the old curve without
    // deleting it.
    EXPECT_EQ(band->plot(), nullptr);
}

TEST_F(SpreadOnAPlot, TheReadoutGivesTheRangeBesideTheMedian)
{
    EXPECT_FALSE(readout->readoutAt(1).entries.front().ranged) << "one run has no range";
    manyRuns(0);
    // The value 20 comes from the curve, while 15 and 28 come from the band's sample at the same
    // x.
    const Readout at = readout->readoutAt(1);
    ASSERT_EQ(at.entries.size(), 1);
    EXPECT_EQ(at.entries.front().value, 20);
    EXPECT_TRUE(at.entries.front().ranged);
    EXPECT_EQ(at.entries.front().low, 15);
    EXPECT_EQ(at.entries.front().high, 28);
}

TEST_F(SpreadOnAPlot, TheRunBeforesBandIsOutlinedWhileComparing)
{
    manyRuns(0);
    // The second update makes the first band the run before's, so the outline must reach 28 at x =
    // 1 and the current band 128.
    manyRuns(100);
    spread.showPrevious(true);
    ASSERT_TRUE(spread.previousShown());
    SpreadCurve *outline = spread.previousItems().front();
    EXPECT_EQ(outline->brush().style(), Qt::NoBrush) << "outlined, not filled";
    EXPECT_EQ(outline->pen().style(), Qt::DashLine);
    EXPECT_EQ(outline->sample(1).interval.maxValue(), 28) << "the run before's";
    EXPECT_EQ(spread.items().front()->sample(1).interval.maxValue(), 128);
    // The top covers both bands: 140 from this run against 40 from the one before. That is why
    // hiding the outline leaves it unchanged.
    EXPECT_EQ(spread.top(), 140);
    // The readout's range stays this run's.
    EXPECT_EQ(readout->readoutAt(1).entries.front().high, 128);

    spread.showPrevious(false);
    EXPECT_EQ(outline->plot(), nullptr);
    EXPECT_EQ(spread.top(), 140);

    // A single run after many: the many runs' band is the run before's, outlined.
    spread.update({});
    spread.showPrevious(true);
    EXPECT_TRUE(spread.previousShown());
    EXPECT_FALSE(spread.shown());
    EXPECT_EQ(spread.legendEntry()->plot(), &plot) << "the outline is a spread too";
    // Two single runs: the run before had no spread, nothing to outline.
    spread.update({});
    // The second empty update has pushed the many runs' band out of the run before's place, so
    // asking for the outline shows nothing and the legend entry goes as well.
    spread.showPrevious(true);
    EXPECT_FALSE(spread.previousShown());
    EXPECT_EQ(spread.legendEntry()->plot(), nullptr);
}

} // namespace
