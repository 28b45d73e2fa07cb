#pragma once

#include <QObject>

class QPushButton;

// What a press on a preset button says: the button's name gains the number of measures now
// on ("Оптимальные меры. Включено мер: 12 из 15") while the keyboard stays on it; a screen
// reader speaks a name change of the focused object, not a description change. Leaving the
// button gives it back its own name. Installed on every preset button; owned by the caller.
class PresetFeedback : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void watch(QPushButton *button);
    void announce(QPushButton *button, int measuresOn, int measureCount);

    bool eventFilter(QObject *watched, QEvent *event) override;
};
