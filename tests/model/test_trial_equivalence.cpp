// countSuccesses against the plain per-trial loop, on every instruction-set path this
// machine can run: same counts, and the generator left exactly where the loop leaves it.

#include "random_source.h"
#include "simulation.h"
#include "trial_kernels.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPointF>
#include <QVector>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::uint64_t kFastSeed = 1700000000;
constexpr std::uint32_t kEngineSeed = 20200311u;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

// The fast stream from its definition: sixteen xoshiro128+ generators of 32 bits, seeded
// lane by lane with two splitmix64 outputs each (s0, s1 from the low and high half of the
// first, s2, s3 of the second); output i is lane i mod 16's result s0 + s3, top 15 bits.
class FastReference
{
public:
    explicit FastReference(std::uint64_t seed)
    {
        for (Lane &lane : lanes) {
            const std::uint64_t first = splitMix(seed);
            const std::uint64_t second = splitMix(seed);
            lane = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
                    static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
        }
    }

    int next()
    {
        Lane &s = lanes[i++ % 16];
        const std::uint32_t result = s.s0 + s.s3;
        const std::uint32_t t = s.s1 << 9;
        s.s2 ^= s.s0;
        s.s3 ^= s.s1;
        s.s1 ^= s.s2;
        s.s0 ^= s.s3;
        s.s2 ^= t;
        s.s3 = (s.s3 << 11) | (s.s3 >> 21);
        return static_cast<int>(result >> 17);
    }

private:
    struct Lane
    {
        std::uint32_t s0, s1, s2, s3;
    };

    static std::uint64_t splitMix(std::uint64_t &x)
    {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    Lane lanes[16];
    std::uint64_t i = 0;
};

// The loop the kernels must reproduce, written from the draw's definition:
// fast u = k / 32767.0 of the 15-bit output, exact u = w * 2^-32 of std::mt19937.
class ReferenceSource
{
public:
    explicit ReferenceSource(bool exact) : exact(exact), fast(kFastSeed), engine(kEngineSeed) {}

    double uniform()
    {
        if (exact)
            return static_cast<double>(engine()) * kTwoToMinus32;
        return fast.next() / 32767.0;
    }
    bool trial(double p) { return p > uniform(); }
    std::int64_t countSuccesses(std::int64_t n, double p)
    {
        std::int64_t successes = 0;
        for (std::int64_t i = 0; i < n; ++i)
            successes += trial(p);
        return successes;
    }

