// What the progress window tests do with a shown progress window: its picture, and a real
// click on its Cancel button.
#pragma once

#include <string>

#include <wx/display.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "DialogScreenshot.h"
#include "PointerWindow.h"
#include "dialogs/FileProgressDialog.h"

// Moves the window to the bottom right-hand corner (other tests' windows share the display:
// away from their frames and centred dialogs), takes its picture as name (what went wrong goes
// to pictureProblem, empty when saved), and clicks its Cancel button through the X server, only
// while the window under the pointer is this one. True when the click was sent.
inline bool ShootAndClickCancel(FileProgressDialogWindow& window, const std::string& name, std::string& pictureProblem)
{
    const wxRect screen = wxGetClientDisplayRect();
    window.Move(screen.GetRight() - window.GetSize().x, screen.GetBottom() - window.GetSize().y);
    pictureProblem = ShootDialog(window, name);
    wxWindow* cancel = window.Control(2);
    const wxPoint centre = cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2;
    wxUIActionSimulator input;
    for (int attempt = 0; attempt < 50; ++attempt) {
        window.Raise();
        input.MouseMove(centre);
        if (TopWindowAtPointerIsOurs(window.GetTitle().utf8_string())) {
            input.MouseClick();
            return true;
        }
        wxMilliSleep(20);
    }
    return false;
}
