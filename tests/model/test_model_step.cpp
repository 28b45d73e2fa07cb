// The half-day step checked sub-step by sub-step. Probabilities of 0 or below never
// succeed and those above 1 always do, in both modes, so a city whose probabilities are
// all such values moves deterministically. Where a probability must stay random, a copy
// of the model's source replays the draws the step makes.
#include "epidemic_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Certainty needs a value above 1, and 1.5 stays above 1 after the one factor the tests multiply
// it by, 1.35 for temperature checks.
constexpr double kNever = 0.0;
constexpr double kAlways = 1.5;

// Field order matters because the tests fill this struct by position. R is a running total and not
// a further group of people: those who recover also go back to S, so 100 cured patients read as S
// 100 and R 100.
struct Counts
{
    std::int32_t S, I, A, T, H, D;
    std::int64_t R;
    bool operator==(const Counts &o) const
    {
        return std::tie(S, I, A, T, H, D, R) == std::tie(o.S, o.I, o.A, o.T, o.H, o.D, o.R);
    }
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages, which
// would otherwise show the struct as raw bytes.
void PrintTo(const Counts &c, std::ostream *os)
{
    *os << "{S " << c.S << ", I " << c.I << ", A " << c.A << ", T " << c.T << ", H " << c.H
        << ", D " << c.D << ", R " << c.R << "}";
}

Counts countsOf(const EpidemicModel &m)
{
    return {m.healthy, m.incubating, m.active, m.terminal, m.hospitalised, m.deaths,
            m.recoveries};
}

// Overwrites all seven counts, including the 1000 healthy that quietCity sets, so a count left at
// 0 in the braces really is 0 in the city.
void setCounts(EpidemicModel &m, const Counts &c)
{
    m.healthy = c.S;
    m.incubating = c.I;
    m.active = c.A;
    m.terminal = c.T;
    m.hospitalised = c.H;
    m.deaths = c.D;
    m.recoveries = c.R;
}

// A closed city where nothing happens by chance: every probability is 0 and nobody
// arrives. Tests switch on what they examine.
EpidemicModel quietCity(bool exact = true)
{
    // The fixed numbers make each run repeat the same draws; exact selects between the
    // engine-based source and the fast one.
    EpidemicModel m(RandomSource(exact, 31337, 271828));
    m.contAct = m.contPass = kNever;
    m.lethalityCured = m.lethalityUncured = kNever;
    m.cureHospProbability = m.cureNonHospProbability = kNever;
    m.detection = kNever;
    m.illIncoming = 0;
    // With the border closed the arrivals take no draw, so the step's first draw belongs to
    // whichever later sub-step comes next.
    m.borderClosed = true;
    m.healthy = 1000;
    // As many places as healthy people gives a density of 1, so without panic or disinfection a
    // period's infectiousness equals its activity.
    m.square = 1000;
    m.hospitalCapacity = 1000;
    return m;
}

// A fast source whose next draw yields k.
RandomSource fastSourceBefore(int k)
{
    // Walks the source forward until a look ahead shows k. The loop has no other exit, so k must
    // be a value that nextFast can yield from this start.
    RandomSource source(false, 4711, 1);
    for (;;) {
        // Looking ahead on a copy leaves the real source in front of the draw; calling nextFast on
        // the source itself would use up the value being sought.
        RandomSource peek = source;
        if (peek.nextFast() == k)
            return source;
        source.uniform();
    }
}

// An exact source whose next draw is the first engine word from a fixed seed on that
// `wanted` accepts.
template <typename Wanted>
RandomSource exactSourceBefore(Wanted wanted)
{
    // A copy of the engine searches while the source stands still, then the source skips the
    // rejected words. If the third word is accepted, offset is 2 and discard(2) leaves that third
    // word as the next draw.
    RandomSource source(true, 4711, 1);
    Mt19937 probe = source.engine;
    unsigned long long offset = 0;
    while (!wanted(probe()))
        ++offset;
    source.engine.discard(offset);
    return source;
}

// ---------------------------------------------------------------------------
// Contact periods and their record.

TEST(ContactPeriods, QuietClosedCityKeepsItsCountsAndStillRecordsBothPeriods)
{
    EpidemicModel m = quietCity();
    m.healthy = 1234;
    m.deaths = 7;
    m.recoveries = 11;
    const Counts before = countsOf(m);
    // Must be taken after the setup and before the step, so that both sources start from the same
    // state.
    RandomSource replay = m.random;

    m.step();

    EXPECT_EQ(countsOf(m), before);
    // Nobody is in hospital or infectious, so the two activity draws are the first the step makes.
    // They are read in separate statements to fix which is which.
    const double e1 = replay.uniform();
    const double e2 = replay.uniform();
    EXPECT_EQ(m.periodActivity[0], e1);
    EXPECT_EQ(m.periodActivity[1], e2);
    // The density is 1234 / 1000: the 7 dead do not count, and the 11 recoveries are a total, not
    // extra people.
    EXPECT_DOUBLE_EQ(m.periodInfectiousness[0], e1 * 1234 / 1000);
    EXPECT_DOUBLE_EQ(m.periodInfectiousness[1], e2 * 1234 / 1000);
    // Nothing else was drawn.
    EXPECT_EQ(m.random.uniform(), replay.uniform());
}

TEST(ContactPeriods, QuietFirstPeriodIsOverwrittenByTheSecond)
{
    EpidemicModel m = quietCity();
    m.random = fastSourceBefore(0); // the first activity is exactly 0
    RandomSource replay = m.random;

    m.step();

    // Confirms that the source was positioned as intended; with a first activity above the
    // threshold the expectations below would not apply.
    ASSERT_EQ(replay.uniform(), 0.0);
    const double e2 = replay.uniform();
    // A second period at or below the threshold would be a different case from the one examined
    // here.
    ASSERT_GT(e2, 0.000001);
    EXPECT_EQ(m.periodActivity[0], e2);
    // Slot 1 stays at 0 because the second period was written to slot 0, the one the quiet first
    // period left free.
    EXPECT_EQ(m.periodActivity[1], 0.0);
    EXPECT_DOUBLE_EQ(m.periodInfectiousness[0], e2);
    EXPECT_EQ(m.periodInfectiousness[1], 0.0);
}

TEST(ContactPeriods, SmallestNonZeroFastActivityIsStillRecordedInItsOwnSlot)
{
    // 1/32767 under home quarantine is about 5e-6, above the 1e-6 threshold.
    EpidemicModel m = quietCity();
    // A fast draw of 1 gives 1/32767, the smallest activity above 0 in that mode, so only a draw
    // of 0 can make a fast first period quiet.
    m.random = fastSourceBefore(1);
    m.applyMeasure(FullQuarantine);
    RandomSource replay = m.random;

    m.step();

    // The factors are multiplied one by one from left to right as in the model, which keeps the
    // rounding alike.
    const double e1 = replay.uniform() * 0.8 * 0.8 * 0.9 * 0.3;
    const double e2 = replay.uniform() * 0.8 * 0.8 * 0.9 * 0.3;
    EXPECT_DOUBLE_EQ(m.periodActivity[0], e1);
    EXPECT_DOUBLE_EQ(m.periodActivity[1], e2);
}

// Where a first period counts as too quiet to record: exact draws under home quarantine
// (activity factor 0.1728) reach just either side of 1e-6.
struct QuietEdgeCase
{
    const char *name;
    // The interval is open below and closed above, so two cases can meet at the threshold without
    // both claiming it.
    double above;     // the first activity lies in (above, atMost]
    double atMost;
    bool firstKept;   // recorded in slot 0, the second period in slot 1
};

void PrintTo(const QuietEdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuietEdge : public ::testing::TestWithParam<QuietEdgeCase>
{
};

TEST_P(QuietEdge, FirstPeriodAtMostOneMillionthGivesItsSlotToTheSecond)
{
    const QuietEdgeCase &c = GetParam();
    // Turns an engine word into the activity it will cause: the word over 2^32, times 0.1728. An
    // activity of 1e-6 corresponds to a word of about 24855, so the window from 0.95e-6 to 1e-6
    // holds some 1240 of the 2^32 words and the search takes a few million draws on average.
    const auto activity = [](std::uint32_t w) {
        return w * 0x1p-32 * 0.8 * 0.8 * 0.9 * 0.3; // the model's order of factors
    };
    EpidemicModel m = quietCity();
    m.random = exactSourceBefore([&](std::uint32_t w) {
        return activity(w) > c.above && activity(w) <= c.atMost;
    });
    m.applyMeasure(FullQuarantine);
    RandomSource replay = m.random;

    m.step();

    const double e1 = replay.uniform() * 0.8 * 0.8 * 0.9 * 0.3;
    const double e2 = replay.uniform() * 0.8 * 0.8 * 0.9 * 0.3;
    // Checks the position again through uniform() itself, so a change in how words become draws
    // shows up here and not as a puzzling mismatch below.
    ASSERT_TRUE(e1 > c.above && e1 <= c.atMost) << "the source was not positioned: " << e1;
    ASSERT_GT(e2, 0.000001) << "this case assumes a recorded second period";
    // A kept first period leaves each period in its own slot; a quiet one is overwritten, so slot
    // 0 holds the second period and slot 1 stays empty.
    if (c.firstKept) {
        EXPECT_DOUBLE_EQ(m.periodActivity[0], e1);
        EXPECT_DOUBLE_EQ(m.periodActivity[1], e2);
        EXPECT_DOUBLE_EQ(m.periodInfectiousness[0], e1);
        EXPECT_DOUBLE_EQ(m.periodInfectiousness[1], e2);
    } else {
        EXPECT_DOUBLE_EQ(m.periodActivity[0], e2);
        EXPECT_EQ(m.periodActivity[1], 0.0);
        EXPECT_DOUBLE_EQ(m.periodInfectiousness[0], e2);
        EXPECT_EQ(m.periodInfectiousness[1], 0.0);
    }
}

// The two windows touch at 1e-6, with that value itself on the quiet side. Each is 5 percent wide,
// narrow enough to pin the threshold and wide enough to be found by searching.
INSTANTIATE_TEST_SUITE_P(
    ActivityNearOneMillionth, QuietEdge,
    ::testing::Values(QuietEdgeCase{"JustAtOrBelow", 0.95e-6, 1e-6, false},
                      QuietEdgeCase{"JustAbove", 1e-6, 1.05e-6, true}),
    [](const ::testing::TestParamInfo<QuietEdgeCase> &info) { return info.param.name; });

// Each measure's factor on activity and on the infectiousness of the surroundings.
struct SurroundingsCase
{
    const char *name;
    int measure; // -1: none
    double activityFactor;
    double infectiousnessFactor;
};

void PrintTo(const SurroundingsCase &c, std::ostream *os)
{
    *os << c.name;
}

class Surroundings : public ::testing::TestWithParam<SurroundingsCase>
{
};

TEST_P(Surroundings, FollowActivityDensityPanicAndDisinfection)
{
    const SurroundingsCase &c = GetParam();
    EpidemicModel m = quietCity();
    // Patients in hospital and the dead do not count towards the density.
    setCounts(m, {600, 0, 0, 0, 300, 50, 0});
    // The density is 600 / 400 = 1.5, and panic raises it to 1.875 before the activity is applied.
    // Counting the 300 patients would give 2.25 instead of 1.5, so a wrong population is plain to
    // see.
    m.square = 400;
    m.panicLevel = 0.25;
    if (c.measure >= 0)
        m.applyMeasure(c.measure);
    RandomSource replay = m.random;

    m.step();

    // These two calls come before the first activity draw in the step. Repeating them with the
    // same count and probability takes from the copy whatever the step took from its own source.
    replay.countSuccesses(300, kNever); // cure in hospital
    replay.countSuccesses(300, kNever); // death in hospital
    for (int period = 0; period < 2; ++period) {
        const double e = replay.uniform() * c.activityFactor;
        SCOPED_TRACE(::testing::Message() << "period " << period);
        EXPECT_DOUBLE_EQ(m.periodActivity[period], e);
        EXPECT_DOUBLE_EQ(m.periodInfectiousness[period],
                         e * 600 / 400 * 1.25 * c.infectiousnessFactor);
    }
}

// Disinfection is the one row that changes infectiousness and leaves activity alone. Home
// quarantine's factor is the product 0.8 * 0.8 * 0.9 * 0.3 = 0.1728.
INSTANTIATE_TEST_SUITE_P(
    Measures, Surroundings,
    ::testing::Values(SurroundingsCase{"None", -1, 1.0, 1.0},
                      SurroundingsCase{"Concerts", ConcertCancellation, 0.8, 1.0},
                      SurroundingsCase{"Schools", SchoolClosure, 0.8, 1.0},
                      SurroundingsCase{"Venues", VenueClosure, 0.9, 1.0},
                      SurroundingsCase{"Disinfection", Disinfection, 1.0, 0.8},
                      SurroundingsCase{"Transport", TransportStop, 0.65, 1.0},
                      SurroundingsCase{"HomeQuarantine", FullQuarantine, 0.8 * 0.8 * 0.9 * 0.3,
                                       1.0},
                      SurroundingsCase{"Vaccine", VaccineDevelopment, 1.0, 1.0}),
    [](const ::testing::TestParamInfo<SurroundingsCase> &info) { return info.param.name; });

// Infections: per infectious person, pInc for the incubating and pAct for the others.
using ContagionCase = std::tuple<bool, bool, double>; // vaccine, disinfection, panic

class Contagion : public ::testing::TestWithParam<ContagionCase>
{
};

TEST_P(Contagion, InfectsByTrialsOfEveryInfectiousPerson)
{
    const auto [vaccine, disinfection, panic] = GetParam();
    EpidemicModel m = quietCity();
    setCounts(m, {100000, 0, 300, 100, 0, 0, 0});
    m.square = 100000;
    m.hospitalCapacity = 0; // the terminal stay where they are
    m.contAct = 0.5;
    // This value also drives the worsening of active cases later in the step, so the test compares
    // the healthy and the incubating but not the active or terminal.
    m.contPass = 0.3;
    m.panicLevel = panic;
    // The flags are set directly, so the three parameters vary independently of any measure.
    m.vaccine = vaccine;
    m.disinfection = disinfection;
    RandomSource replay = m.random;

    m.step();

    // The vaccine scales both kinds of contact alike, to 0.4 of their probability.
    const double contagion = vaccine ? 0.4 : 1.0;
    replay.countSuccesses(100, kNever); // death of the terminal
    std::int64_t S = 100000;
    std::int64_t I = 0;
    for (int period = 0; period < 2; ++period) {
        double h = replay.uniform() * static_cast<double>(S + I + 400) / 100000;
        h *= 1.0 + panic;
        if (disinfection)
            h *= 0.8;
        EXPECT_DOUBLE_EQ(m.periodInfectiousness[period], h);
        // Those infected in the first period spread in the second as incubating cases.
        const std::int64_t fromIncubating = replay.countSuccesses(I, 0.3 * h * contagion);
        const std::int64_t fromActive = replay.countSuccesses(400, 0.5 * h * contagion);
        const std::int64_t n = fromIncubating + fromActive;
        I += n;
        S -= n;
    }
    // Without at least one infection the comparisons below would pass without testing anything.
    ASSERT_GT(I, 0);
    // Later sub-steps leave the healthy and the incubating alone in this city.
    EXPECT_EQ(m.incubating, I);
    EXPECT_EQ(m.healthy, S);
}

INSTANTIATE_TEST_SUITE_P(Factors, Contagion,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::Values(0.0, 0.3)));

TEST(Contagion, InfectionsBeyondTheHealthyAreDropped)
{
    EpidemicModel m = quietCity();
    setCounts(m, {5, 0, 100, 0, 0, 0, 0});
    m.contAct = 1.0;
    // The density is 105 / 1000, so even an activity of 1e-6 gives a probability of about 1e5. All
    // 100 active cases therefore infect, which asks for 100 infections where 5 healthy people
    // exist.
    m.panicLevel = 1e12; // every contact infects unless the activity is exactly 0

    m.step();

    // A quiet first period would leave its slot to the second and put 0 in slot 1, so the two
    // checks together establish that both periods took place.
    ASSERT_GT(m.periodActivity[0], 0.000001);
    ASSERT_GT(m.periodActivity[1], 0.0);
    EXPECT_EQ(countsOf(m), (Counts{0, 5, 100, 0, 0, 0, 0}));
}

TEST(Contagion, TheFirstPeriodsInfectedSpreadInTheSecond)
{
    // The single active case infects one person per period, giving 2. With contPass certain, the
    // person infected in the first period adds one more in the second, giving 3 and leaving 997
    // healthy. They stay incubating because the end of incubation was tried before the contacts.
    for (const auto &[contPass, expected] :
         {std::pair{kNever, Counts{998, 2, 1, 0, 0, 0, 0}},
          // contPass also moves the one active case on to the terminal stage
          std::pair{kAlways, Counts{997, 3, 0, 1, 0, 0, 0}}}) {
        EpidemicModel m = quietCity();
        m.hospitalCapacity = 0;
        setCounts(m, {1000, 0, 1, 0, 0, 0, 0});
        m.contAct = 1.0;
        m.contPass = contPass;
        m.panicLevel = 1e12;

        m.step();

        ASSERT_GT(m.periodActivity[0], 0.000001);
        ASSERT_GT(m.periodActivity[1], 0.0);
        EXPECT_EQ(countsOf(m), expected) << "contPass " << contPass;
    }
}

// ---------------------------------------------------------------------------
// Arrivals.

struct ArrivalCase
{
    const char *name;
    // Applied in the listed order.
    std::vector<int> measures;
    int illIncoming;
    int incubating;
    int expectedIncubating;
    int draws; // uniform draws before the step's first trial loop
};

void PrintTo(const ArrivalCase &c, std::ostream *os)
{
    *os << c.name;
}

class Arrivals : public ::testing::TestWithParam<ArrivalCase>
{
};

TEST_P(Arrivals, AddTheIncomingLessTheQuarantinesDraw)
{
    const ArrivalCase &c = GetParam();
    EpidemicModel m = quietCity(false);
    // Has to precede the measures: a border closure or home quarantine closes the border again,
    // and opening it afterwards would undo that.
    m.borderClosed = false;
    m.illIncoming = c.illIncoming;
    m.incubating = c.incubating;
    for (int id : c.measures)
        m.applyMeasure(id);
    RandomSource replay = m.random;

    m.step();

    EXPECT_EQ(m.incubating, c.expectedIncubating);
    // The draws the arrivals made show in where the first activity came from.
    for (int i = 0; i < c.draws; ++i)
        ASSERT_GT(replay.uniform(), 0.0) << "this row assumes a draw above 0";
    // The arrivals are already among the incubating when the end of incubation is tried, so this
    // loop runs over the new count.
    replay.countSuccesses(c.expectedIncubating, kNever); // end of incubation
    // Only the first measure is looked at, so a row with home quarantine has to list it first.
    EXPECT_DOUBLE_EQ(m.periodActivity[0],
                     replay.uniform() * (c.measures.empty() || c.measures[0] != FullQuarantine
                                             ? 1.0
                                             : 0.8 * 0.8 * 0.9 * 0.3));
}

// The quarantine subtracts a draw between 0 and 1 and the result is cut to a whole number: 5 less
// 0.37 is 4.63, which becomes 4. An open border takes its draw even when no quarantine is in
// force, hence 1 in the plain rows.
INSTANTIATE_TEST_SUITE_P(
    Border, Arrivals,
    ::testing::Values(
        ArrivalCase{"OpenBorder", {}, 5, 0, 5, 1},
        ArrivalCase{"OpenBorderAddsToTheIncubating", {}, 5, 10, 15, 1},
        ArrivalCase{"QuarantineHoldsOneBack", {ArrivalQuarantine}, 5, 0, 4, 1},
        ArrivalCase{"QuarantineWithNobodyComing", {ArrivalQuarantine}, 0, 0, 0, 1},
        // Without arrivals the quarantine must not take a resident away.
        ArrivalCase{"QuarantineDoesNotRemoveResidents", {ArrivalQuarantine}, 0, 10, 10, 1},
        ArrivalCase{"ClosedBorderDrawsNothing", {BorderClosure}, 5, 0, 0, 0},
        ArrivalCase{"ClosedBorderWithQuarantine", {ArrivalQuarantine, BorderClosure}, 5, 3, 3, 0},
        ArrivalCase{"HomeQuarantineClosesTheBorder", {FullQuarantine}, 5, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ArrivalCase> &info) { return info.param.name; });

TEST(Arrivals, QuarantineDrawOfExactlyZeroLetsEveryoneIn)
{
    EpidemicModel m = quietCity();
    // Taking away exactly 0 leaves 5, whereas any draw above 0 would bring the result below 5 and
    // cut it to 4.
    m.random = fastSourceBefore(0);
    m.borderClosed = false;
    m.illIncoming = 5;
    m.applyMeasure(ArrivalQuarantine);

    m.step();

    EXPECT_EQ(m.incubating, 5);
}

// ---------------------------------------------------------------------------
// Hospital: cure, death, admission, detection, virus tests.

TEST(Hospital, CureComesBeforeDeath)
{
    EpidemicModel m = quietCity();
    setCounts(m, {0, 0, 0, 0, 100, 0, 0});
    m.cureHospProbability = 0.6; // times 1.96 under effective treatment: above 1
    // Death is certain for whoever is still in hospital, so trying it before the cure would leave
    // 100 dead and nobody recovered.
    m.lethalityCured = kAlways;
    m.applyMeasure(EffectiveTreatment);

    m.step();

    EXPECT_EQ(countsOf(m), (Counts{100, 0, 0, 0, 0, 0, 100}));
}

TEST(Hospital, PatientsNotCuredDieInHospital)
{
    EpidemicModel m = quietCity();
    setCounts(m, {0, 0, 0, 0, 100, 0, 0});
    m.lethalityCured = kAlways;

    m.step();

    EXPECT_EQ(countsOf(m), (Counts{0, 0, 0, 0, 0, 100, 0}));
}

TEST(Hospital, TerminalCasesDieBeforeAdmission)
{
    EpidemicModel m = quietCity();
    setCounts(m, {0, 0, 0, 10, 0, 0, 0});
    // Beds are free and hospital lethality is 0, so admission before this trial would save all
    // ten.
    m.lethalityUncured = kAlways;

    m.step();

    EXPECT_EQ(countsOf(m), (Counts{0, 0, 0, 0, 0, 10, 0}));
}

TEST(Hospital, AdmittedPatientsFaceHospitalDeathFromTheNextStep)
{
    EpidemicModel m = quietCity();
    setCounts(m, {0, 0, 10, 10, 0, 0, 0});
    m.detection = kAlways;
    m.lethalityCured = kAlways;

    m.step();
    // Ten terminal cases are admitted and ten active ones found, but the hospital's death trial
    // had already run on an empty ward. The next step tries all 20.
    EXPECT_EQ(countsOf(m), (Counts{0, 0, 0, 0, 20, 0, 0}));
    m.step();
    EXPECT_EQ(countsOf(m), (Counts{0, 0, 0, 0, 0, 20, 0}));
}

using TreatmentCase = std::tuple<int, double>; // measure (-1: none), cure factor

class Treatment : public ::testing::TestWithParam<TreatmentCase>
{
};

TEST_P(Treatment, ScalesTheHospitalCure)
{
    const auto [measure, factor] = GetParam();
    EpidemicModel m = quietCity();
    setCounts(m, {0, 0, 0, 0, 1000, 0, 0});
    // Even the largest factor gives 0.3 * 1.96 = 0.588, so the cure stays random and a wrong
    // factor changes the number cured.
    m.cureHospProbability = 0.3;
    if (measure >= 0)
        m.applyMeasure(measure);
    RandomSource replay = m.random;

    m.step();

    // The hospital cure is the step's first trial loop and the border is closed, so nothing needs
    // to be replayed before it.
    const std::int64_t cured = replay.countSuccesses(1000, 0.3 * factor);
    // The cured appear twice, as healthy people and in the total of recoveries.
    EXPECT_EQ(countsOf(m),
              (Counts{static_cast<std::int32_t>(cured), 0, 0, 0,
                      static_cast<std::int32_t>(1000 - cured), 0, cured}));
}

INSTANTIATE_TEST_SUITE_P(Levels, Treatment,
                         ::testing::Values(TreatmentCase{-1, 1.0},
                                           TreatmentCase{IntensiveTreatment, 1.4},
                                           TreatmentCase{EffectiveTreatment, 1.4 * 1.4}));

struct AdmissionCase
{
    int beds;
    std::vector<int> measures;
    int terminal;
    int hospitalised;
    int expectedTerminal;
    int expectedHospitalised;
};

void PrintTo(const AdmissionCase &c, std::ostream *os)
{
    *os << "{beds " << c.beds << ", doublings " << c.measures.size() << ", T " << c.terminal
        << ", H " << c.hospitalised << "}";
}

class Admission : public ::testing::TestWithParam<AdmissionCase>
{
};

TEST_P(Admission, TakesTheTerminalWhileBedsLast)
{
    const AdmissionCase &c = GetParam();
    EpidemicModel m = quietCity();
    m.hospitalCapacity = c.beds;
    for (int id : c.measures)
        m.applyMeasure(id);
    // Fills the whole starting state after the measures, which here change only the number of
    // beds.
    setCounts(m, {0, 0, 0, c.terminal, c.hospitalised, 0, 0});

    m.step();

    EXPECT_EQ(m.terminal, c.expectedTerminal);
    EXPECT_EQ(m.hospitalised, c.expectedHospitalised);
}

// Each doubling multiplies the beds by two and both together by four: 2 beds become 8, so 2 of 10
// terminal cases stay outside, while 0 beds stay 0. With 14 beds, 10 terminal cases and 5 patients
// make 15, one too many, and that one remains terminal.
INSTANTIATE_TEST_SUITE_P(
    Beds, Admission,
    ::testing::Values(AdmissionCase{6, {}, 10, 0, 4, 6}, AdmissionCase{100, {}, 10, 5, 0, 15},
                      AdmissionCase{15, {}, 10, 5, 0, 15}, AdmissionCase{14, {}, 10, 5, 1, 14},
                      AdmissionCase{3, {BedDoubling}, 10, 0, 4, 6},
                      AdmissionCase{3, {SecondBedDoubling}, 10, 0, 4, 6},
                      AdmissionCase{2, {BedDoubling, SecondBedDoubling}, 10, 0, 2, 8},
                      AdmissionCase{0, {BedDoubling, SecondBedDoubling}, 10, 0, 10, 0}));

struct DetectionCase
{
    const char *name;
    int beds;
    bool virusTesting;
    Counts start;
    Counts expected;
};

void PrintTo(const DetectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class Detection : public ::testing::TestWithParam<DetectionCase>
{
};

TEST_P(Detection, SendsTheFoundToHospitalAndTheOverflowToTheIncubating)
{
    const DetectionCase &c = GetParam();
    EpidemicModel m = quietCity();
    m.hospitalCapacity = c.beds;
    m.detection = kAlways;
    if (c.virusTesting)
        m.applyMeasure(VirusTesting);
    setCounts(m, c.start);

    m.step();

    EXPECT_EQ(countsOf(m), c.expected);
}

// In BothOverflow the 10 active are found for 4 beds, so 6 join the 5 incubating. All 11 are then
// found, making 15 for 4 beds, and 11 go back. In TerminalHaveTheBedsFirst 8 of 12 beds are taken
// before the 10 active are found, so 6 overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, Detection,
    ::testing::Values(
        DetectionCase{"ActiveCasesFound", 100, false, {0, 0, 10, 0, 0, 0, 0}, {0, 0, 0, 0, 10, 0, 0}},
        DetectionCase{"OverflowGoesToIncubating", 4, false, {0, 0, 10, 0, 1, 0, 0},
                      {0, 7, 0, 0, 4, 0, 0}},
        DetectionCase{"NoBedsAtAll", 0, false, {0, 0, 10, 0, 0, 0, 0}, {0, 10, 0, 0, 0, 0, 0}},
        DetectionCase{"IncubatingUntestedWithoutVirusTests", 100, false, {0, 10, 0, 0, 0, 0, 0},
                      {0, 10, 0, 0, 0, 0, 0}},
        DetectionCase{"VirusTestsFindIncubating", 100, true, {0, 10, 0, 0, 0, 0, 0},
                      {0, 0, 0, 0, 10, 0, 0}},
        DetectionCase{"VirusTestOverflowStaysIncubating", 3, true, {0, 10, 0, 0, 0, 0, 0},
                      {0, 7, 0, 0, 3, 0, 0}},
        DetectionCase{"VirusTestsFillTheRemainingBeds", 12, true, {0, 5, 10, 0, 0, 0, 0},
                      {0, 3, 0, 0, 12, 0, 0}},
        // Active overflow joins the incubating, is tested again and overflows again.
        DetectionCase{"BothOverflow", 4, true, {0, 5, 10, 0, 0, 0, 0}, {0, 11, 0, 0, 4, 0, 0}},
        DetectionCase{"TerminalHaveTheBedsFirst", 12, false, {0, 0, 10, 8, 0, 0, 0},
                      {0, 6, 0, 0, 12, 0, 0}}),
    [](const ::testing::TestParamInfo<DetectionCase> &info) { return info.param.name; });

using TemperatureCase = std::tuple<std::vector<int>, double>; // measures, detection factor

class ActiveDetection : public ::testing::TestWithParam<TemperatureCase>
{
};

TEST_P(ActiveDetection, RisesWithTemperatureChecksUnlessHomeQuarantined)
{
    const auto &[measures, factor] = GetParam();
    EpidemicModel m = quietCity();
    setCounts(m, {1000, 0, 1000, 0, 0, 0, 0});
    // Kept low enough that 0.4 * 1.35 = 0.54 is still below 1; a certain detection would hide the
    // factor.
    m.detection = 0.4;
    for (int id : measures)
        m.applyMeasure(id);
    RandomSource replay = m.random;

    m.step();

    // Nobody is incubating or terminal, so each period consists of its activity draw and one loop
    // over the 1000 active, ahead of the detection.
    for (int period = 0; period < 2; ++period) {
        replay.uniform();
        replay.countSuccesses(1000, kNever);
    }
    const std::int64_t found = replay.countSuccesses(1000, 0.4 * factor);
    EXPECT_EQ(m.hospitalised, found);
    EXPECT_EQ(m.active, 1000 - found);
}

// The order of the measures matters: home quarantine sets the factor back to 1, and temperature
// checks applied after it raise it to 1.35 again.
INSTANTIATE_TEST_SUITE_P(
    Checks, ActiveDetection,
    ::testing::Values(TemperatureCase{std::vector<int>{}, 1.0},
                      TemperatureCase{std::vector<int>{TemperatureChecks}, 1.35},
                      TemperatureCase{std::vector<int>{TemperatureChecks, FullQuarantine}, 1.0},
                      TemperatureCase{std::vector<int>{FullQuarantine, TemperatureChecks}, 1.35},
                      // virus tests use the plain detection for the incubating only
                      TemperatureCase{std::vector<int>{VirusTesting}, 1.0}));

// ---------------------------------------------------------------------------
// Worsening and recovery outside hospital.

TEST(Recovery, WorsenedThisStepCanStillRecover)
{
    EpidemicModel m = quietCity();
    m.hospitalCapacity = 0;
    setCounts(m, {0, 0, 10, 0, 0, 0, 0});
    // All ten become terminal before recovery is tried, so they recover from the terminal stage.
    // With nobody healthy at that point, the certain contPass cannot cause infections.
    m.contPass = kAlways;
    m.cureNonHospProbability = kAlways;

    m.step();

    EXPECT_EQ(countsOf(m), (Counts{10, 0, 0, 0, 0, 0, 10}));
}

TEST(Recovery, WorseningMovesActiveToTerminal)
{
    EpidemicModel m = quietCity();
    m.hospitalCapacity = 0;
    setCounts(m, {0, 0, 10, 0, 0, 0, 0});
    m.contPass = kAlways;

    m.step();

    EXPECT_EQ(countsOf(m), (Counts{0, 0, 0, 10, 0, 0, 0}));
}

TEST(Recovery, TriesIncubatingThenActiveThenTerminal)
{
    EpidemicModel m = quietCity();
    m.hospitalCapacity = 0;
    // Recoveries start at 40 to show that the step adds to the total and does not replace it.
    setCounts(m, {500, 100, 200, 300, 0, 0, 40});
    m.cureNonHospProbability = 0.3;
    RandomSource replay = m.random;

    m.step();

    replay.countSuccesses(300, kNever); // death of the terminal
    replay.countSuccesses(100, kNever); // end of incubation
    for (int period = 0; period < 2; ++period) {
        replay.uniform();
        replay.countSuccesses(100, kNever);
        // The 200 active and 300 terminal share one loop, after the one for the incubating.
        replay.countSuccesses(500, kNever);
    }
    replay.countSuccesses(200, kNever); // detection
    replay.countSuccesses(200, kNever); // worsening
    // One statement per stage fixes the order. The same draws handed to the stages in another
    // order would give different counts.
    const auto nI = static_cast<std::int32_t>(replay.countSuccesses(100, 0.3));
    const auto nA = static_cast<std::int32_t>(replay.countSuccesses(200, 0.3));
    const auto nT = static_cast<std::int32_t>(replay.countSuccesses(300, 0.3));
    EXPECT_EQ(countsOf(m), (Counts{500 + nI + nA + nT, 100 - nI, 200 - nA, 300 - nT, 0, 0,
                                   40 + nI + nA + nT}));
    // Equal next draws mean that both sources have moved on equally far, so this also catches a
    // loop that was left out.
    EXPECT_EQ(m.random.uniform(), replay.uniform()) << "the step drew more than expected";
}

// ---------------------------------------------------------------------------
// The whole step at once: every loop in turn, each with its own probability.

TEST(StepOrder, EveryLoopDrawsInTurnWithItsOwnProbability)
{
    EpidemicModel m = quietCity();
    // Large groups make a swapped probability or a misplaced loop very likely to change the
    // counts, and the probabilities below all differ for the same reason.
    setCounts(m, {200000, 30000, 25000, 15000, 12000, 0, 0});
    m.hospitalCapacity = 60000; // room for all who are found
    m.square = 300000;
    m.borderClosed = false;
    m.illIncoming = 40;
    m.cureHospProbability = 0.11;
    m.lethalityCured = 0.13;
    m.lethalityUncured = 0.17;
    m.contPass = 0.19;
    m.contAct = 0.23;
    m.detection = 0.29;
    m.cureNonHospProbability = 0.31;
    m.panicLevel = 0.2;
    m.applyMeasure(ArrivalQuarantine);
    m.applyMeasure(TemperatureChecks);
    m.applyMeasure(VirusTesting);
    RandomSource r = m.random;

    m.step();

    std::int64_t S = 200000, I = 30000, A = 25000, T = 15000, H = 12000, D = 0, R = 0;
    const std::int64_t cap = 60000;
    // Adding before cutting to a whole number gives 30000 + 40 - 0.6 = 30039.4, so 30039
    // incubating; a single person is held back, not a share of the arrivals.
    I = static_cast<std::int64_t>(static_cast<double>(I) + 40 - r.uniform());
    std::int64_t n = r.countSuccesses(H, 0.11);
    H -= n, S += n, R += n;
    // Runs on the patients left after the cure, as H has already been reduced.
    n = r.countSuccesses(H, 0.13);
    H -= n, D += n;
    n = r.countSuccesses(T, 0.17);
    T -= n, D += n;
    // Those whose incubation ends here count as active in both contact periods that follow, at
    // 0.23 instead of 0.19.
    n = r.countSuccesses(I, 0.19);
    I -= n, A += n;
    for (int period = 0; period < 2; ++period) {
        double h = r.uniform() * static_cast<double>(S + I + A + T) / 300000;
        h *= 1.2;
        const std::int64_t fromIncubating = r.countSuccesses(I, 0.19 * h);
        const std::int64_t fromActive = r.countSuccesses(A + T, 0.23 * h);
        // New infections are capped at the healthy who are left, which keeps S from going below 0.
        n = std::min(S, fromIncubating + fromActive);
        I += n, S -= n;
    }
    // The overflow has to be worked out before H is cut to the capacity; the other way round,
    // those without a bed would vanish from the city.
    H += T, T = std::max<std::int64_t>(0, H - cap), H = std::min(H, cap);
    n = r.countSuccesses(A, 1.35 * 0.29);
    A -= n, H += n, I += std::max<std::int64_t>(0, H - cap), H = std::min(H, cap);
    n = r.countSuccesses(I, 0.29);
    I -= n, H += n, I += std::max<std::int64_t>(0, H - cap), H = std::min(H, cap);
    // Worsening has the same probability as the end of incubation but comes after admission, so
    // these cases wait for a bed until the next step.
    n = r.countSuccesses(A, 0.19);
    A -= n, T += n;
    // Pointers let one loop update the three counts in place. T already includes those who
    // worsened just above, so they are tried as terminal cases.
    for (std::int64_t *stage : {&I, &A, &T}) {
        n = r.countSuccesses(*stage, 0.31);
        *stage -= n, S += n, R += n;
    }

    // Brace initialisation refuses to narrow a 64-bit value to the 32-bit fields without a cast; R
    // is 64 bits wide and needs none.
    const auto i32 = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    EXPECT_EQ(countsOf(m), (Counts{i32(S), i32(I), i32(A), i32(T), i32(H), i32(D), R}));
    EXPECT_EQ(m.random.uniform(), r.uniform()) << "the step drew more than expected";
}

} // namespace
