#pragma once

// What each plot's readout must say at its k-th point (column, interval), written from the
// run's series with the tests' own spelling of Russian numbers, so that a slip in the
// program's formatting or lookup shows.

#include "plot_items.h"
#include "simulation.h"

#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace expected {

// U+00A0, between groups of digits and before a unit.
inline const std::string kNbsp = "\u00a0";

// Whole counts: "3 120" for the eye, "3120" for the ear.
inline std::string count(double value, bool spoken)
{
    const std::string digits = std::to_string(std::llround(value));
    if (spoken)
        return digits;
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += kNbsp;
        out += digits[i];
    }
    return out;
}

// Levels: two decimals with a comma, more for a small value's first significant digit.
inline std::string level(double value)
{
    int decimals = 2;
    while (value != 0 && decimals < 6 && std::fabs(value) * std::pow(10.0, decimals) < 1)
        ++decimals;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    for (char &c : out)
        if (c == '.')
            c = ',';
    return out;
}

// The form of a counted noun: one (1, 21), few (2–4, 22–24) or many (0, 5–20, 11–14).
inline std::string form(long long n, const char *one, const char *few, const char *many)
{
    n = std::llabs(n);
    if (n % 100 >= 11 && n % 100 <= 14)
        return many;
    if (n % 10 == 1)
        return one;
    if (n % 10 >= 2 && n % 10 <= 4)
        return few;
    return many;
}

// A point of the time axis: day ceil(x), the hour of that day it ends at; spoken, the hours
// as a word ("12 часов", "24 часа").
inline std::string heading(double x, bool spoken = false)
{
    const long long day = std::llround(std::ceil(x));
    const long long hour = std::llround((x - double(day - 1)) * 24);
    return "День " + std::to_string(day) + ", " + std::to_string(hour) + " "
           + (spoken ? form(hour, "час", "часа", "часов") : std::string("ч"));
}

// Spoken, the unit is a word in the number's plural form: 2, 3, 4, 22… человека, else человек.
inline std::string people(const char *name, double value, bool spoken)
{
    const std::string number = std::string(name) + " " + count(value, spoken);
    if (!spoken)
        return number + kNbsp + "чел.";
    return number + " " + form(std::llround(value), "человек", "человека", "человек");
}

// Occupied beds: spoken, the count of beds says its own noun ("занято 301 койкоместо").
inline std::string beds(double value, bool spoken)
{
    if (!spoken)
        return people("занято койкомест", value, false);
    return "занято " + count(value, true) + " "
           + form(std::llround(value), "койкоместо", "койкоместа", "койкомест");
}

// Spoken, conventional units go unsaid.
inline std::string units(const char *name, double value, bool spoken)
{
    return std::string(name) + " " + level(value) + (spoken ? "" : kNbsp + "у.е.");
}

// One plot: how many places its cursor can stand on, where on the time axis the k-th is,
// and the readout there (spoken: whole numbers ungrouped).
struct PlotReadoutCase
{
    const char *name;
    PlotOf plot;
    int (*count)(const ResultSeries &);
    double (*x)(const ResultSeries &, int k);
    std::string (*text)(const ResultSeries &, int k, bool spoken);
};

inline void PrintTo(const PlotReadoutCase &c, std::ostream *os) { *os << c.name; }

inline const PlotReadoutCase kPlotReadouts[] = {
    {"totalPlot", totalPlot(), [](const ResultSeries &s) { return s.infected.size(); },
     [](const ResultSeries &s, int k) { return s.infected[k].x(); },
     [](const ResultSeries &s, int k, bool spoken) {
         return heading(s.infected[k].x(), spoken) + ": "
                + people("заражённые", s.infected[k].y(), spoken)
                + ", " + people("незаражённые", s.uninfected[k].y(), spoken) + ", "
                + people("погибшие", s.dead[k].y(), spoken);
     }},
    {"illPlot", illPlot(), [](const ResultSeries &s) { return s.healthyBars.size(); },
     [](const ResultSeries &, int k) { return double(k); },
     [](const ResultSeries &s, int k, bool spoken) {
         // column k is the state after step k, the point x of that step on the curves;
         // spoken, the columns count from 1
         return heading(s.infected[k].x(), spoken) + " (столбец "
                + std::to_string(spoken ? k + 1 : k) + "): "
                + people("инкубационный период", s.incubationBars[k], spoken) + ", "
                + people("активно болеющие", s.activeBars[k], spoken) + ", "
                + people("терминальная стадия", s.terminalBars[k], spoken) + ", "
                + people("здоровые", s.healthyBars[k], spoken);
     }},
    {"diePlot", diePlot(), [](const ResultSeries &s) { return s.deathsPerDay.size(); },
     [](const ResultSeries &, int k) { return 2.0 * k + 1; },
     [](const ResultSeries &s, int k, bool spoken) {
         // spoken, the days the entry covers as the points name them, and its two days
         if (spoken)
             return "Дни " + std::to_string(2 * k + 1) + "–" + std::to_string(2 * k + 2) + ": "
                    + people("погибло за два дня", s.deathsPerDay[k], true) + ", "
                    + people("выздоровело за два дня", s.recoveriesPerDay[k], true);
         return "Дни " + std::to_string(2 * k) + "–" + std::to_string(2 * k + 2) + ": "
                + people("погибло за день", s.deathsPerDay[k], false) + ", "
                + people("выздоровело за день", s.recoveriesPerDay[k], false);
     }},
    {"hospitalPlot", hospitalPlot(), [](const ResultSeries &s) { return s.occupiedBeds.size(); },
     [](const ResultSeries &s, int k) { return s.occupiedBeds[k].x(); },
     [](const ResultSeries &s, int k, bool spoken) {
         return heading(s.occupiedBeds[k].x(), spoken) + ": " + beds(s.occupiedBeds[k].y(), spoken);
     }},
    {"sitPlot", sitPlot(), [](const ResultSeries &s) { return s.infectiousness.size(); },
     [](const ResultSeries &s, int k) { return s.infectiousness[k].x(); },
     [](const ResultSeries &s, int k, bool spoken) {
         // two six-hour periods per step, the panic once per step
         return heading(s.infectiousness[k].x(), spoken) + ": "
                + units("заразность окружения", s.infectiousness[k].y(), spoken) + ", "
                + units("паника", s.panic[k / 2].y(), spoken) + ", "
                + units("социальная активность", s.activity[k].y(), spoken);
     }},
};

// Home, then Right three times on a focused plot, checking the cursor after each key with
// expectAt(k, key) for the k-th place.
template <class ExpectAt>
void walkFromHome(QWidget *canvas, ExpectAt expectAt)
{
    QTest::keyClick(canvas, Qt::Key_Home);
    expectAt(0, "Home");
    for (int k = 1; k <= 3; ++k) {
        QTest::keyClick(canvas, Qt::Key_Right);
        expectAt(k, "Right");
    }
}

} // namespace expected
