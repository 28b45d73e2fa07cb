#pragma once

// Runs set up through the main window's form: the inputs put on the widgets one by one,
// and the simulate button pressed.

#include "certain_city.h"
#include "counter_measure.h"
#include "main_window.h"
#include "main_window_form.h"
#include "simulation.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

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

// The simulate button, as the user presses it: the run starts on the press.
inline void pressSimulate(MainWindow &window)
{
    QTest::mousePress(window.form()->pushButton, Qt::LeftButton);
    QTest::mouseRelease(window.form()->pushButton, Qt::LeftButton);
}
