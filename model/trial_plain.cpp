// The portable layers: one lane per element (the reference, and the path wherever nothing
// better is built), and sixteen lanes in the compiler's generic vectors, the widest
// vector's algorithm on any machine.

#include "trial_kernel_table.h"

namespace trialkernel {
namespace plain {

using V = std::uint32_t;
constexpr int kWidth = 1;
// All sixteen lanes: the compiler vectorises them where it can.
constexpr int kInFlight = 16;

inline V load(const std::uint32_t *p) { return *p; }
inline void store(std::uint32_t *p, V v) { *p = v; }
inline V splat(std::uint32_t x) { return x; }
inline V add(V a, V b) { return a + b; }
inline V bitXor(V a, V b) { return a ^ b; }
inline V bitAnd(V a, V b) { return a & b; }
inline V bitOr(V a, V b) { return a | b; }
template <int k> V shiftLeft(V a) { return a << k; }
template <int k> V shiftRight(V a) { return a >> k; }
template <int k> V rotateLeft(V a) { return (a << k) | (a >> (32 - k)); }
inline V ifOdd(V selector, V value) { return value & (0u - (selector & 1u)); }
inline V countBelow(V counts, V a, V b) { return counts + (a < b); }
inline V nextWords(V, V following, const std::uint32_t *) { return following; }

#include "trial_kernel_generic.h"

} // namespace plain

namespace wide {

// The vectors never cross this file's boundary, so how another build would pass them
// does not matter.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// GCC's and Clang's generic vectors: the compiler maps them onto whatever the target has.
using V = std::uint32_t __attribute__((vector_size(64)));
constexpr int kWidth = 16;
constexpr int kInFlight = 1;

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
// Compares give all ones where true.
inline V ifOdd(V selector, V value) { return value & V((selector & 1u) != 0u); }
inline V countBelow(V counts, V a, V b) { return counts - V(a < b); }
// Word i + 1 from the vector of words i and the next one, as AVX-512 and NEON take it.
inline V nextWords(V current, V following, const std::uint32_t *)
{
    return __builtin_shufflevector(current, following, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                   13, 14, 15, 16);
}

#include "trial_kernel_generic.h"

} // namespace wide
} // namespace trialkernel
