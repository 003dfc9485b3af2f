// One picture per dialog: the dialog's rectangle as the X server shows it, read from the server
// in the test process and saved as 8-bit RGB into the build folder as dialog-<name>.png. Link
// PinnedToolkitLook.cpp into the test program so that the pictures keep one theme and font
// and the text cursor stays still. A test that takes one runs alone on the display: its
// fixture's name ends in ScreenTest (scripts/run-tests).
#pragma once

#include <string>

class wxDialog;

// Raises the dialog and takes its picture again, a bounded number of times, until the picture
// shows the window: the dialog's size, its background colour at the corners, something drawn
// on it, and the same as the picture before. Empty when saved; else what went wrong.
std::string ShootDialog(wxDialog& dialog, const std::string& name);

// The path of a dialog's picture.
std::string DialogPicturePath(const std::string& name);
