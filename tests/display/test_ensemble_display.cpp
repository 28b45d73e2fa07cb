// Many runs as a person meets them on a real X server: while they go both windows answer
// and the form takes input; «Остановить», Escape, a new press and the window manager's
// close of either window end them cleanly, and the program goes on answering.

#include "display_setup.h"
#include "display_windows.h"
#include "x_client.h"

#include "ensemble.h"
#include "graphs_dialog_form.h"
#include "run_progress.h"

#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

#include <memory>

namespace {

// Generous bounds: these wait for what must come, whatever the machine's load and the
// sanitizers' cost; a stop itself comes far sooner.
constexpr int kStopMs = 20000;
constexpr int kAnswerMs = 5000;

// Runs of the largest city, which take seconds each: a stop finds few or none finished.
void largestCity(MainWindow &window, int runs)
{
    window.form()->spinBox_peopleCount->setValue(25000000);
    window.form()->spinBox_square->setValue(30000000);
    window.form()->daysSpinBox->setValue(500);
    window.form()->spinBox_runs->setValue(runs);
}

void smallCity(MainWindow &window, int runs)
{
    window.form()->spinBox_peopleCount->setValue(3000);
    window.form()->spinBox_square->setValue(1000);
    window.form()->daysSpinBox->setValue(20);
    window.form()->spinBox_runs->setValue(runs);
}

void press(MainWindow &window)
{
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
}

// The event loop takes a new event and the window repaints a change soon: the program
// answers.
::testing::AssertionResult answers(QWidget *window)
{
    bool fired = false;
    QTimer::singleShot(0, window, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    while (!fired && !clock.hasExpired(kAnswerMs))
        QTest::qWait(10);
    if (!fired)
        return ::testing::AssertionFailure() << "no event taken within " << kAnswerMs << " ms";
    window->update();
    if (!QTest::qWaitForWindowExposed(window, kAnswerMs))
        return ::testing::AssertionFailure() << "the window is not on the screen";
    return ::testing::AssertionSuccess();
}

class EnsembleDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.connected()) << "no X connection of the test's own";
        window->move(900, 0);
        window->results()->move(0, 0);
        ASSERT_TRUE(showAndWait(*window));
    }

    // A press of many runs of the largest city, under way once the bar is on the screen.
    void startLongRuns()
    {
        largestCity(*window, 4);
        press(*window);
        ASSERT_NE(window->ensembleRun(), nullptr);
        ASSERT_TRUE(window->ensembleRun()->isRunning());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->results(), 10000));
        settle();
        ASSERT_TRUE(window->results()->form()->runProgress->isVisible());
    }

    // The runs of the last press reported their end within the bound; true if they did.
    bool endReported(QSignalSpy &finished)
    {
        return finished.count() > 0 || finished.wait(kStopMs);
    }

    XClient x;
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
};

TEST_F(EnsembleDisplay, WhileRunsGoBothWindowsAnswerAndTheFormTakesInput)
{
    startLongRuns();
    EXPECT_TRUE(answers(window.get()));
    EXPECT_TRUE(answers(window->results()));
    // A click on the days' up arrow from the X server reaches the form.
    QSpinBox *days = window->form()->daysSpinBox;
    days->setValue(100);
    settle();
    const QPoint up = days->mapTo(window.get(), QPoint(days->width() - 6, 4))
                      * window->devicePixelRatioF();
    x.sendButton(window->winId(), up, 1, true);
    x.sendButton(window->winId(), up, 1, false);
    QElapsedTimer clock;
    clock.start();
    while (days->value() == 100 && !clock.hasExpired(kAnswerMs))
        QTest::qWait(10);
    EXPECT_EQ(days->value(), 120) << "the form must take input while the runs go";
    EXPECT_TRUE(window->ensembleRun()->isRunning());
}

TEST_F(EnsembleDisplay, TheStopButtonEndsTheRunsAndTheProgramAnswers)
{
    startLongRuns();
    QSignalSpy finished(window->ensembleRun(), &EnsembleRun::finished);
    QPushButton *stop = window->results()->form()->runProgress->stopButton();
    const QPoint at = stop->mapTo(window->results(), stop->rect().center())
                      * window->results()->devicePixelRatioF();
    x.sendButton(window->results()->winId(), at, 1, true);
    x.sendButton(window->results()->winId(), at, 1, false);
    ASSERT_TRUE(endReported(finished));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(window->ensembleRun()->isRunning());
    settle();
    EXPECT_FALSE(window->results()->form()->runProgress->bar()->isVisible());
    EXPECT_TRUE(window->results()->isVisible());
    EXPECT_TRUE(answers(window->results()));

    // Escape on the next runs does the same.
    startLongRuns();
    QSignalSpy again(window->ensembleRun(), &EnsembleRun::finished);
    QTest::keyClick(window->results()->form()->totalPlot->canvas(), Qt::Key_Escape);
    ASSERT_TRUE(endReported(again));
    EXPECT_TRUE(window->results()->isVisible());
    EXPECT_TRUE(answers(window.get()));
}

TEST_F(EnsembleDisplay, PressingAgainDuringTheRunsStartsTheNewOnes)
{
    startLongRuns();
    smallCity(*window, 3);
    press(*window);
    QSignalSpy finished(window->ensembleRun(), &EnsembleRun::finished);
    ASSERT_TRUE(endReported(finished));
    EXPECT_FALSE(finished.first().first().toBool()) << "the new runs went to their end";
    const EnsembleSeries result = window->ensembleRun()->result();
    EXPECT_EQ(result.requested, 3);
    EXPECT_EQ(result.median.population, 3000);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), window->results()) << "the end shows the results";
    EXPECT_TRUE(answers(window->results()));
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kStopMs));
}

TEST_F(EnsembleDisplay, TheWindowManagersCloseOfTheResultsEndsTheRuns)
{
    startLongRuns();
    QSignalSpy finished(window->ensembleRun(), &EnsembleRun::finished);
    x.requestClose(window->results()->winId());
    ASSERT_TRUE(endReported(finished));
    EXPECT_TRUE(finished.first().first().toBool());
    settle();
    EXPECT_FALSE(window->results()->isVisible());
    EXPECT_TRUE(answers(window.get()));
    // The next press brings the window back with new runs.
    smallCity(*window, 2);
    press(*window);
    QSignalSpy next(window->ensembleRun(), &EnsembleRun::finished);
    ASSERT_TRUE(endReported(next));
    EXPECT_TRUE(window->results()->isVisible());
}

// The program ends when its main window closes: the window goes at once, and its end waits
// for no run nor leaves one behind.
TEST_F(EnsembleDisplay, TheWindowManagersCloseOfTheMainWindowEndsTheRuns)
{
    startLongRuns();
    QPointer<EnsembleRun> runs = window->ensembleRun();
    x.requestClose(window->winId());
    QElapsedTimer clock;
    clock.start();
    while (window->isVisible() && !clock.hasExpired(kAnswerMs))
        QTest::qWait(10);
    EXPECT_FALSE(window->isVisible());
    window.reset();
    EXPECT_TRUE(runs.isNull());
    // The pool's threads are done with the runs: they hand back once their last step ends.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kStopMs));
}

} // namespace
