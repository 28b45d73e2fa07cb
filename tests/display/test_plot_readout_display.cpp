// On a real X server at this process' density, after a run of certain trials through the
// form: the pointer, moved by the server, reads each plot's series at the points it rests
// on (the same text at every density for the same place on the time axis), the label fits
// the canvas at the window's opening size, Tab walks the plots in reading order, and the
// keyboard cursor's readout becomes the description and is announced.

#include "display_setup.h"
#include "display_windows.h"
#include "expected_readout.h"
#include "plot_readout.h"
#include "plotted_series.h"
#include "simulation_form.h"

#include "graphs_dialog_form.h"

#include <QAccessible>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using expected::PlotReadoutCase;

std::string str(const QString &s) { return s.toStdString(); }

// Waits until the condition holds or a second has passed, letting Qt and the server work.
template <class Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 100 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// The server moves the pointer there; where the window reaches beyond the screen (at a
// scale factor the screen is too small for), the move comes as Qt would deliver it.
void pointAt(QWidget *canvas, const QPoint &at)
{
    if (QGuiApplication::primaryScreen()->geometry().contains(canvas->mapToGlobal(at))) {
        QTest::mouseMove(canvas, at);
        return;
    }
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(canvas, &enter);
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

class ReadoutOnScreen : public ::testing::TestWithParam<PlotReadoutCase>
{
protected:
    void SetUp() override
    {
        // The pointer starts away from every window, as it may rest anywhere.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight()
                        - QPoint(5, 5));
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(showAndWait(*window));
        fillForm(*window, certainCity());
        ASSERT_TRUE(runDefaultSimulation(*window));
        run = plottedSeries(*window->results()->form());
    }

    void TearDown() override
    {
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight()
                        - QPoint(5, 5));
        window.reset();
    }

    QwtPlot *plot() const { return GetParam().plot(*window->results()->form()); }
    PlotReadout *readout() const { return PlotReadout::of(plot()); }
    int count() const { return GetParam().count(run); }
    std::string text(int k, bool spoken = false) const { return GetParam().text(run, k, spoken); }
    int pixelOf(int k) const
    {
        return qRound(plot()->canvasMap(QwtPlot::xBottom).transform(GetParam().x(run, k)));
    }

    std::unique_ptr<MainWindow> window;
    ResultSeries run; // what the plots hold
};

TEST_P(ReadoutOnScreen, ThePointerReadsTheSeriesWhereItRests)
{
    QWidget *canvas = plot()->canvas();
    const QRect area = canvas->contentsRect();
    for (int k : {0, 3, count() / 2, count() - 1}) {
        // The first column stands half outside the canvas: the pointer rests inside.
        const int x = std::clamp(pixelOf(k), area.left() + 1, area.right() - 1);
        pointAt(canvas, QPoint(x, canvas->height() / 2));
        // The server moves the pointer on its own time: wait for the line to reach the point.
        ASSERT_TRUE(eventually([&] {
            return !readout()->shownReadout().isEmpty() && readout()->lineX() == pixelOf(k);
        })) << "no line at point " << k;
        EXPECT_EQ(str(readout()->shownReadout().shown()), text(k)) << "point " << k;
        EXPECT_EQ(readout()->lineX(), pixelOf(k)) << "point " << k;
        const QRect label = readout()->labelRect();
        EXPECT_TRUE(area.contains(label))
            << "point " << k << ": label " << label.width() << "x" << label.height() << " at "
            << label.x() << "," << label.y() << " on a canvas of " << area.width() << "x"
            << area.height();
        std::printf("%d dpi, %s, point %d: label %dx%d on a canvas of %dx%d\n",
                    currentDisplaySetup().dpi, GetParam().name, k, label.width(), label.height(),
                    area.width(), area.height());
    }
    std::fflush(stdout);
}

// The handler notes each announcement of a changed description on the widget it is about.
void noteDescriptionChange(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::DescriptionChanged && event->object())
        event->object()->setProperty(
            "descriptionAnnouncements",
            event->object()->property("descriptionAnnouncements").toInt() + 1);
}

TEST_P(ReadoutOnScreen, TheKeyboardCursorIsDescribedAtEveryStep)
{
    GraphsDialog *results = window->results();
    results->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results));
    QWidget *canvas = plot()->canvas();
    canvas->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(eventually([&] { return canvas->hasFocus(); }));

    auto expectAt = [&](int k, const char *after) {
        EXPECT_EQ(str(plot()->accessibleDescription()), text(k, true)) << after;
        EXPECT_EQ(str(canvas->accessibleDescription()), text(k, true)) << after;
        EXPECT_EQ(readout()->lineX(), pixelOf(k)) << after;
    };
    expected::walkFromHome(canvas, expectAt);
    QTest::keyClick(canvas, Qt::Key_End);
    expectAt(count() - 1, "End");
}

// Qt passes accessibility events on only while a screen reader listens: the display run with
// --screen-reader has a session bus with the AT-SPI bus of its own, and there this must run.
TEST_P(ReadoutOnScreen, EveryStepIsAnnouncedToAListeningScreenReader)
{
    if (!currentDisplaySetup().screenReader)
        GTEST_SKIP() << "runs in the screen reader session (display-96-screen-reader)";
    ASSERT_TRUE(QAccessible::isActive()) << "Qt's accessibility bridge is not active";
    GraphsDialog *results = window->results();
    results->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results));
    QWidget *canvas = plot()->canvas();
    canvas->setFocus(Qt::TabFocusReason);
    QAccessible::installUpdateHandler(noteDescriptionChange);
    QTest::keyClick(canvas, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_End);
    QAccessible::installUpdateHandler(nullptr);
    EXPECT_EQ(canvas->property("descriptionAnnouncements").toInt(), 5);
    EXPECT_EQ(plot()->property("descriptionAnnouncements").toInt(), 5);
}

INSTANTIATE_TEST_SUITE_P(Plots, ReadoutOnScreen, ::testing::ValuesIn(expected::kPlotReadouts),
                         [](const ::testing::TestParamInfo<PlotReadoutCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(PlotFocus, TabWalksThePlotsInReadingOrder)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    ASSERT_TRUE(runDefaultSimulation(window));
    GraphsDialog *results = window.results();
    results->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results));
    const GraphsDialogForm *form = results->form();
    QwtPlot *const order[] = {form->totalPlot, form->illPlot, form->diePlot,
                              form->hospitalPlot, form->sitPlot, form->totalPlot};
    order[0]->canvas()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_EQ(focused, order[i]->canvas())
            << "Tab " << i << " went to "
            << (focused && focused->parentWidget() ? str(focused->parentWidget()->objectName())
                                                   : std::string("nothing"));
    }
}

} // namespace
