// The AVX2 layer: eight lanes.

#include "trial_kernel_table.h"

#include <immintrin.h>

namespace trialkernel {
namespace avx2 {

using V = __m256i;
constexpr int kWidth = 8;
constexpr int kInFlight = 2;

inline V load(const std::uint32_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
inline void store(std::uint32_t *p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }
inline V splat(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
inline V add(V a, V b) { return _mm256_add_epi32(a, b); }
inline V bitXor(V a, V b) { return _mm256_xor_si256(a, b); }
inline V bitAnd(V a, V b) { return _mm256_and_si256(a, b); }
inline V bitOr(V a, V b) { return _mm256_or_si256(a, b); }
template <int k> V shiftLeft(V a) { return _mm256_slli_epi32(a, k); }
template <int k> V shiftRight(V a) { return _mm256_srli_epi32(a, k); }
template <int k> V rotateLeft(V a) { return bitOr(shiftLeft<k>(a), shiftRight<32 - k>(a)); }
// A compare rather than shifts: some processors run vector shifts on one unit only.
inline V ifOdd(V selector, V value)
{
    const V one = splat(1);
    return bitAnd(_mm256_cmpeq_epi32(bitAnd(selector, one), one), value);
}
// Unsigned as a signed compare with the top bits flipped; a true lane is all ones, so
// subtracting it counts.
inline V countBelow(V counts, V a, V b)
{
    const V flip = splat(kMtUpper);
    return _mm256_sub_epi32(counts, _mm256_cmpgt_epi32(bitXor(b, flip), bitXor(a, flip)));
}
inline V nextWords(V, V, const std::uint32_t *p) { return load(p); }

#include "trial_kernel_generic.h"

} // namespace avx2
} // namespace trialkernel
