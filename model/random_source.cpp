#include "random_source.h"

#include "trial_kernel_table.h"
#include "trial_kernels.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iterator>
#include <random>

namespace {

constexpr double kFastDivisor = 32767.0;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
constexpr double kTwoTo32 = 4294967296.0;
constexpr int kFastRange = 32768;

// splitmix64: nearby seeds (consecutive seconds) give unrelated outputs.
std::uint64_t splitMix(std::uint64_t &x)
{
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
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
    switch (path) {
    case TrialPath::Wide:
        return trialkernel::wide::kKernels;
#if defined(MIRELTA_X86_KERNELS)
    case TrialPath::Sse2:
        return trialkernel::sse2::kKernels;
    case TrialPath::Avx2:
        return trialkernel::avx2::kKernels;
    case TrialPath::Avx512:
        return trialkernel::avx512::kKernels;
#endif
#if defined(MIRELTA_NEON_KERNELS)
    case TrialPath::Neon:
        return trialkernel::neon::kKernels;
#endif
    default:
        return trialkernel::plain::kKernels;
    }
}

// The exact mode's regeneration wherever a source stands on a path of its own: all
// refills are equal, so the quickest serves every source.
const trialkernel::Kernels &refillKernels()
{
    static const trialkernel::Kernels &kernels = kernelsOf(bestTrialPath(true));
    return kernels;
}

// One timing of a kernel: nanoseconds for a fixed amount of work on scratch state, the
// same work for every path. The data do not matter to kernels without branches.
double kernelNanoseconds(const trialkernel::Kernels &kernels, bool exact, std::uint32_t *words)
{
    // About 65000 trials each: a few microseconds on the vector paths, some tens on the plain one.
    constexpr int kRefills = 104;
    constexpr std::int64_t kBlocks = 4096;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t sink = 0;
    if (exact) {
        sink += kernels.mtRefillCount(words, kRefills, 0x0CCCCCCDu);
    } else if (kernels.fastCountPair != nullptr) {
        // Paired where the layer pairs: the long loops, which take the time, run so.
        sink += kernels.fastCountPair(words, words + 4 * FastGenerator::kLanes, kBlocks / 2, 1639);
    } else {
        sink += kernels.fastCount(words, kBlocks, 1639);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Keeps the work observable.
    words[0] ^= static_cast<std::uint32_t>(sink) & 1u;
    return std::chrono::duration<double, std::nano>(elapsed).count();
}

static_assert(FastGenerator::kLanes == trialkernel::kFastLanes, "one layout of the fast state");

// A polynomial over GF(2) of degree below 128: bit i is the coefficient of x^i.
struct Polynomial
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool coefficient(int i) const { return ((i < 64 ? low >> i : high >> (i - 64)) & 1u) != 0; }
};

// Jumps of one xoshiro128+ lane. Its step is linear over GF(2), with a characteristic
// polynomial P of degree 128, so m steps are r(step) for r = x^m mod P: the sum of the
// states after i steps for every coefficient r_i that is 1.
class FastJumps
{
public:
    static const FastJumps &instance()
    {
        static const FastJumps jumps;
        return jumps;
    }

    // x^m mod P.
    Polynomial power(std::uint64_t m) const
    {
        Polynomial result;
        result.low = 1;
        for (int k = 0; m != 0; ++k, m >>= 1) {
            if (m & 1u)
                result = multiply(result, squares[k]);
        }
        return result;
    }

private:
    FastJumps()
    {
        findPolynomial();
        squares[0].low = 2; // x
        for (int k = 1; k < 64; ++k)
            squares[k] = multiply(squares[k - 1], squares[k - 1]);
    }

    // Berlekamp-Massey on 256 bits of one lane's output. P is primitive, so every bit
    // sequence the lane makes has P as its minimal polynomial.
    void findPolynomial()
    {
        constexpr int bitCount = 256;
        std::uint32_t lane[4 * FastGenerator::kLanes] = {1, 0, 0, 0};
        lane[FastGenerator::kLanes] = 0x9E3779B9u;
        std::uint8_t bits[bitCount];
        for (int i = 0; i < bitCount; ++i)
            bits[i] = static_cast<std::uint8_t>(FastGenerator::step(lane) & 1u);
        std::uint8_t c[bitCount + 1] = {1};
        std::uint8_t b[bitCount + 1] = {1};
        int length = 0;
        int shift = 1;
        for (int n = 0; n < bitCount; ++n) {
            std::uint8_t discrepancy = bits[n];
            for (int i = 1; i <= length; ++i)
                discrepancy ^= c[i] & bits[n - i];
            if (discrepancy == 0) {
                ++shift;
                continue;
            }
            std::uint8_t previous[bitCount + 1];
            for (int i = 0; i <= bitCount; ++i)
                previous[i] = c[i];
            for (int i = 0; i + shift <= bitCount; ++i)
                c[i + shift] ^= b[i];
            if (2 * length <= n) {
                length = n + 1 - length;
                for (int i = 0; i <= bitCount; ++i)
                    b[i] = previous[i];
                shift = 1;
            } else {
                ++shift;
            }
        }
        // c is the connection polynomial 1 + c1 x + ... + c128 x^128; P is its reverse.
        for (int i = 0; i < 128; ++i) {
            if (c[128 - i] != 0)
                setBit(reduction, i);
        }
    }

