/*
 * Holds the table of measures and ready-made presets, and turns one preset column into either row
 * states or a sentence. applyPreset and presetDescription read the same cells, so a button's
 * description follows its effect when the table is edited. The table is checked at compile time,
 * and a bad row stops the build.
 */
#include "measure_catalogue.h"

#include "counter_measure.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Day 0 means "do not touch the day", both for a row switched off and for one switched on with the
// day it already has.
constexpr PresetCell off{false, 0};
constexpr PresetCell onKeepDay{true, 0};
constexpr PresetCell on(int day) { return {true, day}; }

// Phase 1 of a preset puts every row into this state; phase 2 corrects the rows whose
// cell says otherwise.
constexpr bool firstPassState(Preset preset) { return preset != Preset::NoMeasures; }

// Accepts {true, 0} and {true, 500}, but rejects {true, 501} and {false, 5}, whose day would never
// be applied.
constexpr bool catalogueIsConsistent(const std::array<MeasureEntry, kMeasureCount> &table)
{
    for (int i = 0; i < kMeasureCount; ++i) {
        // Each id must equal its index, which also rules out duplicates, so a preset reaches every
        // row exactly once.
        if (table[i].id != i)
            return false;
        for (const PresetCell &cell : table[i].presets) {
            // A day must fit the row's spin box; an off row keeps its day.
            if (cell.day < 0 || cell.day > 500 || (!cell.on && cell.day != 0))
                return false;
        }
    }
    return true;
}

} // namespace

// Preset columns in button order: Меры отсутствуют, Поздние меры, Оптимальные меры, Жёсткие меры.
constexpr std::array<MeasureEntry, kMeasureCount> kMeasureCatalogue{{
    {ArrivalQuarantine,   "Карантин для приезжающих",            {off, on(20), on(5),     on(5)}},
    {TemperatureChecks,   "Проверки температуры",                {off, off,    on(7),     on(7)}},
    {BorderClosure,       "Закрытие границы",                    {off, on(30), onKeepDay, onKeepDay}},
    {ConcertCancellation, "Отмена концертов",                    {off, off,    on(10),    on(8)}},
    {SchoolClosure,       "Закрытие школ и ВУЗов",               {off, on(45), on(25),    on(15)}},
    {VenueClosure,        "Закрытие кафе-клубов-музеев",         {off, off,    on(30),    on(17)}},
    {Disinfection,        "Повсеместная дезинфекция",            {off, off,    on(35),    on(22)}},
    {TransportStop,       "Остановка транспорта",                {off, off,    off,       on(25)}},
    {FullQuarantine,      "Полный всеобщий (домашний) карантин", {off, on(55), off,       on(30)}},
    {IntensiveTreatment,  "Интенсивное лечение больных",         {off, on(60), on(18),    on(12)}},
    {EffectiveTreatment,  "Открытие успешного лечения",          {off, on(85), on(65),    on(65)}},
    {BedDoubling,         "Удвоение койкомест в больницах",      {off, on(50), on(20),    on(17)}},
    {SecondBedDoubling,   "Ещё удвоение койкомест",              {off, off,    off,       on(30)}},
    {VirusTesting,        "Вирусные тесты",                      {off, on(80), on(45),    on(45)}},
    {VaccineDevelopment,  "Разработка вакцины",                  {off, on(90), on(90),    on(90)}},
}};

static_assert(catalogueIsConsistent(kMeasureCatalogue),
              "catalogue rows must follow MeasureId order with days inside 1..500");

// The assertion vanishes in release builds, so the caller must pass the full list of rows in
// MeasureId order.
void applyPreset(const QList<CounterMeasure *> &rows, Preset preset)
{
    Q_ASSERT(rows.size() == kMeasureCount);
    // The enumerators' values are the column indexes of the table; reordering one means reordering
    // the other.
    const int column = static_cast<int>(preset);
    const bool first = firstPassState(preset);

    for (const MeasureEntry &entry : kMeasureCatalogue)
        rows.at(entry.id)->setChecked(first);

    // Under Optimal, TransportStop was switched on by the first pass and is switched off here.
    // NoMeasures and Hard need no corrections, as their columns are uniform.
    for (const MeasureEntry &entry : kMeasureCatalogue) {
        if (entry.presets[column].on != first)
            rows.at(entry.id)->setChecked(entry.presets[column].on);
    }

    // Rows that are off or keep their day are skipped, so a day the user entered survives the
    // preset: under Optimal, ArrivalQuarantine gets day 5 while BorderClosure keeps its own.
    for (const MeasureEntry &entry : kMeasureCatalogue) {
        const PresetCell &cell = entry.presets[column];
        if (cell.on && cell.day > 0)
            rows.at(entry.id)->setDay(cell.day);
    }
}

QString presetDescription(Preset preset)
{
    const int column = static_cast<int>(preset);
    // The literals reach translate through a variable, where the extraction tool cannot see them,
    // hence the QT_TRANSLATE_NOOP marks at the calls.
    const auto text = [](const char *source) {
        return QCoreApplication::translate("MainWindow", source);
    };
    QStringList switchedOn;
    int off = 0;
    for (const MeasureEntry &entry : kMeasureCatalogue) {
        const PresetCell &cell = entry.presets[column];
        if (!cell.on) {
            ++off;
            continue;
        }
        const QString name = QString::fromUtf8(entry.caption);
        // The name is substituted before the day, so a caption must not contain a mark such as %1,
        // or the second arg would fill that instead.
        switchedOn << (cell.day > 0
                           ? text(QT_TRANSLATE_NOOP("MainWindow", "%1 с %2-го дня"))
                                 .arg(name)
                                 .arg(cell.day)
                           : text(QT_TRANSLATE_NOOP("MainWindow", "%1 со дня, указанного в строке"))
                                 .arg(name));
    }
    // NoMeasures ends here, which avoids an empty list after "Включает:".
    if (switchedOn.isEmpty())
        return text(QT_TRANSLATE_NOOP("MainWindow", "Выключает все меры."));
    QString description = text(QT_TRANSLATE_NOOP("MainWindow", "Включает: %1."))
                              .arg(switchedOn.join(QStringLiteral("; ")));
    // Hard leaves no measure off, so its description has no closing sentence; Late and Optimal get
    // one.
    if (off > 0)
        description += QLatin1Char(' ')
                       + text(QT_TRANSLATE_NOOP("MainWindow", "Остальные меры выключает."));
    return description;
}