    bool exact;
    FastReference fast;
    std::mt19937 engine;
};

RandomSource sourceOn(bool exact, TrialPath path)
{
    RandomSource source(exact, kFastSeed, kEngineSeed);
    setTrialPath(source, path);
    return source;
}

// Where each generator stands, as any later draw sees it: enough draws to cross an
// MT19937 regeneration.
void expectSameFuture(RandomSource &source, ReferenceSource &reference)
{
    for (int i = 0; i < 1300; ++i)
        ASSERT_EQ(source.uniform(), reference.uniform()) << "draw " << i << " after the loop";
}

std::string pathLabel(TrialPath path)
{
    std::string name = trialPathName(path);
    for (char &c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
}

const std::vector<TrialPath> kKernelPaths(std::begin(kAllTrialPaths), std::end(kAllTrialPaths));

// Loop lengths around the short-loop cut-off, the fast generator's blocks of 16 (the loops
// start 5 draws in, so 11 draws finish a block), the MT words (624), the length from which
// certain fast loops jump (4096 blocks), and long runs, which run in two halves (from
// 32768 blocks); most are multiples of no lane count.
const std::vector<std::int64_t> kLengths = {
    -3, 0, 1, 15, 16, 17, 26, 27, 28, 31, 33, 43, 127, 129, 623, 624, 625, 1247, 1249,
    65546, 65547, 65548, 1000000, 1000003};

double below(double p) { return std::nextafter(p, -1.0); }
double above(double p) { return std::nextafter(p, 2.0); }

// Probabilities: certain ones, the tiniest positive values, and the thresholds of both
// modes with the doubles right next to them.
const std::vector<double> kProbabilities = {
    -0.5,
    0.0,
    std::numeric_limits<double>::denorm_min(),
    1e-300,
    kTwoToMinus32,
    below(kTwoToMinus32),
    above(kTwoToMinus32),
    1.0 / 32767.0,
    below(1.0 / 32767.0),
    above(1.0 / 32767.0),
    0.05,
    0.3,
    0.5,
    below(0.5),
    above(0.5),
    12345.0 / 32767.0,
    below(12345.0 / 32767.0),
    above(12345.0 / 32767.0),
    32766.0 / 32767.0,
    above(32766.0 / 32767.0),
    // Here p * 32767 rounds down onto 32703 although p > 32703 / 32767.0: ceil alone is
    // one short.
    above(32703.0 / 32767.0),
    below(1.0),
    1.0,
    above(1.0),
    1.5,
    std::numeric_limits<double>::quiet_NaN(), // fails every trial, like p <= 0
};

// Test name parts: the loop length itself ("nminus3", "n1000000") and the row of p in
// kProbabilities, whose doubles have no short names (the failure message prints p).
std::string lengthLabel(std::int64_t n)
{
    return n < 0 ? "nminus" + std::to_string(-n) : "n" + std::to_string(n);
}

std::string probabilityLabel(double p)
{
    for (std::size_t row = 0; row < kProbabilities.size(); ++row) {
        const double q = kProbabilities[row];
        if (q == p || (std::isnan(q) && std::isnan(p)))
            return "p" + std::to_string(row);
    }
    return "p";
}

class TrialLoopEquivalence
    : public testing::TestWithParam<std::tuple<bool, TrialPath, std::int64_t, double>>
{
};

TEST_P(TrialLoopEquivalence, countsAndLeavesTheGeneratorAsThePerTrialLoop)
{
    const auto [exact, path, n, p] = GetParam();
    if (!trialPathAvailable(path))
        GTEST_SKIP() << trialPathName(path) << " is not available on this CPU";
    RandomSource source = sourceOn(exact, path);
    ReferenceSource reference(exact);
    // Start off a block boundary, as the model usually does.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(source.uniform(), reference.uniform());

    EXPECT_EQ(source.countSuccesses(n, p), reference.countSuccesses(n, p))
        << "n = " << n << ", p = " << p;
    expectSameFuture(source, reference);
}

INSTANTIATE_TEST_SUITE_P(
    AllPaths, TrialLoopEquivalence,
    testing::Combine(testing::Bool(), testing::ValuesIn(kKernelPaths), testing::ValuesIn(kLengths),
                     testing::ValuesIn(kProbabilities)),
    [](const testing::TestParamInfo<TrialLoopEquivalence::ParamType> &info) {
        return std::string(std::get<0>(info.param) ? "exact_" : "fast_")
            + pathLabel(std::get<1>(info.param)) + "_" + lengthLabel(std::get<2>(info.param))
            + "_" + probabilityLabel(std::get<3>(info.param));
    });

// Both modes on every kernel path, named like "exact_avx2".
using ModeAndPath = std::tuple<bool, TrialPath>;

auto modesAndPaths()
{
    return testing::Combine(testing::Bool(), testing::ValuesIn(kKernelPaths));
}

std::string modeAndPathName(const testing::TestParamInfo<ModeAndPath> &info)
{
    return std::string(std::get<0>(info.param) ? "exact_" : "fast_") + pathLabel(std::get<1>(info.param));
}

// Cases run on every path this machine has.
class KernelPath : public testing::TestWithParam<ModeAndPath>
{
protected:
    void SetUp() override
    {
        const TrialPath path = std::get<1>(GetParam());
        if (!trialPathAvailable(path))
            GTEST_SKIP() << trialPathName(path) << " is not available on this CPU";
    }
};

// Probabilities equal to draws that do occur in the stream, and their neighbours: an
// integer threshold off by one changes the count of exactly these draws.
TEST_P(KernelPath, countsTheDrawEqualToPAsAFailure)
{
    const auto [exact, path] = GetParam();
    constexpr std::int64_t n = 5000;
    ReferenceSource preview(exact);
    std::vector<double> drawn;
    for (std::int64_t i = 0; i < n; ++i)
        drawn.push_back(preview.uniform());

    for (std::size_t pick : {std::size_t{0}, std::size_t{17}, std::size_t{700}, std::size_t{4999}}) {
        for (double p : {below(drawn[pick]), drawn[pick], above(drawn[pick])}) {
            RandomSource source = sourceOn(exact, path);
            ReferenceSource reference(exact);
            EXPECT_EQ(source.countSuccesses(n, p), reference.countSuccesses(n, p))
                << "p = " << p << " next to draw " << pick;
            expectSameFuture(source, reference);
        }
    }
}

// Long scripts of uniform, trial and countSuccesses of every length, as the model mixes
// them, so the loops start and end anywhere inside the generator's blocks.
TEST_P(KernelPath, keepOneStreamAcrossUniformTrialAndLoops)
{
    const auto [exact, path] = GetParam();
    RandomSource source = sourceOn(exact, path);
    ReferenceSource reference(exact);
    std::mt19937 script(7);
    const double probabilities[] = {0.0, 0.01, 0.05, 0.3, 0.5, 1.0, 1.5, 12345.0 / 32767.0};

    for (int op = 0; op < 2000; ++op) {
        const unsigned kind = script() % 4;
        const double p = probabilities[script() % std::size(probabilities)];
        if (kind == 0) {
            ASSERT_EQ(source.uniform(), reference.uniform()) << "operation " << op;
        } else if (kind == 1) {
            ASSERT_EQ(source.trial(p), reference.trial(p)) << "operation " << op;
        } else {
            // Lengths spread over 0 .. ~4000 on a log scale.
            const auto n = static_cast<std::int64_t>(std::exp2((script() % 1200) / 100.0)) - 1;
            ASSERT_EQ(source.countSuccesses(n, p), reference.countSuccesses(n, p))
                << "operation " << op << ": n = " << n << ", p = " << p;
        }
    }
    expectSameFuture(source, reference);
}

// Loops that start at every lane of the fast generator and end anywhere in a block.
TEST_P(KernelPath, startAndEndAtEveryLane)
{
    const auto [exact, path] = GetParam();
    for (int offset = 0; offset <= 16; ++offset) {
        for (std::int64_t n : {17, 18, 30, 47, 48, 49, 100, 641}) {
            RandomSource source = sourceOn(exact, path);
            ReferenceSource reference(exact);
            for (int i = 0; i < offset; ++i)
                ASSERT_EQ(source.uniform(), reference.uniform());
            for (double p : {0.05, 1.5, 0.0}) {
                ASSERT_EQ(source.countSuccesses(n, p), reference.countSuccesses(n, p))
                    << "offset " << offset << ", n = " << n << ", p = " << p;
            }
            expectSameFuture(source, reference);
        }
    }
}

// Loops long enough to run as two halves side by side (from 32768 blocks of sixteen draws,
// where a layer pairs its generators): an even and an odd number of blocks, then a few
// draws more, the loop starting off a block boundary.
TEST_P(KernelPath, countsLongLoopsInTwoHalvesAsInOne)
{
    const auto [exact, path] = GetParam();
    for (std::int64_t n : {std::int64_t{16} * 32768 + 11, std::int64_t{16} * 32769 + 3}) {
        for (double p : {0.05, 12345.0 / 32767.0, 1.0}) {
            RandomSource source = sourceOn(exact, path);
            ReferenceSource reference(exact);
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(source.uniform(), reference.uniform());
            EXPECT_EQ(source.countSuccesses(n, p), reference.countSuccesses(n, p))
                << "n = " << n << ", p = " << p;
            expectSameFuture(source, reference);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, KernelPath, modesAndPaths(), modeAndPathName);

TEST(FastStream, isTheSixteenLaneXoshiroOfItsDefinition)
{
    for (std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, kFastSeed, ~std::uint64_t{0}}) {
        RandomSource source(false, seed, kEngineSeed);
        FastReference reference(seed);
        for (int i = 0; i < 100000; ++i)
            ASSERT_EQ(source.nextFast(), reference.next()) << "seed " << seed << ", draw " << i;
    }
}

// A jump of m blocks is 16 m draws, for distances short and long.
class FastJump : public testing::TestWithParam<std::uint64_t>
{
};

TEST_P(FastJump, landsWhereTheDrawsLand)
{
    const std::uint64_t blocks = GetParam();
    FastGenerator jumped(kFastSeed);
    FastGenerator drawn(kFastSeed);
    jumped.jumpBlocks(blocks);
    for (std::uint64_t i = 0; i < blocks * FastGenerator::kLanes; ++i)
        drawn();
    EXPECT_TRUE(jumped == drawn);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(jumped(), drawn()) << "draw " << i << " after the jump";
}

INSTANTIATE_TEST_SUITE_P(Distances, FastJump,
                         testing::Values(0, 1, 2, 3, 127, 128, 129, 4096, 100003));

TEST(TrialPaths, ordinarySourcesUseTheMeasuredChoiceAmongTheAvailablePaths)
{
    EXPECT_TRUE(trialPathAvailable(TrialPath::Plain));
    for (bool exact : {false, true}) {
        const TrialPath chosen = bestTrialPath(exact);
        EXPECT_TRUE(trialPathAvailable(chosen)) << trialPathName(chosen);
        EXPECT_NE(chosen, TrialPath::PerTrial);
        // Made once: asking again gives the same path, whatever a new timing would say.
        EXPECT_EQ(bestTrialPath(exact), chosen);
        const TrialPath measured = measureFastestTrialPath(exact);
        EXPECT_TRUE(trialPathAvailable(measured)) << trialPathName(measured);
        EXPECT_NE(measured, TrialPath::PerTrial);

        // The default path gives the reference's counts too.
        RandomSource source(exact, kFastSeed, kEngineSeed);
        ReferenceSource reference(exact);
        EXPECT_EQ(source.countSuccesses(100000, 0.05), reference.countSuccesses(100000, 0.05));
        expectSameFuture(source, reference);
    }
}

// FNV-1a over every value of a run's series, doubles by their bits.
std::uint64_t seriesDigest(const ResultSeries &s)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    auto add = [&hash](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 0x100000001B3ULL;
        }
    };
    for (const QVector<QPointF> *points : {&s.occupiedBeds, &s.uninfected, &s.activity,
                                           &s.infectiousness, &s.panic, &s.dead, &s.infected}) {
        add(static_cast<double>(points->size()));
        for (const QPointF &point : *points) {
            add(point.x());
            add(point.y());
        }
    }
    for (const QList<double> *values : {&s.terminalBars, &s.activeBars, &s.incubationBars,
                                        &s.healthyBars, &s.deathsPerDay, &s.recoveriesPerDay}) {
        add(static_cast<double>(values->size()));
        for (double value : *values)
            add(value);
    }
    add(static_cast<double>(s.population));
    add(s.bedsFullAt);
    return hash;
}

SimulationInputs seededRunInputs(bool exact)
{
    SimulationInputs inputs;
    inputs.peopleCount = 500000;
    inputs.days = 60;
    inputs.exact = exact;
    inputs.measures[TemperatureChecks] = {true, 11};
    inputs.measures[VirusTesting] = {true, 20};
    inputs.measures[EffectiveTreatment] = {true, 30};
    return inputs;
}

// Whole runs: the kernels' loops are the model's, so a seeded run on any path must
// reproduce the per-trial run exactly, series by series.
class SeededRunOnKernels : public testing::TestWithParam<bool>
{
protected:
    // The per-trial run of the mode, made once: it is the slow one.
    static const ResultSeries &perTrialRun(bool exact)
    {
        static const ResultSeries fast =
            runSimulation(seededRunInputs(false), sourceOn(false, TrialPath::PerTrial));
        static const ResultSeries exactRun =
            runSimulation(seededRunInputs(true), sourceOn(true, TrialPath::PerTrial));
        return exact ? exactRun : fast;
    }
};

TEST_P(SeededRunOnKernels, givesTheSameSeriesAsThePerTrialLoop)
{
    const bool exact = GetParam();
    const ResultSeries &plain = perTrialRun(exact);
    const ResultSeries fast = runSimulation(seededRunInputs(exact), sourceOn(exact, bestTrialPath(exact)));

    ASSERT_GT(plain.infected.back().y(), 1000.0) << "the run should reach many people";
    EXPECT_EQ(fast.occupiedBeds, plain.occupiedBeds);
    EXPECT_EQ(fast.uninfected, plain.uninfected);
    EXPECT_EQ(fast.terminalBars, plain.terminalBars);
    EXPECT_EQ(fast.activeBars, plain.activeBars);
    EXPECT_EQ(fast.incubationBars, plain.incubationBars);
    EXPECT_EQ(fast.healthyBars, plain.healthyBars);
    EXPECT_EQ(fast.activity, plain.activity);
    EXPECT_EQ(fast.infectiousness, plain.infectiousness);
    EXPECT_EQ(fast.dead, plain.dead);
    EXPECT_EQ(fast.infected, plain.infected);
    EXPECT_EQ(fast.deathsPerDay, plain.deathsPerDay);
    EXPECT_EQ(fast.recoveriesPerDay, plain.recoveriesPerDay);
}

// Whichever path the measurement picks, a seeded run is the same: forcing each available
// path gives the per-trial run's digest, and so does an ordinary source of the seed.
TEST_P(SeededRunOnKernels, givesOneDigestWhicheverPathIsForced)
{
    const bool exact = GetParam();
    const std::uint64_t expected = seriesDigest(perTrialRun(exact));
    EXPECT_EQ(seriesDigest(runSimulation(seededRunInputs(exact),
                                         RandomSource(exact, kFastSeed, kEngineSeed))),
              expected)
        << "the chosen path, " << trialPathName(bestTrialPath(exact));
    int forced = 0;
    for (TrialPath path : kAllTrialPaths) {
        if (!trialPathAvailable(path))
            continue;
        EXPECT_EQ(seriesDigest(runSimulation(seededRunInputs(exact), sourceOn(exact, path))), expected)
            << "forced onto " << trialPathName(path);
        ++forced;
    }
    EXPECT_GE(forced, 2) << "the plain and wide paths exist everywhere";
}

INSTANTIATE_TEST_SUITE_P(BothModes, SeededRunOnKernels, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "exact" : "fast");
                         });

