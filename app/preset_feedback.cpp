#include "preset_feedback.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

void PresetFeedback::watch(QPushButton *button)
{
    button->installEventFilter(this);
}

void PresetFeedback::announce(QPushButton *button, int measuresOn, int measureCount)
{
    const QString said = QCoreApplication::translate("MainWindow", "%1. Включено мер: %2 из %3")
                             .arg(button->text())
                             .arg(measuresOn)
                             .arg(measureCount);
    // The same words again would be no change, and nothing would be spoken for a second
    // press: the plain name first, then the count.
    if (button->accessibleName() == said)
        button->setAccessibleName(QString());
    button->setAccessibleName(said);
}

bool PresetFeedback::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            if (!button->accessibleName().isEmpty())
                button->setAccessibleName(QString());
        }
    }
    return false;
}
