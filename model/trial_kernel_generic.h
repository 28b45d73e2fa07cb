// The trial kernels, written once. Each kernel file includes this inside its own namespace
// (trialkernel::sse2, trialkernel::neon, ...), after defining that layer's primitives:
//
//   V, kWidth                       a vector of kWidth 32-bit lanes
//   kInFlight                       vectors of fast-generator lanes stepped side by side:
//                                   as many as the registers hold with their state
//   kCounts                         running counts the fast kernel shares among them
//   kPairs                          whether two generators side by side, twice the vectors,
//                                   still fit the registers and gain
//   load(p), store(p, v)            kWidth words at p, no alignment needed
//   splat(x)                        x in every lane
//   add, bitXor, bitAnd, bitOr      lane by lane, add modulo 2^32
//   bitXor3(a, b, c), kXor3         a ^ b ^ c; kXor3 where that is one instruction
//   bitSelect(mask, a, b)           the bits of a where mask has ones, of b elsewhere
//   shiftLeft<k>, shiftRight<k>, rotateLeft<k>     0 < k < 32, logical shifts
//   ifOdd(selector, value)          value where the selector's lane is odd, else 0
//   Count, zeroCount()              a running count: a vector of lane counts, or one integer
//   countBelow(counts, a, b)        counts plus the number of lanes where a < b (unsigned)
//   nextWords(current, following, p)
//                                   p[0 .. kWidth), where current holds p[-1 ..] and
//                                   following holds p[kWidth - 1 ..]
//
// No #pragma once and no #include: it is meant to be compiled once per layer.

// Lane counts are 32 bits wide; a kernel sums them before they could wrap. A block of the
// fast kernel adds up to kInFlight / kCounts to a lane.
static_assert(kInFlight % kCounts == 0, "each count takes the same vectors");
constexpr std::int64_t kRoundBlocks = (std::int64_t{1} << 31) / (kInFlight / kCounts);

inline std::int64_t total(V counts)
{
    std::uint32_t lanes[kWidth];
    store(lanes, counts);
    std::int64_t sum = 0;
    for (std::uint32_t lane : lanes)
        sum += lane;
    return sum;
}

// A layer that counts into one integer.
inline std::int64_t total(std::int64_t count) { return count; }

inline V twist(V current, V next, V far)
{
    const V y = bitSelect(splat(kMtUpper), current, next);
    return bitXor(bitXor(far, shiftRight<1>(y)), ifOdd(next, splat(kMtMatrix)));
}

inline V temper(V y)
{
    y = bitXor(y, shiftRight<11>(y));
    y = bitXor(y, bitAnd(shiftLeft<7>(y), splat(kMtTemperB)));
    y = bitXor(y, bitAnd(shiftLeft<15>(y), splat(kMtTemperC)));
    return bitXor(y, shiftRight<18>(y));
}

// The words a vector count leaves over, one by one.
inline std::uint32_t temperWord(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & kMtTemperB;
    y ^= (y << 15) & kMtTemperC;
    return y ^ (y >> 18);
}

inline std::uint32_t twistWord(std::uint32_t current, std::uint32_t next, std::uint32_t far)
{
    const std::uint32_t y = (current & kMtUpper) | (next & kMtLower);
    return far ^ (y >> 1) ^ ((next & 1u) ? kMtMatrix : 0u);
}

// One lane at a time, as indexed loops: the compiler vectorises the second half (whose far
// words lie 227 behind) where a word carried from one step to the next would stop it.
inline void refillOneByOne(std::uint32_t *words)
{
    for (int i = 0; i < kMtSplit; ++i)
        words[i] = twistWord(words[i], words[i + 1], words[i + kMtShift]);
    for (int i = kMtSplit; i < kMtSize - 1; ++i)
        words[i] = twistWord(words[i], words[i + 1], words[i - kMtSplit]);
    words[kMtSize - 1] = twistWord(words[kMtSize - 1], words[0], words[kMtShift - 1]);
}

std::int64_t mtCount(const std::uint32_t *words, int begin, int end, std::uint32_t threshold);

// Lane counts of one round stay below 2^32: a block adds at most 624 / kWidth to a lane.
constexpr std::int64_t kMtRoundBlocks = std::int64_t{1} << 20;

// Regenerates the words `blocks` times, counting the tempered words below threshold if
// Counting. All blocks in one call: the constants are set up once, not once per 624 words.
template <bool Counting>
std::int64_t refill(std::uint32_t *words, std::int64_t blocks, std::uint32_t threshold)
{
    // One lane at a time the count is a loop of its own, which the compiler vectorises.
    if (kWidth == 1) {
        std::int64_t sum = 0;
        for (std::int64_t b = 0; b < blocks; ++b) {
            refillOneByOne(words);
            if (Counting)
                sum += mtCount(words, 0, kMtSize, threshold);
        }
        return sum;
    }
    const V limit = splat(threshold);
    std::int64_t sum = 0;
    for (std::int64_t left = blocks; left > 0;) {
        const std::int64_t round = left < kMtRoundBlocks ? left : kMtRoundBlocks;
        Count counts = zeroCount();
        for (std::int64_t b = 0; b < round; ++b) {
            // Stores only ever reach words already read: word i + 1 comes from the vector
            // loaded one step ahead. The last vector's following words are the mirror, new
            // word 0 on.
            V current = load(words);
            int i = 0;
            for (; i < kMtSplit; i += kWidth) {
                const V following = load(words + i + kWidth);
                const V fresh = twist(current, nextWords(current, following, words + i + 1),
                                      load(words + i + kMtShift));
                store(words + i, fresh);
                if (i == 0)
                    store(words + kMtSize, fresh);
                if (Counting)
                    counts = countBelow(counts, temper(fresh), limit);
                current = following;
            }
            for (; i < kMtSize; i += kWidth) {
                const V following = load(words + i + kWidth);
                const V fresh = twist(current, nextWords(current, following, words + i + 1),
                                      load(words + i - kMtSplit));
                store(words + i, fresh);
                if (Counting)
                    counts = countBelow(counts, temper(fresh), limit);
                current = following;
            }
        }
        if (Counting)
            sum += total(counts);
        left -= round;
    }
    return sum;
}

