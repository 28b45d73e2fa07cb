#include "ensemble.h"

#include "quantile.h"

#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>

namespace {

// What the reduction needs of one finished run: the y of every point and entry, member by
// member in the order below. The counts are whole numbers of people bounded by the city
// (25 000 000 at most), so 32 bits hold them exactly; the levels are kept as doubles.
struct CompactRun
{
    int index = 0;
    std::vector<std::int32_t> counts;
    std::vector<double> levels;
    double bedsFullAt = -1;
};

constexpr QVector<QPointF> ResultSeries::*kCountPoints[] = {
    &ResultSeries::occupiedBeds, &ResultSeries::uninfected, &ResultSeries::dead,
    &ResultSeries::infected};
constexpr QList<double> ResultSeries::*kCountLists[] = {
    &ResultSeries::terminalBars,   &ResultSeries::activeBars,   &ResultSeries::incubationBars,
    &ResultSeries::healthyBars,    &ResultSeries::deathsPerDay, &ResultSeries::recoveriesPerDay};
constexpr QVector<QPointF> ResultSeries::*kLevelPoints[] = {
    &ResultSeries::activity, &ResultSeries::infectiousness, &ResultSeries::panic};

// Stands for "the beds never ran out" among the runs' first full-beds x: later than any
// day, and any interpolation towards it stays far beyond every day too.
constexpr double kNever = 1e300;
constexpr double kNeverFrom = 1e200;

CompactRun pack(const ResultSeries &series, int index)
{
    CompactRun run;
    run.index = index;
    int counts = 0;
    for (auto member : kCountPoints)
        counts += (series.*member).size();
    for (auto member : kCountLists)
        counts += (series.*member).size();
    int levels = 0;
    for (auto member : kLevelPoints)
        levels += (series.*member).size();
    run.counts.reserve(static_cast<std::size_t>(counts));
    run.levels.reserve(static_cast<std::size_t>(levels));
    for (auto member : kCountPoints) {
        for (const QPointF &point : series.*member)
            run.counts.push_back(static_cast<std::int32_t>(point.y()));
    }
    for (auto member : kCountLists) {
        for (double value : series.*member)
            run.counts.push_back(static_cast<std::int32_t>(value));
    }
    for (auto member : kLevelPoints) {
        for (const QPointF &point : series.*member)
            run.levels.push_back(point.y());
    }
    run.bedsFullAt = series.bedsFullAt;
    return run;
}

// The three quantiles of one column of values (reordered).
struct Spread
{
    double median;
    double low;
    double high;
};

Spread spreadOf(std::vector<double> &column)
{
    const int n = static_cast<int>(column.size());
    Spread s{};
    s.median = quantile(column.data(), n, kEnsembleMedian);
    s.low = quantile(column.data(), n, kEnsembleLow);
    s.high = quantile(column.data(), n, kEnsembleHigh);
    return s;
}

// Pointwise quantiles of runs in the shape of `shape` (one of them). Gives up, returning
// nothing useful, once `discard` is set.
EnsembleSeries reduce(const ResultSeries &shape, const std::vector<CompactRun> &runs,
                      int requested, const std::atomic<bool> *discard)
{
    EnsembleSeries result;
    result.requested = requested;
    result.runs = static_cast<int>(runs.size());
    if (runs.empty())
        return result;
    result.median = shape;
    result.low = shape;
    result.high = shape;
    for (const CompactRun &run : runs)
        result.members.append(run.index);
    std::sort(result.members.begin(), result.members.end());

    std::vector<double> column(runs.size());
    const auto discarded = [discard] {
        return discard != nullptr && discard->load(std::memory_order_relaxed);
    };
    std::size_t offset = 0;
    const auto countColumn = [&](std::size_t at) {
        for (std::size_t r = 0; r < runs.size(); ++r)
            column[r] = runs[r].counts[at];
        return spreadOf(column);
    };
    for (auto member : kCountPoints) {
        QVector<QPointF> &median = result.median.*member;
        QVector<QPointF> &low = result.low.*member;
        QVector<QPointF> &high = result.high.*member;
        for (int j = 0; j < median.size(); ++j, ++offset) {
            const Spread s = countColumn(offset);
            median[j].setY(s.median);
            low[j].setY(s.low);
            high[j].setY(s.high);
        }
        if (discarded())
            return {};
    }
    for (auto member : kCountLists) {
        QList<double> &median = result.median.*member;
        QList<double> &low = result.low.*member;
        QList<double> &high = result.high.*member;
        for (int j = 0; j < median.size(); ++j, ++offset) {
            const Spread s = countColumn(offset);
            median[j] = s.median;
            low[j] = s.low;
            high[j] = s.high;
        }
        if (discarded())
            return {};
    }
    offset = 0;
    for (auto member : kLevelPoints) {
        QVector<QPointF> &median = result.median.*member;
        QVector<QPointF> &low = result.low.*member;
        QVector<QPointF> &high = result.high.*member;
        for (int j = 0; j < median.size(); ++j, ++offset) {
            for (std::size_t r = 0; r < runs.size(); ++r)
                column[r] = runs[r].levels[offset];
            const Spread s = spreadOf(column);
            median[j].setY(s.median);
            low[j].setY(s.low);
            high[j].setY(s.high);
        }
        if (discarded())
            return {};
    }

    for (std::size_t r = 0; r < runs.size(); ++r)
        column[r] = runs[r].bedsFullAt < 0 ? kNever : runs[r].bedsFullAt;
    const Spread beds = spreadOf(column);
    const auto bedsAt = [](double x) { return x >= kNeverFrom ? -1.0 : x; };
    result.median.bedsFullAt = bedsAt(beds.median);
    result.low.bedsFullAt = bedsAt(beds.low);
    result.high.bedsFullAt = bedsAt(beds.high);
    return result;
}

} // namespace

