#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

// What each plot tells a screen reader about a run, in plain words: the run's summary (its
// accessible description whenever no keyboard cursor stands) and a sentence on the run
// before. Plain functions of the series, so that they are tested without widgets.
namespace summaries {

// Before the first run.
QString noRunYet();
// For a series that holds nothing.
QString noData();

QString course(const QVector<QPointF> &infected, const QVector<QPointF> &uninfected,
               const QVector<QPointF> &dead);
// bedsFullAt: x of the step the beds ran out, -1 if they never did.
QString hospital(const QVector<QPointF> &occupiedBeds, double bedsFullAt);
// The first `columns` values of each list.
QString stages(const QList<double> &activeBars, const QList<double> &incubationBars,
               const QList<double> &terminalBars, const QList<double> &healthyBars, int columns);
// The first `entries` values of each list.
QString daily(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay,
              int entries);
QString situation(const QVector<QPointF> &infectiousness, const QVector<QPointF> &activity,
                  const QVector<QPointF> &panic);

// The run before, as a sentence of its own ("Предыдущий запуск: …"); empty when its series
// hold nothing.
QString previousCourse(const QVector<QPointF> &infected, const QVector<QPointF> &dead);
// ill: the three stages of the ill stacked, one value per column.
QString previousStages(const QVector<QPointF> &ill);
QString previousDaily(const QList<double> &deathsPerDay, const QList<double> &recoveriesPerDay);
QString previousHospital(const QVector<QPointF> &occupiedBeds);
QString previousSituation(const QVector<QPointF> &panic);

} // namespace summaries
