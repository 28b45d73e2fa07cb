// The values under the mouse and under the keyboard cursor, on every plot of a run whose
// trials are all certain: each readout equals the series there, the line stands on the
// point it reads, and the plots take the focus in reading order and tell a screen reader
// what the cursor reads.

#include "certain_city.h"
#include "expected_readout.h"
#include "focus_frame.h"
#include "plot_items.h"
#include "plot_readout.h"
#include "random_source.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

using expected::PlotReadoutCase;

// Drives the plots of a GraphsDialog with synthetic mouse, wheel and key events and compares what
// their PlotReadout gives with texts computed from the same ResultSeries. The ReadoutTest fixture
// owns the dialog and the run; simulate() fills both, so it must come before anything that
// compares with the series. EveryPlot repeats its tests for the entries of
// expected::kPlotReadouts, while Boundaries probes x values on either side of the places where one
// point gives way to the next. The remaining cases cover the plots before a run, the Tab order and
// Escape.
std::string str(const QString &s) { return s.toStdString(); }

const char kNoRunYet[] = "Моделирование ещё не проводилось.";

int pixelOf(const QwtPlot *plot, double x)
{
    // The map is fetched at each call, so the pixel fits the current scale and canvas size; one
    // kept from before a zoom, pan or resize is stale. Rounding makes it comparable with lineX().
    return qRound(plot->canvasMap(QwtPlot::xBottom).transform(x));
}

// The pointer comes onto the canvas and rests at (x, middle height).
void hover(QwtPlot *plot, int x)
{
    QWidget *canvas = plot->canvas();
    const QPoint at(x, canvas->height() / 2);
    // sendEvent delivers before it returns, so callers can check the readout at once without
    // running the event loop.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(canvas, &enter);
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

void leave(QwtPlot *plot)
{
    QEvent leaveEvent(QEvent::Leave);
    QApplication::sendEvent(plot->canvas(), &leaveEvent);
}

class ReadoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The desktop's usual font, not the headless platform's 12 points.
        savedFont = QApplication::font();
        // The font is set before the dialog is built, so its first layout already uses it. It
        // belongs to the whole application, which is why the old one is saved and put back in
        // TearDown.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        dialog = std::make_unique<GraphsDialog>();
        dialog->show();
        // Pixel positions mean something only once the window is on screen with its real size. A
        // fatal failure here makes gtest skip the test body; TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void simulate()
    {
        // The run is kept because the expected texts are computed from it: the dialog and the
        // expectations must be given the same series.
        run = runSimulation(certainCity(), RandomSource(true, 3, 4));
        dialog->updatePlots(run);
        // Lets pending layout and repaint events finish before a test turns x values into pixels.
        QApplication::processEvents();
    }

    const GraphsDialogForm &form() const { return *dialog->form(); }

    void focus(QwtPlot *plot)
    {
        // QApplication::focusWidget() answers for the active window, so the dialog must be active
        // before the focus is set and checked.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        plot->canvas()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), plot->canvas());
    }

    void TearDown() override
    {
        // The dialog goes first, so that putting the font back does not lay out its widgets again.
        dialog.reset();
        QApplication::setFont(savedFont);
    }

    QFont savedFont;
    std::unique_ptr<GraphsDialog> dialog;
    // text(), xOf() and count() read this member at call time: assigning a new run moves the
    // expectations with it, and the dialog must then be updated too.
    ResultSeries run;
};

// The parameter supplies functions that pick the plot from the form and give the number of points,
// their x and their texts for a run, so one test body serves plots of different kinds.
class EveryPlot : public ReadoutTest, public ::testing::WithParamInterface<PlotReadoutCase>
{
protected:
    void SetUp() override
    {
        ReadoutTest::SetUp();
        simulate();
        // With five points the last one, 4, lies beyond point 3, from which the key test steps
        // Left to 2, so End makes a visible jump there.
        ASSERT_GE(GetParam().count(run), 5) << "the run is too short to walk through";
    }

