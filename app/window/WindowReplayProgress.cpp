// A long way down a game tree, shown in a progress dialog that can stop it.
#include "app/window/WindowReplayProgress.h"

#include "app/window/WindowApp.h"
#include "foundation/WideString.h"
#include "platform/gui/WxText.h"

#include <wx/progdlg.h>

#include <algorithm>

namespace {

constexpr int kCaption = 128;
constexpr int kReplayText = 5953;
// A way shorter than this is not worth a window of its own.
constexpr std::chrono::milliseconds kShowAfter{300};

wxString Text(const WideString& text)
{
    return ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())));
}

} // namespace

WindowReplayProgress::WindowReplayProgress(wxWindow* parent) : m_parent(parent)
{
}

WindowReplayProgress::~WindowReplayProgress() = default;

void WindowReplayProgress::Begin(int total)
{
    m_total = total;
    m_start = std::chrono::steady_clock::now();
}

bool WindowReplayProgress::Continue(int done)
{
    // The program was asked to end: the way stops here so that the window can close.
    if (TerminationRequested())
        return false;
    if (!m_dialog) {
        if (std::chrono::steady_clock::now() - m_start < kShowAfter)
            return true;
        WideString text(kReplayText);
        text.FillPlaceholder(u'^', m_total);
        m_dialog = std::make_unique<wxProgressDialog>(
            Text(WideString(kCaption)), Text(text), m_total,
            m_parent && m_parent->IsShown() ? m_parent : nullptr,
            wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    }
    return m_dialog->Update(std::min(done, m_total)) && !TerminationRequested();
}

void WindowReplayProgress::End()
{
    m_dialog.reset();
}
