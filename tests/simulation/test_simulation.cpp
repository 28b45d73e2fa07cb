/*
 * Runs small simulated cities through runSimulation and checks the returned ResultSeries, mostly
 * against what an observer callback reads from the live EpidemicModel after each step. Time moves
 * in iterations of two half-day steps, and the day counter advances by 2 per iteration, so much of
 * the arithmetic converts between steps, iterations and days. Fixed seeds make runs repeatable,
 * while cases with only 0 % and 100 % chances, or with panic and start days alone, have results
 * that can be written out by hand. Later tests compare whole runs with each other and stop a run
 * through a shared atomic flag.
 */
#include "epidemic_model.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each call builds a fresh source from the same seeds, so two runs that each get their own start
// from the same random state. The caller chooses the mode, and the seeds stay the same in both.
RandomSource seededSource(bool exact)
{
    return RandomSource(exact, 123456789, 987654321u);
}

// A small city, so that a run costs little.
SimulationInputs smallCity(int days)
{
    // Fields not set here keep the defaults of SimulationInputs, and tests then override single
    // ones. A test that relies on a probability or on the panic settings therefore either sets it
    // itself or depends on those defaults.
    SimulationInputs in;
    in.peopleCount = 3000;
    in.square = 3000;
    in.hospitalCapacity = 200;
    in.days = days;
    return in;
}

// What the run's observer sees after every step.
struct StepState
{
    // The order of the fields is part of the contract: runObserved fills this struct by position,
    // so moving one without changing the push_back there would put counts under the wrong letter.
    // D and R are running totals since the start of the run, not figures for one step.
    std::int32_t S, I, A, T, H, D;
    std::int64_t R;
    double activity[2];
    double infectiousness[2];
    double panic;
};

// Returns one StepState for each call of the observer, in step order. The numbers are copied out
// during the callback because the model goes on changing with the next step.
std::vector<StepState> runObserved(const SimulationInputs &in, ResultSeries *series = nullptr,
                                   bool exact = false)
{
    std::vector<StepState> states;
    const ResultSeries result =
        runSimulation(in, seededSource(exact), [&states](const EpidemicModel &m) {
            states.push_back({m.healthy, m.incubating, m.active, m.terminal, m.hospitalised,
                              m.deaths, m.recoveries,
                              {m.periodActivity[0], m.periodActivity[1]},
                              {m.periodInfectiousness[0], m.periodInfectiousness[1]},
                              m.panicLevel});
        });
    // A null series means that the caller wants the observed states alone.
    if (series)
        *series = result;
    return states;
}

// Qt compares QPointF coordinates approximately, which would hide tiny differences between runs.
// Pairs of doubles compare exactly, and GoogleTest can print them when they differ.
std::vector<std::pair<double, double>> pairs(const QVector<QPointF> &points)
{
    std::vector<std::pair<double, double>> out;
    for (const QPointF &p : points)
        out.emplace_back(p.x(), p.y());
    return out;
}

// Turns the Qt list into a standard vector, so that a test can compare it with a braced list of
// expected numbers in one assertion.
std::vector<double> values(const QList<double> &list)
{
    return std::vector<double>(list.begin(), list.end());
}

// Keeps the heights and drops the x values, for tests where the position of a point is not in
// question.
std::vector<double> ys(const QVector<QPointF> &points)
{
    std::vector<double> out;
    for (const QPointF &p : points)
        out.push_back(p.y());
    return out;
}

