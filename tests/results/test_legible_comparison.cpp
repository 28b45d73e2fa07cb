// The comparison and the plots as a teacher shows them, on the live window: the run before
// lighter, thinner and dashed; legends that show the symbols this run is drawn with; the
// stage chart's run before in a colour of its own; one key for the window instead of a
// legend row per plot; narrow columns without outlines; the focus frame outside the canvas;
// readout boxes inside it, opaque; one plot enlarged; full screen; the copied picture's
// density.

#include "columns.h"
#include "comparison_key.h"
#include "focus_frame.h"
#include "graphs_dialog.h"
#include "graphs_dialog_form.h"
#include "plot_actions.h"
#include "plot_items.h"
#include "plot_panel.h"
#include "plot_readout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <qwt_column_symbol.h>
#include <qwt_graphic.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_renderer.h>
#include <qwt_symbol.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Turns Qt text into UTF-8 so that a failure message shows the Cyrillic titles in readable form.
std::string str(const QString &s) { return s.toStdString(); }

// A run of the given iterations, every value `scale` times a base, so two runs differ.
struct Lesson
{
    // Points for the line plots. Most series get two per iteration, infectiousness and activity
    // four, so series of different length are plotted together as well.
    QVector<QPointF> infected, uninfected, dead, occupiedBeds, infectiousness, activity, panic;
    // Heights without an x value: the stage bars get two entries per iteration, the daily deaths
    // and recoveries below only one.
    QList<double> activeBars, incubationBars, terminalBars, healthyBars;
    QList<double> deathsPerDay, recoveriesPerDay;

    // The scale tells two runs apart when they are plotted one after the other: Lesson(10, 1) and
    // Lesson(10, 2) have equally many points but different heights. Activity and the healthy bars
    // do not depend on it and stay equal in both.
    Lesson(int iterations, double scale)
    {
        for (int it = 0; it < iterations; ++it) {
            for (double half : {0.5, 1.0}) {
                // Iterations lie two apart with two points in each: iteration 0 gives 0.5 and 1,
                // iteration 1 gives 2.5 and 3. The x values therefore rise strictly, which keeps
                // the lines from running backwards.
                const double x = 2.0 * it + half;
                infected.append({x, scale * (100 + x)});
                uninfected.append({x, 90000 - scale * x});
                dead.append({x, scale * x});
                occupiedBeds.append({x, scale * (50 + x)});
                panic.append({x, 0.01 * scale});
                // A further point a quarter before each half step: iteration 0 has infectiousness
                // at 0.25, 0.5, 0.75 and 1.
                infectiousness.append({x - 0.25, 0.5 * scale});
                infectiousness.append({x, 0.6 * scale});
                activity.append({x - 0.25, 0.4});
                activity.append({x, 0.5});
                incubationBars.append(scale * 1000);
                activeBars.append(scale * 2000);
                terminalBars.append(scale * 300);
                healthyBars.append(50000);
            }
            deathsPerDay.append(scale * (500 + it));
            recoveriesPerDay.append(scale * (900 + it));
        }
    }
};

class LegibleWindow : public ::testing::Test
{
protected:
    // A fixed starting size gives the geometry checks the same room in each test; the window stays
    // hidden until a test calls showWindow.
    void SetUp() override
    {
        dialog = std::make_unique<GraphsDialog>();
        dialog->resize(900, 700);
    }
    const GraphsDialogForm &form() const { return *dialog->form(); }
    // The order is the same on each call, so a test may store results by index and look them up
    // later, as the comparison key test does.
    QList<QwtPlot *> plots() const
    {
        return {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot,
                form().sitPlot};
    }
    // Feeds one whole run to all five plots. A second call makes the first run the one before, so
    // tests of the comparison call it twice.
    void plot(const Lesson &r)
    {
        dialog->updateHospitalPlot(r.occupiedBeds);
        dialog->updateStagePlot(r.activeBars, r.incubationBars, r.terminalBars, r.healthyBars);
        dialog->updateDailyPlot(r.deathsPerDay, r.recoveriesPerDay);
        dialog->updateSituationPlot(r.infectiousness, r.activity, r.panic);
        dialog->updateTotalPlot(r.infected, r.uninfected, r.dead, 100000);
    }
    // Waits until the window is really on the screen, since focus, visibility and canvas geometry
    // mean little before that. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void showWindow()
    {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::processEvents();
    }
    // Looked up by type among the dialog's children, so it is null if the dialog has none; the key
    // test asserts that before using it.
    ComparisonKey *key() const { return dialog->findChild<ComparisonKey *>(); }

