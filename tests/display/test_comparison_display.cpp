// The comparison as a class sees it on a real X server, read back through a second X client
// at the window's own size: turning it on shrinks no canvas, a long run's daily columns keep
// their colours, every readout box stays on its canvas, the focus frame keeps its four sides
// after a resize. «Меры отсутствуют» first, then «Оптимальные меры», as a teacher shows it.
// With MIRELTA_RUN_SCREENSHOT_DIR=<folder> the window is saved there at each step.

#include "display_setup.h"
#include "display_windows.h"
#include "simulation_form.h"
#include "x_client.h"

#include "comparison_key.h"
#include "focus_frame.h"
#include "graphs_dialog_form.h"
#include "plot_items.h"
#include "plot_actions.h"
#include "plot_readout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSpinBox>

#include <qwt_plot_canvas.h>
#include <qwt_scale_widget.h>
#include <qwt_scale_map.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

// Each test gets a fresh main window, and with it a fresh results window. Qt's geometry is in
// logical pixels while X positions and screenshots are in device pixels, so anything compared with
// a grabbed image goes through ratio() or inShot() first.
class ComparisonOnScreen : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests may take the mapped
    // window and the X connection for granted.
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(showAndWait(*window));
        ASSERT_TRUE(x.connected());
    }
    void TearDown() override { window.reset(); }

    GraphsDialog *results() const { return window->results(); }
    const GraphsDialogForm &form() const { return *results()->form(); }
    // The order is fixed, so sizes recorded at one moment can be matched by index with those of a
    // later call.
    QList<QwtPlot *> plots() const
    {
        return {form().totalPlot, form().illPlot, form().diePlot, form().hospitalPlot,
                form().sitPlot};
    }
    double ratio() const { return results()->devicePixelRatioF(); }

    // The preset goes first and the days after it, so the day count asked for here stands whatever
    // the preset fills in. Returns once the results window is exposed and settled, so callers can
    // read geometry straight away.
    void run(QPushButton *MainWindowForm::*preset, int days)
    {
        QTest::mousePress(window->form()->*preset, Qt::LeftButton);
        QTest::mouseRelease(window->form()->*preset, Qt::LeftButton);
        window->form()->daysSpinBox->setValue(days);
        pressSimulate(*window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(results(), 10000));
        settle();
    }
    // A comparison needs a run before the current one: the second run is the one shown as current,
    // the first becomes the previous one.
    void lessonOfTwoRuns(int days)
    {
        run(&MainWindowForm::pushButton_noMeasures, days);
        run(&MainWindowForm::pushButton_middleMeasures, days);
    }

    // Settles before grabbing, so a change made just before the call is already painted. The
    // origin comes from the X server in device pixels, and just the size needs scaling. At 192 dpi
    // the name "compare-on" is saved as compare-on-192dpi.png.
    QImage shot(const QString &name)
    {
        settle();
        const QImage image =
            x.grabScreen(QRect(x.screenOrigin(results()->winId()), results()->size() * ratio()));
        const QByteArray dir = qgetenv("MIRELTA_RUN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            const QString path = QDir(QString::fromLocal8Bit(dir))
                                     .filePath(QStringLiteral("%1-%2dpi.png")
                                                   .arg(name)
                                                   .arg(currentDisplaySetup().dpi));
            image.save(path);
            std::printf("the results window: %s\n", qPrintable(path));
            std::fflush(stdout);
        }
        return image;
    }
    // A widget's rectangle in the screenshot's pixels.
    QRect inShot(const QWidget *widget, const QRect &rect) const
    {
        // Rounds outwards, so no partly covered pixel is lost. At ratio 1.25 a 5 x 5 rectangle at
        // (10, 10) spans 12.5 to 18.75 and becomes 7 pixels wide, from 12 to 18. The widget must
        // be inside the results window for mapTo to work.
        const QPointF topLeft = QPointF(widget->mapTo(results(), rect.topLeft())) * ratio();
        return QRectF(topLeft, QSizeF(rect.size()) * ratio()).toAlignedRect();
    }
    // Whether the whole window is on the screen, so that what a screenshot shows can be read.
    bool wholeOnScreen()
    {
        // The same rectangle that shot() grabs.
        const QRect placed(x.screenOrigin(results()->winId()), results()->size() * ratio());
        return QRect(QPoint(0, 0), x.screenSize()).contains(placed);
    }

    void expectColouredColumns(const QImage &image);

    XClient x;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ComparisonOnScreen, TurningItOnShrinksNoCanvasAndShowsOneKey)
{
    lessonOfTwoRuns(100);
    ComparisonKey *key = results()->findChild<ComparisonKey *>();
    ASSERT_NE(key, nullptr);
    shot(QStringLiteral("compare-off"));
    EXPECT_FALSE(key->isVisible());
    // Taken with the comparison off, as the baseline for the heights after it is turned on.
    QList<int> heights;
    for (QwtPlot *plot : plots())
        heights << plot->canvas()->height();

    results()->setComparing(true);
    shot(QStringLiteral("compare-on"));
    // The tolerance is two device pixels: at ratio 2 a change of one logical pixel gives 2.0 and
    // passes, a change of two gives 4.0 and fails.
    for (int i = 0; i < plots().size(); ++i)
        EXPECT_LE(std::abs(plots()[i]->canvas()->height() - heights[i]) * ratio(), 2.0)
            << str(plots()[i]->objectName()) << " at " << currentDisplaySetup().dpi << " dpi";

    // The key stands in the top plot's time axis title row, clear of "Дни" and of the canvas,
    // inside the window and whole.
    ASSERT_TRUE(key->isVisible());
    const QwtPlot *top = form().totalPlot;
    // geometry() is relative to the key's parent; the checks below use it as results-window
    // coordinates, so the key has to stay a direct child of that window.
    const QRect keyRect = key->geometry();
    EXPECT_TRUE(results()->rect().contains(keyRect));
    EXPECT_GE(keyRect.width(), key->sizeHint().width());
    const QwtScaleWidget *axis = top->axisWidget(QwtPlot::xBottom);
    const QRect scale(axis->mapTo(results(), QPoint()), axis->size());
    // The title row is the lowest part of the axis widget. With a scale from 200 to 249 and a
    // title 20 high, the row covers 230 to 249; the key's top may be 228 at the least and its
    // bottom 251 at the most, two pixels of slack either way.
    EXPECT_GE(keyRect.top(), scale.bottom() - axis->titleHeightForWidth(scale.width()) - 1);
    EXPECT_LE(keyRect.bottom(), scale.bottom() + 2);
    // The title is taken as centred under the scale, so its right end is the centre plus half the
    // text's width, rounded up: a width of 31 adds 16.
    const int titleRight = scale.center().x()
        + int(std::ceil(top->axisTitle(QwtPlot::xBottom).textSize(axis->font()).width() / 2));
    EXPECT_GT(keyRect.left(), titleRight) << "the key covers the axis title";
    EXPECT_FALSE(keyRect.intersects(QRect(top->canvas()->mapTo(results(), QPoint()),
                                          top->canvas()->size())));
    EXPECT_EQ(str(key->text()), "——— этот запуск   - - - предыдущий запуск");

    results()->setComparing(false);
    settle();
    EXPECT_FALSE(key->isVisible());
}

