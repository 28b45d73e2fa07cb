// On a real X server at this process' density, after a default run: panning and zooming
// every plot stays readable. A drag pans without a warning and drags the canvas' picture
// as it is on screen; 200 wheel notches in and then out leave every axis inside its limits
// with labels that differ and stand apart; the readout goes when its point leaves the
// canvas and comes back with it; and a seeded storm of wheel turns, drags and keys keeps all
// of that after every burst.

#include "count_scale_engine.h"
#include "display_setup.h"
#include "display_windows.h"
#include "plot_items.h"
#include "plot_navigation.h"
#include "plot_readout.h"
#include "x_client.h"

#include "graphs_dialog_form.h"

#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QWheelEvent>

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

// ---------------------------------------------------------------- what Qt warns about

// The messages Qt prints while a test runs; the handler reaches them through this pointer,
// which only the fixture below sets.
QStringList *collectedMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void collectMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (collectedMessages && type != QtDebugMsg && type != QtInfoMsg)
        collectedMessages->append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// ---------------------------------------------------------------- the plots

struct PlotCase
{
    const char *name;
    PlotOf plot;
    double step; // one half-day step on the plot's time axis
    unsigned seed; // of its storm of input
};

void PrintTo(const PlotCase &c, std::ostream *os) { *os << c.name; }

const PlotCase kPlots[] = {
    {"totalPlot", totalPlot(), 0.5, 20261219}, {"illPlot", illPlot(), 1, 20261220},
    {"diePlot", diePlot(), 2, 20261221},       {"hospitalPlot", hospitalPlot(), 0.5, 20261222},
    {"sitPlot", sitPlot(), 0.5, 20261223},
};

const QRegularExpression kRussianNumber(QString::fromUtf8(
    "^\u2212?[0-9]{1,3}(\u00a0[0-9]{3})*(,[0-9]+)?(\u00a0(тыс\\.|млн))?$"));

// Far below a pixel, far above the rounding of a layout computed in doubles.
constexpr double kRoundingNoise = 1e-6;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString axisName(const QwtPlot *plot, int axis)
{
    return plot->objectName()
           + (axis == QwtPlot::yLeft ? QStringLiteral(" left") : QStringLiteral(" bottom"));
}

// The labels of one axis as its scale draws them: Russian numbers, each one different, none
// over another, at least two.
QStringList labelProblems(const QwtPlot *plot, int axis, QStringList *shown = nullptr)
{
    QStringList problems;
    const QwtScaleWidget *scale = plot->axisWidget(axis);
    const QwtScaleDraw *draw = scale->scaleDraw();
    const QwtScaleDiv &div = draw->scaleDiv();
    const QString where = axisName(plot, axis);
    QStringList texts;
    QList<QRect> rects;
    for (double tick : div.ticks(QwtScaleDiv::MajorTick)) {
        if (!div.contains(tick))
            continue;
        const QString text = draw->label(tick).text();
        const QRect rect = draw->labelRect(scale->font(), tick)
                               .translated(draw->labelPosition(tick))
                               .adjusted(kRoundingNoise, kRoundingNoise, -kRoundingNoise,
                                         -kRoundingNoise)
                               .toAlignedRect();
        const QString label = where + QStringLiteral(" \"") + text + QStringLiteral("\" ")
                              + rectText(rect);
        if (!kRussianNumber.match(text).hasMatch())
            problems << label + QStringLiteral(": not a Russian number");
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i] == text)
                problems << label + QStringLiteral(": written as another tick");
            if (rects[i].intersects(rect))
                problems << label + QStringLiteral(": overlaps \"") + texts[i]
                                + QStringLiteral("\" ") + rectText(rects[i]);
        }
        texts << text;
        rects << rect;
    }
    // Two labels at least wherever they have room: Qwt's steps grow by at most two and a half
    // times, so an axis seven labels long (a line each on the left, the widest label at the
    // bottom) always has a step that shows two of them apart.
    int extent = axis == QwtPlot::yLeft ? QFontMetrics(scale->font()).height() : 0;
    for (const QRect &rect : rects)
        if (axis == QwtPlot::xBottom)
            extent = std::max(extent, rect.width());
    if (texts.size() < 2 && draw->length() >= 7 * extent)
        problems << where + QStringLiteral(": fewer than two labels (")
                        + texts.join(QStringLiteral(" | ")) + QStringLiteral(") along %1 pixels")
                              .arg(draw->length());
    if (shown)
        *shown = texts;
    return problems;
}