// Compares without tolerance, since equal sources and inputs must give the same doubles and not
// merely close ones. The checks are EXPECT, so one failure still lets the later series be compared
// and reported.
void expectIdentical(const ResultSeries &a, const ResultSeries &b)
{
    EXPECT_EQ(pairs(a.occupiedBeds), pairs(b.occupiedBeds));
    EXPECT_EQ(pairs(a.uninfected), pairs(b.uninfected));
    EXPECT_EQ(values(a.terminalBars), values(b.terminalBars));
    EXPECT_EQ(values(a.activeBars), values(b.activeBars));
    EXPECT_EQ(values(a.incubationBars), values(b.incubationBars));
    EXPECT_EQ(values(a.healthyBars), values(b.healthyBars));
    EXPECT_EQ(pairs(a.activity), pairs(b.activity));
    EXPECT_EQ(pairs(a.infectiousness), pairs(b.infectiousness));
    EXPECT_EQ(pairs(a.panic), pairs(b.panic));
    EXPECT_EQ(pairs(a.dead), pairs(b.dead));
    EXPECT_EQ(pairs(a.infected), pairs(b.infected));
    EXPECT_EQ(values(a.deathsPerDay), values(b.deathsPerDay));
    EXPECT_EQ(values(a.recoveriesPerDay), values(b.recoveriesPerDay));
    EXPECT_EQ(a.population, b.population);
}

// ---------------------------------------------------------------------------
// Shapes and x values.

struct ShapeCase
{
    // Iterations are half the days, rounded up, because one iteration covers two days of the
    // counter: 3 days need 2 iterations, the same as 4 days.
    int days;
    int iterations;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// in messages, so it has to stay in the namespace of the type. The other PrintTo functions below
// work the same way.
void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.days << " days";
}

class SeriesShape : public ::testing::TestWithParam<ShapeCase>
{
};

// Derives the expected x of each point from its index alone. Exact comparison is sound because
// halves and quarters are represented exactly in a double.
TEST_P(SeriesShape, HoldsOnePointPerStepAndTwoPeriodPointsPerStep)
{
    const auto [days, iterations] = GetParam();
    const ResultSeries s = runSimulation(smallCity(days), seededSource(false));
    const int steps = 2 * iterations;

    // Step points at day + 0.5 and day + 1, the day counter going 0, 2, 4, ...
    for (const QVector<QPointF> *points :
         {&s.occupiedBeds, &s.uninfected, &s.panic, &s.dead, &s.infected}) {
        // The size must be asserted before the loop, because at(j) needs a valid index. For j = 5
        // the formula gives 2 * 2 + 1 = 5, the second step of the third iteration.
        ASSERT_EQ(points->size(), steps);
        for (int j = 0; j < steps; ++j)
            ASSERT_EQ(points->at(j).x(), 2 * (j / 2) + (j % 2 == 0 ? 0.5 : 1.0)) << "point " << j;
    }
    // Period points at day + 0.25, 0.5, 0.75 and 1.
    for (const QVector<QPointF> *points : {&s.activity, &s.infectiousness}) {
        // Each step gives two period points and each iteration four. For j = 5 that is 2 * 1 +
        // 0.25 * 2 = 2.5, the same x as step point 2, so the second period of a step ends where
        // the step's own point stands.
        ASSERT_EQ(points->size(), 2 * steps);
        for (int j = 0; j < 2 * steps; ++j)
            ASSERT_EQ(points->at(j).x(), 2 * (j / 4) + 0.25 * (j % 4 + 1)) << "point " << j;
    }
    // Bars are plain numbers without an x, so only their count can be checked here: one per step,
    // like the step points.
    for (const QList<double> *bars :
         {&s.terminalBars, &s.activeBars, &s.incubationBars, &s.healthyBars})
        EXPECT_EQ(bars->size(), steps);
    // Despite the names, these lists hold one figure per iteration, half as many as there are
    // steps.
    EXPECT_EQ(s.deathsPerDay.size(), iterations);
    EXPECT_EQ(s.recoveriesPerDay.size(), iterations);
    EXPECT_EQ(s.population, 3000);

    EXPECT_EQ(s.occupiedBeds.first().x(), 0.5);
    EXPECT_EQ(s.activity.first().x(), 0.25);
    // The last step ends at 2 * (iterations - 1) + 1. With 2 iterations that is 3, whether the run
    // was asked for 3 days or for 4.
    EXPECT_EQ(s.occupiedBeds.last().x(), 2.0 * iterations - 1);
    EXPECT_EQ(s.activity.last().x(), 2.0 * iterations - 1);
}