// Whether a pixel shows the columns' colours: either colour over white, or the two over each
// other, as they are drawn.
bool columnColoured(QRgb pixel)
{
    // Blends a translucent colour over an opaque one. Dark magenta at alpha 180 over white gives
    // about (165, 75, 165), and dark cyan at alpha 120 over white about (135, 195, 195).
    const auto over = [](QColor top, int alpha, QColor below) {
        const double a = alpha / 255.0;
        return QColor(int(top.red() * a + below.red() * (1 - a)),
                      int(top.green() * a + below.green() * (1 - a)),
                      int(top.blue() * a + below.blue() * (1 - a)));
    };
    const QColor deaths = over(Qt::darkMagenta, 180, Qt::white);
    // The last entry is recoveries over deaths, about (87, 99, 147). The colours and alphas must
    // match those the histograms are drawn with.
    const QColor colours[] = {deaths, over(Qt::darkCyan, 120, Qt::white),
                              over(Qt::darkCyan, 120, deaths)};
    // The three channel differences are summed. White is about 240 away from the nearest of these
    // colours, so bare canvas stays far outside the limit of 60.
    for (const QColor &c : colours)
        if (std::abs(qRed(pixel) - c.red()) + std::abs(qGreen(pixel) - c.green())
                + std::abs(qBlue(pixel) - c.blue()) < 60)
            return true;
    return false;
}

