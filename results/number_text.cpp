/*
 * Turns numbers into Russian text, both for display and for speech. The grouped, spoken and short
 * forms all pass through one formatter, so separators, sign and rounding follow the same rules in
 * each. The search for the fewest decimals divides by the same unit as the short form, so its
 * result can be passed straight on as that form's decimals.
 */
#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double unitOf(Magnitude magnitude)
{
    switch (magnitude) {
    case Magnitude::Thousands:
        return 1e3;
    case Magnitude::Millions:
        return 1e6;
    case Magnitude::Units:
        break;
    }
    return 1;
}

// 'f' formatting of the C locale never falls back to an exponent; the digits are then
// regrouped and the point becomes a comma. A value that rounds to zero loses its sign.
QString russianNumber(double value, int decimals, bool grouped)
{
    // Infinity and NaN give an empty string, not a word among the digits.
    if (!std::isfinite(value))
        return QString();
    const QString digits = QString::number(std::fabs(value), 'f', decimals);
    const int point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);

    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 2);
    for (int i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: in 1234567 a space goes before index 1 (six left) and
        // index 4 (three left), giving "1 234 567".
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0)
            text += QChar(kGroupSpace);
        text += whole[i];
    }
    if (point >= 0)
        text += QLatin1Char(',') + digits.mid(point + 1);

    // Looks at the rounded digits, not the value: -0.4 with no decimals has become "0" and must
    // not get a minus.
    const bool zero = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('.');
    });
    if (value < 0 && !zero)
        text.prepend(QChar(u'\u2212'));
    return text;
}

} // namespace

QString groupedNumber(double value, int decimals)
{
    return russianNumber(value, decimals, true);
}

QString spokenNumber(double value, int decimals)
{
    return russianNumber(value, decimals, false);
}

QString shortNumber(double value, Magnitude magnitude, int decimals)
{
    if (value == 0 || magnitude == Magnitude::Units)
        return groupedNumber(value, value == 0 ? 0 : decimals);
    const QString unit = magnitude == Magnitude::Thousands ? QStringLiteral("тыс.")
                                                           : QStringLiteral("млн");
    return groupedNumber(value / unitOf(magnitude), decimals) + QChar(kGroupSpace) + unit;
}

// Tries each count of decimals from 0 up, so the first that fits is the fewest: 2500000 in
// millions is 2.5, not whole, then 25 at one decimal, so 1. An empty list gives 0.
int decimalsFor(const QVector<double> &values, Magnitude magnitude, int maxDecimals)
{
    const double unit = unitOf(magnitude);
    for (int decimals = 0; decimals <= maxDecimals; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        bool exact = true;
        for (double value : values) {
            const double scaled = value / unit * scale;
            // Ticks are multiples of a step in floating point: allow for its rounding only.
            if (std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::fabs(scaled))) {
                exact = false;
                break;
            }
        }
        if (exact)
            return decimals;
    }
    return -1;
}

QString nounFor(long long n, const CountedNoun &noun)
{
    const long long lastTwo = std::llabs(n) % 100;
    const long long last = lastTwo % 10;
    const char *form = noun.many;
    // 11 to 14 keep the "many" form whatever their last digit: 112 takes it, while 122 takes
    // "few".
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            form = noun.one;
        else if (last >= 2 && last <= 4)
            form = noun.few;
    }
    return QString::fromUtf8(form);
}

QString spokenCount(double value, const CountedNoun &noun)
{
    // Rounded once for both parts, so number and noun agree: 1.6 gives 2 and its "few" form, where
    // the cast alone would cut it to 1.
    const double whole = std::round(value);
    return spokenNumber(whole) + QLatin1Char(' ') + nounFor(static_cast<long long>(whole), noun);
}
