#include "readout.h"

#include "number_text.h"

#include <QtGlobal>

#include <cmath>
#include <cstdlib>

namespace {

// Levels keep two decimals, or as many as their first significant digit needs.
int decimalsOf(double value)
{
    int decimals = 2;
    while (decimals < 6 && value != 0 && std::fabs(value) * std::pow(10.0, decimals) < 1)
        ++decimals;
    return decimals;
}

// "человек" in the form a count of people takes ("3 человека", "5 человек", "21 человек").
QString peopleWord(double value)
{
    const long long n = std::llabs(qRound64(value));
    const long long lastTwo = n % 100;
    const long long last = n % 10;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    return few ? QStringLiteral("человека") : QStringLiteral("человек");
}

// A unit as a screen reader should say it after a spoken number: "чел." in words; the
// levels' "у.е." reads badly as letters and is dropped (the plot's summary says the values
// are conventional units).
QString spokenUnit(const QString &unit, double value)
{
    return unit == QStringLiteral("чел.") ? peopleWord(value) : QString();
}

} // namespace

QString Readout::previousRunSuffix()
{
    return QStringLiteral(" (предыдущий запуск)");
}

QString Readout::text(bool grouped, bool wrappable) const
{
    if (isEmpty())
        return QString();
    // Inside the heading and inside one value ("активно болеющие 3 120 чел.") a line of a
    // wrapped label must not break.
    const auto keepTogether = [wrappable](QString words) {
        return wrappable ? words.replace(QLatin1Char(' '), QChar(kGroupSpace)) : words;
    };
    const auto number = [&](double value) {
        const int decimals = fractions ? decimalsOf(value) : 0;
        const double shownValue = fractions ? value : double(qRound64(value));
        return grouped ? groupedNumber(shownValue, decimals) : spokenNumber(shownValue, decimals);
    };
    const QString suffix = previousRunSuffix();
    const auto entryNamed = [this](const QString &name) {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return i;
        return -1;
    };
    QString line = keepTogether(heading) + QStringLiteral(": ");
    bool first = true;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &name = entries[i].name;
        // The run before's value goes beside this run's, where there is one.
        const bool previous = name.endsWith(suffix);
        if (previous && entryNamed(name.left(name.size() - suffix.size())) >= 0)
            continue;
        if (!first)
            line += QStringLiteral(", ");
        first = false;
        QString entry = name + QLatin1Char(' ') + number(entries[i].value);
        if (grouped) {
            if (!unit.isEmpty())
                entry += QChar(kGroupSpace) + unit;
        } else if (const QString words = spokenUnit(unit, fractions ? entries[i].value
                                                                    : double(qRound64(entries[i].value)));
                   !words.isEmpty()) {
            entry += QLatin1Char(' ') + words;
        }
        if (entries[i].ranged)
            entry += QStringLiteral(" (90 % запусков: %1–%2)")
                         .arg(number(entries[i].low), number(entries[i].high));
        line += keepTogether(entry);
        if (const int before = previous ? -1 : entryNamed(name + suffix); before >= 0)
            line += QLatin1Char(' ')
                    + keepTogether(QStringLiteral("(предыдущий запуск: %1)")
                                       .arg(number(entries[before].value)));
    }
    return line;
}

QString Readout::people(double count)
{
    const double whole = double(qRound64(count));
    return spokenNumber(whole) + QLatin1Char(' ') + peopleWord(whole);
}

QString Readout::shown() const
{
    return text(true, false);
}

QString Readout::wrappable() const
{
    return text(true, true);
}

QString Readout::spoken() const
{
    return text(false, false);
}

long long Readout::dayOf(double x)
{
    return std::llround(std::ceil(x - kSamePlace));
}

QString Readout::pointHeading(double x)
{
    const long long day = dayOf(x);
    const long long hour = std::llround((x - double(day - 1)) * 24);
    return QStringLiteral("День %1, %2 ч").arg(spokenNumber(double(day))).arg(hour);
}

double Readout::stepX(int step)
{
    return 2.0 * (step / 2) + 0.5 * (step % 2 + 1);
}

QString Readout::columnHeading(int column)
{
    return pointHeading(stepX(column)) + QStringLiteral(" (столбец %1)").arg(column);
}

QString Readout::intervalHeading(double from, double to)
{
    return QStringLiteral("Дни %1–%2").arg(spokenNumber(from), spokenNumber(to));
}
