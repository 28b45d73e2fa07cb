// "Запусков:" above 1: a press reads the form once and starts many runs on the thread pool,
// the windows go on answering, the results show their median and spread, and a stop, a new
// press or a closed window ends them cleanly. At 1 a press is the single run of before.

#include "ensemble.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"
#include "plot_spread.h"
#include "run_progress.h"
#include "simulation.h"
#include "simulation_form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QThreadPool>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

// Generous: the runs of these tests take a small part of it, also under the sanitizers.
constexpr int kRunsEndMs = 60000;
// A stop must come well within this, whatever the machine's load.
constexpr int kStopMs = 20000;

// Small enough for several runs to end in moments. Its 24 days are relied on below: the single-run
// curve is expected to hold 24 samples, and both finished descriptions name 24 days.
SimulationInputs smallCity()
{
    SimulationInputs in;
    in.peopleCount = 4000;
    in.square = 1500;
    in.hospitalCapacity = 40;
    in.days = 24;
    return in;
}

// Runs that take seconds each: a stop finds none of them finished.
SimulationInputs largestCity()
{
    // These four values stand at the maxima of their form fields, so filling the form leaves them
    // as they are.
    SimulationInputs in;
    in.peopleCount = 25000000;
    in.square = 30000000;
    in.illIncoming = 100;
    in.days = 500;
    return in;
}

// Joins the samples of the total plot's curves titled "Заражённые", in plotting order. The result
// is empty when nothing has been plotted. Asking for Rtti_PlotCurve items is what makes the casts
// to QwtPlotCurve valid.
QVector<QPointF> infectedShown(const MainWindow &window)
{
    QVector<QPointF> points;
    for (QwtPlotItem *item : window.results()->form()->totalPlot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == QStringLiteral("Заражённые"))
            for (size_t i = 0; i < static_cast<QwtPlotCurve *>(item)->dataSize(); ++i)
                points.append(static_cast<QwtPlotCurve *>(item)->sample(int(i)));
    return points;
}

bool bandsShown(const MainWindow &window)
{
    return !window.results()->form()->totalPlot->itemList(SpreadCurve::kRtti).isEmpty();
}

// Looks at the last accessible child of the window and gives its name if that child is a
// notification. An empty string means no notice stood in that place, so comparing with the
// expected text also checks that the notice exists.
std::string noticeOf(QWidget *window)
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
    QAccessibleInterface *notice = top ? top->child(top->childCount() - 1) : nullptr;
    return notice && notice->role() == QAccessible::Notification
        ? str(notice->text(QAccessible::Name))
        : std::string();
}

// Each test gets a window of its own. press() fills the form and starts the work, ended() waits
// for an ensemble, and the helpers above read what the results window shows.
class EnsemblePress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The fields and the number of runs must be set before the button is pressed, because the
    // press reads them once. SimulationInputs goes in through fillForm, and the number of runs is
    // set apart from it.
    void press(const SimulationInputs &in, int runs)
    {
        fillForm(*window, in);
        window->form()->spinBox_runs->setValue(runs);
        pressSimulate(*window);
    }

    // The runs of the last press have ended: true when they did in time.
    bool ended(int ms = kRunsEndMs)
    {
        // Looked up on each call, so after a second press the wait is for the newer ensemble.
        // Without an ensemble the answer is false, not a wait that cannot end.
        EnsembleRun *run = window->ensembleRun();
        if (!run)
            return false;
        // The spy exists before isRunning() is asked, so an end arriving after the question is
        // still recorded. If the runs are already over, waiting would time out for a signal that
        // has passed, hence the short circuit.
        QSignalSpy finished(run, &EnsembleRun::finished);
        return !run->isRunning() || finished.wait(ms);
    }

    // Held by pointer so that a test can destroy the window halfway and look at what remains.
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
};

TEST_F(EnsemblePress, OneRunMakesNoEnsemble)
{
    press(smallCity(), 1);
    EXPECT_EQ(window->ensembleRun(), nullptr) << "a single run stays the one of before";
    EXPECT_FALSE(infectedShown(*window).isEmpty());
    EXPECT_FALSE(bandsShown(*window));
    EXPECT_FALSE(window->results()->form()->runProgress->isVisible());
}

