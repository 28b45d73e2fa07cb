/*
 * Tests RandomSource in its fast and exact modes, from single uniform draws up to whole trial
 * loops. Most tests build sources from the same fixed seeds and step them side by side: two
 * sources with equal seeds stay aligned as long as both take the same number of draws, so one can
 * show which number the other just used. Other tests count outcomes and compare the totals with a
 * computed probability or a chi-square limit. The clock and device tests are the exception, since
 * they let the source seed itself.
 */
#include "random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// With fixed seeds the statistical checks below give the same result on each run. Changing a seed,
// or the number of draws taken per call, samples them afresh.
constexpr std::uint64_t kFastSeed = 20200311;
constexpr std::uint32_t kEngineSeed = 19937;
constexpr double kTwoTo32 = 4294967296.0;

// Passes both seeds whatever the mode, so tests can switch modes without choosing a seed.
RandomSource seeded(bool exact)
{
    return RandomSource(exact, kFastSeed, kEngineSeed);
}

const char *modeName(bool exact)
{
    return exact ? "Exact" : "Fast";
}

// Probability that p beats one draw, counted over every value the draw can take.
double successProbability(bool exact, double p)
{
    if (exact) {
        // Without these two cases a negative p would give a negative probability and a p above 1
        // one greater than 1. For p = 0.3 the line after them gets 0.3 * 2^32 = 1288490188.8, so
        // the 1288490189 values from 0 up succeed.
        if (p <= 0.0)
            return 0.0;
        if (p >= 1.0)
            return 1.0;
        // w * 2^-32 < p  <=>  w < p * 2^32 (exact: scaling by a power of two)
        return std::ceil(std::ldexp(p, 32)) / kTwoTo32;
    }
    // The grid has 32767 steps but 32768 values, hence the two divisors. For p = 0.05, k / 32767.0
    // is below p for k = 0 to 1638, which gives 1639 / 32768, about 0.05002 rather than 0.05.
    int below = 0;
    for (int k = 0; k <= 32767; ++k)
        below += k / 32767.0 < p;
    return below / 32768.0;
}

// ---------------------------------------------------------------------------
// Success rate of trials against the probability each mode gives.

using RateCase = std::tuple<bool, double>;

class TrialSuccessRate : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(TrialSuccessRate, MatchesTheProbabilityOfTheDraw)
{
    const auto [exact, p] = GetParam();
    RandomSource source = seeded(exact);
    constexpr int kTrials = 2000000;
    int successes = 0;
    for (int i = 0; i < kTrials; ++i)
        successes += source.trial(p);

    const double expected = successProbability(exact, p);
    // Standard deviation of a success rate over kTrials independent trials. For 0.5 it is about
    // 0.00035, so the tolerance is about 0.0021. A certain outcome would make it zero, so the
    // probabilities used here lie strictly between 0 and 1.
    const double sigma = std::sqrt(expected * (1.0 - expected) / kTrials);
    EXPECT_NEAR(static_cast<double>(successes) / kTrials, expected, 6.0 * sigma)
        << "tolerance: 6 standard deviations over " << kTrials << " trials";
}

INSTANTIATE_TEST_SUITE_P(BothModes, TrialSuccessRate,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(0.05, 0.3, 0.5, 0.97)),
                         [](const ::testing::TestParamInfo<RateCase> &info) {
                             // Test names may not contain a decimal point, so p appears in
                             // hundredths: 0.05 becomes "Fast_p5". Probabilities that round to the
                             // same hundredth would clash.
                             return std::string(modeName(std::get<0>(info.param))) + "_p"
                                    + std::to_string(static_cast<int>(
                                        std::lround(std::get<1>(info.param) * 100)));
                         });

TEST(TrialSuccessRate, FastHalfIsExactlyOneHalf)
{
    // Half of the 32768 outputs lie below 0.5: the rate is 0.5 exactly, not 16384/32767.
    // Too close to tell apart by counting, so checked draw by draw.
    RandomSource source = seeded(false);
    // A twin with the same seed reveals the output behind each trial. This works only while a
    // trial takes exactly one output.
    RandomSource raw = seeded(false);
    int lastBelow = 0;
    int firstAbove = 0;
    for (int i = 0; i < 2000000; ++i) {
        const int k = raw.nextFast();
        ASSERT_EQ(source.trial(0.5), k < 16384) << "draw " << i << ", output " << k;
        // These two outputs are the neighbours of the threshold: 16383 / 32767 is about 0.499985
        // and succeeds, 16384 / 32767 is about 0.500015 and fails.
        lastBelow += k == 16383;
        firstAbove += k == 16384;
    }
    // About 61 of each expected; the comparison above must have met both sides of the edge.
    EXPECT_GT(lastBelow, 20);
    EXPECT_GT(firstAbove, 20);
}

// ---------------------------------------------------------------------------
// Probabilities whose outcome is certain.

using CertainCase = std::tuple<bool, double, bool>;

class CertainTrial : public ::testing::TestWithParam<CertainCase>
{
};

