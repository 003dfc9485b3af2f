// Node relations, the navigation directions, tree walks, path texts and the node's move.
#include "records/NodeStorage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "board/Symmetry.h"

using namespace node_detail;

// --- Relations

Node Node::PrevSibling() const
{
    // There is no backward link to use, so the siblings are scanned from the first child on. For a
    // first child the loop stops at once and prev is still null.
    Node parent = Parent();
    if (parent.IsNull())
        return Node();
    Node prev;
    for (Node n = parent.FirstChild(); !n.IsNull() && n != *this; n = n.NextSibling())
        prev = n;
    return prev;
}

Node Node::FirstSibling() const
{
    Node parent = Parent();
    return parent.IsNull() ? *this : parent.FirstChild();
}

Node Node::LastSibling() const
{
    Node n = *this;
    for (Node next = n.NextSibling(); !next.IsNull(); next = n.NextSibling())
        n = next;
    return n;
}

Node Node::LastChild() const
{
    Node child = FirstChild();
    return child.IsNull() ? child : child.LastSibling();
}

// k counts from 1. A k below 1 gives the first child and a k past the end gives the last: with
// three children, k = 5 stops at the third. FromPathText therefore compares k with NumChildren
// first.
Node Node::NthChild(int k) const
{
    Node child = FirstChild();
    for (int i = 1; i < k && !child.IsNull(); ++i)
    {
        Node next = child.NextSibling();
        if (next.IsNull())
            break;
        child = next;
    }
    return child;
}

int Node::NumChildren() const
{
    int count = 0;
    for (Node n = FirstChild(); !n.IsNull(); n = n.NextSibling())
        ++count;
    return count;
}

// Counts from 0, so the third child gives 2; a node without a parent gives 0 like a first child.
// NthChild counts from 1, which is why GetPathText adds one.
int Node::SiblingIndex() const
{
    Node parent = Parent();
    if (parent.IsNull())
        return 0;
    int index = 0;
    for (Node n = parent.FirstChild(); !n.IsNull() && n != *this; n = n.NextSibling())
        ++index;
    return index;
}

Node Node::Root() const
{
    if (m_handle == 0 || (FlagsOf(m_handle) & F_ROOT))
        return *this;
    Node n = *this;
    for (Node parent = n.Parent(); !parent.IsNull(); parent = n.Parent())
        n = parent;
    return n;
}

bool Node::HasVariations() const
{
    Node child = FirstChild();
    return !child.IsNull() && !child.NextSibling().IsNull();
}

bool Node::IsVariation() const
{
    Node parent = Parent();
    return !parent.IsNull() && parent.FirstChild() != *this;
}

bool Node::HasSiblings() const { return IsVariation() || !NextSibling().IsNull(); }

bool Node::IsOnMainLine() const
{
    for (Node n = *this; !n.IsNull(); n = n.Parent())
        if (n.IsVariation())
            return false;
    return true;
}

bool Node::IsAtOrBelow(Node ancestor) const
{
    for (Node n = *this; !n.IsNull(); n = n.Parent())
        if (n == ancestor)
            return true;
    return false;
}

// --- Orders

Node Node::NextInPreorder() const
{
    Node child = FirstChild();
    if (!child.IsNull())
        return child;
    // A leaf goes on with the next sibling of itself or of the nearest ancestor that has one.
    // After the last node of the tree the order wraps to the root, and NodeWalk relies on that to
    // get back to its start.
    for (Node n = *this; !n.IsNull(); n = n.Parent())
    {
        Node next = n.NextSibling();
        if (!next.IsNull())
            return next;
    }
    return Root();
}

// The inverse of NextInPreorder: a first child goes back to its parent, a variation to the last
// node below its previous sibling. The root descends from itself and so wraps to the last node of
// the tree.
Node Node::PrevInPreorder() const
{
    Node start;
    if (Parent().IsNull())
        start = *this;
    else if (!IsVariation())
        return Parent();
    else
        start = PrevSibling();
    for (Node last = start.LastChild(); !last.IsNull(); last = start.LastChild())
        start = last;
    return start;
}

