// The x86-64 layers, one for each build of this file: MIRELTA_X86_BITS 128 (SSE2, the
// x86-64 baseline), 256 (AVX2) or 512 (AVX-512 F and BW). Their intrinsics differ by prefix
// and suffix only, but for what AVX-512 does in one instruction: compares into masks,
// rotates, three-way logic, and word i + 1 from two vectors already loaded.

#include "trial_kernel_table.h"

// GCC 12's AVX-512 shift and extract intrinsics start from a self-initialised
// "undefined" vector and warn about it wherever they are inlined.
#if MIRELTA_X86_BITS == 512 && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#if MIRELTA_X86_BITS == 128
#define MIRELTA_LAYER sse2
#define MIRELTA_X86(op) _mm_##op
#define MIRELTA_X86_SI(op) _mm_##op##_si128
#define MIRELTA_X86_VECTOR __m128i
#elif MIRELTA_X86_BITS == 256
#define MIRELTA_LAYER avx2
#define MIRELTA_X86(op) _mm256_##op
#define MIRELTA_X86_SI(op) _mm256_##op##_si256
#define MIRELTA_X86_VECTOR __m256i
#elif MIRELTA_X86_BITS == 512
#define MIRELTA_LAYER avx512
#define MIRELTA_X86(op) _mm512_##op
#define MIRELTA_X86_SI(op) _mm512_##op##_si512
#define MIRELTA_X86_VECTOR __m512i
#else
#error "MIRELTA_X86_BITS must be 128, 256 or 512"
#endif

namespace trialkernel {
namespace MIRELTA_LAYER {

using V = MIRELTA_X86_VECTOR;
constexpr int kWidth = MIRELTA_X86_BITS / 32;
// All sixteen fast lanes side by side: four vectors on SSE2 (a few spills, yet a tenth
// quicker than two at a time on a Zen 5), two on AVX2, one on AVX-512.
constexpr int kInFlight = kFastLanes / kWidth;
// One count for all of them: a chain of kInFlight subtracts per block is still shorter than
// the generators' work, and more counts only made GCC copy each one at every step.
constexpr int kCounts = 1;
// One vector of AVX-512 holds all sixteen lanes and leaves most of the 32 registers free: a
// second generator beside it hides the latency of the first's chain.
constexpr bool kPairs = kWidth == 16;

inline V load(const std::uint32_t *p) { return MIRELTA_X86_SI(loadu)(reinterpret_cast<const V *>(p)); }
inline void store(std::uint32_t *p, V v) { MIRELTA_X86_SI(storeu)(reinterpret_cast<V *>(p), v); }
inline V splat(std::uint32_t x) { return MIRELTA_X86(set1_epi32)(static_cast<int>(x)); }
inline V add(V a, V b) { return MIRELTA_X86(add_epi32)(a, b); }
inline V bitXor(V a, V b) { return MIRELTA_X86_SI(xor)(a, b); }
inline V bitAnd(V a, V b) { return MIRELTA_X86_SI(and)(a, b); }
inline V bitOr(V a, V b) { return MIRELTA_X86_SI(or)(a, b); }
template <int k> V shiftLeft(V a) { return MIRELTA_X86(slli_epi32)(a, k); }
template <int k> V shiftRight(V a) { return MIRELTA_X86(srli_epi32)(a, k); }

#if MIRELTA_X86_BITS == 512
template <int k> V rotateLeft(V a) { return _mm512_rol_epi32(a, k); }
// Ternary logic: bit i of the constant is the result for a, b, c = bits 2, 1, 0 of i.
constexpr bool kXor3 = true;
inline V bitXor3(V a, V b, V c) { return _mm512_ternarylogic_epi32(a, b, c, 0x96); }
inline V bitSelect(V mask, V a, V b) { return _mm512_ternarylogic_epi32(a, b, mask, 0xE4); }
inline V ifOdd(V selector, V value)
{
    return _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(selector, splat(1)), value);
}
// The compare's mask counted into a scalar sum: a merge-masked subtract into a vector of
// counts would put a register copy on the count's loop-carried chain (GCC 12), and with
// all sixteen lanes in one vector nothing else hides it.
using Count = std::int64_t;
inline Count zeroCount() { return 0; }
inline Count countBelow(Count counts, V a, V b)
{
    return counts + __builtin_popcount(static_cast<unsigned>(_mm512_cmplt_epu32_mask(a, b)));
}
// Saves a load that would straddle two cache lines.
inline V nextWords(V current, V following, const std::uint32_t *)
{
    return _mm512_alignr_epi32(following, current, 1);
}
#else
template <int k> V rotateLeft(V a) { return bitOr(shiftLeft<k>(a), shiftRight<32 - k>(a)); }
constexpr bool kXor3 = false;
inline V bitXor3(V a, V b, V c) { return bitXor(bitXor(a, b), c); }
inline V bitSelect(V mask, V a, V b) { return bitOr(bitAnd(a, mask), MIRELTA_X86_SI(andnot)(mask, b)); }
// A compare rather than shifts: some processors run vector shifts on one unit only.
inline V ifOdd(V selector, V value)
{
    const V one = splat(1);
    return bitAnd(MIRELTA_X86(cmpeq_epi32)(bitAnd(selector, one), one), value);
}
// Unsigned as a signed compare with the top bits flipped; a true lane is all ones, so
// subtracting it counts.
using Count = V;
inline Count zeroCount() { return splat(0); }
inline Count countBelow(Count counts, V a, V b)
{
    const V flip = splat(kMtUpper);
    return MIRELTA_X86(sub_epi32)(counts, MIRELTA_X86(cmpgt_epi32)(bitXor(b, flip), bitXor(a, flip)));
}
inline V nextWords(V, V, const std::uint32_t *p) { return load(p); }
#endif

#include "trial_kernel_generic.h"

} // namespace MIRELTA_LAYER
} // namespace trialkernel
