#pragma once

// The kernels behind RandomSource::countSuccesses, one table per primitive layer. Every
// layer's table is the one generic kernel (trial_kernel_generic.h) compiled over that
// layer's primitives, in a namespace of its own: kernel files get their own instruction-set
// flags, so nothing of theirs may share a name with code built for another set. This header
// therefore holds only plain declarations and constants.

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

// The fast generator: kFastLanes interleaved xoshiro128+ generators, stored as
// state[word * kFastLanes + lane]; output i of the stream comes from lane i mod kFastLanes.
constexpr int kFastLanes = 16;
constexpr int kFastWords = 4;
// The output is the top 15 bits of a lane's 32-bit result.
constexpr int kFastOutputShift = 17;

struct Kernels
{
    // Regenerates the 624 state words in place `blocks` times; words has room for 640 (the
    // mirror).
    void (*mtRefill)(std::uint32_t *words, std::int64_t blocks);
    // The same, counting the tempered words of every block below threshold (1 .. 2^32 - 1).
    std::int64_t (*mtRefillCount)(std::uint32_t *words, std::int64_t blocks, std::uint32_t threshold);
    // Counts the tempered words[begin, end) below threshold.
    std::int64_t (*mtCount)(const std::uint32_t *words, int begin, int end,
                            std::uint32_t threshold);
    // Steps every lane of the fast generator `blocks` times, counting the outputs below
    // `limit` (0 .. 32768).
    std::int64_t (*fastCount)(std::uint32_t *state, std::int64_t blocks, std::int32_t limit);
    // The same for two fast generators side by side, each stepped `blocks` times; null where
    // the layer gains nothing by it.
    std::int64_t (*fastCountPair)(std::uint32_t *first, std::uint32_t *second,
                                  std::int64_t blocks, std::int32_t limit);
};

// One table per layer; only those of the build's processor are defined. Declared here
// unconditionally, so that every layer's table has external linkage.
// One lane at a time: the path wherever nothing better is built.
namespace plain {
extern const Kernels kKernels;
}
// Sixteen lanes in portable code: the AVX-512 algorithm on any machine.
namespace wide {
extern const Kernels kKernels;
}
namespace sse2 {
extern const Kernels kKernels;
}
namespace avx2 {
extern const Kernels kKernels;
}
namespace avx512 {
extern const Kernels kKernels;
}
namespace neon {
extern const Kernels kKernels;
}

} // namespace trialkernel