    QwtPlot *plot() const { return GetParam().plot(form()); }
    PlotReadout *readout() const { return PlotReadout::of(plot()); }
    std::string text(int k, bool spoken = false) const { return GetParam().text(run, k, spoken); }
    double xOf(int k) const { return GetParam().x(run, k); }
    int count() const { return GetParam().count(run); }
    std::string description() const { return str(plot()->accessibleDescription()); }
};

TEST_P(EveryPlot, ReadsTheSeriesAtEveryPoint)
{
    ASSERT_NE(readout(), nullptr);
    for (int k = 0; k < count(); ++k) {
        // readoutAt() takes an axis value, not a pixel, so the point is checked without rounding.
        // The readout's own x is checked as well, because the line is expected to stand there.
        const Readout r = readout()->readoutAt(xOf(k));
        EXPECT_EQ(str(r.shown()), text(k)) << "point " << k;
        EXPECT_EQ(str(r.spoken()), text(k, true)) << "point " << k;
        EXPECT_DOUBLE_EQ(r.x, xOf(k)) << "point " << k;
    }
}

TEST_P(EveryPlot, HoverShowsThePointUnderThePointerWithTheLineOnIt)
{
    const QRect canvasArea = plot()->canvas()->contentsRect();
    for (int k : {0, 1, count() / 2, count() - 1}) {
        const int pixel = pixelOf(plot(), xOf(k));
        // Where points lie far enough apart, a pointer off the point still reads it: the
        // line goes to the point, not to the pointer.
        const int spacing = pixelOf(plot(), xOf(1)) - pixelOf(plot(), xOf(0));
        // Two pixels stay under half the spacing: at 6 pixels the middle is 3 away, so the nearest
        // point is still k. The last point is approached from the left, since beyond it there may
        // be nothing to read.
        const int off = spacing >= 6 ? (k == count() - 1 ? -2 : 2) : 0;
        hover(plot(), pixel + off);
        EXPECT_EQ(str(readout()->shownReadout().shown()), text(k)) << "point " << k;
        EXPECT_EQ(readout()->lineX(), pixel) << "point " << k;
        const QRect label = readout()->labelRect();
        EXPECT_FALSE(label.isEmpty()) << "point " << k;
        // The label must fit whole inside the canvas even at the first and last points, where it
        // has least room to one side.
        EXPECT_TRUE(canvasArea.contains(label)) << "point " << k << ": label at " << label.x()
                                                << "," << label.y() << " " << label.width()
                                                << "x" << label.height();
    }
    leave(plot());
    EXPECT_TRUE(readout()->shownReadout().isEmpty());
    EXPECT_TRUE(readout()->labelRect().isEmpty());
}

TEST_P(EveryPlot, KeysWalkPointByPointAndTheDescriptionSpeaksEachStep)
{
    focus(plot());
    // Taken after the focus but before any key, so it is the text that stands while there is no
    // cursor; the end of the test expects it back.
    const std::string summary = description();
    // A step must reach four places together: the descriptions of the plot and of its canvas, the
    // label and the line. The canvas is checked too because it is the widget holding the focus.
    auto expectAt = [&](int k, const char *after) {
        EXPECT_EQ(description(), text(k, true)) << after;
        EXPECT_EQ(str(plot()->canvas()->accessibleDescription()), text(k, true)) << after;
        EXPECT_EQ(str(readout()->shownReadout().shown()), text(k)) << after;
        EXPECT_EQ(readout()->lineX(), pixelOf(plot(), xOf(k))) << after;
    };
    QWidget *canvas = plot()->canvas();
    expected::walkFromHome(canvas, expectAt);
    // Expecting 2 here relies on walkFromHome() leaving the cursor on point 3.
    QTest::keyClick(canvas, Qt::Key_Left);
    expectAt(2, "Left");
    QTest::keyClick(canvas, Qt::Key_End);
    expectAt(count() - 1, "End");
    // The cursor stops at either end instead of wrapping round to the other.
    QTest::keyClick(canvas, Qt::Key_Right);
    expectAt(count() - 1, "Right at the end");
    QTest::keyClick(canvas, Qt::Key_Home);
    QTest::keyClick(canvas, Qt::Key_Left);
    expectAt(0, "Left at the start");

    // Leaving the plot takes the cursor away and gives the summary back.
    canvas->clearFocus();
    EXPECT_EQ(description(), summary);
    EXPECT_TRUE(readout()->shownReadout().isEmpty());
}

