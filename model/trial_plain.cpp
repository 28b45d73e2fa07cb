// Portable kernels: the only path off x86-64, and the scalar reference for the others.

#include "random_source.h"
#include "trial_kernel_table.h"

namespace trialkernel {
namespace {

std::uint32_t twist(std::uint32_t current, std::uint32_t next, std::uint32_t far)
{
    const std::uint32_t y = (current & kMtUpper) | (next & kMtLower);
    return far ^ (y >> 1) ^ ((next & 1u) ? kMtMatrix : 0u);
}

void mtRefill(std::uint32_t *words)
{
    for (int i = 0; i < kMtSplit; ++i)
        words[i] = twist(words[i], words[i + 1], words[i + kMtShift]);
    for (int i = kMtSplit; i < kMtSize - 1; ++i)
        words[i] = twist(words[i], words[i + 1], words[i - kMtSplit]);
    words[kMtSize - 1] = twist(words[kMtSize - 1], words[0], words[kMtShift - 1]);
}

std::int64_t mtRefillCount(std::uint32_t *words, std::uint32_t threshold)
{
    mtRefill(words);
    return mtCountScalar(words, 0, kMtSize, threshold);
}

} // namespace

std::int64_t mtCountScalar(const std::uint32_t *words, int begin, int end,
                           std::uint32_t threshold)
{
    std::int64_t count = 0;
    for (int i = begin; i < end; ++i)
        count += Mt19937::temper(words[i]) < threshold;
    return count;
}

// Four interleaved chains, each stepping four states at a time, so the multiplications
// do not wait on one another. The chains run on the state times 2^12, for which the
// generator is a plain LCG modulo 2^64 with increment c * 2^12: no masking per step.
std::int64_t lcgCountScalar(std::uint64_t *state, std::int64_t n, std::uint64_t threshold)
{
    constexpr LcgJump one = lcgJump(1);
    constexpr LcgJump four = lcgJump(4);
    constexpr std::uint64_t oneIncrement = one.increment << kLcgScale;
    constexpr std::uint64_t fourIncrement = four.increment << kLcgScale;
    const std::uint64_t limit = threshold << kLcgScale;
    std::uint64_t t = *state << kLcgScale;
    std::int64_t count = 0;
    std::int64_t i = 0;
    if (n >= 8) {
        std::uint64_t t0 = t * one.multiplier + oneIncrement;
        std::uint64_t t1 = t0 * one.multiplier + oneIncrement;
        std::uint64_t t2 = t1 * one.multiplier + oneIncrement;
        std::uint64_t t3 = t2 * one.multiplier + oneIncrement;
        std::int64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (; i + 4 <= n; i += 4) {
            c0 += t0 < limit;
            c1 += t1 < limit;
            c2 += t2 < limit;
            c3 += t3 < limit;
            t = t3;
            t0 = t0 * four.multiplier + fourIncrement;
            t1 = t1 * four.multiplier + fourIncrement;
            t2 = t2 * four.multiplier + fourIncrement;
            t3 = t3 * four.multiplier + fourIncrement;
        }
        count = c0 + c1 + c2 + c3;
    }
    for (; i < n; ++i) {
        t = t * one.multiplier + oneIncrement;
        count += t < limit;
    }
    *state = t >> kLcgScale;
    return count;
}

const Kernels kPlainKernels = {mtRefill, mtRefillCount, mtCountScalar, lcgCountScalar};

} // namespace trialkernel
