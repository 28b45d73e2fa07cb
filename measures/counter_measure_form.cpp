/*
 * Builds the widgets of one measure row on a frame handed in by the caller, then fills in their
 * texts. Names come before signal wiring, because the wiring finds the children by object name.
 */
#include "counter_measure_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QSpinBox>

void CounterMeasureForm::setupForm(QFrame *CounterMeasure)
{
    // A name the caller has already given the frame is kept.
    if (CounterMeasure->objectName().isEmpty())
        CounterMeasure->setObjectName(QStringLiteral("CounterMeasure"));
    CounterMeasure->resize(400, 55);
    CounterMeasure->setMinimumSize(QSize(0, 55));
    CounterMeasure->setFrameShape(QFrame::Panel);
    CounterMeasure->setFrameShadow(QFrame::Sunken);

    // Passing the frame installs this as its layout, so the widgets added below line up in call
    // order.
    horizontalLayout = new QHBoxLayout(CounterMeasure);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    checkBox = new QCheckBox(CounterMeasure);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    QSizePolicy checkBoxPolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    checkBoxPolicy.setHorizontalStretch(2);
    checkBoxPolicy.setVerticalStretch(0);
    // A newly made policy has this flag off, so the check box's own setting is carried over before
    // the policy replaces it.
    checkBoxPolicy.setHeightForWidth(checkBox->sizePolicy().hasHeightForWidth());
    checkBox->setSizePolicy(checkBoxPolicy);
    horizontalLayout->addWidget(checkBox, 0);

    // Pushes the day widgets to the right edge of the row.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);

    line = new QFrame(CounterMeasure);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    horizontalLayout->addWidget(line, 0);

    label = new QLabel(CounterMeasure);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label, 0);

    spinBox = new QSpinBox(CounterMeasure);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    // The range also clamps values set from code: 0 becomes 1 and 600 becomes 500.
    spinBox->setMinimum(1);
    spinBox->setMaximum(500);
    spinBox->setSingleStep(1);
    spinBox->setValue(1);
    horizontalLayout->addWidget(spinBox, 0);

    label_2 = new QLabel(CounterMeasure);
    label_2->setObjectName(QStringLiteral("label_2"));
    horizontalLayout->addWidget(label_2, 0);

    // Needs the check box, both labels and the day box to exist, as it dereferences all four.
    retranslateForm(CounterMeasure);

    // Must come last: it pairs slots such as on_spinBox_valueChanged with children already present
    // under that name, so renaming a child breaks its connection.
    QMetaObject::connectSlotsByName(CounterMeasure);
}

// Resets the check box to the placeholder caption, so a caller running this again must set the
// measure's name afterwards.
void CounterMeasureForm::retranslateForm(QFrame *CounterMeasure)
{
    Q_UNUSED(CounterMeasure);
    checkBox->setText(QCoreApplication::translate("CounterMeasure", "Имя меры"));
    label->setText(QCoreApplication::translate("CounterMeasure", "Срок от начала эпидемии:"));
    label_2->setText(QCoreApplication::translate("CounterMeasure", "дн."));
    // Like every input of the window, the day box describes its unit, in words.
    spinBox->setAccessibleDescription(
        QCoreApplication::translate("CounterMeasure", "Единицы: %1 С какого дня действует мера.")
            .arg(QStringLiteral("дни.")));
}
