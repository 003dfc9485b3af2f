// The games tab strip: layout, hit test and selection, and its ties to the tab collection.
#include "display/TabStrip.h"

#include <algorithm>
#include <exception>

#include "commands/UserInterface.h"
#include "foundation/Failure.h"
#include "library/LibraryCommands.h"

// ---- TabStripControl

TabStripControl::TabStripControl(TabTextMeasure& measure, TabStripListener* listener)
    : m_measure(measure), m_listener(listener)
{
}

void TabStripControl::SetFontsMade()
{
    // Until this runs both metrics are 0. Afterwards a caption measured at 50 pixels gives a tab
    // 50 + 2 * 11 = 72 wide, and the next tab starts at 72 - 8 = 64, under its neighbour's right
    // edge.
    m_sideMargin = SideMargin;
    m_spacing = Spacing;
    LayOutTabs();
}

void TabStripControl::SetClientSize(int width, int height)
{
    m_width = width;
    m_height = height;
    LayOutTabs();
}

void TabStripControl::SetRedraw(bool on)
{
    m_redraw = on;
    if (on)
        LayOutTabs();
}

int TabStripControl::InsertTab(int index, const TabStripItem& item, bool select)
{
    if (index < 0 || index > Count())
        index = Count();
    m_items.insert(m_items.begin() + index, item);
    // The selection follows its item: with item 2 selected, an insertion at 1 makes it 3. Without
    // a selection (-1) nothing moves, as index is at least 0 here.
    if (m_selection >= index)
        ++m_selection;
    if (select)
        SelectTab(Count() == 1 ? 0 : index, true);
    LayOutTabs();
    return index;
}

void TabStripControl::DeleteTab(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item in the middle leaves the number alone, so the right neighbour
    // inherits the selection. Deleting it at the end steps left, and deleting a sole selected item
    // gives -1. The listener hears of none of this.
    if (index < m_selection || m_selection >= Count())
        --m_selection;
    LayOutTabs();
}

int TabStripControl::SelectTab(int index, bool notify)
{
    int previous = m_selection;
    if (index < 0 || index >= Count())
        index = m_selection;
    // The listener is asked even when index equals the current selection, so pressing the selected
    // tab notifies as well.
    if (notify && m_listener && m_listener->OnSelChanging(previous, index))
        return -1;
    // Stored before OnSelChanged, so a listener that reads Selection() or calls back into the
    // control sees the new value.
    m_selection = index;
    LayOutTabs();
    if (notify && m_listener)
        m_listener->OnSelChanged(previous, index);
    return previous;
}

void TabStripControl::SetTabText(int index, const WideString& text)
{
    if (index < 0 || index >= Count())
        return;
    Item(index).text = text;
    LayOutTabs();
}

