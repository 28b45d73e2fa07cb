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

// The fast mode's generator: sixteen interleaved xoshiro128+ generators of 32 bits, output i
// coming from lane i mod 16 as the top 15 bits of its result, so that vectors of 4, 8 or 16
// lanes step them all alike and draw the same stream. Each lane has period 2^128 - 1, far
// beyond the ~4e10 draws of the largest run.
class FastGenerator
{
public:
    static constexpr int kLanes = 16;

    // All 64 state words from a splitmix64 sequence started at seed, two outputs per lane.
    // Its outputs are distinct, so no lane starts at the all-zero state xoshiro never leaves.
    explicit FastGenerator(std::uint64_t seed);

    // The next output, 0..32767.
    int operator()();

    // Steps every lane `steps` times at once, as `steps` * 16 outputs would; a lane costs
    // 128 steps whatever the distance.
    void jumpBlocks(std::uint64_t steps);

    // One xoshiro128+ step of the lane whose word s0 is at s (the others kLanes apart);
    // returns the lane's 32-bit result.
    static std::uint32_t step(std::uint32_t *s);

    friend bool operator==(const FastGenerator &a, const FastGenerator &b);
    friend bool operator!=(const FastGenerator &a, const FastGenerator &b) { return !(a == b); }

private:
    friend std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n,
                                         double p);

    // state[word * kLanes + lane]: the four words s0..s3 of each lane, lanes side by side.
    alignas(64) std::uint32_t state[4 * kLanes];
    // The lane of the next output.
    int lane;
};

inline std::uint32_t FastGenerator::step(std::uint32_t *s)
{
    std::uint32_t s0 = s[0], s1 = s[kLanes], s2 = s[2 * kLanes], s3 = s[3 * kLanes];
    const std::uint32_t result = s0 + s3;
    const std::uint32_t t = s1 << 9;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = (s3 << 11) | (s3 >> 21);
    s[0] = s0;
    s[kLanes] = s1;
    s[2 * kLanes] = s2;
    s[3 * kLanes] = s3;
    return result;
}

inline int FastGenerator::operator()()
{
    // The next lane first: the state's stores may alias an int, so the lane moved after them
    // would be loaded again, one more store-to-load round on the chain from draw to draw.
    const int current = lane;
    lane = (current + 1) & (kLanes - 1);
    return static_cast<int>(step(state + current) >> 17);
}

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
    int nextFast() { return fast(); }
    // Moves the fast stream on as `blocks` * 16 fast draws would, at the cost of a jump
    // (microseconds, whatever the distance).
    void skipFastBlocks(std::uint64_t blocks) { fast.jumpBlocks(blocks); }

    bool exact;
    Mt19937 engine;

private:
    friend std::int64_t countSuccessesOn(RandomSource &source, TrialPath path, std::int64_t n,
                                         double p);
    friend void setTrialPath(RandomSource &source, TrialPath path);

    // Which kernels countSuccesses uses: the fastest the CPU offers unless a test chose.
    TrialPath trialPath;
    FastGenerator fast;
};
