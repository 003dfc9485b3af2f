// Which window the X server has under the mouse pointer, so that a test sends a real click
// only to a window of its own on a display that other tests share.
#pragma once

#include <string>

// Whether the top-level window under the pointer belongs to this process and has the title.
bool TopWindowAtPointerIsOurs(const std::string& title);
