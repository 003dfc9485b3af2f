// GameTreePane: the game-tree pane. A tree control holding the Info items of the current game
// (the game, the branches on the path, the bold current node and the moves after it), which
// turns the control's expand, collapse and selection events into calls on the items. Left and
// Right step through the game, a typed letter or digit goes to the comment pane, and dragging
// a variation onto another place among its siblings moves it there; the control has no
// insertion mark of its own, so the pane draws one.
// GUI thread only.
#pragma once

#include <memory>
#include <unordered_map>

#include <wx/treectrl.h>

#include "display/InfoTree.h"
#include "display/window/PaneText.h"

class UserInterface;

class GameTreePane : public wxTreeCtrl
{
public:
    GameTreePane(wxWindow* parent, UserInterface& ui);
    ~GameTreePane() override;

    // Builds the top item (anew) and expands it.
    void Initialize();
    // Rebuilds the items from the top (idle: the idle refresh of the texts).
    void UpdateInfo(bool idle);
    RootInfo* Top() { return m_top.get(); }
    // The item of the selected tree item; null for none.
    Info* SelectedInfo() const;
    // The tree item of an item; 0 when it is not in the tree.
    wxTreeItemId ItemId(TreeItem item) const;
    void SetCharHandler(PaneCharHandler handler) { m_charHandler = std::move(handler); }
    bool IsDragging() const { return m_dragging; }
    int DropPosition() const { return m_dropPosition; }

    // The item control of the Info items (TreeControl, through Items()).
    TreeItem InsertItem(TreeItem parent, TreeItem after, const TreeItemData& data);
    void DeleteItem(TreeItem item);
    TreeItem FirstChild(TreeItem parent) const;
    TreeItem NextSibling(TreeItem item) const;
    TreeItem PrevSibling(TreeItem item) const;
    Info* ItemInfo(TreeItem item) const;
    int GetImage(TreeItem item) const;
    int GetSelectedImage(TreeItem item) const;
    void SetImages(TreeItem item, int image);
    void SetStateImage(TreeItem item, int stateImage);
    void SetText(TreeItem item, const WideString& text);
    void SetHasChildren(TreeItem item, bool hasChildren);
    void SetBold(TreeItem item, bool bold);
    void SetExpandedState(TreeItem item, bool expanded);
    void Select(TreeItem item);
    TreeItem SelectedHandle() const;

    TreeControl& Items();

private:
    class ItemData;
    class Control;

    TreeItem HandleOf(const wxTreeItemId& id) const;
    wxTreeItemId IdOf(TreeItem item) const;
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnExpanding(wxTreeEvent& event);
    void OnCollapsing(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    // Runs the item's OnSelect once the control is done with its event.
    void RunSelect(TreeItem handle);
    void OnLeftDown(wxMouseEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // The drop position at a client point; the item hit and the after flag with it.
    int HitDropTarget(const wxPoint& point, wxTreeItemId& hit, bool& after);
    void ShowInsertMark(int position, const wxTreeItemId& hit, bool after);
    void EndDrag();

    UserInterface& m_ui;
    std::unique_ptr<RootInfo> m_top;
    wxTreeItemId m_hiddenRoot;
    std::unordered_map<TreeItem, wxTreeItemId> m_ids;
    TreeItem m_nextHandle = 1;
    // Set while the program itself changes the control, whose events then do nothing.
    int m_programChange = 0;
    bool m_dragging = false;
    Node m_dragged;
    int m_dropPosition = -1;
    // Where the left button went down, and the item it selected, shown on its release.
    wxPoint m_pressPoint;
    TreeItem m_pendingSelect = 0;
    // The insertion mark while a drag shows one: a thin bar over the control.
    wxWindow* m_insertMark = nullptr;
    PaneCharHandler m_charHandler;
    std::unique_ptr<Control> m_control;
};
