// Every form value at its bounds, through whole runs: the model must neither crash nor
// overflow nor lose people, and every series must come out whole and finite.
#include "run_invariants.h"

#include "epidemic_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The largest city the form allows, in the sanitizer build as well: overflow shows only at full
// size, and the fast trial loop keeps even the densest 500-day runs to seconds there.
constexpr int kLargestCity = 25000000;

SimulationInputs everyMinimum()
{
    SimulationInputs in;
    in.peopleCount = 0;
    in.square = 1;
    in.hospitalCapacity = 0;
    in.panicLimit = 0;
    in.panicGrow = 0;
    in.illIncoming = 0;
    in.contPass = in.contAct = 0;
    in.lethalityCured = in.lethalityUncured = 0;
    in.cureHospProbability = in.cureNonHospProbability = 0;
    in.detection = 0;
    return in;
}

SimulationInputs everyPercentage100(SimulationInputs in)
{
    in.panicLimit = in.panicGrow = 100;
    in.contPass = in.contAct = 100;
    in.lethalityCured = in.lethalityUncured = 100;
    in.cureHospProbability = in.cureNonHospProbability = 100;
    in.detection = 100;
    return in;
}

SimulationInputs everyMaximum()
{
    SimulationInputs in = everyPercentage100({});
    in.peopleCount = kLargestCity;
    in.square = 30000000;
    in.hospitalCapacity = 1000000;
    in.illIncoming = 100;
    return in;
}

SimulationInputs denseCity()
{
    SimulationInputs in;
    in.peopleCount = kLargestCity;
    in.square = 1;
    return in;
}

SimulationInputs everyMeasureFromDay1(SimulationInputs in)
{
    for (MeasureSchedule &m : in.measures)
        m = {true, 1};
    return in;
}

SimulationInputs noBedsBothDoublings()
{
    SimulationInputs in;
    in.hospitalCapacity = 0;
    in.measures[BedDoubling] = {true, 1};
    in.measures[SecondBedDoubling] = {true, 1};
    return in;
}

// The most beds the form allows, doubled twice, for a dense city of which they can hold half.
constexpr int kLargestCapacity = std::min(1000000, kLargestCity / 8);

// A dense city whose hospitals, doubled twice, fill to every bed and keep them.
SimulationInputs fullestHospitals()
{
    SimulationInputs in = denseCity();
    in.hospitalCapacity = kLargestCapacity;
    in.detection = 100;
    in.lethalityCured = 0;
    in.cureHospProbability = 0;
    in.measures[BedDoubling] = {true, 1};
    in.measures[SecondBedDoubling] = {true, 1};
    return in;
}

// The heaviest run the form allows: nobody dies and the whole city stays infected, half of
// it recovering and falling ill again every step, so that recoveries pass 2^31.
SimulationInputs everyoneIllForever()
{
    SimulationInputs in = denseCity();
    in.hospitalCapacity = 0;
    in.lethalityCured = in.lethalityUncured = 0;
    in.cureNonHospProbability = 50;
    in.detection = 50;
    in.contPass = 50;
    return in;
}

// What the case must reach, so that it cannot pass by never getting to its extreme.
using Reached = std::function<std::string(const ResultSeries &)>;

std::string nothingRequired(const ResultSeries &) { return {}; }

double largest(const QVector<QPointF> &points)
{
    double m = 0;
    for (const QPointF &p : points)
        m = std::max(m, p.y());
    return m;
}

// Infection outruns the healthy: the cap on new infections must bite.
std::string nearlyEveryoneInfected(const ResultSeries &r)
{
    const double peak = largest(r.infected);
    if (peak < 0.9 * r.population)
        return "infected peaked at " + std::to_string(peak) + " of " + std::to_string(r.population);
    return {};
}

