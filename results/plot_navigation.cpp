#include "plot_navigation.h"

#include "count_scale_engine.h"
#include "readout.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <qwt_plot_canvas.h>
#include <qwt_plot_histogram.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>

#include <algorithm>
#include <cmath>

namespace {

bool isTimeAxis(int axis)
{
    return axis == QwtPlot::xBottom || axis == QwtPlot::xTop;
}

// A range that cannot be drawn is taken as 0..1.
QwtInterval usable(const QwtInterval &interval)
{
    const QwtInterval normal = interval.normalized();
    if (!std::isfinite(normal.minValue()) || !std::isfinite(normal.maxValue()))
        return QwtInterval(0, 1);
    return normal;
}

// Closer than rounding in doubles can tell apart, relative to the wider span.
bool same(const QwtInterval &a, const QwtInterval &b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    const double tolerance = 1e-9 * std::max(a.width(), b.width());
    return std::fabs(a.minValue() - b.minValue()) <= tolerance
        && std::fabs(a.maxValue() - b.maxValue()) <= tolerance;
}

QwtInterval viewOf(const QwtPlot *plot, int axis)
{
    return usable(plot->axisScaleDiv(axis).interval());
}

} // namespace

// ------------------------------------------------------------------ limits of one axis

AxisLimits AxisLimits::around(const QwtInterval &home, double smallestSpan, double floor,
                              const QwtInterval &data)
{
    const QwtInterval run = usable(home);
    // An axis of no width (one value) still gets some room.
    const double span = run.width() > 0 ? run.width() : std::max(1.0, std::fabs(run.minValue()));
    AxisLimits limits;
    limits.largestSpan = kMostZoomOut * span;
    limits.smallestSpan = std::clamp(smallestSpan, 0.0, limits.largestSpan);
    if (!(limits.smallestSpan > 0))
        limits.smallestSpan = kFinestValueSpan * span;
    const double centre = (run.minValue() + run.maxValue()) / 2;
    const double lowest = std::max(centre - limits.largestSpan / 2, floor);
    limits.region = QwtInterval(lowest, lowest + limits.largestSpan);
    limits.run = data.isValid() ? usable(data) : run;
    return limits;
}

QwtInterval AxisLimits::kept(const QwtInterval &view) const
{
    const QwtInterval normal = view.normalized();
    const bool finite = std::isfinite(normal.minValue()) && std::isfinite(normal.maxValue());
    const double span =
        finite ? std::clamp(normal.width(), smallestSpan, largestSpan) : largestSpan;
    const double centre = finite ? (normal.minValue() + normal.maxValue()) / 2
                                 : (region.minValue() + region.maxValue()) / 2;
    double lower = centre - span / 2;
    lower = std::clamp(lower, region.minValue(), region.maxValue() - span);
    return QwtInterval(lower, lower + span);
}

QwtInterval AxisLimits::zoomed(const QwtInterval &view, double factor) const
{
    const QwtInterval normal = view.normalized();
    const double centre = (normal.minValue() + normal.maxValue()) / 2;
    const double half = normal.width() / 2 * std::fabs(factor);
    return kept(QwtInterval(centre - half, centre + half));
}

QwtInterval AxisLimits::panned(const QwtInterval &view, double shift) const
{
    const QwtInterval normal = view.normalized();
    // Held at the region's edge, the view keeps its span rather than shrinking.
    const QwtInterval inSpan = kept(normal);
    const QwtInterval moved = kept(QwtInterval(inSpan.minValue() + shift, inSpan.maxValue() + shift));
    // It stops while part of the run is still in view.
    const double span = moved.width();
    const double keep = std::min(kRunKeptInView * span, run.width());
    const double from = std::max(run.minValue() + keep - span, region.minValue());
    const double to = std::min(run.maxValue() - keep, region.maxValue() - span);
    if (!(from <= to))
        return moved;
    const double lower = std::clamp(moved.minValue(), from, to);
    return QwtInterval(lower, lower + span);
}

// ------------------------------------------------------------------ limits of a plot

ViewLimits::ViewLimits(QwtPlot *plot) : QObject(plot), plot(plot)
{
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        homes[axis] = viewOf(plot, axis);
        connect(plot->axisWidget(axis), &QwtScaleWidget::scaleDivChanged, this,
                [this, axis] { noteScale(axis); });
    }
}

ViewLimits *ViewLimits::of(QwtPlot *plot)
{
    if (auto *limits = plot->findChild<ViewLimits *>(QString(), Qt::FindDirectChildrenOnly))
        return limits;
    return new ViewLimits(plot);
}

void ViewLimits::noteScale(int axis)
{
    // A new layout of the user's view changes its ticks, not its range.
    const QwtInterval now = viewOf(plot, axis);
    if (!same(now, shown[axis]))
        homes[axis] = now;
}

