#pragma once

// Roles for the main window's containers that Qt would report wrongly to a screen reader:
// a measure row is a plain container (as a frame, "QFrame"'s default, it reads as a window
// and hides the group "Меры противодействия" around it), and the tab widget's page stack is
// one too (its own role, an unnamed layered pane, is spoken each time focus enters a page).
// Installed once; later calls do nothing.
void installFormRoles();
