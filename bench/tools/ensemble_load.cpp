// An ensemble as the program runs it, with a 10 ms timer on the main (GUI) thread:
// the resident memory over one run's, the longest gap between the timer's ticks, the
// reduction's time and, with --stop-after, how long a stop takes to be honoured.
//
//   mirelta_ensemble_load [--runs 1000] [--people 25000000] [--days 500] [--exact]
//                         [--threads N] [--stop-after SECONDS]

#include "ensemble.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <time.h>

namespace {

// The process's resident memory in KiB, as the kernel counts it.
long residentKiB()
{
    // Depends on Linux's /proc; where it can't be opened, or has no VmRSS line, the result is -1
    // rather than an error.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go because files under /proc report a size of 0, so a loop that asks for the end
    // of the file could stop before the first line.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The six characters of the key are cut off, so "VmRSS:   51234 kB" becomes "51234 kB" and
        // its first word gives 51234.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// This thread's processor time: what it did itself, apart from waiting for a processor.
qint64 threadNanoseconds()
{
    // The clock belongs to the calling thread, so this has to be called on the thread being
    // measured; here the ticker's handler calls it on the main one.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Widened before the multiplication, so the seconds are scaled in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double mib(long kib)
{
    return kib / 1024.0;
}

} // namespace

// The handlers below run on this thread's event loop, so they share main's locals by reference
// without a lock.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 1000;
    SimulationInputs inputs;
    inputs.peopleCount = 25000000;
    inputs.days = 500;
    // Negative means no stop was asked for; 0 is a real value and stops as soon as the event loop
    // runs.
    double stopAfter = -1;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value but comes last fails its test and ends in the usage message
        // with exit code 2.
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && more)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--people") == 0 && more)
            inputs.peopleCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--days") == 0 && more)
            inputs.days = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--stop-after") == 0 && more)
            stopAfter = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--threads") == 0 && more)
            QThreadPool::globalInstance()->setMaxThreadCount(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--exact") == 0)
            inputs.exact = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--people N] [--days N] [--exact] "
                                 "[--threads N] [--stop-after SECONDS]\n", argv[0]);
            return 2;
        }
    }

    const long before = residentKiB();
    // Never restarted: later times count from here, so the single run's seconds are subtracted to
    // get the ensemble's own.
    QElapsedTimer clock;
    clock.start();
    // One run on this thread, kept as the results window would keep it.
    const ResultSeries single =
        runSimulation(inputs, ensembleSource(inputs.exact, std::time(nullptr), 0));
    const double singleSeconds = clock.elapsed() / 1000.0;
    const long afterSingle = residentKiB();

    EnsembleRun ensemble;
    long peak = afterSingle;
    qint64 longestGap = 0;
    qint64 lastTick = -1;
    qint64 longestWork = 0;
    qint64 lastTickWork = 0;
    qint64 lastProgress = 0;
    qint64 stoppedAt = -1;
    QTimer ticker;
    // The default coarse timer may drift by some percent, which would blur the gaps being
    // measured.
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    // The gap is wall time and the work is processor time: a 30 ms gap with 1 ms of work means the
    // thread was mostly waiting, not busy. Memory is sampled here too, so a spike between two
    // ticks goes unseen.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick >= 0)
            longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        const qint64 work = threadNanoseconds();
        if (lastTickWork > 0)
            longestWork = std::max(longestWork, work - lastTickWork);
        lastTickWork = work;
        peak = std::max(peak, residentKiB());
    });
    QObject::connect(&ensemble, &EnsembleRun::progress, [&](int done, int total) {
        lastProgress = clock.nsecsElapsed();
        if (done % 100 == 0 || done == total)
            std::fprintf(stderr, "%d of %d runs, %.1f s\n", done, total,
                         lastProgress / 1e9 - singleSeconds);
    });
    QObject::connect(&ensemble, &EnsembleRun::finished, [&](bool stopped) {
        const qint64 end = clock.nsecsElapsed();
        peak = std::max(peak, residentKiB());
        const EnsembleSeries e = ensemble.result();
        std::printf("scenario: %d people, %d days, %s mode, %d runs asked, %d finished%s\n",
                    inputs.peopleCount, inputs.days, inputs.exact ? "exact" : "fast", runs,
                    e.runs, stopped ? " (stopped)" : "");
        std::printf("one run on the main thread: %.2f s\n", singleSeconds);
        std::printf("ensemble: %.1f s; last run to its summary: %.1f ms\n",
                    (end - 0) / 1e9 - singleSeconds, (end - lastProgress) / 1e6);
        // Still negative if the ensemble finished before the stop timer fired, and then there is
        // nothing to report.
        if (stoppedAt >= 0)
            std::printf("stop to finished: %.1f ms\n", (end - stoppedAt) / 1e6);
        std::printf("resident: %.1f MiB before, %.1f MiB after one run, %.1f MiB at most "
                    "during the ensemble: +%.1f MiB over one run\n",
                    mib(before), mib(afterSingle), mib(peak), mib(peak - afterSingle));
        std::printf("longest gap between 10 ms ticks on the main thread: %.1f ms\n",
                    longestGap / 1e6);
        std::printf("most processor time of the main thread between two ticks: %.2f ms\n",
                    longestWork / 1e6);
        QCoreApplication::quit();
    });
    ticker.start();
    // Returns once the workers are handed to the pool; their notes are queued to this thread, so
    // no signal arrives before exec() below.
    ensemble.start(inputs, runs);
    if (stopAfter >= 0) {
        // Stopping only sets a flag: the runs already finished are still reduced, so finished
        // comes all the same and ends the program.
        QTimer::singleShot(static_cast<int>(stopAfter * 1000), [&] {
            stoppedAt = clock.nsecsElapsed();
            ensemble.stop();
        });
    }
    const int status = app.exec();
    // Adds one to the exit code if the single run's population differs from the one asked for.
    return status + (single.population != inputs.peopleCount);
}