TEST_P(EveryPlot, TheMouseTakesOverFromTheKeyboardCursor)
{
    focus(plot());
    QTest::keyClick(plot()->canvas(), Qt::Key_End);
    hover(plot(), pixelOf(plot(), xOf(1)));
    EXPECT_EQ(str(readout()->shownReadout().shown()), text(1));
    EXPECT_NE(description(), text(count() - 1, true)) << "the description left on the cursor";
    // The cursor was dropped when the mouse took over, so Right goes neither on from the last
    // point nor from hovered point 1, but starts at point 0.
    QTest::keyClick(plot()->canvas(), Qt::Key_Right);
    EXPECT_EQ(description(), text(0, true)) << "a new cursor starts at the first point";
}

TEST_P(EveryPlot, ANewRunTakesTheCursorAwayAndSumsUpAgain)
{
    focus(plot());
    QTest::keyClick(plot()->canvas(), Qt::Key_End);
    ASSERT_EQ(description(), text(count() - 1, true));
    SimulationInputs shorter = certainCity();
    shorter.days = 10;
    // Replacing run before the checks makes count() and text() describe the ten-day run, so the
    // final End must land on its last point and not on the old index.
    run = runSimulation(shorter, RandomSource(true, 3, 4));
    dialog->updatePlots(run);
    EXPECT_TRUE(readout()->shownReadout().isEmpty());
    // Point texts carry a heading with this word, so its absence shows that the description has
    // left the old point.
    EXPECT_EQ(description().find("День"), std::string::npos) << description();
    QTest::keyClick(plot()->canvas(), Qt::Key_End);
    EXPECT_EQ(description(), text(count() - 1, true)) << "End of the shorter run";
}

