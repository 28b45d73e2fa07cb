// The portable layers, one for each build of this file, in GCC's and Clang's generic
// vectors, which the compiler maps onto whatever the target has: MIRELTA_PORTABLE_LANES 1
// (plain: the path wherever nothing better is built) or 16 (wide: the widest vector's
// algorithm, word i + 1 by a shuffle as AVX-512 and NEON take it, on any machine).

#include "trial_kernel_table.h"

#include <type_traits>
#include <utility>

#if MIRELTA_PORTABLE_LANES == 1
#define MIRELTA_LAYER plain
#elif MIRELTA_PORTABLE_LANES == 16
#define MIRELTA_LAYER wide
#else
#error "MIRELTA_PORTABLE_LANES must be 1 or 16"
#endif

namespace trialkernel {
namespace MIRELTA_LAYER {

constexpr int kWidth = MIRELTA_PORTABLE_LANES;
// A single lane as a plain integer: the compiler schedules those better than one-lane vectors.
using V = std::conditional_t<kWidth == 1, std::uint32_t,
                             std::uint32_t __attribute__((vector_size(4 * kWidth)))>;
// One lane at a time, all sixteen side by side: the compiler vectorises what it can.
constexpr int kInFlight = kWidth == 1 ? 16 : 1;
// A count per lane, so that the compiler can vectorise the lanes, counts and all.
constexpr int kCounts = kInFlight;
// The wide layer pairs generators as AVX-512 does, so that any machine tests the pairing.
constexpr bool kPairs = kWidth == 16;

inline V load(const std::uint32_t *p)
{
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline void store(std::uint32_t *p, V v) { __builtin_memcpy(p, &v, sizeof v); }
inline V splat(std::uint32_t x) { return V{} + x; }
inline V add(V a, V b) { return a + b; }
inline V bitXor(V a, V b) { return a ^ b; }
inline V bitAnd(V a, V b) { return a & b; }
inline V bitOr(V a, V b) { return a | b; }
template <int k> V shiftLeft(V a) { return a << k; }
template <int k> V shiftRight(V a) { return a >> k; }
template <int k> V rotateLeft(V a) { return (a << k) | (a >> (32 - k)); }
constexpr bool kXor3 = false;
inline V bitXor3(V a, V b, V c) { return a ^ (b ^ c); }
inline V bitSelect(V mask, V a, V b) { return (a & mask) | (b & ~mask); }
// All ones where odd, for integers and vectors alike.
inline V ifOdd(V selector, V value) { return value & (V{} - (selector & 1u)); }
// A true compare is 1 for an integer, all ones for a vector: its low bit counts.
using Count = V;
inline Count zeroCount() { return splat(0); }
inline Count countBelow(Count counts, V a, V b) { return counts + (V(a < b) & 1u); }

inline std::uint32_t shiftedIn(std::uint32_t, std::uint32_t following, std::index_sequence<0>)
{
    return following;
}
template <std::size_t... I>
V shiftedIn(V current, V following, std::index_sequence<I...>)
{
    return __builtin_shufflevector(current, following, (I + 1)...);
}
inline V nextWords(V current, V following, const std::uint32_t *)
{
    return shiftedIn(current, following, std::make_index_sequence<kWidth>());
}

#include "trial_kernel_generic.h"

} // namespace MIRELTA_LAYER
} // namespace trialkernel
