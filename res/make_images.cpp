// Draws the two embedded images: the program icon (128 x 128) and the banner of the
// parameters tab (640 x 155), each also at twice the resolution for 2x screens
// (icon@2x.png, title@2x.png), and the same icon at the sizes of the desktop's icon theme
// (hicolor/mirelta-16.png ... mirelta-256.png, installed under the application's id).
// Run through scripts/make-images; writes into the given folder.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRect>
#include <QtMath>

#include <cstdio>

namespace {

const QColor kShieldLight(0x3d, 0x8b, 0xe8);
const QColor kShieldDark(0x16, 0x46, 0x8f);
const QColor kVirusLight(0xff, 0x8a, 0x6e);
const QColor kVirusDark(0xc6, 0x2d, 0x2d);
const QColor kBannerLeft(0x0c, 0x27, 0x47);
const QColor kBannerRight(0x11, 0x6a, 0x6e);

// A heater shield filling the box: straight shoulders, sides curving down to a point.
QPainterPath shieldPath(const QRectF &box)
{
    const qreal l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const qreal w = box.width(), h = box.height();
    const qreal cx = box.center().x();
    QPainterPath path;
    path.moveTo(cx, t);
    path.cubicTo(cx + w * 0.18, t + h * 0.07, r - w * 0.08, t + h * 0.08, r, t + h * 0.10);
    path.cubicTo(r, t + h * 0.52, r - w * 0.16, b - h * 0.18, cx, b);
    path.cubicTo(l + w * 0.16, b - h * 0.18, l, t + h * 0.52, l, t + h * 0.10);
    path.cubicTo(l + w * 0.08, t + h * 0.08, cx - w * 0.18, t + h * 0.07, cx, t);
    path.closeSubpath();
    return path;
}

// A corona particle: a round body with knobbed spikes and a few surface dots.
void drawVirus(QPainter &p, const QPointF &centre, qreal radius)
{
    const qreal body = radius * 0.62;
    const qreal knob = radius * 0.13;
    const int spikes = 9;

    p.save();
    p.setPen(QPen(kVirusDark, radius * 0.09, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < spikes; ++i) {
        const qreal a = 2 * M_PI * i / spikes - M_PI / 2;
        const QPointF dir(qCos(a), qSin(a));
        p.drawLine(centre + dir * body * 0.9, centre + dir * (radius - knob));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kVirusDark);
    for (int i = 0; i < spikes; ++i) {
        const qreal a = 2 * M_PI * i / spikes - M_PI / 2;
        p.drawEllipse(centre + QPointF(qCos(a), qSin(a)) * (radius - knob), knob, knob);
    }

    QRadialGradient fill(centre - QPointF(body * 0.35, body * 0.35), body * 1.4);
    fill.setColorAt(0.0, kVirusLight);
    fill.setColorAt(1.0, kVirusDark);
    p.setBrush(fill);
    p.setPen(QPen(kVirusDark.darker(130), radius * 0.04));
    p.drawEllipse(centre, body, body);

    // A glossy highlight and three pale receptor spots.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(centre + QPointF(-body * 0.32, -body * 0.38), body * 0.36, body * 0.22);
    p.setBrush(QColor(255, 225, 215, 170));
    const QPointF spots[] = {{0.36, -0.12}, {-0.12, 0.36}, {0.22, 0.44}};
    const qreal spotRadius[] = {0.13, 0.11, 0.08};
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(centre + spots[i] * body, body * spotRadius[i], body * spotRadius[i]);
    p.restore();
}

// The emblem of both images: a blue shield standing in front of the virus.
void drawEmblem(QPainter &p, const QRectF &box)
{
    const QPainterPath shield = shieldPath(box.adjusted(box.width() * 0.03, box.height() * 0.02,
                                                        -box.width() * 0.03, -box.height() * 0.02));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Soft drop shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(shield.translated(box.width() * 0.015, box.height() * 0.025));

    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, kShieldLight);
    fill.setColorAt(1.0, kShieldDark);
    p.setBrush(fill);
    p.setPen(QPen(QColor(0xf4, 0xf8, 0xff), box.width() * 0.045, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(shield);

    // A lighter left half gives the shield some relief.
    p.setClipPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawRect(QRectF(box.left(), box.top(), box.width() / 2, box.height()));
    p.setClipping(false);

    drawVirus(p, QPointF(box.center().x(), box.top() + box.height() * 0.45), box.width() * 0.33);
    p.restore();
}

// An image of the given size in device-independent pixels, `scale` device pixels to each.
QImage blankImage(int width, int height, int scale)
{
    return QImage(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
}

// The drawings below work in device-independent pixels; a 2x image is the same drawing
// with every coordinate, pen and font doubled.
void scalePainter(QPainter &p, int scale)
{
    if (scale != 1)
        p.scale(scale, scale);
}

// The icon drawn on a 128-pixel canvas, scaled to `pixels` square: at 128 and 256 the same
// images as the window icon and its 2x twin.
QImage makeIcon(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (pixels != 128)
        p.scale(pixels / 128.0, pixels / 128.0);
    drawEmblem(p, QRectF(6, 4, 116, 120));
    return image;
}

// The sizes desktops look for in the hicolor theme.
const int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// A bell-shaped epidemic curve across the banner's lower part.
QPainterPath curvePath(qreal width, qreal baseline, qreal peakX, qreal peakHeight, qreal spread)
{
    QPainterPath path;
    path.moveTo(0, baseline);
    for (int x = 0; x <= int(width); x += 4) {
        const qreal d = (x - peakX) / spread;
        path.lineTo(x, baseline - peakHeight * qExp(-d * d));
    }
    path.lineTo(width, baseline);
    path.closeSubpath();
    return path;
}

QFont titleFont(qreal pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qRound(pixelSize));
    return font;
}

QImage makeTitle(int scale)
{
    const int width = 640, height = 155;
    QImage image = blankImage(width, height, scale);
    QPainter p(&image);
    scalePainter(p, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0.0, kBannerLeft);
    background.setColorAt(1.0, kBannerRight);
    p.fillRect(QRect(0, 0, width, height), background);

    // A faint chart grid.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int x = 20; x < width; x += 40)
        p.drawLine(x, 0, x, height);
    for (int y = 15; y < height; y += 25)
        p.drawLine(0, y, width, y);

    // Without measures the curve peaks high; with them it stays low and long.
    p.setPen(QPen(QColor(0xff, 0x7a, 0x66, 200), 2));
    p.setBrush(QColor(0xff, 0x6b, 0x5b, 70));
    p.drawPath(curvePath(width, height, 250, 118, 55));
    p.setPen(QPen(QColor(0x7d, 0xe3, 0xa8, 220), 2));
    p.setBrush(QColor(0x5c, 0xd6, 0x8f, 60));
    p.drawPath(curvePath(width, height, 380, 42, 150));

    // The label crops a few pixels at the top and bottom: keep everything inside.
    drawEmblem(p, QRectF(22, 22, 100, 108));

    const QString lines[] = {QStringLiteral("Среда полуэмпирического моделирования"),
                             QStringLiteral("распространения COVID-19")};
    const qreal left = 140, right = width - 16;
    qreal size = 30;
    while (size > 10 && QFontMetricsF(titleFont(size)).horizontalAdvance(lines[0]) > right - left)
        size -= 0.5;
    const QFont font = titleFont(size);
    const QFontMetricsF metrics(font);

    QFont caption(QStringLiteral("DejaVu Sans"));
    caption.setPixelSize(13);
    caption.setBold(true);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    const QFontMetricsF captionMetrics(caption);

    const qreal lineHeight = metrics.height() * 1.05;
    const qreal blockHeight = captionMetrics.height() + 6 + 2 * lineHeight;
    qreal y = (height - blockHeight) / 2;

    p.setFont(caption);
    p.setPen(QColor(0x9f, 0xe6, 0xe0));
    p.drawText(QPointF(left + 2, y + captionMetrics.ascent()), QStringLiteral("MIRELTA"));
    y += captionMetrics.height() + 6;

    p.setFont(font);
    for (const QString &line : lines) {
        const QPointF at(left, y + metrics.ascent());
        p.setPen(QColor(0, 0, 0, 110));
        p.drawText(at + QPointF(1.5, 1.5), line);
        p.setPen(QColor(0xff, 0xff, 0xff));
        p.drawText(at, line);
        y += lineHeight;
    }

    // Underline the second line's end, where COVID-19 stands.
    const qreal underlineY = y - lineHeight + metrics.ascent() + 6;
    p.setPen(QPen(kVirusLight, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(left + 1, underlineY),
               QPointF(left + metrics.horizontalAdvance(lines[1]), underlineY));
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString family = QFontInfo(titleFont(20)).family();
    if (!family.startsWith(QLatin1String("DejaVu")))
        std::fprintf(stderr, "warning: DejaVu Sans not found, drawing with %s\n", qPrintable(family));

    QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = save(makeIcon(128), out.filePath(QStringLiteral("icon.png")))
              && save(makeTitle(1), out.filePath(QStringLiteral("title.png")))
              && save(makeIcon(256), out.filePath(QStringLiteral("icon@2x.png")))
              && save(makeTitle(2), out.filePath(QStringLiteral("title@2x.png")));
    if (ok && !out.mkpath(QStringLiteral("hicolor"))) {
        std::fprintf(stderr, "cannot create %s/hicolor\n", argv[1]);
        ok = false;
    }
    for (const int pixels : kThemeIconSizes) {
        ok = ok && save(makeIcon(pixels),
                        out.filePath(QStringLiteral("hicolor/mirelta-%1.png").arg(pixels)));
    }
    return ok ? 0 : 1;
}
