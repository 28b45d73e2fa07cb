// Prints digests of seeded runs and trial loops, one line each, so that two builds (say an
// x86-64 one and an arm64 one under emulation) can be compared with diff. Every trial path
// this machine has must agree; the program exits 1 when one does not.
//
//   mirelta_seeded_digest > digests.txt

#include "random_source.h"
#include "simulation.h"
#include "trial_kernels.h"

#include <QList>
#include <QPointF>
#include <QVector>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// FNV-1a over the bytes of every value fed to it, doubles by their bits.
class Digest
{
public:
    // Takes the value apart with shifts, lowest byte first, so the digest does not depend on the
    // machine's byte order. All eight bytes are hashed, zeros included.
    void add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xFFu;
            hash *= 0x100000001B3ULL;
        }
    }
    // Hashes the bit pattern, so results that differ only in the last bit of rounding give
    // different digests, and so do 0.0 and -0.0.
    void add(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    // The length goes in first, so moving a point from the end of one series to the start of the
    // next changes the digest.
    void add(const QVector<QPointF> &points)
    {
        add(static_cast<std::uint64_t>(points.size()));
        for (const QPointF &point : points) {
            add(point.x());
            add(point.y());
        }
    }
    void add(const QList<double> &values)
    {
        add(static_cast<std::uint64_t>(values.size()));
        for (double value : values)
            add(value);
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ULL;
};

// The order of the fields is part of the result: reordering them changes the run lines even when
// the simulation has not changed.
std::uint64_t digestOf(const ResultSeries &s)
{
    Digest d;
    for (const QVector<QPointF> *points : {&s.occupiedBeds, &s.uninfected, &s.activity,
                                           &s.infectiousness, &s.panic, &s.dead, &s.infected})
        d.add(*points);
    for (const QList<double> *values : {&s.terminalBars, &s.activeBars, &s.incubationBars,
                                        &s.healthyBars, &s.deathsPerDay, &s.recoveriesPerDay})
        d.add(*values);
    d.add(static_cast<std::uint64_t>(s.population));
    d.add(s.bedsFullAt);
    return d.value();
}

// One seed fixes the whole source: the third argument is the low 32 bits of a product of it. The
// path is set before anything is drawn.
RandomSource sourceOn(bool exact, std::uint64_t seed, TrialPath path)
{
    RandomSource source(exact, seed, static_cast<std::uint32_t>(seed * 2654435761u));
    setTrialPath(source, path);
    return source;
}

// Loops of awkward lengths and probabilities, with single draws between them.
std::uint64_t loopDigest(bool exact, TrialPath path)
{
    RandomSource source = sourceOn(exact, 1700000000, path);
    Digest d;
    const double probabilities[] = {0.0, 1e-6, 0.05, 0.5, 12345.0 / 32767.0, 1.0, 1.5};
    // The lengths run 1, 10, 73, 514, 3601, 25210, 176473, then wrap to 35286, and stay below
    // 300007.
    std::int64_t n = 1;
    for (int i = 0; i < 200; ++i) {
        const double p = probabilities[i % 7];
        d.add(static_cast<std::uint64_t>(source.countSuccesses(n, p)));
        // A path may count correctly yet leave the generator at the wrong position; the draw after
        // the loop exposes that.
        d.add(source.uniform());
        n = (n * 7 + 3) % 300007;
    }
    return d.value();
}

SimulationInputs runInputs(bool exact, int variant)
{
    SimulationInputs in;
    in.exact = exact;
    in.peopleCount = variant == 0 ? 100000 : 400000;
    in.days = variant == 0 ? 100 : 90;
    // Variant 1 switches measures on at different days within its 90, so probabilities and bed
    // capacity change in the middle of the run.
    if (variant == 1) {
        in.measures[TemperatureChecks] = {true, 11};
        in.measures[VirusTesting] = {true, 20};
        in.measures[EffectiveTreatment] = {true, 30};
        in.measures[BedDoubling] = {true, 40};
    }
    return in;
}

// Set on a mismatch and never cleared; main reads it at the end, so the remaining digests are
// still printed.
bool failed = false;

// The value every path gives, or a complaint when they differ.
template <typename Compute>
std::uint64_t onEveryPath(const char *what, Compute compute)
{
    // compute must build a fresh source on each call, as the lambdas in main do; a shared one
    // would continue its stream and give another value.
    const std::uint64_t reference = compute(TrialPath::PerTrial);
    for (TrialPath path : kAllTrialPaths) {
        if (!trialPathAvailable(path))
            continue;
        const std::uint64_t value = compute(path);
        if (value != reference) {
            std::fprintf(stderr, "%s: the %s path differs from the per-trial loop\n", what,
                         trialPathName(path));
            failed = true;
        }
    }
    // Even after a mismatch the per-trial value is returned, so standard output does not show
    // which path failed.
    return reference;
}

} // namespace

int main()
{
    // The path list depends on the machine, so it goes to stderr and stays out of the output being
    // compared.
    std::fprintf(stderr, "trial paths here:");
    for (TrialPath path : kAllTrialPaths) {
        if (trialPathAvailable(path))
            std::fprintf(stderr, " %s", trialPathName(path));
    }
    std::fprintf(stderr, "\n");

    for (bool exact : {false, true}) {
        const char *mode = exact ? "exact" : "fast";
        {
            // Plain draws with no trial loop: if this line differs between builds, the generator
            // itself does, not a counting path.
            RandomSource source = sourceOn(exact, 20200311, TrialPath::PerTrial);
            Digest d;
            for (int i = 0; i < 100000; ++i)
                d.add(source.uniform());
            std::printf("%s draws: %016" PRIx64 "\n", mode, d.value());
        }
        const std::string loops = std::string(mode) + " loops";
        std::printf("%s: %016" PRIx64 "\n", loops.c_str(),
                    onEveryPath(loops.c_str(), [exact](TrialPath path) { return loopDigest(exact, path); }));
        for (int variant = 0; variant < 2; ++variant) {
            const std::string run = std::string(mode) + " run " + std::to_string(variant);
            std::printf("%s: %016" PRIx64 "\n", run.c_str(),
                        onEveryPath(run.c_str(), [exact, variant](TrialPath path) {
                            return digestOf(runSimulation(runInputs(exact, variant),
                                                          sourceOn(exact, 1585000000 + variant, path)));
                        }));
        }
    }
    return failed ? 1 : 0;
}
