// A TreeControl kept in memory: the tree items, their texts, images and states, for tests
// and benchmarks of the game-tree items without a window. It counts insertions and
// deletions, so that a test can see whether a rebuild reused the items it had.
#pragma once

#include <map>
#include <vector>

#include "display/InfoTree.h"

class MemoryTree : public TreeControl
{
public:
    struct Entry
    {
        TreeItemData data;
        int selectedImage = 0;
        bool bold = false;
        bool expanded = false;
        TreeItem parent = 0;
        std::vector<TreeItem> children;
    };

    TreeItem InsertItem(TreeItem parent, TreeItem after, const TreeItemData& data) override;
    void DeleteItem(TreeItem item) override;
    TreeItem FirstChild(TreeItem parent) const override;
    TreeItem NextSibling(TreeItem item) const override;
    TreeItem PrevSibling(TreeItem item) const override;
    Info* ItemInfo(TreeItem item) const override;
    int GetImage(TreeItem item) const override;
    int GetSelectedImage(TreeItem item) const override;
    void SetImages(TreeItem item, int image) override;
    void SetStateImage(TreeItem item, int stateImage) override;
    void SetText(TreeItem item, const WideString& text) override;
    void SetHasChildren(TreeItem item, bool hasChildren) override;
    void SetBold(TreeItem item, bool bold) override;
    void SetExpandedState(TreeItem item, bool expanded) override;
    void Select(TreeItem item) override { m_selection = item; }
    TreeItem GetSelection() const override { return m_selection; }

    // Requires: the item exists.
    const Entry& At(TreeItem item) const { return m_items.at(item); }
    bool Exists(TreeItem item) const { return m_items.count(item) != 0; }
    int Insertions() const { return m_insertions; }
    int Deletions() const { return m_deletions; }

private:
    std::vector<TreeItem>& Siblings(TreeItem parent);
    const std::vector<TreeItem>* SiblingsOf(TreeItem item) const;
    void Erase(TreeItem item, std::vector<Info*>& detached);

    std::map<TreeItem, Entry> m_items;
    std::vector<TreeItem> m_top;
    TreeItem m_next = 1;
    TreeItem m_selection = 0;
    int m_insertions = 0;
    int m_deletions = 0;
};
