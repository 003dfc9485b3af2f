// Keys typed and the pointer moved through the X test extension. Kept out of unity builds:
// Xlib's macros (None, Status, Success) would leak into the files compiled after it.

#include "KeyTyping.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

bool TypeKey(const std::string& keyName)
{
    return TypeKeys({keyName});
}

bool TypeKeys(const std::vector<std::string>& keyNames)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    std::vector<unsigned int> keys;
    for (const std::string& name : keyNames) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        keys.push_back(symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol));
    }
    bool typed = std::find(keys.begin(), keys.end(), 0u) == keys.end();
    for (auto key = keys.begin(); typed && key != keys.end(); ++key)
        typed = XTestFakeKeyEvent(display, *key, True, 0);
    for (auto key = keys.rbegin(); typed && key != keys.rend(); ++key)
        typed = XTestFakeKeyEvent(display, *key, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
    return typed;
}

bool MovePointer(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool moved = XTestFakeMotionEvent(display, -1, x, y, 0);
    XSync(display, False);
    XCloseDisplay(display);
    return moved;
}