// The view of one axis inside what stays readable: no narrower than one half-day step on
// the time axis or a thousandth of the run's range on the values, no wider than four times
// the run's range, and no farther out from it than that.
QStringList viewProblems(QwtPlot *plot, int axis, double step)
{
    const QwtInterval run = ViewLimits::of(plot)->home(axis);
    const QwtInterval view = plot->axisScaleDiv(axis).interval().normalized();
    const double span = run.width();
    const double smallest = axis == QwtPlot::xBottom ? step : 1e-3 * span;
    const double slack = 1e-9 * span;
    const double centre = (run.minValue() + run.maxValue()) / 2;
    QStringList problems;
    const QString what = QStringLiteral("%1 shows %2..%3 of the run's %4..%5")
                             .arg(axisName(plot, axis))
                             .arg(view.minValue(), 0, 'g', 12)
                             .arg(view.maxValue(), 0, 'g', 12)
                             .arg(run.minValue(), 0, 'g', 12)
                             .arg(run.maxValue(), 0, 'g', 12);
    if (view.width() < smallest - slack)
        problems << what + QStringLiteral(": narrower than %1").arg(smallest);
    if (view.width() > 4 * span + slack)
        problems << what + QStringLiteral(": wider than four times the run");
    // An axis that counts people stops at none: its views shift up by what lay below 0.
    const bool counts =
        dynamic_cast<const CountScaleEngine *>(plot->axisScaleEngine(axis)) != nullptr;
    const double shift = counts ? std::max(0.0, -(centre - 2 * span)) : 0.0;
    if (view.minValue() < centre - 2 * span + shift - slack
        || view.maxValue() > centre + 2 * span + shift + slack)
        problems << what + QStringLiteral(": farther out than two runs from its centre");
    if (counts && view.minValue() < -slack)
        problems << what + QStringLiteral(": below none");
    return problems;
}

// ---------------------------------------------------------------- the user's hands

void turnWheel(QWidget *canvas, const QPoint &at, int notches)
{
    // Qwt magnifies as the wheel turns backwards.
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent wheel(QPointF(at), QPointF(canvas->mapToGlobal(at)), QPoint(),
                          QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
    }
}

void mouse(QWidget *canvas, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, canvas->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// Presses the left button at `from`, moves to `to` in a few steps and lets the panner paint
// its picture there; `whileHeld` runs before the release.
template <class WhileHeld>
void drag(QWidget *canvas, const QPoint &from, const QPoint &to, WhileHeld whileHeld)
{
    mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 3; ++i)
        mouse(canvas, QEvent::MouseMove, from + (to - from) * i / 3, Qt::LeftButton);
    QApplication::processEvents();
    whileHeld();
    mouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QApplication::processEvents();
}

void drag(QWidget *canvas, const QPoint &from, const QPoint &to)
{
    drag(canvas, from, to, [] {});
}

