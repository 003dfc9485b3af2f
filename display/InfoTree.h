// The game-tree pane's items: the top item naming the game, the branch items on the path to
// the current node, the bold current-node item with the moves below it and the text labels.
// Each Info computes its own image, state image, text and children from the game record of
// its user interface and lives in a TreeControl, which the tree window implements over its
// control and MemoryTree keeps in memory. Rebuilding reuses existing tree items of the same
// kind, so the control does not flicker.
// GUI thread only. Failure reports carry the source name "goinfo".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/WideString.h"
#include "records/Node.h"

class Info;
class UserInterface;
class ViewData;

// A tree item handle; 0 is no item (and, as a parent, the tree's root).
using TreeItem = uint32_t;

// What a new tree item carries.
struct TreeItemData
{
    WideString text;
    int image = 0;        // normal and selected image
    int stateImage = 0;   // 0: none
    bool hasChildren = false;
    Info* info = nullptr; // the item data
};

// The tree control as the items need it.
class TreeControl
{
public:
    // Insert positions besides an item handle.
    static constexpr TreeItem InsertFirst = 0xFFFF0001;
    static constexpr TreeItem InsertLast = 0xFFFF0002;

    virtual ~TreeControl() = default;
    // Inserts below parent (0: the root) after `after` (or InsertFirst / InsertLast).
    virtual TreeItem InsertItem(TreeItem parent, TreeItem after, const TreeItemData& data) = 0;
    // Deletes the item and its subtree. The control tells the items of the subtree that still
    // hold their handles through Info::Detach.
    virtual void DeleteItem(TreeItem item) = 0;
    virtual TreeItem FirstChild(TreeItem parent) const = 0;
    virtual TreeItem NextSibling(TreeItem item) const = 0;
    virtual TreeItem PrevSibling(TreeItem item) const = 0;
    virtual Info* ItemInfo(TreeItem item) const = 0;
    virtual int GetImage(TreeItem item) const = 0;
    virtual int GetSelectedImage(TreeItem item) const = 0;
    // Sets the normal and the selected image.
    virtual void SetImages(TreeItem item, int image) = 0;
    virtual void SetStateImage(TreeItem item, int stateImage) = 0;
    virtual void SetText(TreeItem item, const WideString& text) = 0;
    virtual void SetHasChildren(TreeItem item, bool hasChildren) = 0;
    virtual void SetBold(TreeItem item, bool bold) = 0;
    // Sets or clears both the expanded and the expanded-once state.
    virtual void SetExpandedState(TreeItem item, bool expanded) = 0;
    virtual void Select(TreeItem item) = 0;
    virtual TreeItem GetSelection() const = 0;
};

class Info
{
public:
    Info(TreeControl& tree, Info* parent);
    // Deletes the children (each removes its own tree item), then the own tree item.
    virtual ~Info();
    Info(const Info&) = delete;
    Info& operator=(const Info&) = delete;

    virtual int GetImage() const { return 0; }
    virtual int GetStateImage() const { return 0; }
    virtual void GetText(WideString& out) const = 0;
    // Takes the values of other, a new item of the same kind, so that this one stays in the
    // tree in its place; false when it cannot.
    virtual bool TakeOver(Info& other) { (void)other; return false; }
    virtual bool Expand();
    virtual void Collapse();
    virtual bool HasChildren() const { return false; }
    virtual bool IsBold() const { return false; }
    virtual void OnSelect() {}
    // Rebuilds the item and, when expanded, its children, recursively.
    virtual void Update();
    virtual void IdleUpdate();
    virtual bool NeedsTextRefresh() const { return false; }
    // Places the children with InsertOrReuse from cursor on; false when the item has none.
    virtual bool CreateChildren(Info*& cursor) { (void)cursor; return false; }
    virtual UserInterface& GetOwner() const;

    // The control deleted the tree item: forgets the handle and leaves the parent's child
    // list, which deletes this item (the top item only forgets its handle).
    void Detach();
    // Selects the first bold item, depth first, and runs its OnSelect; false when none is.
    bool SelectFirstBold();

