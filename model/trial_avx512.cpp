// The AVX-512 layer (F): sixteen lanes; compares go to a mask and a masked subtract counts.

#include "trial_kernel_table.h"

// GCC 12's AVX-512 shift and extract intrinsics start from a self-initialised
// "undefined" vector and warn about it wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

namespace trialkernel {
namespace avx512 {

using V = __m512i;
constexpr int kWidth = 16;
constexpr int kInFlight = 1;

inline V load(const std::uint32_t *p) { return _mm512_loadu_si512(p); }
inline void store(std::uint32_t *p, V v) { _mm512_storeu_si512(p, v); }
inline V splat(std::uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
inline V add(V a, V b) { return _mm512_add_epi32(a, b); }
inline V bitXor(V a, V b) { return _mm512_xor_si512(a, b); }
inline V bitAnd(V a, V b) { return _mm512_and_si512(a, b); }
inline V bitOr(V a, V b) { return _mm512_or_si512(a, b); }
template <int k> V shiftLeft(V a) { return _mm512_slli_epi32(a, k); }
template <int k> V shiftRight(V a) { return _mm512_srli_epi32(a, k); }
template <int k> V rotateLeft(V a) { return _mm512_rol_epi32(a, k); }
inline V ifOdd(V selector, V value)
{
    return _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(selector, splat(1)), value);
}
inline V countBelow(V counts, V a, V b)
{
    return _mm512_mask_sub_epi32(counts, _mm512_cmplt_epu32_mask(a, b), counts, splat(0xFFFFFFFFu));
}
// Saves a load that would straddle two cache lines.
inline V nextWords(V current, V following, const std::uint32_t *)
{
    return _mm512_alignr_epi32(following, current, 1);
}

#include "trial_kernel_generic.h"

} // namespace avx512
} // namespace trialkernel
