// Node creation, deletion, expansion and compaction, links, tree editing and ancestor walks.
#include "records/NodeStorage.h"

#include <utility>
#include <vector>

using namespace node_detail;

namespace {

// Builds, edits and tears down game trees whose nodes are either a single compact word or a
// 16-byte record. A record has one link: the next sibling when F_LINK_IS_SIBLING is set, otherwise
// the parent, so only the last of a sibling chain knows the parent. A compact node stores no
// links; its parent and first child are the neighbouring words. Edits therefore expand a node as
// soon as its links stop fitting that pattern, and neighbours must be read before a link is
// overwritten. The ancestor walks borrow a mark bit in the nodes, and NoteChanged uses them to
// keep one changed-from node per root.
GameFileLink* g_fileLink = nullptr;

// Expands a compact node and returns its record (a record handle gives its own record).
NodeRecord* Expanded(NodeHandle h)
{
    // Also covers a pointer word, whose record already exists, so expanding twice is harmless.
    if (!IsCompactHandle(h))
        return RecordOf(h);
    uint32_t w = WordAt(h);
    NodeHandle r = NewRecordHandle();
    // Nothing has been altered yet, so when the pool is exhausted the node stays compact and the
    // caller gets null.
    if (r == 0)
        return nullptr;
    NodeRecord* record = RecordPool().At(IndexOf(r));
    record->flags = FreshFlags;
    // Only the move bits and the mark survive. The fresh move bits are cleared first because
    // OR-ing the real move onto them would mix the two.
    record->flags = (record->flags & ~MoveBits) | (w & MoveBits) | (w & Node::F_MARK);
    // The links implied by position are written out: word 7 gets word 8 as its child, if it had
    // one, and word 6 as its parent.
    record->firstChild = (w & Node::F_HAS_NEXT_WORD_CHILD) ? h + 1 : 0;
    record->link = h - 1;
    // The word now points to the record, so handles to this node held elsewhere remain valid.
    WordAt(h) = PointerWord(r);
    return record;
}

} // namespace

void SetGameFileLink(GameFileLink* link) { g_fileLink = link; }
GameFileLink* GetGameFileLink() { return g_fileLink; }

namespace node_detail {

void SetLastSiblingParent(NodeHandle node, NodeHandle parent)
{
    // Position already says who the parent is, so the node can stay compact.
    if (IsCompactHandle(node) && parent == node - 1 && KindOf(parent) == KindWord)
        return;
    NodeRecord* record = Expanded(node);
    if (!record)
        return;
    record->flags &= ~Node::F_LINK_IS_SIBLING;
    record->link = parent;
}

} // namespace node_detail

bool Node::IsSame(Node other) const
{
    if (m_handle == other.m_handle)
        return true;
    if (m_handle == 0 || other.m_handle == 0)
        return false;
    // A pointer word and the record it names are two handles for one node, so both are resolved
    // before comparing.
    return RecordHandle(m_handle) == RecordHandle(other.m_handle);
}

bool Node::IsCompact() const { return IsCompactHandle(m_handle); }
bool Node::IsRoot() const { return (FlagsOf(m_handle) & F_ROOT) != 0; }

void Node::Expand() const { Expanded(m_handle); }

// The reverse of Expanded, done only when the word can express everything the record holds: last
// sibling, parent in the word before, no child or a child in the word after, and no properties.
// Otherwise the node is left as it is. A direct handle to the record must not be used afterwards.
void Node::Compact() const
{
    if (KindOf(m_handle) != KindWord || IsCompactHandle(m_handle))
        return;
    NodeHandle r = RecordHandle(m_handle);
    if (KindOf(r) != KindRecord)
        return;
    NodeRecord* record = RecordPool().At(IndexOf(r));
    // The kind test also covers word 0: 0x40000000 - 1 is 0x3FFFFFFF, which is no word handle.
    if ((record->flags & F_LINK_IS_SIBLING) || record->link != m_handle - 1 || KindOf(m_handle - 1) != KindWord)
        return;
    if (record->firstChild != 0 && record->firstChild != m_handle + 1)
        return;
    if (!record->props.IsEmpty())
        return;
    uint32_t word = (record->flags & ~(F_ROOT | F_HAS_NEXT_WORD_CHILD)) | F_NODE | F_COMPACT;
    if (record->firstChild != 0)
        word |= F_HAS_NEXT_WORD_CHILD;
    record->firstChild = 0;
    record->link = 0;
    // Destroyed before Give, which overwrites the first word of the item with the free chain.
    record->~NodeRecord();
    RecordPool().Give(IndexOf(r));
    WordAt(m_handle) = word;
}

