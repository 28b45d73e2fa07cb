#pragma once

// The per-instruction-set kernels behind RandomSource::countSuccesses. Kernel files are
// compiled with their own instruction-set flags, so this header must stay free of inline
// code that other files could share: only plain declarations and internal constants.

#include <cstdint>

namespace trialkernel {

constexpr int kMtSize = 624;
constexpr int kMtShift = 397;
// Words 0..226 of a regeneration read old word i + 397; the rest read new word i - 227.
constexpr int kMtSplit = kMtSize - kMtShift;
constexpr std::uint32_t kMtMatrix = 0x9908B0DFu;
constexpr std::uint32_t kMtUpper = 0x80000000u;
constexpr std::uint32_t kMtLower = 0x7FFFFFFFu;
constexpr std::uint32_t kMtTemperB = 0x9D2C5680u;
constexpr std::uint32_t kMtTemperC = 0xEFC60000u;

// The fast generator: an LCG modulo 2^52 (see RandomSource::fastState).
constexpr std::uint64_t kLcgMultiplier = 0xD76B7060344BDULL;
constexpr std::uint64_t kLcgIncrement = 0x57B7EF767814FULL;
constexpr std::uint64_t kLcgMask = (std::uint64_t{1} << 52) - 1;
// The fast output is the state's top 15 bits: k < K exactly when state < K << 37.
constexpr int kLcgOutputShift = 37;
// The state times 2^12 fills 64 bits: for it the generator needs no mask, since
// ((a * s + c) mod 2^52) * 2^12 = (a * s * 2^12 + c * 2^12) mod 2^64.
constexpr int kLcgScale = 12;

struct Kernels
{
    // Regenerates the 624 state words in place; words has room for 640 (the mirror).
    void (*mtRefill)(std::uint32_t *words);
    // Regenerates, then counts the tempered words below threshold (1 .. 2^32 - 1).
    std::int64_t (*mtRefillCount)(std::uint32_t *words, std::uint32_t threshold);
    // Counts the tempered words[begin, end) below threshold.
    std::int64_t (*mtCount)(const std::uint32_t *words, int begin, int end,
                            std::uint32_t threshold);
    // Steps the LCG n > 16 times, counting the new states below threshold; stores the last.
    std::int64_t (*lcgCount)(std::uint64_t *state, std::int64_t n, std::uint64_t threshold);
};

extern const Kernels kPlainKernels;
// The portable mtCount; also the last few words of the vector ones, which call it rather
// than include random_source.h for Mt19937::temper (its inline code would be shared).
std::int64_t mtCountScalar(const std::uint32_t *words, int begin, int end,
                           std::uint32_t threshold);
// The portable lcgCount; also the SSE2 path's, since SSE2 has no 64-bit multiply and
// scalar chains beat its emulation.
std::int64_t lcgCountScalar(std::uint64_t *state, std::int64_t n, std::uint64_t threshold);
#if defined(MIRELTA_X86_KERNELS)
extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;
extern const Kernels kAvx512IfmaKernels;
// The IFMA build of lcgCount (its own file, its own instruction set).
std::int64_t lcgCountIfma(std::uint64_t *state, std::int64_t n, std::uint64_t threshold);
#endif

} // namespace trialkernel

namespace {

// a and c of the LCG advanced by `steps` at once: s -> (a * s + c) mod 2^52.
struct LcgJump
{
    std::uint64_t multiplier;
    std::uint64_t increment;
};

constexpr LcgJump lcgJump(std::uint64_t steps)
{
    LcgJump result{1, 0};
    LcgJump power{trialkernel::kLcgMultiplier, trialkernel::kLcgIncrement};
    while (steps != 0) {
        if (steps & 1) {
            result.increment = result.increment * power.multiplier + power.increment;
            result.multiplier *= power.multiplier;
        }
        power.increment = power.increment * power.multiplier + power.increment;
        power.multiplier *= power.multiplier;
        steps >>= 1;
    }
    // Arithmetic modulo 2^64 is also right modulo 2^52.
    return {result.multiplier & trialkernel::kLcgMask, result.increment & trialkernel::kLcgMask};
}

// jumps[j] advances by j steps, for j = 0 .. N.
template <int N>
struct LcgJumpTable
{
    LcgJump jumps[N + 1];
};

template <int N>
constexpr LcgJumpTable<N> lcgJumpTable()
{
    LcgJumpTable<N> table{};
    for (int j = 0; j <= N; ++j)
        table.jumps[j] = lcgJump(static_cast<std::uint64_t>(j));
    return table;
}

} // namespace
