#include "high_dpi.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <cstdlib>
#include <sstream>

namespace {

// Qt reads these as integers (base 0) and takes a value below 1 as "off"; anything it
// cannot read is ignored. Read them the same way, so that "no" means what it means to Qt.
bool switchedOff(const QProcessEnvironment &environment, const char *name)
{
    const QString key = QString::fromLatin1(name);
    if (!environment.contains(key))
        return false;
    bool ok = false;
    const int value = environment.value(key).trimmed().toInt(&ok, 0);
    return ok && value < 1;
}

// The factor Qt's xcb platform gives the default screen of the display: Xft.dpi / 96 where
// the desktop sets it, else the screen's own density / 96. 0 when there is no X server.
double xcbScreenFactor(const QByteArray &display)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(display.constData(), &screenNumber);
    double factor = 0;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem) {
            const xcb_screen_t *screen = screens.data;
            // The whole property, as Qt reads it; X resources are a few kilobytes at most.
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                 XCB_ATOM_STRING, 0, 1 << 20),
                nullptr);
            int dpi = 0;
            if (reply && reply->format == 8) {
                dpi = xftDpi(std::string(static_cast<const char *>(xcb_get_property_value(reply)),
                                         size_t(xcb_get_property_value_length(reply))));
            }
            std::free(reply);
            if (dpi > 0)
                factor = dpi / 96.0;
            else if (screen->width_in_millimeters > 0)
                factor = 25.4 * screen->width_in_pixels / screen->width_in_millimeters / 96.0;
        }
    }
    xcb_disconnect(connection);
    return factor;
}

} // namespace

bool wantsHighDpiScaling(const QProcessEnvironment &environment)
{
    // Qt itself lets these veto the attribute from 5.14 on (QT_AUTO_SCREEN_SCALE_FACTOR
    // always), but 5.11 to 5.13 do not know QT_ENABLE_HIGHDPI_SCALING at all.
    if (switchedOff(environment, "QT_AUTO_SCREEN_SCALE_FACTOR")
        || switchedOff(environment, "QT_ENABLE_HIGHDPI_SCALING"))
        return false;
    // Factors given per screen are the user's whole scaling. With the attribute, Qt before
    // 5.14 multiplies them by the screen's own factor (2 on a 2x screen draws at 4x), and
    // later versions ignore a factor of exactly 1, scaling anyway.
    if (!environment.value(QStringLiteral("QT_SCREEN_SCALE_FACTORS")).isEmpty())
        return false;
    // QT_SCALE_FACTOR needs nothing here: Qt multiplies it on top of the screen's factor.
    return true;
}

bool drawsAtOne(double screenFactor)
{
    return screenFactor < 1.25;
}

int xftDpi(const std::string &resources)
{
    int dpi = 0;
    std::istringstream lines(resources);
    std::string line;
    const std::string key = "Xft.dpi:\t";
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        // Qt takes the whole rest as a number, or ignores the line.
        const std::string value = line.substr(key.size());
        char *end = nullptr;
        const long parsed = std::strtol(value.c_str(), &end, 10);
        if (!value.empty() && end && *end == '\0' && parsed > 0 && parsed < 100000)
            dpi = int(parsed);
    }
    return dpi;
}

void enableHighDpiScaling()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const bool scaling = wantsHighDpiScaling(environment);
    if (scaling)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Pixmaps keep their device pixel ratio, so the 2x images are drawn at their own size.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
    // 1.25x and 1.5x screens keep their own factor: rounded to 1, fonts would grow while the
    // fixed sizes stay, and the form would cut its texts. Below 1.25 the factor is 1 exactly,
    // which Qt's policies cannot say alone: the screen's factor is looked up first, on the X
    // server the xcb platform will use. QT_SCALE_FACTOR_ROUNDING_POLICY, when set, still wins
    // (Qt reads it before this setting).
    auto policy = Qt::HighDpiScaleFactorRoundingPolicy::PassThrough;
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const QByteArray display = qgetenv("DISPLAY");
    if (scaling && !display.isEmpty()
        && (platform.isEmpty() || platform.startsWith(QLatin1String("xcb")))) {
        const double factor = xcbScreenFactor(display);
        if (factor > 0 && drawsAtOne(factor))
            policy = Qt::HighDpiScaleFactorRoundingPolicy::Floor;
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(policy);
#endif
}
