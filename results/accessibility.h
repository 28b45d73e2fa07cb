#pragma once

class QString;
class QWidget;

// What assistive technology reads of the program's windows, beyond the toolkit's own
// interfaces:
// - a plot is one chart, named by its title once: its canvas (which takes the keyboard
//   focus) carries no name of its own and the title label is left out;
// - a legend is a list whose entries are the series' names;
// - a measure's row and a tab widget's page stack are plain containers;
// - the plot's keyboard cursor is a child of the canvas that takes the focus at every step,
//   as an item view's current cell does, so a screen reader speaks the readout there;
// - a window can say something without moving the focus, through a notification;
// - every rectangle is in the screen's device pixels. Qt 5's AT-SPI bridge hands on the
//   device-independent ones, which on a scaled screen point at the wrong place.
//
// Installs the interface factory; installing it again changes nothing. Widgets whose
// toolkit interfaces were made before (every accessibility event makes one) get the
// program's from the next query on.
void installAccessibility();

// The keyboard cursor of a plot's canvas has moved: the point it stands on takes the
// accessibility focus.
void announceCursorPoint(QWidget *canvas);

// Says `text` to assistive technology without moving the focus: the notice of the widget's
// window (a notification) is shown with these words.
void announce(QWidget *widget, const QString &text);

// The canvas' data changed: the points handed out before are gone.
void forgetCursorPoints(QWidget *canvas);
