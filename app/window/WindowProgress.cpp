// The progress window of the library's long file operations.

#include "app/window/WindowProgress.h"

#include "app/window/WindowUserInterface.h"
#include "foundation/Clock.h"
#include "platform/gui/WxText.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

wxString ToWxText(const WideString& text)
{
    return ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())));
}

// Two status lines around a bar with the Cancel button beside it. Cancel (and the title
// bar's close) only asks the operation to stop: the operation closes the window.
class ProgressWindow : public wxDialog
{
public:
    ProgressWindow(wxWindow* parent, const WideString& title, ProgressDialog& progress)
        : wxDialog(parent, wxID_ANY, ToWxText(title), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSTAY_ON_TOP)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        const int lineWidth = ConvertDialogToPixels(wxSize(260, 10)).GetWidth();
        column->Add(new wxStaticText(this, WindowProgress::kTextId, wxString(), wxDefaultPosition,
                                     wxSize(lineWidth, -1), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END),
                    0, wxEXPAND | wxALL, 7);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* bar = new wxGauge(this, WindowProgress::kBarId, 100, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(200, 10)));
        bar->SetValue(0);
        row->Add(bar, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
        row->Add(new wxButton(this, wxID_CANCEL), 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 7);
        column->Add(new wxStaticText(this, WindowProgress::kText2Id, wxString(), wxDefaultPosition,
                                     wxSize(lineWidth, -1), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END),
                    0, wxEXPAND | wxALL, 7);
        SetSizerAndFit(column);
        CentreOnParent();
        Bind(wxEVT_BUTTON, [&progress](wxCommandEvent&) { progress.RequestCancel(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [&progress](wxCloseEvent& event) {
            progress.RequestCancel();
            event.Veto();
        });
    }
};

} // namespace

WindowProgress::WindowProgress(WindowUserInterface& ui, const WideString& title)
    : m_ui(ui), m_title(title), m_started(GetClockMSec())
{
}

WindowProgress::~WindowProgress()
{
    WindowProgress::Close();
}

void WindowProgress::Show()
{
    if (!m_window) {
        m_window = new ProgressWindow(m_ui.FrameWindow(), m_title, *this);
        m_othersDisabled = std::make_unique<wxWindowDisabler>(m_window);
        m_window->Show();
    }
    FileProgressDialog::Show();
    Repaint();
}

void WindowProgress::Close()
{
    if (!m_window)
        return;
    wxMilliSleep(kLingerMs);
    m_othersDisabled.reset();
    m_window->Destroy();
    m_window = nullptr;
    FileProgressDialog::Close();
}

void WindowProgress::EnsureShown()
{
    if (!m_window && GetClockMSec() - m_started >= kShowAfterMs)
        Show();
}

void WindowProgress::Repaint()
{
    EnsureShown();
    if (!m_window)
        return;
    if (auto* text = static_cast<wxStaticText*>(m_window->FindWindow(kTextId)))
        text->SetLabel(ToWxText(GetText()));
    if (auto* text = static_cast<wxStaticText*>(m_window->FindWindow(kText2Id)))
        text->SetLabel(ToWxText(GetText2()));
    if (auto* bar = static_cast<wxGauge*>(m_window->FindWindow(kBarId)))
        bar->SetValue(std::clamp(GetPercent(), 0, 100));
    m_window->Update();
}

bool WindowProgress::ProcessMessages()
{
    if (!m_window)
        return false;
    // Input and paints only: timers (the idle pass, the end-of-session check) wait until the
    // operation is over, and the other windows are disabled meanwhile.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> temporary;
    if (!loop) {
        temporary = std::make_unique<wxEventLoop>();
        loop = temporary.get();
    }
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    return false;
}

int WindowProgress::ShowBox(const WideString& text, int flags)
{
    return m_ui.ShowMessageOver(m_window, text, flags);
}