// --- Relations needed by the editing operations

Node Node::FirstChild() const
{
    if (m_handle == 0)
        return Node();
    if (IsCompactHandle(m_handle))
        return Node((WordAt(m_handle) & F_HAS_NEXT_WORD_CHILD) ? m_handle + 1 : 0);
    return Node(RecordOf(m_handle)->firstChild);
}

Node Node::NextSibling() const
{
    if (m_handle == 0)
        return Node();
    // A compact node is the last of its siblings by definition; gaining a next sibling expands it.
    if (IsCompactHandle(m_handle))
        return Node();
    NodeRecord* record = RecordOf(m_handle);
    return Node((record->flags & F_LINK_IS_SIBLING) ? record->link : 0);
}

namespace {

// Counts calls of Parent on this thread, not the siblings passed on the way.
thread_local uint64_t t_parentSteps = 0;

} // namespace

uint64_t Node::ParentSteps()
{
    return t_parentSteps;
}

// Follows the sibling links to the last sibling, whose link is the parent, so the cost grows with
// the number of later siblings. A sibling chain closed into a ring would never end here.
Node Node::Parent() const
{
    ++t_parentSteps;
    NodeHandle x = m_handle;
    if (x == 0)
        return Node();
    for (;;)
    {
        if (IsCompactHandle(x))
            return Node(x - 1);
        NodeRecord* record = RecordOf(x);
        if ((record->flags & F_LINK_IS_SIBLING) == 0)
            return Node(record->link);
        x = record->link;
    }
}

// --- Links

void Node::SetFirstChild(Node child) const
{
    if (child.IsNull())
    {
        if (IsCompactHandle(m_handle))
            WordAt(m_handle) &= ~F_HAS_NEXT_WORD_CHILD;
        else
            RecordOf(m_handle)->firstChild = 0;
        return;
    }
    if (IsCompactHandle(m_handle) && child.m_handle == m_handle + 1)
    {
        WordAt(m_handle) |= F_HAS_NEXT_WORD_CHILD;
        return;
    }
    if (NodeRecord* record = Expanded(m_handle))
        record->firstChild = child.m_handle;
}

void Node::SetNextSibling(Node sibling) const
{
    if (sibling.IsNull())
    {
        if (IsCompactHandle(m_handle))
            return;
        NodeRecord* record = RecordOf(m_handle);
        if (record->flags & F_LINK_IS_SIBLING)
        {
            // Must be found while the flag is still set, because the way to the parent leads
            // through the siblings being cut off. Those keep their own links.
            Node parent = Parent();
            record->flags &= ~F_LINK_IS_SIBLING;
            record->link = parent.m_handle;
        }
        return;
    }
    if (NodeRecord* record = Expanded(m_handle))
    {
        record->flags |= F_LINK_IS_SIBLING;
        record->link = sibling.m_handle;
    }
}

void Node::SetParentLink(Node parent) const
{
    // Only the last sibling stores the parent, so one write gives the whole chain from this node
    // on a new parent.
    Node last = LastSibling();
    SetLastSiblingParent(last.m_handle, parent.m_handle);
}

// Appends this node together with any siblings that follow it. A compact node whose word directly
// follows a childless parent's word stays compact.
void Node::AddLastChild(Node parent) const
{
    SetParentLink(parent);
    Node last = parent.LastChild();
    if (last.IsNull())
        parent.SetFirstChild(*this);
    else
    {
        NodeRecord* record = Expanded(last.m_handle);
        if (record)
        {
            record->flags |= F_LINK_IS_SIBLING;
            record->link = m_handle;
        }
    }
}

// Takes the node out and puts its children in its place: siblings A, N, B with children c1, c2
// under N become A, c1, c2, B. Without a parent the children are not relinked, so DeleteTree
// removes them first.
void Node::Unlink() const
{
    // The parent and all neighbours are read before the first write, since each is found through
    // links changed below.
    Node parent = Parent();
    if (!parent.IsNull())
    {
        Node child = FirstChild();
        Node next = NextSibling();
        Node prev = PrevSibling();
        if (!prev.IsNull())
        {
            if (!child.IsNull())
            {
                child.SetParentLink(parent);
                Node lastChild = child.LastSibling();
                if (next.IsNull())
                    SetLastSiblingParent(lastChild.m_handle, parent.m_handle);
                else
                    lastChild.SetNextSibling(next);
                prev.SetNextSibling(child);
            }
            else if (next.IsNull())
                SetLastSiblingParent(prev.m_handle, parent.m_handle);
            else
                prev.SetNextSibling(next);
        }
        else if (!child.IsNull())
        {
            child.SetParentLink(parent);
            if (!next.IsNull())
                child.LastSibling().SetNextSibling(next);
            parent.SetFirstChild(child);
        }
        else
            parent.SetFirstChild(next);
    }
    if (IsCompactHandle(m_handle))
        WordAt(m_handle) &= ~F_HAS_NEXT_WORD_CHILD;
    else
    {
        NodeRecord* record = RecordOf(m_handle);
        record->firstChild = 0;
        record->link = 0;
        record->flags &= ~F_LINK_IS_SIBLING;
    }
}