    std::unique_ptr<GraphsDialog> dialog;
};

// ---------------------------------------------------------------- the run before

TEST_F(LegibleWindow, TheRunBeforeIsLighterThinnerDashedAndUnderThisRun)
{
    plot(Lesson(10, 1));
    plot(Lesson(10, 2));
    // Comparing is off until asked for, so the curves of the earlier run are only examined after
    // this switch.
    dialog->setComparing(true);
    int curves = 0;
    for (QwtPlot *p : plots())
        for (QwtPlotItem *item : p->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            auto *before = static_cast<QwtPlotCurve *>(item);
            const QString title = before->title().text();
            // Only curves with this suffix are examined. The stage chart's line carries a
            // different name and so drops out here; it has a test of its own below.
            if (!title.endsWith(QStringLiteral(" (предыдущий запуск)")))
                continue;
            ++curves;
            // Cutting the suffix off leaves the title of the current curve: «Паника (предыдущий
            // запуск)» becomes «Паника». Both must be on the same plot.
            const QwtPlotCurve *current =
                curveTitled(p, title.chopped(int(QStringLiteral(" (предыдущий запуск)").size())));
            ASSERT_NE(current, nullptr) << str(title);
            const QPen pen = before->pen();
            // rgb() leaves opacity out, so this asks for the same hue while the two lines after it
            // ask for a fainter one.
            EXPECT_EQ(pen.color().rgb(), current->pen().color().rgb()) << str(title);
            EXPECT_EQ(pen.color().alpha(), PlotPanel::kPreviousRunAlpha) << str(title);
            EXPECT_LT(pen.color().alpha(), current->pen().color().alpha()) << str(title);
            EXPECT_LT(pen.widthF(), current->pen().widthF()) << str(title);
            EXPECT_EQ(pen.style(), Qt::CustomDashLine) << str(title);
            // Long dashes with gaps a line's noise cannot fill.
            ASSERT_EQ(pen.dashPattern().size(), 2) << str(title);
            // Qt measures a dash pattern in pen widths, so each entry is multiplied by the width
            // to get pixels. A pattern of 4 and 3 with a pen of 1.5, for instance, would give
            // dashes of 6 and gaps of 4.5.
            EXPECT_GE(pen.dashPattern()[0] * pen.widthF(), 5) << str(title);
            EXPECT_GE(pen.dashPattern()[1] * pen.widthF(), 4) << str(title);
            EXPECT_EQ(before->symbol(), nullptr) << str(title);
            // Items with a lower z are painted first, so this run's line stays on top where the
            // two cross.
            EXPECT_LT(before->z(), current->z()) << str(title);
        }
    // One curve on the hospital plot, three on the situation plot and three on the course plot.
    // The count also keeps the test from passing when no title matched.
    EXPECT_EQ(curves, 7);
}

TEST_F(LegibleWindow, TheStageChartsRunBeforeHasAColourNoStageHasAndItsOwnName)
{
    plot(Lesson(5, 1));
    plot(Lesson(5, 2));
    dialog->setComparing(true);
    const QwtPlotCurve *before =
        curveTitled(form().illPlot, QStringLiteral("Болеющие, предыдущий запуск"));
    ASSERT_NE(before, nullptr);
    const QwtPlotMultiBarChart *chart = stageChartOf(form());
    ASSERT_NE(chart, nullptr);
    for (int bar = 0; bar < 4; ++bar) {
        const QColor stage = chart->symbol(bar)->palette().color(QPalette::Window);
        const QColor line = before->pen().color();
        // Adds up the differences of the three channels. Red against black gives 255 and passes,
        // while the healthy green, (0, 128, 0), against black gives only 128 and would fail.
        EXPECT_GT(std::abs(stage.red() - line.red()) + std::abs(stage.green() - line.green())
                      + std::abs(stage.blue() - line.blue()),
                  150)
            << "bar " << bar << " looks like the run before";
    }
    EXPECT_LT(before->pen().color().alpha(), 255);
    // The reverse of the line plots: behind the filled columns the line would vanish, so here the
    // earlier run lies on top and is translucent instead.
    EXPECT_GT(before->z(), chart->z()) << "drawn over the columns";
}