TEST_P(EveryPlot, MagnifyingAndPanningStillWorkAndTheReadoutFollows)
{
    QWidget *canvas = plot()->canvas();
    const int pixel = canvas->width() / 3;
    // The pointer must already rest on the canvas, or there would be no label to follow the zoom.
    hover(plot(), pixel);
    const QwtScaleDiv before = plot()->axisScaleDiv(QwtPlot::xBottom);

    const QPoint at(pixel, canvas->height() / 2);
    // Qwt magnifies as the wheel turns backwards.
    QWheelEvent wheel(QPointF(at), QPointF(canvas->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    const QwtScaleDiv zoomed = plot()->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_LT(zoomed.range(), before.range()) << "the wheel no longer magnifies";
    // The pointer has not moved, but after the zoom its pixel stands for another x. The expected
    // text therefore comes from the new map, not from the value first hovered.
    const double underPointer = plot()->canvasMap(QwtPlot::xBottom).invTransform(pixel);
    EXPECT_EQ(str(readout()->shownReadout().shown()),
              str(readout()->readoutAt(underPointer).shown()))
        << "the label kept the values from before magnifying";
    EXPECT_EQ(readout()->lineX(), pixelOf(plot(), readout()->shownReadout().x))
        << "the line stayed where the point was before magnifying";

    // A drag pans; while the button is down no label stands over the moving picture.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(readout()->shownReadout().isEmpty());
    // A move event names no button of its own; the one held down goes in the buttons argument, and
    // that is what makes this a drag.
    QMouseEvent drag(QEvent::MouseMove, at + QPoint(60, 0), canvas->mapToGlobal(at + QPoint(60, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at + QPoint(60, 0));
    const QwtScaleDiv panned = plot()->axisScaleDiv(QwtPlot::xBottom);
    // The picture follows the pointer 60 pixels to the right, so smaller x values come in at the
    // left edge.
    EXPECT_LT(panned.lowerBound(), zoomed.lowerBound()) << "dragging right no longer pans";
    const double afterPan =
        plot()->canvasMap(QwtPlot::xBottom).invTransform(readout()->trackerPosition().x());
    EXPECT_EQ(str(readout()->shownReadout().shown()), str(readout()->readoutAt(afterPan).shown()));
    EXPECT_EQ(readout()->lineX(), pixelOf(plot(), readout()->shownReadout().x))
        << "the line stayed where the point was before panning";
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Plots, EveryPlot, ::testing::ValuesIn(expected::kPlotReadouts),
                         [](const ::testing::TestParamInfo<PlotReadoutCase> &info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- where one place ends

class Boundaries : public ReadoutTest
{
protected:
    void SetUp() override
    {
        ReadoutTest::SetUp();
        simulate();
    }
    std::string at(QwtPlot *plot, double x) const
    {
        // An empty readout gives an empty text, which is how the tests below recognise a place
        // where nothing is read.
        return str(PlotReadout::of(plot)->readoutAt(x).shown());
    }
    std::string textOf(int plotCase, int k) const
    {
        return expected::kPlotReadouts[plotCase].text(run, k, false);
    }
};

// Positions in expected::kPlotReadouts. They must keep to that table's order, because the tests
// pair them by hand with totalPlot, illPlot, diePlot and sitPlot.
constexpr int kTotal = 0;
constexpr int kColumns = 1;
constexpr int kIntervals = 2;
constexpr int kSituation = 4;
// Small against the distances between the points it is used with, so it crosses one boundary and
// no other.
constexpr double kNudge = 1e-3;

TEST_F(Boundaries, AColumnReachesHalfWayToTheNext)
{
    const int n = run.healthyBars.size();
    // Column i covers i - 0.5 up to, but not including, i + 0.5: 0.499 reads column 0 and 0.5
    // reads column 1. The list stops at n - 2 because column i + 1 is read as well.
    for (int i : {0, 1, n / 2, n - 2}) {
        EXPECT_EQ(at(form().illPlot, i + 0.5 - kNudge), textOf(kColumns, i)) << "column " << i;
        EXPECT_EQ(at(form().illPlot, i + 0.5), textOf(kColumns, i + 1)) << "column " << i;
    }
    EXPECT_EQ(at(form().illPlot, -0.5), textOf(kColumns, 0));
    EXPECT_EQ(at(form().illPlot, -0.5 - kNudge), "");
    EXPECT_EQ(at(form().illPlot, n - 0.5 - kNudge), textOf(kColumns, n - 1));
    EXPECT_EQ(at(form().illPlot, n - 0.5), "");
}

TEST_F(Boundaries, AnIntervalHoldsItsStartButNotItsEnd)
{
    const int n = run.deathsPerDay.size();
    // Entry i covers 2i up to, but not including, 2i + 2, so 1.999 reads entry 0 and 2 reads entry
    // 1. Entry 0 has none before it and is checked apart.
    for (int i : {1, n / 2, n - 1}) {
        EXPECT_EQ(at(form().diePlot, 2.0 * i - kNudge), textOf(kIntervals, i - 1)) << "entry " << i;
        EXPECT_EQ(at(form().diePlot, 2.0 * i), textOf(kIntervals, i)) << "entry " << i;
    }
    EXPECT_EQ(at(form().diePlot, 0), textOf(kIntervals, 0));
    EXPECT_EQ(at(form().diePlot, -kNudge), "");
    EXPECT_EQ(at(form().diePlot, 2.0 * n - kNudge), textOf(kIntervals, n - 1));
    EXPECT_EQ(at(form().diePlot, 2.0 * n), "");
}

TEST_F(Boundaries, ACurveGivesTheNearestPointAndNothingBeyondItsEnds)
{
    // Points at 0.5, 1, 2.5, 3, …: between 1 and 2.5 the middle is 1.75.
    EXPECT_EQ(at(form().totalPlot, 1.75 - kNudge), textOf(kTotal, 1));
    // 1, 1.75 and 2.5 are exact in binary, so both distances are exactly 0.75 and this is a true
    // tie. Columns do the opposite and give the middle to the later one.
    EXPECT_EQ(at(form().totalPlot, 1.75), textOf(kTotal, 1)) << "a tie goes to the earlier point";
    EXPECT_EQ(at(form().totalPlot, 1.75 + kNudge), textOf(kTotal, 2));
    EXPECT_EQ(at(form().totalPlot, 0.5), textOf(kTotal, 0));
    EXPECT_EQ(at(form().totalPlot, 0.5 - kNudge), "");
    const int last = run.infected.size() - 1;
    EXPECT_EQ(at(form().totalPlot, run.infected[last].x()), textOf(kTotal, last));
    EXPECT_EQ(at(form().totalPlot, run.infected[last].x() + kNudge), "");
    // The six-hour periods: the quarter at 0.25 is the first point of the situation plot.
    EXPECT_EQ(at(form().sitPlot, 0.25), textOf(kSituation, 0));
    // With the next quarter at 0.5 the middle is 0.375, so 0.3 still belongs to the first point
    // and 0.4 to the second.
    EXPECT_EQ(at(form().sitPlot, 0.3), textOf(kSituation, 0));
    EXPECT_EQ(at(form().sitPlot, 0.4), textOf(kSituation, 1));
}

// ---------------------------------------------------------------- before any run

TEST_F(ReadoutTest, BeforeAnyRunThePlotsReadNothingAndSaySo)
{
    for (QwtPlot *plot : {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot,
                          form().sitPlot}) {
        const std::string name = str(plot->objectName());
        PlotReadout *readout = PlotReadout::of(plot);
        ASSERT_NE(readout, nullptr) << name;
        for (double x : {-1.0, 0.0, 0.5, 1.0, 10.0})
            EXPECT_TRUE(readout->readoutAt(x).isEmpty()) << name << " at " << x;
        hover(plot, plot->canvas()->width() / 2);
        EXPECT_TRUE(readout->labelRect().isEmpty()) << name;
        focus(plot);
        // With no points to stand on, none of the keys may create a cursor; the descriptions must
        // keep the notice.
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_End, Qt::Key_Left})
            QTest::keyClick(plot->canvas(), key);
        EXPECT_EQ(str(plot->accessibleDescription()), kNoRunYet) << name;
        EXPECT_EQ(str(plot->canvas()->accessibleDescription()), kNoRunYet) << name;
        EXPECT_TRUE(readout->labelRect().isEmpty()) << name;
    }
}

// ---------------------------------------------------------------- focus

TEST_F(ReadoutTest, TabVisitsThePlotsAsTheyStandAndShowsAFrameOnTheFocusedOne)
{
    // totalPlot stands at both ends, so the fifth Tab proves that the focus wraps round from the
    // last plot without stopping at another widget.
    const QwtPlot *order[] = {form().totalPlot, form().illPlot, form().diePlot,
                              form().hospitalPlot, form().sitPlot, form().totalPlot};
    focus(form().totalPlot);
    for (int i = 1; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_EQ(focused, order[i]->canvas())
            << "Tab " << i << " went to "
            << (focused ? str(focused->parentWidget()->objectName()) : std::string("nothing"));
        for (const QwtPlot *plot : order) {
            // Checking all the plots after each Tab also catches a frame left behind on the one
            // just left.
            const auto *frame = FocusFrame::of(plot->canvas());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->isVisible(), plot == order[i]) << str(plot->objectName());
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form().sitPlot->canvas());

    // A larger window lays the canvases out anew: still one frame, on the focused plot.
    dialog->resize(dialog->size() + QSize(120, 90));
    QApplication::processEvents();
    for (const QwtPlot *plot : order)
        EXPECT_EQ(FocusFrame::of(plot->canvas())->isVisible(), plot == form().sitPlot)
            << "after resizing, " << str(plot->objectName());
}

TEST_F(ReadoutTest, EscapeStillClosesTheWindowFromAFocusedPlot)
{
    simulate();
    focus(form().illPlot);
    // Puts a cursor on the plot first, so that Escape is tried while there is one and must still
    // reach the dialog.
    QTest::keyClick(form().illPlot->canvas(), Qt::Key_Right);
    QTest::keyClick(form().illPlot->canvas(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