// The class sees 100 days, then the same lesson over 500.
TEST_F(ComparisonOnScreen, ALongRunsDailyColumnsShowTheirColours)
{
    run(&MainWindowForm::pushButton_noMeasures, 100);
    run(&MainWindowForm::pushButton_noMeasures, 500);
    for (bool comparing : {false, true}) {
        results()->setComparing(comparing);
        expectColouredColumns(shot(QStringLiteral("compare-%1-500-days").arg(comparing ? "on" : "off")));
    }
}

void ComparisonOnScreen::expectColouredColumns(const QImage &image)
{
    if (!wholeOnScreen())
        GTEST_SKIP() << "the window is larger than the screen";
    SCOPED_TRACE(results()->comparing() ? "comparing" : "not comparing");
    const QwtPlot *plot = form().diePlot;
    // These maps give positions local to the canvas, hence the canvas as the widget passed to
    // inShot() below.
    const QwtScaleMap xMap = plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot->canvasMap(QwtPlot::yLeft);
    // Clipping to the contents keeps the canvas' border out of the count.
    const QRect inside = inShot(plot->canvas(), plot->canvas()->contentsRect());
    const auto *deaths = histogramTitled(plot, QStringLiteral("Погибло за день"));
    const auto *recoveries = histogramTitled(plot, QStringLiteral("Выздоровело за день"));
    ASSERT_NE(deaths, nullptr);
    ASSERT_NE(recoveries, nullptr);
    // The 500-day run must hold 250 columns, half as many as its days.
    ASSERT_EQ(deaths->dataSize(), 250u);
    qint64 area = 0, coloured = 0;
    for (size_t i = 0; i < deaths->dataSize(); ++i) {
        const QwtIntervalSample d = deaths->sample(int(i));
        // The two histograms are paired by index, so they must hold the same intervals in the same
        // order. The taller value bounds the area, since the columns are drawn over each other.
        const double top = std::max(d.value, recoveries->sample(int(i)).value);
        const QRectF column(QPointF(xMap.transform(d.interval.minValue()), yMap.transform(top)),
                            QPointF(xMap.transform(d.interval.maxValue()), yMap.transform(0)));
        const QRect pixels = inShot(plot->canvas(), column.normalized().toAlignedRect())
                                 .intersected(inside);
        // Here x is a pixel column and hides the fixture's X client. A column wholly outside the
        // canvas leaves an empty rectangle, and the loops do nothing.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                ++area;
                coloured += columnColoured(image.pixel(x, y));
            }
    }
    // Guards the division below and a pass with no pixels looked at.
    ASSERT_GT(area, 0);
    EXPECT_GE(double(coloured) / area, 0.5)
        << coloured << " of " << area << " pixels at " << currentDisplaySetup().dpi << " dpi";
}

TEST_F(ComparisonOnScreen, EveryReadoutBoxStaysOnItsCanvas)
{
    lessonOfTwoRuns(100);
    results()->setComparing(true);
    settle();
    for (QwtPlot *plot : plots()) {
        QWidget *canvas = plot->canvas();
        PlotReadout *readout = PlotReadout::of(plot);
        canvas->setFocus();
        // The box is checked after each key, since each may place it anew.
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_End}) {
            QTest::keyClick(canvas, key);
            settle();
            const QRect box = readout->labelRect();
            ASSERT_FALSE(box.isEmpty()) << str(plot->objectName());
            EXPECT_TRUE(canvas->contentsRect().contains(box))
                << str(plot->objectName()) << " at " << currentDisplaySetup().dpi << " dpi";
            EXPECT_TRUE(readout->labelFits()) << str(plot->objectName()) << ": the text is cut";
        }
        if (plot == form().illPlot)
            shot(QStringLiteral("compare-stage-readout"));
    }
}

