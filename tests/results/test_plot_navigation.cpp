// How far the user may pan and zoom: the limits of one axis around the run's range, the
// range each plot takes for the run's (what the program sets, not what the user's views
// set), tick labels that differ at every zoom level within the limits, and the spacing
// rule that keeps labels apart.

#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "number_scale_draw.h"
#include "plot_navigation.h"
#include "tick_spacing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWheelEvent>

#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

// ---------------------------------------------------------------- one axis

struct LimitCase
{
    const char *name;
    QwtInterval home;
    double smallest;
    QwtInterval view;
    enum { Zoom, Pan, Keep } action;
    double amount; // the zoom factor or the shift
    QwtInterval expected;
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

class AxisLimitCases : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(AxisLimitCases, HoldTheViewReadable)
{
    const LimitCase &c = GetParam();
    const AxisLimits limits = AxisLimits::around(c.home, c.smallest);
    QwtInterval got;
    switch (c.action) {
    case LimitCase::Zoom: got = limits.zoomed(c.view, c.amount); break;
    case LimitCase::Pan: got = limits.panned(c.view, c.amount); break;
    case LimitCase::Keep: got = limits.kept(c.view); break;
    }
    const double tolerance = 1e-9 * std::max(1.0, c.home.width());
    EXPECT_NEAR(got.minValue(), c.expected.minValue(), tolerance);
    EXPECT_NEAR(got.maxValue(), c.expected.maxValue(), tolerance);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, AxisLimitCases,
    ::testing::Values(
        // Days 0..100: at most 400 days wide, from −150 to 250; at least half a day.
        LimitCase{"ZoomInsideTheLimits", {0, 100}, 0.5, {0, 100}, LimitCase::Zoom, 0.5, {25, 75}},
        LimitCase{"ZoomInStopsAtHalfADay", {0, 100}, 0.5, {49, 51}, LimitCase::Zoom, 0.1,
                  {49.75, 50.25}},
        LimitCase{"ZoomOutStopsAtFourRuns", {0, 100}, 0.5, {0, 100}, LimitCase::Zoom, 10,
                  {-150, 250}},
        LimitCase{"ZoomOutNearAnEdgeMovesInside", {0, 100}, 0.5, {200, 240}, LimitCase::Zoom, 5,
                  {50, 250}},
        LimitCase{"PanInsideTheLimits", {0, 100}, 0.5, {0, 100}, LimitCase::Pan, 30, {30, 130}},
        // A pan stops while a quarter of the view still shows the run.
        LimitCase{"PanStopsAtTheRightEdge", {0, 100}, 0.5, {0, 100}, LimitCase::Pan, 1e6,
                  {75, 175}},
        LimitCase{"PanStopsAtTheLeftEdge", {0, 100}, 0.5, {10, 20}, LimitCase::Pan, -1e9,
                  {-7.5, 2.5}},
        LimitCase{"PanKeepsTheSpanAtTheEdge", {0, 100}, 0.5, {97.5, 107.5}, LimitCase::Pan, 5,
                  {97.5, 107.5}},
        // A wider view than the run keeps all of the run in view.
        LimitCase{"AWideViewKeepsAllOfTheRun", {0, 100}, 0.5, {-100, 300}, LimitCase::Pan, 1e6,
                  {-150, 250}},
        // Values 0..100 000: a hundred people wide at least.
        LimitCase{"ValuesStopAtAThousandth", {0, 100000}, 100, {40000, 60000}, LimitCase::Zoom,
                  1e-6, {49950, 50050}},
        LimitCase{"AnInvertedViewIsTurned", {0, 100}, 0.5, {60, 40}, LimitCase::Keep, 0, {40, 60}},
        LimitCase{"AViewOfNoNumbersShowsTheWhole", {0, 100}, 0.5, {kNaN, 10}, LimitCase::Keep, 0,
                  {-150, 250}},
        LimitCase{"AFarViewComesBack", {0, 3}, 0.003, {1e12, 1e12 + 1}, LimitCase::Keep, 0,
                  {6.5, 7.5}},
        // An axis of one value still gets room, as if the run were its value wide (or one).
        LimitCase{"AHomeOfNoWidth", {5, 5}, 0, {5, 5}, LimitCase::Keep, 0, {4.9975, 5.0025}},
        // A smallest span wider than the largest gives way to it.
        LimitCase{"ASmallestSpanAboveTheLargest", {0, 1}, 10, {0, 1}, LimitCase::Keep, 0,
                  {-1.5, 2.5}}),
    [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

// Where the data lie beyond what the run set (values above a fixed axis), a pan may follow
// them; an axis that counts people never goes below none.
TEST(AxisLimits, PansFollowTheDataAndCountsStayAtOrAboveNone)
{
    const AxisLimits situation = AxisLimits::around({0, 3}, 0.003,
                                                    -std::numeric_limits<double>::infinity(),
                                                    {0, 381});
    EXPECT_NEAR(situation.panned({0, 3}, 1e6).maxValue(), 7.5, 1e-9) << "within the region";
    EXPECT_NEAR(situation.panned({0, 3}, -1e6).minValue(), -2.25, 1e-9);

    const AxisLimits people = AxisLimits::around({0, 150000}, 150, 0, {0, 100000});
    EXPECT_EQ(people.region.minValue(), 0);
    EXPECT_EQ(people.panned({0, 150000}, -1e9).minValue(), 0);
    EXPECT_EQ(people.zoomed({0, 150000}, 10).minValue(), 0);
    EXPECT_NEAR(people.panned({0, 150000}, 1e9).minValue(), 100000 - 0.25 * 150000, 1e-6);

    // A run of zeros: the view keeps the zero line.
    const AxisLimits zeros = AxisLimits::around({0, 1}, 0.001, 0, {0, 0});
    const QwtInterval up = zeros.panned({0, 1}, 1e6);
    EXPECT_LE(up.minValue(), 0);
    EXPECT_GE(up.maxValue(), 0);
}

// ---------------------------------------------------------------- labels at every zoom

// A scale division as the plot makes it for a view set by the panner or the magnifier.
QwtScaleDiv divisionOf(const QwtInterval &view, int maxMajor)
{
    QwtLinearScaleEngine engine;
    return engine.divideScale(view.minValue(), view.maxValue(), maxMajor, 5, 0);
}

QStringList labelsOf(const NumberScaleDraw &draw)
{
    QStringList labels;
    const QwtScaleDiv &div = draw.scaleDiv();
    for (double tick : div.ticks(QwtScaleDiv::MajorTick))
        if (div.contains(tick))
            labels << draw.label(tick).text();
    return labels;
}

struct ZoomCase
{
    const char *name;
    QwtInterval home;
    double smallest;
    int fullLabelLimit;
};

void PrintTo(const ZoomCase &c, std::ostream *os) { *os << c.name; }

class LabelsAtEveryZoom : public ::testing::TestWithParam<ZoomCase>
{
};

// From the run's range, 200 notches in and then 400 out, about a centre off the middle, as
// the magnifier turns: after each notch, every label of the axis differs from the others.
TEST_P(LabelsAtEveryZoom, DifferFromEachOther)
{
    const ZoomCase &c = GetParam();
    const AxisLimits limits = AxisLimits::around(c.home, c.smallest);
    // Off the middle, so that the ticks fall on odd places.
    QwtInterval view = limits.panned(c.home, c.home.width() * 0.123456);
    int checked = 0;
    for (int notch = 0; notch < 600; ++notch) {
        view = limits.zoomed(view, notch < 200 ? 0.9 : 1 / 0.9);
        for (int maxMajor : {2, 5, 8}) {
            NumberScaleDraw draw(c.fullLabelLimit);
            draw.setScaleDiv(divisionOf(view, maxMajor));
            const QStringList labels = labelsOf(draw);
            QStringList sorted = labels;
            sorted.sort();
            const bool distinct =
                std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
            ASSERT_TRUE(distinct) << "notch " << notch << ", view " << view.minValue() << ".."
                                  << view.maxValue() << ": "
                                  << str(labels.join(QStringLiteral(" | ")));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 600 * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, LabelsAtEveryZoom,
    ::testing::Values(ZoomCase{"DaysOfADefaultRun", {0, 100}, 0.5, 0},
                      ZoomCase{"DaysOfTheLongestRun", {0, 500}, 0.5, 0},
                      ZoomCase{"PeopleOnTheLargePlot", {0, 100000}, 0, 0},
                      ZoomCase{"PeopleOnASmallPlot", {0, 100000}, 0, 7},
                      ZoomCase{"TheLargestCityOnASmallPlot", {0, 25050000}, 0, 7},
                      ZoomCase{"TheLargestCityOnTheLargePlot", {0, 25050000}, 0, 0},
                      ZoomCase{"Levels", {0, 3}, 0, 7},
                      ZoomCase{"AFewBeds", {0, 10}, 0, 7}),
    [](const ::testing::TestParamInfo<ZoomCase> &info) { return std::string(info.param.name); });

// The rounding a step needs is no rounding of the value: 50 000 in steps of a thousandth
// writes three decimals, and 50 in steps of a hundred-millionth eight.
TEST(LabelsAtEveryZoom, FineStepsOnLargeValuesShowTheirDecimals)
{
    NumberScaleDraw draw;
    draw.setScaleDiv(QwtScaleDiv(49999.9985, 50000.0015, QList<double>(), QList<double>(),
                                 {49999.999, 50000.0, 50000.001}));
    EXPECT_EQ(labelsOf(draw), QStringList({QString::fromUtf8("49\u00a0999,999"),
                                           QString::fromUtf8("50\u00a0000,000"),
                                           QString::fromUtf8("50\u00a0000,001")}));
    draw.setScaleDiv(QwtScaleDiv(49.99999998, 50.00000002, QList<double>(), QList<double>(),
                                 {49.99999999, 50.0, 50.00000001}));
    EXPECT_EQ(labelsOf(draw), QStringList({QStringLiteral("49,99999999"),
                                           QStringLiteral("50,00000000"),
                                           QStringLiteral("50,00000001")}));
}

// ---------------------------------------------------------------- labels apart

struct ApartCase
{
    const char *name;
    QVector<double> centres;
    QVector<int> lengths;
    int gap;
    bool apart;
};

void PrintTo(const ApartCase &c, std::ostream *os) { *os << c.name; }

class LabelsApart : public ::testing::TestWithParam<ApartCase>
{
};

TEST_P(LabelsApart, LeaveTheGapBetweenNeighbours)
{
    const ApartCase &c = GetParam();
    EXPECT_EQ(TickSpacing::labelsApart(c.centres, c.lengths, c.gap), c.apart);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelsApart,
    ::testing::Values(ApartCase{"OneLabel", {10}, {500}, 10, true},
                      ApartCase{"ExactlyTheGap", {0, 30}, {20, 20}, 10, true},
                      ApartCase{"APixelShort", {0, 29}, {20, 20}, 10, false},
                      // the wide one decides: half of each label on either side
                      ApartCase{"AWideNeighbour", {0, 50, 100}, {20, 80, 20}, 1, false},
                      ApartCase{"WideButFarApart", {0, 100, 200}, {20, 80, 20}, 10, true}),
    [](const ::testing::TestParamInfo<ApartCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a fit that settles

// A plot laid out as the program lays out its own: the canvas aligned to the scales, so
// that a label at the end of the value axis takes room from the canvas.
class SettlingFit : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        QFont font = plot.font();
        font.setPixelSize(13);
        plot.setFont(font);
        for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom})
            plot.axisWidget(axis)->setFont(font);
        plot.plotLayout()->setAlignCanvasToScales(true);
        plot.setTitle(QStringLiteral("Обстановка"));
        plot.setAxisTitle(QwtPlot::yLeft, QStringLiteral("у.е."));
        plot.setAxisScaleDraw(QwtPlot::yLeft, new NumberScaleDraw(7));
        plot.setAxisScaleDraw(QwtPlot::xBottom, new NumberScaleDraw);
        plot.setAxisScale(QwtPlot::yLeft, 0, GetParam());
        plot.setAxisScale(QwtPlot::xBottom, 0, 60);
        new TickSpacing(&plot);
        plot.show();
    }

    QwtPlot plot;
};

// Every height of a low plot: once fitted, a layout request of its own (as a window's
// activation or a focus change sends) finds the same ticks, rather than flipping between
// two counts whose end labels leave the canvas different room.
TEST_P(SettlingFit, KeepsItsTicksAtEveryHeight)
{
    QStringList flips;
    for (int height = 90; height <= 260; ++height) {
        plot.resize(400, height);
        QApplication::processEvents();
        const QwtScaleDiv fitted = plot.axisScaleDiv(QwtPlot::yLeft);
        // The ticks kept stand apart in the room they leave the canvas.
        const double room = plot.plotLayout()->canvasRect().height();
        const int line = QFontMetrics(plot.axisWidget(QwtPlot::yLeft)->font()).height();
        QVector<double> centres;
        for (double tick : fitted.ticks(QwtScaleDiv::MajorTick))
            if (fitted.contains(tick))
                centres.append((tick - fitted.lowerBound()) / fitted.range() * room);
        if (!TickSpacing::labelsApart(centres, QVector<int>(centres.size(), line), line / 6))
            flips << QStringLiteral("%1 px: %2 labels overlap").arg(height).arg(centres.size());
        for (int again = 0; again < 3; ++again) {
            QEvent request(QEvent::LayoutRequest);
            QApplication::sendEvent(&plot, &request);
            const QwtScaleDiv sent = plot.axisScaleDiv(QwtPlot::yLeft);
            // and what the request itself posts
            QApplication::processEvents();
            const QwtScaleDiv posted = plot.axisScaleDiv(QwtPlot::yLeft);
            for (const QwtScaleDiv &after : {sent, posted})
                if (after != fitted)
                    flips << QStringLiteral("%1 px: %2 ticks, then %3")
                                 .arg(height)
                                 .arg(fitted.ticks(QwtScaleDiv::MajorTick).size())
                                 .arg(after.ticks(QwtScaleDiv::MajorTick).size());
        }
    }
    EXPECT_TRUE(flips.isEmpty()) << str(flips.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Ranges, SettlingFit, ::testing::Values(1.0, 1.5, 3.0, 7.5, 150.0, 54321.0),
                         [](const ::testing::TestParamInfo<double> &info) {
                             return "Top" + str(QString::number(info.param).replace(QLatin1Char('.'), QLatin1Char('_')));
                         });

// ---------------------------------------------------------------- the plots

void turnWheel(QWidget *canvas, int notches)
{
    const QPoint at = canvas->rect().center();
    for (int i = 0; i < std::abs(notches); ++i) {
        // Qwt magnifies as the wheel turns backwards.
        QWheelEvent wheel(QPointF(at), QPointF(canvas->mapToGlobal(at)), QPoint(),
                          QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
}

QwtInterval viewOf(const QwtPlot *plot, int axis)
{
    return plot->axisScaleDiv(axis).interval();
}

class RunRange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.resize(854, 464);
        dialog.show();
        QApplication::processEvents();
        run(100);
    }

    // A course of `points` half-day steps over a city of 1000.
    void run(int points)
    {
        QVector<QPointF> curve;
        for (int i = 0; i < points; ++i)
            curve.append({0.5 * (i + 1), 10.0 * i});
        dialog.updateTotalPlot(curve, curve, curve, 1000);
        dialog.updateHospitalPlot(curve);
        QApplication::processEvents();
    }

    QwtPlot *total() const { return dialog.form()->totalPlot; }
    QwtPlot *hospital() const { return dialog.form()->hospitalPlot; }

    GraphsDialog dialog;
};

TEST_F(RunRange, IsWhatTheRunSetsNotWhatTheUserViews)
{
    EXPECT_EQ(ViewLimits::of(total())->home(QwtPlot::xBottom), QwtInterval(0, 51));
    EXPECT_EQ(ViewLimits::of(total())->home(QwtPlot::yLeft), QwtInterval(0, 1000));
    turnWheel(total()->canvas(), 30);
    ASSERT_LT(viewOf(total(), QwtPlot::xBottom).width(), 51) << "the wheel no longer magnifies";
    EXPECT_EQ(ViewLimits::of(total())->home(QwtPlot::xBottom), QwtInterval(0, 51));

    // A new layout of the magnified view keeps the run's range.
    dialog.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(ViewLimits::of(total())->home(QwtPlot::xBottom), QwtInterval(0, 51));

    // The next run's range is the run's, wherever the view was.
    run(300);
    EXPECT_EQ(ViewLimits::of(total())->home(QwtPlot::xBottom), QwtInterval(0, 151));
    turnWheel(total()->canvas(), -200);
    EXPECT_EQ(viewOf(total(), QwtPlot::xBottom), QwtInterval(-226.5, 377.5))
        << "zoomed out to four times the new run";
}

// An axis the library scales to its data has that range as the run's, until the user views
// another part of it.
TEST_F(RunRange, OfAnAutoScaledAxisIsItsScaledRange)
{
    const QwtInterval scaled = viewOf(hospital(), QwtPlot::yLeft);
    ASSERT_TRUE(hospital()->axisAutoScale(QwtPlot::yLeft));
    EXPECT_EQ(ViewLimits::of(hospital())->home(QwtPlot::yLeft), scaled);
    turnWheel(hospital()->canvas(), 200);
    EXPECT_EQ(ViewLimits::of(hospital())->home(QwtPlot::yLeft), scaled);
    EXPECT_NEAR(viewOf(hospital(), QwtPlot::yLeft).width(), 1e-3 * scaled.width(),
                1e-9 * scaled.width());
}

// Every plot, 200 notches in and 200 beyond the way out: each axis between its smallest and
// its largest view.
class EveryPlotsLimits : public RunRange, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryPlotsLimits, HoldTwoHundredNotchesBothWays)
{
    dialog.updateStagePlot({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {10, 20, 30});
    dialog.updateDailyPlot({1, 2, 3, 4}, {5, 6, 7, 8});
    dialog.updateSituationPlot({{0.5, 1}, {1, 2}}, {{0.5, 1}, {1, 2}}, {{0.5, 1}, {1, 2}});
    QApplication::processEvents();
    const GraphsDialogForm &form = *dialog.form();
    QwtPlot *const plots[] = {form.totalPlot, form.illPlot, form.diePlot, form.hospitalPlot,
                              form.sitPlot};
    const double steps[] = {0.5, 1, 2, 0.5, 0.5};
    QwtPlot *plot = plots[GetParam()];
    const QwtInterval homeX = ViewLimits::of(plot)->home(QwtPlot::xBottom);
    const QwtInterval homeY = ViewLimits::of(plot)->home(QwtPlot::yLeft);

    turnWheel(plot->canvas(), 200);
    EXPECT_NEAR(viewOf(plot, QwtPlot::xBottom).width(), steps[GetParam()], 1e-9);
    EXPECT_NEAR(viewOf(plot, QwtPlot::yLeft).width(), 1e-3 * homeY.width(), 1e-9 * homeY.width());

    turnWheel(plot->canvas(), -400);
    EXPECT_NEAR(viewOf(plot, QwtPlot::xBottom).width(), 4 * homeX.width(), 1e-9 * homeX.width());
    EXPECT_NEAR(viewOf(plot, QwtPlot::yLeft).width(), 4 * homeY.width(), 1e-9 * homeY.width());
    EXPECT_NEAR(viewOf(plot, QwtPlot::xBottom).minValue(), homeX.minValue() - 1.5 * homeX.width(),
                1e-9 * homeX.width());
}

std::string plotName(const ::testing::TestParamInfo<int> &info)
{
    const char *const names[] = {"totalPlot", "illPlot", "diePlot", "hospitalPlot", "sitPlot"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Plots, EveryPlotsLimits, ::testing::Range(0, 5), plotName);

} // namespace
