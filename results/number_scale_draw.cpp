#include "number_scale_draw.h"

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {

// More decimals than this mean the user has magnified far below one count (or one
// hundredth of a unit); the labels then round.
constexpr int kMostFullDecimals = 6;
constexpr int kMostShortDecimals = 2;
// Two ticks that still write alike get more decimals, up to this many.
constexpr int kMostDistinctDecimals = 12;

int longestLabel(const QVector<double> &ticks, NumberScaleDraw::Form form)
{
    int longest = 0;
    for (double tick : ticks)
        longest = std::max(longest, int(shortNumber(tick, form.magnitude, form.decimals).size()));
    return longest;
}

// Whether no two of the ticks are written alike.
bool distinct(const QVector<double> &ticks, NumberScaleDraw::Form form)
{
    QStringList labels;
    for (double tick : ticks)
        labels.append(shortNumber(tick, form.magnitude, form.decimals));
    labels.sort();
    return std::adjacent_find(labels.begin(), labels.end()) == labels.end();
}

} // namespace

NumberScaleDraw::NumberScaleDraw(int fullLabelLimit) : fullLabelLimit(fullLabelLimit) {}

NumberScaleDraw::Form NumberScaleDraw::form() const
{
    // The labels drawn: the major ticks inside the scale.
    QVector<double> ticks;
    const QwtScaleDiv &div = scaleDiv();
    for (double tick : div.ticks(QwtScaleDiv::MajorTick))
        if (div.contains(tick))
            ticks.append(tick);

    Form full;
    const int fullDecimals =
        decimalsFor(ticks, Magnitude::Units, kMostFullDecimals);
    full.decimals = fullDecimals < 0 ? kMostFullDecimals : fullDecimals;
    while (full.decimals < kMostDistinctDecimals && !distinct(ticks, full))
        ++full.decimals;
    if (fullLabelLimit <= 0 || longestLabel(ticks, full) <= fullLabelLimit)
        return full;

    // The short form with the shorter labels; millions on a tie.
    Form best = full;
    int bestLength = longestLabel(ticks, full);
    for (Magnitude magnitude : {Magnitude::Millions, Magnitude::Thousands}) {
        const int decimals =
            decimalsFor(ticks, magnitude, kMostShortDecimals);
        if (decimals < 0)
            continue;
        const Form candidate{magnitude, decimals};
        if (!distinct(ticks, candidate))
            continue;
        const int length = longestLabel(ticks, candidate);
        if (length < bestLength) {
            best = candidate;
            bestLength = length;
        }
    }
    return best;
}

QwtText NumberScaleDraw::label(double value) const
{
    const Form f = form();
    return QwtText(shortNumber(value, f.magnitude, f.decimals));
}