    TreeItem Item() const { return m_item; }
    Info* Parent() const { return m_parent; }
    bool IsExpanded() const { return m_expanded; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Info* Child(int i) const { return m_children[static_cast<size_t>(i)].get(); }

protected:
    TreeControl& Tree() const { return m_tree; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    // Brings the tree item's image, state image, text, children flag and bold state in line.
    void Refresh();
    // Puts the item into the tree after `after` (an item or a TreeControl insert position).
    void InsertIntoTree(TreeItem after);
    // Places a new child at cursor, reusing an existing child of the same kind at or after
    // it; the child that stays.
    Info* InsertOrReuse(std::unique_ptr<Info> item, Info*& cursor);

private:
    Info* NextInTree(const Info* item) const;
    void DeleteFrom(Info* cursor);
    void DeleteChildren();
    void RemoveChild(Info* child);

    TreeControl& m_tree;
    bool m_expanded;
    Info* m_parent;
    std::vector<std::unique_ptr<Info>> m_children;
    TreeItem m_item = 0;
};

// The top item, which names the game; it owns nothing of the user interface.
class RootInfo : public Info
{
public:
    // Builds the top item and inserts it last at the root of the tree.
    static std::unique_ptr<RootInfo> Create(UserInterface& ui, TreeControl& tree);

    RootInfo(UserInterface& ui, TreeControl& tree);
    int GetImage() const override { return 4; }
    void GetText(WideString& out) const override;
    bool HasChildren() const override;
    bool CreateChildren(Info*& cursor) override;
    UserInterface& GetOwner() const override { return m_ui; }

private:
    UserInterface& m_ui;
};

// A node item (branch null) or a branch item: node is where the variation branch leaves.
class NodeInfo : public Info
{
public:
    NodeInfo(TreeControl& tree, Info* parent, Node node, Node branch);
    int GetImage() const override;
    int GetStateImage() const override;
    void GetText(WideString& out) const override;
    bool TakeOver(Info& other) override;
    bool HasChildren() const override;
    void OnSelect() override;
    bool CreateChildren(Info*& cursor) override;

    Node GetNode() const { return m_node; }
    Node GetBranch() const { return m_branch; }

protected:
    // The move number written before a point (0: none).
    virtual int MoveNumber() const { return 0; }

private:
    void AppendMoveText(WideString& out) const;
    void AppendBranchText(WideString& out) const;
    void AppendNodeText(WideString& out) const;

    Node m_node;
    Node m_branch;
};

// The bold item of the current node; its expanded state follows option ExpandNextMove.
class CurrentNodeInfo : public NodeInfo
{
public:
    CurrentNodeInfo(TreeControl& tree, Info* parent, Node node);
    bool TakeOver(Info& other) override;
    bool IsBold() const override { return true; }
    bool Expand() override;
    void Collapse() override;

protected:
    int MoveNumber() const override;
};

// "Text Labels": one child per label of the node's LB property.
class TextListPropInfo : public Info
{
public:
    TextListPropInfo(TreeControl& tree, Info* parent, Node node);
    int GetImage() const override { return 11; }
    void GetText(WideString& out) const override;
    bool TakeOver(Info& other) override;
    bool HasChildren() const override { return true; }
    bool CreateChildren(Info*& cursor) override;

private:
    Node m_node;
};

class TextLabelInfo : public Info
{
public:
    TextLabelInfo(TreeControl& tree, Info* parent, int point, const WideString& label);
    void GetText(WideString& out) const override { out = m_label; }
    bool TakeOver(Info& other) override;
    void OnSelect() override;

    int Point() const { return m_point; }

private:
    int m_point;
    WideString m_label;
};

// Marks the points a label text names in view: the label's point for a black or white stone
// named "(B)" or "(W)", the first named point with 0x208 and every later one with 0x8.
void MarkLabelPoints(ViewData& view, int point, const WideString& label);
