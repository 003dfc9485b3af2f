// The game-tree pane: the tree control under the Info items, its keys and the variation drag.
#include "display/window/GameTreePane.h"

#include <wx/utils.h>

#include <vector>

#include "commands/NavigationCommands.h"
#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "display/TreeDrag.h"
#include "display/window/TreeImages.h"
#include "foundation/Failure.h"

namespace {

// Guards the program's own changes of the control, whose events must not reach the items.
class ProgramChange
{
public:
    // A depth is counted instead of setting a flag, because guards nest: Initialize raises it to
    // 1, an InsertItem called from the items to 2, and leaving that returns it to 1, so events
    // stay ignored until the outer guard ends.
    explicit ProgramChange(int& depth) : m_depth(depth) { ++m_depth; }
    ~ProgramChange() { --m_depth; }
    // A copy would lower the depth a second time without having raised it.
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    int& m_depth;
};

constexpr int kMarkThickness = 2;

}  // namespace

class GameTreePane::ItemData : public wxTreeItemData
{
public:
    // The tree control owns this object and deletes it with its item; the Info is only pointed to.
    ItemData(TreeItem handle, Info* info) : m_handle(handle), m_info(info) {}
    TreeItem Handle() const { return m_handle; }
    Info* GetInfo() const { return m_info; }

private:
    TreeItem m_handle;
    Info* m_info;
};

// The tree control's own names clash with those of the items' control, so the items reach
// the pane through this.
class GameTreePane::Control : public TreeControl
{
public:
    explicit Control(GameTreePane& pane) : m_pane(pane) {}
    TreeItem InsertItem(TreeItem parent, TreeItem after, const TreeItemData& data) override
    {
        return m_pane.InsertItem(parent, after, data);
    }
    void DeleteItem(TreeItem item) override { m_pane.DeleteItem(item); }
    TreeItem FirstChild(TreeItem parent) const override { return m_pane.FirstChild(parent); }
    TreeItem NextSibling(TreeItem item) const override { return m_pane.NextSibling(item); }
    TreeItem PrevSibling(TreeItem item) const override { return m_pane.PrevSibling(item); }
    Info* ItemInfo(TreeItem item) const override { return m_pane.ItemInfo(item); }
    int GetImage(TreeItem item) const override { return m_pane.GetImage(item); }
    int GetSelectedImage(TreeItem item) const override { return m_pane.GetSelectedImage(item); }
    void SetImages(TreeItem item, int image) override { m_pane.SetImages(item, image); }
    void SetStateImage(TreeItem item, int stateImage) override { m_pane.SetStateImage(item, stateImage); }
    void SetText(TreeItem item, const WideString& text) override { m_pane.SetText(item, text); }
    void SetHasChildren(TreeItem item, bool hasChildren) override { m_pane.SetHasChildren(item, hasChildren); }
    void SetBold(TreeItem item, bool bold) override { m_pane.SetBold(item, bold); }
    void SetExpandedState(TreeItem item, bool expanded) override { m_pane.SetExpandedState(item, expanded); }
    void Select(TreeItem item) override { m_pane.Select(item); }
    // Returns the pane's handle, where the tree control's own GetSelection returns a wxTreeItemId.
    TreeItem GetSelection() const override { return m_pane.SelectedHandle(); }

private:
    GameTreePane& m_pane;
};

GameTreePane::GameTreePane(wxWindow* parent, UserInterface& ui)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1),
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE),
      m_ui(ui), m_control(std::make_unique<Control>(*this))
{
    SetName("Move Tree");
    // The Assign calls give the lists to the control, which deletes them.
    AssignImageList(MakeTreeImages());
    AssignStateImageList(MakeMarkImages());
    // Callers name this root by the handle 0. It carries no ItemData, so HandleOf gives 0 for it
    // too.
    m_hiddenRoot = AddRoot(wxString());
    Bind(wxEVT_KEY_DOWN, &GameTreePane::OnKeyDown, this);
    Bind(wxEVT_CHAR, &GameTreePane::OnChar, this);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &GameTreePane::OnExpanding, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSING, &GameTreePane::OnCollapsing, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &GameTreePane::OnSelChanged, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &GameTreePane::OnBeginDrag, this);
    Bind(wxEVT_MOTION, &GameTreePane::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &GameTreePane::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GameTreePane::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &GameTreePane::OnCaptureLost, this);
}

