// Small helpers the list and tree panes share: texts across the wx edge, and the keys that
// send a typed letter or digit on to the comment pane.
#pragma once

#include <functional>

#include <wx/string.h>

#include "foundation/WideString.h"

wxString PaneText(const WideString& text);
WideString PaneWide(const wxString& text);

// Receives a letter or digit typed in a pane; the frame shows the comment pane, focuses it
// and types the character there.
using PaneCharHandler = std::function<void(wxChar)>;

// Whether a typed character goes on to the comment pane: 'A' to 'Z', 'a' to 'z', '0' to '9'.
bool IsCommentChar(int code);
