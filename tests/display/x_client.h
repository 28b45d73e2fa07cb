#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWindow>

struct xcb_connection_t;

// A client of the tests' X server of its own, apart from Qt's connection: what another
// program (a screenshot tool, the window manager) sees of the windows and does to them.
class XClient
{
public:
    // Connects to $DISPLAY.
    XClient();
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool connected() const;
    // The screen's size in the server's pixels.
    QSize screenSize() const { return size; }

    // The screen's pixels in `area` (the server's pixels), as a screenshot tool reads them.
    QImage grabScreen(const QRect &area);
    // The whole screen.
    QImage grabScreen();
    // Where the window's top-left corner is on the screen, in the server's pixels.
    QPoint screenOrigin(WId window);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW); returns once
    // the server has handed the message on.
    void requestClose(WId window);

    // Sends the window a press of the left mouse button at `at` (the server's pixels within
    // the window), as the server would deliver a click; returns once the server has handed
    // it on.
    void sendButtonPress(WId window, const QPoint &at);
    // The same for any button (1 left, 2 middle, 3 right), pressed or let go.
    void sendButton(WId window, const QPoint &at, int button, bool press);

    // A text property of the window as the server holds it (_NET_WM_NAME: UTF-8 bytes),
    // read by name; empty when the window has none.
    QByteArray textProperty(WId window, const char *name);

private:
    void sync();

    xcb_connection_t *connection = nullptr;
    unsigned root = 0;
    QSize size;
};