std::string terminalCasesWithoutBeds(const ResultSeries &r)
{
    if (largest(r.occupiedBeds) != 0)
        return "someone got a bed although there are none";
    if (*std::max_element(r.terminalBars.begin(), r.terminalBars.end()) <= 0)
        return "nobody reached the terminal stage";
    return {};
}

std::string everyBedTaken(const ResultSeries &r)
{
    const double beds = 4.0 * kLargestCapacity;
    if (largest(r.occupiedBeds) < beds * 0.999)
        return "beds peaked at " + std::to_string(largest(r.occupiedBeds)) + " of " +
               std::to_string(beds);
    return {};
}

std::string recoveriesPast2To31(const ResultSeries &r)
{
    double total = 0;
    for (const double v : r.recoveriesPerDay)
        total += v;
    if (total <= 2147483647.0)
        return "only " + std::to_string(total) + " recoveries";
    return {};
}

struct ExtremeCase
{
    std::string name;
    SimulationInputs inputs;
    Reached reached = nothingRequired;
};

std::vector<ExtremeCase> extremeCases()
{
    // What the long run must reach; the one-day runs only keep the invariants.
    struct Base
    {
        const char *name;
        SimulationInputs inputs;
        Reached reached;
        int longRun;
        bool exactLongRun = true; // the long run in exact mode too, where it stays affordable
    };
    const Base bases[] = {
        {"EveryMinimum", everyMinimum(), nothingRequired, 500},
        {"EveryMinimumEveryMeasure", everyMeasureFromDay1(everyMinimum()), nothingRequired, 500},
        {"EveryMaximum", everyMaximum(), nothingRequired, 500},
        {"EveryMaximumEveryMeasure", everyMeasureFromDay1(everyMaximum()), nothingRequired, 500},
        {"EveryPercentage100", everyPercentage100({}), nothingRequired, 500},
        {"EveryMeasureFromDay1", everyMeasureFromDay1({}), nothingRequired, 500},
        {"DenseCity", denseCity(), nearlyEveryoneInfected, 500},
        {"DenseCityEveryMeasure", everyMeasureFromDay1(denseCity()), nothingRequired, 500},
        {"NoBedsBothDoublings", noBedsBothDoublings(), terminalCasesWithoutBeds, 500},
        {"FullestHospitals", fullestHospitals(), everyBedTaken, 60},
        {"EveryoneIllForever", everyoneIllForever(), recoveriesPast2To31, 500, false},
    };
    std::vector<ExtremeCase> cases;
    for (const Base &b : bases) {
        for (const bool exact : {false, true}) {
            for (const int days : {1, b.longRun}) {
                if (exact && days > 1 && !b.exactLongRun)
                    continue;
                SimulationInputs in = b.inputs;
                in.days = days;
                in.exact = exact;
                cases.push_back({std::string(b.name) + "_" + std::to_string(days) + "Days_" +
                                     (exact ? "Exact" : "Fast"),
                                 in, days == 1 ? nothingRequired : b.reached});
            }
        }
    }
    return cases;
}

void PrintTo(const ExtremeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExtremeInputs : public ::testing::TestWithParam<ExtremeCase>
{
};

TEST_P(ExtremeInputs, RunKeepsEveryInvariantAndReachesItsExtreme)
{
    const ExtremeCase &c = GetParam();
    RunInvariantChecker checker(c.inputs);
    const ResultSeries series =
        runSimulation(c.inputs, RandomSource(c.inputs.exact, 20200311, 31102020), checker.observer());
    checker.checkSeries(series);
    EXPECT_TRUE(checker.ok()) << checker.report();
    EXPECT_EQ(checker.stepsSeen(), RunInvariantChecker::stepsFor(c.inputs.days));
    EXPECT_EQ(c.reached(series), "");
}

INSTANTIATE_TEST_SUITE_P(Matrix, ExtremeInputs, ::testing::ValuesIn(extremeCases()),
                         [](const ::testing::TestParamInfo<ExtremeCase> &info) {
                             return info.param.name;
                         });

} // namespace
