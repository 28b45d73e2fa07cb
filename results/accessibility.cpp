#include "accessibility.h"

#include "plot_readout.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>
#include <QAccessibleWidget>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Marks an object while the toolkit's own interface is made for it, so that the factory
// below lets the toolkit's factories answer.
const char kToolkitInterface[] = "mirelta_toolkitAccessible";

// A rectangle in global device-independent pixels, in the screen's device pixels, the way
// Qt places the window on the screen: scaled about the origin of the widget's screen.
QRect inDevicePixels(const QRect &rect, const QWidget *widget)
{
    if (!widget || rect.isNull())
        return rect;
    const QWindow *window = widget->window()->windowHandle();
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const qreal factor = widget->devicePixelRatioF();
    if (!screen || factor == 1)
        return rect;
    const QPoint origin = screen->geometry().topLeft();
    return QRect((rect.topLeft() - origin) * factor + origin, rect.size() * factor);
}

// Registers an interface under an id no interface had before. The toolkit hands out the
// last id again once it is free, and a screen reader takes an id it has met for the object
// it read then (Orca 48 spoke a new run's notice not at all: its id had been a cursor
// point's). An id taken just before by a marker moves the toolkit's count past any freed one.
QAccessible::Id registerFresh(QAccessibleInterface *iface)
{
    class Marker : public QAccessibleInterface
    {
    public:
        bool isValid() const override { return false; }
        QObject *object() const override { return nullptr; }
        QWindow *window() const override { return nullptr; }
        QAccessibleInterface *childAt(int, int) const override { return nullptr; }
        QAccessibleInterface *parent() const override { return nullptr; }
        QAccessibleInterface *child(int) const override { return nullptr; }
        int childCount() const override { return 0; }
        int indexOfChild(const QAccessibleInterface *) const override { return -1; }
        QString text(QAccessible::Text) const override { return QString(); }
        void setText(QAccessible::Text, const QString &) override {}
        QRect rect() const override { return QRect(); }
        QAccessible::Role role() const override { return QAccessible::NoRole; }
        QAccessible::State state() const override { return QAccessible::State(); }
    };
    const QAccessible::Id marker = QAccessible::registerAccessibleInterface(new Marker);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
    QAccessible::deleteAccessibleInterface(marker);
    return id;
}

QWidget *widgetOf(const QAccessibleInterface *iface)
{
    return iface ? qobject_cast<QWidget *>(iface->object()) : nullptr;
}

// An accessible object of the program's own without a widget and without children, the child
// of a widget's interface: the window, the parent and the validity come from that widget.
class Leaf : public QAccessibleInterface
{
public:
    explicit Leaf(QWidget *owner) : owner(owner) {}

    bool isValid() const override { return owner; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return owner ? owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return owner ? QAccessible::queryAccessibleInterface(owner) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QPointer<QWidget> owner;
};

// A window's notice: what the program says without moving the focus (how many measures a
// preset has switched on, the new results of a plot the keyboard stays on). A screen reader
// speaks a notification as it is shown. The window's last child, with no place on screen.
class Notice : public Leaf
{
public:
    using Leaf::Leaf;

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? said : QString();
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Name)
            said = text;
    }
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !owner || !owner->isVisible();
        return state;
    }

private:
    QString said;
};

// A key sequence as a screen reader's accelerator: "<Control><Shift>c" for Ctrl+Shift+C.
QString acceleratorOf(const QKeySequence &keys)
{
    if (keys.isEmpty())
        return QString();
    const int key = keys[0];
    QString text;
    if (key & Qt::ControlModifier)
        text += QStringLiteral("<Control>");
    if (key & Qt::ShiftModifier)
        text += QStringLiteral("<Shift>");
    if (key & Qt::AltModifier)
        text += QStringLiteral("<Alt>");
    if (key & Qt::MetaModifier)
        text += QStringLiteral("<Super>");
    return text + QKeySequence(key & ~Qt::KeyboardModifierMask).toString(QKeySequence::PortableText).toLower();
}