GameTreePane::~GameTreePane()
{
    // The tree's own windows still send events while the base parts are destroyed.
    SetEvtHandlerEnabled(false);
    // A window must not be destroyed while it holds the mouse capture, which a drag may still
    // have.
    if (HasCapture())
        ReleaseMouse();
    ProgramChange change(m_programChange);
    // The items go while the tree and m_control still exist, since their destruction may call back
    // into both.
    m_top.reset();
}

void GameTreePane::Initialize()
{
    ProgramChange change(m_programChange);
    // The old items are dropped first; otherwise Create would build the new ones while the old
    // were still in the tree.
    m_top.reset();
    m_top = RootInfo::Create(m_ui, *m_control);
    // Expanding happens under the guard, so OnExpanding does not pass it on to the item as a
    // user's action.
    wxTreeItemId top = IdOf(m_top->Item());
    if (top.IsOk())
        Expand(top);
}

void GameTreePane::UpdateInfo(bool idle)
{
    if (!m_top)
        return;
    // An update may insert, delete or select items; the guard keeps the resulting events from
    // being taken for the user's.
    ProgramChange change(m_programChange);
    if (idle)
        m_top->IdleUpdate();
    else
        m_top->Update();
}

TreeControl& GameTreePane::Items()
{
    return *m_control;
}

Info* GameTreePane::SelectedInfo() const
{
    return ItemInfo(HandleOf(wxTreeCtrl::GetSelection()));
}

wxTreeItemId GameTreePane::ItemId(TreeItem item) const
{
    return IdOf(item);
}

TreeItem GameTreePane::HandleOf(const wxTreeItemId& id) const
{
    if (!id.IsOk())
        return 0;
    // The cast holds because InsertItem attaches only ItemData; the hidden root has none and gives
    // 0.
    auto* data = static_cast<ItemData*>(GetItemData(id));
    return data ? data->Handle() : 0;
}

wxTreeItemId GameTreePane::IdOf(TreeItem item) const
{
    // A handle whose item was deleted is no longer in the map and gives an invalid id, which the
    // methods using it check. New handles come from a counter that only goes up, so an old one
    // does not come to mean another item.
    auto found = m_ids.find(item);
    return found == m_ids.end() ? wxTreeItemId() : found->second;
}

TreeItem GameTreePane::InsertItem(TreeItem parent, TreeItem after, const TreeItemData& data)
{
    // Parent 0 is the hidden root; an unknown parent inserts nothing and gives 0.
    wxTreeItemId parentId = parent == 0 ? m_hiddenRoot : IdOf(parent);
    if (!parentId.IsOk())
        return 0;
    ProgramChange change(m_programChange);
    const TreeItem handle = m_nextHandle++;
    // The control takes over the data together with the item.
    auto* itemData = new ItemData(handle, data.info);
    const wxString text = PaneText(data.text);
    // With siblings A and B, InsertFirst puts the item before A, and the handle of A puts it
    // between the two. InsertLast, or a handle no longer known, puts it after B.
    wxTreeItemId id;
    if (after == TreeControl::InsertFirst)
        id = wxTreeCtrl::InsertItem(parentId, 0, text, data.image, data.image, itemData);
    else if (after == TreeControl::InsertLast || !IdOf(after).IsOk())
        id = AppendItem(parentId, text, data.image, data.image, itemData);
    else
        id = wxTreeCtrl::InsertItem(parentId, IdOf(after), text, data.image, data.image, itemData);
    if (!id.IsOk())
        return 0;
    m_ids[handle] = id;
    if (data.stateImage != 0)
        SetItemState(id, data.stateImage);
    // This can show the expand button before any child exists, so the children can be made when
    // the item is opened.
    SetItemHasChildren(id, data.hasChildren);
    // The parent was marked expanded before its first child came; the control expands only an
    // item that has children.
    if (parent != 0 && !IsExpanded(parentId))
        Expand(parentId);
    return handle;
}

// Works in three steps: collect the subtree, delete it, then tell the items. The handles leave the
// map first, so a call made during the deletion no longer finds them.
void GameTreePane::DeleteItem(TreeItem item)
{
    wxTreeItemId id = IdOf(item);
    if (!id.IsOk())
        return;
    ProgramChange change(m_programChange);
    // Like the control's delete notices: the items of the subtree that still hold a handle let
    // it go once the tree items are gone.
    std::vector<Info*> detached;
    // The stack replaces recursion. For an item 5 with children 6 and 7, it takes 5, then 7, then
    // 6; all three handles are erased, and each Info found is noted.
    std::vector<wxTreeItemId> pending = {id};
    while (!pending.empty())
    {
        wxTreeItemId next = pending.back();
        pending.pop_back();
        auto* data = static_cast<ItemData*>(GetItemData(next));
        if (data)
        {
            m_ids.erase(data->Handle());
            if (data->GetInfo())
                detached.push_back(data->GetInfo());
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = wxTreeCtrl::GetFirstChild(next, cookie); child.IsOk();
             child = wxTreeCtrl::GetNextChild(next, cookie))
            pending.push_back(child);
    }
    // This frees each ItemData of the subtree, which is why the Info pointers were copied out
    // before. It may also move the selection, an event the guard keeps from the items.
    Delete(id);
    for (Info* info : detached)
        info->Detach();
}

