#pragma once

#include "measure_id.h"

#include <QList>
#include <QString>

#include <array>

class CounterMeasure;

// The four ready-made sets of the measures tab, in the order of their buttons.
enum class Preset : int { NoMeasures = 0, Late = 1, Optimal = 2, Hard = 3 };
constexpr int kPresetCount = 4;

// One cell of the preset table: off (day kept), on with a day, or on with the day kept.
struct PresetCell
{
    bool on;
    int day; // 0: leave the row's day as it is
};

struct MeasureEntry
{
    MeasureId id;
    const char *caption; // UTF-8, shown as is
    std::array<PresetCell, kPresetCount> presets;
};

// A row per measure, in MeasureId order.
extern const std::array<MeasureEntry, kMeasureCount> kMeasureCatalogue;

// Puts every row into the preset's state; rows[i] is the row of MeasureId i.
void applyPreset(const QList<CounterMeasure *> &rows, Preset preset);

// What a preset button does, in words for its accessible description: the measures it
// switches on, each with the day it starts from, in catalogue order; taken from the table.
QString presetDescription(Preset preset);
