#pragma once

#include <cstdint>
#include <random>

class RandomSource;
enum class TrialPath : int;

// The 32-bit Mersenne Twister, output for output the same as std::mt19937 (same seeding,
// same sequence, same observable state). Its own type so that the trial loop can
// regenerate and scan the state words in place with vector instructions.
class Mt19937
{
public:
    using result_type = std::uint32_t;
    static constexpr result_type default_seed = 5489u;
    static constexpr int kStateSize = 624;

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    explicit Mt19937(result_type value = default_seed) { seed(value); }
    void seed(result_type value);

    result_type operator()()
    {
        if (index >= kStateSize)
            refill();
        return temper(words[index++]);
    }
    void discard(unsigned long long count);

    friend bool operator==(const Mt19937 &a, const Mt19937 &b);
    friend bool operator!=(const Mt19937 &a, const Mt19937 &b) { return !(a == b); }

    // A state word's output; also the scalar count of the trial kernels.
    static result_type temper(result_type y)
    {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        return y ^ (y >> 18);
    }

private:
    friend class RandomSource;
    friend std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n,
                                         double p);

    void refill();

    // Past the state, a copy of the first new words of each regeneration: lets a vector
    // of up to 16 lanes read "word i + 1" and "word i + 397" across the wrap without a
    // split load. Scratch only; never part of the observable state.
    static constexpr int kMirror = 16;
    alignas(64) std::uint32_t words[kStateSize + kMirror];
    int index;
};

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
    Mt19937 engine;

private:
    friend std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n,
                                         double p);
    friend void setTrialPath(RandomSource &source, TrialPath path);

    // Which kernels countSuccesses uses: the fastest the CPU offers unless a test chose.
    TrialPath trialPath;
    // LCG modulo 2^52 whose top 15 bits are the output. Full period 2^52 (odd increment,
    // multiplier 5 mod 8), far beyond the ~2e10 draws of the largest run; the multiplier
    // 0xD76B7060344BD was picked by the spectral test (figures of merit at least 0.71 in
    // dimensions 2 to 8). 52 bits because AVX-512 IFMA steps eight such states with one
    // multiply-add, and a closed-form jump lets vector lanes hold consecutive states.
    std::uint64_t fastState;
};
