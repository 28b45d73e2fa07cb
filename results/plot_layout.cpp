#include "plot_layout.h"

#include <QTimer>

#include <qwt_plot.h>
#include <qwt_text_label.h>

#include <algorithm>
#include <cmath>

void PlotLayout::activate(const QwtPlot *plot, const QRectF &plotRect, Options options)
{
    QwtPlotLayout::activate(plot, plotRect, options);
    QRectF canvas = canvasRect();
    QRectF left = scaleRect(QwtPlot::yLeft);
    QRectF bottom = scaleRect(QwtPlot::xBottom);

    const QwtTextLabel *title = plot->titleLabel();
    if (title && !title->text().isEmpty() && !(options & IgnoreTitle)) {
        QRectF rect = titleRect();
        if (!rect.isEmpty() && rect.width() < title->minimumSizeHint().width()) {
            // Across the whole plot it takes one line where Qwt made room for more: the
            // canvas and its value axis move up by what the title no longer needs.
            rect.setLeft(plotRect.left());
            rect.setRight(plotRect.right());
            const double height = title->heightForWidth(int(rect.width()));
            const double freed = std::max(0.0, rect.height() - height);
            rect.setHeight(rect.height() - freed);
            setTitleRect(rect);
            canvas.setTop(canvas.top() - freed);
            left.setTop(left.top() - freed);
        }
    }

    // Level with the neighbour: each keeps what it needs above and below its canvas, and
    // takes the larger of the two. Only the layout on the screen counts (not a copy's).
    if (neighbour && neighbour->isVisible() && plotRect == QRectF(plot->contentsRect())) {
        const double top = canvas.top() - plotRect.top();
        const double below = plotRect.bottom() - canvas.bottom();
        if (std::fabs(top - naturalTop) > 0.5 || std::fabs(below - naturalBottom) > 0.5) {
            naturalTop = top;
            naturalBottom = below;
            // The neighbour lays itself out again with the new needs, once this is done.
            QwtPlot *other = neighbour.data();
            QTimer::singleShot(0, other, [other] { other->updateLayout(); });
        }
        if (const auto *other = dynamic_cast<const PlotLayout *>(neighbour->plotLayout())) {
            const double down = std::max(0.0, other->naturalTop - top);
            const double up = std::max(0.0, other->naturalBottom - below);
            if (down + up < canvas.height() / 2) {
                canvas.adjust(0, down, 0, -up);
                left.adjust(0, down, 0, -up);
                bottom.translate(0, -up);
            }
        }
    }

    // The value axis' ends a little inside the canvas.
    if (plot->axisEnabled(QwtPlot::yLeft) && left.height() > 4 * kEdgeRoom)
        left.adjust(0, kEdgeRoom, 0, -kEdgeRoom);
    setCanvasRect(canvas);
    setScaleRect(QwtPlot::yLeft, left);
    setScaleRect(QwtPlot::xBottom, bottom);
}
