// What may happen while the results window comes up at a press: the program lets window
// events other than input through until the window is on the screen. A press or a close
// that arrives then (from a timer, an assistive tool's action) must neither start a run
// inside the run nor leave the wait cursor behind.
#include "graphs_dialog.h"
#include "main_window.h"
#include "main_window_form.h"
#include "plotted_series.h"
#include "simulation.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

class PressFeedback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->form()->daysSpinBox->setValue(6);
        window->setSimulationRunner([this](const SimulationInputs &in) {
            ++runs;
            const QCursor *cursor = QGuiApplication::overrideCursor();
            cursorInRun = cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
            return runSimulation(in);
        });
    }

    // Presses the button with `meanwhile` due as soon as the program looks at its events.
    void pressWith(const std::function<void()> &meanwhile)
    {
        bool happened = false;
        QTimer::singleShot(0, window.get(), [&] {
            happened = true;
            meanwhile();
        });
        QTest::mousePress(window->form()->pushButton, Qt::LeftButton);
        ASSERT_TRUE(happened) << "the results window came up without a look at the events";
        QTest::mouseRelease(window->form()->pushButton, Qt::LeftButton);
    }

    int plottedSteps() const
    {
        return plotted::curvePoints(window->results()->form()->totalPlot, "Заражённые").size();
    }

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    int runs = 0;
    std::optional<Qt::CursorShape> cursorInRun;
};

TEST_F(PressFeedback, WaitCursorDuringEveryRunAndNoneAfter)
{
    for (int i = 1; i <= 2; ++i) {
        cursorInRun.reset();
        QTest::mousePress(window->form()->pushButton, Qt::LeftButton);
        QTest::mouseRelease(window->form()->pushButton, Qt::LeftButton);
        EXPECT_EQ(runs, i);
        ASSERT_TRUE(cursorInRun.has_value()) << "run " << i;
        EXPECT_EQ(*cursorInRun, Qt::WaitCursor) << "run " << i;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "after run " << i;
    }
}

TEST_F(PressFeedback, APressWhileTheResultsComeUpStartsNoRunInsideTheRun)
{
    pressWith([this] {
        // As a screen reader presses a button: the button goes down and emits pressed.
        QAccessibleInterface *button =
            QAccessible::queryAccessibleInterface(window->form()->pushButton);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(runs, 0) << "the second press ran before the first one's run";
    });
    QTest::qWait(200); // the action's own release
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(plottedSteps(), 6);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PressFeedback, MainWindowClosedWhileTheResultsComeUpEndsWithoutARun)
{
    pressWith([this] { window->close(); });
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PressFeedback, ResultsClosedWhileTheyComeUpStillGetTheRun)
{
    pressWith([this] { window->results()->close(); });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window->results()->isVisible());
    EXPECT_EQ(plottedSteps(), 6);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    window->form()->daysSpinBox->setValue(10);
    QTest::mousePress(window->form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window->form()->pushButton, Qt::LeftButton);
    EXPECT_TRUE(window->results()->isVisible());
    EXPECT_EQ(plottedSteps(), 10);
}

// A window shown to a test never exposed: the press must not hang waiting for it.
TEST(PressFeedbackUnshown, ARunFromAWindowNeverShownNeedsNoScreen)
{
    MainWindow window;
    window.form()->daysSpinBox->setValue(2);
    int runs = 0;
    window.setSimulationRunner([&runs](const SimulationInputs &in) {
        ++runs;
        return runSimulation(in);
    });
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(window.results()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
