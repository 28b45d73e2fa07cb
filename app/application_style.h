#pragma once

// Installs the "fusion" widget style, so the program looks the same on every platform.
// Needs the QApplication; if the style is missing the toolkit's default stays.
void installApplicationStyle();