// Saves the screen where the developer asks for it (MIRELTA_PLOT_SCREENSHOT_DIR).
void keepScreenshot(XClient &x, const QString &name)
{
    const QByteArray dir = qgetenv("MIRELTA_PLOT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QString path = QDir(QString::fromLocal8Bit(dir))
                             .filePath(QStringLiteral("%1-%2dpi.png")
                                           .arg(name)
                                           .arg(currentDisplaySetup().dpi));
    x.grabScreen().save(path);
    std::printf("screen: %s\n", qPrintable(path));
}

class Navigation : public ::testing::TestWithParam<PlotCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.connected()) << "no X connection of the test's own";
        // The pointer rests away from every window, as it may rest anywhere.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight()
                        - QPoint(5, 5));
        window = std::make_unique<MainWindow>();
        window->move(0, 0);
        ASSERT_TRUE(showAndWait(*window));
        ASSERT_TRUE(runDefaultSimulation(*window));
        results()->move(0, 0);
        results()->raise();
        settle();
        previousHandler = qInstallMessageHandler(collectMessage);
        collectedMessages = &messages;
        runX = plot()->axisScaleDiv(QwtPlot::xBottom).interval();
    }

    void TearDown() override
    {
        collectedMessages = nullptr;
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
        window.reset();
    }

    GraphsDialog *results() const { return window->results(); }
    QwtPlot *plot() const { return GetParam().plot(*results()->form()); }
    QWidget *canvas() const { return plot()->canvas(); }
    PlotReadout *readout() const { return PlotReadout::of(plot()); }
    QPoint centre() const { return canvas()->contentsRect().center(); }

    // Both axes: inside their limits, labels readable; the run's range still the run's.
    QStringList problems() const
    {
        QStringList found;
        for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
            found << viewProblems(plot(), axis, GetParam().step);
            found << labelProblems(plot(), axis);
        }
        const QwtInterval home = ViewLimits::of(plot())->home(QwtPlot::xBottom);
        if (home != runX)
            found << QStringLiteral("the run's days became %1..%2 instead of %3..%4")
                         .arg(home.minValue()).arg(home.maxValue())
                         .arg(runX.minValue()).arg(runX.maxValue());
        for (const QString &message : messages)
            found << QStringLiteral("Qt warned: ") + message;
        return found;
    }

    // The readout is on the canvas exactly while its point is; then its line stands there.
    QStringList readoutProblems() const
    {
        QStringList found;
        const Readout shown = readout()->shownReadout();
        if (shown.isEmpty()) {
            if (readout()->lineX() != -1 || !readout()->labelRect().isEmpty())
                found << QStringLiteral("line or label without a readout");
            return found;
        }
        const QwtInterval view = plot()->axisScaleDiv(QwtPlot::xBottom).interval().normalized();
        if (!view.contains(shown.x))
            found << QStringLiteral("readout of %1 shown on a view of %2..%3")
                         .arg(shown.x).arg(view.minValue()).arg(view.maxValue());
        const int line = readout()->lineX();
        if (line < canvas()->rect().left() || line > canvas()->rect().right())
            found << QStringLiteral("line at %1 off a canvas %2 wide").arg(line).arg(canvas()->width());
        if (!canvas()->contentsRect().contains(readout()->labelRect()))
            found << QStringLiteral("label ") + rectText(readout()->labelRect())
                         + QStringLiteral(" off the canvas");
        return found;
    }

    void zoomInAndOut(const char *size);

    XClient x;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
    QwtInterval runX;
};

std::string joined(const QStringList &lines) { return str(lines.join(QLatin1Char('\n'))); }

// ---------------------------------------------------------------- a drag

// The share of the pixels in `area` (of `after`) that equal those of `before` moved by
// `shift`; both images the same size.
double shareMoved(const QImage &before, const QImage &after, const QRect &area, const QPoint &shift)
{
    const QRect inside = area.intersected(after.rect()).intersected(before.rect().translated(shift));
    qint64 same = 0;
    qint64 all = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++all;
            same += before.pixel(x - shift.x(), y - shift.y()) == after.pixel(x, y);
        }
    return all ? double(same) / double(all) : 0;
}

