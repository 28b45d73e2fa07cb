#include "ensemble.h"

#include "quantile.h"

#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>

namespace {

// The runs' peaks the summaries name, each taken from one series of a run.
struct PeakOf
{
    RunPeak EnsemblePeaks::*peak;
    QVector<QPointF> ResultSeries::*points; // or
    QList<double> ResultSeries::*values;
};
constexpr PeakOf kPeaks[] = {
    {&EnsemblePeaks::infected, &ResultSeries::infected, nullptr},
    {&EnsemblePeaks::occupiedBeds, &ResultSeries::occupiedBeds, nullptr},
    {&EnsemblePeaks::incubation, nullptr, &ResultSeries::incubationBars},
    {&EnsemblePeaks::active, nullptr, &ResultSeries::activeBars},
    {&EnsemblePeaks::terminal, nullptr, &ResultSeries::terminalBars},
    {&EnsemblePeaks::deathsPerDay, nullptr, &ResultSeries::deathsPerDay},
    {&EnsemblePeaks::infectiousness, &ResultSeries::infectiousness, nullptr},
    {&EnsemblePeaks::activity, &ResultSeries::activity, nullptr},
    {&EnsemblePeaks::panic, &ResultSeries::panic, nullptr},
};
constexpr std::size_t kPeakCount = std::size(kPeaks);

// What the reduction needs of one finished run: the y of every point and entry, member by
// member in the order below, then the run's ill (its three ill stages summed) column by
// column. The counts are whole numbers of people bounded by the city (25 000 000 at most),
// so 32 bits hold them exactly; the levels are kept as doubles. Its peaks: value and place.
struct CompactRun
{
    int index = 0;
    std::vector<std::int32_t> counts;
    std::vector<double> levels;
    double bedsFullAt = -1;
    std::array<double, kPeakCount> peaks{};
    std::array<double, kPeakCount> peaksAt{};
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

double at(const QList<double> &values, int i)
{
    return i < values.size() ? values[i] : 0.0;
}

int illColumns(const ResultSeries &series)
{
    return std::max({series.incubationBars.size(), series.activeBars.size(),
                     series.terminalBars.size()});
}

double illAt(const ResultSeries &series, int i)
{
    return at(series.incubationBars, i) + at(series.activeBars, i) + at(series.terminalBars, i);
}

// The first largest value of one series of a run and its place; 0 at 0 when it is empty.
void peakOf(const ResultSeries &series, const PeakOf &of, double *value, double *place)
{
    *value = 0;
    *place = 0;
    if (of.points) {
        const QVector<QPointF> &points = series.*of.points;
        const auto top = std::max_element(points.begin(), points.end(),
                                          [](const QPointF &a, const QPointF &b) {
                                              return a.y() < b.y();
                                          });
        if (top != points.end()) {
            *value = top->y();
            *place = top->x();
        }
    } else {
        const QList<double> &values = series.*of.values;
        const auto top = std::max_element(values.begin(), values.end());
        if (top != values.end()) {
            *value = *top;
            *place = static_cast<double>(top - values.begin());
        }
    }
}

CompactRun pack(const ResultSeries &series, int index)
{
    CompactRun run;
    run.index = index;
    int counts = 0;
    for (auto member : kCountPoints)
        counts += (series.*member).size();
    for (auto member : kCountLists)
        counts += (series.*member).size();
    const int ill = illColumns(series);
    counts += ill;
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
    for (int i = 0; i < ill; ++i)
        run.counts.push_back(static_cast<std::int32_t>(illAt(series, i)));
    for (auto member : kLevelPoints) {
        for (const QPointF &point : series.*member)
            run.levels.push_back(point.y());
    }
    run.bedsFullAt = series.bedsFullAt;
    for (std::size_t k = 0; k < kPeakCount; ++k)
        peakOf(series, kPeaks[k], &run.peaks[k], &run.peaksAt[k]);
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

// The pointwise quantiles of finished runs in the shape of one of them, in parts that
// threads can share: each column (one point of one series over all runs) is reduced on its
// own into its own place of the result.
class Reduction
{
public:
    Reduction(const ResultSeries &shape, std::vector<CompactRun> finishedRuns, int requested)
        : runs(std::move(finishedRuns))
    {
        result.requested = requested;
        result.runs = static_cast<int>(runs.size());
        if (runs.empty())
            return;
        result.median = shape;
        result.low = shape;
        result.high = shape;
        // Every place written below, found once the three copies are detached.
        int offset = 0;
        for (auto member : kCountPoints)
            addPoints(member, false, offset);
        for (auto member : kCountLists) {
            QList<double> &median = result.median.*member;
            QList<double> &low = result.low.*member;
            QList<double> &high = result.high.*member;
            for (int j = 0; j < median.size(); ++j)
                columns.push_back({false, offset++, &median[j], &low[j], &high[j]});
        }
        const int ill = illColumns(shape);
        for (QList<double> *quantiles : {&result.illMedian, &result.illLow, &result.illHigh}) {
            quantiles->reserve(ill);
            for (int j = 0; j < ill; ++j)
                quantiles->append(0.0);
        }
        for (int j = 0; j < ill; ++j)
            columns.push_back({false, offset++, &result.illMedian[j], &result.illLow[j],
                               &result.illHigh[j]});
        offset = 0;
        for (auto member : kLevelPoints)
            addPoints(member, true, offset);
    }

    int columnCount() const { return static_cast<int>(columns.size()); }

    // Columns [begin, end); parts that do not overlap may run at once.
    void reduceColumns(int begin, int end)
    {
        std::vector<double> column(runs.size());
        for (int c = begin; c < end; ++c) {
            const Column &place = columns[static_cast<std::size_t>(c)];
            const auto at = static_cast<std::size_t>(place.offset);
            if (place.level) {
                for (std::size_t r = 0; r < runs.size(); ++r)
                    column[r] = runs[r].levels[at];
            } else {
                for (std::size_t r = 0; r < runs.size(); ++r)
                    column[r] = runs[r].counts[at];
            }
            const Spread s = spreadOf(column);
            *place.median = s.median;
            *place.low = s.low;
            *place.high = s.high;
        }
    }

    // Once every column is done: the rest of the summary.
    EnsembleSeries finish()
    {
        if (runs.empty())
            return std::move(result);
        for (const CompactRun &run : runs)
            result.members.append(run.index);
        std::sort(result.members.begin(), result.members.end());
        std::vector<double> column;
        for (const CompactRun &run : runs)
            column.push_back(run.bedsFullAt < 0 ? kNever : run.bedsFullAt);
        const Spread beds = spreadOf(column);
        const auto bedsAt = [](double x) { return x >= kNeverFrom ? -1.0 : x; };
        result.median.bedsFullAt = bedsAt(beds.median);
        result.low.bedsFullAt = bedsAt(beds.low);
        result.high.bedsFullAt = bedsAt(beds.high);
        std::vector<double> places;
        for (std::size_t k = 0; k < kPeakCount; ++k) {
            column.clear();
            places.clear();
            for (const CompactRun &run : runs) {
                column.push_back(run.peaks[k]);
                places.push_back(run.peaksAt[k]);
            }
            const Spread peak = spreadOf(column);
            RunPeak &into = result.peaks.*kPeaks[k].peak;
            into.median = peak.median;
            into.low = peak.low;
            into.high = peak.high;
            into.at = quantile(places.data(), static_cast<int>(places.size()), kEnsembleMedian);
        }
        return std::move(result);
    }

private:
    struct Column
    {
        bool level;
        int offset;
        double *median;
        double *low;
        double *high;
    };

    void addPoints(QVector<QPointF> ResultSeries::*member, bool level, int &offset)
    {
        QPointF *median = (result.median.*member).data();
        QPointF *low = (result.low.*member).data();
        QPointF *high = (result.high.*member).data();
        for (int j = 0; j < (result.median.*member).size(); ++j)
            columns.push_back({level, offset++, &median[j].ry(), &low[j].ry(), &high[j].ry()});
    }

    std::vector<CompactRun> runs;
    EnsembleSeries result;
    std::vector<Column> columns;
};

// Columns a part of the reduction takes at least: below that, handing it over costs more.
constexpr int kColumnsPerPart = 256;

} // namespace

EnsembleSeries summarise(const std::vector<ResultSeries> &runs, int requested)
{
    std::vector<CompactRun> compact;
    compact.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        compact.push_back(pack(runs[i], static_cast<int>(i)));
    Reduction reduction(runs.empty() ? ResultSeries() : runs.front(), std::move(compact),
                        requested);
    reduction.reduceColumns(0, reduction.columnCount());
    return reduction.finish();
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

// ThreadSanitizer cannot see the locks inside Qt's pool (its own library is not built for
// it), so the hand-over of a worker to the pool is announced to it; everything else the
// threads share passes under the job's mutex, which it sees.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MIRELTA_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(MIRELTA_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#define MIRELTA_HANDED_OVER(object) __tsan_release(object)
#define MIRELTA_TAKEN_OVER(object) __tsan_acquire(object)
#else
#define MIRELTA_HANDED_OVER(object) static_cast<void>(object)
#define MIRELTA_TAKEN_OVER(object) static_cast<void>(object)
#endif

// One ensemble as the pool's threads share it.
struct EnsembleRun::Job : std::enable_shared_from_this<EnsembleRun::Job>
{
    Job(const SimulationInputs &inputs, int requested, std::uint64_t second, quint64 number)
        : inputs(inputs), requested(requested), second(second), number(number)
    {
    }

    // A worker: takes run after run until none is left or the ensemble stops.
    void runRuns();
    // Splits the reduction among the pool's threads and takes the first part itself.
    void reduceRuns();
    void reducePart();
    void reduceHandedPart();
    // Called under the mutex by each piece of work as it ends.
    void leave();

    const SimulationInputs inputs;
    const int requested;
    const std::uint64_t second;
    const quint64 number;

    // Runs end between half-day steps once set; `discard` also drops the reduction.
    std::atomic<bool> stop{false};
    std::atomic<bool> discard{false};

    std::mutex mutex;
    std::condition_variable idle;
    // Pieces of work handed to the pool and not ended yet.
    int busy = 0;
    int next = 0;
    // Told of every finished run while it is set; cleared before the owner goes.
    EnsembleRun *owner = nullptr;
    // The first finished run whole (its x values), then every finished run compactly.
    std::optional<ResultSeries> shape;
    std::vector<CompactRun> finished;
    // Once the runs are through: the reduction and its parts.
    std::unique_ptr<Reduction> reduction;
    int parts = 0;
    int nextPart = 0;
    int partsLeft = 0;
    EnsembleSeries summary;
};

namespace {

// One piece of an ensemble's work on Qt's global pool, which deletes it when it is done.
class JobTask : public QRunnable
{
public:
    JobTask(std::shared_ptr<EnsembleRun::Job> job, void (EnsembleRun::Job::*work)())
        : job(std::move(job)), work(work)
    {
    }

    void run() override
    {
        MIRELTA_TAKEN_OVER(this);
        ((*job).*work)();
    }

private:
    std::shared_ptr<EnsembleRun::Job> job;
    void (EnsembleRun::Job::*work)();
};

void handOver(const std::shared_ptr<EnsembleRun::Job> &job, void (EnsembleRun::Job::*work)())
{
    auto *task = new JobTask(job, work);
    MIRELTA_HANDED_OVER(task);
    QThreadPool::globalInstance()->start(task);
}

} // namespace

void EnsembleRun::Job::leave()
{
    --busy;
    idle.notify_all();
}

void EnsembleRun::Job::runRuns()
{
    for (;;) {
        int index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stop.load(std::memory_order_relaxed) || next >= requested)
                break;
            index = next++;
        }
        std::optional<ResultSeries> series =
            runSimulation(inputs, ensembleSource(inputs.exact, second, index), stop);
        if (!series)
            break;
        CompactRun run = pack(*series, index);
        std::lock_guard<std::mutex> lock(mutex);
        if (!shape)
            shape = std::move(*series);
        finished.push_back(std::move(run));
        if (owner != nullptr)
            QMetaObject::invokeMethod(owner, "onRunFinished", Qt::QueuedConnection,
                                      Q_ARG(quint64, number));
    }
    std::lock_guard<std::mutex> lock(mutex);
    // The last worker out has the runs reduced.
    if (busy == 1 && owner != nullptr)
        QMetaObject::invokeMethod(owner, "onRunsDone", Qt::QueuedConnection,
                                  Q_ARG(quint64, number));
    leave();
}

void EnsembleRun::Job::reduceRuns()
{
    // Every worker has left: nothing else touches the stored runs now.
    std::vector<CompactRun> runs;
    std::optional<ResultSeries> first;
    {
        std::lock_guard<std::mutex> lock(mutex);
        runs.swap(finished);
        first.swap(shape);
    }
    auto prepared = std::make_unique<Reduction>(first ? *first : ResultSeries(), std::move(runs),
                                                requested);
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const int count = std::clamp(prepared->columnCount() / kColumnsPerPart, 1, threads);
    {
        std::lock_guard<std::mutex> lock(mutex);
        reduction = std::move(prepared);
        parts = count;
        nextPart = 0;
        partsLeft = count;
        busy += count - 1;
    }
    for (int i = 1; i < count; ++i)
        handOver(shared_from_this(), &Job::reduceHandedPart);
    reducePart();
    std::lock_guard<std::mutex> lock(mutex);
    leave();
}

void EnsembleRun::Job::reducePart()
{
    Reduction *whole = nullptr;
    int part = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        whole = reduction.get();
        part = nextPart++;
    }
    if (!discard.load(std::memory_order_relaxed)) {
        const auto columns = static_cast<std::int64_t>(whole->columnCount());
        whole->reduceColumns(static_cast<int>(columns * part / parts),
                             static_cast<int>(columns * (part + 1) / parts));
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (--partsLeft > 0)
        return;
    // The last part out finishes the summary.
    if (!discard.load(std::memory_order_relaxed)) {
        summary = reduction->finish();
        if (owner != nullptr)
            QMetaObject::invokeMethod(owner, "onReduced", Qt::QueuedConnection,
                                      Q_ARG(quint64, number));
    }
    reduction.reset();
}

void EnsembleRun::Job::reduceHandedPart()
{
    reducePart();
    std::lock_guard<std::mutex> lock(mutex);
    leave();
}

EnsembleRun::EnsembleRun(QObject *parent) : QObject(parent) {}

EnsembleRun::~EnsembleRun()
{
    abandon();
    for (const std::shared_ptr<Job> &job : leaving) {
        std::unique_lock<std::mutex> lock(job->mutex);
        job->idle.wait(lock, [&] { return job->busy == 0; });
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
                                 [](const std::shared_ptr<Job> &job) {
                                     std::lock_guard<std::mutex> lock(job->mutex);
                                     return job->busy == 0;
                                 }),
                  leaving.end());

