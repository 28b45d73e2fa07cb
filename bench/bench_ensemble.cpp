// Ensembles of the default city on Qt's global pool at 1, 2, 4, ... threads up to all of
// them, 4 and 40 runs per thread of the machine, so that the speed-up can be read off.
//
//   build*/bench/mirelta_bench --benchmark_filter=Ensemble

#include "ensemble.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The ensemble's signals need an event loop on this thread.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "mirelta_bench";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv); // lives as long as the process
}

void BM_Ensemble(benchmark::State &state)
{
    ensureApplication();
    const bool exact = state.range(0) != 0;
    const int threads = static_cast<int>(state.range(1));
    const int runs = static_cast<int>(state.range(2)) * QThread::idealThreadCount();
    QThreadPool *pool = QThreadPool::globalInstance();
    const int poolThreads = pool->maxThreadCount();
    pool->setMaxThreadCount(threads);
    SimulationInputs inputs;
    inputs.exact = exact;
    EnsembleRun ensemble;
    QEventLoop loop;
    QObject::connect(&ensemble, &EnsembleRun::finished, &loop, &QEventLoop::quit);
    std::uint64_t second = 1600000000;
    for (auto _ : state) {
        ensemble.start(inputs, runs, ++second);
        loop.exec();
        benchmark::DoNotOptimize(ensemble.result().runs);
    }
    pool->setMaxThreadCount(poolThreads);
    state.SetItemsProcessed(state.iterations() * runs);
    state.counters["runs"] = runs;
    state.SetLabel(exact ? "exact" : "fast");
}

void threadCounts(benchmark::internal::Benchmark *b)
{
    const int all = std::max(1, QThread::idealThreadCount());
    std::vector<int> counts;
    for (int t = 1; t < all; t *= 2)
        counts.push_back(t);
    counts.push_back(all);
    // Four runs per thread of the machine, and forty, where the ensemble's fixed costs (the
    // pool's start, the reduction) weigh less.
    for (int perThread : {4, 40}) {
        for (int exact : {0, 1}) {
            for (int t : counts)
                b->Args({exact, t, perThread});
        }
    }
}
BENCHMARK(BM_Ensemble)->Apply(threadCounts)->ArgNames({"exact", "threads", "perCore"})->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The reduction alone: a thousand runs of 500 days (the largest ensemble's shape).
void BM_Summarise(benchmark::State &state)
{
    const int runs = static_cast<int>(state.range(0));
    SimulationInputs inputs;
    inputs.days = 500;
    std::vector<ResultSeries> series;
    for (int i = 0; i < runs; ++i)
        series.push_back(runSimulation(inputs, ensembleSource(false, 1600000000, i)));
    for (auto _ : state) {
        EnsembleSeries e = summarise(series, runs);
        benchmark::DoNotOptimize(e.median.infected.constData());
    }
}
BENCHMARK(BM_Summarise)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One jump of the fast generator: what separates two runs' streams (2^48 blocks), and what
// a loop of 32768 blocks pays to run as two halves side by side (16384).
void BM_FastJump(benchmark::State &state)
{
    RandomSource source(false, 1600000000, 0);
    const auto blocks = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        source.skipFastBlocks(blocks);
        benchmark::DoNotOptimize(source);
    }
}
BENCHMARK(BM_FastJump)->Arg(16384)->Arg(std::int64_t{1} << 48)->Unit(benchmark::kMicrosecond);

} // namespace
