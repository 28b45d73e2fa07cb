// The windows over their whole life: closing the main window while the results are open
// ends the event loop and frees every object once; closing the results only hides them;
// runs of different lengths replace every sample and leave memory where it was.
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "main_window.h"
#include "main_window_form.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_scale_div.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#ifdef MIRELTA_SANITIZED_BUILD
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

std::size_t heapInUse()
{
#ifdef MIRELTA_SANITIZED_BUILD
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void pressSimulate(MainWindow &window, int days)
{
    window.form()->daysSpinBox->setValue(days);
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
}

// Counts how often each object of a tree is destroyed.
class DestructionLog
{
public:
    void watch(QObject *root)
    {
        QList<QObject *> all = root->findChildren<QObject *>();
        all.prepend(root);
        for (QObject *o : all) {
            destroyed.insert(o, 0);
            QObject::connect(o, &QObject::destroyed, [this](QObject *gone) { ++destroyed[gone]; });
        }
    }
    int watched() const { return destroyed.size(); }
    // Objects destroyed other than exactly once.
    int notDestroyedOnce() const
    {
        int wrong = 0;
        for (int n : destroyed)
            wrong += n != 1;
        return wrong;
    }

private:
    QHash<QObject *, int> destroyed;
};

// Qt keeps every widget in its own global list, so the leak checker never sees a lost widget
// as a leak. Whatever the tests of this area built must therefore be gone at their end; only
// the desktop widgets that the application object owns may remain.
class NoWidgetOutlivesTheTests : public ::testing::Environment
{
public:
    void TearDown() override
    {
        int left = 0;
        std::string windows;
        for (QWidget *w : QApplication::allWidgets()) {
            const QByteArray kind = w->metaObject()->className();
            if (kind == "QDesktopWidget" || kind == "QDesktopScreenWidget")
                continue;
            ++left;
            if (w->isWindow())
                windows += " " + std::string(kind.constData());
        }
        EXPECT_EQ(left, 0) << "widgets never destroyed, in the windows:" << windows;
    }
};

const ::testing::Environment *const kNoWidgetOutlivesTheTests =
    ::testing::AddGlobalTestEnvironment(new NoWidgetOutlivesTheTests);

TEST(WindowLifetime, ClosingTheMainWindowWithResultsOpenEndsTheLoopAndFreesEveryObjectOnce)
{
    // As the entry does it: show the window, run the loop, destroy the window after it.
    auto *window = new MainWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    pressSimulate(*window, 20);
    QPointer<GraphsDialog> results = window->results();
    ASSERT_TRUE(results->isVisible());

    DestructionLog log;
    log.watch(window);
    ASSERT_GT(log.watched(), 100) << "the window tree holds the form, the rows and five plots";

    QTimer::singleShot(0, window, [window] { window->close(); });
    // A loop that does not end by itself fails the test instead of hanging it.
    QObject guard;
    QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(2); });
    const int exitCode = QApplication::exec();
    EXPECT_EQ(exitCode, 0) << "closing the main window must end the event loop";
    EXPECT_FALSE(window->isVisible());
    ASSERT_FALSE(results.isNull()) << "the results die with the main window, not before";

    delete window;
    EXPECT_TRUE(results.isNull());
    EXPECT_EQ(log.notDestroyedOnce(), 0) << "of " << log.watched() << " objects";
}

class ShownWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A small city keeps the many runs below quick.
        window->form()->spinBox_peopleCount->setValue(20000);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    const GraphsDialogForm &plots() const { return *window->results()->form(); }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
};

