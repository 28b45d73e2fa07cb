// Many runs of one scenario: the reduction, the seeds, and the runner's life on the pool.
#include "ensemble.h"
#include "quantile.h"
#include "series_members.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kSecond = 1700000000;

// A small city that still has an epidemic: runs cost milliseconds and differ.
SimulationInputs smallCity(int days = 40)
{
    SimulationInputs in;
    in.peopleCount = 20000;
    in.square = 16000;
    in.hospitalCapacity = 300;
    in.days = days;
    return in;
}

// A city whose runs take long enough that an ensemble of them is surely still going while
// the test acts on it.
SimulationInputs slowCity()
{
    SimulationInputs in;
    in.peopleCount = 25000000;
    in.square = 20000000;
    in.hospitalCapacity = 500000;
    in.illIncoming = 100;
    in.days = 500;
    return in;
}

std::vector<ResultSeries> oneByOne(const SimulationInputs &in, std::uint64_t second,
                                   const std::vector<int> &indices)
{
    std::vector<ResultSeries> runs;
    for (int i : indices)
        runs.push_back(runSimulation(in, ensembleSource(in.exact, second, i)));
    return runs;
}

std::vector<int> firstIndices(int n)
{
    std::vector<int> indices;
    for (int i = 0; i < n; ++i)
        indices.push_back(i);
    return indices;
}

// Waits for the ensemble's end; false when it never came.
bool waitForEnd(QSignalSpy &finished, int seconds = 120)
{
    return !finished.isEmpty() || finished.wait(seconds * 1000);
}

// The quantiles of every point of the runs, computed here point by point.
void expectQuantilesOf(const std::vector<ResultSeries> &runs, const EnsembleSeries &e)
{
    ASSERT_FALSE(runs.empty());
    for (const SeriesMember &member : seriesMembers()) {
        std::vector<std::vector<QPointF>> columns;
        for (const ResultSeries &run : runs)
            columns.push_back(member.points(run));
        const std::vector<QPointF> median = member.points(e.median);
        const std::vector<QPointF> low = member.points(e.low);
        const std::vector<QPointF> high = member.points(e.high);
        ASSERT_EQ(median.size(), columns.front().size()) << member.name;
        ASSERT_EQ(low.size(), median.size()) << member.name;
        ASSERT_EQ(high.size(), median.size()) << member.name;
        for (std::size_t j = 0; j < median.size(); ++j) {
            std::vector<double> ys;
            for (const std::vector<QPointF> &run : columns)
                ys.push_back(run[j].y());
            const int n = static_cast<int>(ys.size());
            const std::string where = std::string(member.name) + "[" + std::to_string(j) + "]";
            EXPECT_EQ(median[j].x(), columns.front()[j].x()) << where;
            EXPECT_EQ(median[j].y(), quantile(ys.data(), n, 0.5)) << where;
            EXPECT_EQ(low[j].y(), quantile(ys.data(), n, 0.05)) << where;
            EXPECT_EQ(high[j].y(), quantile(ys.data(), n, 0.95)) << where;
        }
    }
    EXPECT_EQ(e.median.population, runs.front().population);

    // Each run's ill, column by column, and each run's own peak of the infected.
    const int n = static_cast<int>(runs.size());
    const int columns = runs.front().incubationBars.size();
    ASSERT_EQ(e.illMedian.size(), columns);
    ASSERT_EQ(e.illLow.size(), columns);
    ASSERT_EQ(e.illHigh.size(), columns);
    for (int j = 0; j < columns; ++j) {
        std::vector<double> ill;
        for (const ResultSeries &run : runs)
            ill.push_back(run.incubationBars[j] + run.activeBars[j] + run.terminalBars[j]);
        EXPECT_EQ(e.illMedian[j], quantile(ill.data(), n, 0.5)) << "ill[" << j << "]";
        EXPECT_EQ(e.illLow[j], quantile(ill.data(), n, 0.05)) << "ill[" << j << "]";
        EXPECT_EQ(e.illHigh[j], quantile(ill.data(), n, 0.95)) << "ill[" << j << "]";
    }
    std::vector<double> peaks;
    for (const ResultSeries &run : runs) {
        double peak = 0;
        for (const QPointF &p : run.infected)
            peak = std::max(peak, p.y());
        peaks.push_back(peak);
    }
    EXPECT_EQ(e.peaks.infected.median, quantile(peaks.data(), n, 0.5));
    EXPECT_EQ(e.peaks.infected.low, quantile(peaks.data(), n, 0.05));
    EXPECT_EQ(e.peaks.infected.high, quantile(peaks.data(), n, 0.95));
}

