// Which window the X server has under the mouse pointer, so that a test sends a real click
// only to a window of its own on a display that other tests share. A test that sends real
// input runs alone on the display: its fixture's name ends in InputTest (scripts/run-tests).
#pragma once

#include <string>

#include "RealInputLock.h"

// Whether the top-level window under the pointer belongs to this process and has the title.
bool TopWindowAtPointerIsOurs(const std::string& title);
// The same, and when it is, gives that window the keyboard: without a window manager the
// keys go to whichever window last took the focus, which may be another test's.
bool FocusTopWindowAtPointer(const std::string& title);
