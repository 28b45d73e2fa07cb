// The press as a person sees it, on a real X server: by the time the model starts computing,
// the results window is on the screen, painted, as another X client reads the screen, and
// the wait cursor is up; both go once the new plots are drawn. The window manager may close
// either window around a run: nothing crashes and nothing is lost.

#include "display_setup.h"
#include "display_windows.h"
#include "x_client.h"

#include "graphs_dialog_form.h"
#include "plotted_series.h"
#include "counter_measure.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <cstdio>
#include <optional>
#include <ostream>

namespace {

// Of a window's own pixels (its drawing of itself) that fall on the screen, the share that
// the screen shows at their place. 0 when none of the window is on the screen.
double shareOnScreen(XClient &x, QWidget *window)
{
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect placed(x.screenOrigin(window->winId()), own.size());
    const QRect shown = placed.intersected(QRect(QPoint(0, 0), x.screenSize()));
    if (own.isNull() || shown.isEmpty())
        return 0;
    const QImage screen = x.grabScreen(shown);
    if (screen.size() != shown.size())
        return 0;
    const QPoint offset = shown.topLeft() - placed.topLeft();
    qint64 same = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(own.constScanLine(y + offset.y()))
                        + offset.x();
        const auto *b = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int i = 0; i < shown.width(); ++i)
            same += (a[i] & 0xffffff) == (b[i] & 0xffffff);
    }
    return double(same) / (qint64(shown.width()) * shown.height());
}

// What the run found when it started computing.
struct AtTheRun
{
    bool resultsVisible = false;
    double resultsOnScreen = 0;
    double mainOnScreen = 0;
    std::optional<Qt::CursorShape> cursor;
    bool buttonDown = false;
    bool mainWindowActive = false;
    qint64 msAfterPress = -1;
};

// Drawn on screen: nearly all of the window's pixels (a pixel or two of antialiasing may go
// its own way).
constexpr double kOnScreen = 0.98;

// Saves the screen where the developer asks for it (MIRELTA_RUN_SCREENSHOT_DIR).
void keepScreenshot(XClient &x, const char *name)
{
    const QByteArray dir = qgetenv("MIRELTA_RUN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QString path = QDir(QString::fromLocal8Bit(dir))
                             .filePath(QStringLiteral("%1-%2dpi.png")
                                           .arg(QLatin1String(name))
                                           .arg(currentDisplaySetup().dpi));
    x.grabScreen().save(path);
    std::printf("screen during the run: %s\n", qPrintable(path));
}

// Where a window stands against the screen, for the messages.
std::string shownPart(const QWidget *window)
{
    const QRect g = window->geometry();
    const QRect screen = window->screen()->geometry();
    return QStringLiteral("window %1x%2 at %3,%4 on a screen of %5x%6 (device-independent)")
        .arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y())
        .arg(screen.width()).arg(screen.height()).toStdString();
}

class RunFeedback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.connected()) << "no X connection of the test's own";
        // Side by side, so that the screen shows both: the results window would open
        // centred over the main window.
        window.move(900, 0);
        window.results()->move(0, 0);
        ASSERT_TRUE(showAndWait(window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
        window.form()->daysSpinBox->setValue(20);
    }

    // The runner that looks at the screen before it lets the model compute.
    void watchTheRun(const char *screenshot = nullptr)
    {
        window.setSimulationRunner([this, screenshot](const SimulationInputs &in) {
            ++runs;
            AtTheRun seen;
            seen.msAfterPress = sincePress.elapsed();
            seen.resultsVisible = window.results()->isVisible();
            seen.resultsOnScreen = shareOnScreen(x, window.results());
            seen.mainOnScreen = shareOnScreen(x, &window);
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                seen.cursor = cursor->shape();
            seen.buttonDown = window.form()->pushButton->isDown();
            seen.mainWindowActive = QApplication::activeWindow() == &window;
            at = seen;
            if (screenshot)
                keepScreenshot(x, screenshot);
            return runSimulation(in);
        });
    }

    void press()
    {
        QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
        QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    }

    // How many points the total plot's first curve holds.
    int plottedSteps() const
    {
        return plotted::curvePoints(window.results()->form()->totalPlot, "Заражённые").size();
    }

    XClient x;
    MainWindow window;
    AtTheRun at;
    QElapsedTimer sincePress;
    int runs = 0;
};

enum class Before { NoRunYet, ResultsClosed, ResultsOpen };

struct FeedbackCase
{
    const char *name;
    Before before;
};

void PrintTo(const FeedbackCase &c, std::ostream *os) { *os << c.name; }

class FeedbackAtThePress : public RunFeedback, public ::testing::WithParamInterface<FeedbackCase>
{
};

