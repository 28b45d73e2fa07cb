#pragma once

class QLabel;
class QWidget;

// What assistive technology is told of the main window's labels, beyond the program's own
// interfaces (which every rectangle here still comes from).

// A label that captions an input named in full on its own (a measure's day box, named after
// its measure): assistive technology is told that the label is the input's, so a screen
// reader does not read it as loose text around the input ("Срок от начала эпидемии:" on
// entering the list), while the input keeps its own name.
void captionFor(QLabel *label, QWidget *input);

// A label of running text (the About tab's): Tab stops at it, and assistive technology reads
// it as read-only text, line by line as it is shown, every word of a line included. The
// screen shows the same; the keyboard can select in it.
void makeReadable(QLabel *label);

// The interface factory for such labels; installed after the program's own, so that it is
// asked first. Installing it again changes nothing.
void installLabelAccessibility();
