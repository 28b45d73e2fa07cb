#include "readout.h"

#include "number_text.h"

#include <QStringList>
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

// How a series reads aloud where its legend title does not: the words before its value and
// the noun it counts. Every other series counted in people says its title, then
// "N человек"; levels say their title and the value alone.
struct SpokenSeries
{
    const char *title;  // the legend title inside a sentence
    const char *before; // said before the value instead
    const CountedNoun *noun;
};
constexpr SpokenSeries kSpokenSeries[] = {
    {"занято койкомест", "занято", &nouns::beds},
};

const SpokenSeries *spokenSeriesOf(const QString &title)
{
    for (const SpokenSeries &series : kSpokenSeries)
        if (title == QString::fromUtf8(series.title))
            return &series;
    return nullptr;
}

// A daily series' "за день" as long as its places really are: "погибло за два дня".
QString overPlace(const QString &title, int days)
{
    const QString perDay = QStringLiteral(" за день");
    if (days < 2 || !title.endsWith(perDay))
        return title;
    const QString span = days == 2 ? QStringLiteral("два дня")
                                   : spokenCount(days, nouns::days);
    return title.left(title.size() - perDay.size()) + QStringLiteral(" за ") + span;
}

} // namespace

QString Readout::previousRunSuffix()
{
    return QStringLiteral(" (предыдущий запуск)");
}

QString Readout::previousRunSeries(const QString &name)
{
    // The stage chart's run before is one line of its own, "болеющие, предыдущий запуск".
    for (const QString &mark : {previousRunSuffix(), QStringLiteral(", предыдущий запуск")})
        if (name.endsWith(mark, Qt::CaseInsensitive) && name.size() > mark.size())
            return name.left(name.size() - mark.size());
    return QString();
}

QString Readout::text(bool wrappable) const
{
    if (isEmpty())
        return QString();
    // Inside the heading and inside one value ("активно болеющие 3 120 чел.") a line of a
    // wrapped label must not break.
    const auto keepTogether = [wrappable](QString words) {
        return wrappable ? words.replace(QLatin1Char(' '), QChar(kGroupSpace)) : words;
    };
    const auto number = [this](double value) {
        const int decimals = fractions ? decimalsOf(value) : 0;
        const double shownValue = fractions ? value : double(qRound64(value));
        return groupedNumber(shownValue, decimals);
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
        if (!unit.isEmpty())
            entry += QChar(kGroupSpace) + unit;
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
    return spokenCount(count, nouns::people);
}

QString Readout::spokenUnitName(const QString &unit)
{
    const QString plain = unit.toLower();
    if (plain == QStringLiteral("чел."))
        return QStringLiteral("число человек");
    if (plain == QStringLiteral("у.е."))
        return QStringLiteral("условные единицы");
    return unit;
}

QString Readout::spokenEntry(const QString &name, double value, bool withUnit) const
{
    const double said = fractions ? value : double(qRound64(value));
    const QString number = spokenNumber(said, fractions ? decimalsOf(value) : 0);
    const QString title = overPlace(name, daysPerPlace);
    if (const SpokenSeries *series = spokenSeriesOf(title))
        return QString::fromUtf8(series->before) + QLatin1Char(' ') + number + QLatin1Char(' ')
               + nounFor(qRound64(said), *series->noun);
    QString entry = title + QLatin1Char(' ') + number;
    // "чел." in words; the levels' "у.е." reads badly as letters and goes unsaid (the
    // plot's summary says the values are conventional units).
    if (withUnit && unit == QStringLiteral("чел."))
        entry += QLatin1Char(' ') + nounFor(qRound64(said), nouns::people);
    return entry;
}

QString Readout::spokenRange(const Entry &entry) const
{
    if (!entry.ranged)
        return QString();
    const auto said = [this](double value) {
        return spokenNumber(fractions ? value : double(qRound64(value)),
                            fractions ? decimalsOf(value) : 0);
    };
    return QStringLiteral(" (90 процентов запусков: от %1 до %2)").arg(said(entry.low), said(entry.high));
}

QString Readout::shown() const
{
    return text(false);
}

QString Readout::wrappable() const
{
    return text(true);
}

QString Readout::spoken() const
{
    if (isEmpty() && previousRunEndDay <= 0)
        return QString();
    QStringList now;
    QStringList before;
    for (const Entry &entry : entries) {
        if (const QString series = previousRunSeries(entry.name); !series.isEmpty())
            before.append(spokenEntry(series, entry.value, false));
        else
            now.append(spokenEntry(entry.name, entry.value, true) + spokenRange(entry));
    }
    QString line = (spokenHeading.isEmpty() ? heading : spokenHeading) + QStringLiteral(": ")
                   + now.join(QStringLiteral(", "));
    // The run before comes once, after all of this run's values.
    QString previous;
    if (!before.isEmpty())
        previous = QStringLiteral("предыдущий запуск: ") + before.join(QStringLiteral(", "));
    else if (previousRunEndDay > 0)
        previous = QStringLiteral("предыдущий запуск закончился на дне %1")
                       .arg(spokenNumber(double(previousRunEndDay)));
    if (!previous.isEmpty())
        line += (now.isEmpty() ? QString() : QStringLiteral("; ")) + previous;
    return line;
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

QString Readout::spokenPointHeading(double x)
{
    const long long day = dayOf(x);
    const long long hour = std::llround((x - double(day - 1)) * 24);
    return QStringLiteral("День %1, %2 %3")
        .arg(spokenNumber(double(day)))
        .arg(hour)
        .arg(nounFor(hour, nouns::hours));
}

double Readout::stepX(int step)
{
    return 2.0 * (step / 2) + 0.5 * (step % 2 + 1);
}

QString Readout::columnHeading(int column)
{
    return pointHeading(stepX(column)) + QStringLiteral(" (столбец %1)").arg(column);
}

QString Readout::spokenColumnHeading(int column)
{
    return spokenPointHeading(stepX(column)) + QStringLiteral(" (столбец %1)").arg(column + 1);
}

QString Readout::intervalHeading(double from, double to)
{
    return QStringLiteral("Дни %1–%2").arg(spokenNumber(from), spokenNumber(to));
}

QString Readout::spokenIntervalHeading(double from, double to)
{
    // The first day whose points the interval holds: the points of day d lie in (d - 1, d].
    const long long first = dayOf(from + 0.5);
    const long long last = dayOf(to);
    if (first >= last)
        return QStringLiteral("День %1").arg(spokenNumber(double(last)));
    return QStringLiteral("Дни %1–%2").arg(spokenNumber(double(first)), spokenNumber(double(last)));
}
