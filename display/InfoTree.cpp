// Info base: insertion, reuse and deletion of tree items, and the recursive rebuild.
#include "display/InfoTree.h"

#include <exception>
#include <typeinfo>

#include "foundation/Failure.h"

namespace {

// Failure reports of the items name the model's source, not the file.
void ReportItemFailure(const char* operation)
{
    ReportFailure(false, operation, "goinfo", 0);
}

}  // namespace

// Only an item without a parent starts expanded. The tree item is not made here, because
// InsertIntoTree calls GetText and other virtual functions that cannot reach the derived class
// from this constructor.
Info::Info(TreeControl& tree, Info* parent)
    : m_tree(tree), m_expanded(parent == nullptr), m_parent(parent)
{
}

Info::~Info()
{
    // Children go first, while their parent's tree item still exists, so each can remove its own
    // item.
    DeleteChildren();
    if (m_item != 0)
    {
        // Forget the handle first, so that the control's delete notice finds nothing to do.
        TreeItem item = m_item;
        m_item = 0;
        m_tree.DeleteItem(item);
    }
}

UserInterface& Info::GetOwner() const
{
    // Climbs to the top item, which overrides this. An item whose parent was cleared for deletion
    // must not call it.
    return m_parent->GetOwner();
}

bool Info::Expand()
{
    // Set before Update, which reads the flag to decide whether to create children.
    m_expanded = true;
    Update();
    return false;
}

void Info::Collapse()
{
    // Update then deletes the child items; they are not just hidden, and expanding creates them
    // anew.
    m_expanded = false;
    Update();
}

void Info::Detach()
{
    if (m_item == 0)
        return;
    // Cleared first so that the destructor does not delete the tree item a second time.
    // RemoveChild deletes this object, so nothing may use its members afterwards.
    m_item = 0;
    if (m_parent)
        m_parent->RemoveChild(this);
}

void Info::RemoveChild(Info* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
    {
        if (it->get() != child)
            continue;
        std::unique_ptr<Info> owned = std::move(*it);
        m_children.erase(it);
        // Without a parent, the item cannot reach back into this list while it is being deleted.
        owned->m_parent = nullptr;
        return;  // owned is deleted here, after the list no longer holds it
    }
}

void Info::DeleteChildren()
{
    // The children are moved to a local list and deleted at the end of the function, so notices
    // from the control during deletion find m_children already empty.
    std::vector<std::unique_ptr<Info>> children = std::move(m_children);
    m_children.clear();
    for (auto& child : children)
        child->m_parent = nullptr;
}

Info* Info::NextInTree(const Info* item) const
{
    if (!item || item->m_item == 0)
        return nullptr;
    // The order comes from the control, because m_children holds items in the order they were
    // added, not as displayed.
    return m_tree.ItemInfo(m_tree.NextSibling(item->m_item));
}

void Info::DeleteFrom(Info* cursor)
{
    while (cursor)
    {
        // Fetched first, because RemoveChild deletes the cursor's item and its place in the tree.
        Info* next = NextInTree(cursor);
        RemoveChild(cursor);
        cursor = next;
    }
}

void Info::Refresh()
{
    if (m_item == 0)
        return;
    int image = GetImage();
    // Images are set only when one of them differs, which spares the control needless redrawing.
    if (m_tree.GetImage(m_item) != image || m_tree.GetSelectedImage(m_item) != image)
        m_tree.SetImages(m_item, image);
    m_tree.SetStateImage(m_item, GetStateImage());
    WideString text;
    GetText(text);
    m_tree.SetText(m_item, text);
    m_tree.SetHasChildren(m_item, HasChildren());
    m_tree.SetBold(m_item, IsBold());
}

void Info::InsertIntoTree(TreeItem after)
{
    TreeItemData data;
    GetText(data.text);
    data.image = GetImage();
    data.stateImage = GetStateImage();
    data.hasChildren = HasChildren();
    data.info = this;
    TreeItem parent = m_parent ? m_parent->m_item : 0;
    m_item = m_tree.InsertItem(parent, after, data);
    // Bold is not part of TreeItemData, so it needs its own call once the handle exists.
    if (m_item != 0)
        m_tree.SetBold(m_item, IsBold());
}

Info* Info::InsertOrReuse(std::unique_ptr<Info> item, Info*& cursor)
{
    const std::type_info& kind = typeid(*item);
    bool sameKindAhead = false;
    // Looks ahead before removing anything. If no item of this exact class follows, the existing
    // ones stay for later calls and the new item goes in front of them.
    for (Info* existing = cursor; existing && !sameKindAhead; existing = NextInTree(existing))
        sameKindAhead = typeid(*existing) == kind;
    if (sameKindAhead)
    {
        while (cursor)
        {
            Info* existing = cursor;
            cursor = NextInTree(existing);
            if (typeid(*existing) == kind && existing->TakeOver(*item))
            {
                existing->Refresh();
                return existing;
            }
            // Items passed over are deleted. Example: with two branch items and the current node
            // in the tree, and one branch now wanted, the first branch is reused; the call for the
            // current node then removes the second branch and reuses the old current-node item.
            RemoveChild(existing);
        }
    }
    // No existing item took it over: insert it before the cursor.
    m_tree.SetExpandedState(m_item, true);
    Info* added = item.get();
    added->m_parent = this;
    m_children.push_back(std::move(item));
    TreeItem after = TreeControl::InsertLast;
    if (cursor)
    {
        TreeItem previous = m_tree.PrevSibling(cursor->m_item);
        // The control inserts after an item, so placing before the cursor means after its previous
        // sibling, or first if it has none. The cursor does not move, so the next new item lands
        // between this one and the cursor.
        after = previous != 0 ? previous : TreeControl::InsertFirst;
    }
    added->InsertIntoTree(after);
    return added;
}

void Info::Update()
{
    try
    {
        Info* cursor = m_item != 0 ? m_tree.ItemInfo(m_tree.FirstChild(m_item)) : nullptr;
        if (m_expanded && m_item != 0 && CreateChildren(cursor))
        {
            // Whatever is left from the cursor on was not reused and no longer belongs below this
            // item.
            DeleteFrom(cursor);
            // Counts by index and reads the size each time, since a child's update may change the
            // list.
            for (size_t i = 0; i < m_children.size(); ++i)
                m_children[i]->Update();
        }
        else
        {
            DeleteChildren();
            if (m_item != 0)
                m_tree.SetExpandedState(m_item, false);
        }
        // Comes last and also for collapsed items, so the children flag from HasChildren keeps the
        // item expandable after its children were deleted.
        Refresh();
    }
    catch (const std::exception&)
    {
        ReportItemFailure("Info::Update");
    }
}

void Info::IdleUpdate()
{
    try
    {
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children[i]->IdleUpdate();
        // Only the text is renewed here, and only for items that ask for it; children and images
        // wait for Update.
        if (m_item != 0 && NeedsTextRefresh())
        {
            WideString text;
            GetText(text);
            m_tree.SetText(m_item, text);
        }
    }
    catch (const std::exception&)
    {
        ReportItemFailure("Info::IdleUpdate");
    }
}

bool Info::SelectFirstBold()
{
    // The item itself is tested before its children, and the search ends at the first match, so
    // OnSelect runs at most once.
    if (IsBold())
    {
        if (m_item != 0)
            m_tree.Select(m_item);
        OnSelect();
        return true;
    }
    for (auto& child : m_children)
        if (child->SelectFirstBold())
            return true;
    return false;
}