// --- Creation

Node Node::NewRoot() { return Node(NewRootHandle()); }

// Puts the new node ahead of any existing children. With compactAllowed it takes a word even if a
// record turns out to be needed, so that a later child may land in the following word and be
// compact.
Node Node::NewFirstChild(bool compactAllowed) const
{
    Node oldFirst = FirstChild();
    NodeHandle word = 0;
    if (compactAllowed)
    {
        word = NewWordHandle(FreshFlags | F_COMPACT);
        if (word == 0)
            return Node();
        // For example, a childless node in word 5 that is handed word 6 gets a compact child;
        // handed word 9, the child needs a record.
        if (oldFirst.IsNull() && m_handle == word - 1 && KindOf(m_handle) == KindWord)
        {
            SetFirstChild(Node(word));
            return Node(word);
        }
    }
    NodeHandle r = NewRecordHandle();
    if (r == 0)
    {
        // The word is not linked to anything yet, so it goes straight back to the pool.
        if (word != 0)
            WordPool().Give(IndexOf(word));
        return Node();
    }
    NodeRecord* record = RecordPool().At(IndexOf(r));
    if (oldFirst.IsNull())
        record->link = m_handle;
    else
    {
        record->flags |= F_LINK_IS_SIBLING;
        record->link = oldFirst.m_handle;
    }
    NodeHandle handle = r;
    if (word != 0)
    {
        WordAt(word) = PointerWord(r);
        handle = word;
    }
    SetFirstChild(Node(handle));
    return Node(handle);
}

Node Node::NewChild(bool compactAllowed) const
{
    Node last = LastChild();
    if (last.IsNull())
        return NewFirstChild(compactAllowed);
    // A node with siblings needs a real link, so compactAllowed matters only for the first child.
    return last.InsertNextSibling();
}

Node Node::InsertNextSibling() const
{
    NodeHandle r = NewRecordHandle();
    if (r == 0)
        return Node();
    NodeRecord* record = RecordPool().At(IndexOf(r));
    Node next = NextSibling();
    if (next.IsNull())
        record->link = Parent().m_handle;
    else
    {
        record->flags |= F_LINK_IS_SIBLING;
        record->link = next.m_handle;
    }
    // Done last, because it overwrites the link from which the new node's next sibling or parent
    // was read.
    SetNextSibling(Node(r));
    return Node(r);
}

// Puts a new node between this one and its parent. Only this node moves down; its siblings become
// siblings of the new node, which takes over its position among them.
Node Node::InsertParent() const
{
    Node parent = Parent();
    Node prev = parent.IsNull() ? Node() : PrevSibling();
    Node next = NextSibling();
    NodeHandle r = NewRecordHandle();
    if (r == 0)
        return Node();
    NodeRecord* record = RecordPool().At(IndexOf(r));
    if (next.IsNull())
        record->link = parent.m_handle;
    else
    {
        record->flags |= F_LINK_IS_SIBLING;
        record->link = next.m_handle;
    }
    if (!prev.IsNull())
        prev.SetNextSibling(Node(r));
    else if (!parent.IsNull())
        parent.SetFirstChild(Node(r));
    record->firstChild = m_handle;
    // Also drops this node's old sibling link, which the new record now carries.
    SetLastSiblingParent(m_handle, r);
    return Node(r);
}

// Copies this node and everything below it, but not its siblings. If storage runs out below the
// top, the part copied so far is returned, so a non-null result may be incomplete.
Node Node::CopySubtree() const
{
    auto copyOne = [](Node source) {
        Node copy;
        if (source.IsRoot())
            copy = NewRoot();
        else if (source.IsCompact())
            copy = Node(NewWordHandle(FreshFlags | F_COMPACT));
        else
            copy = Node(NewRecordHandle());
        if (!copy.IsNull())
            copy.CopyProps(source);
        return copy;
    };
    Node top = copyOne(*this);
    if (top.IsNull())
        return top;
    if (IsRoot())
        top.SetRootIntField(Prop::NM, GetRootIntField(Prop::NM));
    std::vector<std::pair<Node, Node>> stack{{*this, top}};
    while (!stack.empty())
    {
        auto [source, copy] = stack.back();
        stack.pop_back();
        for (Node child = source.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            Node childCopy = copyOne(child);
            if (childCopy.IsNull())
                return top;
            // Expands the copy unless its word follows its parent's. Children are appended in
            // source order, so the order in which the stack is worked off does not affect sibling
            // order.
            childCopy.AddLastChild(copy);
            stack.push_back({child, childCopy});
        }
    }
    return top;
}

