// The fast generator on AVX-512 IFMA: its 52-bit state fits the 52-bit multiply-add, so
// one instruction steps eight states. The MT19937 kernels are the plain AVX-512 ones.

#include "trial_kernel_table.h"

// See trial_avx512.cpp: GCC 12's intrinsics warn about their own "undefined" vectors.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

namespace trialkernel {
namespace {

constexpr int kLanes = 8;
constexpr int kVectors = 8;
constexpr int kChunk = kLanes * kVectors;
constexpr LcgJumpTable<kChunk> kJumps = lcgJumpTable<kChunk>();

} // namespace

std::int64_t lcgCountIfma(std::uint64_t *state, std::int64_t n, std::uint64_t threshold)
{
    const std::uint64_t s = *state;
    std::uint64_t lanes[kChunk];
    for (int j = 0; j < kChunk; ++j)
        lanes[j] = (s * kJumps.jumps[j + 1].multiplier + kJumps.jumps[j + 1].increment) & kLcgMask;
    __m512i v[kVectors];
    for (int u = 0; u < kVectors; ++u)
        v[u] = _mm512_loadu_si512(lanes + kLanes * u);

    const __m512i limit = _mm512_set1_epi64(std::int64_t(threshold));
    const LcgJump step = kJumps.jumps[kChunk];
    const __m512i a = _mm512_set1_epi64(std::int64_t(step.multiplier));
    const __m512i c = _mm512_set1_epi64(std::int64_t(step.increment));
    const __m512i mask = _mm512_set1_epi64(std::int64_t(kLcgMask));
    const __m512i minusOne = _mm512_set1_epi64(-1);
    __m512i counts[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(),
                         _mm512_setzero_si512()};

    // Whole chunks but the last, which the scalar tail finishes (it holds 1 .. kChunk).
    const std::int64_t chunks = (n - 1) / kChunk;
    for (std::int64_t b = 0; b < chunks; ++b) {
        for (int u = 0; u < kVectors; ++u) {
            const __mmask8 isBelow = _mm512_cmplt_epu64_mask(v[u], limit);
            counts[u & 3] = _mm512_mask_sub_epi64(counts[u & 3], isBelow, counts[u & 3], minusOne);
            // c + the low 52 bits of a * s: below 2^53, so one mask reduces it.
            v[u] = _mm512_and_si512(_mm512_madd52lo_epu64(c, v[u], a), mask);
        }
    }
    const __m512i total = _mm512_add_epi64(_mm512_add_epi64(counts[0], counts[1]),
                                           _mm512_add_epi64(counts[2], counts[3]));
    std::int64_t count = _mm512_reduce_add_epi64(total);

    for (int u = 0; u < kVectors; ++u)
        _mm512_storeu_si512(lanes + kLanes * u, v[u]);
    const int tail = int(n - chunks * kChunk);
    for (int j = 0; j < tail; ++j)
        count += lanes[j] < threshold;
    *state = lanes[tail - 1];
    return count;
}

} // namespace trialkernel