// The engine draws, seeds and skips exactly as std::mt19937 does.
TEST(Mt19937Engine, drawsTheStandardSequenceForAnySeed)
{
    for (std::uint32_t seed : {Mt19937::default_seed, 0u, 1u, 0xFFFFFFFFu, kEngineSeed}) {
        Mt19937 engine(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(engine(), standard()) << "seed " << seed << ", draw " << i;
    }
    Mt19937 defaulted;
    std::mt19937 standardDefault;
    std::mt19937 standardTenThousand;
    standardTenThousand.discard(9999);
    EXPECT_EQ(defaulted(), standardDefault());
    Mt19937 tenThousand;
    tenThousand.discard(9999);
    // The standard's check value: the 10000th output of a default-seeded mt19937.
    EXPECT_EQ(tenThousand(), 4123659995u);
    EXPECT_EQ(standardTenThousand(), 4123659995u);
}

TEST(Mt19937Engine, discardAndEqualityFollowTheDraws)
{
    for (unsigned long long skip : {0ull, 1ull, 623ull, 624ull, 625ull, 5000ull}) {
        Mt19937 skipped(kEngineSeed);
        Mt19937 drawn(kEngineSeed);
        skipped.discard(skip);
        for (unsigned long long i = 0; i < skip; ++i)
            drawn();
        EXPECT_TRUE(skipped == drawn) << "after " << skip;
        EXPECT_EQ(skipped(), drawn()) << "after " << skip;
    }
    Mt19937 a(1);
    Mt19937 b(1);
    b();
    EXPECT_TRUE(a != b);
    a();
    EXPECT_TRUE(a == b);
}

} // namespace
