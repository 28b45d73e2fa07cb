#include "application_style.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace {

// Fusion draws a styled panel's outline as a one-pixel pen centred on the panel's edge, half
// of it outside. On a screen scaled by 1.25 or 1.5 that outer half is the pixel the left and
// top lines fall on, and the panel's clip cuts them away. There the outline is filled
// inside the panel instead, in Fusion's colour; whole factors draw as Fusion does.
class WholePanelStyle : public QProxyStyle
{
public:
    explicit WholePanelStyle(QStyle *fusion)
        : QProxyStyle(fusion)
    {
        setObjectName(fusion->objectName());
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        if (element != PE_Frame || !qobject_cast<const QFrame *>(widget)
            || widget->inherits("QComboBoxPrivateContainer")
            || std::fabs(ratio - std::round(ratio)) < 0.001) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QColor window = option->palette.window().color();
        const QColor outline = option->palette.window().style() == Qt::TexturePattern
                                   ? QColor(0, 0, 0, 160)
                                   : window.darker(140);
        const QRect r = option->rect; // right() and bottom() are the last pixels inside
        const QColor line = outline.lighter(108);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), line);
        painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), line);
    }
};

} // namespace

void installApplicationStyle()
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("fusion")))
        QApplication::setStyle(new WholePanelStyle(fusion)); // the application takes ownership
}
