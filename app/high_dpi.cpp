#include "high_dpi.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>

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

void enableHighDpiScaling()
{
    if (wantsHighDpiScaling(QProcessEnvironment::systemEnvironment()))
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Pixmaps keep their device pixel ratio, so the 2x images are drawn at their own size.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
    // 1.25x and 1.5x screens keep their own factor: rounded to 1, fonts would grow while the
    // fixed sizes stay, and the form would cut its texts. QT_SCALE_FACTOR_ROUNDING_POLICY,
    // when set, still wins (Qt reads it before this setting).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}
