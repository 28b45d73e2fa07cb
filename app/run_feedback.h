#pragma once

class QWidget;

// The wait cursor over every window of the program for as long as the object lives, so
// that it is restored on every way out of a run.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Puts a window just shown on the screen before the GUI thread is held: the window system
// maps a new window asynchronously, so events other than user input are processed until
// the window is exposed or `timeoutMs` have passed, then the window is painted and flushed.
// Input stays queued for later. True when the window is exposed.
bool waitUntilOnScreen(QWidget *window, int timeoutMs);

// Lays out and paints `window` at once, processing no other event.
void paintNow(QWidget *window);