EnsembleSeries summarise(const std::vector<ResultSeries> &runs, int requested)
{
    std::vector<CompactRun> compact;
    compact.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        compact.push_back(pack(runs[i], static_cast<int>(i)));
    static const ResultSeries none;
    return reduce(runs.empty() ? none : runs.front(), compact, requested, nullptr);
}

RandomSource ensembleSource(bool exact, std::uint64_t second, int index)
{
    if (exact)
        return RandomSource(true);
    // The engine is never drawn from in the fast mode.
    RandomSource source(false, second, 0);
    source.skipFastBlocks(static_cast<std::uint64_t>(index) * kEnsembleStreamBlocks);
    return source;
}

// One ensemble as the pool's threads share it. Everything the threads hand each other
// passes under `mutex`, so that a race detector sees every hand-off.
struct EnsembleRun::Job
{
    Job(const SimulationInputs &inputs, int requested, std::uint64_t second)
        : inputs(inputs), requested(requested), second(second)
    {
        indices.reserve(requested);
        for (int i = 0; i < requested; ++i)
            indices.append(i);
    }

    void runOne(int index);
    void reduceRuns();

    const SimulationInputs inputs;
    const int requested;
    const std::uint64_t second;
    // The sequence the pool maps over; lives as long as the job.
    QVector<int> indices;

    // Runs end between half-day steps once set; `discard` also drops the reduction.
    std::atomic<bool> stop{false};
    std::atomic<bool> discard{false};

    std::mutex mutex;
    // Told of every finished run while it is set; cleared before the owner goes.
    EnsembleRun *owner = nullptr;
    // The first finished run whole (its x values), then every finished run compactly.
    std::optional<ResultSeries> shape;
    std::vector<CompactRun> finished;
    EnsembleSeries summary;
};

void EnsembleRun::Job::runOne(int index)
{
    if (stop.load(std::memory_order_relaxed))
        return;
    SimulationInputs ownInputs;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ownInputs = inputs;
    }
    std::optional<ResultSeries> series =
        runSimulation(ownInputs, ensembleSource(ownInputs.exact, second, index), stop);
    if (!series)
        return;
    CompactRun run = pack(*series, index);
    std::lock_guard<std::mutex> lock(mutex);
    if (!shape)
        shape = std::move(*series);
    finished.push_back(std::move(run));
    if (owner != nullptr)
        QMetaObject::invokeMethod(owner, "onRunFinished", Qt::QueuedConnection);
}