// The legend icon of a curve, as the legend draws it.
QImage legendIconOf(const QwtPlotCurve *curve)
{
    // Index 0, because a curve has a single legend entry; a multi-bar chart would have one for
    // each bar.
    const QwtGraphic icon = curve->legendIcon(0, curve->legendIconSize());
    QImage image(icon.defaultSize().toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the icon does not cover all of them. Without the
    // fill, two icons of the same curve might differ by chance.
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.render(&painter);
    return image;
}

// Whether a pixel of the image is near the colour (antialiased edges blend a little).
bool holds(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The channel differences are summed and must stay below 60: against pure blue, (10,
            // 10, 240) differs by 35 and counts, while (40, 40, 255) differs by 80 and does not.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

TEST_F(LegibleWindow, ALegendShowsTheSymbolsThisRunIsDrawnWith)
{
    // Titles are kept as UTF-8 text so they can go straight into the failure messages; they are
    // converted to QString only for the lookup.
    const struct
    {
        QwtPlot *plot;
        const char *title;
    } marked[] = {{form().hospitalPlot, "Занято койкомест"},
                  {form().totalPlot, "Заражённые"},
                  {form().totalPlot, "Незаражённые"},
                  {form().totalPlot, "Погибшие"}};
    for (const auto &m : marked) {
        const QwtPlotCurve *curve = curveTitled(m.plot, QString::fromUtf8(m.title));
        ASSERT_NE(curve, nullptr) << m.title;
        // Asserted first because the legend attribute can be set on a curve that has no symbol,
        // and the icon would then show only the line.
        ASSERT_NE(curve->symbol(), nullptr) << m.title;
        EXPECT_TRUE(curve->testLegendAttribute(QwtPlotCurve::LegendShowSymbol)) << m.title;
        EXPECT_TRUE(curve->testLegendAttribute(QwtPlotCurve::LegendShowLine)) << m.title;
        // The swatch differs from the line alone by the symbol on it.
        auto *plain = const_cast<QwtPlotCurve *>(curve);
        const QImage icon = legendIconOf(curve);
        // Switches the symbol off to get the bare line as a reference, then on again right after
        // it. The curve belongs to the live window and is drawn once more at the end of this test,
        // so the attribute must be restored.
        plain->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, false);
        const QImage line = legendIconOf(curve);
        plain->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, true);
        EXPECT_NE(icon, line) << m.title << ": no symbol";
        EXPECT_TRUE(holds(icon, curve->pen().color())) << m.title << ": no line";
    }
    // «Больницы»: the blue of the line and the yellow and red of the markers, as on the canvas.
    const QImage beds = legendIconOf(curveTitled(form().hospitalPlot, QStringLiteral("Занято койкомест")));
    // Checked by colour as well, since an icon that merely differs from the bare line might still
    // hold a symbol that hides the line or lacks the marker's fill.
    EXPECT_TRUE(holds(beds, Qt::blue));
    EXPECT_TRUE(holds(beds, Qt::yellow));
}

TEST_F(LegibleWindow, OneKeyForTheWindowAndNoLegendRowOrCanvasLost)
{
    showWindow();
    plot(Lesson(10, 1));
    ASSERT_NE(key(), nullptr);
    EXPECT_EQ(str(key()->text()), "——— этот запуск   - - - предыдущий запуск");
    dialog->setComparing(true);
    EXPECT_FALSE(key()->isVisible()) << "nothing to compare with yet";
    // Switched off again before the second run, so that the legends and canvas positions gathered
    // next are those of a window without a comparison.
    dialog->setComparing(false);

    plot(Lesson(10, 2));
    // Both lists are filled in the order of plots() and compared by index afterwards, once the
    // comparison is on.
    QList<QStringList> legends;
    QList<QRect> canvases;
    for (QwtPlot *p : plots()) {
        legends << legendTitles(p);
        canvases << p->canvas()->geometry();
    }
    EXPECT_FALSE(key()->isVisible());
    dialog->setComparing(true);
    // Showing the key may post layout requests; they have to be carried out first, or a canvas
    // about to move would still report its old place.
    QApplication::processEvents();
    EXPECT_TRUE(key()->isVisible());
    for (int i = 0; i < plots().size(); ++i) {
        EXPECT_EQ(legendTitles(plots()[i]), legends[i]) << str(plots()[i]->objectName());
        EXPECT_EQ(plots()[i]->canvas()->geometry(), canvases[i]) << str(plots()[i]->objectName());
    }
    // On the course plot, outside its canvas.
    const QRect keyOnPlot(form().totalPlot->mapFrom(dialog.get(), key()->pos()), key()->size());
    EXPECT_TRUE(form().totalPlot->rect().contains(keyOnPlot));
    EXPECT_FALSE(keyOnPlot.intersects(form().totalPlot->canvas()->geometry()));
    dialog->setComparing(false);
    EXPECT_FALSE(key()->isVisible());
}

// ---------------------------------------------------------------- narrow columns

TEST(Columns, NarrowerThanFourDevicePixelsGoWithoutAnOutline)
{
    // The limit applies to device pixels, width times ratio: 2 at ratio 2 makes 4 and keeps its
    // outline, 1.9 at ratio 2 makes 3.8 and loses it. The rows sit on both sides of 4, and exactly
    // on it.
    const struct
    {
        double width;
        qreal ratio;
        bool outlined;
    } cases[] = {{3.9, 1, false}, {4, 1, true}, {2, 2, true}, {1.9, 2, false}, {10, 1, true}};
    for (const auto &c : cases) {
        QImage image(40, 40, QImage::Format_ARGB32);
        // Set before the painter is opened on the image, because the painter takes up the ratio
        // when it begins.
        image.setDevicePixelRatio(c.ratio);
        QPainter painter(&image);
        EXPECT_EQ(columns::outlined(&painter, QRectF(1, 1, c.width, 10)), c.outlined)
            << c.width << " at ratio " << c.ratio;
    }
}

// Of the canvas' pixels that are not white, as the canvas draws itself without its grid, the
// share that are the outlines' black.
double blackShare(QwtPlot *plot)
{
    // The grid's dotted black lines are not the columns'.
    for (QwtPlotItem *grid : plot->itemList(QwtPlotItem::Rtti_PlotGrid))
        grid->setVisible(false);
    // Hiding an item does not repaint the canvas by itself; the replot has to come before the
    // grab, or the dotted grid would still be counted as black.
    plot->replot();
    const QImage image = plot->canvas()->grab().toImage();
    for (QwtPlotItem *grid : plot->itemList(QwtPlotItem::Rtti_PlotGrid))
        grid->setVisible(true);
    plot->replot();
    int black = 0, drawn = 0;
    // Leaves out a margin of 3 pixels on each side, so the canvas's own border is not mistaken for
    // an outline.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::white))
                continue;
            ++drawn;
            // The comparison yields 0 or 1, so this counts dark pixels. The limit of 40 also takes
            // in outline pixels that are not perfectly black.
            black += c.lightness() < 40;
        }
    // An empty canvas counts as entirely black, so a plot that drew nothing fails the check for a
    // small share instead of passing it.
    return drawn ? double(black) / drawn : 1;
}

