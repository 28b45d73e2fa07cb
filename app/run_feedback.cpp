#include "run_feedback.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How often the wait below looks again when no window event wakes it.
constexpr int kWakeMs = 10;

bool isExposed(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->isExposed();
}

} // namespace

BusyCursor::BusyCursor()
{
    // The run takes no input at all, so the cursor says "wait", not "working in the
    // background".
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

bool waitUntilOnScreen(QWidget *window, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // A running timer wakes the blocking wait even when the window system sends nothing.
    QTimer wake;
    wake.start(kWakeMs);
    while (window->isVisible() && !isExposed(window) && !clock.hasExpired(timeoutMs))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                        | QEventLoop::WaitForMoreEvents);
    paintNow(window);
    return isExposed(window);
}

void paintNow(QWidget *window)
{
    if (!window->isVisible())
        return;
    // New samples may change the axes' widths: apply the layouts before painting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
}
