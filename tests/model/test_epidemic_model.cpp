/*
 * Exercises the epidemic model through its fields and three calls: applyMeasure, capacity and
 * step. The measure and construction tests copy the model's plain values into a Snapshot and
 * compare whole snapshots, so a stray write fails as surely as a missing one. The stepping tests
 * advance the model day after day, checking bounds and head counts after each step, or running two
 * equal models side by side. Apart from one model in the construction test, models draw from a
 * fixed seed, so a failure can be repeated.
 */
#include "epidemic_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

namespace {

// Everything applyMeasure may touch, and the rest of the model's plain values, so that a
// comparison also catches a measure writing where it should not.
struct Snapshot
{
    // Field order matters: snapshotOf and the defaults test fill this struct by position, and two
    // neighbouring bools swapped there would still compile. A new field has to be added to both of
    // those and to tied().
    bool arrivalQuarantine, temperatureChecks, borderClosed, concertsCancelled, bedsDoubled,
        bedsDoubledAgain, schoolsClosed, venuesClosed, disinfection;
    int transportLevel, treatmentLevel;
    bool virusTesting, vaccine;

    double contAct, contPass, lethalityCured, lethalityUncured, cureHospProbability,
        cureNonHospProbability, panicLevel, detection;
    std::int32_t healthy, incubating, active, terminal, square, hospitalised;
    std::int64_t recoveries;
    std::int32_t deaths, hospitalCapacity, illIncoming;

    // Gives a tuple of references to the members, so nothing is copied, and the tuple must not
    // outlive the snapshot. A field left out here is silently not compared.
    auto tied() const
    {
        return std::tie(arrivalQuarantine, temperatureChecks, borderClosed, concertsCancelled,
                        bedsDoubled, bedsDoubledAgain, schoolsClosed, venuesClosed, disinfection,
                        transportLevel, treatmentLevel, virusTesting, vaccine, contAct, contPass,
                        lethalityCured, lethalityUncured, cureHospProbability,
                        cureNonHospProbability, panicLevel, detection, healthy, incubating,
                        active, terminal, square, hospitalised, recoveries, deaths,
                        hospitalCapacity, illIncoming);
    }
    // Doubles are compared exactly, without tolerance. That suits values which are copied,
    // assigned or computed twice by the same steps.
    bool operator==(const Snapshot &other) const { return tied() == other.tied(); }
};

Snapshot snapshotOf(const EpidemicModel &m)
{
    return {m.arrivalQuarantine, m.temperatureChecks, m.borderClosed, m.concertsCancelled,
            m.bedsDoubled, m.bedsDoubledAgain, m.schoolsClosed, m.venuesClosed, m.disinfection,
            m.transportLevel, m.treatmentLevel, m.virusTesting, m.vaccine, m.contAct,
            m.contPass, m.lethalityCured, m.lethalityUncured, m.cureHospProbability,
            m.cureNonHospProbability, m.panicLevel, m.detection, m.healthy, m.incubating,
            m.active, m.terminal, m.square, m.hospitalised, m.recoveries, m.deaths,
            m.hospitalCapacity, m.illIncoming};
}

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Snapshot. "beds 10" means the first doubling is on and the second off. The probabilities, panic,
// detection, area, bed count and daily arrivals are not printed: two snapshots that differ just
// there look identical in a failure message.
void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << "{quarantine " << s.arrivalQuarantine << ", temperature " << s.temperatureChecks
        << ", border " << s.borderClosed << ", concerts " << s.concertsCancelled << ", beds "
        << s.bedsDoubled << s.bedsDoubledAgain << ", schools " << s.schoolsClosed
        << ", venues " << s.venuesClosed << ", disinfection " << s.disinfection
        << ", transport " << s.transportLevel << ", treatment " << s.treatmentLevel
        << ", testing " << s.virusTesting << ", vaccine " << s.vaccine << ", S " << s.healthy
        << ", I " << s.incubating << ", A " << s.active << ", T " << s.terminal << ", H "
        << s.hospitalised << ", D " << s.deaths << ", R " << s.recoveries << ", ...}";
}

