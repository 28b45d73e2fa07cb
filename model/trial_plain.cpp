// The portable layers: one lane per element (the reference, and the path wherever nothing
// better is built), and sixteen lanes in plain arrays, the widest vector's algorithm on
// any machine.

#include "trial_kernel_table.h"

namespace trialkernel {
namespace plain {

using V = std::uint32_t;
constexpr int kWidth = 1;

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
inline V countBelowSmall(V counts, V a, V b) { return counts + (a < b); }
inline V nextWords(V, V following, const std::uint32_t *) { return following; }

#include "trial_kernel_generic.h"

} // namespace plain

namespace wide {

struct V
{
    std::uint32_t lane[16];
};
constexpr int kWidth = 16;

template <typename F>
V eachLane(V a, V b, F f)
{
    V r;
    for (int j = 0; j < kWidth; ++j)
        r.lane[j] = f(a.lane[j], b.lane[j]);
    return r;
}

inline V load(const std::uint32_t *p)
{
    V r;
    for (int j = 0; j < kWidth; ++j)
        r.lane[j] = p[j];
    return r;
}
inline void store(std::uint32_t *p, V v)
{
    for (int j = 0; j < kWidth; ++j)
        p[j] = v.lane[j];
}
inline V splat(std::uint32_t x) { return eachLane({}, {}, [x](std::uint32_t, std::uint32_t) { return x; }); }
inline V add(V a, V b) { return eachLane(a, b, [](std::uint32_t x, std::uint32_t y) { return x + y; }); }
inline V bitXor(V a, V b) { return eachLane(a, b, [](std::uint32_t x, std::uint32_t y) { return x ^ y; }); }
inline V bitAnd(V a, V b) { return eachLane(a, b, [](std::uint32_t x, std::uint32_t y) { return x & y; }); }
inline V bitOr(V a, V b) { return eachLane(a, b, [](std::uint32_t x, std::uint32_t y) { return x | y; }); }
template <int k> V shiftLeft(V a) { return eachLane(a, a, [](std::uint32_t x, std::uint32_t) { return x << k; }); }
template <int k> V shiftRight(V a) { return eachLane(a, a, [](std::uint32_t x, std::uint32_t) { return x >> k; }); }
template <int k> V rotateLeft(V a) { return bitOr(shiftLeft<k>(a), shiftRight<32 - k>(a)); }
inline V ifOdd(V selector, V value)
{
    return eachLane(selector, value, [](std::uint32_t s, std::uint32_t v) { return v & (0u - (s & 1u)); });
}
inline V countBelow(V counts, V a, V b)
{
    V below = eachLane(a, b, [](std::uint32_t x, std::uint32_t y) { return std::uint32_t(x < y); });
    return add(counts, below);
}
inline V countBelowSmall(V counts, V a, V b) { return countBelow(counts, a, b); }
// Word i + 1 from the vector of words i and the next one, as AVX-512 and NEON take it.
inline V nextWords(V current, V following, const std::uint32_t *)
{
    V r;
    for (int j = 0; j + 1 < kWidth; ++j)
        r.lane[j] = current.lane[j + 1];
    r.lane[kWidth - 1] = following.lane[0];
    return r;
}

#include "trial_kernel_generic.h"

} // namespace wide
} // namespace trialkernel
