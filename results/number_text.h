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

// A Russian noun in the three forms a count takes: "1 час", "3 часа", "5 часов".
struct CountedNoun
{
    const char *one;  // 1, 21, 101
    const char *few;  // 2–4, 22–24, but not 12–14
    const char *many; // 0, 5–20, 25–30, 111–114
};

namespace nouns {
constexpr CountedNoun people{"человек", "человека", "человек"};
constexpr CountedNoun beds{"койкоместо", "койкоместа", "койкомест"};
constexpr CountedNoun hours{"час", "часа", "часов"};
constexpr CountedNoun days{"день", "дня", "дней"};
constexpr CountedNoun rows{"строка", "строки", "строк"};
} // namespace nouns

// The form of `noun` that follows the whole number n.
QString nounFor(long long n, const CountedNoun &noun);
// The count rounded to a whole, ungrouped as spoken, with its noun: "301 койкоместо".
QString spokenCount(double value, const CountedNoun &noun);
