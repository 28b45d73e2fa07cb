// Quantiles by linear interpolation between order statistics, against values worked out by
// hand: h = (n - 1) q, then x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]).
#include "quantile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

struct QuantileCase
{
    const char *name;
    std::vector<double> values; // in no particular order
    double q;
    double expected;
};

const QuantileCase kCases[] = {
    // n = 1: every quantile is the one value.
    {"one value, q 0", {7}, 0.0, 7},
    {"one value, q 0.05", {7}, 0.05, 7},
    {"one value, q 0.5", {7}, 0.5, 7},
    {"one value, q 1", {7}, 1.0, 7},
    // n = 2: h = q.
    {"two, q 0.05", {2, 0}, 0.05, 0.1},
    {"two, q 0.5", {2, 0}, 0.5, 1},
    {"two, q 0.95", {2, 0}, 0.95, 1.9},
    // Odd n = 3, sorted 1 2 3: h = 2q.
    {"odd, q 0", {3, 1, 2}, 0.0, 1},
    {"odd, q 0.05", {3, 1, 2}, 0.05, 1.1},   // h 0.1
    {"odd, q 0.5", {3, 1, 2}, 0.5, 2},       // h 1, an order statistic itself
    {"odd, q 0.95", {3, 1, 2}, 0.95, 2.9},   // h 1.9
    {"odd, q 1", {3, 1, 2}, 1.0, 3},
    // Even n = 4, sorted 10 20 30 40: h = 3q.
    {"even, q 0", {40, 10, 30, 20}, 0.0, 10},
    {"even, q 0.05", {40, 10, 30, 20}, 0.05, 11.5}, // h 0.15
    {"even, q 0.5", {40, 10, 30, 20}, 0.5, 25},     // h 1.5: halfway between the middle two
    {"even, q 0.95", {40, 10, 30, 20}, 0.95, 38.5}, // h 2.85
    {"even, q 1", {40, 10, 30, 20}, 1.0, 40},
    // Ties, sorted 1 5 5 5: between equal neighbours the value itself.
    {"ties, q 0", {5, 5, 1, 5}, 0.0, 1},
    {"ties, q 0.05", {5, 5, 1, 5}, 0.05, 1.6}, // h 0.15: 1 + 0.15 * 4
    {"ties, q 0.5", {5, 5, 1, 5}, 0.5, 5},
    {"ties, q 0.95", {5, 5, 1, 5}, 0.95, 5},
    {"ties, q 1", {5, 5, 1, 5}, 1.0, 5},
    // n = 21, 0..20 reversed: h = 20q falls on whole order statistics.
    {"21 values, q 0.05",
     {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0.05, 1},
    {"21 values, q 0.95",
     {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0.95, 19},
    // Negative values and a wide range.
    {"negative, q 0.5", {-3, 8, -1, 0, 2, -10}, 0.5, -0.5}, // sorted -10 -3 -1 0 2 8, h 2.5
    {"negative, q 0.05", {-3, 8, -1, 0, 2, -10}, 0.05, -8.25}, // h 0.25: -10 + 0.25 * 7
};

class QuantileTable : public ::testing::TestWithParam<QuantileCase>
{
};

TEST_P(QuantileTable, InterpolatesBetweenOrderStatisticsWhateverTheOrder)
{
    const QuantileCase &c = GetParam();
    std::vector<double> orders[3] = {c.values, c.values, c.values};
    std::sort(orders[1].begin(), orders[1].end());
    std::sort(orders[2].rbegin(), orders[2].rend());
    for (std::vector<double> &values : orders) {
        EXPECT_DOUBLE_EQ(quantile(values.data(), static_cast<int>(values.size()), c.q),
                         c.expected);
        // Only reordered: the same values are still there.
        std::vector<double> kept = values, given = c.values;
        std::sort(kept.begin(), kept.end());
        std::sort(given.begin(), given.end());
        EXPECT_EQ(kept, given);
    }
}

INSTANTIATE_TEST_SUITE_P(ByHand, QuantileTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QuantileCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(Quantile, RepeatedCallsOnTheSameValuesAgree)
{
    // The ensemble asks three quantiles of one column in turn: each call's reordering must
    // not disturb the next.
    std::vector<double> values = {9, 2, 7, 4, 4, 1, 8, 3, 6, 5, 0};
    const int n = static_cast<int>(values.size()); // sorted 0 1 2 3 4 4 5 6 7 8 9, h = 10q
    EXPECT_DOUBLE_EQ(quantile(values.data(), n, 0.5), 4);
    EXPECT_DOUBLE_EQ(quantile(values.data(), n, 0.05), 0.5);
    EXPECT_DOUBLE_EQ(quantile(values.data(), n, 0.95), 8.5);
    EXPECT_DOUBLE_EQ(quantile(values.data(), n, 0.5), 4);
}

} // namespace
