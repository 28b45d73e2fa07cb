#pragma once

class QProcessEnvironment;

// Whether the program should switch on Qt's high-DPI scaling itself in the given
// environment. No when the user's own Qt setting turns scaling off
// (QT_AUTO_SCREEN_SCALE_FACTOR=0, QT_ENABLE_HIGHDPI_SCALING=0) or sets the factors per
// screen (QT_SCREEN_SCALE_FACTORS), which the attribute would change.
bool wantsHighDpiScaling(const QProcessEnvironment &environment);

// Makes every pixel size of the forms follow the screen's scaling, as the fonts already do,
// and lets images come in 2x variants. Must run before the QApplication is created.
void enableHighDpiScaling();