TreeItem GameTreePane::FirstChild(TreeItem parent) const
{
    // Passing 0 gives the first item at the top level.
    wxTreeItemId parentId = parent == 0 ? m_hiddenRoot : IdOf(parent);
    if (!parentId.IsOk())
        return 0;
    wxTreeItemIdValue cookie;
    return HandleOf(wxTreeCtrl::GetFirstChild(parentId, cookie));
}

TreeItem GameTreePane::NextSibling(TreeItem item) const
{
    wxTreeItemId id = IdOf(item);
    // Gives 0 both after the last sibling and for an unknown handle.
    return id.IsOk() ? HandleOf(GetNextSibling(id)) : 0;
}

TreeItem GameTreePane::PrevSibling(TreeItem item) const
{
    wxTreeItemId id = IdOf(item);
    return id.IsOk() ? HandleOf(GetPrevSibling(id)) : 0;
}

Info* GameTreePane::ItemInfo(TreeItem item) const
{
    wxTreeItemId id = IdOf(item);
    if (!id.IsOk())
        return nullptr;
    auto* data = static_cast<ItemData*>(GetItemData(id));
    return data ? data->GetInfo() : nullptr;
}

int GameTreePane::GetImage(TreeItem item) const
{
    wxTreeItemId id = IdOf(item);
    // An unknown handle gives -1, the value wxWidgets uses for no image.
    return id.IsOk() ? GetItemImage(id, wxTreeItemIcon_Normal) : -1;
}

int GameTreePane::GetSelectedImage(TreeItem item) const
{
    wxTreeItemId id = IdOf(item);
    return id.IsOk() ? GetItemImage(id, wxTreeItemIcon_Selected) : -1;
}

void GameTreePane::SetImages(TreeItem item, int image)
{
    wxTreeItemId id = IdOf(item);
    if (!id.IsOk())
        return;
    // Both icons are set alike, as at insertion, so selecting an item does not change its picture.
    SetItemImage(id, image, wxTreeItemIcon_Normal);
    SetItemImage(id, image, wxTreeItemIcon_Selected);
}

// Callers pass 0 for no mark, which is translated to the control's own value for that.
void GameTreePane::SetStateImage(TreeItem item, int stateImage)
{
    wxTreeItemId id = IdOf(item);
    if (id.IsOk())
        SetItemState(id, stateImage != 0 ? stateImage : wxTREE_ITEMSTATE_NONE);
}

void GameTreePane::SetText(TreeItem item, const WideString& text)
{
    wxTreeItemId id = IdOf(item);
    if (!id.IsOk())
        return;
    // The text is converted before it is compared, because the control holds the converted form.
    // An unchanged text is not set again, which spares a redraw at each update.
    const wxString shown = PaneText(text);
    if (GetItemText(id) != shown)
        SetItemText(id, shown);
}

void GameTreePane::SetHasChildren(TreeItem item, bool hasChildren)
{
    wxTreeItemId id = IdOf(item);
    if (id.IsOk())
        SetItemHasChildren(id, hasChildren);
}

void GameTreePane::SetBold(TreeItem item, bool bold)
{
    wxTreeItemId id = IdOf(item);
    if (id.IsOk() && IsBold(id) != bold)
        SetItemBold(id, bold);
}

void GameTreePane::SetExpandedState(TreeItem item, bool expanded)
{
    wxTreeItemId id = IdOf(item);
    if (!id.IsOk() || IsExpanded(id) == expanded)
        return;
    // Expand and Collapse send the same events as a click; without the guard these would call back
    // into the item that is asking for the change.
    ProgramChange change(m_programChange);
    if (expanded)
        Expand(id);
    else
        Collapse(id);
}

void GameTreePane::Select(TreeItem item)
{
    wxTreeItemId id = IdOf(item);
    if (!id.IsOk())
        return;
    // Selecting raises a selection event; unguarded, it would be taken for the user's choice and
    // schedule OnSelect.
    ProgramChange change(m_programChange);
    SelectItem(id);
    EnsureVisible(id);
}

