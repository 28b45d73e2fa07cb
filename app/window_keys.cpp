#include "window_keys.h"

#include "accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

void stepTab(QTabWidget *tabs, int step)
{
    const int count = tabs->count();
    if (count < 2)
        return;
    QTabBar *bar = tabs->tabBar();
    // The bar first: the change of tab then goes out as the focus moving to the new tab, as
    // for the arrow keys on the bar, and no widget of the old page keeps the keyboard.
    if (!bar->hasFocus())
        bar->setFocus(Qt::ShortcutFocusReason);
    tabs->setCurrentIndex(((tabs->currentIndex() + step) % count + count) % count);
}

namespace {

// Sees the keys every widget of its window left alone: they come up to the window.
class EnterPresses : public QObject
{
public:
    explicit EnterPresses(QWidget *window) : QObject(window), window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || modifiers != Qt::NoModifier || key->isAutoRepeat())
            return false;
        // A push button passes Return on (outside a dialog); a spin box has committed its
        // value by now and is not a button.
        auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        if (!button || button->window() != window || !button->isEnabled())
            return false;
        button->animateClick();
        return true;
    }

private:
    QWidget *window;
};

// The bar's own focus event says "list of tabs"; its current tab's, sent once that one is
// out, is what a screen reader keeps.
class TabBarFocus : public QObject
{
public:
    explicit TabBarFocus(QTabBar *bar) : QObject(bar), bar(bar) { bar->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == bar && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(this, [this] { sayCurrentTab(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void sayCurrentTab()
    {
        if (!bar->hasFocus() || bar->currentIndex() < 0 || !QAccessible::isActive())
            return;
        QAccessibleEvent focus(bar, QAccessible::Focus);
        focus.setChild(bar->currentIndex());
        QAccessible::updateAccessibility(&focus);
    }

    QTabBar *bar;
};

} // namespace

QString tabPlaceText(const QString &tab, int index, int count)
{
    return QCoreApplication::translate("MainWindow", "%1, вкладка %2 из %3")
        .arg(tab)
        .arg(index + 1)
        .arg(count);
}

void speakTabsWithTheirPlace(QTabWidget *tabs)
{
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        bar->setAccessibleTabName(i, tabPlaceText(tabs->tabText(i), i, tabs->count()));
    new TabBarFocus(bar);
}

void addEnterPresses(QWidget *window)
{
    new EnterPresses(window);
}

void addTabKeys(QWidget *window, QTabWidget *tabs)
{
    const struct
    {
        QKeySequence keys;
        int step;
    } kKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        // Shift+Tab arrives as Backtab, with or without the Shift still reported.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
    };
    for (const auto &key : kKeys) {
        auto *shortcut = new QShortcut(key.keys, window);
        const int step = key.step;
        QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, step] { stepTab(tabs, step); });
    }
}

ResultsKeys::ResultsKeys(QWidget *results, QWidget *mainWindow, QPushButton *run)
    : QObject(results), results(results), mainWindow(mainWindow)
{
    auto *again = new QShortcut(run->shortcut(), results);
    // As the key does in the main window: the button goes down and the run starts at once.
    connect(again, &QShortcut::activated, run, [run] { run->animateClick(); });
    results->installEventFilter(this);
}

bool ResultsKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised window gets a hide event too, but stays visible: only a real hide returns.
    if (watched == results && event->type() == QEvent::Hide && !results->isVisible()
        && mainWindow->isVisible() && !mainWindow->isMinimized()) {
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    return false;
}

QString runEndedText(int days)
{
    return QCoreApplication::translate("MainWindow", "Моделирование завершено, дней: %1.").arg(days);
}

QString ensembleStartedText(int runs)
{
    return QCoreApplication::translate("MainWindow", "Моделирование начато, запусков: %1.").arg(runs);
}

QString ensembleEndedText(int days, int finishedRuns, int requestedRuns, bool stopped)
{
    if (!stopped || finishedRuns >= requestedRuns)
        return QCoreApplication::translate("MainWindow",
                                           "Моделирование завершено, дней: %1, запусков: %2.")
            .arg(days)
            .arg(finishedRuns);
    return QCoreApplication::translate("MainWindow", "Моделирование остановлено, дней: %1. "
                                                     "Показано запусков: %2 из %3.")
        .arg(days)
        .arg(finishedRuns)
        .arg(requestedRuns);
}

void presentResults(QWidget *results, QWidget *plot, int days, QWidget *stayOn)
{
    presentResults(results, plot, runEndedText(days), stayOn);
}

void presentResults(QWidget *results, QWidget *plot, const QString &ended, QWidget *stayOn)
{
    if (!results->isVisible())
        return;
    // A run started from the results window: the keyboard stays on the plot it is on, and
    // that the run has ended, that plot's name and its new summary are the window's notice,
    // said once. A screen reader says nothing for focus that stays on the same object, nor
    // for the focus moving away and back at once (it speaks only the last of such moves).
    // Orca 43 says a dialog's name and description before a notice in it, so the window
    // keeps no description of its own then: the notice says it all.
    if (stayOn && stayOn->window() == results && stayOn->hasFocus()) {
        results->setAccessibleDescription(QString());
        QString said = ended;
        if (QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(stayOn))
            said += QLatin1Char(' ') + chart->text(QAccessible::Name) + QStringLiteral(". ")
                    + chart->text(QAccessible::Description);
        announce(stayOn, said);
        return;
    }
    // A screen reader says it with the window's name as the window comes up.
    results->setAccessibleDescription(ended);
    if (results->isMinimized())
        results->setWindowState(results->windowState() & ~Qt::WindowMinimized);
    results->raise();
    results->activateWindow();
    plot->setFocus(Qt::OtherFocusReason);
}
