/*
 * Gives Qt an accessible interface of its own choice for two kinds of widget; for other objects
 * the factory returns null, and Qt goes on looking elsewhere.
 */
#include "accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {

QAccessibleInterface *formRole(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("CounterMeasure"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    // A stack outside a tab widget keeps the role Qt gives it.
    if (className == QLatin1String("QStackedWidget")
        && qobject_cast<QTabWidget *>(widget->parentWidget()))
        return new QAccessibleWidget(widget, QAccessible::Client);
    return nullptr;
}

} // namespace

void installFormRoles()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(formRole);
}