TreeItem GameTreePane::SelectedHandle() const
{
    return HandleOf(wxTreeCtrl::GetSelection());
}

void GameTreePane::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Only the two arrows are taken for moving through the game, so they do not fold or unfold
    // items. The other keys are skipped on, and without that no character event would follow for
    // OnChar.
    if (key != WXK_LEFT && key != WXK_RIGHT)
    {
        event.Skip();
        return;
    }
    GoInDirectionCmd step(&m_ui, key == WXK_LEFT ? Direction::Parent : Direction::FirstChild);
    m_ui.Perform(step);
}

void GameTreePane::OnChar(wxKeyEvent& event)
{
    const int code = event.GetUnicodeKey();
    // Without a handler, or for a character that IsCommentChar turns down, the control keeps the
    // key.
    if (m_charHandler && !event.HasAnyModifiers() && IsCommentChar(code))
        m_charHandler(static_cast<wxChar>(code));
    else
        event.Skip();
}

void GameTreePane::OnExpanding(wxTreeEvent& event)
{
    if (m_programChange > 0)
        return;
    // An exception must not pass through the toolkit's event dispatch, so it is reported and ends
    // here.
    try
    {
        if (Info* info = ItemInfo(HandleOf(event.GetItem())))
        {
            // The item may add its children now, and InsertItem can expand the parent in turn; the
            // guard stops that from arriving here again. The event is not vetoed, so the control
            // opens the item afterwards.
            ProgramChange change(m_programChange);
            info->Expand();
        }
    }
    catch (const std::exception&)
    {
        MIVOREL_REPORT_FAILURE(false, "GameTreePane::OnExpanding");
    }
}

void GameTreePane::OnCollapsing(wxTreeEvent& event)
{
    if (m_programChange > 0)
        return;
    try
    {
        if (Info* info = ItemInfo(HandleOf(event.GetItem())))
        {
            // The item is told before the control folds it, and changes it makes to the tree raise
            // no further calls.
            ProgramChange change(m_programChange);
            info->Collapse();
        }
    }
    catch (const std::exception&)
    {
        MIVOREL_REPORT_FAILURE(false, "GameTreePane::OnCollapsing");
    }
}

void GameTreePane::OnSelChanged(wxTreeEvent& event)
{
    if (m_programChange > 0 || m_dragging)
        return;
    const TreeItem handle = HandleOf(event.GetItem());
    // The control selects an item as the button goes down; a drag may still start from it,
    // and going to its node would rebuild the items under the mouse. The node is shown when
    // the button comes up without a drag.
    if (wxGetMouseState().LeftIsDown())
    {
        // The handle is kept rather than the tree id, so it can be checked again if the items are
        // rebuilt before the button comes up.
        m_pendingSelect = handle;
        return;
    }
    RunSelect(handle);
}

void GameTreePane::OnLeftDown(wxMouseEvent& event)
{
    // By the time the control reports a drag the mouse has moved, so OnBeginDrag needs the point
    // of the press. This handler runs before the control selects, so clearing the pending handle
    // cannot lose the one this press sets.
    m_pressPoint = event.GetPosition();
    m_pendingSelect = 0;
    event.Skip();
}

void GameTreePane::RunSelect(TreeItem handle)
{
    // The control still works on the item after its event: the node is shown once it is
    // done, and the item looked up again, since the rebuild may have replaced it.
    CallAfter([this, handle] {
        try
        {
            // If the item has gone in the meantime, the lookup gives null and nothing happens.
            if (Info* info = ItemInfo(handle))
                info->OnSelect();
        }
        catch (const std::exception&)
        {
            MIVOREL_REPORT_FAILURE(false, "GameTreePane::OnSelChanged");
        }
    });
}

