// TabStripPane: the games tab strip above the panes. It shows the tabs of the games-tab
// collection (hidden tabs left out) as trapezoids in their tabs' colours on a blue gradient,
// the current tab on top in the bold font; a click or the arrow keys choose a tab, which the
// strip logic (GamesTabStrip) then activates, moving the list layouts between the lists and
// the tabs. Tabs that do not fit are cut off at the right edge.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include <wx/font.h>
#include <wx/window.h>

#include "display/TabStrip.h"
#include "display/PixelImage.h"

class UserInterface;

class TabStripPane : public wxWindow, private TabTextMeasure
{
public:
    TabStripPane(wxWindow* parent, UserInterface& ui, GameTabCollection& tabs, GamesTabStripHost& host);
    ~TabStripPane() override;

    GamesTabStrip& Strip();
    // A right click on a tab: the owner shows the tab menu for that collection tab.
    void SetMenuHandler(std::function<void(int tab)> handler) { m_menuHandler = std::move(handler); }
    // The strip's picture as last painted, without the captions.
    const PixelImage& Picture() const { return m_picture; }
    // The client rectangle of the strip item of a collection tab; empty when it has none.
    wxRect TabRect(int tab) const;
    // After a change of the interface language: every tab's caption again, then a repaint.
    void RefreshNames();

private:
    class Logic;

    int TextWidth(const WideString& text) override;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxFont m_normalFont;
    wxFont m_selectedFont;
    std::unique_ptr<Logic> m_strip;
    GameTabCollection& m_tabs;
    PixelImage m_picture;
    std::function<void(int tab)> m_menuHandler;
};