// Alternatives come before the continuation of the main move. If the root has children A and B,
// and A has a child C, the order is root, A, B, C and the root again. A first child therefore
// steps to its sibling first, while a variation finishes its own subtree before the next sibling.
Node Node::NextVariationsFirst() const
{
    Node child = FirstChild();
    Node next = NextSibling();
    if (!child.IsNull() || !next.IsNull())
    {
        if (IsVariation())
            return child.IsNull() ? next : child;
        return next.IsNull() ? child : next;
    }
    Node y = *this;
    for (;;)
    {
        Node parent = y.Parent();
        if (parent.IsNull())
            return y;
        if (y.IsVariation())
        {
            Node sibling = y.NextSibling();
            if (!sibling.IsNull())
                return sibling;
            // The last variation is finished, so the main move's continuation, put off while its
            // siblings were visited, comes now. If there is none, the climb goes on from the
            // parent.
            Node mainMove = parent.FirstChild();
            Node continuation = mainMove.FirstChild();
            if (!continuation.IsNull())
                return continuation;
        }
        y = parent;
    }
}

namespace {

// The descent that ends the variations-first order below a node.
Node DescendVariationsFirst(Node n)
{
    for (;;)
    {
        Node child = n.FirstChild();
        if (!child.IsNull())
        {
            n = child;
            continue;
        }
        Node next = n.NextSibling();
        if (next.IsNull())
            return n;
        // A first child without a continuation is followed by its siblings' subtrees, so the order
        // ends in the last of them. If that sibling has children, the next round descends into it.
        n = n.LastSibling();
        if (n.FirstChild().IsNull())
            return n;
    }
}

} // namespace

Node Node::PrevVariationsFirst() const
{
    Node parent = Parent();
    if (parent.IsNull())
        return DescendVariationsFirst(*this);
    // A first child normally follows its parent directly. If the parent is a main move with
    // siblings, their subtrees were visited in between, so the node before is the last one below
    // the last of those siblings.
    if (!IsVariation())
    {
        if (!parent.IsVariation() && !parent.NextSibling().IsNull())
            return DescendVariationsFirst(parent.LastSibling());
        return parent;
    }
    Node prev = PrevSibling();
    Node prevChild = prev.FirstChild();
    if (prev.IsVariation() && !prevChild.IsNull())
        return DescendVariationsFirst(prevChild);
    return prev;
}