// One entry of a menu, as the toolkit makes it but for two things a screen reader needs: a
// check entry is a check box, so that its state is said either way ("not checked" too), and
// its shortcut comes in the form the reader takes for an accelerator
// ("mnemonic;path;accelerator"), so that it is said with the entry.
class MenuEntry : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuEntry(QAccessibleInterface *toolkit, QWidget *menu)
        : toolkit(toolkit), action(qobject_cast<QAction *>(toolkit->object())), menu(menu)
    {
    }

    // The toolkit's interface goes with its action: nothing is asked of it after that.
    bool isValid() const override { return menu && action && toolkit->isValid(); }
    // None: the cache finds the toolkit's interface by its action, which one action in
    // several menus shares, and this one by its menu.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return toolkit->window(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    // A check entry's shortcut is its description: Orca 48 says no shortcut of a check box,
    // and Orca 43 would say one given both ways twice.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && isCheck() && action && !action->shortcut().isEmpty())
            return action->shortcut().toString(QKeySequence::PortableText);
        return toolkit->text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override { toolkit->setText(t, text); }
    QRect rect() const override { return inDevicePixels(toolkit->rect(), menu); }
    // A check entry is a check box: Orca 43 says a menu entry's state only when it is on.
    QAccessible::Role role() const override
    {
        return isCheck() ? QAccessible::CheckBox : toolkit->role();
    }
    bool isCheck() const
    {
        return toolkit->role() == QAccessible::MenuItem && toolkit->state().checkable;
    }
    QAccessible::State state() const override { return toolkit->state(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return toolkit->interface_cast(type);
    }

    QStringList actionNames() const override
    {
        const QAccessibleActionInterface *actions = toolkit->actionInterface();
        return actions ? actions->actionNames() : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (QAccessibleActionInterface *actions = toolkit->actionInterface())
            actions->doAction(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (!action || action->shortcut().isEmpty() || isCheck() || !actionNames().contains(name))
            return QStringList();
        return {QStringLiteral(";;") + acceleratorOf(action->shortcut())};
    }

private:
    QAccessibleInterface *toolkit;
    QPointer<QAction> action;
    QPointer<QWidget> menu;
};

// The toolkit's interface of a widget, handed on in all but its rectangles: its own, and
// those of its children that are no widgets (the tabs of a tab bar), which it wraps alike.
class DevicePixelInterface : public QAccessibleInterface
{
public:
    // owned: the toolkit's interface goes with this one (a widget's own); otherwise its
    // parent's interface owns it (a tab). widget: whose scale the rectangle takes.
    DevicePixelInterface(QAccessibleInterface *toolkit, bool owned, QWidget *widget)
        : toolkit(toolkit), toolkitId(owned ? QAccessible::uniqueId(toolkit) : 0),
          own(owned ? widget : nullptr), widget(widget), namedByGroup(owned && onlyViewOfGroup(widget))
    {
    }
    ~DevicePixelInterface() override
    {
        for (const auto &child : children)
            QAccessible::deleteAccessibleInterface(child.second);
        if (noticeId)
            QAccessible::deleteAccessibleInterface(noticeId);
        // A widget's toolkit interface sits in the cache under its own id, unreachable but
        // through this one: it goes with it.
        if (toolkitId)
            QAccessible::deleteAccessibleInterface(toolkitId);
    }

    bool isValid() const override { return widget && toolkit->isValid(); }
    // Kept apart: the cache asks for it when it deletes this interface, and at the end of
    // the program it may have deleted the toolkit's before.
    QObject *object() const override { return own; }
    QWindow *window() const override { return toolkit->window(); }
    QVector<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return toolkit->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return wrapped(toolkit->focusChild()); }
    // The children's rectangles are in device pixels as well: a point is compared as it
    // comes, with them.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface *parent() const override { return toolkit->parent(); }
    QAccessibleInterface *child(int index) const override
    {
        if (noticeId && index == toolkit->childCount())
            return QAccessible::accessibleInterface(noticeId);
        return wrapped(toolkit->child(index));
    }
    int childCount() const override { return toolkit->childCount() + (noticeId ? 1 : 0); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (noticeId && child == QAccessible::accessibleInterface(noticeId))
            return toolkit->childCount();
        // A wrapped child is found by place: the toolkit's own lookup (a tab bar's) checks
        // that the child's parent is the toolkit's interface, which this one stands for, and
        // answers -1. A screen reader takes a child outside its parent for a dead object.
        for (const auto &wrap : children)
            if (QAccessible::accessibleInterface(wrap.second) == child) {
                for (int i = 0; i < toolkit->childCount(); ++i)
                    if (toolkit->child(i) == wrap.first)
                        return i;
                return -1;
            }
        return toolkit->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && namedByGroup && own && own->accessibleName().isEmpty())
            return QString();
        return toolkit->text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override { toolkit->setText(t, text); }
    QRect rect() const override { return inDevicePixels(toolkit->rect(), widget); }
    QAccessible::Role role() const override { return toolkit->role(); }
    QAccessible::State state() const override { return toolkit->state(); }
    QColor foregroundColor() const override { return toolkit->foregroundColor(); }
    QColor backgroundColor() const override { return toolkit->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return toolkit->interface_cast(type);
    }

    // The window's notice, a new one for every announcement. A screen reader keeps the
    // names it has read (Orca 48 does), and Qt 5's bridge sends a name change without the
    // name, so one notice said again with new words would repeat its first words.
    QAccessibleInterface *newNotice()
    {
        const QAccessible::Id old = noticeId;
        noticeId = registerFresh(new Notice(own));
        if (old)
            QAccessible::deleteAccessibleInterface(old);
        return QAccessible::accessibleInterface(noticeId);
    }

private:
    // A scroll area that a group box holds and the keyboard passes through: the toolkit names
    // it after the group, and a screen reader then takes the group for a mere wrapper of it
    // (one child, the same name) and never speaks the group's name. The group names it.
    static bool onlyViewOfGroup(const QWidget *widget)
    {
        return qobject_cast<const QAbstractScrollArea *>(widget) && widget->focusPolicy() == Qt::NoFocus
               && qobject_cast<const QGroupBox *>(widget->parentWidget());
    }

    // A child without a widget of its own, wrapped once; a widget's interface as it is.
    QAccessibleInterface *wrapped(QAccessibleInterface *child) const
    {
        const bool menuEntry = child && qobject_cast<QMenu *>(own.data())
                               && qobject_cast<QAction *>(child->object());
        if (!child || (child->object() && !menuEntry) || child == this)
            return child;
        for (const auto &wrap : children)
            if (wrap.first == child || QAccessible::accessibleInterface(wrap.second) == child)
                return QAccessible::accessibleInterface(wrap.second);
        QAccessibleInterface *made = menuEntry
                                         ? static_cast<QAccessibleInterface *>(new MenuEntry(child, own))
                                         : new DevicePixelInterface(child, false, widget);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
        children.emplace_back(child, id);
        return QAccessible::accessibleInterface(id);
    }

    QAccessibleInterface *toolkit;
    QAccessible::Id toolkitId;
    QPointer<QWidget> own; // the widget this is the interface of; none for a tab
    QPointer<QWidget> widget;
    bool namedByGroup;
    QAccessible::Id noticeId = 0;
    mutable std::vector<std::pair<QAccessibleInterface *, QAccessible::Id>> children;
};

