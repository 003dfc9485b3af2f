// The main frame's pane layout: measuring the bands, computing the rectangles and moving the
// windows; splitter drags; the toolbar repeat timer.

#include "app/window/MainFrame.h"

#include "app/CommandTables.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/gui/BandBar.h"
#include "platform/gui/ToolStrip.h"

#include <wx/wupdlock.h>

namespace {

wxRect ToWxRect(const LayoutRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

void Place(wxWindow* window, const LayoutRect& rect)
{
    if (!window)
        return;
    if (rect.IsEmpty()) {
        window->Hide();
        return;
    }
    window->SetSize(ToWxRect(rect));
    window->Show();
}

// Bands whose display bits the layout switches.
constexpr int kSwitchedBands[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22,
                                  23, 24, 25, 26};

// The panes that only the first frame has windows for.
constexpr uint64_t kFirstFramePanes = uint64_t{1} << Pane::Files | uint64_t{1} << Pane::Games |
                                      uint64_t{1} << Pane::Players | uint64_t{1} << Pane::MoveTree |
                                      uint64_t{1} << Pane::Comment | uint64_t{1} << Pane::Translation |
                                      uint64_t{1} << Pane::Input | uint64_t{1} << Pane::Output;

// The navigation row gives its band room for every button and a margin.
int NavigationBandWidth(const ToolStrip& band)
{
    return band.ButtonsWidth() + 4;
}

} // namespace

int MainFrame::BoardBandsWidth() const
{
    int widest = NavigationBandWidth(*m_toolbars[9]);
    for (int band : {18, 21, 22, 26})
        widest = std::max(widest, m_toolbars[band]->ButtonsWidth());
    return widest;
}

LayoutInput MainFrame::MakeLayoutInput()
{
    LayoutInput in;
    const wxSize client = GetClientSize();
    in.clientWidth = client.GetWidth();
    in.clientHeight = client.GetHeight();
    const int tab = m_ui.GetCurrentTab();
    if (m_tabs.Tab(tab)) {
        in.displayFlags = m_tabs.GetDisplayFlags(tab);
        in.sizes = m_tabs.Sizes(tab);
    }
    in.serverTab = m_ui.GetCurrentTabKind() == TabKind::Server;
    // The server tab shows the server window unless the user hid it (Show Terminal Window).
    if (in.serverTab) {
        const uint64_t output = uint64_t{1} << Pane::Output;
        in.displayFlags = m_serverWindowWanted ? in.displayFlags | output : in.displayFlags & ~output;
    }
    // A secondary frame lays out the board and the bands alone.
    if (IsSecondary()) {
        in.displayFlags &= ~kFirstFramePanes;
        in.hasTabStrip = false;
    }
    in.portraitAuto = GetOption(Opt::PortraitAuto) != 0;
    in.portraitRatio = GetOption(Opt::PortraitRatio);
    in.boardOnLeft = GetOption(Opt::BoardOnLeft) != 0;
    in.smallScreen = m_smallScreen;
    in.barHeight = m_toolbars[9]->GetBestSize().GetHeight();
    in.blackRowHeight = m_toolbars[4]->GetBestSize().GetHeight();
    in.toolsHeadHeight = m_toolbars[20]->GetBestSize().GetHeight();
    // The menu bar is the window's own; the first row holds the pane toggles at its right end.
    in.commandBarWidth = 0;
    in.commandBarHeight = in.barHeight;
    in.paneTogglesWidth = m_toolbars[15]->ButtonsWidth() + 4;
    in.navigationWidth = NavigationBandWidth(*m_toolbars[9]);
    // The chat button widens with its label's translation.
    in.inputBandWidth = m_toolbars[25]->ButtonsWidth();
    return in;
}

void MainFrame::LayoutWindows()
{
    if (!m_created)
        return;
    try {
        const LayoutInput in = MakeLayoutInput();
        m_lastLayout = m_layout.Layout(in);
        const int tab = m_ui.GetCurrentTab();
        if (GamesTab* shown = m_tabs.Tab(tab))
            shown->squareExcess = m_lastLayout.squareExcess;
        m_laidOut = true;
        ApplyLayout(m_lastLayout);
    } catch (...) {
        ReportFailure(false, "MainFrame::LayoutWindows", __FILE__, __LINE__);
    }
}

void MainFrame::ApplyLayout(const LayoutResult& layout)
{
    wxWindowUpdateLocker freeze(this);
    for (int band : kSwitchedBands)
        ShowBand(band, layout.bandShown[band]);
    for (int pane = 0; pane < Pane::Count; ++pane) {
        BandBar* bar = m_bars[pane];
        const LayoutRect& rect = layout.bars[pane];
        // A bar without a shown band stays hidden.
        bool anyBand = false;
        for (int band = 1; band <= 26; ++band)
            anyBand = anyBand || (GetToolbarHostPane(band) == pane && IsBandShown(band));
        Place(bar, anyBand || pane == Pane::CommandBar ? rect : LayoutRect{});
        Place(m_splitters[pane], layout.splitters[pane]);
    }
    m_bars[Pane::PaneToggles]->Raise();
    if (!layout.bars[Pane::Navigation].IsEmpty()) {
        m_bars[Pane::Navigation]->SetBandWidth(0xEB00 + 9, layout.navigationBandWidth);
        m_bars[Pane::Navigation]->SetBandWidth(0xEB00 + 10, layout.findBandWidth);
    }
    Place(m_views[Pane::Board], layout.board);
    Place(m_views[Pane::Comment], layout.comment);
    Place(m_views[Pane::MoveTree], layout.moveTree);
    Place(m_views[Pane::Output], layout.output);
    Place(m_views[Pane::Empty], layout.emptyView);
    Place(m_gamesList, layout.gamesList);
    Place(m_filesList, layout.filesList);
    Place(m_playersList, layout.playersList);
    Place(m_inputLine, layout.inputLine);
    Place(m_translationList, layout.translationList);
    Place(m_scoreGraph, layout.scoreGraph);
    Place(m_tabStrip, layout.tabStrip);
    Place(m_mainSplitter, layout.mainSplitter);
    for (size_t i = 0; i < m_borders.size(); ++i)
        Place(m_borders[i], layout.borders[i]);
}

void MainFrame::OnSplitterDrag(int pane, int delta)
{
    const int tab = m_ui.GetCurrentTab();
    if (!m_tabs.Tab(tab))
        return;
    TabLayoutSizes sizes = m_tabs.Sizes(tab);
    if (pane == Pane::Count)
        PaneLayout::DragMainSplitter(MakeLayoutInput(), delta, sizes);
    else
        m_layout.DragPaneSplitter(pane, delta, sizes);
    m_tabs.StoreSizes(tab, sizes);
    LayoutWindows();
}

void MainFrame::OnRepeatTimer(wxTimerEvent&)
{
    if (!m_repeater.IsRunning())
        return;
    // Only while the held button still carries the repeated command.
    for (ToolStrip* strip : m_toolbars) {
        if (strip && strip->PressedCommand() == m_repeater.Command()) {
            m_repeater.OnTimer();
            return;
        }
    }
}