int TabStripControl::TabAtPoint(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return -1;
    for (int i = 0; i < Count(); ++i)
    {
        const PixelRect& r = Item(i).rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

void TabStripControl::LayOutTabs()
{
    // Rectangles keep their old values while redraw is off, so TabAtPoint answers from the last
    // layout until SetRedraw(true).
    if (!m_redraw)
        return;
    int x = m_leftOffset;
    for (TabStripItem& item : m_items)
    {
        int width = item.text.IsEmpty() ? 0 : m_measure.TextWidth(item.text) + 2 * m_sideMargin;
        item.rect = {x, 0, x + width, m_height};
        x = item.rect.right + m_spacing;
    }
    if (m_selection >= 0 && m_selection < Count())
        Item(m_selection).rect = Item(m_selection).rect.Inflated(m_widening);
}

void TabStripControl::PressAt(int x, int y)
{
    int tab = TabAtPoint(x, y);
    if (tab >= 0)
        SelectTab(tab, true);
}

void TabStripControl::KeyLeft()
{
    if (m_selection >= 1)
        SelectTab(m_selection - 1, true);
}

void TabStripControl::KeyRight()
{
    // With nothing selected (-1) and at least one tab, this selects tab 0; in an empty strip -1 <
    // -1 fails and nothing happens.
    if (m_selection < Count() - 1)
        SelectTab(m_selection + 1, true);
}

// ---- GamesTabStrip

namespace {

void ReportStripFailure(const char* step)
{
    ReportFailure(false, step, "mwwview", 0);
}

}  // namespace

GamesTabStrip::GamesTabStrip(UserInterface& ui, GameTabCollection& tabs, GamesTabStripHost& host, TabTextMeasure& measure)
    : m_ui(ui), m_tabs(tabs), m_host(host), m_control(measure, this)
{
    // The search keeps the strip from being registered twice, which would run each collection
    // event twice and shift the item indexes too far.
    auto& observers = m_tabs.Observers();
    if (std::find(observers.begin(), observers.end(), this) == observers.end())
        observers.push_back(this);
}

GamesTabStrip::~GamesTabStrip()
{
    auto& observers = m_tabs.Observers();
    observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
}

bool GamesTabStrip::IsHidden(int tab) const
{
    GamesTab* games = m_tabs.Tab(tab);
    return !games || games->IsTemporary();
}

// Item positions and collection indexes differ once a tab is hidden: if collection tab 1 of 0, 1,
// 2 is temporary, item 1 carries tab 2. Convert with this before calling the control.
int GamesTabStrip::ItemOfTab(int tab) const
{
    for (int i = 0; i < m_control.Count(); ++i)
        if (m_control.Item(i).tab == tab)
            return i;
    return -1;
}

WideString GamesTabStrip::Caption(int tab) const
{
    GamesTab* games = m_tabs.Tab(tab);
    WideString name = games ? games->GetName() : WideString();
    // The blank keeps an unnamed tab visible and clickable, because LayOutTabs gives an empty text
    // width 0.
    return name.IsEmpty() ? WideString(u" ") : name;
}

// Expects an empty strip: OnTabAdded treats each index as newly inserted, so items already present
// would be renumbered and doubled.
void GamesTabStrip::AddAllTabs()
{
    for (int tab = 0; tab < m_tabs.TabCount(); ++tab)
        OnTabAdded(tab);
}

void GamesTabStrip::OnTabAdded(int index)
{
    // Items keep the collection's indexes: the tabs from index on moved one to the right,
    // whether the new one shows in the strip or not.
    int position = 0;
    // Counts the items left of the new tab while renumbering. With items for tabs 0 and 2 and a
    // new tab 1, position becomes 1 and the item for 2 now carries 3.
    for (int i = 0; i < m_control.Count(); ++i)
    {
        int& tab = m_control.Item(i).tab;
        if (tab >= index)
            ++tab;
        else
            ++position;
    }
    if (IsHidden(index))
        return;
    TabStripItem item;
    item.text = Caption(index);
    m_tabs.Tab(index)->GetTexts(item.tooltipTitle, item.tooltipText);
    item.tab = index;
    m_control.InsertTab(position, item, false);
}

void GamesTabStrip::OnTabRemoving(int index)
{
    int item = ItemOfTab(index);
    if (item >= 0)
    {
        bool current = item == m_control.Selection();
        if (m_control.Count() <= 1)
            m_control.SetSelection(-1);
        else if (current && item == m_control.Count() - 1)
            m_control.SetSelection(item - 1);
        else if (current)
        {
            // The tab that moves into the place becomes current. The collection still holds
            // the tab that goes, so the switch uses the indexes from before the removal.
            m_control.SelectTab(item + 1, true);
        }
        // DeleteTab corrects the selection set above: with item 1 of three going, item 2 was
        // selected and drops to 1, still the same tab.
        m_control.DeleteTab(item);
    }
    // Renumbering waits until after the switch and the deletion, since OnSelChanged looks up tabs
    // by the indexes the collection still uses.
    for (int i = 0; i < m_control.Count(); ++i)
    {
        int& tab = m_control.Item(i).tab;
        if (tab > index)
            --tab;
    }
}

void GamesTabStrip::OnTabChanged(int index)
{
    int item = ItemOfTab(index);
    if (item >= 0)
        m_control.SetTabText(item, Caption(index));
}

void GamesTabStrip::RefreshNames()
{
    for (int tab = 0; tab < m_tabs.TabCount(); ++tab)
        OnTabChanged(tab);
}

void GamesTabStrip::OnTabSelected(int index)
{
    if (IsHidden(index))
        return;
    int item = ItemOfTab(index);
    // The pending flag lets the first selection through even if the item is already selected, so
    // its layouts get applied once.
    if (item < 0 || (m_control.Selection() == item && !m_activationPending))
        return;
    m_activationPending = false;
    // Activation comes before SelectTab, so OnSelChanged finds the tab already current and returns
    // without activating it again.
    ActivateGamesTab(index);
    m_control.SelectTab(item, true);
}

void GamesTabStrip::OnSelChanged(int, int newIndex)
{
    if (newIndex < 0 || newIndex >= m_control.Count())
        return;
    int tab = m_control.Item(newIndex).tab;
    if (tab == m_tabs.CurrentTab())
        return;
    // Each step has its own try block: a failure in preparing the matching is reported, and the
    // tab is still activated and the focus still set.
    try
    {
        if (m_tabs.TabKind(tab) == TabKind::Matching && !m_ui.IsMatchingShown())
        {
            // The library's games are loaded before the matching command runs, and only if its
            // list is empty.
            if (m_host.LibraryGamesEmpty())
                m_ui.LoadGamesTab(m_tabs.FindTabOfKind(TabKind::Library), false);
            LibraryJosekiCmd matching(&m_ui, m_ui.GetMatchArea());
            m_ui.Perform(matching);
        }
    }
    catch (const std::exception&)
    {
        ReportStripFailure("MwTabsView::OnSelChange(TAB_MATCHING)");
    }
    try
    {
        ActivateGamesTab(tab);
    }
    catch (const std::exception&)
    {
        ReportStripFailure("MwTabsView::OnSelChange(SwitchTab)");
    }
    try
    {
        if (m_tabs.GetDisplayFlags(tab) & GamesPaneBit)
            m_host.FocusGames();
    }
    catch (const std::exception&)
    {
        ReportStripFailure("MwTabsView::OnSelChange");
    }
}

bool GamesTabStrip::ActivateGamesTab(int index)
{
    if (index != m_tabs.CurrentTab())
    {
        // Must precede the switch: SavePaneLayouts writes to the current tab, so afterwards the
        // old tab's layouts would land in the new one.
        SavePaneLayouts();
        m_ui.SwitchGamesTab(index);
    }
    // Read again after the switch, so the layouts applied belong to the tab that is really
    // current. When index was current already, only this part runs and its stored layouts are
    // applied anew.
    int current = m_tabs.CurrentTab();
    if (current < 0 || IsHidden(current))
        return true;
    GamesTab& tab = *m_tabs.Tab(current);
    GamesTabStripHost::ListLayouts layouts;
    layouts.gamesColumns = tab.gamesColumns;
    layouts.playersColumns = tab.playersColumns;
    layouts.filesColumns = tab.filesColumns;
    layouts.gamesSort = tab.gamesSort;
    layouts.playersSort = tab.playersSort;
    layouts.filesSort = tab.filesSort;
    m_host.ApplyListLayouts(current, layouts);
    m_host.AfterActivate(current);
    return true;
}

void GamesTabStrip::SavePaneLayouts()
{
    GamesTabStripHost::ListLayouts layouts;
    // Without lists the tab keeps the layouts it has stored. A temporary tab doesn't receive any
    // either.
    if (!m_host.GetListLayouts(layouts))
        return;
    int current = m_tabs.CurrentTab();
    if (current < 0 || IsHidden(current))
        return;
    GamesTab& tab = *m_tabs.Tab(current);
    tab.gamesColumns = layouts.gamesColumns;
    tab.playersColumns = layouts.playersColumns;
    tab.filesColumns = layouts.filesColumns;
    tab.gamesSort = layouts.gamesSort;
    tab.playersSort = layouts.playersSort;
    tab.filesSort = layouts.filesSort;
}