TEST_P(CertainTrial, HasTheSameOutcomeEveryTime)
{
    const auto [exact, p, outcome] = GetParam();
    RandomSource source = seeded(exact);
    for (int i = 0; i < 200000; ++i)
        ASSERT_EQ(source.trial(p), outcome) << "trial " << i << " with p = " << p;
}

// Fast mode with p = 1.0 is left out because it is not certain; the next test covers it. Scaled by
// 32767 or 2^32, 1e9 no longer fits in 32 bits, so an integer threshold has to be limited first.
INSTANTIATE_TEST_SUITE_P(
    Probabilities, CertainTrial,
    ::testing::Values(CertainCase{false, 0.0, false}, CertainCase{true, 0.0, false},
                      CertainCase{false, -0.5, false}, CertainCase{true, -0.5, false},
                      CertainCase{false, 1.5, true}, CertainCase{true, 1.5, true},
                      CertainCase{false, 1e9, true}, CertainCase{true, 1e9, true},
                      CertainCase{true, 1.0, true}));

// Output 32767 gives u = 1.0, and a trial succeeds only if p is strictly greater than u, so p =
// 1.0 loses on that one value in 32768.
TEST(CertainTrial, FastOneFailsExactlyOnTheLargestOutput)
{
    RandomSource source = seeded(false);
    RandomSource raw = seeded(false);
    int failures = 0;
    for (int i = 0; i < 2000000; ++i) {
        const bool expected = raw.nextFast() != 32767;
        const bool success = source.trial(1.0);
        ASSERT_EQ(success, expected) << "draw " << i;
        failures += !success;
    }
    // About 61 expected; the comparison above must have met the largest output.
    EXPECT_GT(failures, 20);
}

// ---------------------------------------------------------------------------
// Range and grain of the uniform draw.

TEST(Uniform, FastTakesMultiplesOf1Over32767IncludingBothEnds)
{
    RandomSource source = seeded(false);
    bool sawZero = false;
    bool sawOne = false;
    for (int i = 0; i < 2000000; ++i) {
        const double u = source.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
        // Multiplying undoes the division by 32767, so a draw off the grid would leave a fraction
        // here.
        const double k = u * 32767.0;
        ASSERT_EQ(k, std::round(k)) << "u = " << u;
        sawZero |= u == 0.0;
        sawOne |= u == 1.0;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(Uniform, ExactIsTheMersenneTwisterOutputTimesTwoToMinus32AndNeverOne)
{
    RandomSource source = seeded(true);
    // Each uniform draw must use exactly one 32-bit output. The comparison needs no tolerance,
    // because a double holds any such output divided by 2^32 exactly; the largest gives 1 - 2^-32.
    std::mt19937 reference(kEngineSeed);
    for (int i = 0; i < 2000000; ++i) {
        const double u = source.uniform();
        ASSERT_LT(u, 1.0);
        ASSERT_EQ(u, reference() / kTwoTo32) << "draw " << i;
    }
}

TEST(Uniform, FastDrawsLeaveTheEngineUntouched)
{
    RandomSource source = seeded(false);
    for (int i = 0; i < 1000; ++i)
        source.uniform();
    source.countSuccesses(1000, 0.5);
    // Compares the whole engine state with a freshly seeded one, so even a single stray engine
    // draw would show.
    EXPECT_TRUE(source.engine == decltype(source.engine)(kEngineSeed));
}

TEST(FastOutput, CoversAll15BitValuesEvenly)
{
    RandomSource source = seeded(false);
    constexpr int kValues = 32768;
    constexpr int kPerValue = 64;
    std::vector<int> counts(kValues, 0);
    for (int i = 0; i < kValues * kPerValue; ++i) {
        const int k = source.nextFast();
        ASSERT_GE(k, 0);
        ASSERT_LT(k, kValues);
        ++counts[static_cast<std::size_t>(k)];
    }
    // The check is two-sided: it accepts about 31231 to 34303, so counts that are suspiciously
    // even fail as well as lumpy ones.
    double chiSquare = 0.0;
    for (int c : counts) {
        ASSERT_GT(c, 0) << "a value never appeared";
        chiSquare += (c - kPerValue) * (c - kPerValue) / static_cast<double>(kPerValue);
    }
    // Chi-square with 32767 degrees of freedom: mean 32767, standard deviation 256.
    EXPECT_NEAR(chiSquare, kValues - 1, 6.0 * 256.0)
        << "tolerance: 6 standard deviations of the chi-square statistic";
}

class UniformDistribution : public ::testing::TestWithParam<bool>
{
};

TEST_P(UniformDistribution, FillsSixteenBinsEvenly)
{
    RandomSource source = seeded(GetParam());
    // In fast mode u = 1.0 would index bin 16, past the end. Putting it in bin 15 also gives each
    // bin exactly 2048 of the 32768 outputs, so equal expected counts are right in both modes.
    constexpr int kBins = 16;
    constexpr int kDraws = 1600000;
    std::vector<int> counts(kBins, 0);
    for (int i = 0; i < kDraws; ++i) {
        // u = 1.0 (fast mode only) belongs to the top bin
        const int bin = std::min(kBins - 1, static_cast<int>(source.uniform() * kBins));
        ++counts[static_cast<std::size_t>(bin)];
    }
    double chiSquare = 0.0;
    const double expected = static_cast<double>(kDraws) / kBins;
    for (int c : counts)
        chiSquare += (c - expected) * (c - expected) / expected;
    // 15 degrees of freedom: the 99.99th percentile is about 44.3.
    EXPECT_LT(chiSquare, 44.3) << "tolerance: 1 in 10000 false alarm rate";
}

INSTANTIATE_TEST_SUITE_P(BothModes, UniformDistribution, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(modeName(info.param));
                         });

// ---------------------------------------------------------------------------
// Seeding.

class Seeding : public ::testing::TestWithParam<bool>
{
};

TEST_P(Seeding, EqualSeedsGiveEqualSequences)
{
    RandomSource a = seeded(GetParam());
    RandomSource b = seeded(GetParam());
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(a.uniform(), b.uniform()) << "draw " << i;
        // The loop length runs from 0 to 49, and the uniform draw of the next round shows whether
        // both loops left their sources at the same position.
        ASSERT_EQ(a.countSuccesses(i % 50, 0.4), b.countSuccesses(i % 50, 0.4)) << "loop " << i;
    }
}

