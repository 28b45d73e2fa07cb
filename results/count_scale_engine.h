#pragma once

#include <qwt_scale_engine.h>

// The scale of an axis that counts people: never below 0, and no tick between two whole
// people, whatever the range (a run of zeros, a deep zoom). Qwt's linear scale otherwise.
class CountScaleEngine : public QwtLinearScaleEngine
{
public:
    void autoScale(int maxNumSteps, double &x1, double &x2, double &stepSize) const override;
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;
};
