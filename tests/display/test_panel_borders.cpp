// The results window's panels keep all four borders on the screen: at a factor like 1.04 a
// one-pixel line falls between two screen pixels and whole sides of the panels went missing.
// Read from the X server, as a screenshot tool sees the window.

#include "display_setup.h"
#include "display_windows.h"
#include "x_client.h"

#include <QColor>
#include <QDir>
#include <QFrame>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool differs(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) > 16 || std::abs(qGreen(pixel) - qGreen(background)) > 16
           || std::abs(qBlue(pixel) - qBlue(background)) > 16;
}

// Along one side of `panel` (screen pixels within `shot`), the rows or columns where no pixel
// of the band the line must cover differs from the window's background.
int gapsAlong(const QImage &shot, const QRectF &panel, char side, double ratio, QRgb background)
{
    const int thick = int(std::ceil(ratio)) + 1;
    const int inset = int(std::ceil(3 * ratio)); // the corners may be rounded
    const bool vertical = side == 'l' || side == 'r';
    const double edge = side == 'l' ? panel.left() : side == 'r' ? panel.right() - 1
                        : side == 't' ? panel.top() : panel.bottom() - 1;
    const int from = int(std::floor(edge)) - (side == 'l' || side == 't' ? 1 : thick - 1);
    const int alongFrom = int(std::ceil(vertical ? panel.top() : panel.left())) + inset;
    const int alongTo = int(std::floor(vertical ? panel.bottom() : panel.right())) - inset;
    int gaps = 0;
    for (int along = alongFrom; along < alongTo; ++along) {
        bool drawn = false;
        for (int across = from; across <= from + thick && !drawn; ++across) {
            const QPoint at = vertical ? QPoint(across, along) : QPoint(along, across);
            drawn = shot.rect().contains(at) && differs(shot.pixel(at), background);
        }
        gaps += drawn ? 0 : 1;
    }
    return gaps;
}

TEST(ResultsWindow, PanelsKeepAllFourBordersOnTheScreen)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    ASSERT_TRUE(runDefaultSimulation(window));
    GraphsDialog *results = window.results();
    const double ratio = results->devicePixelRatioF();
    XClient x;
    ASSERT_TRUE(x.connected());
    const QPoint origin = x.screenOrigin(results->winId());
    const QImage shot = x.grabScreen(QRect(origin, results->size() * ratio));
    ASSERT_FALSE(shot.isNull());
    // For a look at the window as drawn, where the developer asks for it.
    const QByteArray dir = qgetenv("MIRELTA_RUN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        const QString path = QDir(QString::fromLocal8Bit(dir))
                                 .filePath(QStringLiteral("results-%1dpi.png").arg(currentDisplaySetup().dpi));
        shot.save(path);
        std::printf("the results window: %s\n", qPrintable(path));
        std::fflush(stdout);
    }
    const QRgb background = results->palette().color(QPalette::Window).rgb();

    // With QT_SCALE_FACTOR on top a window may be larger than the screen: only what the
    // screen shows can be read.
    const QRectF visible = QRectF(QPointF(0, 0), QSizeF(x.screenSize())).translated(-QPointF(origin));
    int panels = 0, read = 0;
    for (const QFrame *panel : results->findChildren<QFrame *>()) {
        const QString name = panel->objectName();
        if (panel->frameShape() == QFrame::NoFrame || !panel->isVisible()
            || (panel->parentWidget() != results && panel->parentWidget()->objectName() != QLatin1String("frame")))
            continue;
        ++panels;
        const QRectF onScreen(QPointF(panel->mapTo(results, QPoint(0, 0))) * ratio, QSizeF(panel->size()) * ratio);
        if (!visible.contains(onScreen))
            continue;
        ++read;
        for (const char side : {'l', 't', 'r', 'b'}) {
            EXPECT_EQ(gapsAlong(shot, onScreen, side, ratio, background), 0)
                << name.toStdString() << ", side " << side << ", at " << currentDisplaySetup().dpi
                << " dpi, ratio " << ratio;
        }
    }
    // The course plot, the frame around the grid and its four plots.
    EXPECT_EQ(panels, 6);
    EXPECT_GT(read, 0) << "no panel whole on the screen";
    if (visible.contains(QRectF(QPointF(0, 0), QSizeF(results->size()) * ratio))) {
        EXPECT_EQ(read, panels);
    }
}

} // namespace