void mtRefill(std::uint32_t *words, std::int64_t blocks)
{
    refill<false>(words, blocks, 0);
}

std::int64_t mtRefillCount(std::uint32_t *words, std::int64_t blocks, std::uint32_t threshold)
{
    return refill<true>(words, blocks, threshold);
}

std::int64_t mtCount(const std::uint32_t *words, int begin, int end, std::uint32_t threshold)
{
    const V limit = splat(threshold);
    Count counts = zeroCount();
    int i = begin;
    for (; i + kWidth <= end; i += kWidth)
        counts = countBelow(counts, temper(load(words + i)), limit);
    std::int64_t sum = total(counts);
    for (; i < end; ++i)
        sum += temperWord(words[i]) < threshold;
    return sum;
}

// xoshiro128+ in every lane: result s0 + s3, then the state's xor-shift step. An output
// (the result's top 15 bits) below limit is a result of at most limit * 2^17 - 1, so the
// kernel counts the results above that instead: no shift for the output, the unit some
// processors have least of, and limit 32768 needs no 33rd bit. Streams generators (each
// kFastLanes lanes at streams[i]) are stepped side by side, each `blocks` times.
template <int Streams>
std::int64_t countStreams(std::uint32_t *const *streams, std::int64_t blocks, std::int32_t limit)
{
    constexpr int kVectors = kFastLanes / kWidth;
    static_assert(kVectors % kInFlight == 0, "whole groups of vectors");
    // Vectors stepped side by side, and the blocks after which their counts are summed.
    constexpr int kSteps = Streams * kInFlight;
    constexpr std::int64_t kStreamRound = kRoundBlocks / Streams;
    const V highestSuccess = splat((static_cast<std::uint32_t>(limit) << kFastOutputShift) - 1u);
    std::int64_t failures = 0;
    // The lanes are independent: each group of vectors runs through all the blocks alone.
    for (int group = 0; group < kVectors; group += kInFlight) {
        V s0[kSteps], s1[kSteps], s2[kSteps], s3[kSteps];
        for (int u = 0; u < kSteps; ++u) {
            const std::uint32_t *lanes = streams[u / kInFlight] + (group + u % kInFlight) * kWidth;
            s0[u] = load(lanes + 0 * kFastLanes);
            s1[u] = load(lanes + 1 * kFastLanes);
            s2[u] = load(lanes + 2 * kFastLanes);
            s3[u] = load(lanes + 3 * kFastLanes);
        }
        for (std::int64_t left = blocks; left > 0;) {
            const std::int64_t round = left < kStreamRound ? left : kStreamRound;
            Count counts[kCounts];
            for (Count &c : counts)
                c = zeroCount();
            for (std::int64_t b = 0; b < round; ++b) {
                for (int u = 0; u < kSteps; ++u) {
                    counts[u % kCounts] =
                        countBelow(counts[u % kCounts], highestSuccess, add(s0[u], s3[u]));
                    // s2 ^= s0; s3 ^= s1; s1 ^= s2; s0 ^= s3; s2 ^= t; s3 rotated.
                    const V t = shiftLeft<9>(s1[u]);
                    const V s3s1 = bitXor(s3[u], s1[u]);
                    if (kXor3) {
                        // Each updated word in its own register, as ternary logic writes it.
                        s1[u] = bitXor3(s1[u], s2[u], s0[u]);
                        s2[u] = bitXor3(s2[u], s0[u], t);
                    } else {
                        const V s2s0 = bitXor(s2[u], s0[u]);
                        s1[u] = bitXor(s1[u], s2s0);
                        s2[u] = bitXor(s2s0, t);
                    }
                    s0[u] = bitXor(s0[u], s3s1);
                    s3[u] = rotateLeft<11>(s3s1);
                }
            }
            for (Count c : counts)
                failures += total(c);
            left -= round;
        }
        for (int u = 0; u < kSteps; ++u) {
            std::uint32_t *lanes = streams[u / kInFlight] + (group + u % kInFlight) * kWidth;
            store(lanes + 0 * kFastLanes, s0[u]);
            store(lanes + 1 * kFastLanes, s1[u]);
            store(lanes + 2 * kFastLanes, s2[u]);
            store(lanes + 3 * kFastLanes, s3[u]);
        }
    }
    return limit == 0 ? 0 : Streams * blocks * kFastLanes - failures;
}

std::int64_t fastCount(std::uint32_t *state, std::int64_t blocks, std::int32_t limit)
{
    std::uint32_t *const streams[] = {state};
    return countStreams<1>(streams, blocks, limit);
}

std::int64_t fastCountPair(std::uint32_t *first, std::uint32_t *second, std::int64_t blocks,
                           std::int32_t limit)
{
    std::uint32_t *const streams[] = {first, second};
    return countStreams<2>(streams, blocks, limit);
}

const Kernels kKernels = {mtRefill, mtRefillCount, mtCount, fastCount,
                          kPairs ? fastCountPair : nullptr};