// --- Deletion

void Node::DeleteNode() const
{
    // The children move up into the node's place and live on; only this node's storage is freed.
    Unlink();
    FreeNodeStorage(m_handle);
}

namespace {

// Frees a sibling chain that nothing links to any more, with everything below it. Each node's
// links are read before its storage goes, so the walk costs one step per node; the pending
// siblings wait on a heap stack, never on the call stack.
void FreeDetachedChain(Node first)
{
    std::vector<Node> pending;
    if (!first.IsNull())
        pending.push_back(first);
    while (!pending.empty())
    {
        Node n = pending.back();
        pending.pop_back();
        Node next = n.NextSibling();
        Node child = n.FirstChild();
        FreeNodeStorage(n.Handle());
        if (!next.IsNull())
            pending.push_back(next);
        if (!child.IsNull())
            pending.push_back(child);
    }
}

} // namespace

void Node::DeleteDescendants() const
{
    Node first = FirstChild();
    if (first.IsNull())
        return;
    // Detached first, so that this node does not refer to freed storage.
    SetFirstChild(Node());
    FreeDetachedChain(first);
}

void Node::DeleteTree() const
{
    Node root = Root();
    root.DeleteDescendants();
    root.DeleteNode();
}

// Keeps the first child at each level and frees its later siblings with their subtrees. Siblings
// of the starting node are not touched.
void Node::DeleteVariationsBelow() const
{
    for (Node n = FirstChild(); !n.IsNull(); n = n.FirstChild())
    {
        Node variations = n.NextSibling();
        if (variations.IsNull())
            continue;
        // Must come before the freeing: cutting the chain finds the parent by walking through
        // these very siblings.
        n.SetNextSibling(Node());
        FreeDetachedChain(variations);
    }
}

// --- Shape

void Node::MakeFirstChild() const
{
    if (!IsVariation())
        return;
    Node parent = Parent();
    Node prev = PrevSibling();
    Node next = NextSibling();
    Node oldFirst = parent.FirstChild();
    if (next.IsNull())
        SetLastSiblingParent(prev.m_handle, parent.m_handle);
    else
        prev.SetNextSibling(next);
    SetNextSibling(oldFirst);
    parent.SetFirstChild(*this);
    UpdateGameLength();
}

// Climbs to the root, making each variation on the way a first child, so the line to this node
// ends up as first children throughout. With nearestOnly it stops after the first one changed.
void Node::PromoteLine(bool nearestOnly) const
{
    for (Node n = *this; !n.IsNull();)
    {
        Node parent = n.Parent();
        if (n.IsVariation())
        {
            n.MakeFirstChild();
            if (nearestOnly)
                return;
        }
        n = parent;
    }
}

void Node::MoveAfterChild(int k) const
{
    Node parent = Parent();
    if (parent.IsNull())
        return;
    int i = SiblingIndex();
    // Both values leave the node where it is: with a sibling index of 2, k of 2 or 3 changes
    // nothing.
    if (k == i || k == i + 1)
        return;
    if (k == 0)
    {
        MakeFirstChild();
        return;
    }
    Node target = parent.NthChild(k);
    if (target == *this)
        return;
    Node prev = PrevSibling();
    Node next = NextSibling();
    if (!prev.IsNull())
    {
        if (next.IsNull())
            SetLastSiblingParent(prev.m_handle, parent.m_handle);
        else
            prev.SetNextSibling(next);
    }
    else
        parent.SetFirstChild(next);
    Node after = target.NextSibling();
    target.SetNextSibling(*this);
    // The parent is passed in because it cannot be looked up here. Moving A behind C in A, B, C
    // leaves A linked to B, B to C and C to A for a moment, and Parent would circle forever.
    if (after.IsNull())
        SetLastSiblingParent(m_handle, parent.m_handle);
    else
        SetNextSibling(after);
}

// Swaps places with the parent by inserting a copy above it and deleting this node, whose children
// then move up to the parent. The handle changes, so callers must continue with the returned node.
// Directly below the root nothing happens.
Node Node::MoveAboveParent() const
{
    Node parent = Parent();
    if (parent.IsNull() || parent.Parent().IsNull())
        return *this;
    Node inserted = parent.InsertParent();
    if (inserted.IsNull())
        return *this;
    inserted.CopyProps(*this);
    DeleteNode();
    return inserted;
}

