// The table that "Копировать данные" puts on the clipboard: a header of "День" and the
// legend names, one row per place on the time axis, numbers with a decimal comma and no
// grouping whatever the locale, and empty cells where a series has no point.

#include "data_table.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Compares the output of tableNumber() and dataTable() character by character, tabs and line feeds
// included, with text written out by hand. The first turns one double into the text of a cell; the
// second takes named lists of points and merges their x values into rows, with a column for each
// list. The cases go from single numbers through lists of equal and unequal length to no lists at
// all. One test changes the process-wide default locale and has to put it back.
std::string str(const QString &s) { return s.toStdString(); }

struct NumberCase
{
    const char *name;
    double value;
    const char *text;
};

// Found by argument-dependent lookup, so it must stay in the namespace of NumberCase; without it a
// failure would print the struct as raw bytes.
void PrintTo(const NumberCase &c, std::ostream *out) { *out << c.name; }

class TableNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(TableNumber, HasADecimalCommaAndNoGrouping)
{
    EXPECT_EQ(str(tableNumber(GetParam().value)), GetParam().text);
}

// The edges of the format: negative zero loses its sign, 1e-12 vanishes at ten decimals and leaves
// a plain "0", and a NaN gives an empty cell instead of a word.
INSTANTIATE_TEST_SUITE_P(
    Values, TableNumber,
    ::testing::Values(NumberCase{"Zero", 0, "0"}, NumberCase{"NegativeZero", -0.0, "0"},
                      NumberCase{"Count", 12004, "12004"},
                      NumberCase{"LargestCity", 25000000, "25000000"},
                      NumberCase{"Quarter", 0.25, "0,25"}, NumberCase{"Half", 2.5, "2,5"},
                      NumberCase{"Negative", -3.5, "-3,5"},
                      // The binary sum 0.30000000000000004 is not the reader's business.
                      NumberCase{"RoundingNoise", 0.1 + 0.2, "0,3"},
                      NumberCase{"SmallLevel", 0.0001234, "0,0001234"},
                      NumberCase{"BelowTenDecimals", 1e-12, "0"},
                      NumberCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), ""}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

TEST(DataTable, StartsWithTheHeaderOfDayAndTheNames)
{
    // Both lists have a point at 0.5, so the table also has a data row; section 0 to 0 cuts out
    // the header line alone.
    const QString table = dataTable({{QStringLiteral("Заражённые"), {{0.5, 1}}},
                                     {QStringLiteral("Погибшие"), {{0.5, 2}}}});
    EXPECT_EQ(str(table.section(QLatin1Char('\n'), 0, 0)), "День\tЗаражённые\tПогибшие");
}

TEST(DataTable, HasOneRowPerPointInOrder)
{
    const QString table = dataTable(
        {{QStringLiteral("A"), {{0.5, 100}, {1, 1234567}, {2.5, 0.125}}},
         {QStringLiteral("B"), {{0.5, 3}, {1, 4}, {2.5, 5}}}});
    EXPECT_EQ(str(table), "День\tA\tB\n"
                          "0,5\t100\t3\n"
                          "1\t1234567\t4\n"
                          "2,5\t0,125\t5\n");
}

TEST(DataTable, LeavesACellEmptyWhereASeriesHasNoPoint)
{
    // Levels of the six-hour periods beside the panic, once per step.
    const QString table = dataTable({{QStringLiteral("Заразность окружения"),
                                      {{0.25, 0.5}, {0.5, 0.75}, {0.75, 1}, {1, 1.25}}},
                                     {QStringLiteral("Паника"), {{0.5, 0.03}, {1, 0.06}}}});
    // Panic has points at 0.5 and 1 but none at 0.25 and 0.75. Those two rows still end in a tab,
    // so each row keeps three columns when pasted.
    EXPECT_EQ(str(table), "День\tЗаразность окружения\tПаника\n"
                          "0,25\t0,5\t\n"
                          "0,5\t0,75\t0,03\n"
                          "0,75\t1\t\n"
                          "1\t1,25\t0,06\n");
}

TEST(DataTable, ListsTheLongerPreviousRunToItsEnd)
{
    const QString table =
        dataTable({{QStringLiteral("Погибшие"), {{0.5, 1}, {1, 2}}},
                   {QStringLiteral("Погибшие (предыдущий запуск)"), {{0.5, 7}, {1, 8}, {1.5, 9}}}});
    // Day 1.5 exists in the previous run alone, so the empty cell lies in the middle and shows as
    // two tabs in a row.
    EXPECT_EQ(str(table), "День\tПогибшие\tПогибшие (предыдущий запуск)\n"
                          "0,5\t1\t7\n"
                          "1\t2\t8\n"
                          "1,5\t\t9\n");
}

TEST(DataTable, ListsTheLongerCurrentRunToItsEnd)
{
    const QString table =
        dataTable({{QStringLiteral("A"), {{0, 1}, {2, 2}, {4, 3}}},
                   {QStringLiteral("A (предыдущий запуск)"), {{0, 5}}}});
    EXPECT_EQ(str(table), "День\tA\tA (предыдущий запуск)\n"
                          "0\t1\t5\n"
                          "2\t2\t\n"
                          "4\t3\t\n");
}

TEST(DataTable, PutsPointsAtTheSamePlaceInOneRow)
{
    // The same day reached by two sums of binary fractions.
    const QString table = dataTable({{QStringLiteral("A"), {{0.1 + 0.2, 1}}},
                                     {QStringLiteral("B"), {{0.3, 2}}}});
    // 0.1 + 0.2 is 0.30000000000000004, which is not equal to 0.3. Matching days by exact
    // comparison would give two rows that both read "0,3".
    EXPECT_EQ(str(table), "День\tA\tB\n0,3\t1\t2\n");
}

TEST(DataTable, OfNoSeriesIsTheHeaderAlone)
{
    // Two kinds of nothing: no series leaves just the day column, while a series without points
    // still gets its name in the header.
    EXPECT_EQ(str(dataTable({})), "День\n");
    EXPECT_EQ(str(dataTable({{QStringLiteral("A"), {}}})), "День\tA\n");
}

TEST(DataTable, IsTheSameInAGroupingLocale)
{
    // A default-constructed QLocale takes the current default, so it has to be made before the
    // first setDefault.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = dataTable({{QStringLiteral("A"), {{1000.5, 1234567.25}}}});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = dataTable({{QStringLiteral("A"), {{1000.5, 1234567.25}}}});
    // The default locale belongs to the whole process; left changed, it could alter the tests that
    // run afterwards.
    QLocale::setDefault(before);
    // German grouping would write 1.234.567,25 and American 1,234,567.25; the table must show
    // neither.
    EXPECT_EQ(str(german), "День\tA\n1000,5\t1234567,25\n");
    EXPECT_EQ(german, english);
}

} // namespace
