#include "tick_spacing.h"

#include <QEvent>
#include <QFontMetrics>

#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>

namespace {

// Qwt's own default number of major steps.
constexpr int kMostSteps = 8;

} // namespace

TickSpacing::TickSpacing(QwtPlot *plot) : QObject(plot), plot(plot)
{
    plot->installEventFilter(this);
}

int TickSpacing::mostSteps(int length, int labelLength, int gap)
{
    const int each = std::max(1, labelLength + gap);
    return std::clamp(length / each, 1, kMostSteps);
}

bool TickSpacing::eventFilter(QObject *watched, QEvent *event)
{
    // The plot lays itself out in its own resize handling, after this filter.
    if (watched == plot && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void TickSpacing::fit()
{
    // Where the canvas will be at the new size, as the plot's own layout will put it.
    QwtPlotLayout *layout = plot->plotLayout();
    layout->activate(plot, plot->contentsRect());
    const QRectF canvas = layout->canvasRect();

    bool changed = false;
    for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom}) {
        const QwtScaleWidget *scale = plot->axisWidget(axis);
        const QFontMetrics metrics(scale->font());
        int steps = 0;
        if (axis == QwtPlot::yLeft) {
            // Labels stand one above the other: a line each, a third of a line between.
            steps = mostSteps(int(canvas.height()), metrics.height(), metrics.height() / 3);
        } else {
            // Side by side: the widest label now, a line's height between two.
            int widest = 0;
            const QwtScaleDraw *draw = scale->scaleDraw();
            for (double tick : draw->scaleDiv().ticks(QwtScaleDiv::MajorTick))
                widest = std::max(widest, metrics.horizontalAdvance(draw->label(tick).text()));
            steps = mostSteps(int(canvas.width()), widest, metrics.height());
        }
        if (plot->axisMaxMajor(axis) != steps) {
            plot->setAxisMaxMajor(axis, steps);
            changed = true;
        }
    }
    if (changed)
        plot->updateAxes();
}
