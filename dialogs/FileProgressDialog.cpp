// The progress window of the library's long file operations.

#include "dialogs/FileProgressDialog.h"
#include "dialogs/DialogText.h"

#include "commands/UserInterface.h"
#include "dialogs/WxLayoutSurface.h"
#include "foundation/Clock.h"
#include "platform/gui/WxText.h"

#include <algorithm>

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The template's places in dialog units: left, top, width, height.
struct Place
{
    // Horizontal values count quarters of the base width and vertical ones eighths of the base
    // height, so LayoutDialog converts the two with different divisors.
    int id, left, top, width, height;
};
// The entry with id 2 is Cancel, to the right of the bar: the bar ends at 7 + 200 = 207 units and
// the button starts at 220.
constexpr Place kPlaces[] = {
    {FileProgressDialogWindow::TextId, 7, 7, 260, 10},
    {FileProgressDialogWindow::BarId, 7, 20, 200, 10},
    {2, 220, 18, 50, 14},
    {FileProgressDialogWindow::Text2Id, 7, 34, 260, 10},
};
// The least size of the window; LayoutDialog only ever enlarges it.
constexpr int kWidthDU = 279;
constexpr int kHeightDU = 49;

} // namespace

FileProgressDialogWindow::FileProgressDialogWindow(UserInterface& owner, ProgressDialog& progress)
    : MivorelDialogImpl(owner), m_progress(progress)
{
}

bool FileProgressDialogWindow::OnInitDialog()
{
    SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
    // The title bar's close asks the operation to stop, as Cancel does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_progress.RequestCancel();
        // The veto tells wx that the close was refused, so the window stays until the operation
        // itself closes it.
        event.Veto();
    });
    MivorelDialogImpl::OnInitDialog();
    if (auto* bar = dynamic_cast<wxGauge*>(Control(BarId))) {
        bar->SetRange(100);
        bar->SetValue(0);
    }
    // The operation starts with no cancel request pending once the window is set up.
    m_progress.ResetCancel();
    return true;
}

void FileProgressDialogWindow::LayoutDialog()
{
    // The window keeps its template's places; a control never gets less than it needs, and
    // the window grows to hold what grew.
    WxLayoutSurface surface(*this);
    const BoxLayout::BaseUnits units = surface.GetBaseUnits();
    // With a base width of 8 pixels, 260 units become 260 * 8 / 4 = 520 pixels.
    auto px = [&](int du, int base, int per) { return BoxLayout::MulDiv(du, base, per); };
    int right = px(kWidthDU, units.baseX, 4);
    int bottom = px(kHeightDU, units.baseY, 8);
    for (const Place& place : kPlaces) {
        const BoxLayout::Size best = surface.ControlBestSize(place.id);
        BoxLayout::Rect rect;
        rect.left = px(place.left, units.baseX, 4);
        rect.top = px(place.top, units.baseY, 8);
        // The left and top edges stay fixed and only the far edges move out when the best size is
        // larger than the template's.
        rect.right = rect.left + std::max(px(place.width, units.baseX, 4), best.width);
        rect.bottom = rect.top + std::max(px(place.height, units.baseY, 8), best.height);
        surface.MoveControl(place.id, rect);
        // Keeps a margin of 7 units beyond the widest control. At a base width of 8 the window
        // starts 558 pixels wide; a text that needs 600 starts at 14, ends at 614 and widens the
        // window to 628.
        right = std::max(right, rect.right + px(7, units.baseX, 4));
        bottom = std::max(bottom, rect.bottom + px(5, units.baseY, 8));
    }
    surface.SizeDialog(right, bottom, true);
}

void FileProgressDialogWindow::OnCloseCmd(int controlId)
{
    // Cancel only asks; the operation closes the window when it has stopped.
    if (controlId == 2)
        m_progress.RequestCancel();
}

// The clock starts here and not at the first repaint, so the delay before the window appears
// counts the whole operation.
FileProgressDialogImpl::FileProgressDialogImpl(UserInterface& ui, const WideString& title)
    : m_ui(ui), m_title(title), m_started(GetClockMSec())
{
}

FileProgressDialogImpl::~FileProgressDialogImpl()
{
    // Takes the window down and enables the other windows again, even when the operation leaves
    // early. After an explicit Close this does nothing.
    FileProgressDialogImpl::Close();
}

void FileProgressDialogImpl::Show()
{
    if (!m_window) {
        auto* window = new FileProgressDialogWindow(m_ui, *this);
        DialogHost& host = window->Host();
        // On failure m_window stays null, so the operation goes on without a window and a later
        // Repaint tries again.
        if (!window->CreateDialog(host.ActiveWindow())) {
            delete window;
            return;
        }
        window->SetTitle(ToWxText(m_title));
        // Has to be set before the Repaint below, whose EnsureShown would otherwise call Show
        // again.
        m_window = window;
        // Disables the program's other top-level windows for as long as this object lives, sparing
        // the progress window passed to it.
        m_othersDisabled = std::make_unique<wxWindowDisabler>(m_window);
        m_window->Show();
    }
    FileProgressDialog::Show();
    Repaint();
}

void FileProgressDialogImpl::Close()
{
    if (!m_window)
        return;
    wxMilliSleep(LingerMs);
    // The other windows are enabled before this one goes, so that one of them can take the focus;
    // with all of them disabled the system might activate another program.
    m_othersDisabled.reset();
    m_window->Destroy();
    m_window = nullptr;
    FileProgressDialog::Close();
}

void FileProgressDialogImpl::EnsureShown()
{
    // With a start at 1000 ms the window appears at the first repaint from 1600 ms on; shorter
    // operations never show it.
    if (!m_window && GetClockMSec() - m_started >= ShowAfterMs)
        Show();
}

void FileProgressDialogImpl::Repaint()
{
    EnsureShown();
    if (!m_window)
        return;
    if (auto* text = dynamic_cast<wxStaticText*>(m_window->Control(FileProgressDialogWindow::TextId)))
        text->SetLabel(ToWxText(GetText()));
    if (auto* text = dynamic_cast<wxStaticText*>(m_window->Control(FileProgressDialogWindow::Text2Id)))
        text->SetLabel(ToWxText(GetText2()));
    if (auto* bar = dynamic_cast<wxGauge*>(m_window->Control(FileProgressDialogWindow::BarId)))
        bar->SetValue(std::clamp(GetPercent(), 0, 100));
    // Paints at once, because the operation is using the GUI thread and the event loop may not run
    // for a while.
    m_window->Update();
}

// Without a window there is no Cancel button to serve, so no messages are handled and no quit is
// reported.
bool FileProgressDialogImpl::ProcessMessages()
{
    if (!m_window)
        return false;
    return m_ui.RunModalLoop(false);
}

int FileProgressDialogImpl::ShowBox(const WideString& text, int flags)
{
    // A null m_window makes the host use the main window. A user interface that is no host shows
    // its own box, without a window to place it over.
    if (auto* host = dynamic_cast<DialogHost*>(&m_ui))
        return host->ShowMessageOver(m_window, text, flags);
    return m_ui.ShowMessageText(text, flags);
}