// The pairs 1 and 2, and 3 and 4, show the rounding up of odd day counts; the longer runs show
// that it holds at scale.
INSTANTIATE_TEST_SUITE_P(Days, SeriesShape,
                         ::testing::Values(ShapeCase{1, 1}, ShapeCase{2, 1}, ShapeCase{3, 2},
                                           ShapeCase{4, 2}, ShapeCase{100, 50},
                                           ShapeCase{500, 250}),
                         [](const ::testing::TestParamInfo<ShapeCase> &info) {
                             return "Days" + std::to_string(info.param.days);
                         });

// ---------------------------------------------------------------------------
// What is appended after each step, and the daily differences.

TEST(SeriesValues, AreTheModelsCountsRightAfterEachStep)
{
    ResultSeries s;
    SimulationInputs in; // the form's defaults: a real epidemic with deaths and recoveries
    in.days = 60;
    const std::vector<StepState> states = runObserved(in, &s);
    // Asserted rather than expected, because the loop below uses the index of a state to reach
    // into the series.
    ASSERT_EQ(static_cast<int>(states.size()), s.occupiedBeds.size());

    for (std::size_t j = 0; j < states.size(); ++j) {
        const StepState &m = states[j];
        const int i = static_cast<int>(j);
        SCOPED_TRACE(::testing::Message() << "step " << j);
        EXPECT_EQ(s.occupiedBeds[i].y(), m.H);
        EXPECT_EQ(s.uninfected[i].y(), m.S);
        EXPECT_EQ(s.terminalBars[i], m.T);
        EXPECT_EQ(s.activeBars[i], m.A);
        EXPECT_EQ(s.incubationBars[i], m.I);
        EXPECT_EQ(s.healthyBars[i], m.S);
        // Two period values belong to each step, at 2 * i and 2 * i + 1: step 3 owns points 6 and
        // 7.
        EXPECT_EQ(s.activity[2 * i].y(), m.activity[0]);
        EXPECT_EQ(s.activity[2 * i + 1].y(), m.activity[1]);
        EXPECT_EQ(s.infectiousness[2 * i].y(), m.infectiousness[0]);
        EXPECT_EQ(s.infectiousness[2 * i + 1].y(), m.infectiousness[1]);
        EXPECT_EQ(s.panic[i].y(), m.panic);
        EXPECT_EQ(s.dead[i].y(), m.D);
        // Infected means ill at this moment, hospital patients included. The dead and the healthy
        // are left out.
        EXPECT_EQ(s.infected[i].y(), m.I + m.A + m.T + m.H);
    }
    // Without any deaths or recoveries, comparisons of those figures would hold for zeros alone,
    // so the run has to have produced both.
    EXPECT_GT(states.back().D, 0);
    EXPECT_GT(states.back().R, 0);
}

// Rebuilds the daily figures from the running totals. Iteration k ends with state 2 * k + 1, so
// for k = 1 the figure is the total in states[3] less the total in states[1].
TEST(SeriesValues, DailyFiguresAreTheGrowthOverBothStepsOfTheIteration)
{
    ResultSeries s;
    SimulationInputs in;
    in.days = 100;
    const std::vector<StepState> states = runObserved(in, &s);

    // Both totals start from zero, so the first figure counts everything since the beginning of
    // the run.
    std::int32_t deathsBefore = 0;
    std::int64_t recoveriesBefore = 0;
    for (int k = 0; k < s.deathsPerDay.size(); ++k) {
        const StepState &second = states[static_cast<std::size_t>(2 * k + 1)];
        EXPECT_EQ(s.deathsPerDay[k], second.D - deathsBefore) << "iteration " << k;
        EXPECT_EQ(s.recoveriesPerDay[k], second.R - recoveriesBefore) << "iteration " << k;
        EXPECT_GE(s.deathsPerDay[k], 0.0);
        EXPECT_GE(s.recoveriesPerDay[k], 0.0);
        // Carried over only after the comparisons, so that the next iteration is measured from the
        // end of this one.
        deathsBefore = second.D;
        recoveriesBefore = second.R;
    }
}

