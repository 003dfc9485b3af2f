// Keys typed through the X test extension. Kept out of unity builds: Xlib's macros (None,
// Status, Success) would leak into the files compiled after it.

#include "KeyTyping.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool TypeKey(const std::string& keyName)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const KeySym symbol = XStringToKeysym(keyName.c_str());
    const unsigned int key = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    const bool typed = key != 0 && XTestFakeKeyEvent(display, key, True, 0) && XTestFakeKeyEvent(display, key, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
    return typed;
}
