// The model as the user meets it: one run with the form's defaults, and single half-day
// steps of a city in the middle of its epidemic.
//
//   build*/bench/mirelta_bench --benchmark_filter='DefaultRun|Step'

#include "epidemic_model.h"
#include "simulation.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

RandomSource benchSource(bool exact)
{
    return RandomSource(exact, 1585000000, 314159265u);
}

// One press of the simulate button with every field at its default (100 days).
void BM_DefaultRun(benchmark::State &state)
{
    const bool exact = state.range(0) != 0;
    const SimulationInputs inputs;
    std::int64_t steps = 0;
    for (auto _ : state) {
        ResultSeries series = runSimulation(inputs, benchSource(exact));
        benchmark::DoNotOptimize(series.infected.constData());
        steps += series.occupiedBeds.size();
    }
    state.SetItemsProcessed(steps);
    state.SetLabel(exact ? "exact" : "fast");
}
BENCHMARK(BM_DefaultRun)->Arg(0)->Arg(1)->ArgName("exact")->Unit(benchmark::kMillisecond);

// A city of the given size with the form's parameters, stepped until about half of it
// has been ill: every transition then has thousands of people to try.
EpidemicModel cityAtItsPeak(bool exact, int people)
{
    EpidemicModel m(benchSource(exact));
    m.healthy = people;
    m.square = people * 4 / 5;
    m.hospitalCapacity = people / 50;
    m.illIncoming = 5;
    m.contPass = 0.05;
    m.contAct = 0.5;
    m.lethalityCured = 0.01;
    m.lethalityUncured = 0.2;
    m.cureHospProbability = 0.1;
    m.cureNonHospProbability = 0.03;
    m.detection = 0.15;
    for (int i = 0; i < 2000 && m.healthy > people / 2; ++i)
        m.step();
    return m;
}

void BM_Step(benchmark::State &state)
{
    const bool exact = state.range(0) != 0;
    const int people = static_cast<int>(state.range(1));
    const EpidemicModel peak = cityAtItsPeak(exact, people);
    EpidemicModel m = peak;
    int stepsSinceReset = 0;
    for (auto _ : state) {
        // Keep measuring the peak rather than a city that has burnt out.
        if (stepsSinceReset == 20) {
            state.PauseTiming();
            m = peak;
            stepsSinceReset = 0;
            state.ResumeTiming();
        }
        m.step();
        benchmark::DoNotOptimize(m.healthy);
        ++stepsSinceReset;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(exact ? "exact" : "fast");
}
BENCHMARK(BM_Step)
    ->ArgsProduct({{0, 1}, {100000, 1000000}})
    ->ArgNames({"exact", "people"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