TEST_F(EnsemblePress, ManyRunsShowTheSummaryOfTheSameRunsMadeOneByOne)
{
    const SimulationInputs in = smallCity();
    // The runs are seeded from the clock's second, which the test cannot read back. The times
    // taken around the press bracket it: with 100 before and 101 after, seconds 100 and 101 are
    // both tried.
    const std::time_t before = std::time(nullptr);
    press(in, 6);
    const std::time_t after = std::time(nullptr);
    ASSERT_NE(window->ensembleRun(), nullptr);
    EXPECT_TRUE(window->results()->isVisible());
    ASSERT_TRUE(ended());

    const QVector<QPointF> shown = infectedShown(*window);
    bool found = false;
    for (std::time_t second = before; second <= after && !found; ++second) {
        std::vector<ResultSeries> runs;
        // Run i draws from a source made of the second and its own index, so runs made here one
        // after another can match those the pool finished in any order.
        for (int i = 0; i < 6; ++i)
            runs.push_back(runSimulation(in, ensembleSource(false, std::uint64_t(second), i)));
        const EnsembleSeries e = summarise(runs, 6);
        // A different median means the ensemble was seeded with another second, so the next one is
        // tried.
        if (e.median.infected != shown)
            continue;
        found = true;
        const QList<QwtPlotItem *> bands =
            window->results()->form()->totalPlot->itemList(SpreadCurve::kRtti);
        ASSERT_FALSE(bands.isEmpty());
        // The first spread item is taken to be the band of the infected, so the order in which
        // bands are attached to the plot matters here.
        const auto *band = static_cast<const SpreadCurve *>(bands.first());
        ASSERT_EQ(int(band->dataSize()), e.low.infected.size());
        for (int i = 0; i < e.low.infected.size(); ++i) {
            EXPECT_EQ(band->sample(i).interval.minValue(), e.low.infected[i].y()) << i;
            EXPECT_EQ(band->sample(i).interval.maxValue(), e.high.infected[i].y()) << i;
        }
    }
    // Without this check the test would pass when no second matched, since the band comparisons
    // would simply be skipped.
    EXPECT_TRUE(found) << "no ensemble pressed from " << before << " to " << after
                       << " gives the plotted median";
    EXPECT_EQ(str(window->results()->accessibleDescription()),
              "Моделирование завершено, дней: 24, запусков: 6.");
    EXPECT_FALSE(window->results()->form()->runProgress->isVisible());
}

TEST_F(EnsemblePress, TheWindowsAnswerAndTheFormStaysEditableWhileRunsGo)
{
    press(largestCity(), 4);
    ASSERT_TRUE(window->ensembleRun()->isRunning()) << "the press returned before the runs ended";
    const RunProgress *progress = window->results()->form()->runProgress;
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(str(progress->bar()->text()), "Запуск 1 из 4");
    EXPECT_EQ(window->results()->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(noticeOf(window.get()), "Моделирование начато, запусков: 4.");
    // The form takes input meanwhile; the runs go on with what was read at the press.
    QSpinBox *people = window->form()->spinBox_peopleCount;
    // Down, not Up: the field stands at its maximum of 25000000, where Up would change nothing.
    // One step down gives 24999999.
    people->setFocus();
    QTest::keyClick(people, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(people->value(), largestCity().peopleCount - 1);
    // Editing a field must neither stop nor restart the runs under way.
    EXPECT_TRUE(window->ensembleRun()->isRunning());
}

// Stopped before two runs finished, the plots keep what they showed.
TEST_F(EnsemblePress, EscapeInTheResultsStopsAndKeepsWhatThePlotsShowed)
{
    // A single run first gives the plots something to keep, and its curve is the reference for the
    // comparison after the stop.
    press(smallCity(), 1);
    const QVector<QPointF> before = infectedShown(*window);
    press(largestCity(), 4);
    ASSERT_TRUE(window->ensembleRun()->isRunning());
    // The spy is set before the key, as the stop may be reported while the key is still being
    // handled. The count covers that case and wait() covers a later signal; wait() alone would
    // miss one already received.
    QSignalSpy finished(window->ensembleRun(), &EnsembleRun::finished);
    QTest::keyClick(window->results()->form()->totalPlot->canvas(), Qt::Key_Escape);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kStopMs));
    // The signal's first argument tells a stop (true) from runs that went to their end.
    EXPECT_TRUE(finished.first().first().toBool()) << "reported as stopped";
    EXPECT_TRUE(window->results()->isVisible()) << "Escape stopped the runs only";
    EXPECT_EQ(infectedShown(*window), before);
    EXPECT_FALSE(bandsShown(*window));
    EXPECT_FALSE(window->results()->form()->runProgress->isVisible());
    EXPECT_EQ(noticeOf(window->results()), "Моделирование остановлено, графики не изменились.");
    EXPECT_NE(window->results()->cursor().shape(), Qt::BusyCursor);
}

