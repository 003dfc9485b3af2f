// A lock on the display for tests that send real input or raise windows.
#pragma once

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
