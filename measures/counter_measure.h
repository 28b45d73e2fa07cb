#pragma once

#include <QFrame>
#include <QString>

class CounterMeasureForm;

// One row of the measures tab: a check box with the measure's name and,
// while checked, the day from which the measure acts.
class CounterMeasure : public QFrame
{
    Q_OBJECT

public:
    explicit CounterMeasure(QWidget *parent = nullptr);
    ~CounterMeasure() override;

    void setName(const QString &name);
    void setChecked(bool state);
    void setDay(int value);

    bool enabled() const { return isOn; }
    int startDay() const { return day; }

    // The row's form, for tests and the window's layout code.
    const CounterMeasureForm *form() const { return ui; }

private slots:
    void on_checkBox_toggled(bool state);
    void on_spinBox_valueChanged(int value);

private:
    bool isOn = false;
    int day = 1;
    CounterMeasureForm *ui;
};
