#include "plot_spread.h"

#include <QBrush>
#include <QPen>

#include <qwt_interval_symbol.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <algorithm>
#include <cstddef>

namespace {

// Translucent enough that the median's line and the grid show through, and two bands
// where they cross.
constexpr int kBandAlpha = 60;
// Below this run's curves (z 20), above the grid (10); whiskers above the columns (20).
constexpr double kBandZ = 15;
constexpr double kWhiskerZ = 25;
constexpr double kOutlineZ = 16;
// The neutral grey of the legend entry, which stands for every band of its plot.
const QColor kLegendGrey(128, 128, 128);

QColor opaque(QColor colour)
{
    colour.setAlpha(255);
    return colour;
}

} // namespace

SpreadCurve::SpreadCurve(const QString &title, const QColor &colour, Shape shape)
    : QwtPlotIntervalCurve(title)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setItemAttribute(QwtPlotItem::Legend, false);
    QColor fill = opaque(colour);
    fill.setAlpha(kBandAlpha);
    switch (shape) {
    case Shape::Band:
        setStyle(QwtPlotIntervalCurve::Tube);
        setPen(QPen(Qt::NoPen));
        setBrush(QBrush(fill));
        setZ(kBandZ);
        break;
    case Shape::Outline:
        // The run before's band: its two edges, thin and dashed, no fill.
        setStyle(QwtPlotIntervalCurve::Tube);
        setPen(QPen(opaque(colour), 1, Qt::DashLine));
        setBrush(Qt::NoBrush);
        setZ(kOutlineZ);
        break;
    case Shape::Whiskers: {
        setStyle(QwtPlotIntervalCurve::NoCurve);
        auto *bar = new QwtIntervalSymbol(QwtIntervalSymbol::Bar);
        // Narrow, so that at 500 days the whiskers of neighbouring columns stay apart.
        bar->setWidth(3);
        bar->setPen(QPen(opaque(colour).darker(150), 1));
        setSymbol(bar);
        setZ(kWhiskerZ);
        break;
    }
    }
}

QVector<QwtIntervalSample> bandOf(const QVector<QPointF> &low, const QVector<QPointF> &high)
{
    const int n = std::min(low.size(), high.size());
    QVector<QwtIntervalSample> samples;
    samples.reserve(n);
    for (int i = 0; i < n; ++i)
        samples.append(QwtIntervalSample(low[i].x(), low[i].y(), high[i].y()));
    return samples;
}

QVector<QwtIntervalSample> whiskersOf(const QList<double> &low, const QList<double> &high,
                                      double firstX, double width)
{
    const int n = std::min(low.size(), high.size());
    QVector<QwtIntervalSample> samples;
    samples.reserve(n);
    for (int i = 0; i < n; ++i)
        samples.append(QwtIntervalSample(firstX + i * width, low[i], high[i]));
    return samples;
}

QString PlotSpread::legendTitle()
{
    return QStringLiteral("90 % запусков");
}

PlotSpread::PlotSpread(QwtPlot *plot)
    : plot(plot), legend(new SpreadCurve(legendTitle(), kLegendGrey, SpreadCurve::Shape::Band))
{
    legend->setItemAttribute(QwtPlotItem::Legend, true);
    // Its swatch alone: opaque enough to read as grey on every plot's tint.
    legend->setBrush(QBrush(kLegendGrey.lighter(130)));
    legend->setPen(QPen(kLegendGrey, 1));
}

PlotSpread::~PlotSpread()
{
    // The plot deletes what is attached; the rest belongs to nobody else. Called before the
    // plot goes, or never with items attached to a plot already gone.
    for (const std::vector<SpreadCurve *> *items : {&current, &previous})
        for (SpreadCurve *item : *items)
            if (!item->plot())
                delete item;
    if (!legend->plot())
        delete legend;
}

