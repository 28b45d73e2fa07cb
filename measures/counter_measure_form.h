#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QSpinBox;

// The widgets of one measure row, left to right. Owns nothing: the widgets and the
// layout belong to the row's frame, the spacer to the layout.
class CounterMeasureForm
{
public:
    QHBoxLayout *horizontalLayout = nullptr;
    QCheckBox *checkBox = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QFrame *line = nullptr;
    QLabel *label = nullptr;
    QSpinBox *spinBox = nullptr;
    QLabel *label_2 = nullptr;

    // Builds the children on the frame and connects its on_<child>_<signal> slots.
    void setupForm(QFrame *CounterMeasure);
    void retranslateForm(QFrame *CounterMeasure);
};
