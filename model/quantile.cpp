#include "quantile.h"

#include <algorithm>
#include <cmath>

double quantile(double *values, int n, double q)
{
    const double h = (n - 1) * q;
    const double below = std::floor(h);
    const int i = std::min(static_cast<int>(below), n - 1);
    // Selection instead of a sort: the ensemble asks for three quantiles of every point of
    // up to a thousand runs, and each is then linear in n.
    std::nth_element(values, values + i, values + n);
    const double low = values[i];
    const double fraction = h - below;
    if (fraction <= 0.0 || i + 1 >= n)
        return low;
    // nth_element leaves only larger or equal values after i: the next order statistic is
    // their least.
    const double high = *std::min_element(values + i + 1, values + n);
    return low + fraction * (high - low);
}
