#pragma once

#include "number_text.h"

#include <qwt_scale_draw.h>

// Tick labels in Russian notation ("100 000", "0,5", never "1e+05"), all of one axis in one
// form with the same decimals, no two alike. An axis given a limit switches to the short forms
// ("800 тыс.", "2,5 млн") once a full label would be longer than that many characters.
class NumberScaleDraw : public QwtScaleDraw
{
public:
    // fullLabelLimit 0: full numbers whatever their length.
    explicit NumberScaleDraw(int fullLabelLimit = 0);

    QwtText label(double value) const override;

    // How the ticks of the current scale division are written.
    struct Form
    {
        Magnitude magnitude = Magnitude::Units;
        int decimals = 0;
    };
    Form form() const;

private:
    int fullLabelLimit;
};
