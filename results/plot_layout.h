#pragma once

#include <qwt_plot_layout.h>

// The plots' layout: Qwt's, except where a wide value axis leaves the title too little
// room over the canvas. There the title spans the whole plot, so it stays on one line.
class PlotLayout : public QwtPlotLayout
{
public:
    void activate(const QwtPlot *plot, const QRectF &plotRect, Options options = Options()) override;
};
