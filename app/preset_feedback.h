#pragma once

#include <QString>

class QWidget;

// What a press on a preset button says while the keyboard stays on it: how many measures
// are now on, "Включено мер: 12 из 15". A screen reader hears it as the window's notice;
// the button keeps its own name.
QString measuresOnText(int measuresOn, int measureCount);
void announceMeasuresOn(QWidget *button, int measuresOn, int measureCount);