TEST_F(LegibleWindow, ALongRunsColumnsAreDrawnInTheirColoursNotTheirOutlines)
{
    showWindow();
    // 250 entries on a small plot: under two pixels each.
    plot(Lesson(250, 1));
    QApplication::processEvents();
    // Guards the premise of the test: the canvas width in device pixels, shared among 250 entries,
    // must be below the limit of four at which outlines begin. On a much wider canvas the share
    // measured next would prove nothing.
    ASSERT_LT(form().diePlot->canvas()->width() * form().diePlot->devicePixelRatioF() / 250, 4);
    EXPECT_LT(blackShare(form().diePlot), 0.05);
    // Wide columns keep the library's outline.
    plot(Lesson(6, 1));
    // The counter-check with six columns: outlines must come back, so removing them altogether
    // would not satisfy this test.
    EXPECT_GT(blackShare(form().diePlot), 0.05);
}

// ---------------------------------------------------------------- focus frame and readout

TEST_F(LegibleWindow, TheFocusFrameLiesOutsideTheCanvasAndFollowsItsSize)
{
    showWindow();
    plot(Lesson(10, 1));
    for (QwtPlot *p : plots()) {
        QWidget *canvas = p->canvas();
        const FocusFrame *frame = FocusFrame::of(canvas);
        ASSERT_NE(frame, nullptr) << str(p->objectName());
        // Its parent is the plot and not the canvas, since Qt clips a child to its parent and a
        // frame inside the canvas could not lie around it.
        EXPECT_EQ(frame->parentWidget(), p);
        canvas->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(frame->isVisible()) << str(p->objectName());
        // The mask is the part of the widget that really shows. The frame's rectangle does enclose
        // the canvas, so the mask is what has to stay clear of it.
        EXPECT_FALSE(frame->mask().intersects(canvas->geometry()))
            << str(p->objectName()) << ": the frame covers the canvas";
        EXPECT_TRUE(frame->mask().contains(canvas->geometry().topLeft() - QPoint(1, 1)));
        // QRect::bottomRight() is still the last pixel inside, so one step further down and right
        // is the first outside; the same holds for one step up and left of the top left corner.
        EXPECT_TRUE(frame->mask().contains(canvas->geometry().bottomRight() + QPoint(1, 1)));
    }
    // A larger window: the frame goes round the canvas' new place, all four sides.
    QWidget *canvas = form().sitPlot->canvas();
    // Focus was last on whichever plot ended the loop; it is set here explicitly so that the frame
    // being followed is the visible one.
    canvas->setFocus();
    dialog->resize(dialog->size() + QSize(130, 80));
    QApplication::processEvents();
    const FocusFrame *frame = FocusFrame::of(canvas);
    // The canvas rectangle grown by the frame's width on all four sides, computed from the canvas
    // after the resize, so a frame left at the old place does not match.
    const QRect around = canvas->geometry().adjusted(-FocusFrame::kWidth, -FocusFrame::kWidth,
                                                     FocusFrame::kWidth, FocusFrame::kWidth);
    EXPECT_EQ(frame->area(), around);
    EXPECT_EQ(frame->mask().boundingRect(), around);
    // The bounding rectangle alone would also fit a frame with a side or corner missing, so the
    // four corners are tested one by one.
    for (const QPoint &corner : {around.topLeft(), around.topRight(), around.bottomLeft(),
                                 around.bottomRight()})
        EXPECT_TRUE(frame->mask().contains(corner));
}