// Did the runs of an ensemble differ at all? (Two runs alike give low == high everywhere.)
bool spreadAnywhere(const EnsembleSeries &e)
{
    for (const SeriesMember &member : seriesMembers()) {
        if (member.points(e.low) != member.points(e.high))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The reduction.

TEST(Summarise, GivesThePointwiseMedianAndMiddleNinetyPercentOfHandMadeRuns)
{
    // Three one-step runs; the infected 10, 30, 20: sorted 10 20 30, h = 2q.
    std::vector<ResultSeries> runs(3);
    const double infected[] = {10, 30, 20};
    const double bedsFullAt[] = {-1, 5, 3};
    for (int r = 0; r < 3; ++r) {
        runs[r].population = 1000;
        runs[r].infected = {QPointF(0.5, infected[r]), QPointF(1, 2 * infected[r])};
        runs[r].deathsPerDay = {static_cast<double>(r)};
        runs[r].activity = {QPointF(0.25, 0.1 * r), QPointF(0.5, 0.7)};
        runs[r].bedsFullAt = bedsFullAt[r];
    }
    const EnsembleSeries e = summarise(runs, 5);
    EXPECT_EQ(e.runs, 3);
    EXPECT_EQ(e.requested, 5);
    EXPECT_EQ(e.members, QVector<int>({0, 1, 2}));
    EXPECT_EQ(e.median.population, 1000);
    ASSERT_EQ(e.median.infected.size(), 2);
    EXPECT_EQ(e.median.infected[0], QPointF(0.5, 20));
    EXPECT_DOUBLE_EQ(e.low.infected[0].y(), 11);  // h 0.1
    EXPECT_DOUBLE_EQ(e.high.infected[0].y(), 29); // h 1.9
    EXPECT_EQ(e.median.infected[1], QPointF(1, 40));
    EXPECT_DOUBLE_EQ(e.low.infected[1].y(), 22);
    EXPECT_DOUBLE_EQ(e.high.infected[1].y(), 58);
    EXPECT_EQ(e.median.deathsPerDay, QList<double>({1}));
    EXPECT_DOUBLE_EQ(e.low.deathsPerDay[0], 0.1);
    EXPECT_DOUBLE_EQ(e.high.deathsPerDay[0], 1.9);
    EXPECT_DOUBLE_EQ(e.median.activity[0].y(), 0.1);
    EXPECT_DOUBLE_EQ(e.low.activity[0].y(), 0.01);
    EXPECT_EQ(e.low.activity[1], QPointF(0.5, 0.7));
    // Beds full at 3, 5 and never: never counts as the latest.
    EXPECT_EQ(e.median.bedsFullAt, 5);
    EXPECT_DOUBLE_EQ(e.low.bedsFullAt, 3.2);
    EXPECT_EQ(e.high.bedsFullAt, -1);
}

// Five runs of three steps whose peaks fall on different steps. The infected:
//   run 0: 10 50 20   peak 50 at step 1
//   run 1: 60 20 10   peak 60 at step 0
//   run 2: 30 90 40   peak 90 at step 1
//   run 3: 20 30 45   peak 45 at step 2
//   run 4: 40 30 80   peak 80 at step 2
// Pointwise medians 30 30 40: the median peaks at step 2, where the runs spread 12..73 (h 0.2
// and 3.8 over 10 20 40 45 80). The runs' own peaks 45 50 60 80 90: median 60, 5 % 46,
// 95 % 88; their steps 0 1 1 2 2, median step 1.
std::vector<ResultSeries> runsPeakingApart()
{
    const double values[5][3] = {
        {10, 50, 20}, {60, 20, 10}, {30, 90, 40}, {20, 30, 45}, {40, 30, 80}};
    std::vector<ResultSeries> runs(5);
    for (int r = 0; r < 5; ++r) {
        ResultSeries &run = runs[r];
        // Each series scaled apart, so that a peak read from the wrong one shows.
        const auto points = [&](double scale) {
            QVector<QPointF> p;
            for (int i = 0; i < 3; ++i)
                p.append(QPointF(0.5 * (i + 1), scale * values[r][i]));
            return p;
        };
        const auto list = [&](double scale) {
            QList<double> l;
            for (int i = 0; i < 3; ++i)
                l.append(scale * values[r][i]);
            return l;
        };
        run.infected = points(1);
        run.occupiedBeds = points(2);
        run.incubationBars = list(3);
        run.activeBars = list(4);
        run.terminalBars = list(5);
        run.deathsPerDay = list(6);
        run.infectiousness = points(0.01);
        run.activity = points(0.02);
        run.panic = points(0.001);
    }
    return runs;
}

TEST(Summarise, GivesTheQuantilesOfEachRunsOwnPeakNotThoseOnTheMediansPeakDay)
{
    const EnsembleSeries e = summarise(runsPeakingApart(), 5);
    // The pointwise spread on the median's peak day is another thing.
    ASSERT_EQ(e.median.infected.size(), 3);
    EXPECT_EQ(e.median.infected[2].y(), 40);
    EXPECT_DOUBLE_EQ(e.low.infected[2].y(), 12);
    EXPECT_DOUBLE_EQ(e.high.infected[2].y(), 73);

    const struct
    {
        const char *name;
        const RunPeak &peak;
        double scale;
        double medianAt; // x of the points' step 1, or column / entry 1
    } cases[] = {
        {"infected", e.peaks.infected, 1, 1.0},
        {"occupiedBeds", e.peaks.occupiedBeds, 2, 1.0},
        {"incubation", e.peaks.incubation, 3, 1},
        {"active", e.peaks.active, 4, 1},
        {"terminal", e.peaks.terminal, 5, 1},
        {"deathsPerDay", e.peaks.deathsPerDay, 6, 1},
        {"infectiousness", e.peaks.infectiousness, 0.01, 1.0},
        {"activity", e.peaks.activity, 0.02, 1.0},
        {"panic", e.peaks.panic, 0.001, 1.0},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(c.peak.median, 60 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(c.peak.low, 46 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(c.peak.high, 88 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(c.peak.at, c.medianAt) << c.name;
    }
}

TEST(Summarise, GivesTheQuantilesOfEachRunsIllNotTheSumOfTheStagesQuantiles)
{
    // One column; incubation, active, terminal per run, and their sum:
    //   10 0 0 = 10,  0 10 0 = 10,  0 0 10 = 10,  0 0 0 = 0,  10 10 10 = 30;
    //   a second column: 1 2 3 = 6 in every run.
    // Each stage alone: 0 0 0 10 10, median 0 and 95 % 10, so their sums say 0 and 30;
    // the runs' ill 0 10 10 10 30 has median 10, 5 % 2, 95 % 26.
    const double stages[5][3] = {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {0, 0, 0}, {10, 10, 10}};
    std::vector<ResultSeries> runs(5);
    for (int r = 0; r < 5; ++r) {
        runs[r].incubationBars = {stages[r][0], 1};
        runs[r].activeBars = {stages[r][1], 2};
        runs[r].terminalBars = {stages[r][2], 3};
        runs[r].healthyBars = {0, 0};
    }
    const EnsembleSeries e = summarise(runs, 5);
    EXPECT_EQ(e.median.incubationBars[0] + e.median.activeBars[0] + e.median.terminalBars[0], 0);
    EXPECT_EQ(e.illMedian, QList<double>({10, 6}));
    ASSERT_EQ(e.illLow.size(), 2);
    ASSERT_EQ(e.illHigh.size(), 2);
    EXPECT_DOUBLE_EQ(e.illLow[0], 2);
    EXPECT_DOUBLE_EQ(e.illHigh[0], 26);
    EXPECT_EQ(e.illLow[1], 6);
    EXPECT_EQ(e.illHigh[1], 6);
}

TEST(Summarise, NoRunsGiveAnEmptySummary)
{
    const EnsembleSeries e = summarise({}, 7);
    EXPECT_EQ(e.runs, 0);
    EXPECT_EQ(e.requested, 7);
    EXPECT_TRUE(e.median.infected.isEmpty());
    EXPECT_TRUE(e.members.isEmpty());
}

TEST(Summarise, OneRunIsItsOwnMedianAndBand)
{
    const ResultSeries run = runSimulation(smallCity(), ensembleSource(false, kSecond, 0));
    const EnsembleSeries e = summarise({run}, 1);
    EXPECT_TRUE(sameSeries(e.median, run));
    EXPECT_TRUE(sameSeries(e.low, run));
    EXPECT_TRUE(sameSeries(e.high, run));
}

// ---------------------------------------------------------------------------
// The seeds.

TEST(EnsembleSeeds, FastRunZeroIsTheSingleRunOfThatSecond)
{
    const SimulationInputs in = smallCity();
    EXPECT_TRUE(sameSeries(runSimulation(in, ensembleSource(false, kSecond, 0)),
                           runSimulation(in, RandomSource(false, kSecond, 12345u))));
}

TEST(EnsembleSeeds, NoTwoFastRunsOfOneEnsembleAreAlike)
{
    const std::vector<ResultSeries> runs = oneByOne(smallCity(), kSecond, firstIndices(24));
    for (std::size_t a = 0; a < runs.size(); ++a) {
        for (std::size_t b = a + 1; b < runs.size(); ++b)
            EXPECT_FALSE(sameSeries(runs[a], runs[b])) << "runs " << a << " and " << b;
    }
}

TEST(EnsembleSeeds, RunsOfOneSecondStartWhereAJumpOfTheirStrideLeads)
{
    // Run i's stream is run 0's moved on by i strides: what separates the runs is the jump
    // alone, so no two runs can share a stream (see kEnsembleStreamBlocks).
    RandomSource third = ensembleSource(false, kSecond, 2);
    RandomSource walked = ensembleSource(false, kSecond, 0);
    walked.skipFastBlocks(kEnsembleStreamBlocks);
    walked.skipFastBlocks(kEnsembleStreamBlocks);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(third.nextFast(), walked.nextFast()) << "draw " << i;
}

// ---------------------------------------------------------------------------
// The runner.

TEST(EnsembleRun, GivesTheQuantilesOfTheSameRunsMadeOneByOne)
{
    const SimulationInputs in = smallCity();
    EnsembleRun ensemble;
    QSignalSpy finished(&ensemble, &EnsembleRun::finished);
    EXPECT_EQ(ensemble.result().runs, 0);
    ensemble.start(in, 21, kSecond);
    EXPECT_TRUE(ensemble.isRunning());
    ASSERT_TRUE(waitForEnd(finished));
    EXPECT_FALSE(ensemble.isRunning());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    const EnsembleSeries e = ensemble.result();
    const std::vector<int> indices21 = firstIndices(21);
    EXPECT_EQ(e.runs, 21);
    EXPECT_EQ(e.requested, 21);
    EXPECT_EQ(e.members, QVector<int>(indices21.begin(), indices21.end()));
    expectQuantilesOf(oneByOne(in, kSecond, indices21), e);
    EXPECT_TRUE(spreadAnywhere(e));
}

TEST(EnsembleRun, FastEnsemblesOfOneSecondAreIdenticalAndOfAnotherNot)
{
    const SimulationInputs in = smallCity();
    EnsembleSeries results[3];
    const std::uint64_t seconds[3] = {kSecond, kSecond, kSecond + 1};
    for (int i = 0; i < 3; ++i) {
        EnsembleRun ensemble;
        QSignalSpy finished(&ensemble, &EnsembleRun::finished);
        ensemble.start(in, 12, seconds[i]);
        ASSERT_TRUE(waitForEnd(finished));
        results[i] = ensemble.result();
    }
    EXPECT_TRUE(sameSeries(results[0].median, results[1].median));
    EXPECT_TRUE(sameSeries(results[0].low, results[1].low));
    EXPECT_TRUE(sameSeries(results[0].high, results[1].high));
    EXPECT_FALSE(sameSeries(results[0].median, results[2].median));
}

TEST(EnsembleRun, ExactRunsAreSeededApart)
{
    // Two device-seeded runs coincide only when their 32-bit seeds do (2^-32): an ensemble of
    // two without any spread means the runs shared a seed.
    SimulationInputs in = smallCity(20);
    in.exact = true;
    for (int attempt = 0; attempt < 4; ++attempt) {
        EnsembleRun ensemble;
        QSignalSpy finished(&ensemble, &EnsembleRun::finished);
        ensemble.start(in, 2);
        ASSERT_TRUE(waitForEnd(finished));
        EXPECT_EQ(ensemble.result().runs, 2);
        EXPECT_TRUE(spreadAnywhere(ensemble.result())) << "attempt " << attempt;
    }
}

TEST(EnsembleRun, TellsTheProgressOfEveryRunInOrder)
{
    EnsembleRun ensemble;
    QSignalSpy progress(&ensemble, &EnsembleRun::progress);
    QSignalSpy finished(&ensemble, &EnsembleRun::finished);
    ensemble.start(smallCity(), 30, kSecond);
    ASSERT_TRUE(waitForEnd(finished));
    ASSERT_FALSE(progress.isEmpty());
    int previous = 0;
    for (const QList<QVariant> &signal : progress) {
        EXPECT_GT(signal.at(0).toInt(), previous);
        EXPECT_EQ(signal.at(1).toInt(), 30);
        previous = signal.at(0).toInt();
    }
    EXPECT_EQ(previous, 30);
}

TEST(EnsembleRun, HoldsTheNumberOfRunsToItsRange)
{
    EnsembleRun ensemble;
    QSignalSpy finished(&ensemble, &EnsembleRun::finished);
    ensemble.start(smallCity(4), 0, kSecond);
    ASSERT_TRUE(waitForEnd(finished));
    EXPECT_EQ(ensemble.result().requested, 1);
    EXPECT_EQ(ensemble.result().runs, 1);
}

TEST(EnsembleRun, StopKeepsTheFinishedRunsOnly)
{
    // Long runs: the ensemble is still going when the first run ends.
    SimulationInputs in = slowCity();
    in.days = 60;
    EnsembleRun ensemble;
    QSignalSpy progress(&ensemble, &EnsembleRun::progress);
    QSignalSpy finished(&ensemble, &EnsembleRun::finished);
    ensemble.start(in, 400, kSecond);
    ASSERT_TRUE(progress.wait(120000));
    ensemble.stop();
    ASSERT_TRUE(waitForEnd(finished));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(ensemble.isRunning());
    const EnsembleSeries e = ensemble.result();
    EXPECT_EQ(e.requested, 400);
    EXPECT_GE(e.runs, 1);
    EXPECT_LT(e.runs, 400);
    EXPECT_EQ(e.runs, progress.last().at(0).toInt());
    ASSERT_EQ(e.members.size(), e.runs);
    // Exactly the runs that finished, whole: made again one by one they give the same.
    expectQuantilesOf(oneByOne(in, kSecond, std::vector<int>(e.members.begin(), e.members.end())), e);
}

TEST(EnsembleRun, StopEndsRunsInTheirMiddle)
{
    // A run of the largest city takes half a second on the quickest machine at hand, so a
    // fifth of one after the start the runs are under way and none has ended. Were runs
    // only stopped between runs, those under way would still finish and count.
    EnsembleRun ensemble;
    QSignalSpy finished(&ensemble, &EnsembleRun::finished);
    ensemble.start(slowCity(), 3, kSecond);
    QTest::qWait(200);
    ensemble.stop();
    ASSERT_TRUE(waitForEnd(finished));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(ensemble.result().runs, 0);
    EXPECT_EQ(ensemble.result().requested, 3);
    EXPECT_TRUE(ensemble.result().median.infected.isEmpty());
}

TEST(EnsembleRun, AStartDuringAnEnsembleReplacesIt)
{
    const SimulationInputs small = smallCity();
    EnsembleRun ensemble;
    QSignalSpy progress(&ensemble, &EnsembleRun::progress);
    QSignalSpy finished(&ensemble, &EnsembleRun::finished);
    ensemble.start(slowCity(), 300, kSecond);
    ensemble.start(small, 9, kSecond + 5);
    ASSERT_TRUE(waitForEnd(finished));
    // Nothing more comes of the first one.
    QTest::qWait(200);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    for (const QList<QVariant> &signal : progress)
        EXPECT_EQ(signal.at(1).toInt(), 9);
    EXPECT_EQ(ensemble.result().runs, 9);
    expectQuantilesOf(oneByOne(small, kSecond + 5, firstIndices(9)), ensemble.result());
}

class EnsembleDestroyed : public ::testing::TestWithParam<bool>
{
};

TEST_P(EnsembleDestroyed, WhileRunningStopsItsRunsAndSaysNothingMore)
{
    // Minutes of work on every core if the runs went on.
    SimulationInputs in = slowCity();
    in.exact = GetParam();
    int heard = 0;
    QObject listener;
    auto ensemble = std::make_unique<EnsembleRun>();
    QObject::connect(ensemble.get(), &EnsembleRun::progress, &listener, [&] { ++heard; });
    QObject::connect(ensemble.get(), &EnsembleRun::finished, &listener, [&] { ++heard; });
    ensemble->start(in, 1000, kSecond);
    QTest::qWait(50);
    const int before = heard;
    ensemble.reset();
    // Whatever a run was doing ended with the destructor; the pool has nothing left of it.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, before);
}

INSTANTIATE_TEST_SUITE_P(BothModes, EnsembleDestroyed, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "exact" : "fast");
                         });

TEST(EnsembleRun, DestroyedAsItsRunsEndLeavesNothingBehind)
{
    SimulationInputs in = smallCity(100);
    auto ensemble = std::make_unique<EnsembleRun>();
    QSignalSpy progress(ensemble.get(), &EnsembleRun::progress);
    ensemble->start(in, 200, kSecond);
    // Until the runs are through, then gone before the reduction reports (or even starts).
    while (progress.isEmpty() || progress.last().at(0).toInt() < 200)
        ASSERT_TRUE(progress.wait(60000));
    ensemble.reset();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
}

} // namespace