TEST_F(ShownWindow, ClosingTheResultsOnlyHidesThemAndTheNextRunShowsThemAgain)
{
    pressSimulate(*window, 10);
    QPointer<GraphsDialog> results = window->results();
    ASSERT_TRUE(results->isVisible());

    EXPECT_TRUE(results->close());
    EXPECT_FALSE(results->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(results.isNull()) << "closing must not delete the results window";

    pressSimulate(*window, 30);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(window->results(), results.data());
    const auto curves = plots().totalPlot->itemList(QwtPlotItem::Rtti_PlotCurve);
    ASSERT_FALSE(curves.isEmpty());
    EXPECT_EQ(static_cast<QwtPlotCurve *>(curves.first())->dataSize(), 30u)
        << "the hidden window's plots take the new run";
}

// How many samples each item must hold after a run of the given days, and where the
// bottom axes must end: nothing of an earlier, longer run may remain.
void expectOnlyTheRunOf(const GraphsDialogForm &f, int days)
{
    const std::size_t iterations = std::size_t(days + 1) / 2;
    const std::size_t steps = 2 * iterations;
    const double axisEnd = 2.0 * iterations;

    for (QwtPlot *plot : {f.totalPlot, f.hospitalPlot, f.sitPlot}) {
        const auto curves = plot->itemList(QwtPlotItem::Rtti_PlotCurve);
        ASSERT_FALSE(curves.isEmpty());
        for (QwtPlotItem *item : curves) {
            const auto *curve = static_cast<QwtPlotCurve *>(item);
            // Activity and infectiousness have a point per six-hour period.
            const bool perPeriod = plot == f.sitPlot && curve->title().text() != QStringLiteral("Паника");
            EXPECT_EQ(curve->dataSize(), perPeriod ? 2 * steps : steps)
                << days << " days, curve " << curve->title().text().toStdString();
            EXPECT_EQ(curve->sample(int(curve->dataSize()) - 1).x(), axisEnd - 1.0)
                << days << " days, curve " << curve->title().text().toStdString();
        }
        EXPECT_EQ(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), axisEnd) << days << " days";
    }

    const auto bars = f.illPlot->itemList(QwtPlotItem::Rtti_PlotMultiBarChart);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(static_cast<QwtPlotMultiBarChart *>(bars.first())->dataSize(), steps) << days;
    EXPECT_EQ(f.illPlot->axisScaleDiv(QwtPlot::xBottom).upperBound(), steps + 1.0) << days;

    const auto histograms = f.diePlot->itemList(QwtPlotItem::Rtti_PlotHistogram);
    ASSERT_EQ(histograms.size(), 2);
    for (QwtPlotItem *item : histograms)
        EXPECT_EQ(static_cast<QwtPlotHistogram *>(item)->dataSize(), iterations) << days;
    EXPECT_EQ(f.diePlot->axisScaleDiv(QwtPlot::xBottom).upperBound(), axisEnd) << days;
}

TEST_F(ShownWindow, RunsOfDifferentLengthsLeaveNoStaleSamples)
{
    for (const int days : {500, 1, 37, 2, 120, 3, 500, 4}) {
        pressSimulate(*window, days);
        expectOnlyTheRunOf(plots(), days);
    }
}

TEST_F(ShownWindow, RepeatedRunsDoNotGrowTheHeap)
{
    const int lengths[] = {300, 1, 57, 500, 2, 100};
    // Between two presses the program's event loop runs: what a run posts (layout requests,
    // the results window's activation, deferred deletions) is handled then, not queued up.
    const auto pressAndSettle = [this](int days) {
        pressSimulate(*window, days);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The first runs fill the toolkit's caches (fonts, glyphs, backing stores).
    for (int round = 0; round < 2; ++round)
        for (const int days : lengths)
            pressAndSettle(days);
    // What stays in use between runs, apart from what a pending timer or event holds for a
    // moment: the least over a round of runs.
    const auto leastOverARound = [&] {
        std::size_t least = std::numeric_limits<std::size_t>::max();
        for (const int days : lengths) {
            pressAndSettle(days);
            least = std::min(least, heapInUse());
        }
        return least;
    };
    const std::size_t before = leastOverARound();
    for (int round = 0; round < 4; ++round)
        for (const int days : lengths)
            pressAndSettle(days);
    const std::size_t after = leastOverARound();
    const long long growth = static_cast<long long>(after) - static_cast<long long>(before);
    EXPECT_LT(growth, 16 * 1024) << "30 more runs grew the heap from " << before << " to "
                                 << after << " bytes (tolerance 16 KiB)";
}

} // namespace
