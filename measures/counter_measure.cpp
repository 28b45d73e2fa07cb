#include "counter_measure.h"

#include "counter_measure_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

namespace {

// Fifteen day boxes share one label, so each is named after its measure for assistive
// technology: "<measure>: срок от начала эпидемии, в днях", in the row's own words with the
// unit said in full.
void nameDayBox(const CounterMeasureForm &ui)
{
    QString what = ui.label->text();
    if (what.endsWith(QLatin1Char(':')))
        what.chop(1);
    if (!what.isEmpty())
        what[0] = what[0].toLower();
    ui.spinBox->setAccessibleName(
        QStringLiteral("%1: %2, в днях").arg(ui.checkBox->text(), what));
}

} // namespace

CounterMeasure::CounterMeasure(QWidget *parent)
    : QFrame(parent), ui(new CounterMeasureForm)
{
    ui->setupForm(this);
    nameDayBox(*ui);
    // The box starts unchecked, which emits nothing: hide the day widgets by hand.
    on_checkBox_toggled(false);
    day = 1;
}

CounterMeasure::~CounterMeasure()
{
    delete ui;
}

void CounterMeasure::setName(const QString &name)
{
    ui->checkBox->setText(name);
    nameDayBox(*ui);
}

void CounterMeasure::setChecked(bool state)
{
    ui->checkBox->setChecked(state);
    // No toggled signal when the box already shows state; apply it anyway.
    on_checkBox_toggled(state);
}

void CounterMeasure::setDay(int value)
{
    ui->spinBox->setValue(value);
    // No valueChanged when the box already shows value; store it anyway.
    day = value;
}

void CounterMeasure::on_checkBox_toggled(bool state)
{
    ui->line->setVisible(state);
    ui->spinBox->setVisible(state);
    ui->label->setVisible(state);
    ui->label_2->setVisible(state);
    isOn = state;
}

void CounterMeasure::on_spinBox_valueChanged(int value)
{
    day = value;
}
