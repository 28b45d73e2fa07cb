#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

// One series of a plot as the table shows it: its legend name and its points (x on the
// run's time axis, sorted by x as the run appends them).
struct TableColumn
{
    QString name;
    QVector<QPointF> points;
};

// A plot's series as tab-separated text for a spreadsheet: a header row "День" and the
// column names, then one row per place on the time axis that any series has a point at,
// in order; a series without a point there leaves its cell empty. Numbers have a decimal
// comma and no grouping, whatever the locale, so that a Russian spreadsheet reads them as
// numbers. Every line ends with a newline.
QString dataTable(const QVector<TableColumn> &columns);

// A number as the table writes it: "12004", "0,25", "-3,5"; up to ten decimals, trailing
// zeros dropped.
QString tableNumber(double value);
