#pragma once

// Every member of ResultSeries, by name, as (x, y) pairs (x is the index for value lists),
// so that tests can walk all series alike.
#include "simulation.h"

#include <QPointF>

#include <utility>
#include <vector>

struct SeriesMember
{
    const char *name;
    std::vector<QPointF> (*points)(const ResultSeries &);
};

namespace series_members_detail {
inline std::vector<QPointF> ofPoints(const QVector<QPointF> &points)
{
    return std::vector<QPointF>(points.begin(), points.end());
}
inline std::vector<QPointF> ofValues(const QList<double> &values)
{
    std::vector<QPointF> points;
    for (int i = 0; i < values.size(); ++i)
        points.emplace_back(i, values[i]);
    return points;
}
} // namespace series_members_detail

#define MIRELTA_POINTS(member) \
    {#member, [](const ResultSeries &s) { return series_members_detail::ofPoints(s.member); }}
#define MIRELTA_VALUES(member) \
    {#member, [](const ResultSeries &s) { return series_members_detail::ofValues(s.member); }}

inline const std::vector<SeriesMember> &seriesMembers()
{
    static const std::vector<SeriesMember> members = {
        MIRELTA_POINTS(occupiedBeds),   MIRELTA_POINTS(uninfected),
        MIRELTA_VALUES(terminalBars),   MIRELTA_VALUES(activeBars),
        MIRELTA_VALUES(incubationBars), MIRELTA_VALUES(healthyBars),
        MIRELTA_POINTS(activity),       MIRELTA_POINTS(infectiousness),
        MIRELTA_POINTS(panic),          MIRELTA_POINTS(dead),
        MIRELTA_POINTS(infected),       MIRELTA_VALUES(deathsPerDay),
        MIRELTA_VALUES(recoveriesPerDay),
    };
    return members;
}

#undef MIRELTA_POINTS
#undef MIRELTA_VALUES

// Bit for bit: every point, the population and the day the beds ran out.
inline bool sameSeries(const ResultSeries &a, const ResultSeries &b)
{
    for (const SeriesMember &member : seriesMembers()) {
        if (member.points(a) != member.points(b))
            return false;
    }
    return a.population == b.population && a.bedsFullAt == b.bedsFullAt;
}
