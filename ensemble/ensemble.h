#pragma once

#include "simulation.h"

#include <QObject>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

// One figure each run reaches once (its peak of a series), over the runs: the median and the
// middle 90 % of the runs' own peaks, and the median of the places they come at (x of a point,
// index of a column or an entry).
struct RunPeak
{
    double median = 0;
    double low = 0;
    double high = 0;
    double at = 0;
};

// Every run's peaks of the series the summaries name, each run's first largest value.
struct EnsemblePeaks
{
    RunPeak infected;
    RunPeak occupiedBeds;
    RunPeak incubation;
    RunPeak active;
    RunPeak terminal;
    RunPeak deathsPerDay;
    RunPeak infectiousness;
    RunPeak activity;
    RunPeak panic;
};

// Many runs of one scenario reduced, step by step, to their median and their middle 90 %.
struct EnsembleSeries
{
    ResultSeries median; // pointwise median of every series, in the shape of one run
    ResultSeries low;    // pointwise 5th percentile
    ResultSeries high;   // pointwise 95th percentile
    int runs = 0;        // finished runs that went into it
    int requested = 0;   // runs asked for
    // The indices of those runs within the ensemble, ascending.
    QVector<int> members;
    // Quantiles of the runs' own peaks: a peak of the median is not the median of the peaks.
    EnsemblePeaks peaks;
    // Pointwise quantiles of each run's ill (incubation + active + terminal columns summed),
    // one value per column: the sum of the stages' quantiles is not the sum's quantile.
    QList<double> illMedian;
    QList<double> illLow;
    QList<double> illHigh;
};
// bedsFullAt of median, low and high is that quantile of the runs' own, a run whose beds
// never ran out counting as later than any other: -1 where the quantile reaches such runs.
// population is the scenario's. With runs == 0 (stopped before any run finished) the three
// series are empty.

// The quantiles the ensemble shows.
constexpr double kEnsembleLow = 0.05;
constexpr double kEnsembleMedian = 0.5;
constexpr double kEnsembleHigh = 0.95;

// Reduces finished runs of one scenario (all of the same length) to their pointwise median
// and middle 90 %. Pure; for tests and for the runner. members are 0..runs - 1.
EnsembleSeries summarise(const std::vector<ResultSeries> &runs, int requested);

// Run `index` of an ensemble pressed in clock second `second`. Fast mode: the generator of a
// single run pressed then, jumped ahead by index * kEnsembleStreamBlocks blocks of sixteen
// draws, so equal presses give equal ensembles and run 0 is that single run. Exact mode: an
// MT19937 seeded from the random device, as a single run's.
RandomSource ensembleSource(bool exact, std::uint64_t second, int index);

// How far apart two runs' fast streams start, in blocks of sixteen draws (one step of each
// generator lane). A step runs 14 loops of trials over at most everyone in the city
// (25 000 000 and at most 100 arrivals a step) and three uniforms; over 500 steps that is
// below 1.8e11 < 2^38 draws, 2^34 steps of each lane. So run i's lanes stay inside
// [i * 2^48, i * 2^48 + 2^34) of their own sequences: a thousand runs reach 2^58, far inside
// a lane's period of 2^128 - 1, and no two runs' windows meet.
constexpr std::uint64_t kEnsembleStreamBlocks = std::uint64_t{1} << 48;
constexpr int kEnsembleMaxRuns = 1000;

// N runs of one scenario on Qt's global thread pool. Lives on the GUI thread; its signals
// arrive there. Every run is an ordinary run: fast mode seeded from the press's clock second
// and the run's index (same second -> same ensemble; no two runs share a stream), exact mode
// an MT19937 seeded from the random device per run.
class EnsembleRun : public QObject
{
    Q_OBJECT
public:
    explicit EnsembleRun(QObject *parent = nullptr);
    ~EnsembleRun() override; // stops and waits: no thread left, nothing read after it is freed

    // Stops a running one first; that one then reports nothing more. runs is held to
    // 1..kEnsembleMaxRuns.
    void start(const SimulationInputs &inputs, int runs);
    // As a press in clock second `second` (tests and benchmarks).
    void start(const SimulationInputs &inputs, int runs, std::uint64_t second);
    // finished(true) follows within 100 ms (false if every run had finished anyway).
    void stop();
    bool isRunning() const;
    EnsembleSeries result() const; // what finished() reported; runs == 0 before any

signals:
    void progress(int finishedRuns, int totalRuns); // after each finished run
    void finished(bool stopped);                    // result() holds the finished runs

private slots:
    // The pool's workers call these (queued) with their ensemble's number.
    void onRunFinished(quint64 ensemble);
    void onRunsDone(quint64 ensemble);
    void onReduced(quint64 ensemble);

public:
    struct Job;

private:
    void abandon();

    std::shared_ptr<Job> current;
    bool reducing = false;
    // Abandoned ensembles still winding down, waited for at destruction.
    std::vector<std::shared_ptr<Job>> leaving;
    quint64 started = 0;
    EnsembleSeries last;
    int reported = 0;
};
