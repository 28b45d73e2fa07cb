#pragma once

#include "simulation.h"

#include <QList>

class CounterMeasure;
class MainWindowForm;

// What a press of "Моделировать" hands to the run: the form's thirteen inputs, the days,
// the random mode, and each row's on/off and start day (rows[i] is the row of MeasureId i).
SimulationInputs readSimulationInputs(const MainWindowForm &form,
                                      const QList<CounterMeasure *> &rows);