TEST_P(Seeding, TheSeedOfTheModeInUseChangesTheSequence)
{
    const bool exact = GetParam();
    RandomSource a = seeded(exact);
    // Consecutive seconds must not give the same fast sequence.
    RandomSource b = exact ? RandomSource(true, kFastSeed, kEngineSeed + 1)
                           : RandomSource(false, kFastSeed + 1, kEngineSeed);
    // Unrelated fast sequences still agree about once in 32768 draws, so a few matches are
    // allowed, while identical sequences would score 1000.
    int equal = 0;
    for (int i = 0; i < 1000; ++i)
        equal += a.uniform() == b.uniform();
    EXPECT_LT(equal, 20);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Seeding, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(modeName(info.param));
                         });

TEST(ClockSeeding, FastSourcesBuiltInTheSameSecondDrawTheSameSequence)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        RandomSource a(false);
        RandomSource b(false);
        // Read after both constructions: an unchanged second means both sources saw the same clock
        // value. Otherwise their seeds may differ, and the attempt is dropped.
        if (std::time(nullptr) != before)
            continue; // the second ticked over in between
        EXPECT_FALSE(a.exact);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(a.nextFast(), b.nextFast()) << "draw " << i;
        // One attempt within a single second is enough; the failure below is reached only when all
        // five were dropped.
        return;
    }
    FAIL() << "the clock ticked over during every attempt";
}

TEST(DeviceSeeding, ExactSourcesDrawFreshEngineSeeds)
{
    RandomSource a(true);
    RandomSource b(true);
    EXPECT_TRUE(a.exact);
    // Equal sequences would need equal 32-bit device draws (1 in 2^32).
    bool differ = false;
    // One differing draw among the eight is enough, as different seeds could still agree on a
    // single output.
    for (int i = 0; i < 8; ++i)
        differ |= a.uniform() != b.uniform();
    EXPECT_TRUE(differ);
}

// ---------------------------------------------------------------------------
// A trial loop counts what the single trials would and draws exactly as many numbers.

using LoopCase = std::tuple<bool, double, std::int64_t>;

class TrialLoop : public ::testing::TestWithParam<LoopCase>
{
};

// Runs one source through countSuccesses and its twin through n single trials, then compares the
// counts and the draws that follow.
TEST_P(TrialLoop, EqualsThatManySingleTrials)
{
    const auto [exact, p, n] = GetParam();
    RandomSource looped = seeded(exact);
    RandomSource single = seeded(exact);
    // Start off a round position so that blocked implementations meet a ragged edge.
    looped.uniform();
    single.uniform();

    std::int64_t expected = 0;
    for (std::int64_t i = 0; i < n; ++i)
        expected += single.trial(p);

    EXPECT_EQ(looped.countSuccesses(n, p), expected);
    // Equal counts alone would not show a loop that skips its draws when p makes the outcome
    // certain, such as -1.0 or 1.5. These draws match only if the loop used up exactly n numbers.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(looped.uniform(), single.uniform()) << "draw " << i << " after the loop";
}

// Length 0 must count nothing and draw nothing. The other lengths are not multiples of 16, so a
// loop working in blocks of that size has a remainder to handle.
INSTANTIATE_TEST_SUITE_P(
    Loops, TrialLoop,
    ::testing::Combine(::testing::Bool(), ::testing::Values(-1.0, 0.0, 0.05, 0.5, 1.0, 1.5),
                       ::testing::Values<std::int64_t>(0, 1, 7, 1000, 100003)));

} // namespace
