#pragma once

#include <QString>
#include <QVector>

// Numbers as a Russian reader writes them: digits grouped in threes by a no-break space,
// a decimal comma, a real minus sign, and never an exponent, however large the value.

// The no-break space between groups of digits and before a unit.
constexpr char16_t kGroupSpace = u'\u00a0';

// "100 000", "0,5", "1 234,25": the value rounded to `decimals` places, which all show.
QString groupedNumber(double value, int decimals = 0);

// The same without grouping, as screen readers read whole numbers best: "100000", "0,5".
QString spokenNumber(double value, int decimals = 0);

// The short forms of large counts: "800 тыс.", "2,5 млн". Zero stays a plain "0".
enum class Magnitude { Units, Thousands, Millions };
QString shortNumber(double value, Magnitude magnitude, int decimals = 0);

// The fewest decimals, at most maxDecimals, that write every one of the values exactly in
// the given magnitude; -1 when even maxDecimals would round one of them.
int decimalsFor(const QVector<double> &values, Magnitude magnitude, int maxDecimals);
