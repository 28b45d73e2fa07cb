/*
 * Opens its own xcb connection and uses it to read pixels, positions and properties and to send
 * synthetic events to windows. The constructor finds the default screen and keeps its root window
 * and size, which the later calls use for clipping and coordinates. Calls that need an answer
 * block for the reply and free it here. The senders end in sync(), so the server has handled the
 * event when they return, though the receiving program may not have read it yet.
 */
#include "x_client.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The 0 after the connection is only_if_exists, so a name not yet known is created. A result of 0
// therefore means that the request itself failed.
unsigned internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const unsigned atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace

XClient::XClient()
{
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through a connection object in an error state, not a null
    // pointer, so the destructor still has to disconnect it. Leaving early keeps root at 0, which
    // makes connected() false.
    if (xcb_connection_has_error(connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A display name ending in ".1" gives screenNumber 1 and one step; rem reaches 0 once the list
    // is exhausted.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return;
    root = screens.data->root;
    size = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
}

XClient::~XClient()
{
    xcb_disconnect(connection);
}

bool XClient::connected() const
{
    return root != 0 && !xcb_connection_has_error(connection);
}

QImage XClient::grabScreen()
{
    return grabScreen(QRect(QPoint(0, 0), size));
}

QImage XClient::grabScreen(const QRect &wanted)
{
    // The server refuses an image request that reaches outside the root window. Clipping avoids
    // that, so a 100 pixel wide area starting at x = -10 comes back 90 wide, starting at x = 0.
    const QRect area = wanted.intersected(QRect(QPoint(0, 0), size));
    if (!connected() || area.isEmpty())
        return QImage();
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()),
                      ~0u),
        nullptr);
    QImage image;
    // The test server's screen is 24 bits deep, 32 bits a pixel, least significant byte
    // first: Qt's RGB32 on this machine.
    const int bytes = reply ? xcb_get_image_data_length(reply) : 0;
    if (reply && reply->depth == 24 && bytes == 4 * area.width() * area.height()) {
        image = QImage(area.size(), QImage::Format_RGB32);
        const uint8_t *data = xcb_get_image_data(reply);
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(image.scanLine(y), data + 4 * area.width() * y, 4 * area.width());
    }
    std::free(reply);
    return image;
}

QPoint XClient::screenOrigin(WId window)
{
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window), root, 0, 0),
        nullptr);
    const QPoint origin = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
    std::free(reply);
    return origin;
}

void XClient::requestClose(WId window)
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    // Format 32 makes the payload five 32-bit words: the first names the protocol, the second
    // carries the timestamp. Words left unused stay zero from the memset.
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = internAtom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    sync();
}

void XClient::sendButtonPress(WId window, const QPoint &at)
{
    sendButton(window, at, 1, true);
}

void XClient::sendButton(WId window, const QPoint &at, int button, bool down)
{
    const QPoint onScreen = screenOrigin(window) + at;
    // A release has the press event's layout.
    xcb_button_press_event_t press;
    std::memset(&press, 0, sizeof press);
    press.response_type = down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    press.detail = uint8_t(button);
    // The state field holds the buttons as they were just before the event, so a release lists its
    // own button and a press lists none. Button 3 shifts the mask by 2, giving the third button's
    // bit.
    if (!down)
        press.state = uint16_t(XCB_BUTTON_MASK_1 << (button - 1));
    press.time = XCB_CURRENT_TIME;
    press.root = root;
    press.event = xcb_window_t(window);
    press.root_x = int16_t(onScreen.x());
    press.root_y = int16_t(onScreen.y());
    press.event_x = int16_t(at.x());
    press.event_y = int16_t(at.y());
    press.same_screen = 1;
    // No event mask: the event goes to the client that made the window, Qt here.
    xcb_send_event(connection, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&press));
    sync();
}

QByteArray XClient::textProperty(WId window, const char *name)
{
    const unsigned atom = internAtom(connection, name);
    if (!connected() || !atom)
        return QByteArray();
    // The property is read without deleting it, and the limit counts 32-bit units: 4096 allows
    // 16384 bytes. A window lacking the property answers with format 0, which leaves the result
    // empty.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window), atom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         4096),
        nullptr);
    QByteArray value;
    if (reply && reply->format == 8)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

void XClient::sync()
{
    // A round trip: every request sent before it has been carried out.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
