#pragma once

// Reaches the dialog's plot items the way a user sees them: through each plot's
// item list and legend, not through the dialog's private pointers.

#include "graphs_dialog.h"
#include "graphs_dialog_form.h"

#include <QLayout>
#include <QStringList>

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_item.h>
#include <qwt_plot_multi_barchart.h>
#include <qwt_text.h>

#include <functional>

using PlotOf = std::function<QwtPlot *(const GraphsDialogForm &)>;

inline PlotOf totalPlot() { return [](const GraphsDialogForm &f) { return f.totalPlot; }; }
inline PlotOf illPlot() { return [](const GraphsDialogForm &f) { return f.illPlot; }; }
inline PlotOf diePlot() { return [](const GraphsDialogForm &f) { return f.diePlot; }; }
inline PlotOf hospitalPlot() { return [](const GraphsDialogForm &f) { return f.hospitalPlot; }; }
inline PlotOf sitPlot() { return [](const GraphsDialogForm &f) { return f.sitPlot; }; }

template <class Item>
QList<Item *> itemsOf(const QwtPlot *plot, int rtti)
{
    QList<Item *> items;
    for (QwtPlotItem *item : plot->itemList(rtti))
        items.append(static_cast<Item *>(item));
    return items;
}

// The item of the given kind and title; nullptr when there is none.
template <class Item>
Item *itemTitled(const QwtPlot *plot, int rtti, const QString &title)
{
    for (Item *item : itemsOf<Item>(plot, rtti))
        if (item->title().text() == title)
            return item;
    return nullptr;
}

inline QwtPlotCurve *curveTitled(const QwtPlot *plot, const QString &title)
{
    return itemTitled<QwtPlotCurve>(plot, QwtPlotItem::Rtti_PlotCurve, title);
}

inline QwtPlotHistogram *histogramTitled(const QwtPlot *plot, const QString &title)
{
    return itemTitled<QwtPlotHistogram>(plot, QwtPlotItem::Rtti_PlotHistogram, title);
}

inline QwtPlotMultiBarChart *stageChartOf(const GraphsDialogForm &form)
{
    const auto charts =
        itemsOf<QwtPlotMultiBarChart>(form.illPlot, QwtPlotItem::Rtti_PlotMultiBarChart);
    return charts.size() == 1 ? charts.first() : nullptr;
}

// Samples held by a curve, bar chart or histogram; -1 for any other item.
inline int sampleCount(const QwtPlotItem *item)
{
    if (const auto *s = dynamic_cast<const QwtSeriesStore<QPointF> *>(item))
        return int(s->dataSize());
    if (const auto *s = dynamic_cast<const QwtSeriesStore<QwtSetSample> *>(item))
        return int(s->dataSize());
    if (const auto *s = dynamic_cast<const QwtSeriesStore<QwtIntervalSample> *>(item))
        return int(s->dataSize());
    return -1;
}

// The labels of a plot's legend widget, left to right.
inline QList<QwtLegendLabel *> legendLabels(const QwtPlot *plot)
{
    QList<QwtLegendLabel *> labels;
    const auto *legend = qobject_cast<const QwtLegend *>(plot->legend());
    if (!legend)
        return labels;
    const QLayout *layout = legend->contentsWidget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto *label = qobject_cast<QwtLegendLabel *>(layout->itemAt(i)->widget()))
            labels.append(label);
    return labels;
}

inline QStringList legendTitles(const QwtPlot *plot)
{
    QStringList titles;
    for (const QwtLegendLabel *label : legendLabels(plot))
        titles.append(label->text().text());
    return titles;
}
