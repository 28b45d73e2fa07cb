// AVX2 kernels: eight MT words or four LCG states per vector.

#include "trial_kernel_table.h"

#include <immintrin.h>

namespace trialkernel {
namespace {

constexpr int kWords = 8;

__m256i twist(__m256i current, __m256i next, __m256i far)
{
    const __m256i y = _mm256_or_si256(_mm256_and_si256(current, _mm256_set1_epi32(int(kMtUpper))),
                                      _mm256_and_si256(next, _mm256_set1_epi32(int(kMtLower))));
    // All ones where the next word is odd.
    const __m256i odd = _mm256_srai_epi32(_mm256_slli_epi32(next, 31), 31);
    return _mm256_xor_si256(_mm256_xor_si256(far, _mm256_srli_epi32(y, 1)),
                            _mm256_and_si256(odd, _mm256_set1_epi32(int(kMtMatrix))));
}

__m256i temper(__m256i y)
{
    y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 11));
    y = _mm256_xor_si256(
        y, _mm256_and_si256(_mm256_slli_epi32(y, 7), _mm256_set1_epi32(int(kMtTemperB))));
    y = _mm256_xor_si256(
        y, _mm256_and_si256(_mm256_slli_epi32(y, 15), _mm256_set1_epi32(int(kMtTemperC))));
    return _mm256_xor_si256(y, _mm256_srli_epi32(y, 18));
}

// Unsigned w < threshold as a signed compare of both with the top bit flipped:
// all ones where true, so subtracting it counts.
__m256i below(__m256i words, __m256i flippedThreshold)
{
    return _mm256_cmpgt_epi32(flippedThreshold,
                              _mm256_xor_si256(words, _mm256_set1_epi32(INT32_MIN)));
}

std::int64_t laneSum32(__m256i counts)
{
    std::uint32_t lanes[kWords];
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(lanes), counts);
    std::int64_t sum = 0;
    for (std::uint32_t lane : lanes)
        sum += lane;
    return sum;
}

__m256i load(const std::uint32_t *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

void store(std::uint32_t *p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
}

template <bool Count>
std::int64_t refill(std::uint32_t *words, std::uint32_t threshold)
{
    const __m256i flipped = _mm256_set1_epi32(int(threshold ^ kMtUpper));
    __m256i counts = _mm256_setzero_si256();
    int i = 0;
    for (; i < kMtSplit; i += kWords) {
        const __m256i fresh = twist(load(words + i), load(words + i + 1), load(words + i + kMtShift));
        store(words + i, fresh);
        if (i == 0)
            store(words + kMtSize, fresh);
        if (Count)
            counts = _mm256_sub_epi32(counts, below(temper(fresh), flipped));
    }
    for (; i < kMtSize; i += kWords) {
        const __m256i fresh = twist(load(words + i), load(words + i + 1), load(words + i - kMtSplit));
        store(words + i, fresh);
        if (Count)
            counts = _mm256_sub_epi32(counts, below(temper(fresh), flipped));
    }
    return Count ? laneSum32(counts) : 0;
}

void mtRefill(std::uint32_t *words)
{
    refill<false>(words, 0);
}

std::int64_t mtRefillCount(std::uint32_t *words, std::uint32_t threshold)
{
    return refill<true>(words, threshold);
}

std::int64_t mtCount(const std::uint32_t *words, int begin, int end, std::uint32_t threshold)
{
    const __m256i flipped = _mm256_set1_epi32(int(threshold ^ kMtUpper));
    __m256i counts = _mm256_setzero_si256();
    int i = begin;
    for (; i + kWords <= end; i += kWords)
        counts = _mm256_sub_epi32(counts, below(temper(load(words + i)), flipped));
    return laneSum32(counts) + mtCountScalar(words, i, end, threshold);
}

constexpr int kLanes = 4;
constexpr int kVectors = 8;
constexpr int kChunk = kLanes * kVectors;
constexpr LcgJumpTable<kChunk> kJumps = lcgJumpTable<kChunk>();

// s * a mod 2^64 from 32 x 32 -> 64 bit products.
__m256i multiply(__m256i s, __m256i aLow, __m256i aHigh)
{
    const __m256i low = _mm256_mul_epu32(s, aLow);
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(s, 32), aLow),
                                           _mm256_mul_epu32(s, aHigh));
    return _mm256_add_epi64(low, _mm256_slli_epi64(cross, 32));
}

std::int64_t lcgCount(std::uint64_t *state, std::int64_t n, std::uint64_t threshold)
{
    const std::uint64_t s = *state;
    std::uint64_t lanes[kChunk];
    for (int j = 0; j < kChunk; ++j)
        lanes[j] = ((s * kJumps.jumps[j + 1].multiplier + kJumps.jumps[j + 1].increment) & kLcgMask)
            << kLcgScale;
    __m256i v[kVectors];
    for (int u = 0; u < kVectors; ++u)
        v[u] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(lanes + kLanes * u));

    const __m256i sign = _mm256_set1_epi64x(INT64_MIN);
    const __m256i flipped =
        _mm256_set1_epi64x(std::int64_t((threshold << kLcgScale) ^ (std::uint64_t{1} << 63)));
    const LcgJump step = kJumps.jumps[kChunk];
    const __m256i aLow = _mm256_set1_epi64x(std::int64_t(step.multiplier & 0xFFFFFFFFu));
    const __m256i aHigh = _mm256_set1_epi64x(std::int64_t(step.multiplier >> 32));
    const __m256i c = _mm256_set1_epi64x(std::int64_t(step.increment << kLcgScale));
    __m256i counts[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};

    // Whole chunks but the last, which the scalar tail finishes (it holds 1 .. kChunk).
    const std::int64_t chunks = (n - 1) / kChunk;
    for (std::int64_t b = 0; b < chunks; ++b) {
        for (int u = 0; u < kVectors; ++u) {
            const __m256i isBelow = _mm256_cmpgt_epi64(flipped, _mm256_xor_si256(v[u], sign));
            counts[u & 1] = _mm256_sub_epi64(counts[u & 1], isBelow);
            v[u] = _mm256_add_epi64(multiply(v[u], aLow, aHigh), c);
        }
    }
    std::uint64_t sums[kLanes];
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(sums), _mm256_add_epi64(counts[0], counts[1]));
    std::int64_t count = std::int64_t(sums[0] + sums[1] + sums[2] + sums[3]);

    for (int u = 0; u < kVectors; ++u)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(lanes + kLanes * u), v[u]);
    const int tail = int(n - chunks * kChunk);
    for (int j = 0; j < tail; ++j)
        count += lanes[j] < (threshold << kLcgScale);
    *state = lanes[tail - 1] >> kLcgScale;
    return count;
}

} // namespace

const Kernels kAvx2Kernels = {mtRefill, mtRefillCount, mtCount, lcgCount};

} // namespace trialkernel