TEST_F(LegibleWindow, EveryReadoutBoxFitsItsCanvasOpaque)
{
    showWindow();
    plot(Lesson(50, 1));
    plot(Lesson(50, 2));
    // With the comparison on, both runs are present, and the readout boxes are checked in that
    // state.
    dialog->setComparing(true);
    // A window as low as it goes: the canvases at their smallest.
    dialog->resize(dialog->minimumSizeHint());
    QApplication::processEvents();
    for (QwtPlot *p : plots()) {
        QWidget *canvas = p->canvas();
        PlotReadout *readout = PlotReadout::of(p);
        canvas->setFocus();
        // Home and End lead to the two ends of the data, where the box has the least room on one
        // side and would be the first to run out of the canvas.
        for (Qt::Key step : {Qt::Key_Home, Qt::Key_End}) {
            QTest::keyClick(canvas, step);
            const QRect box = readout->labelRect();
            ASSERT_FALSE(box.isEmpty()) << str(p->objectName());
            EXPECT_TRUE(canvas->contentsRect().contains(box)) << str(p->objectName());
            EXPECT_TRUE(readout->labelFits()) << str(p->objectName());
        }
        // Opaque: nothing of the columns or lines behind it shows in its margin.
        const QImage drawn = canvas->grab().toImage();
        // Read again after the loop, so it is the box for End, the one visible in the picture just
        // taken.
        const QRect box = readout->labelRect();
        // The box is in logical pixels and the grabbed picture in device pixels, so each point is
        // multiplied by this ratio before it is looked up.
        const qreal ratio = drawn.devicePixelRatio();
        // Two rows just below the box's top border, with 3 pixels left out at each side: inside
        // the border but above the text, where only the background can show.
        for (int y = box.top() + 2; y < box.top() + 4; ++y)
            for (int x = box.left() + 3; x < box.right() - 3; ++x)
                EXPECT_EQ(drawn.pixelColor(QPoint(x, y) * ratio), QColor(Qt::white))
                    << str(p->objectName()) << " at " << x << "," << y;
    }
}

// ---------------------------------------------------------------- for a projector

