#pragma once

#include <QString>

class QWidget;

// A digit typed into a spin box of `window` that the box refuses because the number would pass
// its maximum (ten 9s into "Население:") is met with the window's notice,
// "Наибольшее значение: 25000000": a screen reader hears the limit, not just the digits it
// echoes. The boxes are those `window` has now.
void announceLimits(QWidget *window);
QString limitText(int maximum);