// The inputs all differ from each other, so two fields swapped on the way to the model would show.
// Percentages must arrive divided by 100, while the area, the beds and the arrivals must arrive
// unchanged.
TEST(SeriesValues, FormValuesReachTheModelAsFractions)
{
    SimulationInputs in = smallCity(2);
    in.peopleCount = 4321;
    in.square = 765;
    in.hospitalCapacity = 1400;
    in.illIncoming = 7;
    in.contPass = 11;
    in.contAct = 13;
    in.lethalityCured = 17;
    in.lethalityUncured = 19;
    in.cureHospProbability = 23;
    in.cureNonHospProbability = 29;
    in.detection = 31;
    bool checked = false;
    runSimulation(in, seededSource(false), [&](const EpidemicModel &m) {
        // Only the first step is examined: the sum of 4321 + 7 people holds after one step's
        // arrivals, and a second step would add more.
        if (checked)
            return;
        checked = true;
        // The expected value is written as the same division, so both sides round alike and can be
        // compared exactly.
        EXPECT_EQ(m.contPass, 11 / 100.0);
        EXPECT_EQ(m.contAct, 13 / 100.0);
        EXPECT_EQ(m.lethalityCured, 17 / 100.0);
        EXPECT_EQ(m.lethalityUncured, 19 / 100.0);
        EXPECT_EQ(m.cureHospProbability, 23 / 100.0);
        EXPECT_EQ(m.cureNonHospProbability, 29 / 100.0);
        EXPECT_EQ(m.detection, 31 / 100.0);
        EXPECT_EQ(m.square, 765);
        EXPECT_EQ(m.hospitalCapacity, 1400);
        EXPECT_EQ(m.illIncoming, 7);
        // Nobody was ill at the start: the city is the people plus one step's arrivals.
        EXPECT_EQ(static_cast<std::int64_t>(m.healthy) + m.incubating + m.active + m.terminal
                      + m.hospitalised + m.deaths,
                  4321 + 7);
        EXPECT_EQ(m.panicLevel, 0.0);
    });
    // Guards against an observer that was never called, in which case none of the checks above
    // would have run.
    EXPECT_TRUE(checked);
}

// ---------------------------------------------------------------------------
// A run with certain outcomes only: in exact mode 100 % always succeeds and 0 % never,
// so even a freshly seeded run is known value by value.

TEST(DeterministicRun, FollowsTheArrivalsTestsAndCuresStepByStep)
{
    SimulationInputs in;
    in.peopleCount = 1000;
    in.square = 1000;
    in.hospitalCapacity = 3;
    in.illIncoming = 5;
    // With no infection inside the city, arrivals are the one source of new cases, 5 per step.
    in.contPass = in.contAct = 0;
    in.lethalityCured = 100; // never reached: the cure comes first and takes everyone
    in.lethalityUncured = 0;
    in.cureHospProbability = 100;
    in.cureNonHospProbability = 0;
    in.detection = 100;
    in.panicGrow = 0;
    in.days = 6;
    // No random source is passed to the run below, so exact mode is requested through the inputs.
    in.exact = true;
    in.measures[VirusTesting] = {true, 1}; // from the second iteration

    const ResultSeries s = runSimulation(in);

    // Step by step: arrivals +5 into I; from step 3 the tests fill the 3 beds and the
    // patients admitted one step are cured the next.
    const std::vector<double> incubating{5, 10, 12, 14, 16, 18};
    // At step 3 there are 10 + 5 = 15 ill, of whom 3 take the beds and 12 stay incubating. At step
    // 4 those 3 are cured, giving 1003 healthy, and the next 3 take their place: 12 + 5 - 3 = 14
    // incubating.
    const std::vector<double> beds{0, 0, 3, 3, 3, 3};
    const std::vector<double> healthy{1000, 1000, 1000, 1003, 1006, 1009};
    EXPECT_EQ(values(s.incubationBars), incubating);
    EXPECT_EQ(ys(s.occupiedBeds), beds);
    EXPECT_EQ(values(s.healthyBars), healthy);
    EXPECT_EQ(ys(s.uninfected), healthy);
    EXPECT_EQ(values(s.activeBars), std::vector<double>(6, 0.0));
    EXPECT_EQ(values(s.terminalBars), std::vector<double>(6, 0.0));
    EXPECT_EQ(ys(s.dead), std::vector<double>(6, 0.0));
    EXPECT_EQ(ys(s.infected), (std::vector<double>{5, 10, 15, 17, 19, 21}));
    // One figure per iteration: nobody in steps 1 and 2, the 3 cured at step 4, then 3 each at
    // steps 5 and 6.
    EXPECT_EQ(values(s.recoveriesPerDay), (std::vector<double>{0, 3, 6}));
    EXPECT_EQ(values(s.deathsPerDay), (std::vector<double>{0, 0, 0}));
}