TEST_F(LegibleWindow, OnePlotEnlargedByDoubleClickEnterOrItsMenuAndBackByEscape)
{
    showWindow();
    plot(Lesson(10, 1));
    plot(Lesson(10, 2));
    dialog->setComparing(true);
    for (QwtPlot *p : plots()) {
        const std::string name = str(p->objectName());
        // The same action sits in the plot's menu and mirrors the state, so its check mark has to
        // be right however the plot was enlarged.
        QAction *enlarge = PlotActions::of(p)->enlargeAction;
        ASSERT_NE(enlarge, nullptr);
        EXPECT_EQ(str(enlarge->text()), "Крупно");
        EXPECT_TRUE(PlotActions::of(p)->menu()->actions().contains(enlarge)) << name;

        // Run after each way of enlarging; the text passed in tells a failure message which one it
        // was. Exactly the plot of this round may be visible.
        const auto expectAlone = [&](const char *how) {
            QApplication::processEvents();
            EXPECT_EQ(dialog->enlargedPlot(), p) << name << ", " << how;
            for (QwtPlot *other : plots())
                EXPECT_EQ(other->isVisible(), other == p) << name << ", " << how;
            EXPECT_TRUE(enlarge->isChecked()) << name << ", " << how;
            // Across the window: all of its height but the margins.
            EXPECT_GT(p->height(), dialog->height() * 3 / 4) << name << ", " << how;
            EXPECT_GT(p->width(), dialog->width() * 3 / 4) << name << ", " << how;
        };
        // The way back must restore all five plots, clear the enlarged plot and take the check
        // mark off, whichever key or action was used.
        const auto expectFive = [&](const char *how) {
            QApplication::processEvents();
            EXPECT_EQ(dialog->enlargedPlot(), nullptr) << name << ", " << how;
            for (QwtPlot *other : plots())
                EXPECT_TRUE(other->isVisible()) << name << ", " << how;
            EXPECT_FALSE(enlarge->isChecked()) << name << ", " << how;
        };

        QWidget *canvas = p->canvas();
        QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->rect().center());
        expectAlone("double click");
        // The readout, the cursor and the copies work there as everywhere.
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_End);
        EXPECT_FALSE(PlotReadout::of(p)->labelRect().isEmpty()) << name;
        EXPECT_TRUE(canvas->contentsRect().contains(PlotReadout::of(p)->labelRect())) << name;
        EXPECT_FALSE(PlotActions::of(p)->table().isEmpty()) << name;
        QTest::keyClick(canvas, Qt::Key_Escape);
        expectFive("Escape");
        EXPECT_TRUE(dialog->isVisible()) << name << ": Escape brought the five back first";

        // Focus is given again because plots were hidden and shown in between, and hiding a widget
        // can take its focus away.
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Return);
        expectAlone("Enter");
        enlarge->trigger();
        expectFive("«Крупно» again");
        enlarge->trigger();
        expectAlone("«Крупно»");
        // The keypad's Enter is a different key code from Return, so it is tried separately; here
        // it also has to switch back, not only enlarge.
        QTest::keyClick(canvas, Qt::Key_Enter, Qt::KeypadModifier);
        expectFive("Enter again");
    }
    // With the five back, Escape is the window's own again: it hides it.
    QTest::keyClick(form().sitPlot->canvas(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LegibleWindow, F11PutsTheWindowOnTheWholeScreenAndBack)
{
    showWindow();
    // The key goes to a canvas and not to the window, so this also shows that F11 works while a
    // plot has the focus.
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_F11);
    // Tests the one flag in the window state, which may hold others, such as the active one, at
    // the same time.
    EXPECT_TRUE(dialog->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(form().totalPlot->canvas(), Qt::Key_F11);
    EXPECT_FALSE(dialog->windowState() & Qt::WindowFullScreen);
}

TEST_F(LegibleWindow, TheCopiedPictureCarriesTheScreensDensity)
{
    showWindow();
    plot(Lesson(5, 1));
    for (QwtPlot *p : plots()) {
        const QImage image = PlotActions::of(p)->image();
        // Logical dots per inch times the device pixel ratio: a screen of 96 at ratio 2 gives 192.
        const double dpi = p->logicalDpiX() * p->devicePixelRatioF();
        // An image stores its density in whole dots per metre, and an inch is 0.0254 metres. 96
        // dots per inch is stored as 3780, which reads back as 96.012; the tolerance covers that
        // rounding.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.5) << str(p->objectName());
        EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, p->logicalDpiY() * p->devicePixelRatioF(), 0.5)
            << str(p->objectName());
        // At that density it measures what the plot measures on the screen.
        EXPECT_NEAR(image.width() / (image.dotsPerMeterX() * 0.0254),
                    p->width() / double(p->logicalDpiX()), 0.01)
            << str(p->objectName());
    }
}

} // namespace
