/*
 * Copies the form's current values and the measure rows into one SimulationInputs, which the main
 * window passes on to the run.
 */
#include "form_reader.h"

#include "counter_measure.h"
#include "main_window_form.h"

#include <QCheckBox>
#include <QSpinBox>

#include <algorithm>
#include <cstddef>

SimulationInputs readSimulationInputs(const MainWindowForm &form,
                                      const QList<CounterMeasure *> &rows)
{
    SimulationInputs in;
    // value() is the last number a box accepted, so the window has the boxes interpret half-typed
    // text before it calls this.
    in.peopleCount = form.spinBox_peopleCount->value();
    in.square = form.spinBox_square->value();
    in.hospitalCapacity = form.spinBox_hospitalCapacity->value();
    in.panicLimit = form.spinBox_panicLimit->value();
    in.panicGrow = form.spinBox_panicGrow->value();
    in.illIncoming = form.spinBox_illIncoming->value();
    in.contPass = form.spinBox_contPass->value();
    in.contAct = form.spinBox_contAct->value();
    in.lethalityCured = form.spinBox_lethalityCured->value();
    in.lethalityUncured = form.spinBox_lethalityUncured->value();
    in.cureHospProbability = form.spinBox_cureHospProbability->value();
    in.cureNonHospProbability = form.spinBox_cureNonHospProbability->value();
    in.detection = form.spinBox_detection->value();
    in.days = form.daysSpinBox->value();
    in.exact = form.checkBox_moreMath->isChecked();
    // The window always holds one row per measure; a shorter list leaves the rest off.
    const int count = std::min(rows.size(), kMeasureCount);
    // The index serves as the measure's id, so the rows must come in id order; entries past count
    // stay as SimulationInputs set them up.
    for (int i = 0; i < count; ++i)
        in.measures[static_cast<std::size_t>(i)] = {rows[i]->enabled(), rows[i]->startDay()};
    return in;
}
