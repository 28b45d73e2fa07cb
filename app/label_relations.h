#pragma once

class QLabel;
class QWidget;

// A label that captions an input named in full on its own (a measure's day box, named after
// its measure): assistive technology is told that the label is the input's, so a screen
// reader does not read it as loose text around the input ("Срок от начала эпидемии:" on
// entering the list), while the input keeps its own name.
void captionFor(QLabel *label, QWidget *input);

// The interface factory for such labels; installed after the program's own, so that it is
// asked first. Installing it again changes nothing.
void installLabelRelations();
