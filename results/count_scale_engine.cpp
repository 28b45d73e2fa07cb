#include "count_scale_engine.h"

#include <qwt_interval.h>
#include <qwt_scale_div.h>

#include <algorithm>
#include <cmath>

void CountScaleEngine::autoScale(int maxNumSteps, double &x1, double &x2, double &stepSize) const
{
    QwtLinearScaleEngine::autoScale(maxNumSteps, x1, x2, stepSize);
    // Qwt centres a range of one value on it: a run of zeros got −0,5…0,5.
    const bool inverted = x1 > x2;
    double low = std::min(x1, x2);
    double high = std::max(x1, x2);
    low = std::max(low, 0.0);
    high = std::max(high, low + 1);
    stepSize = std::max(std::fabs(stepSize), 1.0);
    x1 = inverted ? high : low;
    x2 = inverted ? low : high;
}

QwtScaleDiv CountScaleEngine::divideScale(double x1, double x2, int maxMajorSteps,
                                          int maxMinorSteps, double stepSize) const
{
    const QwtInterval range = QwtInterval(x1, x2).normalized();
    if (stepSize == 0.0)
        stepSize = divideInterval(range.width(), std::max(maxMajorSteps, 1));
    if (std::fabs(stepSize) <= 1.0) {
        // Whole people only: one person a step, and nothing between.
        stepSize = stepSize < 0 ? -1.0 : 1.0;
        maxMinorSteps = 0;
    }
    return QwtLinearScaleEngine::divideScale(x1, x2, maxMajorSteps, maxMinorSteps, stepSize);
}