double ViewLimits::smallestSpan(int axis) const
{
    if (!isTimeAxis(axis))
        return AxisLimits::kFinestValueSpan * homes[axis].width();
    // One half-day step as the plot draws it: a stage column, a daily interval, or the
    // distance between the points after two half-day steps of the run.
    if (!plot->itemList(QwtPlotItem::Rtti_PlotMultiBarChart).isEmpty())
        return 1;
    const QwtPlotItemList histograms = plot->itemList(QwtPlotItem::Rtti_PlotHistogram);
    if (!histograms.isEmpty()) {
        const auto *histogram = static_cast<const QwtPlotHistogram *>(histograms.first());
        return histogram->dataSize() > 0 ? histogram->sample(0).interval.width() : 2;
    }
    return Readout::stepX(1) - Readout::stepX(0);
}

QwtInterval ViewLimits::dataRange(int axis) const
{
    // What the library's own scaling would cover: the items that take part in it.
    QwtInterval range;
    const bool vertical = !isTimeAxis(axis);
    for (const QwtPlotItem *item : plot->itemList()) {
        if (!item->isVisible() || !item->testItemAttribute(QwtPlotItem::AutoScale)
            || item->rtti() == QwtPlotItem::Rtti_PlotGrid)
            continue;
        const QRectF box = item->boundingRect();
        if (!box.isValid() && box.width() < 0)
            continue;
        const QwtInterval part = vertical ? QwtInterval(box.top(), box.bottom()).normalized()
                                          : QwtInterval(box.left(), box.right()).normalized();
        if (std::isfinite(part.minValue()) && std::isfinite(part.maxValue()))
            range = range.isValid() ? range | part : part;
    }
    return range;
}

AxisLimits ViewLimits::limits(int axis) const
{
    // People are never fewer than none.
    const bool counts =
        dynamic_cast<const CountScaleEngine *>(plot->axisScaleEngine(axis)) != nullptr;
    return AxisLimits::around(homes[axis], smallestSpan(axis),
                              counts ? 0.0 : -std::numeric_limits<double>::infinity(),
                              dataRange(axis));
}

bool ViewLimits::show(int axis, const QwtInterval &view)
{
    if (same(view, viewOf(plot, axis)))
        return false;
    shown[axis] = view;
    plot->setAxisScale(axis, view.minValue(), view.maxValue());
    return true;
}

// ------------------------------------------------------------------ magnifier

PlotMagnifier::PlotMagnifier(QWidget *canvas) : QwtPlotMagnifier(canvas)
{
    if (plot())
        ViewLimits::of(plot());
}

void PlotMagnifier::rescale(double factor)
{
    QwtPlot *plot = this->plot();
    factor = std::fabs(factor);
    if (!plot || factor == 0 || factor == 1 || !std::isfinite(factor))
        return;
    ViewLimits *limits = ViewLimits::of(plot);
    const bool autoReplot = plot->autoReplot();
    plot->setAutoReplot(false);
    bool changed = false;
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        if (plot->axisEnabled(axis) && isAxisEnabled(axis))
            changed |= limits->show(axis, limits->limits(axis).zoomed(viewOf(plot, axis), factor));
    plot->setAutoReplot(autoReplot);
    if (changed)
        plot->replot();
}

// ------------------------------------------------------------------ panner

PlotPanner::PlotPanner(QWidget *canvas) : QwtPlotPanner(canvas)
{
    if (plot())
        ViewLimits::of(plot());
}

void PlotPanner::moveCanvas(int dx, int dy)
{
    QwtPlot *plot = this->plot();
    if (!plot || (dx == 0 && dy == 0))
        return;
    ViewLimits *limits = ViewLimits::of(plot);
    const bool autoReplot = plot->autoReplot();
    plot->setAutoReplot(false);
    bool changed = false;
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (!plot->axisEnabled(axis) || !isAxisEnabled(axis))
            continue;
        // The picture moved by d pixels: the view moves the other way by as much.
        const QwtScaleMap map = plot->canvasMap(axis);
        const QwtInterval view = viewOf(plot, axis);
        const int d = isTimeAxis(axis) ? dx : dy;
        const double shift = map.invTransform(map.transform(view.minValue()) - d) - view.minValue();
        if (!std::isfinite(shift))
            continue;
        changed |= limits->show(axis, limits->limits(axis).panned(view, shift));
    }
    plot->setAutoReplot(autoReplot);
    if (changed)
        plot->replot();
}

QPixmap PlotPanner::grab() const
{
    // The canvas as it is on screen, in device pixels.
    QWidget *canvas = parentWidget();
    return canvas ? canvas->grab(canvas->rect()) : QPixmap();
}

QBitmap PlotPanner::contentsMask() const
{
    // Only what lies inside the canvas' frame moves: the frame stays where it is. The mask
    // has the pixels of the picture and of the panner's own buffer, both at the ratio.
    const QWidget *canvas = parentWidget();
    if (!canvas || canvas->contentsRect() == canvas->rect())
        return QBitmap();
    const qreal ratio = canvas->devicePixelRatioF();
    QBitmap mask((QSizeF(size()) * ratio).toSize());
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::color0);

    QPainter painter(&mask);
    if (const auto *plotCanvas = qobject_cast<const QwtPlotCanvas *>(canvas)) {
        const QPainterPath border = plotCanvas->borderPath(QRect(QPoint(0, 0), size()));
        if (!border.isEmpty())
            painter.setClipPath(border);
    }
    painter.fillRect(canvas->contentsRect(), Qt::color1);
    return mask;
}
