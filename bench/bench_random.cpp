// The trial loop: n calls of trial against countSuccesses on each instruction-set path and
// on the one chosen by measurement, what that choice costs, and the largest run the form
// allows, in both random modes.
//
//   build*/bench/mirelta_bench                               everything
//   build*/bench/mirelta_bench --benchmark_filter=-PerTrial  without the slow baselines

#include "random_source.h"
#include "simulation.h"
#include "trial_kernels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr std::int64_t kTrials = 1000000;
constexpr double kProbabilities[] = {0.05, 1.5};

const char *modeName(bool exact)
{
    return exact ? "exact" : "fast";
}

RandomSource seededSource(bool exact, TrialPath path)
{
    RandomSource source(exact, 1700000000, 20200311u);
    setTrialPath(source, path);
    return source;
}

// The loop as the model would write it without countSuccesses.
void perTrialLoop(benchmark::State &state, bool exact, double p)
{
    RandomSource source = seededSource(exact, TrialPath::PerTrial);
    for (auto _ : state) {
        std::int64_t successes = 0;
        for (std::int64_t i = 0; i < kTrials; ++i)
            successes += source.trial(p);
        benchmark::DoNotOptimize(successes);
    }
    state.SetItemsProcessed(state.iterations() * kTrials);
}

// The same loop straight on std::mt19937, as the library ships it.
void stdMt19937Loop(benchmark::State &state, double p)
{
    std::mt19937 engine(20200311u);
    for (auto _ : state) {
        std::int64_t successes = 0;
        for (std::int64_t i = 0; i < kTrials; ++i)
            successes += p > engine() * (1.0 / 4294967296.0);
        benchmark::DoNotOptimize(successes);
    }
    state.SetItemsProcessed(state.iterations() * kTrials);
}

void countSuccesses(benchmark::State &state, bool exact, TrialPath path, double p)
{
    RandomSource source = seededSource(exact, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(countSuccessesOn(source, path, kTrials, p));
    state.SetItemsProcessed(state.iterations() * kTrials);
}

// The path an ordinary source of the mode uses, labelled with its name.
void chosenPath(benchmark::State &state, bool exact, double p)
{
    countSuccesses(state, exact, bestTrialPath(exact), p);
    state.SetLabel(trialPathName(bestTrialPath(exact)));
}

// What the choice costs the first run of each mode: both modes' measurements.
void choosePath(benchmark::State &state)
{
    std::string chosen;
    for (auto _ : state) {
        const TrialPath fast = measureFastestTrialPath(false);
        const TrialPath exact = measureFastestTrialPath(true);
        chosen = std::string(trialPathName(fast)) + "/" + trialPathName(exact);
    }
    state.SetLabel("fast/exact: " + chosen);
}

// 25 000 000 people over 500 days, the other inputs at the form's defaults.
void worstCase(benchmark::State &state, bool exact, TrialPath path)
{
    SimulationInputs inputs;
    inputs.peopleCount = 25000000;
    inputs.days = 500;
    inputs.exact = exact;
    const RandomSource source = seededSource(exact, path);
    for (auto _ : state) {
        ResultSeries series = runSimulation(inputs, source);
        benchmark::DoNotOptimize(series.dead.constData());
    }
}

std::string probabilityName(double p)
{
    return p > 1.0 ? "p1.5" : "p0.05";
}

bool registerAll()
{
    for (bool exact : {false, true}) {
        for (double p : kProbabilities) {
            const std::string suffix = std::string(modeName(exact)) + "/" + probabilityName(p);
            benchmark::RegisterBenchmark(("BM_PerTrialLoop/" + suffix).c_str(), perTrialLoop,
                                         exact, p);
            if (exact)
                benchmark::RegisterBenchmark(("BM_StdMt19937Loop/" + suffix).c_str(),
                                             stdMt19937Loop, p);
            for (TrialPath path : kAllTrialPaths) {
                if (!trialPathAvailable(path))
                    continue;
                benchmark::RegisterBenchmark(
                    ("BM_CountSuccesses/" + suffix + "/" + trialPathName(path)).c_str(),
                    countSuccesses, exact, path, p);
            }
            // What an ordinary source runs on, beside every path it was chosen from.
            benchmark::RegisterBenchmark(("BM_CountSuccesses/" + suffix + "/chosen").c_str(),
                                         chosenPath, exact, p);
        }
    }
    benchmark::RegisterBenchmark("BM_ChoosePath", choosePath)->Unit(benchmark::kMillisecond);
    for (bool exact : {false, true}) {
        benchmark::RegisterBenchmark((std::string("BM_WorstCase/") + modeName(exact)).c_str(),
                                     worstCase, exact, bestTrialPath(exact))
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (bool exact : {false, true}) {
        benchmark::RegisterBenchmark(
            (std::string("BM_WorstCasePerTrial/") + modeName(exact)).c_str(), worstCase, exact,
            TrialPath::PerTrial)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

const bool kRegistered = registerAll();

} // namespace