// Directions that start at Parent or FirstChild give the null node when there is none, so callers
// must be ready for null. The alternative and main line cases stay on this node when there is
// nowhere to go.
Node Node::GetNodeInDirection(int direction) const
{
    switch (direction)
    {
    case Direction::Parent: return Parent();
    case Direction::FirstChild: return FirstChild();
    case Direction::LastChild: return LastChild();
    case Direction::PrevPreorder: return PrevInPreorder();
    case Direction::NextPreorder: return NextInPreorder();
    case Direction::PrevVariationsFirst: return PrevVariationsFirst();
    case Direction::NextVariationsFirst: return NextVariationsFirst();
    case Direction::PrevLeaf:
    case Direction::NextLeaf:
    {
        int step = direction == Direction::PrevLeaf ? Direction::PrevPreorder : Direction::NextPreorder;
        // One step is taken before the test, so a leaf moves on to another leaf instead of
        // staying. In a tree of one node the step wraps back to that node.
        Node first = GetNodeInDirection(step);
        Node n = first;
        while (n.HasChild())
        {
            n = n.GetNodeInDirection(step);
            if (n == first)
                break;
        }
        return n;
    }
    case Direction::PrevBranch:
    case Direction::PrevSiblingBranch:
    {
        // The search begins above this node, so a branch point moves on to the next one up. If no
        // node qualifies, the root is returned.
        Node n = Parent();
        if (n.IsNull())
            return n;
        for (;;)
        {
            bool stops = direction == Direction::PrevBranch ? n.HasVariations() : n.HasSiblings();
            Node parent = n.Parent();
            if (stops || parent.IsNull())
                return n;
            n = parent;
        }
    }
    case Direction::NextBranch:
    case Direction::NextSiblingBranch:
    {
        Node n = FirstChild();
        while (!n.IsNull())
        {
            bool stops = direction == Direction::NextBranch ? n.HasVariations() : n.HasSiblings();
            if (stops || !n.HasChild())
                return n;
            n = n.FirstChild();
        }
        return n;
    }
    case Direction::Back10:
    {
        Node n = Parent();
        // Parent() was already the first of the ten steps, so nine remain. Near the start the walk
        // stops early: from depth 4 the result is the root, not null.
        for (int i = 1; i < 10 && !n.IsNull(); ++i)
        {
            Node parent = n.Parent();
            if (parent.IsNull())
                break;
            n = parent;
        }
        return n;
    }
    case Direction::Forward10:
    {
        Node n = FirstChild();
        for (int i = 1; i < 10 && !n.IsNull(); ++i)
        {
            Node child = n.FirstChild();
            if (child.IsNull())
                break;
            n = child;
        }
        return n;
    }
    case Direction::PrevAlternative:
    {
        if (!HasSiblings())
            return *this;
        Node prev = PrevSibling();
        return prev.IsNull() ? LastSibling() : prev;
    }
    case Direction::NextAlternative:
    {
        if (!HasSiblings())
            return *this;
        Node next = NextSibling();
        return next.IsNull() ? FirstSibling() : next;
    }
    case Direction::MainLine:
    case Direction::MainLineSibling:
    {
        // The climb overwrites highest at each variation, so it ends with the one nearest the
        // root, where the path left the main line. MainLine gives the node above it,
        // MainLineSibling the main move beside it.
        Node highest;
        for (Node n = *this; !n.IsNull(); n = n.Parent())
            if (n.IsVariation())
                highest = n;
        if (highest.IsNull())
            return *this;
        return direction == Direction::MainLine ? highest.Parent() : highest.FirstSibling();
    }
    case Direction::Start: return Root();
    case Direction::EndOfLine:
    {
        Node n = *this;
        for (Node child = n.FirstChild(); !child.IsNull(); child = n.FirstChild())
            n = child;
        return n;
    }
    case Direction::EndOfMainLine:
        return GetNodeInDirection(Direction::MainLine).GetNodeInDirection(Direction::EndOfLine);
    default:
        return *this;
    }
}

// --- Walks

NodeWalk::NodeWalk(Node start, bool postOrder, bool subtreeOnly)
    : m_start(start), m_postOrder(postOrder), m_subtreeOnly(subtreeOnly)
{
    if (start.IsNull())
        m_done = true;
    else if (postOrder)
    {
        Node n = start;
        for (Node child = n.FirstChild(); !child.IsNull(); child = n.FirstChild())
            n = child;
        m_next = n;
    }
    else
        m_next = start;
}

// The following node is found before the current one is handed out. A caller that removes the node
// already held in m_next leaves the walk with a stale handle.
bool NodeWalk::Next(Node& node)
{
    if (m_done)
        return false;
    node = m_next;
    if (m_postOrder)
    {
        if (node == m_start)
            m_done = true;
        else
        {
            Node sibling = node.NextSibling();
            if (sibling.IsNull())
                m_next = node.Parent();
            else
            {
                Node n = sibling;
                for (Node child = n.FirstChild(); !child.IsNull(); child = n.FirstChild())
                    n = child;
                m_next = n;
            }
        }
        return true;
    }
    if (m_subtreeOnly)
    {
        m_next = node.FirstChild();
        // Up only when there is no next sibling: finding a parent walks the siblings after
        // a node, and a walk per leaf would make wide trees quadratic.
        for (Node n = node; m_next.IsNull();)
        {
            if (n == m_start)
            {
                m_done = true;
                break;
            }
            m_next = n.NextSibling();
            if (m_next.IsNull())
                n = n.Parent();
        }
        return true;
    }
    // This walk goes round the whole tree from any start node: NextInPreorder wraps to the root at
    // the end, and the return to m_start stops it.
    m_next = node.NextInPreorder();
    if (m_next == m_start)
        m_done = true;
    return true;
}

