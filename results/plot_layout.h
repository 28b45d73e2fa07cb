#pragma once

#include <QPointer>

#include <qwt_plot_layout.h>

class QwtPlot;

// The plots' layout: Qwt's, with three changes.
// - Where a wide value axis leaves the title too little room over the canvas, the title
//   spans the whole plot, so it stays on one line.
// - The value axis ends a little inside the canvas at both ends, so that a line at its top
//   or bottom value (0, the population, the beds' capacity) is drawn whole, not half under
//   the canvas' border; its labelled range stays as it is.
// - A plot given a neighbour in its row keeps its canvas' top and bottom level with the
//   neighbour's, whatever either's labels and legend need.
class PlotLayout : public QwtPlotLayout
{
public:
    // Room at each end of the value axis, in pixels.
    static constexpr int kEdgeRoom = 4;

    void activate(const QwtPlot *plot, const QRectF &plotRect, Options options = Options()) override;

    // The plot beside this one in its row (its layout must be a PlotLayout too).
    void setNeighbour(QwtPlot *plot) { neighbour = plot; }

private:
    // What this plot needs above and below its canvas, from its last layout on the screen.
    double naturalTop = 0;
    double naturalBottom = 0;
    QPointer<QwtPlot> neighbour;
};
