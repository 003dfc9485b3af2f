// MemoryTree: the item store and its sibling order.
#include "display/MemoryTree.h"

#include <algorithm>

// Parent 0 stands for the invisible root, whose children are m_top. An unknown parent makes at()
// throw, so InsertItem checks Exists first. The result refers to the stored list itself, and edits
// through it change the tree.
std::vector<TreeItem>& MemoryTree::Siblings(TreeItem parent)
{
    return parent == 0 ? m_top : m_items.at(parent).children;
}

// Null for an unknown handle, 0 included, since handles start at 1. Otherwise the list does hold
// the item, because InsertItem enters each handle there; the find in NextSibling and PrevSibling
// relies on this.
const std::vector<TreeItem>* MemoryTree::SiblingsOf(TreeItem item) const
{
    auto it = m_items.find(item);
    if (it == m_items.end())
        return nullptr;
    return it->second.parent == 0 ? &m_top : &m_items.at(it->second.parent).children;
}

TreeItem MemoryTree::InsertItem(TreeItem parent, TreeItem after, const TreeItemData& data)
{
    if (parent != 0 && !Exists(parent))
        return 0;
    std::vector<TreeItem>& siblings = Siblings(parent);
    auto position = siblings.end();
    if (after == InsertFirst)
        position = siblings.begin();
    else if (after != InsertLast)
    {
        auto previous = std::find(siblings.begin(), siblings.end(), after);
        // An "after" that is not among these siblings counts as InsertLast. With siblings 1, 2, 3
        // and after = 1, the new item 4 gives 1, 4, 2, 3.
        position = previous == siblings.end() ? siblings.end() : previous + 1;
    }
    // Handles only count up, so a deleted item's handle never comes back for another item.
    TreeItem item = m_next++;
    siblings.insert(position, item);
    Entry& entry = m_items[item];
    entry.data = data;
    entry.selectedImage = data.image;
    entry.parent = parent;
    ++m_insertions;
    return item;
}

// Removes the subtree, children before parents, and collects their infos in that order. The
// parent's child list is left to DeleteItem; the lists below vanish with their entries.
void MemoryTree::Erase(TreeItem item, std::vector<Info*>& detached)
{
    Entry& entry = m_items.at(item);
    for (TreeItem child : entry.children)
        Erase(child, detached);
    if (entry.data.info)
        detached.push_back(entry.data.info);
    if (m_selection == item)
        m_selection = 0;
    m_items.erase(item);
    // Counts each item of the subtree: deleting an item with two leaves adds 3.
    ++m_deletions;
}

void MemoryTree::DeleteItem(TreeItem item)
{
    if (!Exists(item))
        return;
    // The item leaves its parent's list before Erase, while its entry can still tell the parent.
    std::vector<TreeItem>& siblings = Siblings(m_items.at(item).parent);
    siblings.erase(std::find(siblings.begin(), siblings.end(), item));
    // Detach runs only after the whole subtree is gone, so a call back into the tree finds no
    // half-deleted items.
    std::vector<Info*> detached;
    Erase(item, detached);
    // Like the control's delete notices: the items that still hold a handle let it go.
    for (Info* info : detached)
        info->Detach();
}

TreeItem MemoryTree::FirstChild(TreeItem parent) const
{
    if (parent == 0)
        return m_top.empty() ? 0 : m_top.front();
    auto it = m_items.find(parent);
    return it == m_items.end() || it->second.children.empty() ? 0 : it->second.children.front();
}

TreeItem MemoryTree::NextSibling(TreeItem item) const
{
    const std::vector<TreeItem>* siblings = SiblingsOf(item);
    if (!siblings)
        return 0;
    auto it = std::find(siblings->begin(), siblings->end(), item);
    return it + 1 == siblings->end() ? 0 : *(it + 1);
}

TreeItem MemoryTree::PrevSibling(TreeItem item) const
{
    const std::vector<TreeItem>* siblings = SiblingsOf(item);
    if (!siblings)
        return 0;
    auto it = std::find(siblings->begin(), siblings->end(), item);
    return it == siblings->begin() ? 0 : *(it - 1);
}

Info* MemoryTree::ItemInfo(TreeItem item) const
{
    auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : it->second.data.info;
}

// Unlike ItemInfo, these accessors throw for an unknown handle.
int MemoryTree::GetImage(TreeItem item) const { return m_items.at(item).data.image; }
int MemoryTree::GetSelectedImage(TreeItem item) const { return m_items.at(item).selectedImage; }

void MemoryTree::SetImages(TreeItem item, int image)
{
    Entry& entry = m_items.at(item);
    entry.data.image = image;
    entry.selectedImage = image;
}

void MemoryTree::SetStateImage(TreeItem item, int stateImage) { m_items.at(item).data.stateImage = stateImage; }
void MemoryTree::SetText(TreeItem item, const WideString& text) { m_items.at(item).data.text = text; }
void MemoryTree::SetHasChildren(TreeItem item, bool hasChildren) { m_items.at(item).data.hasChildren = hasChildren; }
void MemoryTree::SetBold(TreeItem item, bool bold) { m_items.at(item).bold = bold; }
void MemoryTree::SetExpandedState(TreeItem item, bool expanded) { m_items.at(item).expanded = expanded; }
