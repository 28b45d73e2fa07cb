#pragma once

#include <cstdint>
#include <random>

// Every random decision of the model: uniform draws and Bernoulli trials,
// in a fast 15-bit mode or an exact MT19937 mode.
class RandomSource
{
public:
    // Seeds the fast generator from the clock (whole seconds) and the engine
    // from one draw of the platform's random device.
    explicit RandomSource(bool exact);
    // Reproducible source for tests and benchmarks.
    RandomSource(bool exact, std::uint64_t fastSeed, std::uint32_t engineSeed);

    // Fast: k / 32767.0 with k in 0..32767. Exact: w * 2^-32 with w the next engine output.
    double uniform();
    // One uniform draw; true when p > u.
    bool trial(double p);
    // The number of successes of n calls of trial(p), drawing exactly what they would draw.
    std::int64_t countSuccesses(std::int64_t n, double p);

    // The fast mode's raw 15-bit output (0..32767).
    int nextFast();

    bool exact;
    std::mt19937 engine;

private:
    // 64-bit LCG (Knuth's MMIX constants) whose top 15 bits are the output: period 2^64,
    // far beyond the ~2e10 draws of the largest run, and the high bits of such an LCG
    // are well distributed.
    std::uint64_t fastState;
};