// G, N, C, D becomes G, C, N, D: a copy goes in below the first child, then deleting this node
// lifts C into its place. Callers must continue with the returned node.
Node Node::MoveBelowChild() const
{
    Node child = FirstChild();
    if (child.IsNull())
        return *this;
    Node grandchild = child.FirstChild();
    Node inserted = grandchild.IsNull() ? child.NewFirstChild(false) : grandchild.InsertParent();
    if (inserted.IsNull())
        return *this;
    inserted.CopyProps(*this);
    DeleteNode();
    return inserted;
}

// --- Ancestor walks with the mark bit

namespace {

void ClearMarksUpFrom(Node n)
{
    while (!n.IsNull() && (FlagsOf(n.Handle()) & Node::F_MARK))
    {
        FlagsOf(n.Handle()) &= ~Node::F_MARK;
        n = n.Parent();
    }
}

void ClearMarksBetween(Node n, Node stop)
{
    while (!n.IsNull() && n != stop)
    {
        FlagsOf(n.Handle()) &= ~Node::F_MARK;
        n = n.Parent();
    }
}

} // namespace

// Walks up from both nodes in turn, marking as it goes; the first node found already marked is the
// answer. The cost depends on the distance to the ancestor, not on the depth of the tree. A node
// counts as its own ancestor, and nodes of different trees give null. Marks must be clear on entry
// and are cleared on exit, so two walks must not overlap on one tree.
Node Node::CommonAncestor(Node a, Node b)
{
    Node x = a, y = b, found;
    bool turnX = true;
    while (found.IsNull() && (!x.IsNull() || !y.IsNull()))
    {
        // Takes turns until one side has passed its root, then lets the other go on alone.
        Node& walker = (turnX && !x.IsNull()) || y.IsNull() ? x : y;
        turnX = !turnX;
        uint32_t& flags = FlagsOf(walker.Handle());
        if (flags & F_MARK)
        {
            // With a at depth 5, b at depth 3 and the ancestor at depth 2, b has marked depths 3,
            // 2 and 1 by the time a arrives at 2.
            found = walker;
            break;
        }
        flags |= F_MARK;
        walker = walker.Parent();
    }
    if (!found.IsNull())
    {
        // Marks above the ancestor were left by the walker that went further.
        ClearMarksUpFrom(found);
        ClearMarksBetween(a, found);
        ClearMarksBetween(b, found);
    }
    else
    {
        ClearMarksBetween(a, Node());
        ClearMarksBetween(b, Node());
    }
    return found;
}

// Gives the way from a to b: steps up from a to the ancestor, then the nodes down to b, without
// the ancestor itself. With depths 5 and 3 and the ancestor at 2, steps is 3 and path holds only
// b.
Node Node::PathBetween(Node a, Node b, int& steps, CellList& path)
{
    Node ancestor = CommonAncestor(a, b);
    steps = 0;
    for (Node n = a; !n.IsNull() && n != ancestor; n = n.Parent())
        ++steps;
    path.Clear();
    // Prepending while climbing leaves the path in downward order.
    for (Node n = b; !n.IsNull() && n != ancestor; n = n.Parent())
        path.Prepend(n.Handle());
    return ancestor;
}

void Node::PathToRoot(CellList& path) const
{
    path.Clear();
    for (Node n = *this; !n.IsNull(); n = n.Parent())
        path.Prepend(n.Handle());
}

// Narrows all changes since the last ClearChangedFrom to one node that has them all at or below
// it. Changes in two branches that part at M leave M.
void Node::NoteChanged() const
{
    Node root = Root();
    RootRecord* record = RootOf(root.m_handle);
    if (!record)
        return;
    if (record->changedFrom == 0)
    {
        record->changedFrom = m_handle;
        // Sent only for the first change; ClearChangedFrom makes the next change report again.
        if (g_fileLink)
            g_fileLink->NoteChangedRoot(root);
    }
    else if (Node(record->changedFrom) != *this)
    {
        Node ancestor = CommonAncestor(Node(record->changedFrom), *this);
        record->changedFrom = ancestor.IsNull() ? root.m_handle : ancestor.m_handle;
    }
}

Node Node::ChangedFromNode() const
{
    RootRecord* record = RootOf(Root().m_handle);
    return Node(record ? record->changedFrom : 0);
}

void Node::ClearChangedFrom() const
{
    if (RootRecord* record = RootOf(Root().m_handle))
        record->changedFrom = 0;
}