// A widget interface of the program's own, in device pixels.
class Widget : public QAccessibleWidget
{
public:
    Widget(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QRect rect() const override { return inDevicePixels(QAccessibleWidget::rect(), widget()); }
};

QwtPlot *plotOfCanvas(const QWidget *canvas)
{
    return canvas ? qobject_cast<QwtPlot *>(canvas->parentWidget()) : nullptr;
}

PlotReadout *readoutOfCanvas(const QWidget *canvas)
{
    const QwtPlot *plot = plotOfCanvas(canvas);
    return plot && plot->canvas() == canvas ? PlotReadout::of(plot) : nullptr;
}

// One place of a plot's time axis that its keyboard cursor has stood on: named by the
// readout there, focused while the cursor stands on it.
class CursorPoint : public Leaf
{
public:
    // The owner is the canvas.
    CursorPoint(QWidget *canvas, double x, int repeat) : Leaf(canvas), x(x), repeat(repeat) {}

    double place() const { return x; }

    bool isValid() const override { return owner && readoutOfCanvas(owner); }
    QString text(QAccessible::Text t) const override
    {
        const PlotReadout *readout = readoutOfCanvas(owner);
        if (!readout)
            return QString();
        if (t == QAccessible::Name)
            return readout->readoutAt(x).spoken();
        // What "where am I" adds to the readout: where on which plot. A screen reader says
        // it after the readout on a step too, where the next step cuts it short.
        if (t == QAccessible::Description)
            return QStringLiteral("точка %1 из %2, график «%3»")
                .arg(readout->placeIndexOf(x) + 1)
                .arg(readout->placeCount())
                .arg(plotOfCanvas(owner)->title().text());
        return QString();
    }
    QRect rect() const override
    {
        const PlotReadout *readout = readoutOfCanvas(owner);
        if (!readout)
            return QRect();
        // The cursor line, a few pixels wide, across the canvas; a pixel wider every other
        // time the same place is said again, or a screen reader takes the new object (same
        // name and place) for the old one and stays silent.
        const int line = readout->pixelAt(x);
        const QRect strip(owner->mapToGlobal(QPoint(line - 2, 0)),
                          QSize(5 + repeat % 2, owner->height()));
        return inDevicePixels(strip, owner);
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const PlotReadout *readout = readoutOfCanvas(owner);
        state.focusable = true;
        state.selectable = true;
        const bool current = readout && readout->keyboardCursorStands()
                             && std::fabs(readout->keyboardCursorX() - x) < Readout::kSamePlace;
        state.selected = current;
        state.focused = current && owner->hasFocus();
        state.invisible = !owner || !owner->isVisible();
        return state;
    }

private:
    double x;
    int repeat;
};

// A plot's canvas: the chart, named by the plot's title, which holds the keyboard focus (a
// screen reader speaks what has the focus). Its description is the run's summary or the
// readout; its one child is the place the keyboard cursor stands on.
class Canvas : public Widget
{
public:
    explicit Canvas(QWidget *canvas) : Widget(canvas, QAccessible::Chart) {}
    ~Canvas() override { forget(); }