TEST_F(EnsemblePress, ASecondPressReplacesTheRunsStillGoing)
{
    press(largestCity(), 4);
    ASSERT_TRUE(window->ensembleRun()->isRunning());
    SimulationInputs small = smallCity();
    press(small, 3);
    ASSERT_TRUE(ended());
    const EnsembleSeries result = window->ensembleRun()->result();
    // Both numbers are checked: how many runs were asked for and how many went into the summary. A
    // run of the replaced ensemble counted here would also spoil the median's population.
    EXPECT_EQ(result.requested, 3);
    EXPECT_EQ(result.runs, 3);
    EXPECT_EQ(result.median.population, small.peopleCount);
    EXPECT_EQ(infectedShown(*window), result.median.infected);
    // The axis is the small city's, not the one of the runs replaced.
    EXPECT_LT(window->results()->form()->totalPlot->axisScaleDiv(QwtPlot::yLeft).upperBound(),
              2.0 * small.peopleCount);
}

TEST_F(EnsemblePress, ASinglePressStopsTheRunsAndDrawsItsOwnRun)
{
    press(largestCity(), 4);
    ASSERT_TRUE(window->ensembleRun()->isRunning());
    press(smallCity(), 1);
    // Either outcome will do: the ensemble object is gone, or it remains but no longer runs.
    EXPECT_TRUE(window->ensembleRun() == nullptr || !window->ensembleRun()->isRunning());
    // 24 samples belong to the small city's 24 days; the city that was stopped had 500.
    EXPECT_EQ(infectedShown(*window).size(), 24);
    EXPECT_FALSE(bandsShown(*window));
    EXPECT_FALSE(window->results()->form()->runProgress->isVisible());
    EXPECT_EQ(str(window->results()->accessibleDescription()), "Моделирование завершено, дней: 24.");
}

TEST_F(EnsemblePress, ClosingTheResultsEndsTheRuns)
{
    press(largestCity(), 4);
    EnsembleRun *run = window->ensembleRun();
    ASSERT_TRUE(run->isRunning());
    QSignalSpy finished(run, &EnsembleRun::finished);
    window->results()->close();
    // The run is still used after its window closes, so closing must stop it without destroying
    // the object.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kStopMs));
    EXPECT_TRUE(finished.first().first().toBool()) << "stopped, not run to the end";
    EXPECT_FALSE(run->isRunning());
    // Checked after the finished signal, because handling that signal is the moment at which the
    // window could be shown again.
    EXPECT_FALSE(window->results()->isVisible()) << "nothing brings the closed window back";
    // The next press opens it again and runs.
    press(smallCity(), 2);
    EXPECT_TRUE(window->results()->isVisible());
    EXPECT_TRUE(ended());
    // Two runs are already enough for a band.
    EXPECT_TRUE(bandsShown(*window));
}

TEST_F(EnsemblePress, ClosingTheMainWindowEndsTheRunsAndLeavesNoThread)
{
    press(largestCity(), 4);
    // QPointer turns null when the object is destroyed, so the check after the reset reads no
    // dangling pointer.
    QPointer<EnsembleRun> run = window->ensembleRun();
    ASSERT_TRUE(run->isRunning());
    window->close();
    // Destroying the window must also destroy the ensemble it started, even with runs still in
    // progress.
    window.reset();
    EXPECT_TRUE(run.isNull());
    // The pool's threads are done with the runs: they hand back once their last step ends.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kStopMs)) << "a run still works";
}

} // namespace
