// On a real X server the windows follow the screen's density: the device pixel ratio is
// the screen's own (exactly 1 below 120 dpi, above 1 on denser screens), every size stays
// the same in device-independent pixels, and on scaled screens the images come from their
// 2x files.

#include "display_setup.h"
#include "display_windows.h"

#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cmath>
#include <cstdio>

namespace {

DisplaySetup setup()
{
    return currentDisplaySetup();
}

bool scaled()
{
    return setup().expectedRatio > 1.001;
}

TEST(Scaling, DevicePixelRatioIsTheScreensOwn)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    ASSERT_TRUE(runDefaultSimulation(window));
    const double expected = setup().expectedRatio;
    std::printf("%d dpi: main window ratio %.3f, results window ratio %.3f (expected %.3f)\n",
                setup().dpi, window.devicePixelRatioF(), window.results()->devicePixelRatioF(),
                expected);
    std::fflush(stdout);
    EXPECT_NEAR(window.devicePixelRatioF(), expected, 0.01);
    EXPECT_NEAR(window.results()->devicePixelRatioF(), expected, 0.01);
    if (setup().environment.empty()) {
        if (setup().dpi < 120) {
            EXPECT_EQ(window.devicePixelRatioF(), 1.0);
            EXPECT_EQ(window.results()->devicePixelRatioF(), 1.0);
        } else {
            EXPECT_GT(window.devicePixelRatioF(), 1.0);
        }
    }
}

// Laid out as at 96 dpi, in device-independent pixels: a point of text is 4/3 of a
// pixel, the window keeps its width and maximum, and the screen gives it ratio times as
// many pixels. Below 120 dpi, drawn at 1, the text keeps the screen's own size (Qt gives
// the fonts the density the factor leaves out).
TEST(Scaling, MainWindowIsLaidOutAsAt96Dpi)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    const double dpi = setup().environment.empty() && setup().dpi < 120 ? setup().dpi : 96;
    EXPECT_NEAR(window.logicalDpiY(), dpi, 1);
    const QFontInfo font(window.font());
    EXPECT_NEAR(font.pixelSize(), font.pointSizeF() * dpi / 72, 1.0) << font.pointSizeF() << " pt";
    EXPECT_EQ(window.maximumSize(), QSize(684, 504));
    EXPECT_EQ(window.width(), 684);
    const double ratio = setup().expectedRatio;
    const QSize onScreen = window.grab().size();
    EXPECT_NEAR(onScreen.width(), window.width() * ratio, 1.0);
    EXPECT_NEAR(onScreen.height(), window.height() * ratio, 1.0);
}

struct ImageCase
{
    QLabel *MainWindowForm::*label;
    const char *name;
    QSize size; // in device-independent pixels
};

const ImageCase kImages[] = {{&MainWindowForm::label_13, "label_13", QSize(640, 155)},
                             {&MainWindowForm::label_34, "label_34", QSize(128, 128)},
                             {&MainWindowForm::label_35, "label_35", QSize(128, 128)}};

TEST(Images, LabelsShowTheImageMadeForTheScreensRatio)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    const int ratio = scaled() ? 2 : 1;
    for (const ImageCase &image : kImages) {
        const QLabel *label = window.form()->*image.label;
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio) << image.name;
        EXPECT_EQ(pixmap.size(), image.size * ratio) << image.name;
    }
}

// The banner is drawn unscaled: on a 1x or 2x screen the label's pixels are exactly those
// of the 1x or 2x image, somewhere inside it (centred, a few rows cropped by the label).
TEST(Images, BannerIsDrawnPixelForPixelFromItsImage)
{
    const double ratio = setup().expectedRatio;
    if (std::fabs(ratio - 1) > 0.001 && std::fabs(ratio - 2) > 0.001)
        GTEST_SKIP() << "at ratio " << ratio << " every image is resampled";
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));

    const QImage source = QImage(ratio > 1 ? QStringLiteral(":/res/title@2x.png")
                                           : QStringLiteral(":/res/title.png"))
                              .convertToFormat(QImage::Format_RGB32);
    const QImage shown =
        window.form()->label_13->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(source.isNull());
    // A block from the middle of the image, looked for near where centring puts it.
    const int scale = int(ratio);
    const QRect block(source.width() / 4, source.height() / 4, source.width() / 2,
                      source.height() / 2);
    const QPoint centred((shown.width() - source.width()) / 2,
                         (shown.height() - source.height()) / 2);
    bool found = false;
    for (int dy = -6 * scale; dy <= 6 * scale && !found; ++dy) {
        for (int dx = -6 * scale; dx <= 6 * scale && !found; ++dx) {
            const QPoint at = centred + QPoint(dx, dy) + block.topLeft();
            if (!shown.rect().contains(QRect(at, block.size())))
                continue;
            found = shown.copy(QRect(at, block.size())) == source.copy(block);
        }
    }
    EXPECT_TRUE(found) << "the banner shown (" << shown.width() << "x" << shown.height()
                       << ") does not hold the " << scale << "x image unchanged";
}

TEST(Images, WindowIconOffersThe2xImageOnScaledScreens)
{
    MainWindow window;
    ASSERT_TRUE(showAndWait(window));
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(128, 128)));
    EXPECT_EQ(sizes.contains(QSize(256, 256)), scaled());
}

} // namespace
