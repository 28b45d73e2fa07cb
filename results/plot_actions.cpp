#include "plot_actions.h"

#include "accessibility.h"
#include "number_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>
#include <qwt_text.h>

#include <cmath>

namespace {

QAction *makeAction(QObject *parent, QWidget *canvas, const char *name, const QString &text,
                    const QKeySequence &keys)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    // Only the focused plot answers its keys; the menu shows them all the same.
    action->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut works only while a widget holding the action has the focus: the menu alone
    // would leave the keys dead on the canvas.
    canvas->addAction(action);
    return action;
}

} // namespace

PlotActions::PlotActions(QwtPlot *plot, QAction *compare, TableSource table)
    : QObject(plot), plot(plot), canvas(plot->canvas()), source(std::move(table))
{
    enlargeAction = new QAction(QStringLiteral("Крупно"), this);
    enlargeAction->setObjectName(QStringLiteral("actionEnlarge"));
    enlargeAction->setCheckable(true);
    showWholeRunAction = makeAction(this, canvas, "actionShowWholeRun",
                                    QStringLiteral("Показать весь запуск"),
                                    QKeySequence(Qt::CTRL | Qt::Key_0));
    copyImageAction = makeAction(this, canvas, "actionCopyImage",
                                 QStringLiteral("Копировать изображение"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyDataAction = makeAction(this, canvas, "actionCopyData",
                                QStringLiteral("Копировать данные"),
                                QKeySequence(Qt::CTRL | Qt::Key_C));

    contextMenu = new QMenu(plot);
    contextMenu->setObjectName(QStringLiteral("plotMenu"));
    contextMenu->setAccessibleName(
        QStringLiteral("Действия с графиком «%1»").arg(plot->title().text()));
    contextMenu->addAction(compare);
    contextMenu->addSeparator();
    contextMenu->addAction(enlargeAction);
    contextMenu->addAction(showWholeRunAction);
    contextMenu->addSeparator();
    contextMenu->addAction(copyImageAction);
    contextMenu->addAction(copyDataAction);

    canvas->installEventFilter(this);
    QMetaObject::connectSlotsByName(this);
    // The switch is the window's, its key too: the plot the keyboard is on, or whose menu
    // chose it, says what it did.
    connect(compare, &QAction::triggered, this, [this](bool on) {
        if (menuOpen || (canvas && canvas->window()->focusWidget() == canvas))
            confirm(comparisonText(on));
    });
    // The entry chosen acts after the menu has gone.
    connect(contextMenu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { menuOpen = false; }); });
}

QString PlotActions::comparisonText(bool on)
{
    return on ? QStringLiteral("Сравнение с предыдущим запуском включено")
              : QStringLiteral("Сравнение с предыдущим запуском выключено");
}

QString PlotActions::copiedDataText(const QString &plotTitle, int rows)
{
    return QStringLiteral("Скопированы данные графика «%1»: %2")
        .arg(plotTitle, spokenCount(rows, nouns::rows));
}

QString PlotActions::copiedImageText(const QString &plotTitle)
{
    return QStringLiteral("Скопировано изображение графика «%1»").arg(plotTitle);
}

QString PlotActions::wholeRunText()
{
    return QStringLiteral("Показан весь запуск");
}

void PlotActions::confirm(const QString &text)
{
    lastConfirmation = text;
    if (canvas)
        announce(canvas, text);
}

PlotActions *PlotActions::of(const QwtPlot *plot)
{
    return plot->findChild<PlotActions *>(QString(), Qt::FindDirectChildrenOnly);
}

void PlotActions::setWholeRun(double xMax, double yMax)
{
    wholeRunSet = true;
    wholeX = xMax;
    wholeY = yMax;
    // A step of 0 lets Qwt choose the distance between the ticks.
    plot->setAxisScale(QwtPlot::xBottom, 0, xMax, 0);
    if (std::isnan(yMax))
        plot->setAxisAutoScale(QwtPlot::yLeft, true);
    else
        plot->setAxisScale(QwtPlot::yLeft, 0, yMax, 0);
}