    static void setBit(Polynomial &a, int i)
    {
        if (i < 64)
            a.low |= std::uint64_t{1} << i;
        else
            a.high |= std::uint64_t{1} << (i - 64);
    }

    // a * b mod P, by Horner's rule over a's coefficients.
    Polynomial multiply(const Polynomial &a, const Polynomial &b) const
    {
        Polynomial r;
        for (int i = 127; i >= 0; --i) {
            const bool carry = (r.high >> 63) != 0;
            r.high = (r.high << 1) | (r.low >> 63);
            r.low <<= 1;
            if (carry) {
                r.low ^= reduction.low;
                r.high ^= reduction.high;
            }
            if (a.coefficient(i)) {
                r.low ^= b.low;
                r.high ^= b.high;
            }
        }
        return r;
    }

    Polynomial reduction; // P less its x^128
    Polynomial squares[64]; // x^(2^k) mod P
};

// Certain loops at least this long jump rather than step the fast generator.
constexpr std::int64_t kJumpBlocks = 4096;

// Uncertain loops at least this long run as two halves side by side where the kernels can:
// the jump to the second half (about 10 microseconds) then costs less than the pairing saves.
// The saving is latency hidden, so it needs a core that runs a 512-bit operation in one go
// (Zen 5). Where each takes two of four 256-bit pipes (Zen 4), one stream's eight 512-bit
// operations a block already fill them for four cycles, twice its two-cycle chain: the second
// stream hides nothing, and the worst case is as slow as the generator's work per draw,
// which the old LCG with IFMA kept lower (one multiply-add per eight draws). Not timed on
// such a core; see the developers' page.
constexpr std::int64_t kPairBlocks = 32768;

// Below this many trials the plain loop is as quick as setting up the kernel.
constexpr std::int64_t kShortLoop = 16;

} // namespace

bool trialPathAvailable(TrialPath path)
{
    switch (path) {
    case TrialPath::PerTrial:
    case TrialPath::Plain:
    case TrialPath::Wide:
        return true;
    case TrialPath::Sse2:
    case TrialPath::Avx2:
    case TrialPath::Avx512:
#if defined(MIRELTA_X86_KERNELS)
        if (path == TrialPath::Avx2)
            return __builtin_cpu_supports("avx2");
        // The AVX-512 layer is built for F and BW (every AVX-512 processor but the Xeon
        // Phi) and counts its compares' masks with popcnt.
        return path == TrialPath::Sse2
            || (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                && __builtin_cpu_supports("popcnt"));
#else
        return false;
#endif
    case TrialPath::Neon:
#if defined(MIRELTA_NEON_KERNELS)
        return true; // part of every arm64 processor
#else
        return false;
#endif
    }
    return false;
}

TrialPath measureFastestTrialPath(bool exact)
{
    TrialPath paths[std::size(kAllTrialPaths)];
    double best[std::size(kAllTrialPaths)];
    int count = 0;
    for (TrialPath path : kAllTrialPaths) {
        if (trialPathAvailable(path)) {
            paths[count] = path;
            best[count] = HUGE_VAL;
            ++count;
        }
    }
    // Rounds take the paths in turn, so that a burst of load elsewhere or a clock still
    // rising slows them alike, and each keeps its quickest round: interruptions only add.
    constexpr int kRounds = 5;
    alignas(64) std::uint32_t words[Mt19937::kStateSize + 16];
    std::uint64_t fill = 0x243F6A8885A308D3ULL;
    for (std::uint32_t &word : words)
        word = static_cast<std::uint32_t>(splitMix(fill));
    for (int round = 0; round < kRounds; ++round) {
        double quickest = HUGE_VAL;
        for (int i = 0; i < count; ++i)
            quickest = std::min(quickest, best[i]);
        for (int i = 0; i < count; ++i) {
            // After two rounds a path twice as slow as the quickest cannot win: the portable
            // ones, which take most of the time, are mostly left out.
            if (round < 2 || best[i] <= 2.0 * quickest)
                best[i] = std::min(best[i], kernelNanoseconds(kernelsOf(paths[i]), exact, words));
        }
    }
    // Ties go to the later path in kAllTrialPaths, the wider one.
    int fastest = 0;
    for (int i = 1; i < count; ++i) {
        if (best[i] <= best[fastest])
            fastest = i;
    }
    return paths[fastest];
}

