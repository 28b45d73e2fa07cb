#pragma once

#include <qwt_column_symbol.h>
#include <qwt_plot_histogram.h>

class QPainter;
class QRectF;

// Columns keep their outline only where they are wide enough for it to frame a colour: on a
// long run hundreds of outlines side by side would leave nothing but their own black.
namespace columns {

// Narrower than this many device pixels, a column is filled without an outline.
constexpr double kLeastOutlinedWidth = 4;

// The width of `rect`, given in the painter's coordinates, in pixels of its device.
double deviceWidth(const QPainter *painter, const QRectF &rect);

bool outlined(const QPainter *painter, const QRectF &rect);

} // namespace columns

// A histogram whose narrow columns go without the pen.
class ColumnHistogram : public QwtPlotHistogram
{
public:
    using QwtPlotHistogram::QwtPlotHistogram;

protected:
    void drawColumn(QPainter *painter, const QwtColumnRect &rect,
                    const QwtIntervalSample &sample) const override;
};

// A bar chart's column symbol whose narrow columns go without their frame, filled with the
// symbol's colour.
class ColumnSymbol : public QwtColumnSymbol
{
public:
    using QwtColumnSymbol::QwtColumnSymbol;

    void draw(QPainter *painter, const QwtColumnRect &rect) const override;
};