TEST_P(Navigation, ADragPansWithoutWarningAndMovesThePictureAsShown)
{
    const qreal ratio = canvas()->devicePixelRatioF();
    // The canvas' contents on the screen, in the server's pixels.
    const QPoint origin = x.screenOrigin(results()->winId())
                          + canvas()->mapTo(results(), QPoint(0, 0)) * ratio;
    const QRect contents = canvas()->contentsRect();
    const QRect onScreen(origin + contents.topLeft() * ratio, contents.size() * ratio);
    const QImage before = x.grabScreen(onScreen);
    const QwtInterval viewBefore = plot()->axisScaleDiv(QwtPlot::xBottom).interval();

    // As a user drags: the window active, the pointer resting on the canvas, its readout shown.
    results()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results()));
    QTest::mouseMove(canvas(), centre());
    settle();
    // Whole pixels of the server at every ratio of the display runs (1, 1,25, 1,5, 2, 3).
    const QPoint shift(contents.width() / 5 / 4 * 4, contents.height() / 6 / 4 * 4);
    // Where the window reaches beyond the screen (at a scale factor the screen is too small
    // for), only what Qt says is checked.
    const bool wholeOnScreen = QRect(QPoint(0, 0), x.screenSize()).contains(onScreen);
    double moved = 1;
    drag(canvas(), centre(), centre() + shift, [&] {
        settle();
        if (!wholeOnScreen)
            return;
        const QImage during = x.grabScreen(onScreen);
        keepScreenshot(x, QStringLiteral("pan-%1").arg(QLatin1String(GetParam().name)));
        // Away from the edges, where the frame and the uncovered strip are.
        const QPoint pixels = shift * ratio;
        const QRect inner = QRect(QPoint(0, 0), onScreen.size())
                                .adjusted(pixels.x() + 4 * ratio, pixels.y() + 4 * ratio,
                                          -4 * ratio, -4 * ratio);
        moved = shareMoved(before, during, inner, pixels);
    });
    // A pixel or two of antialiasing may differ where a curve runs along the grid.
    EXPECT_GE(moved, 0.97) << "the picture dragged is not the canvas as shown, at ratio " << ratio;
    EXPECT_LT(plot()->axisScaleDiv(QwtPlot::xBottom).interval().minValue(), viewBefore.minValue())
        << "dragging right no longer pans";
    EXPECT_TRUE(messages.isEmpty()) << joined(messages);
    std::printf("%d dpi, %s: %.1f %% of the picture moved as shown\n", currentDisplaySetup().dpi,
                GetParam().name, 100 * moved);
    std::fflush(stdout);
}

// ---------------------------------------------------------------- 200 notches

// 200 notches in about a place off the centre, then 200 out (beyond the way back): after
// each, both axes inside their limits, their labels readable.
void Navigation::zoomInAndOut(const char *size)
{
    for (int direction : {1, -1}) {
        for (int i = 0; i < 20; ++i) {
            turnWheel(canvas(), centre() + QPoint(canvas()->width() / 7, 0), 10 * direction);
            QApplication::processEvents();
        }
        settle();
        const char *way = direction > 0 ? "in" : "out";
        keepScreenshot(x, QStringLiteral("zoom-%1-%2-%3")
                              .arg(QLatin1String(way), QLatin1String(size),
                                   QLatin1String(GetParam().name)));
        QStringList labels[2];
        QStringList found = problems();
        found << labelProblems(plot(), QwtPlot::xBottom, &labels[0]);
        found << labelProblems(plot(), QwtPlot::yLeft, &labels[1]);
        EXPECT_TRUE(found.isEmpty()) << "200 notches " << way << ":\n" << joined(found);
        std::printf("%d dpi, %s window, %s, 200 notches %s: days %s; values %s\n",
                    currentDisplaySetup().dpi, size, GetParam().name, way,
                    qPrintable(labels[0].join(QStringLiteral(" | "))),
                    qPrintable(labels[1].join(QStringLiteral(" | "))));
    }
    std::fflush(stdout);
}

TEST_P(Navigation, TwoHundredNotchesInAndOutStayReadable)
{
    zoomInAndOut("opening");
}

