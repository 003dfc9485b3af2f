// The program's splash picture, drawn in code (a corner of a Go board with a few stones, the
// product name and the version), and the borderless window that shows it, as the About
// command shows it for a moment before the About box.
#pragma once

#include <wx/bitmap.h>

class UserInterface;
class wxWindow;

wxBitmap DrawSplashPicture();

// The About command: the splash window over parent for half a second, then the About box.
void ShowAboutBox(UserInterface& ui, wxWindow* parent);