void PlotActions::showWholeRun()
{
    if (wholeRunSet) {
        const double x = wholeX;
        const double y = wholeY;
        setWholeRun(x, std::isnan(wholeTop) ? y : wholeTop);
        wholeY = y; // the run's own range stays what the next comparison or run starts from
    } else {
        // Before the first run the library scales both axes to what there is.
        plot->setAxisAutoScale(QwtPlot::xBottom, true);
        plot->setAxisAutoScale(QwtPlot::yLeft, true);
    }
    plot->replot();
}

QImage PlotActions::image() const
{
    // Rendered afresh rather than grabbed: no focus frame, readout line or menu in it.
    const qreal ratio = plot->devicePixelRatioF();
    QImage picture(plot->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // Marked with the screen's density, so that it pastes at the size it had on the screen.
    const int dotsPerMetre = qRound(plot->logicalDpiX() * ratio / 0.0254);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(qRound(plot->logicalDpiY() * ratio / 0.0254));
    picture.fill(plot->palette().color(plot->backgroundRole()));
    QPainter painter(&picture);
    QwtPlotRenderer renderer;
    renderer.render(plot, &painter, QRectF(plot->rect()));
    painter.end();
    return picture;
}

QString PlotActions::table() const
{
    // Calling an empty std::function would throw, so a missing source counts as no columns.
    return dataTable(source ? source() : QVector<TableColumn>());
}

void PlotActions::on_actionShowWholeRun_triggered()
{
    showWholeRun();
    confirm(wholeRunText());
}

void PlotActions::on_actionCopyImage_triggered()
{
    QApplication::clipboard()->setImage(image());
    confirm(copiedImageText(plot->title().text()));
}

void PlotActions::on_actionCopyData_triggered()
{
    auto *data = new QMimeData;
    const QString text = table();
    data->setText(text);
    QApplication::clipboard()->setMimeData(data);
    // Every line a spreadsheet gets, the names' line included.
    confirm(copiedDataText(plot->title().text(), text.count(QLatin1Char('\n'))));
}

void PlotActions::openMenu(const QPoint &onCanvas)
{
    // The window has said how its run ended: coming back to it from the menu must not sound
    // as if another run had ended.
    canvas->window()->setAccessibleDescription(QString());
    menuOpen = true;
    contextMenu->popup(canvas->mapToGlobal(onCanvas));
    // The first entry is current at once, so that a screen reader names it as the menu opens.
    for (QAction *action : contextMenu->actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
            contextMenu->setActiveAction(action);
            break;
        }
}

QPoint PlotActions::keyboardMenuPlace() const
{
    // Near the canvas' top left corner, where the eye starts reading the plot.
    const QRect area = canvas->contentsRect();
    // An eighth of the way in: an area of 800 × 400 from (1, 1) gives (101, 51).
    return area.topLeft() + QPoint(area.width() / 8, area.height() / 8);
}

bool PlotActions::eventFilter(QObject *watched, QEvent *event)
{
    if (!canvas || watched != canvas)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        const auto *request = static_cast<QContextMenuEvent *>(event);
        openMenu(request->reason() == QContextMenuEvent::Mouse ? request->pos()
                                                               : keyboardMenuPlace());
        return true;
    }
    case QEvent::KeyPress: {
        // The platform turns the Menu key into a context menu request, but not Shift+F10.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            openMenu(keyboardMenuPlace());
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            enlargeAction->trigger();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            enlargeAction->trigger();
            return true;
        }
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        // The right button opens the menu: it must not also start the magnifier's drag
        // (whose release the menu would take, leaving it zooming with every move).
        const auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->button() == Qt::RightButton || (mouse->buttons() & Qt::RightButton);
    }
    default:
        return false;
    }
}
