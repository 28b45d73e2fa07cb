/*
 * Both draw methods first measure the column on the output device. A wide one goes unchanged to
 * the Qwt base class. A narrow one is painted without a pen, inside save and restore so that the
 * painter's own pen comes back afterwards.
 */
#include "columns.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace columns {

double deviceWidth(const QPainter *painter, const QRectF &rect)
{
    // In an unscaled painter a column 3 units wide is 3 pixels at ratio 1 and loses its outline,
    // but 6 at ratio 2 and keeps it.
    const QPaintDevice *device = painter->device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    return std::fabs(painter->transform().mapRect(rect).width()) * ratio;
}

bool outlined(const QPainter *painter, const QRectF &rect)
{
    return deviceWidth(painter, rect) >= kLeastOutlinedWidth;
}

} // namespace columns

void ColumnHistogram::drawColumn(QPainter *painter, const QwtColumnRect &rect,
                                 const QwtIntervalSample &sample) const
{
    // Measured with both borders included, so that an excluded one cannot tip a column under the
    // limit.
    QwtColumnRect whole = rect;
    whole.hInterval.setBorderFlags(QwtInterval::IncludeBorders);
    if (columns::outlined(painter, whole.toRect())) {
        QwtPlotHistogram::drawColumn(painter, rect, sample);
        return;
    }
    // Filled to its interval's end: the pixel an excluded maximum leaves out would open a gap
    // between every two narrow columns.
    painter->save();
    painter->setPen(Qt::NoPen);
    QwtPlotHistogram::drawColumn(painter, whole, sample);
    painter->restore();
}

void ColumnSymbol::draw(QPainter *painter, const QwtColumnRect &rect) const
{
    const QRectF area = rect.toRect();
    if (columns::outlined(painter, area)) {
        QwtColumnSymbol::draw(painter, rect);
        return;
    }
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::Window));
    painter->drawRect(area.normalized());
    painter->restore();
}
