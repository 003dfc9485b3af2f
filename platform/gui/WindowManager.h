// What the desktop's window manager does with the program's windows. GUI thread only.
#pragma once

// Whether a window that asks to be maximized is: false on an X display where no window
// manager runs (a bare X server), where the window keeps the size it was made with.
bool WindowManagerMaximizes();