TEST_P(FeedbackAtThePress, ResultsOnScreenAndWaitCursorBeforeTheModelComputes)
{
    if (GetParam().before != Before::NoRunYet) {
        press();
        settle();
        if (GetParam().before == Before::ResultsClosed) {
            window.results()->close();
            settle();
            ASSERT_FALSE(window.results()->isVisible());
        }
        // Back to the main window, as a user would be after looking at the results. (Its
        // QWindow counts as active while its results window has the focus: wait for the
        // application's own active window.)
        window.activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (QApplication::activeWindow() != &window && !waited.hasExpired(10000))
            QTest::qWait(10);
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    window.form()->daysSpinBox->setValue(40);
    watchTheRun(GetParam().name);
    sincePress.start();
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);

    ASSERT_EQ(runs, 1);
    std::printf("%d dpi, %s: the run started %lld ms after the press\n", currentDisplaySetup().dpi,
                GetParam().name, static_cast<long long>(at.msAfterPress));
    EXPECT_TRUE(at.resultsVisible);
    EXPECT_GE(at.resultsOnScreen, kOnScreen) << "of the results window's pixels on the screen, "
                                              << shownPart(window.results());
    EXPECT_GE(at.mainOnScreen, kOnScreen) << "of the main window's pixels, the pressed button's";
    ASSERT_TRUE(at.cursor.has_value()) << "no wait cursor during the run";
    EXPECT_EQ(*at.cursor, Qt::WaitCursor);
    EXPECT_TRUE(at.buttonDown) << "the button shows the press while the run holds it";
    EXPECT_TRUE(at.mainWindowActive) << "the run must not take the keyboard to the results";

    // Once the new plots are drawn the cursor is back, and they are on the screen.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(plottedSteps(), 40);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    settle();
    EXPECT_GE(shareOnScreen(x, window.results()), kOnScreen);
    // The run over, the results have the keyboard, on the course plot.
    EXPECT_EQ(QApplication::activeWindow(), window.results());
    EXPECT_EQ(QApplication::focusWidget(), window.results()->form()->totalPlot->canvas());
}

const FeedbackCase kFeedbackCases[] = {
    {"FirstRun", Before::NoRunYet},
    {"AfterTheResultsWereClosed", Before::ResultsClosed},
    {"WithTheResultsOpen", Before::ResultsOpen},
};

INSTANTIATE_TEST_SUITE_P(Runs, FeedbackAtThePress, ::testing::ValuesIn(kFeedbackCases),
                         [](const ::testing::TestParamInfo<FeedbackCase> &info) {
                             return std::string(info.param.name);
                         });

// The window manager's close that is on its way as the button goes down waits, like any
// input, for the run: the run completes, then the program ends.
TEST_F(RunFeedback, MainWindowClosedAsTheRunStartsClosesAfterTheRun)
{
    watchTheRun();
    x.requestClose(window.winId());
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(at.resultsOnScreen >= kOnScreen);
    EXPECT_TRUE(window.isVisible()) << "the close was taken before the run";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    settle();
    EXPECT_FALSE(window.isVisible()) << "the close must not be lost";
    EXPECT_EQ(plottedSteps(), 20);
}

// A click on its way to the window as the run starts (on "Жёсткие меры", which would switch
// every measure on) waits for the run, which reads the form as it was at the press.
TEST_F(RunFeedback, InputOnItsWayAsTheRunStartsWaitsForTheRun)
{
    window.form()->tabWidget->setCurrentIndex(1);
    settle();
    QPushButton *preset = window.form()->pushButton_hardMeasures;
    const QPoint at = preset->mapTo(&window, preset->rect().center()) * window.devicePixelRatioF();
    bool measureOnInRun = true;
    window.setSimulationRunner([&](const SimulationInputs &in) {
        ++runs;
        measureOnInRun = in.measures[ArrivalQuarantine].enabled;
        return runSimulation(in);
    });
    x.sendButtonPress(window.winId(), at);
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(measureOnInRun) << "the click reached the form before the run";
    settle();
    EXPECT_TRUE(window.measureRows()[ArrivalQuarantine]->enabled())
        << "the click must arrive after the run, or this test shows nothing";
}

// Closed during the run, the results window goes when the run ends, with the run's plots
// in it: the next press shows them, and then the next run's.
TEST_F(RunFeedback, ResultsClosedDuringTheRunKeepTheRunsPlots)
{
    window.setSimulationRunner([this](const SimulationInputs &in) {
        ++runs;
        x.requestClose(window.results()->winId());
        return runSimulation(in);
    });
    press();
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window.results()->isVisible());
    EXPECT_EQ(plottedSteps(), 20) << "the run's plots must be in the window closed during it";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    window.form()->daysSpinBox->setValue(30);
    watchTheRun();
    press();
    EXPECT_EQ(runs, 2);
    EXPECT_GE(at.resultsOnScreen, kOnScreen);
    EXPECT_EQ(plottedSteps(), 30);
}

// Closed while the run computes, the main window ends the program once the run returns.
TEST_F(RunFeedback, MainWindowClosedDuringTheRunClosesAfterIt)
{
    window.setSimulationRunner([this](const SimulationInputs &in) {
        ++runs;
        x.requestClose(window.winId());
        return runSimulation(in);
    });
    press();
    EXPECT_TRUE(window.isVisible()) << "nothing is taken while the run holds the program";
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(plottedSteps(), 20);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