    QString text(QAccessible::Text t) const override
    {
        const QwtPlot *plot = plotOfCanvas(widget());
        if (t == QAccessible::Name && plot)
            return plot->title().text();
        return Widget::text(t);
    }
    // Every place the cursor can stand on is a child, in order, so that a screen reader
    // gives the one it stands on its true position ("12 of 200").
    int childCount() const override
    {
        const PlotReadout *readout = readoutOfCanvas(widget());
        return readout ? readout->placeCount() : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        const PlotReadout *readout = readoutOfCanvas(widget());
        if (!readout || index < 0 || index >= readout->placeCount())
            return nullptr;
        QAccessibleInterface *standing = current();
        if (standing && readout->placeIndexOf(readout->keyboardCursorX()) == index)
            return standing;
        return pointAt(readout->placeAt(index), 0);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const PlotReadout *readout = readoutOfCanvas(widget());
        const auto *point = dynamic_cast<const CursorPoint *>(child);
        if (!readout || !point || point->parent() != this)
            return -1;
        return readout->placeIndexOf(point->place());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *point = current();
        return point && point->rect().contains(x, y) ? point : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        QAccessibleInterface *point = current();
        return point && widget()->hasFocus() ? point : Widget::focusChild();
    }

    // The point the keyboard cursor stands on; one interface per place and repeat for as
    // long as the data stays, so that each step is a new focus and a step back the same one.
    QAccessibleInterface *current() const
    {
        const PlotReadout *readout = readoutOfCanvas(widget());
        if (!readout || !readout->keyboardCursorStands())
            return nullptr;
        return pointAt(readout->keyboardCursorX(), readout->keyboardCursorRepeats());
    }

    QAccessibleInterface *pointAt(double x, int repeat) const
    {
        const auto key = std::make_pair(std::llround(x / Readout::kSamePlace), repeat);
        auto found = points.find(key);
        if (found == points.end())
            found = points
                        .emplace(key, registerFresh(new CursorPoint(widget(), x, repeat)))
                        .first;
        return QAccessible::accessibleInterface(found->second);
    }

    void forget()
    {
        for (const auto &point : points)
            QAccessible::deleteAccessibleInterface(point.second);
        points.clear();
    }

private:
    mutable std::map<std::pair<long long, int>, QAccessible::Id> points;
};

// The plot around the chart: an unnamed pane that holds the chart (its canvas), the axes and
// the legend. The title label is left out, the chart says it.
class Plot : public Widget
{
public:
    explicit Plot(QwtPlot *plot) : Widget(plot, QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Description)
            return QString();
        return Widget::text(t);
    }

    QwtPlot *plot() const { return static_cast<QwtPlot *>(widget()); }

