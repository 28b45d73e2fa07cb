// AVX-512 kernels (F, BW, DQ, VL): sixteen MT words or eight LCG states per vector;
// compares go to a mask, and a masked subtract counts.

#include "trial_kernel_table.h"

// GCC 12's AVX-512 shift and extract intrinsics start from a self-initialised
// "undefined" vector and warn about it wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

namespace trialkernel {
namespace {

constexpr int kWords = 16;

__m512i twist(__m512i current, __m512i next, __m512i far)
{
    const __m512i y = _mm512_or_si512(_mm512_and_si512(current, _mm512_set1_epi32(int(kMtUpper))),
                                      _mm512_and_si512(next, _mm512_set1_epi32(int(kMtLower))));
    const __m512i shifted = _mm512_xor_si512(far, _mm512_srli_epi32(y, 1));
    const __mmask16 odd = _mm512_test_epi32_mask(next, _mm512_set1_epi32(1));
    return _mm512_mask_xor_epi32(shifted, odd, shifted, _mm512_set1_epi32(int(kMtMatrix)));
}

__m512i temper(__m512i y)
{
    y = _mm512_xor_si512(y, _mm512_srli_epi32(y, 11));
    y = _mm512_xor_si512(
        y, _mm512_and_si512(_mm512_slli_epi32(y, 7), _mm512_set1_epi32(int(kMtTemperB))));
    y = _mm512_xor_si512(
        y, _mm512_and_si512(_mm512_slli_epi32(y, 15), _mm512_set1_epi32(int(kMtTemperC))));
    return _mm512_xor_si512(y, _mm512_srli_epi32(y, 18));
}

// One more in every lane whose tempered word is below the threshold.
__m512i countBelow(__m512i counts, __m512i words, __m512i threshold)
{
    const __mmask16 isBelow = _mm512_cmplt_epu32_mask(temper(words), threshold);
    return _mm512_mask_sub_epi32(counts, isBelow, counts, _mm512_set1_epi32(-1));
}

std::int64_t laneSum32(__m512i counts)
{
    // Lanes hold at most 39 each: no overflow in the 32-bit sum.
    return _mm512_reduce_add_epi32(counts);
}

__m512i load(const std::uint32_t *p)
{
    return _mm512_loadu_si512(p);
}

void store(std::uint32_t *p, __m512i v)
{
    _mm512_storeu_si512(p, v);
}

template <bool Count>
std::int64_t refill(std::uint32_t *words, std::uint32_t threshold)
{
    const __m512i limit = _mm512_set1_epi32(int(threshold));
    __m512i counts = _mm512_setzero_si512();
    // Word i + 1 comes from the current and the next vector of old words, which saves
    // a load that would straddle two cache lines.
    __m512i current = load(words);
    int i = 0;
    for (; i < kMtSplit; i += kWords) {
        const __m512i following = load(words + i + kWords);
        const __m512i next = _mm512_alignr_epi32(following, current, 1);
        const __m512i fresh = twist(current, next, load(words + i + kMtShift));
        store(words + i, fresh);
        if (i == 0)
            store(words + kMtSize, fresh);
        if (Count)
            counts = countBelow(counts, fresh, limit);
        current = following;
    }
    for (; i < kMtSize; i += kWords) {
        // The last vector's following words start with the mirror: new word 0.
        const __m512i following = load(words + i + kWords);
        const __m512i next = _mm512_alignr_epi32(following, current, 1);
        const __m512i fresh = twist(current, next, load(words + i - kMtSplit));
        store(words + i, fresh);
        if (Count)
            counts = countBelow(counts, fresh, limit);
        current = following;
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
    const __m512i limit = _mm512_set1_epi32(int(threshold));
    __m512i counts = _mm512_setzero_si512();
    int i = begin;
    for (; i + kWords <= end; i += kWords)
        counts = countBelow(counts, load(words + i), limit);
    if (i < end) {
        // The last few words through a mask: nothing is read past end.
        const __mmask16 rest = static_cast<__mmask16>((1u << (end - i)) - 1);
        const __m512i w = _mm512_maskz_loadu_epi32(rest, words + i);
        const __mmask16 isBelow = _mm512_mask_cmplt_epu32_mask(rest, temper(w), limit);
        counts = _mm512_mask_sub_epi32(counts, isBelow, counts, _mm512_set1_epi32(-1));
    }
    return laneSum32(counts);
}

constexpr int kLanes = 8;
// Enough independent chains to cover the multiplication's latency.
constexpr int kVectors = 16;
constexpr int kChunk = kLanes * kVectors;
constexpr LcgJumpTable<kChunk> kJumps = lcgJumpTable<kChunk>();

std::int64_t lcgCount(std::uint64_t *state, std::int64_t n, std::uint64_t threshold)
{
    const std::uint64_t s = *state;
    std::uint64_t lanes[kChunk];
    for (int j = 0; j < kChunk; ++j)
        lanes[j] = ((s * kJumps.jumps[j + 1].multiplier + kJumps.jumps[j + 1].increment) & kLcgMask)
            << kLcgScale;
    __m512i v[kVectors];
    for (int u = 0; u < kVectors; ++u)
        v[u] = _mm512_loadu_si512(lanes + kLanes * u);

    const __m512i limit = _mm512_set1_epi64(std::int64_t(threshold << kLcgScale));
    const LcgJump step = kJumps.jumps[kChunk];
    const __m512i a = _mm512_set1_epi64(std::int64_t(step.multiplier));
    const __m512i c = _mm512_set1_epi64(std::int64_t(step.increment << kLcgScale));
    const __m512i minusOne = _mm512_set1_epi64(-1);
    __m512i counts[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(),
                         _mm512_setzero_si512()};

    // Whole chunks but the last, which the scalar tail finishes (it holds 1 .. kChunk).
    const std::int64_t chunks = (n - 1) / kChunk;
    for (std::int64_t b = 0; b < chunks; ++b) {
        for (int u = 0; u < kVectors; ++u) {
            const __mmask8 isBelow = _mm512_cmplt_epu64_mask(v[u], limit);
            counts[u & 3] = _mm512_mask_sub_epi64(counts[u & 3], isBelow, counts[u & 3], minusOne);
            v[u] = _mm512_add_epi64(_mm512_mullo_epi64(v[u], a), c);
        }
    }
    const __m512i total = _mm512_add_epi64(_mm512_add_epi64(counts[0], counts[1]),
                                           _mm512_add_epi64(counts[2], counts[3]));
    std::int64_t count = _mm512_reduce_add_epi64(total);

    for (int u = 0; u < kVectors; ++u)
        _mm512_storeu_si512(lanes + kLanes * u, v[u]);
    const int tail = int(n - chunks * kChunk);
    for (int j = 0; j < tail; ++j)
        count += lanes[j] < (threshold << kLcgScale);
    *state = lanes[tail - 1] >> kLcgScale;
    return count;
}

} // namespace

const Kernels kAvx512Kernels = {mtRefill, mtRefillCount, mtCount, lcgCount};
const Kernels kAvx512IfmaKernels = {mtRefill, mtRefillCount, mtCount, lcgCountIfma};

} // namespace trialkernel