void EnsembleRun::Job::reduceRuns()
{
    // The runs have all returned: nothing else touches the stored runs now.
    std::vector<CompactRun> runs;
    std::optional<ResultSeries> first;
    {
        std::lock_guard<std::mutex> lock(mutex);
        runs.swap(finished);
        first.swap(shape);
    }
    EnsembleSeries result =
        reduce(first ? *first : ResultSeries(), runs, requested, &discard);
    runs.clear();
    runs.shrink_to_fit();
    std::lock_guard<std::mutex> lock(mutex);
    summary = std::move(result);
}

EnsembleRun::EnsembleRun(QObject *parent) : QObject(parent) {}

EnsembleRun::~EnsembleRun()
{
    abandon();
    for (Work &work : leaving) {
        work.runs.waitForFinished();
        work.reduction.waitForFinished();
    }
}

void EnsembleRun::start(const SimulationInputs &inputs, int runs)
{
    start(inputs, runs, static_cast<std::uint64_t>(std::time(nullptr)));
}

void EnsembleRun::start(const SimulationInputs &inputs, int runs, std::uint64_t second)
{
    abandon();
    leaving.erase(std::remove_if(leaving.begin(), leaving.end(),
                                 [](const Work &work) {
                                     return work.runs.isFinished() && work.reduction.isFinished();
                                 }),
                  leaving.end());

    const int requested = std::clamp(runs, 1, kEnsembleMaxRuns);
    std::shared_ptr<Job> job = std::make_shared<Job>(inputs, requested, second);
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        job->owner = this;
    }
    reported = 0;
    current.job = job;
    current.runs = QtConcurrent::map(job->indices, [job](int &index) { job->runOne(index); });
    current.runsWatcher = new QFutureWatcher<void>(this);
    connect(current.runsWatcher, &QFutureWatcher<void>::finished, this, &EnsembleRun::onRunsDone);
    current.runsWatcher->setFuture(current.runs);
}

void EnsembleRun::stop()
{
    if (current.job)
        current.job->stop.store(true, std::memory_order_relaxed);
}

bool EnsembleRun::isRunning() const
{
    return current.job != nullptr;
}

EnsembleSeries EnsembleRun::result() const
{
    return last;
}

void EnsembleRun::release(Work &work)
{
    // Later: this may run inside one of their signals.
    for (QFutureWatcher<void> *watcher : {work.runsWatcher, work.reductionWatcher}) {
        if (watcher != nullptr) {
            watcher->disconnect(this);
            watcher->deleteLater();
        }
    }
    work.runsWatcher = nullptr;
    work.reductionWatcher = nullptr;
}

void EnsembleRun::abandon()
{
    if (!current.job)
        return;
    current.job->stop.store(true, std::memory_order_relaxed);
    current.job->discard.store(true, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(current.job->mutex);
        current.job->owner = nullptr;
    }
    release(current);
    leaving.push_back(std::move(current));
    current = Work();
}

void EnsembleRun::onRunFinished()
{
    if (!current.job)
        return;
    int done = 0;
    {
        std::lock_guard<std::mutex> lock(current.job->mutex);
        done = static_cast<int>(current.job->finished.size());
    }
    // Notes may come late (one of an abandoned ensemble, or two runs' notes after both ran):
    // each count is told once, in order.
    if (done <= reported)
        return;
    reported = done;
    emit progress(done, current.job->requested);
}

void EnsembleRun::onRunsDone()
{
    if (!current.job || sender() != current.runsWatcher || current.reductionWatcher != nullptr)
        return;
    std::shared_ptr<Job> job = current.job;
    current.reduction = QtConcurrent::run([job] { job->reduceRuns(); });
    current.reductionWatcher = new QFutureWatcher<void>(this);
    connect(current.reductionWatcher, &QFutureWatcher<void>::finished, this,
            &EnsembleRun::onReduced);
    current.reductionWatcher->setFuture(current.reduction);
}

void EnsembleRun::onReduced()
{
    if (!current.job || sender() != current.reductionWatcher)
        return;
    EnsembleSeries summary;
    {
        std::lock_guard<std::mutex> lock(current.job->mutex);
        summary = std::move(current.job->summary);
    }
    last = std::move(summary);
    release(current);
    current = Work();
    emit finished(last.runs < last.requested);
}