TEST(DeterministicRun, BorderClosureStopsArrivalsFromItsIteration)
{
    SimulationInputs in = smallCity(10);
    // With these chances at zero nobody is infected in the city, detected or cured at home, so the
    // incubating count is simply the sum of the arrivals: four steps of 5 make 20, and it stays
    // there once the border closes.
    in.contPass = in.contAct = in.cureNonHospProbability = in.detection = 0;
    in.illIncoming = 5;
    in.measures[BorderClosure] = {true, 3}; // first due at day 4, the third iteration
    const ResultSeries s = runSimulation(in, seededSource(false));
    EXPECT_EQ(values(s.incubationBars),
              (std::vector<double>{5, 10, 15, 20, 20, 20, 20, 20, 20, 20}));
}

// ---------------------------------------------------------------------------
// Countermeasures by the day counter.

struct StartDayCase
{
    // The day counter is 2 * (iteration - 1), and a measure is due once the counter reaches its
    // start day. Day 3 waits for counter 4, which is iteration 3. Day 499 would need counter 500,
    // but a run of 500 days ends with iteration 250 at counter 498.
    int startDay;
    int firstIteration; // 1-based; 0: never within the run
};

void PrintTo(const StartDayCase &c, std::ostream *os)
{
    *os << "start day " << c.startDay;
}

class StartDay : public ::testing::TestWithParam<StartDayCase>
{
};

TEST_P(StartDay, MapsToTheFirstEvenCounterNotBelowIt)
{
    SimulationInputs in = smallCity(500);
    in.peopleCount = 200;
    in.measures[VaccineDevelopment] = {true, GetParam().startDay};
    // Steps are counted from 0 here, and -1 stands for a measure that has not been seen yet.
    int firstStep = -1;
    int step = 0;
    runSimulation(in, seededSource(false), [&](const EpidemicModel &m) {
        if (m.vaccine && firstStep < 0)
            firstStep = step;
        // once on, the switch stays on
        if (firstStep >= 0) {
            EXPECT_TRUE(m.vaccine) << "step " << step;
        }
        ++step;
    });
    // Two steps make an iteration and iterations count from 1, so step 4 gives 4 / 2 + 1 = 3; a
    // measure never seen maps to the 0 used in the cases.
    const int firstIteration = firstStep < 0 ? 0 : firstStep / 2 + 1;
    EXPECT_EQ(firstIteration, GetParam().firstIteration);
    if (firstStep >= 0) {
        EXPECT_EQ(firstStep % 2, 0) << "measures are thrown before the iteration's first step";
    }
}

INSTANTIATE_TEST_SUITE_P(Days, StartDay,
                         ::testing::Values(StartDayCase{1, 2}, StartDayCase{2, 2},
                                           StartDayCase{3, 3}, StartDayCase{4, 3},
                                           StartDayCase{5, 4}, StartDayCase{6, 4},
                                           StartDayCase{498, 250}, StartDayCase{499, 0},
                                           StartDayCase{500, 0}),
                         [](const ::testing::TestParamInfo<StartDayCase> &info) {
                             return "Day" + std::to_string(info.param.startDay);
                         });

