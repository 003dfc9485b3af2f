// Which window the X server has under the mouse pointer, so that a test sends a real click
// only to a window of its own on a display that other tests share.
#pragma once

#include <string>

// Whether the top-level window under the pointer belongs to this process and has the title.
bool TopWindowAtPointerIsOurs(const std::string& title);
// The same, and when it is, gives that window the keyboard: without a window manager the
// keys go to whichever window last took the focus, which may be another test's.
bool FocusTopWindowAtPointer(const std::string& title);

// Held by a test while it sends real input, and while it raises a window: the pointer and the
// keyboard are one for the whole display, and without a window manager a raised window takes
// the keyboard, so two tests doing so at once would click and type into each other's windows.
// The lock is a file named after the display; taking it waits for the test program that holds
// it. Within one program it may be taken again while held.
class RealInputLock
{
public:
    RealInputLock();
    ~RealInputLock();
    RealInputLock(const RealInputLock&) = delete;
    RealInputLock& operator=(const RealInputLock&) = delete;
};