RandomSource seededSource(bool exact, std::uint64_t seed = 7)
{
    // The product is formed in 64 bits and the cast keeps the low 32, so one seed yields both
    // numbers, the same on each run: 7 gives 1401181143.
    return RandomSource(exact, seed, static_cast<std::uint32_t>(seed * 2654435761u));
}

// ---------------------------------------------------------------------------
// Construction.

class FreshModel : public ::testing::TestWithParam<bool>
{
};

TEST_P(FreshModel, HoldsTheDefaultsWithEverySwitchOff)
{
    const EpidemicModel clockSeeded(GetParam());
    const EpidemicModel explicitlySeeded(seededSource(GetParam()));
    // Pointers, because a braced list of the models themselves would copy them.
    for (const EpidemicModel *m : {&clockSeeded, &explicitlySeeded}) {
        const Snapshot s = snapshotOf(*m);
        // Values follow the declaration order of Snapshot: after the switches and levels come
        // eight doubles from contAct to detection, then 100000 healthy, an area of 80000, 2000
        // beds and 3 arrivals.
        const Snapshot expected{false, false, false, false, false, false, false, false, false,
                                0,     0,     false, false, 0.5,  0.05, 0.01, 0.2,  0.1,
                                0.01,  0.0,   0.3,  100000, 0,   0,    0,    80000, 0,
                                0,     0,     2000, 3};
        EXPECT_EQ(s, expected);
        // The mode is not part of Snapshot, so it needs its own check.
        EXPECT_EQ(m->random.exact, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, FreshModel, ::testing::Bool());

// ---------------------------------------------------------------------------
// applyMeasure assigns the switches of one measure and nothing else.

struct MeasureCase
{
    int id;
    // Writes the measure's expected effect into a snapshot taken before the measure was applied.
    std::function<void(Snapshot &)> assign;
};

void PrintTo(const MeasureCase &c, std::ostream *os)
{
    *os << "measure " << c.id;
}

class MeasureSwitches : public ::testing::TestWithParam<MeasureCase>
{
};

TEST_P(MeasureSwitches, ThrowExactlyTheMeasuresOwnSwitches)
{
    EpidemicModel model(seededSource(false));
    // Expectation starts from the model's own state, so this test does not repeat the default
    // values and states just the difference.
    Snapshot expected = snapshotOf(model);
    GetParam().assign(expected);

    model.applyMeasure(GetParam().id);
    EXPECT_EQ(snapshotOf(model), expected);
}

// Catches a measure that toggles or counts instead of assigning: a toggled switch would be off
// again after the second call.
TEST_P(MeasureSwitches, ApplyingTwiceEqualsApplyingOnce)
{
    EpidemicModel model(seededSource(false));
    model.applyMeasure(GetParam().id);
    const Snapshot once = snapshotOf(model);
    model.applyMeasure(GetParam().id);
    EXPECT_EQ(snapshotOf(model), once);
}

INSTANTIATE_TEST_SUITE_P(
    AllFifteen, MeasureSwitches,
    ::testing::Values(
        MeasureCase{ArrivalQuarantine, [](Snapshot &s) { s.arrivalQuarantine = true; }},
        MeasureCase{TemperatureChecks, [](Snapshot &s) { s.temperatureChecks = true; }},
        MeasureCase{BorderClosure, [](Snapshot &s) { s.borderClosed = true; }},
        MeasureCase{ConcertCancellation, [](Snapshot &s) { s.concertsCancelled = true; }},
        MeasureCase{SchoolClosure, [](Snapshot &s) { s.schoolsClosed = true; }},
        MeasureCase{VenueClosure, [](Snapshot &s) { s.venuesClosed = true; }},
        MeasureCase{Disinfection, [](Snapshot &s) { s.disinfection = true; }},
        MeasureCase{TransportStop, [](Snapshot &s) { s.transportLevel = 1; }},
        MeasureCase{FullQuarantine,
                    [](Snapshot &s) {
                        s.schoolsClosed = s.venuesClosed = s.concertsCancelled = true;
                        s.borderClosed = true;
                        // Already false in a fresh model, so this line cannot show the clearing.
                        // The first pair of MeasureOrder does, by turning the checks on
                        // beforehand.
                        s.temperatureChecks = false;
                        s.transportLevel = 2;
                    }},
        MeasureCase{IntensiveTreatment, [](Snapshot &s) { s.treatmentLevel = 1; }},
        MeasureCase{EffectiveTreatment, [](Snapshot &s) { s.treatmentLevel = 2; }},
        MeasureCase{BedDoubling, [](Snapshot &s) { s.bedsDoubled = true; }},
        MeasureCase{SecondBedDoubling, [](Snapshot &s) { s.bedsDoubledAgain = true; }},
        MeasureCase{VirusTesting, [](Snapshot &s) { s.virusTesting = true; }},
        MeasureCase{VaccineDevelopment, [](Snapshot &s) { s.vaccine = true; }}),
    [](const ::testing::TestParamInfo<MeasureCase> &info) {
        // Googletest requires unique names within a suite, so no id may appear twice in the list
        // above.
        return "Id" + std::to_string(info.param.id);
    });

class UnknownMeasure : public ::testing::TestWithParam<int>
{
};

TEST_P(UnknownMeasure, ChangesNothing)
{
    EpidemicModel model(seededSource(false));
    model.applyMeasure(TransportStop); // a state that is not all defaults
    const Snapshot before = snapshotOf(model);
    model.applyMeasure(GetParam());
    EXPECT_EQ(snapshotOf(model), before);
}

// 15 and -1 lie directly beside the valid ids; the two extremes would expose arithmetic on the id
// that overflows.
INSTANTIATE_TEST_SUITE_P(OutsideTheRange, UnknownMeasure,
                         ::testing::Values(15, -1, 16, 1000, INT_MIN, INT_MAX));

// Later measures overwrite earlier ones: assignment, never a maximum.
struct OrderCase
{
    int first;
    int second;
    // Judges the model after both measures; it looks at the one field the pair competes for.
    std::function<bool(const EpidemicModel &)> holds;
    const char *what;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.what;
}

class MeasureOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(MeasureOrder, TheLaterMeasureDecides)
{
    EpidemicModel model(seededSource(false));
    model.applyMeasure(GetParam().first);
    model.applyMeasure(GetParam().second);
    EXPECT_TRUE(GetParam().holds(model)) << GetParam().what;
}

// Each pair appears in both orders, since one order alone could not tell assignment from a
// maximum. FullQuarantine then TransportStop must end at level 1, where a maximum would keep 2.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MeasureOrder,
    ::testing::Values(
        OrderCase{TemperatureChecks, FullQuarantine,
                  [](const EpidemicModel &m) { return !m.temperatureChecks; },
                  "home quarantine clears temperature checks"},
        OrderCase{FullQuarantine, TemperatureChecks,
                  [](const EpidemicModel &m) { return m.temperatureChecks; },
                  "temperature checks after home quarantine stay on"},
        OrderCase{FullQuarantine, TransportStop,
                  [](const EpidemicModel &m) { return m.transportLevel == 1; },
                  "transport stop lowers the level back to 1"},
        OrderCase{TransportStop, FullQuarantine,
                  [](const EpidemicModel &m) { return m.transportLevel == 2; },
                  "home quarantine raises the level to 2"},
        OrderCase{EffectiveTreatment, IntensiveTreatment,
                  [](const EpidemicModel &m) { return m.treatmentLevel == 1; },
                  "intensive treatment lowers the level back to 1"},
        OrderCase{IntensiveTreatment, EffectiveTreatment,
                  [](const EpidemicModel &m) { return m.treatmentLevel == 2; },
                  "effective treatment raises the level to 2"}));

// ---------------------------------------------------------------------------
// Capacity after the doublings.

using CapacityCase = std::tuple<int, bool, bool, int>;

class Capacity : public ::testing::TestWithParam<CapacityCase>
{
};

TEST_P(Capacity, DoublesOncePerBedMeasure)
{
    // The tuple holds the beds, the two doubling switches and the expected capacity, in that
    // order.
    const auto [beds, doubled, doubledAgain, expected] = GetParam();
    EpidemicModel model(seededSource(false));
    model.hospitalCapacity = beds;
    if (doubled)
        model.applyMeasure(BedDoubling);
    // Independent of the first doubling: 2000 beds with the second measure alone must give 4000,
    // and with both 8000.
    if (doubledAgain)
        model.applyMeasure(SecondBedDoubling);
    EXPECT_EQ(model.capacity(), expected);
}

INSTANTIATE_TEST_SUITE_P(Beds, Capacity,
                         ::testing::Values(CapacityCase{2000, false, false, 2000},
                                           CapacityCase{2000, true, false, 4000},
                                           CapacityCase{2000, false, true, 4000},
                                           CapacityCase{2000, true, true, 8000},
                                           CapacityCase{0, true, true, 0},
                                           CapacityCase{1000000, true, true, 4000000}));

// ---------------------------------------------------------------------------
// Invariants over random cities, random measures and both modes.

struct Counts
{
    std::int64_t sum;
    std::int32_t deaths;
    std::int64_t recoveries;
};

Counts countsOf(const EpidemicModel &m)
{
    // The cast on the first term makes the whole sum 64-bit. Deaths are included, so dying does
    // not change the total; recoveries are left out because the recovered are counted among the
    // healthy again.
    return {static_cast<std::int64_t>(m.healthy) + m.incubating + m.active + m.terminal
                + m.hospitalised + m.deaths,
            m.deaths, m.recoveries};
}

TEST(StepInvariants, HoldForRandomCitiesAndMeasures)
{
    std::mt19937 rng(424242);
    // The limit itself can be drawn, so below(40) has 41 outcomes. The generator is captured by
    // reference; a copy would not advance the shared sequence. The distribution's algorithm is
    // left to the standard library, so another library may produce other cities from the same
    // seed.
    auto below = [&rng](int limit) { return std::uniform_int_distribution<int>(0, limit)(rng); };
    auto percent = [&below]() { return below(100) / 100.0; };

    constexpr int kCities = 40;
    constexpr int kSteps = 50;
    for (int city = 0; city < kCities; ++city) {
        // Odd cities run in exact mode, even ones in the other, each with its own seed from 1000
        // to 1039.
        EpidemicModel m(seededSource(city % 2 == 1, 1000 + city));
        m.healthy = below(20000);
        // Areas from 1 to 30000000, spread over the orders of magnitude.
        m.square = std::max(1, static_cast<int>(std::pow(10.0, below(7400) / 1000.0)));
        // Every third city gets at most 1000 beds, the others up to 1000000, so that full
        // hospitals are likely to occur and test the capacity bound.
        m.hospitalCapacity = 200 * below(city % 3 == 0 ? 5 : 5000);
        m.illIncoming = below(100);
        m.contAct = percent();
        m.contPass = percent();
        m.lethalityCured = percent();
        m.lethalityUncured = percent();
        m.cureHospProbability = percent();
        m.cureNonHospProbability = percent();
        m.detection = percent();
        m.incubating = below(2000);
        m.active = below(500);

        for (int step = 0; step < kSteps; ++step) {
            // Each measure has a chance of 1 in 41 per step, and its effect stays for later steps,
            // so combinations build up during a run.
            for (int id = 0; id < kMeasureCount; ++id)
                if (below(40) == 0)
                    m.applyMeasure(id);
            m.panicLevel = percent();

            // Taken after the measures and right before the step, so the differences below belong
            // to the step alone.
            const Counts before = countsOf(m);
            int arrivals = 0;
            int fewestArrivals = 0;
            if (!m.borderClosed) {
                arrivals = m.illIncoming;
                // Under arrival quarantine the total may grow by one less than the arrivals: with
                // 3 arriving, by 2 or 3. The maximum keeps the bound at 0 when nobody arrives.
                fewestArrivals = m.arrivalQuarantine ? std::max(0, arrivals - 1) : arrivals;
            }

            m.step();

            // Adds the city and step to any failure below. The checks are ASSERTs, so the test
            // stops at the first broken step.
            SCOPED_TRACE(::testing::Message() << "city " << city << ", step " << step);
            ASSERT_GE(m.healthy, 0);
            ASSERT_GE(m.incubating, 0);
            ASSERT_GE(m.active, 0);
            ASSERT_GE(m.terminal, 0);
            ASSERT_GE(m.hospitalised, 0);
            ASSERT_LE(m.hospitalised, m.capacity());
            const Counts after = countsOf(m);
            ASSERT_GE(after.deaths, before.deaths);
            ASSERT_GE(after.recoveries, before.recoveries);
            // People move between groups within a step, but the total may change just by those
            // arriving from outside.
            const std::int64_t growth = after.sum - before.sum;
            ASSERT_GE(growth, fewestArrivals);
            ASSERT_LE(growth, arrivals);
        }
    }
}

// ---------------------------------------------------------------------------
// Reproducibility.

class SeededModels : public ::testing::TestWithParam<bool>
{
};

TEST_P(SeededModels, WithEqualInputsStepAlike)
{
    // Each call makes a fresh random source from seed 99, so the two models share no state and
    // must draw the same numbers independently.
    auto build = [] {
        EpidemicModel m(seededSource(GetParam(), 99));
        m.healthy = 50000;
        m.square = 20000;
        m.incubating = 300;
        m.active = 100;
        m.hospitalCapacity = 400;
        return m;
    };
    EpidemicModel a = build();
    EpidemicModel b = build();
    for (int step = 0; step < 40; ++step) {
        // Switching a measure on halfway checks that the runs also agree across a change of rules.
        if (step == 20) {
            a.applyMeasure(SchoolClosure);
            b.applyMeasure(SchoolClosure);
        }
        a.step();
        b.step();
        SCOPED_TRACE(::testing::Message() << "step " << step);
        ASSERT_EQ(snapshotOf(a), snapshotOf(b));
        // These arrays are not part of Snapshot, hence the separate comparisons.
        ASSERT_EQ(a.periodActivity[0], b.periodActivity[0]);
        ASSERT_EQ(a.periodActivity[1], b.periodActivity[1]);
        ASSERT_EQ(a.periodInfectiousness[0], b.periodInfectiousness[0]);
        ASSERT_EQ(a.periodInfectiousness[1], b.periodInfectiousness[1]);
    }
    // An epidemic actually ran, so the comparison had something to compare.
    EXPECT_GT(a.recoveries + a.deaths, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, SeededModels, ::testing::Bool());

// ---------------------------------------------------------------------------
// Recoveries repeat without limit, so their count must not wrap at 2^31.

TEST(Recoveries, CountOnPast2To31)
{
    EpidemicModel m(seededSource(true));
    // No arrivals, contacts or detection, so the recoveries expected below come from the people
    // placed in incubating.
    m.borderClosed = true;
    m.contAct = m.contPass = m.detection = 0.0;
    m.healthy = 0;
    m.incubating = 1000;
    m.cureNonHospProbability = 1.5; // everyone recovers
    // Ten short of the 32-bit limit, so the 1000 recoveries of the first step cross it and reach
    // 2147484637.
    m.recoveries = INT32_MAX - 10;

    m.step();
    // The constant is widened before the addition; in plain int the expected value itself would
    // overflow.
    EXPECT_EQ(m.recoveries, std::int64_t{INT32_MAX} - 10 + 1000);
    EXPECT_EQ(m.healthy, 1000);

    // A second step starts beyond the limit, showing that the count also carries on from there, to
    // 2149484637.
    m.incubating = 2000000;
    m.step();
    EXPECT_EQ(m.recoveries, std::int64_t{INT32_MAX} - 10 + 1000 + 2000000);
}

} // namespace
