#include "tick_spacing.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScopedValueRollback>

#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

namespace {

// Qwt's own default number of major steps.
constexpr int kMostSteps = 8;

// The two axes fitted, in the order they are fitted: the left axis' labels decide the
// canvas' width, which the bottom axis then has.
constexpr int kAxes[2] = {QwtPlot::yLeft, QwtPlot::xBottom};

} // namespace

TickSpacing::TickSpacing(QwtPlot *plot) : QObject(plot), plot(plot)
{
    plot->installEventFilter(this);
}

bool TickSpacing::labelsApart(const QVector<double> &centres, const QVector<int> &lengths,
                              int gap)
{
    for (int i = 1; i < centres.size(); ++i)
        if (centres[i] - centres[i - 1] < (lengths[i] + lengths[i - 1]) / 2.0 + gap)
            return false;
    return true;
}

bool TickSpacing::eventFilter(QObject *watched, QEvent *event)
{
    // The plot lays itself out in its own resize handling, after this filter; a replot
    // sends the layout request of changed scales before it paints.
    if (watched == plot
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fit();
    return QObject::eventFilter(watched, event);
}

bool TickSpacing::labelsFit(int axis, double room, bool tight, int *count) const
{
    *count = 0;
    const QwtScaleWidget *scale = plot->axisWidget(axis);
    const QwtScaleDraw *draw = scale->scaleDraw();
    const QwtScaleDiv &div = draw->scaleDiv();
    const QFontMetrics metrics(scale->font());
    const double lower = div.lowerBound();
    const double range = div.range();
    if (!(range != 0))
        return true;

    QVector<double> centres;
    QVector<int> lengths;
    for (double tick : div.ticks(QwtScaleDiv::MajorTick)) {
        if (!div.contains(tick))
            continue;
        centres.append(std::fabs(tick - lower) / std::fabs(range) * room);
        // Labels stand one above the other on the left, side by side at the bottom.
        lengths.append(axis == QwtPlot::yLeft
                           ? metrics.height()
                           : metrics.horizontalAdvance(draw->label(tick).text()));
    }
    // Qwt's ticks come in order.
    *count = centres.size();
    // A third of a line between two labels above each other, a line's height beside; when
    // tight, a sixth of a line either way.
    const int gap = tight                       ? metrics.height() / 6
                    : axis == QwtPlot::yLeft ? metrics.height() / 3
                                               : metrics.height();
    return labelsApart(centres, lengths, gap);
}

void TickSpacing::setSteps(int axis, int steps)
{
    if (plot->axisMaxMajor(axis) == steps)
        return;
    plot->setAxisMaxMajor(axis, steps);
    plot->updateAxes();
}

double TickSpacing::room(int axis) const
{
    // Where the canvas will be, as the plot's own layout will put it.
    QwtPlotLayout *layout = plot->plotLayout();
    layout->activate(plot, plot->contentsRect());
    const QRectF canvas = layout->canvasRect();
    return axis == QwtPlot::yLeft ? canvas.height() : canvas.width();
}

void TickSpacing::fit()
{
    // Changing the steps changes the scales, whose layout requests come back here.
    if (fitting)
        return;
    const QScopedValueRollback<bool> guard(fitting, true);

    for (int i = 0; i < 2; ++i) {
        const int axis = kAxes[i];
        const QwtInterval range = plot->axisScaleDiv(axis).interval();
        if (fitted[i].room == room(axis) && fitted[i].range == range)
            continue;
        // The most steps whose labels stand apart, two of them at least (a step wider than
        // a narrow view shows one label only); else the most that stand apart at all.
        // On a low canvas magnified far in, two labels closer together are better than one.
        // Each count is judged in the room its own ticks leave: a label at the end of the
        // axis takes room from the canvas, so judging all in one room would let the choice
        // flip between two counts at every layout.
        int steps = 0;
        int fallback = 1;
        for (bool tight : {false, true}) {
            for (int candidate = kMostSteps; candidate >= 1 && steps == 0; --candidate) {
                setSteps(axis, candidate);
                int labels = 0;
                if (labelsFit(axis, room(axis), tight, &labels)) {
                    if (labels >= 2)
                        steps = candidate;
                    else if (fallback == 1 && !tight)
                        fallback = candidate;
                }
            }
        }
        setSteps(axis, steps > 0 ? steps : fallback);
        fitted[i] = {plot->axisScaleDiv(axis).interval(), room(axis)};
    }
}
