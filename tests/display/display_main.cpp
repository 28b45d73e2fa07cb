// Entry of the display tests: the real windows on the xcb platform, on an X server of
// their own whose screen has the density given by --dpi (see display_setup.h). One
// process per density: Qt fixes its scaling when the application object is created.
#include "application_style.h"
#include "display_setup.h"
#include "high_dpi.h"
#include "screen_reader_session.h"
#include "start_up.h"
#include "xvfb_server.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontInfo>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The user's own scaling settings would change what is measured; a test asks for one
// explicitly with --setenv. The desktop's platform theme would bring in the developer's
// font settings, so the windows get the plain X11 theme, as on a desktop without one.
const char *const kClearedVariables[] = {
    "QT_SCALE_FACTOR",        "QT_SCREEN_SCALE_FACTORS",         "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DEVICE_PIXEL_RATIO",
    "QT_FONT_DPI",            "QT_USE_PHYSICAL_DPI",             "QT_DPI_ADJUSTMENT_POLICY",
    "QT_QPA_PLATFORMTHEME",   "QT_STYLE_OVERRIDE",               "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION",        "WAYLAND_DISPLAY"};

// Long enough for a loaded machine, short enough that a stuck server ends the test.
constexpr int kServerStartSeconds = 30;
// Qt's accessibility bridge registers with the AT-SPI bus asynchronously, after start-up.
constexpr int kBridgeActiveMs = 10000;

} // namespace

#ifdef MIRELTA_SANITIZED_BUILD
// Reports from the X libraries that are not faults (the file says why). ASAN_OPTIONS from
// the environment still come on top of this.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "suppressions=" MIRELTA_DISPLAY_ASAN_SUPPRESSIONS;
}
#endif

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    DisplaySetup setup;
    QString error;
    if (!parseDisplaySetup(arguments, &setup, &error)) {
        std::fprintf(stderr, "display tests: %s\n", qPrintable(error));
        return 2;
    }

    if (setup.screenReader && !screenreader::insideSession()) {
        std::string reason;
        const int status = screenreader::runInSession(argv, &reason);
        if (status < 0) {
            std::fprintf(stderr, "display tests FAILED: no screen reader session: %s\n", reason.c_str());
            return 1;
        }
        return status;
    }

    for (const char *name : kClearedVariables)
        qunsetenv(name);
    for (const auto &variable : setup.environment)
        qputenv(variable.first.constData(), variable.second);

    // 20 by 10 inches: whole millimetres at every density, so the server reports it exactly.
    XvfbServer server(20 * setup.dpi, 10 * setup.dpi, setup.dpi);
    std::string reason;
    if (!server.start(kServerStartSeconds, &reason)) {
        std::fprintf(stderr, "display tests FAILED: no X server at %d dpi: %s\n", setup.dpi,
                     reason.c_str());
        return 1;
    }
    if (!server.publishDensity(&reason)) {
        std::fprintf(stderr, "display tests FAILED: %s\n", reason.c_str());
        return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The widgets paint in software; without this xcb loads the GL driver for every window,
    // and Mesa's software driver leaks a table that the leak checker cannot attribute.
    qputenv("QT_XCB_GL_INTEGRATION", "none");

    screenreader::Bus accessibilityBus;
    if (setup.screenReader) {
        if (!accessibilityBus.start(kServerStartSeconds, &reason)) {
            std::fprintf(stderr, "display tests FAILED: %s\n", reason.c_str());
            return 1;
        }
        // Whether a screen reader runs is a desktop setting; the session here has none.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    int status = 1;
    {
        // The program's own start-up.
        setApplicationNames();
        enableHighDpiScaling();
        QApplication app(argc, argv);
        installApplicationStyle();
        if (setup.screenReader) {
            QElapsedTimer waited;
            waited.start();
            while (!QAccessible::isActive() && waited.elapsed() < kBridgeActiveMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (!QAccessible::isActive()) {
                std::fprintf(stderr, "display tests FAILED: Qt's accessibility bridge did not "
                                     "come up on the AT-SPI bus within %d ms\n", kBridgeActiveMs);
                return 1;
            }
            std::printf("screen reader session: Qt's accessibility bridge active after %lld ms\n",
                        static_cast<long long>(waited.elapsed()));
        }

        const QFont font = QApplication::font();
        const QScreen *screen = QGuiApplication::primaryScreen();
        std::printf("X server %s at %d dpi: screen %dx%d, logical %.1f dpi, device pixel "
                    "ratio %.3f; font \"%s\" %.1f pt (drawn with \"%s\", %d px)\n",
                    server.display().c_str(), setup.dpi, screen->size().width(),
                    screen->size().height(), screen->logicalDotsPerInchX(),
                    screen->devicePixelRatio(), qPrintable(font.family()), font.pointSizeF(),
                    qPrintable(QFontInfo(font).family()), QFontInfo(font).pixelSize());
        for (const auto &variable : setup.environment)
            std::printf("with %s=%s\n", variable.first.constData(), variable.second.constData());
        std::fflush(stdout);

        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    accessibilityBus.stop();
    server.stop();
    return status;
}
