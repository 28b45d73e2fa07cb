#include "random_source.h"

#include "trial_kernel_table.h"
#include "trial_kernels.h"

#include <cfloat>
#include <cmath>
#include <ctime>
#include <random>

namespace {

constexpr double kFastDivisor = 32767.0;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
constexpr double kTwoTo32 = 4294967296.0;
constexpr int kFastRange = 32768;

// Spreads nearby seeds (consecutive seconds) over the whole state space.
std::uint64_t scrambleSeed(std::uint64_t seed)
{
    seed += 0x9E3779B97F4A7C15ULL;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
    return seed ^ (seed >> 31);
}

std::uint32_t deviceSeed()
{
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

// The one expression of the fast uniform draw; the fast threshold is searched with it.
double fastUniform(int k)
{
    return k / kFastDivisor;
}

// The number K of fast outputs k with p > k / 32767.0: since that is increasing in k,
// a trial succeeds exactly when k < K. Found from ceil(p * 32767) by stepping with the
// draw's own expression, so rounding cannot put it off by one.
int fastThreshold(double p)
{
    if (!(p > 0.0)) // also NaN, which no comparison lets through
        return 0;
    if (p > 1.0)
        return kFastRange;
    int k = static_cast<int>(std::ceil(p * kFastDivisor));
    while (k > 0 && !(p > fastUniform(k - 1)))
        --k;
    while (k < kFastRange && p > fastUniform(k))
        ++k;
    return k;
}

// T with p > w * 2^-32 exactly when w < T: both sides are exact doubles, so
// p * 2^32 > w, that is ceil(p * 2^32) > w. 2^32 means certain success.
std::uint64_t exactThreshold(double p)
{
    if (!(p > 0.0))
        return 0;
    if (p >= 1.0)
        return std::uint64_t{1} << 32;
    return static_cast<std::uint64_t>(std::ceil(p * kTwoTo32));
}

const trialkernel::Kernels &kernelsOf(TrialPath path)
{
#if defined(MIRELTA_X86_KERNELS)
    switch (path) {
    case TrialPath::Sse2:
        return trialkernel::kSse2Kernels;
    case TrialPath::Avx2:
        return trialkernel::kAvx2Kernels;
    case TrialPath::Avx512:
        return trialkernel::kAvx512Kernels;
    case TrialPath::Avx512Ifma:
        return trialkernel::kAvx512IfmaKernels;
    case TrialPath::PerTrial:
    case TrialPath::Plain:
        break;
    }
#else
    (void)path;
#endif
    return trialkernel::kPlainKernels;
}

const trialkernel::Kernels &bestKernels()
{
    static const trialkernel::Kernels &kernels = kernelsOf(bestTrialPath());
    return kernels;
}

std::uint64_t jumpLcg(std::uint64_t state, std::uint64_t steps)
{
    const LcgJump jump = lcgJump(steps);
    return (state * jump.multiplier + jump.increment) & trialkernel::kLcgMask;
}

// Below this many trials the plain loop is as quick as setting up the kernel.
constexpr std::int64_t kShortLoop = 16;

} // namespace

bool trialPathAvailable(TrialPath path)
{
    switch (path) {
    case TrialPath::PerTrial:
    case TrialPath::Plain:
        return true;
#if defined(MIRELTA_X86_KERNELS)
    case TrialPath::Sse2:
        return true;
    case TrialPath::Avx2:
        return __builtin_cpu_supports("avx2");
    case TrialPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    case TrialPath::Avx512Ifma:
        return trialPathAvailable(TrialPath::Avx512) && __builtin_cpu_supports("avx512ifma");
#else
    case TrialPath::Sse2:
    case TrialPath::Avx2:
    case TrialPath::Avx512:
    case TrialPath::Avx512Ifma:
        return false;
#endif
    }
    return false;
}

TrialPath bestTrialPath()
{
    static const TrialPath best = [] {
        for (TrialPath path : {TrialPath::Avx512Ifma, TrialPath::Avx512, TrialPath::Avx2,
                               TrialPath::Sse2}) {
            if (trialPathAvailable(path))
                return path;
        }
        return TrialPath::Plain;
    }();
    return best;
}

const char *trialPathName(TrialPath path)
{
    switch (path) {
    case TrialPath::PerTrial:
        return "per-trial";
    case TrialPath::Plain:
        return "plain";
    case TrialPath::Sse2:
        return "sse2";
    case TrialPath::Avx2:
        return "avx2";
    case TrialPath::Avx512:
        return "avx512";
    case TrialPath::Avx512Ifma:
        return "avx512ifma";
    }
    return "?";
}

void Mt19937::seed(result_type value)
{
    words[0] = value;
    for (int i = 1; i < kStateSize; ++i) {
        const std::uint32_t previous = words[i - 1];
        words[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    for (int i = kStateSize; i < kStateSize + kMirror; ++i)
        words[i] = 0;
    index = kStateSize;
}

void Mt19937::refill()
{
    // Always the fastest kernel, whatever path the source was set to: all refills are equal.
    bestKernels().mtRefill(words);
    index = 0;
}

void Mt19937::discard(unsigned long long count)
{
    while (count > 0) {
        if (index >= kStateSize)
            refill();
        const unsigned long long left = static_cast<unsigned long long>(kStateSize - index);
        const unsigned long long take = count < left ? count : left;
        index += static_cast<int>(take);
        count -= take;
    }
}

bool operator==(const Mt19937 &a, const Mt19937 &b)
{
    if (a.index != b.index)
        return false;
    for (int i = 0; i < Mt19937::kStateSize; ++i) {
        if (a.words[i] != b.words[i])
            return false;
    }
    return true;
}

RandomSource::RandomSource(bool exact)
    : RandomSource(exact, static_cast<std::uint64_t>(std::time(nullptr)), deviceSeed())
{
}

RandomSource::RandomSource(bool exact, std::uint64_t fastSeed, std::uint32_t engineSeed)
    : exact(exact), engine(engineSeed), trialPath(bestTrialPath()),
      fastState(scrambleSeed(fastSeed) & trialkernel::kLcgMask)
{
}

int RandomSource::nextFast()
{
    fastState = (fastState * trialkernel::kLcgMultiplier + trialkernel::kLcgIncrement)
        & trialkernel::kLcgMask;
    return static_cast<int>(fastState >> trialkernel::kLcgOutputShift);
}

double RandomSource::uniform()
{
    if (exact)
        return static_cast<double>(engine()) * kTwoToMinus32;
    return fastUniform(nextFast());
}

bool RandomSource::trial(double p)
{
    return p > uniform();
}

std::int64_t RandomSource::countSuccesses(std::int64_t n, double p)
{
    return countSuccessesOn(*this, trialPath, n, p);
}

void setTrialPath(RandomSource &source, TrialPath path)
{
    source.trialPath = trialPathAvailable(path) ? path : bestTrialPath();
}

std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n, double p)
{
    // The thresholds assume doubles evaluated as doubles; where the platform keeps
    // excess precision the plain loop is the definition.
    if (path == TrialPath::PerTrial || FLT_EVAL_METHOD != 0 || n <= kShortLoop) {
        std::int64_t successes = 0;
        for (std::int64_t i = 0; i < n; ++i)
            successes += source.trial(p);
        return successes;
    }
    const trialkernel::Kernels &kernels = kernelsOf(path);

    if (!source.exact) {
        const int k = fastThreshold(p);
        if (k == 0 || k == kFastRange) {
            source.fastState = jumpLcg(source.fastState, static_cast<std::uint64_t>(n));
            return k == 0 ? 0 : n;
        }
        const std::uint64_t threshold = static_cast<std::uint64_t>(k)
            << trialkernel::kLcgOutputShift;
        return kernels.lcgCount(&source.fastState, n, threshold);
    }

    Mt19937 &engine = source.engine;
    const std::uint64_t threshold = exactThreshold(p);
    const bool certain = threshold == 0 || threshold == (std::uint64_t{1} << 32);
    const auto threshold32 = static_cast<std::uint32_t>(threshold);
    std::int64_t successes = 0;
    std::int64_t left = n;

    // What is left of the current block, then whole blocks, then the start of one more.
    const std::int64_t buffered = Mt19937::kStateSize - engine.index;
    const int head = static_cast<int>(left < buffered ? left : buffered);
    if (!certain)
        successes += kernels.mtCount(engine.words, engine.index, engine.index + head, threshold32);
    engine.index += head;
    left -= head;
    for (; left >= Mt19937::kStateSize; left -= Mt19937::kStateSize) {
        if (certain)
            kernels.mtRefill(engine.words);
        else
            successes += kernels.mtRefillCount(engine.words, threshold32);
    }
    if (left > 0) {
        kernels.mtRefill(engine.words);
        const int tail = static_cast<int>(left);
        if (!certain)
            successes += kernels.mtCount(engine.words, 0, tail, threshold32);
        engine.index = tail;
    }
    if (certain && threshold != 0)
        successes = n;
    return successes;
}
