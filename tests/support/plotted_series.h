#pragma once

// The series the results window shows, read back from its plot items by their titles
// (not through the dialog's private pointers), and a member-by-member comparison.

#include "plot_items.h"
#include "simulation.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace plotted {

inline QVector<QPointF> curvePoints(const QwtPlot *plot, const char *title)
{
    QVector<QPointF> points;
    const QwtPlotCurve *curve = curveTitled(plot, QString::fromUtf8(title));
    if (!curve) {
        ADD_FAILURE() << "no curve titled " << title;
        return points;
    }
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points.append(curve->sample(int(i)));
    return points;
}

inline QList<double> histogramValues(const QwtPlot *plot, const char *title)
{
    QList<double> values;
    const QwtPlotHistogram *histogram = histogramTitled(plot, QString::fromUtf8(title));
    if (!histogram) {
        ADD_FAILURE() << "no histogram titled " << title;
        return values;
    }
    for (size_t i = 0; i < histogram->dataSize(); ++i)
        values.append(histogram->sample(int(i)).value);
    return values;
}

// One list per bar of the stacked chart, bottom to top: incubation, active, terminal, healthy.
inline QList<double> stageBar(const GraphsDialogForm &form, int bar)
{
    QList<double> values;
    const QwtPlotMultiBarChart *chart = stageChartOf(form);
    if (!chart) {
        ADD_FAILURE() << "expected one stage chart on illPlot";
        return values;
    }
    for (size_t i = 0; i < chart->dataSize(); ++i) {
        const QwtSetSample column = chart->sample(int(i));
        if (column.set.size() != 4) {
            ADD_FAILURE() << "column " << i << " holds " << column.set.size() << " stages";
            return values;
        }
        values.append(column.set[bar]);
    }
    return values;
}

} // namespace plotted

// Everything of a ResultSeries that the plots hold; population is not plotted as such
// (it only bounds the total plot's axis) and stays 0.
inline ResultSeries plottedSeries(const GraphsDialogForm &f)
{
    using namespace plotted;
    ResultSeries s;
    s.occupiedBeds = curvePoints(f.hospitalPlot, "Занято койкомест");
    s.uninfected = curvePoints(f.totalPlot, "Незаражённые");
    s.incubationBars = stageBar(f, 0);
    s.activeBars = stageBar(f, 1);
    s.terminalBars = stageBar(f, 2);
    s.healthyBars = stageBar(f, 3);
    s.activity = curvePoints(f.sitPlot, "Социальная активность");
    s.infectiousness = curvePoints(f.sitPlot, "Заразность окружения");
    s.panic = curvePoints(f.sitPlot, "Паника");
    s.dead = curvePoints(f.totalPlot, "Погибшие");
    s.infected = curvePoints(f.totalPlot, "Заражённые");
    s.deathsPerDay = histogramValues(f.diePlot, "Погибло за день");
    s.recoveriesPerDay = histogramValues(f.diePlot, "Выздоровело за день");
    return s;
}

// The thirteen plotted members, by name: a failure says which one differs and where.
inline void expectSamePlottedSeries(const ResultSeries &want, const ResultSeries &got)
{
    auto points = [](const char *name, const QVector<QPointF> &w, const QVector<QPointF> &g) {
        ASSERT_EQ(g.size(), w.size()) << name;
        for (int i = 0; i < w.size(); ++i)
            ASSERT_EQ(g[i], w[i]) << name << " #" << i << ": got (" << g[i].x() << ", "
                                  << g[i].y() << "), want (" << w[i].x() << ", " << w[i].y()
                                  << ")";
    };
    auto values = [](const char *name, const QList<double> &w, const QList<double> &g) {
        ASSERT_EQ(g.size(), w.size()) << name;
        for (int i = 0; i < w.size(); ++i)
            ASSERT_EQ(g[i], w[i]) << name << " #" << i;
    };
    points("occupiedBeds", want.occupiedBeds, got.occupiedBeds);
    points("uninfected", want.uninfected, got.uninfected);
    values("terminalBars", want.terminalBars, got.terminalBars);
    values("activeBars", want.activeBars, got.activeBars);
    values("incubationBars", want.incubationBars, got.incubationBars);
    values("healthyBars", want.healthyBars, got.healthyBars);
    points("activity", want.activity, got.activity);
    points("infectiousness", want.infectiousness, got.infectiousness);
    points("panic", want.panic, got.panic);
    points("dead", want.dead, got.dead);
    points("infected", want.infected, got.infected);
    values("deathsPerDay", want.deathsPerDay, got.deathsPerDay);
    values("recoveriesPerDay", want.recoveriesPerDay, got.recoveriesPerDay);
}
