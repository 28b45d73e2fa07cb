#pragma once

#include <QString>
#include <QVector>

// What a plot shows at one place of its time axis, in words: a heading that names the moment
// or the interval, then every plotted series by its legend name with its value there.
struct Readout
{
    // Points lie on quarters of a day: anything closer than this is the same place.
    static constexpr double kSamePlace = 1e-6;

    struct Entry
    {
        QString name; // the legend's title, as it reads inside a sentence ("заражённые")
        double value = 0;
        // After many runs: the value is their median, and the middle 90 % of them lay from
        // low to high ("заражённые 3 916 чел. (90 % запусков: 2 104–6 311)").
        bool ranged = false;
        double low = 0;
        double high = 0;
    };

    double x = 0;    // where on the time axis the cursor line stands
    QString heading; // "День 3, 12 ч", "Дни 12–14"
    // The same place as spoken: "День 3, 12 часов", "Дни 13–14"; the heading where empty.
    QString spokenHeading;
    QVector<Entry> entries;
    // How many days one place covers where that is more than a point: 2 for a daily entry.
    int daysPerPlace = 0;
    // Past the end of a shorter run before: the day it ended on; 0 otherwise.
    long long previousRunEndDay = 0;
    QString unit;       // after every value: "чел.", "у.е."
    bool fractions = false; // values with decimals; otherwise whole counts

    bool isEmpty() const { return entries.isEmpty(); }

    // "День 3, 12 ч: заражённые 3 120 чел., незаражённые 96 000 чел., погибшие 15 чел.";
    // nothing for an empty readout.
    QString shown() const;
    // As a screen reader gets it: one line in words, no abbreviation, whole numbers
    // ungrouped, every counted noun in the number's form ("3120 человек", "3 человека",
    // "занято 301 койкоместо"), "у.е." left out; the run before's values together after this
    // run's ("; предыдущий запуск: заражённые 0, незаражённые 50010, погибшие 0"), or past
    // its end "; предыдущий запуск закончился на дне 100".
    QString spoken() const;
    // As shown, but with breakable spaces only after the heading and between two values.
    QString wrappable() const;

    // A point of the run's time axis: the states after the half-day steps lie at day + 0.5
    // and day + 1, six-hour periods also at + 0.25 and + 0.75, and a point belongs to the
    // day ceil(x). "День 3, 12 ч" is x = 2.5, "День 3, 24 ч" x = 3, "День 3, 6 ч" x = 2.25.
    static QString pointHeading(double x);
    // The day ceil(x) of a point, 1 for x = 0.5 and x = 1.
    static long long dayOf(double x);
    // The same as spoken: "День 3, 12 часов", "День 3, 24 часа".
    static QString spokenPointHeading(double x);
    // Stage column i shows the state after step i, that is the point of step i.
    static QString columnHeading(int column);
    // The same as spoken, counting the columns from 1: "День 1, 12 часов (столбец 1)".
    static QString spokenColumnHeading(int column);
    // A daily entry covers the time axis from 2i to 2i + 2: "Дни 12–14".
    static QString intervalHeading(double from, double to);
    // The same as spoken: the days it covers, as the points name them ("Дни 13–14").
    static QString spokenIntervalHeading(double from, double to);
    // The time axis position of the point after step i: 0.5, 1, 2.5, 3, …
    static double stepX(int step);

    // A series of the run before is named like this run's one with this after it:
    // "заражённые (предыдущий запуск)". Its value is written beside that of this run's
    // series, "заражённые 3 916 чел. (предыдущий запуск: 12 004)"; without one, on its own.
    static QString previousRunSuffix();
    // The series a name of the run before follows ("заражённые" of "заражённые (предыдущий
    // запуск)", "болеющие" of the stage chart's "болеющие, предыдущий запуск"); empty for a
    // series of this run.
    static QString previousRunSeries(const QString &name);

    // An axis' unit as spoken: "Чел." as "число человек", "у.е." as "условные единицы",
    // others as they are ("Дни").
    static QString spokenUnitName(const QString &unit);

    // A count of people as a screen reader should say it: ungrouped, the word in the number's
    // form ("1 человек", "3 человека", "12 человек"); "чел." is read as a syllable.
    static QString people(double count);

private:
    QString text(bool wrappable) const;
    QString spokenEntry(const QString &name, double value, bool withUnit) const;
    // After many runs, what follows a value as spoken: " (90 процентов запусков: от 2104 до 6311)".
    QString spokenRange(const Entry &entry) const;
};
