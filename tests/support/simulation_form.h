#pragma once

// Runs set up through the main window's form: the inputs put on the widgets one by one,
// and a city whose every trial is certain.

#include "counter_measure.h"
#include "main_window.h"
#include "main_window_form.h"
#include "simulation.h"

#include <QCheckBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstddef>

struct FormValue
{
    const char *objectName;
    int SimulationInputs::*field;
    int value;
};

// Puts the inputs on the form, field by field, and the rows as scheduled.
inline void fillForm(MainWindow &window, const SimulationInputs &in)
{
    const FormValue values[] = {
        {"spinBox_peopleCount", &SimulationInputs::peopleCount, in.peopleCount},
        {"spinBox_square", &SimulationInputs::square, in.square},
        {"spinBox_hospitalCapacity", &SimulationInputs::hospitalCapacity, in.hospitalCapacity},
        {"spinBox_panicLimit", &SimulationInputs::panicLimit, in.panicLimit},
        {"spinBox_panicGrow", &SimulationInputs::panicGrow, in.panicGrow},
        {"spinBox_illIncoming", &SimulationInputs::illIncoming, in.illIncoming},
        {"spinBox_contPass", &SimulationInputs::contPass, in.contPass},
        {"spinBox_contAct", &SimulationInputs::contAct, in.contAct},
        {"spinBox_lethalityCured", &SimulationInputs::lethalityCured, in.lethalityCured},
        {"spinBox_lethalityUncured", &SimulationInputs::lethalityUncured, in.lethalityUncured},
        {"spinBox_cureHospProbability", &SimulationInputs::cureHospProbability,
         in.cureHospProbability},
        {"spinBox_cureNonHospProbability", &SimulationInputs::cureNonHospProbability,
         in.cureNonHospProbability},
        {"spinBox_detection", &SimulationInputs::detection, in.detection},
        {"daysSpinBox", &SimulationInputs::days, in.days},
    };
    for (const FormValue &v : values) {
        auto *box = window.findChild<QSpinBox *>(QString::fromLatin1(v.objectName));
        ASSERT_NE(box, nullptr) << v.objectName;
        box->setValue(v.value);
        ASSERT_EQ(box->value(), v.value) << v.objectName;
    }
    window.form()->checkBox_moreMath->setChecked(in.exact);
    for (int i = 0; i < kMeasureCount; ++i) {
        const MeasureSchedule &m = in.measures[static_cast<std::size_t>(i)];
        window.measureRows()[i]->setChecked(m.enabled);
        window.measureRows()[i]->setDay(m.startDay);
    }
}

// Nobody lives in the city, so no infection can take (at most S per period); every other
// probability is 0 or 100 %, which the exact mode decides without fail. Arrivals incubate,
// fall ill and worsen within a step each; the terminal cases fill the beds, the overflow
// waits, and everyone in hospital dies the next step. The doubling of the beds from day 21
// shows part-way.
inline SimulationInputs certainCity()
{
    SimulationInputs in;
    in.peopleCount = 0;
    in.square = 500;
    in.hospitalCapacity = 50;
    in.panicLimit = 20;
    in.panicGrow = 5;
    in.illIncoming = 100;
    in.contPass = 100;
    in.contAct = 100;
    in.lethalityCured = 100;
    in.lethalityUncured = 0;
    in.cureHospProbability = 0;
    in.cureNonHospProbability = 0;
    in.detection = 0;
    in.days = 40;
    in.exact = true;
    in.measures[BedDoubling] = {true, 21};
    return in;
}

