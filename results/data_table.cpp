#include "data_table.h"

#include "readout.h"

#include <QChar>
#include <QLatin1Char>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kMostDecimals = 10;

} // namespace

QString tableNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    // QString::number ignores the locale: always a point, never a group separator.
    QString text = QString::number(value, 'f', kMostDecimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString dataTable(const QVector<TableColumn> &columns)
{
    // Every place any series has a point at; points closer than the readout's "same place"
    // share a row.
    std::vector<double> places;
    for (const TableColumn &column : columns)
        for (const QPointF &point : column.points)
            places.push_back(point.x());
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end(),
                             [](double a, double b) { return b - a < Readout::kSamePlace; }),
                 places.end());

    QString text = QStringLiteral("День");
    for (const TableColumn &column : columns)
        text += QLatin1Char('\t') + column.name;
    text += QLatin1Char('\n');

    // One position per column, walking along its points as the rows go by.
    std::vector<int> next(size_t(columns.size()), 0);
    for (const double place : places) {
        text += tableNumber(place);
        for (int c = 0; c < columns.size(); ++c) {
            text += QLatin1Char('\t');
            const QVector<QPointF> &points = columns[c].points;
            int &i = next[size_t(c)];
            while (i < points.size() && points[i].x() < place - Readout::kSamePlace)
                ++i;
            if (i < points.size() && std::fabs(points[i].x() - place) < Readout::kSamePlace) {
                text += tableNumber(points[i].y());
                ++i;
            }
        }
        text += QLatin1Char('\n');
    }
    return text;
}
