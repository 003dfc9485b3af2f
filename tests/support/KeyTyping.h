// Keys typed and the pointer moved through the X server, for window tests whose window holds
// the keyboard itself (an open menu) or that press keys as a user does. A test that types so
// runs alone on the display: its fixture's name ends in InputTest (scripts/run-tests). Each
// call returns once the X server has the input; the test then waits for what it should do.
#pragma once

#include <string>
#include <vector>

// Presses and releases the key of the X key name (say "Escape", "g") through the X test
// extension; it goes to whichever window holds the keyboard, an open menu's grab included.
// The caller holds the display's RealInputLock.
bool TypeKey(const std::string& keyName);
// Presses the keys in order and releases them the other way round ({"Alt_L", "o"}: Alt+O).
bool TypeKeys(const std::vector<std::string>& keyNames);
// Moves the pointer to the screen point.
bool MovePointer(int x, int y);
