// The drag rules of the game-tree pane.
#include "display/TreeDrag.h"

#include "display/InfoTree.h"

bool CanDragTreeItem(const Info* item)
{
    auto* nodeItem = dynamic_cast<const NodeInfo*>(item);
    if (!nodeItem)
        return false;
    Node node = nodeItem->GetNode();
    if (node.IsNull() || node.Parent().IsNull())
        return false;
    // Index 0 without a next sibling is an only child, which has nowhere to go.
    return node.SiblingIndex() != 0 || !node.NextSibling().IsNull();
}

int TreeDropPosition(Node dragged, const Info* hit, bool& after)
{
    after = false;
    auto* nodeItem = dynamic_cast<const NodeInfo*>(hit);
    if (!nodeItem || dragged.IsNull())
        return -1;
    Node target = nodeItem->GetNode();
    if (target.IsNull() || target.Parent().IsNull() || target.Parent() != dragged.Parent())
        return -1;
    const int draggedIndex = dragged.SiblingIndex();
    const int hitIndex = target.SiblingIndex();
    // With dragged at index 1, a hit on 0 gives position 0 with the mark before it, and a hit on 2
    // gives 3 with the mark after it.
    after = hitIndex >= draggedIndex;
    const int position = after ? hitIndex + 1 : hitIndex;
    // These two gaps border the dragged node itself; a hit on the node ends here.
    if (position == draggedIndex || position == draggedIndex + 1)
        return -1;
    return position;
}
