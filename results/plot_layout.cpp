/*
 * Lets Qwt lay out the plot first, then stretches a title rectangle narrower than the label's
 * minimum width to the plot's edges, keeping its top and height.
 */
#include "plot_layout.h"

#include <qwt_plot.h>
#include <qwt_text_label.h>

void PlotLayout::activate(const QwtPlot *plot, const QRectF &plotRect, Options options)
{
    QwtPlotLayout::activate(plot, plotRect, options);
    const QwtTextLabel *title = plot->titleLabel();
    if (!title || title->text().isEmpty() || (options & IgnoreTitle))
        return;
    QRectF rect = titleRect();
    if (rect.isEmpty() || rect.width() >= title->minimumSizeHint().width())
        return;
    rect.setLeft(plotRect.left());
    rect.setRight(plotRect.right());
    setTitleRect(rect);
}
