// Keys typed through the X server, for window tests whose window holds the keyboard itself
// (an open menu). A test that types so runs alone on the display: its fixture's name ends in
// InputTest (scripts/run-tests).
#pragma once

#include <string>

// Presses and releases the key of the X key name (say "Escape", "g") through the X test
// extension; it goes to whichever window holds the keyboard, an open menu's grab included.
// The caller holds the display's RealInputLock.
bool TypeKey(const std::string& keyName);