// Along one side of `ring` (the frame's outer rectangle in the screenshot), the share of
// pixels in the highlight colour.
double sideDrawn(const QImage &image, const QRect &ring, char side, int width, QColor highlight)
{
    int drawn = 0, all = 0;
    const bool vertical = side == 'l' || side == 'r';
    // The corners are left out, as they belong to the neighbouring sides too and could hide a
    // missing one. A ring from 10 to 109 with width 2 is read from 12 to 107, 96 positions.
    const int from = vertical ? ring.top() + width : ring.left() + width;
    const int to = vertical ? ring.bottom() - width : ring.right() - width;
    for (int along = from; along <= to; ++along) {
        // One matching pixel across the frame's thickness is enough for a position to count as
        // drawn.
        bool found = false;
        for (int k = 0; k < width; ++k) {
            const QPoint at = side == 'l'   ? QPoint(ring.left() + k, along)
                              : side == 'r' ? QPoint(ring.right() - k, along)
                              : side == 't' ? QPoint(along, ring.top() + k)
                                            : QPoint(along, ring.bottom() - k);
            // A point outside the image is not matched, but its position still counts in the
            // total, so a frame cut off by the window lowers the share.
            if (!image.rect().contains(at))
                continue;
            const QRgb p = image.pixel(at);
            found = found || (std::abs(qRed(p) - highlight.red()) + std::abs(qGreen(p) - highlight.green())
                                  + std::abs(qBlue(p) - highlight.blue()) < 60);
        }
        drawn += found;
        ++all;
    }
    // A side too short to have any position between its corners gives 0 and so fails the caller's
    // limit.
    return all ? double(drawn) / all : 0;
}

TEST_F(ComparisonOnScreen, TheFocusFrameKeepsItsFourSidesAfterAResize)
{
    run(&MainWindowForm::pushButton_noMeasures, 100);
    QWidget *canvas = form().totalPlot->canvas();
    // The focus is set before the resize, so the frame already exists and has to follow the
    // canvas.
    canvas->setFocus();
    settle();
    results()->resize(results()->size() + QSize(90, 70));
    settle();
    const QImage image = shot(QStringLiteral("focus-after-resize"));
    if (!wholeOnScreen())
        GTEST_SKIP() << "the window is larger than the screen";
    const FocusFrame *frame = FocusFrame::of(canvas);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    // area() is in the plot's coordinates, the same as the canvas' geometry() compared below.
    const QRect ring = inShot(form().totalPlot, frame->area());
    // Rounded down to whole device pixels: a frame 2 wide at ratio 1.25 would be read 2 deep, not
    // 3.
    const int width = int(std::floor(FocusFrame::kWidth * ratio()));
    const QColor highlight = frame->palette().color(QPalette::Highlight);
    for (char side : {'l', 't', 'r', 'b'})
        EXPECT_GE(sideDrawn(image, ring, side, width, highlight), 0.95)
            << "side " << side << " at " << currentDisplaySetup().dpi << " dpi";
    // Outside the canvas: the canvas' own edge stays as it is drawn.
    EXPECT_EQ(frame->area().adjusted(FocusFrame::kWidth, FocusFrame::kWidth, -FocusFrame::kWidth,
                                     -FocusFrame::kWidth),
              canvas->geometry());
}

// Pasted at the screen's density, a copy measures what the plot measured on the screen: on a
// 2x screen twice the dots per metre of a 1x one.
TEST_F(ComparisonOnScreen, TheCopiedPictureCarriesTheScreensDensity)
{
    run(&MainWindowForm::pushButton_noMeasures, 100);
    for (QwtPlot *plot : plots()) {
        // The copy replaces the clipboard's content, so each picture is read before the next plot
        // is copied.
        PlotActions::of(plot)->copyImageAction->trigger();
        const QImage image = QApplication::clipboard()->image();
        ASSERT_FALSE(image.isNull()) << str(plot->objectName());
        // With 96 logical dpi at ratio 2 this is 192. The picture stores whole dots per metre,
        // 7559 here, which converts back to 191.9986; the tolerance covers that rounding.
        const double dpi = plot->logicalDpiX() * ratio();
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.5) << str(plot->objectName());
        EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, plot->logicalDpiY() * ratio(), 0.5)
            << str(plot->objectName());
        // Compares widths in inches: a plot 960 wide at 96 dpi is 10 inches, and so is its copy of
        // 1920 pixels at 192 dpi.
        EXPECT_NEAR(image.width() / (image.dotsPerMeterX() * 0.0254),
                    plot->width() / double(plot->logicalDpiX()), 0.02)
            << str(plot->objectName());
    }
    // A fixed number for the 2x screen, independent of the expectation computed from the ratio
    // above, and asked of image() directly instead of the clipboard.
    if (currentDisplaySetup().dpi == 192 && ratio() == 2) {
        EXPECT_NEAR(PlotActions::of(form().totalPlot)->image().dotsPerMeterX() * 0.0254, 192, 1);
    }
}

} // namespace
