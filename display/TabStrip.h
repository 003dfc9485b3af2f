// The games tab strip without its window: TabStripControl holds the tabs of the strip, lays
// them out from measured captions, finds the tab under a point and keeps the selection;
// GamesTabStrip ties it to the games-tab collection as an observer, activates tabs and moves
// the list layouts between the lists and the tabs. The window paints and measures; the lists
// and the frame are reached through GamesTabStripHost.
// GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "display/PixelRect.h"
#include "foundation/WideString.h"
#include "library/GamesTab.h"

class UserInterface;

// Measures a caption on one line in the strip's selected font.
class TabTextMeasure
{
public:
    virtual ~TabTextMeasure() = default;
    virtual int TextWidth(const WideString& text) = 0;
};

// What the control tells its owner (the window's notifications).
class TabStripListener
{
public:
    virtual ~TabStripListener() = default;
    // True keeps the old selection.
    virtual bool OnSelChanging(int oldIndex, int newIndex) { (void)oldIndex; (void)newIndex; return false; }
    virtual void OnSelChanged(int oldIndex, int newIndex) { (void)oldIndex; (void)newIndex; }
};

struct TabStripItem
{
    PixelRect rect;
    WideString text;
    WideString tooltipText;
    WideString tooltipTitle;
    // The collection's index of the games tab the item shows.
    int tab = -1;
};

class TabStripControl
{
public:
    // Side margin of a caption and the spacing of neighbours (they overlap by 8 pixels).
    static constexpr int SideMargin = 11;
    static constexpr int Spacing = -8;

    TabStripControl(TabTextMeasure& measure, TabStripListener* listener);

    // The metrics come with the fonts; until then every metric is 0.
    void SetFontsMade();
    void SetClientSize(int width, int height);
    // While redraw is off no layout is done; turning it on lays out.
    void SetRedraw(bool on);

    // An index below 0 or above the count appends; select selects it with notification.
    int InsertTab(int index, const TabStripItem& item, bool select);
    void DeleteTab(int index);
    // An index at or beyond the count keeps the current one. With notify the listener may
    // refuse (then -1). The previous selection.
    int SelectTab(int index, bool notify);
    // Sets the selection without laying out or telling anyone.
    void SetSelection(int index) { m_selection = index; }
    void SetTabText(int index, const WideString& text);
    // The first tab holding the point, so the left tab wins in an overlap; -1 for none.
    int TabAtPoint(int x, int y) const;
    void LayOutTabs();

    // Mouse and keys: a left or right press selects the tab under the point; the arrow keys
    // step to the neighbour.
    void PressAt(int x, int y);
    void KeyLeft();
    void KeyRight();

    int Selection() const { return m_selection; }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Requires: 0 <= index < Count().
    TabStripItem& Item(int index) { return m_items[static_cast<size_t>(index)]; }
    const TabStripItem& Item(int index) const { return m_items[static_cast<size_t>(index)]; }

private:
    TabTextMeasure& m_measure;
    TabStripListener* m_listener;
    std::vector<TabStripItem> m_items;
    int m_selection = -1;
    int m_sideMargin = 0;
    int m_spacing = 0;
    int m_widening = 0;
    int m_leftOffset = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_redraw = true;
};

// The lists and the frame as the strip reaches them.
class GamesTabStripHost
{
public:
    // The six layout and sort texts of the games, player and file lists.
    struct ListLayouts
    {
        WideString gamesColumns, playersColumns, filesColumns;
        WideString gamesSort, playersSort, filesSort;
    };

    virtual ~GamesTabStripHost() = default;
    // The lists' present layouts; false when the frame has no lists.
    virtual bool GetListLayouts(ListLayouts& out) = 0;
    // The lists take the tab's layouts and observe its player and file arrays.
    virtual void ApplyListLayouts(int tab, const ListLayouts& layouts) = 0;
    // Lays out the panes and repaints them and the focus colours for the tab.
    virtual void AfterActivate(int tab) = 0;
    virtual void FocusGames() = 0;
    // Whether the library's game list is empty (then matching loads the library first).
    virtual bool LibraryGamesEmpty() = 0;
};

class GamesTabStrip : public GameTabsObserver, private TabStripListener
{
public:
    // Pane bit of the games list in a tab's display flags.
    static constexpr uint64_t GamesPaneBit = uint64_t(1) << 4;

    // Registers with the collection; the tabs arrive through OnTabAdded.
    GamesTabStrip(UserInterface& ui, GameTabCollection& tabs, GamesTabStripHost& host, TabTextMeasure& measure);
    ~GamesTabStrip() override;
    GamesTabStrip(const GamesTabStrip&) = delete;
    GamesTabStrip& operator=(const GamesTabStrip&) = delete;

    // OnTabAdded for every tab of the collection (the window's creation).
    void AddAllTabs();
    void OnTabSelected(int index) override;
    void OnTabAdded(int index) override;
    void OnTabRemoving(int index) override;
    void OnTabChanged(int index) override;
    void RefreshNames();
    bool ActivateGamesTab(int index);
    void SavePaneLayouts();

    TabStripControl& Control() { return m_control; }
    // The strip item of a collection tab; -1 for a hidden or unknown one.
    int ItemOfTab(int tab) const;
    // The caption of a collection tab: its name, or one blank.
    WideString Caption(int tab) const;

private:
    void OnSelChanged(int oldIndex, int newIndex) override;
    bool IsHidden(int tab) const;

    UserInterface& m_ui;
    GameTabCollection& m_tabs;
    GamesTabStripHost& m_host;
    TabStripControl m_control;
    bool m_activationPending = true;
};
