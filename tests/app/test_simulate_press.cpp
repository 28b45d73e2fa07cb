// End to end through the real button: pressing "Моделировать" puts into every plot item
// exactly the series that runSimulation gives for the inputs on the form.

#include "counter_measure.h"
#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"
#include "plotted_series.h"
#include "random_source.h"
#include "simulation.h"
#include "simulation_form.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

double largest(const QVector<QPointF> &points)
{
    double top = 0;
    for (const QPointF &p : points)
        top = std::max(top, p.y());
    return top;
}

double totalAxisTop(const MainWindow &window)
{
    return window.results()->form()->totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound();
}

// ---------------------------------------------------------------- fast mode

// A dense little city with a small hospital: beds fill and overflow before the doubling,
// people die and recover, arrivals keep coming (less the quarantine's one), and three
// measures start part-way.
SimulationInputs busyCity()
{
    SimulationInputs in;
    in.peopleCount = 30000;
    in.square = 3000;
    in.hospitalCapacity = 200;
    in.panicLimit = 25;
    in.panicGrow = 4;
    in.illIncoming = 12;
    in.contPass = 8;
    in.contAct = 45;
    in.lethalityCured = 4;
    in.lethalityUncured = 25;
    in.cureHospProbability = 12;
    in.cureNonHospProbability = 4;
    in.detection = 35;
    in.days = 60;
    in.exact = false;
    in.measures[ArrivalQuarantine] = {true, 9};
    in.measures[BedDoubling] = {true, 21};
    in.measures[TemperatureChecks] = {true, 30};
    in.measures[VaccineDevelopment] = {false, 44}; // off: its day must not matter
    return in;
}

// The fast generator is seeded from the clock in whole seconds, so a press is reproduced
// by the run seeded with the second it started in.
TEST(SimulatePress, FastModePlotsExactlyTheRunOfItsSecond)
{
    const SimulationInputs in = busyCity();
    MainWindow window;
    fillForm(window, in);

    const std::time_t before = std::time(nullptr);
    pressSimulate(window);
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(window.results()->isVisible());
    const ResultSeries shown = plottedSeries(*window.results()->form());

    bool found = false;
    for (std::time_t second = before; second <= after && !found; ++second) {
        const ResultSeries run = runSimulation(
            in, RandomSource(false, static_cast<std::uint64_t>(second), 0));
        if (run.infected == shown.infected && run.activity == shown.activity) {
            found = true;
            expectSamePlottedSeries(run, shown);

            // The run is not trivial: the form's inputs show in it.
            EXPECT_EQ(largest(run.occupiedBeds), 2 * in.hospitalCapacity);
            const auto beforeDoubling = run.occupiedBeds.mid(0, 2 * 11);
            EXPECT_EQ(largest(beforeDoubling), in.hospitalCapacity) << "beds overflow early";
            EXPECT_GT(run.dead.last().y(), 0);
            EXPECT_GT(largest(run.infected), in.illIncoming);
            double recoveries = 0;
            for (double r : run.recoveriesPerDay)
                recoveries += r;
            EXPECT_GT(recoveries, 0);
            EXPECT_DOUBLE_EQ(totalAxisTop(window), in.peopleCount);
        }
    }
    EXPECT_TRUE(found) << "no run seeded from " << before << " to " << after
                       << " matches the plots";
}

// ---------------------------------------------------------------- exact mode, certain trials

// Activity is a plain uniform draw and the infectiousness follows it: those two differ from
// seed to seed; every other member must not.
void expectSameOutsideTheActivity(const ResultSeries &want, const ResultSeries &got)
{
    ResultSeries a = want;
    ResultSeries b = got;
    ASSERT_EQ(a.activity.size(), b.activity.size());
    ASSERT_EQ(a.infectiousness.size(), b.infectiousness.size());
    for (int i = 0; i < a.activity.size(); ++i) {
        EXPECT_EQ(a.activity[i].x(), b.activity[i].x()) << "activity #" << i;
        EXPECT_EQ(a.infectiousness[i].x(), b.infectiousness[i].x()) << "infectiousness #" << i;
        b.activity[i].setY(a.activity[i].y());
        b.infectiousness[i].setY(a.infectiousness[i].y());
    }
    expectSamePlottedSeries(a, b);
}

TEST(SimulatePress, CertainTrialsInExactModeDrawTheSameWhateverTheSeed)
{
    const SimulationInputs in = certainCity();
    const ResultSeries one = runSimulation(in, RandomSource(true, 1, 2));
    const ResultSeries other = runSimulation(in, RandomSource(true, 99, 123456789));
    expectSameOutsideTheActivity(one, other);
    EXPECT_NE(one.activity, other.activity) << "the seeds should differ where the draws show";
}

TEST(SimulatePress, ExactModeWithCertainTrialsPlotsTheRunOfItsInputs)
{
    const SimulationInputs in = certainCity();
    MainWindow window;
    fillForm(window, in);
    pressSimulate(window);
    ASSERT_TRUE(window.results()->isVisible());

    const ResultSeries run = runSimulation(in, RandomSource(true, 5, 6));
    expectSameOutsideTheActivity(run, plottedSeries(*window.results()->form()));

    // Not trivial: the beds fill and overflow, people die, the arrivals of a city of
    // nobody show, and the doubling from day 21 (first applied at day 22) lets more in.
    const int stepsBeforeDoubling = 2 * 11;
    EXPECT_EQ(largest(run.occupiedBeds.mid(0, stepsBeforeDoubling)), in.hospitalCapacity);
    EXPECT_EQ(largest(run.occupiedBeds), 2 * in.hospitalCapacity);
    EXPECT_GT(*std::max_element(run.terminalBars.begin(), run.terminalBars.end()), 0);
    EXPECT_GT(run.dead.last().y(), 0);
    const double top = std::max({largest(run.infected), largest(run.uninfected),
                                 largest(run.dead)});
    EXPECT_GT(top, 0);
    EXPECT_DOUBLE_EQ(totalAxisTop(window), top);

    SimulationInputs without = in;
    without.measures[BedDoubling].enabled = false;
    EXPECT_NE(runSimulation(without, RandomSource(true, 5, 6)).dead, run.dead)
        << "the part-way measure should change the run";
}

} // namespace