// Where the labels have less room: a narrow window (at its very smallest, the small plots
// are too narrow for two labels of a run shown whole).
TEST_P(Navigation, TwoHundredNotchesInAndOutStayReadableInANarrowWindow)
{
    results()->resize(640, 464);
    settle();
    zoomInAndOut("narrow");
}

// ---------------------------------------------------------------- the readout

TEST_P(Navigation, TheReadoutLeavesAndComesBackWithItsPoint)
{
    results()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results()));
    canvas()->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(canvas(), key);
        const Readout at = readout()->shownReadout();
        ASSERT_FALSE(at.isEmpty()) << "no readout after the key";
        // Magnified about the centre, the first and the last point leave the canvas.
        turnWheel(canvas(), centre(), 10);
        settle();
        keepScreenshot(x, QStringLiteral("readout-off-%1").arg(QLatin1String(GetParam().name)));
        const QwtInterval view = plot()->axisScaleDiv(QwtPlot::xBottom).interval();
        ASSERT_FALSE(view.contains(at.x)) << "the point did not leave the canvas";
        EXPECT_TRUE(readout()->shownReadout().isEmpty()) << str(readout()->shownReadout().shown());
        EXPECT_EQ(readout()->lineX(), -1);
        EXPECT_TRUE(readout()->labelRect().isEmpty()) << str(rectText(readout()->labelRect()));

        turnWheel(canvas(), centre(), -10);
        settle();
        EXPECT_EQ(str(readout()->shownReadout().shown()), str(at.shown())) << "it did not come back";
        EXPECT_EQ(readout()->lineX(),
                  qRound(plot()->canvasMap(QwtPlot::xBottom).transform(at.x)));
        EXPECT_TRUE(readoutProblems().isEmpty()) << joined(readoutProblems());
    }
}

// ---------------------------------------------------------------- a storm of input

TEST_P(Navigation, ASeededStormOfInputKeepsEveryViewReadable)
{
    results()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(results()));
    canvas()->setFocus(Qt::TabFocusReason);
    std::mt19937 random(GetParam().seed);
    const QRect area = canvas()->contentsRect();
    auto anywhere = [&] {
        return QPoint(std::uniform_int_distribution<int>(area.left(), area.right())(random),
                      std::uniform_int_distribution<int>(area.top(), area.bottom())(random));
    };
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                            Qt::Key_Plus, Qt::Key_Minus};
    constexpr int kBursts = 8;
    constexpr int kEventsPerBurst = 20;
    for (int burst = 0; burst < kBursts; ++burst) {
        QStringList done;
        for (int i = 0; i < kEventsPerBurst; ++i) {
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
            case 1: {
                // Long turns both ways, so that both limits are reached.
                const int notches = std::uniform_int_distribution<int>(-40, 40)(random);
                const QPoint at = anywhere();
                turnWheel(canvas(), at, notches);
                done << QStringLiteral("wheel %1 at %2,%3").arg(notches).arg(at.x()).arg(at.y());
                break;
            }
            case 2: {
                const QPoint from = anywhere();
                const QPoint to = anywhere();
                drag(canvas(), from, to);
                done << QStringLiteral("drag %1,%2 to %3,%4")
                            .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
                break;
            }
            default: {
                const Qt::Key key = keys[std::uniform_int_distribution<int>(0, 5)(random)];
                QTest::keyClick(canvas(), key);
                done << QStringLiteral("key %1").arg(QKeySequence(key).toString());
                break;
            }
            }
        }
        settle();
        const QStringList found = problems() + readoutProblems();
        ASSERT_TRUE(found.isEmpty()) << "after burst " << burst << " ("
                                     << str(done.join(QStringLiteral(", "))) << "):\n"
                                     << joined(found);
    }
}

INSTANTIATE_TEST_SUITE_P(Plots, Navigation, ::testing::ValuesIn(kPlots),
                         [](const ::testing::TestParamInfo<PlotCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