void GameTreePane::OnBeginDrag(wxTreeEvent& event)
{
    // The control's own dragging stays off (the event is not allowed); the pane follows the
    // mouse itself.
    // The control names its selected item; the drag starts from the item under the press.
    m_pendingSelect = 0;
    int hitFlags = 0;
    // If the press point hits no item, the one named by the event is used.
    wxTreeItemId pressed = HitTest(m_pressPoint, hitFlags);
    Info* info = ItemInfo(HandleOf(pressed.IsOk() ? pressed : event.GetItem()));
    if (!CanDragTreeItem(info))
        return;
    // With the capture, moves and the release reach the pane even outside its window; OnMouseMove
    // and OnLeftUp depend on that.
    if (!HasCapture())
        CaptureMouse();
    SetFocus();
    m_dragging = true;
    // The cast needs CanDragTreeItem to have accepted a node item. The node must be stored before
    // HitDropTarget is called, which judges positions against it.
    m_dragged = static_cast<NodeInfo*>(info)->GetNode();
    wxTreeItemId hit;
    bool after = false;
    m_dropPosition = HitDropTarget(ScreenToClient(wxGetMousePosition()), hit, after);
    ShowInsertMark(m_dropPosition, hit, after);
    int flags = 0;
    wxTreeItemId under = HitTest(ScreenToClient(wxGetMousePosition()), flags);
    if (under.IsOk())
    {
        // The selection only highlights the item under the mouse here and must not go to its node.
        ProgramChange change(m_programChange);
        SelectItem(under);
    }
}

void GameTreePane::OnMouseMove(wxMouseEvent& event)
{
    if (!m_dragging)
    {
        event.Skip();
        return;
    }
    if (!event.LeftIsDown() || !HasCapture())
        return;
    wxTreeItemId hit;
    bool after = false;
    const int position = HitDropTarget(event.GetPosition(), hit, after);
    // The mark is moved only when the drop position changes, not at each mouse move.
    if (position != m_dropPosition)
    {
        m_dropPosition = position;
        ShowInsertMark(position, hit, after);
    }
}

void GameTreePane::OnLeftUp(wxMouseEvent& event)
{
    if (!m_dragging)
    {
        // This was a click without a drag: the selection put off by OnSelChanged runs now. A press
        // that changed no selection left 0 here, so nothing runs.
        if (m_pendingSelect != 0)
            RunSelect(m_pendingSelect);
        m_pendingSelect = 0;
        event.Skip();
        return;
    }
    // The position and node are copied because EndDrag clears the node. The drag ends before the
    // move is performed, so a rebuild of the tree meets no mark, capture or drag state.
    const int position = m_dropPosition;
    const Node dragged = m_dragged;
    EndDrag();
    if (position >= 0)
    {
        MoveNodeCmd move(&m_ui, dragged, position);
        m_ui.Perform(move);
    }
}

void GameTreePane::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_dragging)
    {
        // Losing the capture cancels the drag, and no move is performed.
        m_dropPosition = -1;
        EndDrag();
    }
}

void GameTreePane::EndDrag()
{
    // A position of -1 makes ShowInsertMark remove the mark.
    ShowInsertMark(-1, wxTreeItemId(), false);
    m_dragging = false;
    m_dragged = Node();
    // The capture is already gone when OnCaptureLost calls this, and releasing it again would be
    // an error.
    if (HasCapture())
        ReleaseMouse();
}

int GameTreePane::HitDropTarget(const wxPoint& point, wxTreeItemId& hit, bool& after)
{
    int flags = 0;
    hit = HitTest(point, flags);
    after = false;
    // Only an item's icon or label counts as a target; its button, the indent and the empty space
    // give -1.
    if (!hit.IsOk() || !(flags & wxTREE_HITTEST_ONITEM))
        return -1;
    return TreeDropPosition(m_dragged, ItemInfo(HandleOf(hit)), after);
}

void GameTreePane::ShowInsertMark(int position, const wxTreeItemId& hit, bool after)
{
    wxRect rect;
    // GetBoundingRect also fails for an item that is not visible, and the mark is then removed.
    if (position < 0 || !hit.IsOk() || !GetBoundingRect(hit, rect, true))
    {
        // The mark lives only while it shows: the tree moves each of its child windows as it
        // scrolls, and GTK refuses to place one that is hidden.
        if (m_insertMark)
            m_insertMark->Destroy();
        m_insertMark = nullptr;
        return;
    }
    if (!m_insertMark)
    {
        // The mark is a child of the tree, so it is destroyed with the pane if it still shows
        // then.
        m_insertMark = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(1, kMarkThickness));
        m_insertMark->SetBackgroundColour(*wxBLACK);
    }
    // The mark lies across the row's edge. For a label with top 40 and height 20, it covers y 59
    // and 60 when the drop is after the item, and 39 and 40 when it is before.
    const int y = after ? rect.GetBottom() : rect.GetTop() - kMarkThickness / 2;
    // A label narrower than 40 pixels still gets a mark 40 wide, so it can be seen.
    m_insertMark->SetSize(rect.GetLeft(), y, std::max(rect.GetWidth(), 40), kMarkThickness);
    m_insertMark->Show();
    m_insertMark->Raise();
}
