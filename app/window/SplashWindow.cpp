// The splash picture and the About command.

#include "app/window/SplashWindow.h"

#include "dialogs/AboutDialog.h"
#include "resources/ProgramVersion.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/statbmp.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <memory>

namespace {

// Paints a picture of a board corner into a bitmap and shows it for a moment ahead of the About
// box. ShowAboutBox puts the bitmap of DrawSplashPicture into a borderless frame, handles events
// until the time is up, destroys the frame and then runs the dialog modally. The size constants
// serve both the bitmap and the frame's client area, so the picture fills the frame exactly.
constexpr int SplashWidth = 360;
constexpr int SplashHeight = 220;
constexpr int SplashMilliseconds = 500;

} // namespace

wxBitmap DrawSplashPicture()
{
    wxBitmap bitmap(SplashWidth, SplashHeight, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(222, 184, 110)));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    // Without a graphics context the caller still gets a valid bitmap, filled with the board
    // colour.
    if (!gc)
        return bitmap;
    // The lower left corner of a board: lines every 24 pixels, a star point, a few stones.
    const double step = 24;
    const double left = 20;
    const double bottom = SplashHeight - 20;
    gc->SetPen(wxPen(wxColour(60, 40, 20), 1));
    // Eight lines each way start at the corner and run off the right and top edges, so the board
    // seems to go on. The last horizontal one is at y = 200 - 7 * 24 = 32.
    for (int i = 0; i < 8; ++i) {
        gc->StrokeLine(left, bottom - i * step, SplashWidth, bottom - i * step);
        gc->StrokeLine(left + i * step, bottom, left + i * step, 0);
    }
    gc->SetBrush(wxBrush(wxColour(60, 40, 20)));
    // DrawEllipse takes the upper left corner of the box, so half the diameter of 6 is taken off
    // the centre at (92, 128).
    gc->DrawEllipse(left + 3 * step - 3, bottom - 3 * step - 3, 6, 6);
    struct Stone
    {
        int x;
        int y;
        bool black;
    };
    const Stone stones[] = {{2, 3, true}, {3, 2, false}, {3, 3, true}, {4, 2, true}, {2, 2, false}, {5, 3, false}};
    for (const Stone& stone : stones) {
        // Stones are placed in line steps from the corner, with y counted upwards: {2, 3} has its
        // centre at (20 + 48, 200 - 72) = (68, 128).
        const double cx = left + stone.x * step;
        const double cy = bottom - stone.y * step;
        gc->SetPen(wxPen(wxColour(20, 20, 20), 1));
        // The gradient starts 4 pixels up and left of the centre, which puts the highlight there.
        gc->SetBrush(gc->CreateRadialGradientBrush(cx - 4, cy - 4, cx, cy, step / 2,
                                                   stone.black ? wxColour(90, 90, 90) : wxColour(255, 255, 255),
                                                   stone.black ? wxColour(10, 10, 10) : wxColour(200, 200, 200)));
        gc->DrawEllipse(cx - step / 2 + 1, cy - step / 2 + 1, step - 2, step - 2);
    }
    // The name and the version on a light band across the top.
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(wxColour(255, 255, 255, 200)));
    gc->DrawRectangle(0, 16, SplashWidth, 64);
    gc->SetFont(wxFontInfo(28).Bold(), wxColour(30, 30, 30));
    gc->DrawText(wxString::FromUTF8("Mivorel\u2122"), 24, 20);
    gc->SetFont(wxFontInfo(10), wxColour(60, 60, 60));
    gc->DrawText(wxString("Version ") + ProgramVersionText(), 26, 60);
    return bitmap;
}

void ShowAboutBox(UserInterface& ui, wxWindow* parent)
{
    // wxFRAME_FLOAT_ON_PARENT needs a parent, so the flag is left out when parent is null.
    auto* splash = new wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | (parent ? wxFRAME_FLOAT_ON_PARENT : 0));
    // The frame owns the bitmap control as its child and deletes it with itself.
    new wxStaticBitmap(splash, wxID_ANY, DrawSplashPicture());
    splash->SetClientSize(SplashWidth, SplashHeight);
    splash->CentreOnScreen();
    splash->Show();
    // Paints at once instead of waiting for the event loop to get round to it.
    splash->Update();
    // The picture stays for its moment while the windows keep painting.
    wxStopWatch shown;
    while (shown.Time() < SplashMilliseconds) {
        wxYield();
        wxMilliSleep(10);
    }
    // Destroy, not delete, is the way to end a top-level window: wx may put off the deletion until
    // pending events are handled.
    splash->Destroy();
    AboutDialog about(ui);
    about.DoModal(parent);
}
