#include "window_keys.h"

#include <QEvent>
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

void presentResults(QWidget *results, QWidget *plot)
{
    if (!results->isVisible())
        return;
    if (results->isMinimized())
        results->setWindowState(results->windowState() & ~Qt::WindowMinimized);
    results->raise();
    results->activateWindow();
    // Already there (a run started from the results): to the window and back, so that the
    // focus lands on the plot anew and its new summary is spoken; a screen reader says
    // nothing for focus that stays on the same object.
    if (plot->hasFocus())
        results->setFocus(Qt::OtherFocusReason);
    plot->setFocus(Qt::OtherFocusReason);
}
