#pragma once

#include <string>

class QProcessEnvironment;

// Whether the program should switch on Qt's high-DPI scaling itself in the given
// environment. No when the user's own Qt setting turns scaling off
// (QT_AUTO_SCREEN_SCALE_FACTOR=0, QT_ENABLE_HIGHDPI_SCALING=0) or sets the factors per
// screen (QT_SCREEN_SCALE_FACTORS), which the attribute would change.
bool wantsHighDpiScaling(const QProcessEnvironment &environment);

// Whether a screen whose density gives it this factor (its dpi / 96) is drawn at exactly 1:
// below 1.25 the factor rounds down to 1, so that 100 dpi does not draw at 1.04, with every
// line and border between two pixels. From 1.25 on the screen keeps its own factor.
bool drawsAtOne(double screenFactor);

// Xft.dpi as X resources hold it (the root window's RESOURCE_MANAGER, "Xft.dpi:\t120"), read
// as Qt's xcb platform reads it: the last such line counts; 0 when there is none.
int xftDpi(const std::string &resources);

// Makes every pixel size of the forms follow the screen's scaling, as the fonts already do,
// and lets images come in 2x variants. Must run before the QApplication is created.
void enableHighDpiScaling();
