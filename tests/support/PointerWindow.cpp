// The window under the pointer, from Xlib. Kept out of unity builds: Xlib's macros (None,
// Status, Success) would leak into the files compiled after it.

#include "PointerWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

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

} // namespace

bool TopWindowAtPointerIsOurs(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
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
    XCloseDisplay(display);
    return ours;
}
