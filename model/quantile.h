#pragma once

// The q-quantile (0 <= q <= 1) of values by linear interpolation between order statistics,
// the common default of numerical libraries: h = (n - 1) q, x[floor h] + (h - floor h) *
// (x[floor h + 1] - x[floor h]) over the sorted values. n >= 1. Reorders `values`.
double quantile(double *values, int n, double q);