TEST(StartDay, DisabledMeasuresAreNeverThrown)
{
    SimulationInputs in = smallCity(20);
    // Start day 1 would make each measure due from the second iteration on, so the disabled flag
    // alone has to keep them off.
    for (MeasureSchedule &m : in.measures)
        m = {false, 1};
    bool anySwitch = false;
    runSimulation(in, seededSource(false), [&](const EpidemicModel &m) {
        // The result accumulates over all steps, so a switch that was on only briefly is caught
        // too.
        anySwitch |= m.arrivalQuarantine || m.temperatureChecks || m.borderClosed
                     || m.concertsCancelled || m.bedsDoubled || m.bedsDoubledAgain
                     || m.schoolsClosed || m.venuesClosed || m.disinfection
                     || m.transportLevel != 0 || m.treatmentLevel != 0 || m.virusTesting
                     || m.vaccine;
    });
    EXPECT_FALSE(anySwitch);
}

// Due measures are thrown again at every iteration in index order: the higher index wins.
struct ReapplyCase
{
    // The length of perIteration also sets the length of the run, at two days per entry. The read
    // function picks the one model value that both measures of the pair compete for.
    const char *name;
    std::vector<std::pair<int, int>> measures; // id, start day
    std::function<int(const EpidemicModel &)> read;
    std::vector<int> perIteration;
};

void PrintTo(const ReapplyCase &c, std::ostream *os)
{
    *os << c.name;
}

class Reapply : public ::testing::TestWithParam<ReapplyCase>
{
};

TEST_P(Reapply, LetsTheHigherIndexWinEveryIteration)
{
    const ReapplyCase &c = GetParam();
    SimulationInputs in = smallCity(2 * static_cast<int>(c.perIteration.size()));
    // Measures are stored under their id, so the order in which a case lists them has no effect on
    // which one wins.
    for (const auto &[id, day] : c.measures)
        in.measures[static_cast<std::size_t>(id)] = {true, day};
    std::vector<int> seen;
    int step = 0;
    runSimulation(in, seededSource(false), [&](const EpidemicModel &m) {
        // Samples the first step of each iteration, when the measures due have just been thrown.
        // The increment must happen on every call, or the parity would drift.
        if (step++ % 2 == 0)
            seen.push_back(c.read(m));
    });
    EXPECT_EQ(seen, c.perIteration);
}

