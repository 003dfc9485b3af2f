// The window under the pointer, from Xlib. Kept out of unity builds: Xlib's macros (None,
// Status, Success) would leak into the files compiled after it.

#include "PointerWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

// The process id a toolkit writes on its top-level windows; -1 when there is none.
long WindowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (pidAtom && XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                      &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// The top-level window under the pointer when it is this process's window of the title;
// 0 otherwise.
Window OurTopWindowAtPointer(Display* display, const std::string& title)
{
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    bool ours = false;
    // Without a window manager the top-level windows are the root window's children.
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &buttons) && child) {
        char* name = nullptr;
        ours = XFetchName(display, child, &name) && name && title == name && WindowPid(display, child) == getpid();
        if (name)
            XFree(name);
    }
    return ours ? child : 0;
}

bool AtPointer(const std::string& title, bool focus)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = OurTopWindowAtPointer(display, title);
    if (window && focus) {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return window != 0;
}

} // namespace

bool TopWindowAtPointerIsOurs(const std::string& title)
{
    return AtPointer(title, false);
}

bool FocusTopWindowAtPointer(const std::string& title)
{
    return AtPointer(title, true);
}