    QList<QWidget *> parts() const
    {
        QList<QWidget *> parts;
        for (QObject *child : plot()->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && !w->isWindow() && w != plot()->titleLabel() && w != plot()->footerLabel())
                parts.append(w);
        }
        return parts;
    }
    int childCount() const override { return parts().size(); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = parts();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index])
                                                 : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return parts().indexOf(widgetOf(child));
    }
};

// A legend: a list of the series' names.
class Legend : public Widget
{
public:
    explicit Legend(QwtLegend *legend) : Widget(legend, QAccessible::List) {}

    QList<QwtLegendLabel *> entries() const
    {
        auto *legend = static_cast<QwtLegend *>(widget());
        return legend->contentsWidget()->findChildren<QwtLegendLabel *>();
    }
    int childCount() const override { return entries().size(); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QwtLegendLabel *> list = entries();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index])
                                                 : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return entries().indexOf(qobject_cast<QwtLegendLabel *>(widgetOf(child)));
    }
};

// One legend entry: the series' name, as a list item of its legend.
class LegendEntry : public Widget
{
public:
    explicit LegendEntry(QwtLegendLabel *label) : Widget(label, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QwtLegendLabel *>(widget())->text().text();
        return Widget::text(t);
    }
    QAccessibleInterface *parent() const override
    {
        for (QWidget *w = widget()->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QwtLegend *>(w))
                return QAccessible::queryAccessibleInterface(w);
        return Widget::parent();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType() || object->property(kToolkitInterface).toBool())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *plot = qobject_cast<QwtPlot *>(widget))
        return new Plot(plot);
    if (qobject_cast<QwtPlotCanvas *>(widget) && plotOfCanvas(widget))
        return new Canvas(widget);
    if (auto *legend = qobject_cast<QwtLegend *>(widget))
        return new Legend(legend);
    if (auto *label = qobject_cast<QwtLegendLabel *>(widget))
        return new LegendEntry(label);

    // A measure's row and a tab widget's page stack only hold other widgets: containers, not
    // a "frame" (which hid the measures' group from the screen reader) or an unnamed
    // layered pane each time focus enters a page.
    if (widget->inherits("CounterMeasure")
        || (qobject_cast<QStackedWidget *>(widget) && qobject_cast<QTabWidget *>(widget->parentWidget())))
        return new Widget(widget, QAccessible::Client);

    // A plain frame without a name only holds other widgets: a pane that a screen reader
    // passes over, not a "frame" (its word for a window).
    if (widget->metaObject() == &QFrame::staticMetaObject && widget->accessibleName().isEmpty())
        return new Widget(widget, QAccessible::Pane);

    widget->setProperty(kToolkitInterface, true);
    QAccessibleInterface *toolkit = QAccessible::queryAccessibleInterface(widget);
    widget->setProperty(kToolkitInterface, QVariant());
    return toolkit ? new DevicePixelInterface(toolkit, true, widget) : nullptr;
}

Canvas *canvasInterface(QWidget *canvas)
{
    return dynamic_cast<Canvas *>(QAccessible::queryAccessibleInterface(canvas));
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(factory);
    // Every accessibility event of a widget made before now (the main window's form names its
    // fields) has left the toolkit's interface in the cache: those go, so that the next query
    // comes here.
    for (QWidget *widget : QApplication::allWidgets()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (iface && !dynamic_cast<DevicePixelInterface *>(iface) && !dynamic_cast<Widget *>(iface))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
}

void announceCursorPoint(QWidget *canvas)
{
    // Sent as the toolkit sends its own: it goes nowhere while nobody listens.
    Canvas *chart = canvasInterface(canvas);
    QAccessibleInterface *point = chart ? chart->current() : nullptr;
    if (!point)
        return;
    QAccessibleEvent focus(point, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void announce(QWidget *widget, const QString &text)
{
    auto *top = dynamic_cast<DevicePixelInterface *>(
        QAccessible::queryAccessibleInterface(widget->window()));
    if (!top)
        return;
    QAccessibleInterface *notice = top->newNotice();
    notice->setText(QAccessible::Name, text);
    // Sent as the toolkit sends its own: it goes nowhere while nobody listens.
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void forgetCursorPoints(QWidget *canvas)
{
    if (Canvas *chart = canvasInterface(canvas))
        chart->forget();
}