// Start days turn into iterations as in StartDay: day 2 is first due in iteration 2 and day 6 in
// iteration 4. Temperature checks are thus on in iterations 2 and 3, and from the fourth on the
// home quarantine switches them off again each time, though they are still due.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Reapply,
    ::testing::Values(
        ReapplyCase{"TemperatureChecksUntilHomeQuarantine",
                    {{TemperatureChecks, 2}, {FullQuarantine, 6}},
                    [](const EpidemicModel &m) { return int(m.temperatureChecks); },
                    {0, 1, 1, 0, 0, 0}},
        ReapplyCase{"HomeQuarantineBeatsTransportStop",
                    {{FullQuarantine, 5}, {TransportStop, 1}},
                    [](const EpidemicModel &m) { return m.transportLevel; },
                    {0, 1, 1, 2, 2, 2}},
        ReapplyCase{"EffectiveBeatsIntensiveTreatment",
                    {{EffectiveTreatment, 3}, {IntensiveTreatment, 1}},
                    [](const EpidemicModel &m) { return m.treatmentLevel; },
                    {0, 1, 2, 2, 2, 2}}),
    [](const ::testing::TestParamInfo<ReapplyCase> &info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Panic: up by the growth until it passes the limit, clamped there once, then down to 0.

struct PanicCase
{
    // Growth and limit are given in percent, as in the form, while the expected levels are
    // fractions.
    const char *name;
    int grow;
    int limit;
    std::vector<double> perIteration;
};

void PrintTo(const PanicCase &c, std::ostream *os)
{
    *os << c.name;
}

class Panic : public ::testing::TestWithParam<PanicCase>
{
};

TEST_P(Panic, RisesToTheLimitOnceThenEbbsAway)
{
    const PanicCase &c = GetParam();
    SimulationInputs in = smallCity(2 * static_cast<int>(c.perIteration.size()));
    in.panicGrow = c.grow;
    in.panicLimit = c.limit;
    const ResultSeries s = runSimulation(in, seededSource(false));
    ASSERT_EQ(s.panic.size(), 2 * static_cast<int>(c.perIteration.size()));
    for (std::size_t k = 0; k < c.perIteration.size(); ++k) {
        const int i = static_cast<int>(k);
        // both steps of an iteration run with the same level
        EXPECT_EQ(s.panic[2 * i].y(), s.panic[2 * i + 1].y()) << "iteration " << k + 1;
        // The tolerance allows for the rounding that builds up when steps such as 0.03 are added
        // and subtracted repeatedly.
        EXPECT_NEAR(s.panic[2 * i].y(), c.perIteration[k], 1e-12) << "iteration " << k + 1;
    }
}

// The limit must be passed, not just reached, before the decline. With growth 5 and limit 10 the
// level reaches 0.1, the next rise to 0.15 is clamped to 0.1, and so 0.1 appears twice. With
// growth 3 and limit 4, 0.06 is clamped to 0.04, then 0.01 follows, and the next fall stops at 0
// instead of going negative.
INSTANTIATE_TEST_SUITE_P(
    Rates, Panic,
    ::testing::Values(PanicCase{"Grow3Limit4", 3, 4, {0, 0.03, 0.04, 0.01, 0, 0, 0, 0}},
                      PanicCase{"Grow100Limit100", 100, 100, {0, 1, 1, 0, 0, 0}},
                      PanicCase{"Grow5Limit10", 5, 10, {0, 0.05, 0.1, 0.1, 0.05, 0, 0}},
                      PanicCase{"NoGrowth", 0, 30, std::vector<double>(12, 0.0)},
                      PanicCase{"NoLimit", 5, 0, std::vector<double>(12, 0.0)},
                      PanicCase{"NeitherGrowthNorLimit", 0, 0, std::vector<double>(6, 0.0)}),
    [](const ::testing::TestParamInfo<PanicCase> &info) { return info.param.name; });

TEST(Panic, DefaultsClampAtTheTenthUpdateAndDeclineFromTheEleventh)
{
    SimulationInputs in = smallCity(60); // growth 3, limit 30
    const ResultSeries s = runSimulation(in, seededSource(false));
    // Takes an iteration counted from 1 and reads the first of its two points: level(11) is
    // s.panic[20]. The first iteration runs before any growth, so level(11) is the result of the
    // tenth update.
    auto level = [&s](int iteration) { return s.panic[2 * (iteration - 1)].y(); };

    // Ten additions of 0.03 pass 0.3 by a rounding error: clamped to exactly 0.3.
    EXPECT_LT(level(10), 0.3);
    EXPECT_EQ(level(11), 30 / 100.0);
    EXPECT_NEAR(level(12), 0.27, 1e-12);
    for (int k = 12; k <= 30; ++k) {
        EXPECT_LE(level(k), level(k - 1)) << "iteration " << k;
        EXPECT_GE(level(k), 0.0) << "iteration " << k;
    }
    // Ten subtractions leave a rounding residue above 0; the next one ends at 0.
    EXPECT_NEAR(level(22), 0.0, 1e-12);
    EXPECT_EQ(level(23), 0.0);
    EXPECT_EQ(level(30), 0.0);
}

// The level plotted for a step must be the one the model held in that step. An update slipped in
// between the observer and the plotted point would shift the two lists against each other.
TEST(Panic, TheStepsRunWithTheLevelTheyShow)
{
    SimulationInputs in = smallCity(30);
    std::vector<double> seen;
    const ResultSeries s = runSimulation(in, seededSource(false), [&](const EpidemicModel &m) {
        seen.push_back(m.panicLevel);
    });
    EXPECT_EQ(ys(s.panic), seen);
}

// ---------------------------------------------------------------------------
// Reproducibility.

class Reproducible : public ::testing::TestWithParam<bool>
{
};

TEST_P(Reproducible, EqualSourcesAndInputsGiveEqualSeries)
{
    SimulationInputs in;
    in.days = 60;
    in.measures[SchoolClosure] = {true, 20};
    // Each run needs its own source built from the seeds; the two runs must start from the same
    // random state to be comparable.
    const ResultSeries a = runSimulation(in, seededSource(GetParam()));
    const ResultSeries b = runSimulation(in, seededSource(GetParam()));
    expectIdentical(a, b);
    // Makes sure that the runs compared had illness or deaths left at the end, and not just flat
    // zero lines.
    EXPECT_GT(a.infected.last().y() + a.dead.last().y(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Reproducible, ::testing::Bool());

TEST(Reproducible, TheSourcesModeIsTheOneUsed)
{
    SimulationInputs in = smallCity(4);
    // The inputs and the source disagree on purpose: the model must report the exact mode of the
    // source, not the false given here.
    in.exact = false;
    bool exact = false;
    runSimulation(in, seededSource(true), [&](const EpidemicModel &m) { exact = m.random.exact; });
    EXPECT_TRUE(exact);
}

// Without a source passed in, the seed depends on the clock in whole seconds, so two runs agree
// only if both start within the same second.
TEST(Reproducible, FastRunsStartedInTheSameSecondAgree)
{
    SimulationInputs in;
    in.days = 40;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const ResultSeries a = runSimulation(in);
        const ResultSeries b = runSimulation(in);
        // The clock is read before the first run and after the second. Equal readings prove that
        // both seeds came from one second; otherwise the attempt says nothing and is repeated, up
        // to five times.
        if (std::time(nullptr) != before)
            continue; // the second ticked over: the seeds may differ
        expectIdentical(a, b);
        return;
    }
    FAIL() << "the clock ticked over during every attempt";
}

// ---------------------------------------------------------------------------
// A run that can be stopped (the ensemble's): the same run until it is stopped.

TEST_P(Reproducible, AStoppableRunLeftAloneIsTheOrdinaryRun)
{
    SimulationInputs in;
    in.days = 61;
    in.measures[SchoolClosure] = {true, 20};
    // The flag stays false throughout. This overload returns an optional, which holds a series
    // only if the run was not stopped.
    const std::atomic<bool> stop{false};
    const std::optional<ResultSeries> stoppable = runSimulation(in, seededSource(GetParam()), stop);
    // Must be asserted, since the next line dereferences the optional.
    ASSERT_TRUE(stoppable.has_value());
    expectIdentical(*stoppable, runSimulation(in, seededSource(GetParam())));
}

TEST(StoppableRun, StopsBetweenHalfDayStepsAndGivesNothing)
{
    SimulationInputs in;
    in.days = 20;
    // Set after the first or the second step of an iteration: no further step runs.
    for (const int stopAfter : {0, 1, 2, 7, 8}) {
        // For 0 the flag is already set before the run begins, and the observer must not be called
        // even once.
        std::atomic<bool> stop{stopAfter == 0};
        int steps = 0;
        const std::optional<ResultSeries> series =
            runSimulation(in, seededSource(false), stop, [&](const EpidemicModel &) {
                // The flag is raised from inside the observer, right after the chosen step. The
                // values 1 and 7 fall between the two steps of an iteration, 2 and 8 at its end,
                // all well short of the 20 steps of a full run.
                if (++steps == stopAfter)
                    stop = true;
            });
        // A stopped run gives no partial series, however many steps it had completed.
        EXPECT_FALSE(series.has_value()) << "stopped after step " << stopAfter;
        EXPECT_EQ(steps, stopAfter);
    }
}

} // namespace
