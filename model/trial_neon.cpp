// The NEON layer (arm64): four lanes.

#include "trial_kernel_table.h"

#include <arm_neon.h>

namespace trialkernel {
namespace neon {

using V = uint32x4_t;
constexpr int kWidth = 4;
constexpr int kInFlight = 4;
// One count for the four vectors: with one each, GCC kept one of them on the stack.
constexpr int kCounts = 1;
constexpr bool kPairs = false;

inline V load(const std::uint32_t *p) { return vld1q_u32(p); }
inline void store(std::uint32_t *p, V v) { vst1q_u32(p, v); }
inline V splat(std::uint32_t x) { return vdupq_n_u32(x); }
inline V add(V a, V b) { return vaddq_u32(a, b); }
inline V bitXor(V a, V b) { return veorq_u32(a, b); }
inline V bitAnd(V a, V b) { return vandq_u32(a, b); }
inline V bitOr(V a, V b) { return vorrq_u32(a, b); }
template <int k> V shiftLeft(V a) { return vshlq_n_u32(a, k); }
template <int k> V shiftRight(V a) { return vshrq_n_u32(a, k); }
// Shift left, then insert the bits that fell out from the right.
template <int k> V rotateLeft(V a) { return vsriq_n_u32(vshlq_n_u32(a, k), a, 32 - k); }
constexpr bool kXor3 = false;
inline V bitXor3(V a, V b, V c) { return veorq_u32(a, veorq_u32(b, c)); }
// Bitwise select: mask's ones from a, the rest from b.
inline V bitSelect(V mask, V a, V b) { return vbslq_u32(mask, a, b); }
inline V ifOdd(V selector, V value) { return vandq_u32(vtstq_u32(selector, splat(1)), value); }
// A true lane is all ones, so subtracting it counts.
using Count = V;
inline Count zeroCount() { return splat(0); }
inline Count countBelow(Count counts, V a, V b) { return vsubq_u32(counts, vcltq_u32(a, b)); }
inline V nextWords(V current, V following, const std::uint32_t *) { return vextq_u32(current, following, 1); }

#include "trial_kernel_generic.h"

} // namespace neon
} // namespace trialkernel