    const int requested = std::clamp(runs, 1, kEnsembleMaxRuns);
    // One worker per thread of the pool, each taking the next run when it is through.
    const int workers = std::min(requested, std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    current = std::make_shared<Job>(inputs, requested, second, ++started);
    {
        std::lock_guard<std::mutex> lock(current->mutex);
        current->owner = this;
        current->busy = workers;
    }
    reducing = false;
    reported = 0;
    for (int i = 0; i < workers; ++i)
        handOver(current, &Job::runRuns);
}

void EnsembleRun::stop()
{
    if (current)
        current->stop.store(true, std::memory_order_relaxed);
}

bool EnsembleRun::isRunning() const
{
    return current != nullptr;
}

EnsembleSeries EnsembleRun::result() const
{
    return last;
}

void EnsembleRun::abandon()
{
    if (!current)
        return;
    current->stop.store(true, std::memory_order_relaxed);
    current->discard.store(true, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(current->mutex);
        current->owner = nullptr;
    }
    leaving.push_back(std::move(current));
    current.reset();
}

void EnsembleRun::onRunFinished(quint64 ensemble)
{
    if (!current || current->number != ensemble)
        return;
    int done = 0;
    {
        std::lock_guard<std::mutex> lock(current->mutex);
        done = static_cast<int>(current->finished.size());
    }
    // Two runs may end before the first one's note comes: each count is told once, in order.
    if (done <= reported)
        return;
    reported = done;
    emit progress(done, current->requested);
}

void EnsembleRun::onRunsDone(quint64 ensemble)
{
    if (!current || current->number != ensemble || reducing)
        return;
    reducing = true;
    {
        std::lock_guard<std::mutex> lock(current->mutex);
        ++current->busy;
    }
    handOver(current, &Job::reduceRuns);
}

void EnsembleRun::onReduced(quint64 ensemble)
{
    if (!current || current->number != ensemble || !reducing)
        return;
    EnsembleSeries summary;
    {
        std::lock_guard<std::mutex> lock(current->mutex);
        summary = std::move(current->summary);
    }
    last = std::move(summary);
    current.reset();
    reducing = false;
    emit finished(last.runs < last.requested);
}