TrialPath bestTrialPath(bool exact)
{
    // Measured once per process, at the first source of each mode, that is before the first
    // run's loops; the statics are initialised thread-safely and never change afterwards.
    if (exact) {
        static const TrialPath exactPath = measureFastestTrialPath(true);
        return exactPath;
    }
    static const TrialPath fastPath = measureFastestTrialPath(false);
    return fastPath;
}

const char *trialPathName(TrialPath path)
{
    switch (path) {
    case TrialPath::PerTrial:
        return "per-trial";
    case TrialPath::Plain:
        return "plain";
    case TrialPath::Wide:
        return "wide";
    case TrialPath::Sse2:
        return "sse2";
    case TrialPath::Avx2:
        return "avx2";
    case TrialPath::Avx512:
        return "avx512";
    case TrialPath::Neon:
        return "neon";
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
    // Always the quickest kernel, whatever path the source was set to: all refills are equal.
    refillKernels().mtRefill(words, 1);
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
    : exact(exact), engine(engineSeed), trialPath(bestTrialPath(exact)), fast(fastSeed)
{
}

FastGenerator::FastGenerator(std::uint64_t seed) : lane(0)
{
    // Two outputs per lane, the words of each lane in turn.
    for (int l = 0; l < kLanes; ++l) {
        for (int word = 0; word < 4; word += 2) {
            const std::uint64_t z = splitMix(seed);
            state[word * kLanes + l] = static_cast<std::uint32_t>(z);
            state[(word + 1) * kLanes + l] = static_cast<std::uint32_t>(z >> 32);
        }
    }
}

void FastGenerator::jumpBlocks(std::uint64_t steps)
{
    const Polynomial jump = FastJumps::instance().power(steps);
    for (int l = 0; l < kLanes; ++l) {
        std::uint32_t *s = state + l;
        std::uint32_t sum[4] = {};
        for (int i = 0; i < 128; ++i) {
            if (jump.coefficient(i)) {
                for (int word = 0; word < 4; ++word)
                    sum[word] ^= s[word * kLanes];
            }
            step(s);
        }
        for (int word = 0; word < 4; ++word)
            s[word * kLanes] = sum[word];
    }
}

bool operator==(const FastGenerator &a, const FastGenerator &b)
{
    if (a.lane != b.lane)
        return false;
    for (int i = 0; i < 4 * FastGenerator::kLanes; ++i) {
        if (a.state[i] != b.state[i])
            return false;
    }
    return true;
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
    source.trialPath = trialPathAvailable(path) ? path : bestTrialPath(source.exact);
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
        // Any sixteen draws in a row step each lane once, wherever the stream stands: whole
        // blocks of them go to the kernel, the rest step their lanes one at a time.
        const int k = fastThreshold(p);
        FastGenerator &fast = source.fast;
        std::int64_t successes = 0;
        std::int64_t left = n;
        const std::int64_t blocks = left / FastGenerator::kLanes;
        if ((k == 0 || k == kFastRange) && blocks >= kJumpBlocks) {
            fast.jumpBlocks(static_cast<std::uint64_t>(blocks));
            successes += k == 0 ? 0 : blocks * FastGenerator::kLanes;
        } else if (blocks >= kPairBlocks && kernels.fastCountPair != nullptr) {
            // The second half of the blocks from a copy jumped ahead to where it starts, both
            // halves side by side; the stream goes on from the end of the second.
            const std::int64_t half = blocks / 2;
            FastGenerator ahead = fast;
            ahead.jumpBlocks(static_cast<std::uint64_t>(half));
            successes += kernels.fastCountPair(fast.state, ahead.state, half, k);
            if (blocks % 2 != 0)
                successes += kernels.fastCount(ahead.state, 1, k);
            fast = ahead;
        } else if (blocks > 0) {
            successes += kernels.fastCount(fast.state, blocks, k);
        }
        for (left -= blocks * FastGenerator::kLanes; left > 0; --left)
            successes += fast() < k;
        return successes;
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
    const std::int64_t blocks = left / Mt19937::kStateSize;
    if (blocks > 0) {
        if (certain)
            kernels.mtRefill(engine.words, blocks);
        else
            successes += kernels.mtRefillCount(engine.words, blocks, threshold32);
        left -= blocks * Mt19937::kStateSize;
    }
    if (left > 0) {
        kernels.mtRefill(engine.words, 1);
        const int tail = static_cast<int>(left);
        if (!certain)
            successes += kernels.mtCount(engine.words, 0, tail, threshold32);
        engine.index = tail;
    }
    if (certain && threshold != 0)
        successes = n;
    return successes;
}
