#include "comparison_key.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>

#include <qwt_plot.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <algorithm>

namespace {

// Between the key and the axis title.
constexpr int kGap = 8;

} // namespace

ComparisonKey::ComparisonKey(QWidget *window, const QList<QwtPlot *> &plots)
    : QLabel(text(), window)
{
    for (QwtPlot *plot : plots)
        this->plots.append(plot);
    setObjectName(QStringLiteral("comparisonKey"));
    setAccessibleName(text());
    // Over the plot's tint, as its legend is.
    setAutoFillBackground(false);
    for (QwtPlot *plot : plots)
        plot->installEventFilter(this);
    hide();
}

QString ComparisonKey::text()
{
    return QCoreApplication::translate("GraphsDialog", "——— этот запуск   - - - предыдущий запуск");
}

void ComparisonKey::setWanted(bool on)
{
    wanted = on;
    follow();
}

bool ComparisonKey::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        follow();
        break;
    default:
        break;
    }
    return false;
}

void ComparisonKey::follow()
{
    const QwtPlot *top = nullptr;
    const auto topOf = [this](const QwtPlot *plot) { return plot->mapTo(parentWidget(), QPoint()).y(); };
    for (const QPointer<QwtPlot> &plot : plots)
        if (plot && plot->isVisibleTo(parentWidget()) && (!top || topOf(plot) < topOf(top)))
            top = plot;
    if (!wanted || !top) {
        hide();
        return;
    }
    // In the row of the top plot's time axis title, right of it and ending where the canvas
    // ends: the title "Дни" is short and centred, so the row is all but empty.
    const QwtScaleWidget *axis = top->axisWidget(QwtPlot::xBottom);
    const QRect scale = axis->geometry();
    const int titleHeight = axis->titleHeightForWidth(scale.width());
    const QPoint plotOrigin = top->mapTo(parentWidget(), QPoint());
    const int right = top->canvas()->geometry().right();
    const int titleRight = scale.center().x()
        + qRound(top->axisTitle(QwtPlot::xBottom).textSize(axis->font()).width() / 2) + kGap;
    // Where the row is too short for the key, a smaller font, down to two thirds; then it
    // may reach over the axis title's side, never beyond the plot.
    setFont(QFont());
    QFont font = this->font();
    const qreal full = font.pointSizeF();
    for (qreal points = full; full > 0 && points >= full * 2 / 3 && sizeHint().width() > right + 1 - titleRight;
         points -= 0.5) {
        font.setPointSizeF(points);
        setFont(font);
    }
    const QSize size = sizeHint();
    const int left = std::max(std::min(right + 1 - size.width(), titleRight), top->contentsRect().left());
    const int y = scale.bottom() + 1 - titleHeight + (titleHeight - size.height()) / 2;
    setGeometry(QRect(plotOrigin + QPoint(left, y), size));
    setPalette(top->palette());
    show();
    raise();
}
