/*
 * Formats the count of enabled measures as translated text and passes it to announce() with the
 * button.
 */
#include "preset_feedback.h"

#include "accessibility.h"

#include <QCoreApplication>

QString measuresOnText(int measuresOn, int measureCount)
{
    // Each arg() fills the lowest-numbered marker left, so a translation may reorder %1 and %2.
    return QCoreApplication::translate("MainWindow", "Включено мер: %1 из %2")
        .arg(measuresOn)
        .arg(measureCount);
}

void announceMeasuresOn(QWidget *button, int measuresOn, int measureCount)
{
    announce(button, measuresOnText(measuresOn, measureCount));
}
