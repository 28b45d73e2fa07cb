// When the beds ran out: the x of the first step after which every bed was taken while
// someone needed one, checked step by step against the model the run drove.

#include "certain_city.h"
#include "epidemic_model.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

struct BedsCase
{
    const char *name;
    SimulationInputs inputs;
    double bedsFullAt;
};

void PrintTo(const BedsCase &c, std::ostream *os) { *os << c.name; }

SimulationInputs nobodyAtAll()
{
    SimulationInputs in = certainArrivals(0, 20);
    in.illIncoming = 0;
    return in;
}

class BedsFullAt : public ::testing::TestWithParam<BedsCase>
{
};

TEST_P(BedsFullAt, IsTheFirstStepWithEveryBedTaken)
{
    const BedsCase &c = GetParam();
    for (std::uint32_t seed : {1u, 2u}) {
        const ResultSeries s = runSimulation(c.inputs, RandomSource(true, seed, seed));
        EXPECT_EQ(s.bedsFullAt, c.bedsFullAt) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BedsFullAt,
    ::testing::Values(
        // 100 terminal after the first step, 50 admitted at the second: full at x = 1
        BedsCase{"FiftyBedsFillAtTheSecondStep", certainArrivals(50, 20), 1.0},
        // exactly as many beds as one step's arrivals: still every bed taken at x = 1
        BedsCase{"BedsForOneStepFillAtTheSecondStep", certainArrivals(100, 20), 1.0},
        // no beds at all: they are out as soon as the first terminal case waits
        BedsCase{"NoBedsRunOutAtTheFirstIllness", certainArrivals(0, 20), 0.5},
        BedsCase{"NoBedsAndNobodyIllNeverRunOut", nobodyAtAll(), -1.0},
        BedsCase{"EnoughBedsNeverRunOut", certainArrivals(1000000, 20), -1.0}),
    [](const ::testing::TestParamInfo<BedsCase> &info) { return std::string(info.param.name); });

// Whatever the run: bedsFullAt is the first step whose model had H at the capacity and
// someone terminal or in hospital.
TEST(BedsFullAtObserved, MatchesTheModelStepByStep)
{
    SimulationInputs in;
    in.peopleCount = 20000;
    in.square = 2000;
    in.hospitalCapacity = 200;
    in.days = 60;
    in.measures[BedDoubling] = {true, 11};
    double firstFull = -1;
    int step = 0;
    const ResultSeries s = runSimulation(in, RandomSource(false, 42, 0), [&](const EpidemicModel &m) {
        ++step;
        const double x = 2.0 * ((step - 1) / 2) + (step % 2 ? 0.5 : 1.0); // the run's x
        if (firstFull < 0 && m.hospitalised >= m.capacity() && m.hospitalised + m.terminal > 0)
            firstFull = x;
    });
    ASSERT_GT(firstFull, 0) << "the city should fill its beds";
    EXPECT_EQ(s.bedsFullAt, firstFull);
}

} // namespace
