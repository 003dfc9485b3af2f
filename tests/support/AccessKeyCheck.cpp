// Access letters of a dialog's labels pressed through the X server.
#include "AccessKeyCheck.h"

#include "DialogDriver.h"
#include "DialogScreenshot.h"
#include "KeyTyping.h"
#include "PointerWindow.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/hyperlink.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <functional>

namespace {

// The letter a label marks with '&' ("&&" is a plain ampersand); 0 for none.
wxChar AccessLetter(const wxString& label)
{
    // Stopping one short of the end keeps label[i + 1] in range, so a trailing '&' marks nothing.
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            // Steps over the second half of the pair as well: in "A && &B" the pair is passed and
            // 'B' is returned.
            ++i;
            continue;
        }
        return static_cast<wxChar>(label[i + 1].GetValue());
    }
    return 0;
}

// Gives the condition about a second, in 100 rounds of 10 ms, and dispatches pending events in
// between, since focus and activation changes arrive as events. The condition runs several times
// per round, so it must have no side effects.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int round = 0; round < 100 && !condition(); ++round) {
        wxTheApp->Yield(true);
        if (!condition())
            wxMilliSleep(10);
    }
    return condition();
}

// Climbs the parents because the focus may sit on an inner window of a composite control. A null
// window, meaning no focus, gives false.
bool Within(wxWindow* window, wxWindow& control)
{
    for (; window; window = window->GetParent())
        if (window == &control)
            return true;
    return false;
}

// Another control than the named one that takes the keyboard, to start each press from.
wxWindow* StartingPoint(wxWindow& page, wxWindow& named)
{
    // Labels, boxes and links are passed over even if they would accept the focus. Starting
    // elsewhere matters: were the named control focused already, the check would succeed without
    // the key doing anything.
    for (wxWindow* child : page.GetChildren())
        if (child != &named && child->IsShown() && child->IsEnabled() && child->CanAcceptFocus() &&
            !dynamic_cast<wxStaticText*>(child) && !dynamic_cast<wxStaticBox*>(child) &&
            !dynamic_cast<wxHyperlinkCtrl*>(child))
            return child;
    return nullptr;
}

}  // namespace

std::vector<std::string> PressEveryAccessKey(wxDialog& dialog, wxWindow* page)
{
    wxWindow& labels = page ? *page : dialog;
    std::vector<std::string> problems;
    // The bottom left-hand corner is away from the other tests' frames and centred dialogs, and
    // input goes only to a window the server shows as drawn.
    const wxRect screen = wxGetClientDisplayRect();
    dialog.Move(screen.GetLeft(), screen.GetBottom() - dialog.GetSize().y);
    // Without a drawn window nothing is pressed; the picture's problem is the whole answer.
    if (const std::string shown = ShootDialog(dialog, "access-keys"); !shown.empty())
        return {shown};
    // The server names a window by a title in Latin letters only: the dialog is told apart
    // by one while the keys go to it.
    const wxString shownTitle = dialog.GetTitle();
    const std::string title = "Access keys";
    dialog.SetTitle(title);
    // Restores the title on every way out, including the early return below.
    struct TitleBack
    {
        wxDialog& dialog;
        wxString title;
        ~TitleBack() { dialog.SetTitle(title); }
    } titleBack{dialog, shownTitle};
    const wxWindowList& children = labels.GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        wxWindow& control = **it;
        const wxChar letter = AccessLetter(control.GetLabel());
        if (letter == 0 || !control.IsShown())
            continue;
        const std::string label = control.GetLabel().utf8_string();
        if (dynamic_cast<wxStaticBox*>(&control)) {
            problems.push_back("the group title \"" + label + "\" shows an access letter");
            continue;
        }
        if (!dynamic_cast<wxStaticText*>(&control))
            continue;
        // The named control is the next one in the child list, not the nearest on screen, so the
        // order of the children decides the result.
        auto next = it;
        ++next;
        if (next == children.end()) {
            problems.push_back("\"" + label + "\" shows an access letter and names no control");
            continue;
        }
        wxWindow& named = **next;
        // A disabled control cannot take the keyboard, so its letter is not tested.
        if (!named.IsEnabled())
            continue;
        wxWindow* start = StartingPoint(labels, named);
        if (start)
            start->SetFocus();
        bool ours = false;
        // Raising may take effect late or be undone by another window, so raise, pointer and focus
        // are repeated up to 50 times. The pointer goes 4 pixels in from the left edge at half
        // height, because the window under it is the one asked for.
        for (int tries = 0; tries < 50 && !ours; ++tries) {
            dialog.Raise();
            const wxPoint inside = dialog.GetScreenRect().GetPosition() + wxPoint(4, dialog.GetSize().y / 2);
            MovePointer(inside.x, inside.y);
            ours = FocusTopWindowAtPointer(title) && WaitFor([&] { return dialog.IsActive(); });
            if (!ours)
                wxMilliSleep(20);
        }
        // Ends the whole check rather than this label alone, since further keys would go to a
        // foreign window.
        if (!ours) {
            problems.push_back("another window stayed over the dialog");
            return problems;
        }
        // The focus must have arrived before the press, or a late SetFocus could be mistaken for
        // the key's effect or undo it.
        if (start && !WaitFor([&] { return Within(FocusWithin(dialog), *start); })) {
            problems.push_back("the keyboard does not reach \"" + start->GetLabel().utf8_string() +
                               "\" to press Alt+" + wxString(letter).utf8_string() + " from");
            continue;
        }
        // The key is sent in lower case, so a label "&Name" is pressed as Alt with n.
        TypeKeys({"Alt_L", wxString(wxTolower(letter)).utf8_string()});
        const bool moved = WaitFor([&] { return Within(FocusWithin(dialog), named); });
        if (!moved) {
            // Read again for the message; with no focus inside the dialog it is null and reported
            // as "nothing". The loop then goes on to the next label.
            wxWindow* focus = FocusWithin(dialog);
            problems.push_back("Alt+" + wxString(letter).utf8_string() + " of \"" + label +
                               "\" leaves the keyboard on " +
                               (focus ? "\"" + focus->GetLabel().utf8_string() + "\" (" +
                                            std::to_string(focus->GetId()) + ")"
                                      : std::string("nothing")));
        }
    }
    return problems;
}
