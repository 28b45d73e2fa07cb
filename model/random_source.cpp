#include "random_source.h"

#include <ctime>

namespace {

constexpr std::uint64_t kLcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kLcgIncrement = 1442695040888963407ULL;
constexpr double kFastDivisor = 32767.0;
constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

// Spreads nearby seeds (consecutive seconds) over the whole state space.
std::uint64_t scrambleSeed(std::uint64_t seed)
{
    seed += 0x9E3779B97F4A7C15ULL;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
    return seed ^ (seed >> 31);
}

std::uint32_t deviceSeed()
{
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

} // namespace

RandomSource::RandomSource(bool exact)
    : RandomSource(exact, static_cast<std::uint64_t>(std::time(nullptr)), deviceSeed())
{
}

RandomSource::RandomSource(bool exact, std::uint64_t fastSeed, std::uint32_t engineSeed)
    : exact(exact), engine(engineSeed), fastState(scrambleSeed(fastSeed))
{
}

int RandomSource::nextFast()
{
    fastState = fastState * kLcgMultiplier + kLcgIncrement;
    return static_cast<int>(fastState >> 49);
}

double RandomSource::uniform()
{
    if (exact)
        return static_cast<double>(engine()) * kTwoToMinus32;
    return nextFast() / kFastDivisor;
}

bool RandomSource::trial(double p)
{
    return p > uniform();
}

std::int64_t RandomSource::countSuccesses(std::int64_t n, double p)
{
    std::int64_t successes = 0;
    for (std::int64_t i = 0; i < n; ++i)
        successes += trial(p);
    return successes;
}