void Node::CollectNodes(CellList& out) const
{
    NodeWalk walk(*this, false);
    for (Node n; walk.Next(n);)
        out.Append(n.Handle());
}

bool Node::FindChildWithMove(uint32_t move, bool throughMoveless, Node& child) const
{
    // Children to try, last pushed first; a moveless child's children come before its
    // following siblings.
    std::vector<Node> stack;
    auto pushChildren = [&stack](Node parent) {
        size_t mark = stack.size();
        for (Node c = parent.FirstChild(); !c.IsNull(); c = c.NextSibling())
            stack.push_back(c);
        // The new entries are reversed so that the first child is popped first. With a moveless
        // child a holding a1 and a2, followed by b, the order tried is a, a1, a2, b. Entries below
        // mark stay in place.
        std::reverse(stack.begin() + static_cast<long>(mark), stack.end());
    };
    pushChildren(*this);
    while (!stack.empty())
    {
        Node c = stack.back();
        stack.pop_back();
        if (c.HasMove() && (c.GetMove() & MOVE_MASK) == (move & MOVE_MASK))
        {
            child = c;
            return true;
        }
        if (throughMoveless && !c.HasMove())
            pushChildren(c);
    }
    return false;
}

Node Node::FindUpWithProp(int number) const
{
    for (Node n = *this; !n.IsNull(); n = n.Parent())
    {
        // The root is returned even without the property, so callers that need to tell the two
        // cases apart have to ask HasProp again.
        if (n.Parent().IsNull())
            return n;
        if (n.HasProp(number))
            return n;
    }
    return Node();
}

// --- Path text

void Node::GetPathText(WideString& text) const
{
    // Steps are found from the node upwards and written from the root down; collecting them
    // first keeps deep trees linear.
    std::vector<std::pair<char16_t, int>> steps;
    // A run of first-child steps is written as + and its length, a variation as # and its position
    // from 1. Three main moves, the second child, then two main moves give 0+3#2+2; the root alone
    // gives 0.
    Node x = *this;
    for (;;)
    {
        int count = 0;
        while (!x.Parent().IsNull() && !x.IsVariation())
        {
            x = x.Parent();
            ++count;
        }
        if (count > 0)
            steps.push_back({u'+', count});
        if (x.Parent().IsNull())
            break;
        steps.push_back({u'#', x.SiblingIndex() + 1});
        x = x.Parent();
    }
    text = u"0";
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    {
        text += it->first;
        text.AppendInt(it->second);
    }
}

Node Node::FromPathText(Node anyNodeOfTree, const WideString& text)
{
    if (text.IsEmpty() || text[0] != u'0' || anyNodeOfTree.IsNull())
        return Node();
    if (text.Length() > 1 && text.Find(u'+') < 0 && text.Find(u'#') < 0)
        return Node();
    // From here on a malformed or impossible step no longer gives null: reading stops and the node
    // reached so far is returned.
    Node x = anyNodeOfTree.Root();
    if (text.Length() < 3)
        return x;
    int i = 1;
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    while (i + 1 < text.Length())
    {
        char16_t c = text[i];
        if (!isDigit(text[i + 1]) || (c != u'+' && c != u'#'))
            break;
        ++i;
        long long n = 0;
        while (i < text.Length() && isDigit(text[i]))
        {
            // Digits past this bound are dropped, so n stays below 10000000000 and cannot
            // overflow, however long the number in the text is.
            if (n < 1000000000)
                n = n * 10 + (text[i] - u'0');
            ++i;
        }
        if (c == u'+')
        {
            for (long long k = 0; k < n; ++k)
            {
                Node child = x.FirstChild();
                if (child.IsNull())
                    break;
                x = child;
            }
        }
        else
        {
            if (n < 1 || n > x.NumChildren())
                break;
            x = x.NthChild(static_cast<int>(n));
        }
    }
    return x;
}

// --- Move

bool Node::HasMove() const { return ((FlagsOf(m_handle) >> 4) & 0x3FF) != NO_MOVE; }