void PlotSpread::addBand(const QwtPlotCurve *curve)
{
    const QColor colour = curve->pen().color();
    current.push_back(new SpreadCurve(curve->title().text(), colour, SpreadCurve::Shape::Band));
    previous.push_back(new SpreadCurve(curve->title().text(), colour, SpreadCurve::Shape::Outline));
    previous.back()->previousRun = true;
}

void PlotSpread::addWhiskers(const QString &title, const QColor &colour, double offset)
{
    current.push_back(new SpreadCurve(title, colour, SpreadCurve::Shape::Whiskers));
    current.back()->offset = offset;
    auto *before = new SpreadCurve(title, colour, SpreadCurve::Shape::Whiskers);
    auto *symbol = new QwtIntervalSymbol(QwtIntervalSymbol::Bar);
    symbol->setWidth(3);
    symbol->setPen(QPen(opaque(colour), 1, Qt::DashLine));
    before->setSymbol(symbol);
    before->setZ(kOutlineZ);
    before->previousRun = true;
    before->offset = offset;
    previous.push_back(before);
}

void PlotSpread::attach(SpreadCurve *item, bool on)
{
    if (on && !item->plot())
        item->attach(plot);
    else if (!on && item->plot())
        item->detach();
}

void PlotSpread::update(const std::vector<QVector<QwtIntervalSample>> &samples,
                        const std::vector<QVector<double>> &medians)
{
    const bool wasShown = shown();
    for (std::size_t i = 0; i < current.size(); ++i) {
        // What this run showed is the run before's now; a single run leaves none.
        QVector<QwtIntervalSample> before;
        if (wasShown)
            for (std::size_t s = 0; s < current[i]->dataSize(); ++s)
                before.append(current[i]->sample(int(s)));
        previous[i]->setSamples(before);
        previous[i]->medians = wasShown ? current[i]->medians : QVector<double>();
        current[i]->setSamples(i < samples.size() ? samples[i] : QVector<QwtIntervalSample>());
        current[i]->medians = i < medians.size() ? medians[i] : QVector<double>();
    }
    const bool on = !samples.empty();
    for (SpreadCurve *item : current)
        attach(item, on);
    attach(legend, on);
    if (previousShown())
        showPrevious(true);
}

void PlotSpread::showPrevious(bool shown)
{
    const bool any = !previous.empty() && previous.front()->dataSize() > 0;
    for (SpreadCurve *item : previous)
        attach(item, shown && any);
    // The legend entry stands for the bands of both runs.
    if (shown && any)
        attach(legend, true);
    else if (!this->shown())
        attach(legend, false);
}

double PlotSpread::top() const
{
    double top = 0;
    for (const std::vector<SpreadCurve *> *items : {&current, &previous})
        for (const SpreadCurve *item : *items)
            if (item->plot())
                for (std::size_t s = 0; s < item->dataSize(); ++s)
                    top = std::max(top, item->sample(int(s)).interval.maxValue());
    return top;
}

void PlotSpread::addColumns(QVector<TableColumn> &columns) const
{
    if (!shown())
        return;
    QVector<TableColumn> with;
    for (const TableColumn &column : columns) {
        const SpreadCurve *spread = nullptr;
        for (const SpreadCurve *item : current)
            if (item->title().text() == column.name && item->medians.isEmpty())
                spread = item;
        if (!spread) {
            with.append(column);
            continue;
        }
        TableColumn median{column.name + QStringLiteral(", медиана"), column.points};
        TableColumn low{column.name + QStringLiteral(", 5 %"), {}};
        TableColumn high{column.name + QStringLiteral(", 95 %"), {}};
        // Sample i belongs to point i (a whisker stands beside its column's start).
        for (int i = 0; i < int(spread->dataSize()) && i < column.points.size(); ++i) {
            const QwtInterval range = spread->sample(i).interval;
            low.points.append(QPointF(column.points[i].x(), range.minValue()));
            high.points.append(QPointF(column.points[i].x(), range.maxValue()));
        }
        with << median << low << high;
    }
    columns = with;
}
