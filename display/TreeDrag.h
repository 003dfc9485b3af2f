// Reordering variations by dragging in the game-tree pane: which items may be dragged and
// where a dragged node would land among its siblings. The window shows the position as an
// insertion mark and performs MoveNodeCmd with it on the drop.
// GUI thread only.
#pragma once

#include "records/Node.h"

class Info;

// Only a node item whose node has a parent can be dragged; a first child only when it has a
// later sibling.
bool CanDragTreeItem(const Info* item);

// Where a drop on the item hit would put dragged: the index among its siblings before which
// it would stand, or -1 when the drop moves nothing (no node item, another parent, or the
// node's own place). after: the mark goes after the hit item, else before it.
//
// A drop on the next sibling gives d + 2: the node moves below it. Otherwise no drag could
// move a variation down by one.
int TreeDropPosition(Node dragged, const Info* hit, bool& after);