// The stored move takes bits 4 to 15 of the flags: ten bits of point, then two of colour. Here
// they become bits 0 to 9 and 10 to 11, so point 5 with colour 2 reads as 5 + 2048 = 2053.
uint32_t Node::GetMove() const
{
    uint32_t flags = FlagsOf(m_handle);
    return ((flags >> 4) & 0x3FF) | (((flags >> 14) & 3) << 10);
}

namespace {

void StoreMove(NodeHandle h, uint32_t move)
{
    uint32_t& flags = FlagsOf(h);
    flags = (flags & ~MoveBits) | ((move & MOVE_MASK) << 4);
}

bool CountsAsMove(uint32_t move) { return MovePoint(move) != NO_MOVE && MovePoint(move) != PASS_MOVE; }

} // namespace

// The old move has to be read before StoreMove overwrites it, since only a change between counting
// and not counting alters the length. Replacing one stone by another changes nothing, and nodes
// off the main line leave the length alone.
void Node::SetMove(uint32_t move, bool keepCount) const
{
    uint32_t old = GetMove();
    StoreMove(m_handle, move);
    if (!keepCount || !IsOnMainLine())
        return;
    bool oldCounts = CountsAsMove(old);
    bool newCounts = CountsAsMove(move);
    if (newCounts && !oldCounts)
    {
        Node parent = Parent();
        if (!parent.IsNull() && MovePoint(parent.GetMove()) == PASS_MOVE)
            UpdateGameLength();
        else
            AdjustGameLength(+1);
    }
    else if (!newCounts && oldCounts)
        AdjustGameLength(-1);
}

// B or W is cleared only if the stored move has that colour, so clearing B leaves a white move.
// Unlike SetMove, this does not adjust the game length for the move.
void Node::ClearNodeWordProp(int number) const
{
    int colour = MoveColour(GetMove());
    if (number == Prop::AllMoves || (number == Prop::B && colour == 1) || (number == Prop::W && colour == 2))
    {
        StoreMove(m_handle, NO_MOVE);
        return;
    }
    if (IsRoot() && IsRootFixedField(number) && number < Prop::FirstDynamic)
        ClearRootField(number);
}

void Node::ClearMoveAndRootFields() const
{
    StoreMove(m_handle, NO_MOVE);
    if (IsRoot())
        for (int number : RootFieldOrder)
            ClearRootField(number);
}

void Node::SwapMoveColor() const
{
    if (!HasMove())
        return;
    uint32_t move = GetMove();
    int colour = MoveColour(move);
    if (colour == 1 || colour == 2)
        StoreMove(m_handle, MakeMove(MovePoint(move), 3 - colour));
}

void Node::TransformMove(const PointTransform& transform) const
{
    uint32_t move = GetMove();
    int p = MovePoint(move);
    // Only board points are mapped; values outside 1 to MAX_POINT have no place on the board and
    // stay as they are.
    if (p >= 1 && p <= MAX_POINT)
        StoreMove(m_handle, MakeMove(transform.Apply(p), MoveColour(move)));
}

void Node::TransformPoints(const PointTransform& transform) const
{
    TransformMove(transform);
    if (!HasPropertyList())
        return;
    for (PropertyList::Iterator it(RecordOf(m_handle)->props); it; it.Next())
        (*it)->TransformPoints(transform);
}

void Node::TransformSubtree(const PointTransform& transform) const
{
    NodeWalk walk(*this, false, true);
    for (Node n; walk.Next(n);)
        n.TransformPoints(transform);
}

// The special moves return early and so get no colour prefix. For the others, a colour that is not
// 2 is written as black.
void MoveToText(uint32_t move, WideString& text, bool withColour)
{
    text.Clear();
    int p = MovePoint(move);
    switch (p)
    {
    case PASS_MOVE: text.LoadString(3064); return;
    case KO_THREAT_MOVE: text.LoadString(3065); return;
    case NO_MOVE: text.LoadString(3066); return;
    case RESIGN_MOVE: text.LoadString(MoveColour(move) == 2 ? 3254 : 3253); return;
    default: break;
    }
    if (withColour)
        text = MoveColour(move) == 2 ? u"W." : u"B.";
    WideString point;
    PointToDisplayText(p, point);
    text += point;
}
