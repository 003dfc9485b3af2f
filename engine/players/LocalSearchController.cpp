// The local search tree: nodes, transpositions, navigation, ordering and statistics.
#include "engine/players/LocalSearchController.h"

#include <algorithm>
#include <new>

#include "board/Dyadic.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"
#include "foundation/Options.h"

namespace {

// A principal line never passes this many moves (a line cannot repeat a depth, so this only
// bounds a damaged tree).
constexpr int MAX_LINE_STEPS = 1000;

} // namespace

// Capacity runs 8, 16, 32 and so on, so a long walk that appends one element at a time copies the
// array only rarely. The element must not live in this array, because growing moves the storage it
// would refer to.
void MoveAnalysisArray::Append(const MoveAnalysis& element)
{
    if (m_elements.size() == m_elements.capacity())
        m_elements.reserve(std::max<size_t>(8, 2 * m_elements.size()));
    m_elements.push_back(element);
}

// Keeps the two most useful moves with their counts, the stronger in first. A known move gains a
// count, and an unknown one takes the empty first place or else replaces second.
void KillerEntry::Learn(uint32_t m)
{
    if (m == first)
        ++firstCount;
    else if (m == second)
    {
        ++secondCount;
        // A tie already promotes the more recent move: with first at 3 and second at 2, one more
        // hit on second makes 3 against 3 and the two change places.
        if (firstCount <= secondCount)
        {
            std::swap(first, second);
            std::swap(firstCount, secondCount);
        }
    }
    else if (first == NO_MOVE)
    {
        first = m;
        firstCount = 1;
    }
    else
    {
        // A third move evicts only second and starts again at 1, so first keeps its count and is
        // displaced only after the newcomer has caught up with it.
        second = m;
        secondCount = 1;
    }
}

LocalSearchController::LocalSearchController(BoardSearch& search, int nodeLimit, int tableSize, uint32_t maxNodes)
    : m_search(search), m_maxNodes(std::max<uint32_t>(maxNodes, 2))
{
    // Index 0 stands for "no node" in every link, hence the extra element here and the lower bound
    // of 2 on the cap, which leaves room for at least one real node.
    m_nodes.resize(static_cast<size_t>(std::max(nodeLimit, 1)) + 1);
    // A zero slot means empty, since no real node has index 0.
    m_table.assign(static_cast<size_t>(std::max(tableSize, 1)), 0);
    m_nodes[0].leader = 0;
    m_basicTime = GetOption(Opt::BasicTime);
    ClearKillers();
}

MivoBoard& LocalSearchController::Board() const
{
    return m_search.Board();
}

void LocalSearchController::Reset()
{
    // Old nodes and table slots are left as they are: AddNode overwrites a node when it hands out
    // its index again, and checks index, key and depth before it believes a slot. No moves are
    // taken back on the board here.
    m_nodesInUse = 1;
    m_full = false;
    m_current = 0;
    m_root = 0;
}

// ---- nodes

void LocalSearchController::GrowTo(uint32_t capacity)
{
    // Resizing may move all nodes, so a LocalNode reference taken before this call must not be
    // used after it; indices stay valid.
    m_nodes.resize(capacity);
}

uint32_t LocalSearchController::RootOf(uint32_t node) const
{
    while (m_nodes[node].parent != 0)
        node = m_nodes[node].parent;
    return node;
}

// Finds or creates the child of parent for move. An existing child is returned with created false
// and prev untouched; 0 means the tree is full. A new node goes right after prev, or to the front
// when prev is 0, and a nonzero prev must already be in the same child list. When the position is
// already known at this depth, the new node joins that node's class and shares its leader's
// children and results.
uint32_t LocalSearchController::AddNode(uint32_t parent, int depth, uint32_t move, HashCode key, uint32_t& prev,
                                        bool& created)
{
    created = false;
    const uint32_t tableSize = static_cast<uint32_t>(m_table.size());
    // The depth shifts the slot, so one position at different depths lands in different places:
    // with a table of 1000, a key of 2503 at depth 4 uses slot 507.
    const uint32_t slot = static_cast<uint32_t>((key.first % tableSize + static_cast<uint32_t>(depth)) % tableSize);
    const uint32_t candidate = m_table[slot];
    bool transposition = false;
    if (parent != 0)
    {
        // The parent's own child for this move first: the table may have lost it.
        for (uint32_t c = Leader(parent).firstChild; c != 0; c = m_nodes[c].nextSibling)
            if (m_nodes[c].move == move)
                return c;
        // The slot may hold an index from before a Reset or a different position that collides, so
        // the range, the key and the depth must all agree.
        if (candidate >= 1 && candidate < m_nodesInUse && m_nodes[candidate].key == key &&
            m_nodes[candidate].depth == depth)
        {
            transposition = true;
            for (uint32_t m = m_nodes[candidate].leader; m != 0; m = m_nodes[m].nextMember)
                if (m_nodes[m].parent == parent && m_nodes[m].move == move)
                    return m;
        }
    }
    if (m_nodesInUse >= m_maxNodes)
    {
        m_full = true;
        return 0;
    }
    if (m_nodesInUse == m_nodes.size())
    {
        try
        {
            // Doubling stops at the cap: 600 nodes in use with a cap of 1000 grow to 1000, not
            // 1200. The cap was tested above, so the new size exceeds the old by at least one.
            GrowTo(std::min<uint32_t>(2 * m_nodesInUse, m_maxNodes));
        }
        catch (const std::bad_alloc&)
        {
            // Running out of memory is treated like reaching the cap; the existing tree stays
            // usable because a failed growth leaves the vector as it was.
            m_full = true;
            return 0;
        }
    }
    const uint32_t index = m_nodesInUse++;
    // The reference is taken only after any growth, which could have moved the nodes.
    LocalNode& node = m_nodes[index];
    node = LocalNode();
    node.parent = parent;
    node.depth = depth;
    node.move = move;
    node.key = key;
    node.leader = index;
    if (parent != 0)
    {
        LocalNode& owner = Leader(parent);
        if (prev == 0)
        {
            node.nextSibling = owner.firstChild;
            owner.firstChild = index;
        }
        else
        {
            node.nextSibling = m_nodes[prev].nextSibling;
            m_nodes[prev].nextSibling = index;
        }
    }
    // Handing the new index back lets a caller pass the same variable again and so keep its
    // children in the order it adds them.
    prev = index;
    created = true;
    if (parent == 0)
        return index;
    // A class never spans two roots, because its members share one child list and navigation
    // climbs from any of them to a root. The new member is linked in behind the candidate, and the
    // slot keeps pointing at the candidate.
    if (transposition && RootOf(candidate) == RootOf(index))
    {
        LocalNode& first = m_nodes[candidate];
        node.leader = first.leader;
        node.nextMember = first.nextMember;
        first.nextMember = index;
        return index;
    }
    // A pass can join an existing class above, but is never entered in the table itself, so it
    // does not become the node that later ones are matched against.
    if (!IsPass(MovePoint(move)))
        m_table[slot] = index;
    return index;
}

uint32_t LocalSearchController::CreateRoot()
{
    // The root has no parent, so AddNode returns before it touches the table, and no later node
    // can join the root's class through a slot.
    uint32_t prev = 0;
    bool created = false;
    return AddNode(0, 1, NO_MOVE, HashCode(), prev, created);
}

// Picks the class member through which the board reached this position. Without one, the node
// itself comes back, so a climb can go on through its own parent.
uint32_t LocalSearchController::OnPathMember(uint32_t node) const
{
    for (uint32_t m = m_nodes[node].leader; m != 0; m = m_nodes[m].nextMember)
        if (m_nodes[m].onPath)
            return m;
    return node;
}

// Moves the board to target by undoing to the nearest position shared with the current path and
// playing down from there. Returns false with the board untouched when the target is unknown or no
// ancestor is on the path, and false with the board part of the way down when a move is refused.
bool LocalSearchController::GoToNode(uint32_t target)
{
    if (target == 0 || target >= m_nodesInUse)
        return false;
    // The moves from the target up to the first node on the board's path.
    std::vector<uint32_t> path;
    uint32_t ancestor = target;
    while (ancestor != 0 && !m_nodes[ancestor].onPath)
    {
        path.push_back(ancestor);
        const uint32_t parent = m_nodes[ancestor].parent;
        // A child's parent link names the member it was created under, while the board may have
        // come through another member of that class. Taking the member on the path avoids undoing
        // and replaying a position that is already on the board.
        ancestor = parent == 0 ? 0 : OnPathMember(parent);
    }
    if (ancestor == 0)
        return false;
    while (m_current != ancestor && m_current != 0)
    {
        m_search.Undo();
        m_nodes[m_current].onPath = 0;
        const uint32_t parent = m_nodes[m_current].parent;
        // The step back uses the same rule as the climb; the plain parent link could name a member
        // whose moves were never played, and m_current would no longer match the board.
        m_current = parent == 0 ? 0 : OnPathMember(parent);
        if (m_current != 0 && m_nodes[m_current].parent == 0)
            m_firstMoveColour = 0;
    }
    // The path was gathered from the target upwards, so it is played in reverse.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
    {
        LocalNode& node = m_nodes[*it];
        // After a refusal m_current still names the last move that was played, so board and tree
        // agree and a later call can start from here.
        if (!m_search.Execute(node.move))
            break;
        node.onPath = 1;
        m_current = *it;
        if (m_nodes[node.parent].parent == 0)
            m_firstMoveColour = MoveColour(node.move);
    }
    return m_current == target;
}

// ---- navigation

int LocalSearchController::ColourToPlay(uint32_t node) const
{
    // The root has no move to derive the side from, so its colour is stored separately.
    if (m_nodes[node].parent == 0)
        return m_rootColour;
    return Opponent(MoveColour(m_nodes[node].move));
}

// Joins the sides to play of all class members as bits. Members may have been reached by moves of
// different colours, in which case both bits are set.
int LocalSearchController::ColoursToPlay(uint32_t node) const
{
    int colours = 0;
    for (uint32_t m = m_nodes[node].leader; m != 0; m = m_nodes[m].nextMember)
        colours |= ColourToPlay(m);
    return colours;
}

uint32_t LocalSearchController::LastChild(uint32_t node) const
{
    uint32_t last = 0;
    for (uint32_t c = FirstChild(node); c != 0; c = m_nodes[c].nextSibling)
        last = c;
    return last;
}

// Siblings are linked forwards only, so this walks the list from the front. 0 means that node is
// the first child or a root.
uint32_t LocalSearchController::PreviousSibling(uint32_t node) const
{
    const uint32_t parent = m_nodes[node].parent;
    if (parent == 0)
        return 0;
    uint32_t previous = 0;
    for (uint32_t c = FirstChild(parent); c != 0 && c != node; c = m_nodes[c].nextSibling)
        previous = c;
    return previous;
}

int LocalSearchController::IndexAmongSiblings(uint32_t node) const
{
    const uint32_t parent = m_nodes[node].parent;
    if (parent == 0)
        return 0;
    int index = 0;
    for (uint32_t c = FirstChild(parent); c != 0 && c != node; c = m_nodes[c].nextSibling)
        ++index;
    return index;
}

int LocalSearchController::NumChildren(uint32_t node) const
{
    int n = 0;
    for (uint32_t c = FirstChild(node); c != 0; c = m_nodes[c].nextSibling)
        ++n;
    return n;
}

// The order of the children is their ranking, so the first playable one of the colour is the best
// known reply. The colour has to be given because one child list may hold moves of both sides.
uint32_t LocalSearchController::PrincipalReply(uint32_t node, int colour) const
{
    for (uint32_t c = FirstChild(node); c != 0; c = m_nodes[c].nextSibling)
        if (m_nodes[c].playable && MoveColour(m_nodes[c].move) == colour)
            return c;
    return 0;
}

// Follows the best replies with the sides alternating, and returns node itself when it has no
// playable reply.
uint32_t LocalSearchController::LineEnd(uint32_t node) const
{
    for (int step = 0; step < MAX_LINE_STEPS; ++step)
    {
        const uint32_t reply = PrincipalReply(node, ColourToPlay(node));
        if (reply == 0)
            break;
        node = reply;
    }
    return node;
}

// A node qualifies when it is the best child of its own colour and some member of its parent's
// class qualifies too. The other members must be tried because the principal line may reach the
// shared position by another order of moves.
bool LocalSearchController::IsOnPrincipalLine(uint32_t node) const
{
    const uint32_t parent = m_nodes[node].parent;
    if (parent == 0)
        return true;
    if (PrincipalReply(parent, MoveColour(m_nodes[node].move)) != node)
        return false;
    for (uint32_t m = m_nodes[parent].leader; m != 0; m = m_nodes[m].nextMember)
        if (IsOnPrincipalLine(m))
            return true;
    return false;
}

uint32_t LocalSearchController::FirstChildMove(uint32_t node) const
{
    const uint32_t child = FirstChild(node);
    return child == 0 ? NO_MOVE : m_nodes[child].move;
}

void LocalSearchController::WidthsWanted(uint32_t node, int widths[2]) const
{
    // Depths beyond the settings table are folded back in steps of two, which keeps odd and even
    // depths apart: were MAX_DEPTH 10, depth 13 would read entry 9.
    int d = m_nodes[node].depth;
    while (d > SearchSettings::MAX_DEPTH)
        d -= 2;
    d = std::max(d, 0);
    const int own = m_settings.ownWidth[d];
    const int other = m_settings.opponentWidth[d];
    const int colours = ColoursToPlay(node);
    // With one side to play, that side gets its own width, and the opponent's moves are wanted
    // only on the principal line. When both sides occur in the class, each gets the larger width.
    if (colours == BLACK || colours == WHITE)
    {
        widths[colours - 1] = own;
        widths[Opponent(colours) - 1] = IsOnPrincipalLine(node) ? other : 0;
    }
    else
        widths[0] = widths[1] = std::max(own, other);
}

// Tells whether node has enough playable, evaluated children for each colour that WidthsWanted
// asks for; a colour with width 0 is skipped.
bool LocalSearchController::IsFull(uint32_t node) const
{
    int widths[2];
    WidthsWanted(node, widths);
    const LocalNode& leader = Leader(node);
    for (int colour = BLACK; colour <= WHITE; ++colour)
    {
        const int wanted = widths[colour - 1];
        if (wanted == 0)
            continue;
        int ready = 0;
        int unready = 0;
        for (uint32_t c = leader.firstChild; c != 0; c = m_nodes[c].nextSibling)
        {
            if (MoveColour(m_nodes[c].move) != colour)
                continue;
            if (m_nodes[c].playable && Leader(c).evaluated)
                ++ready;
            else
                ++unready;
        }
        const int recorded = colour == BLACK ? leader.wantedBlack : leader.wantedWhite;
        // Fewer moves than wanted are accepted when none is left unready and the recorded width
        // was already large enough. With 8 wanted and 5 ready, a recorded 8 counts as full, but a
        // recorded 6 does not.
        if (ready < wanted && !(unready == 0 && recorded >= wanted))
            return false;
    }
    return true;
}

// ---- ordering

void LocalSearchController::Unlink(uint32_t node)
{
    // The list belongs to the leader of the parent's class, so its head must be changed there and
    // not in the parent itself. Callers must relink the node, whose parent link stays.
    LocalNode& owner = Leader(m_nodes[node].parent);
    if (owner.firstChild == node)
        owner.firstChild = m_nodes[node].nextSibling;
    else
    {
        const uint32_t previous = PreviousSibling(node);
        if (previous != 0)
            m_nodes[previous].nextSibling = m_nodes[node].nextSibling;
    }
    m_nodes[node].nextSibling = 0;
}

void LocalSearchController::MoveToFront(uint32_t node)
{
    const uint32_t parent = m_nodes[node].parent;
    if (parent == 0 || FirstChild(parent) == node)
        return;
    Unlink(node);
    LocalNode& owner = Leader(parent);
    m_nodes[node].nextSibling = owner.firstChild;
    owner.firstChild = node;
}

void LocalSearchController::MoveAfter(uint32_t node, uint32_t after)
{
    // Besides saving work, this stops a node from being linked behind itself, which would turn the
    // sibling list into a loop.
    if (node == after || m_nodes[after].nextSibling == node)
        return;
    Unlink(node);
    m_nodes[node].nextSibling = m_nodes[after].nextSibling;
    m_nodes[after].nextSibling = node;
}

// Swaps node with its next sibling: p, node, next, x becomes p, next, node, x. The last child and
// a root stay where they are.
void LocalSearchController::MoveDown(uint32_t node)
{
    const uint32_t next = m_nodes[node].nextSibling;
    if (m_nodes[node].parent == 0 || next == 0)
        return;
    // Must be found before the links change, as the search for it walks this same list.
    const uint32_t previous = PreviousSibling(node);
    m_nodes[node].nextSibling = m_nodes[next].nextSibling;
    m_nodes[next].nextSibling = node;
    if (previous == 0)
        Leader(m_nodes[node].parent).firstChild = next;
    else
        m_nodes[previous].nextSibling = next;
}

// One insertion step: node climbs past each sibling it beats and stops at the first it does not.
// The siblings before it should therefore already be in order. Returns whether it moved.
bool LocalSearchController::BubbleUp(uint32_t node)
{
    bool moved = false;
    for (uint32_t previous = PreviousSibling(node); previous != 0 && Better(node, previous);
         previous = PreviousSibling(node))
    {
        MoveDown(previous);
        moved = true;
    }
    return moved;
}

// The sort order of siblings: moves of the parent's side to play come first, then those searched
// in this round, then the better value. Ties give false both ways, so equal moves never trade
// places in BubbleUp.
bool LocalSearchController::Better(uint32_t a, uint32_t b) const
{
    const int colourA = MoveColour(m_nodes[a].move);
    const int colourB = MoveColour(m_nodes[b].move);
    if (colourA != colourB)
        return colourA == ColourToPlay(m_nodes[a].parent);
    if (m_nodes[a].searchedNow != m_nodes[b].searchedNow)
        return m_nodes[a].searchedNow != 0;
    const uint32_t first = FirstChild(m_nodes[a].parent);
    // Values neither unseat the first child nor lift a move over it; within one colour and the
    // same searched state, the head changes only through an explicit move such as MoveToFront.
    if (a == first || b == first)
        return false;
    const int32_t valueA = Leader(a).result.value;
    const int32_t valueB = Leader(b).result.value;
    // At equal values a real move goes before a pass.
    if (valueA == valueB)
        return IsPassWord(m_nodes[b].move) && !IsPassWord(m_nodes[a].move);
    // Node values are from Black's side, so of 96 and 64 Black prefers 96 and White prefers 64.
    return colourA == BLACK ? valueA > valueB : valueA < valueB;
}

// ---- results

int32_t LocalSearchController::PrincipalLine(uint32_t node, int colour, CellList& points, MoveReason& reason) const
{
    points.Clear();
    reason = MoveReason();
    int32_t value = Leader(node).result.value;
    // -LOCAL_UNBOUNDED marks a node without a result and must not leak out as a score; 0 is
    // reported if the line supplies nothing either.
    if (value == -LOCAL_UNBOUNDED)
        value = 0;
    uint32_t at = node;
    for (int step = 0; step < MAX_LINE_STEPS; ++step)
    {
        const uint32_t reply = PrincipalReply(at, colour);
        if (reply == 0)
            break;
        points.Append(static_cast<uint32_t>(MovePoint(m_nodes[reply].move)));
        if (step == 0)
            reason = m_nodes[reply].reason;
        if (Leader(reply).result.value != -LOCAL_UNBOUNDED)
            value = Leader(reply).result.value;
        at = reply;
        colour = Opponent(colour);
    }
    // Converts to points, so 40 sixteenths come out as 2.5.
    return Q_from_sixteenths(value);
}

// Refreshes the candidates in child order together with the principal line and its value.
// ShowRootMoves displays these stored lists, so this has to run before it. A node that is not a
// root leaves them unchanged.
void LocalSearchController::RootCandidates(uint32_t root, int colour)
{
    if (root == 0 || m_nodes[root].parent != 0)
        return;
    m_candidates.Clear();
    for (uint32_t c = FirstChild(root); c != 0; c = m_nodes[c].nextSibling)
        if (m_nodes[c].playable && MoveColour(m_nodes[c].move) == colour)
            m_candidates.Append(m_nodes[c].move);
    MoveReason reason;
    m_principalValue = PrincipalLine(root, colour, m_principalLine, reason);
}

void LocalSearchController::ShowRootMoves(uint32_t root, int colour)
{
    (void)colour;
    if (root == 0 || m_nodes[root].parent != 0)
        return;
    m_search.ShowSortedMoves(m_candidates, m_principalLine, m_principalLine.Length());
}

void LocalSearchController::StoreLevel(int level)
{
    // The level travels in the root's reason, which Flatten copies into the first element. Only
    // ten bits are kept, so 1025 would be stored as 1.
    if (m_root != 0)
        m_nodes[m_root].reason = MoveReason(motive::StoreSearchLevel, level & 0x3FF, NO_MOVE);
}

// Writes the tree in preorder; the leaf and hasNextSibling flags are enough to rebuild its shape.
// Children shared by a class are written again under each member that is reached, which is why the
// output is capped as well.
void LocalSearchController::Flatten(MoveAnalysisArray& out, uint32_t root) const
{
    out.Clear();
    if (root == 0 || root >= m_nodesInUse)
        return;
    // The walk keeps its own path: a member's children hang under its leader, whose parent
    // link leads elsewhere.
    std::vector<uint32_t> path;
    uint32_t at = root;
    while (at != 0 && static_cast<uint32_t>(out.Count()) < m_maxNodes)
    {
        MoveAnalysis element;
        element.move = m_nodes[at].move;
        element.leaf = FirstChild(at) == 0;
        element.hasNextSibling = at != root && m_nodes[at].nextSibling != 0;
        element.data = Leader(at);
        // The analysis is shared through the leader, but the reason belongs to this node's own
        // move.
        element.data.reason = m_nodes[at].reason;
        out.Append(element);
        if (FirstChild(at) != 0)
        {
            path.push_back(at);
            at = FirstChild(at);
            continue;
        }
        // Climbs until a node with an unvisited sibling turns up; arriving back at the root ends
        // the walk.
        while (at != root && m_nodes[at].nextSibling == 0 && !path.empty())
        {
            at = path.back();
            path.pop_back();
        }
        at = at == root ? 0 : m_nodes[at].nextSibling;
    }
}

// ---- the end of the game

uint32_t LocalSearchController::EndingPass() const
{
    // Looks for the root's pass that answers an opponent's pass. The board must stand at the root,
    // since its last move is compared with the side to play there.
    if (m_root == 0 || m_root >= m_nodesInUse)
        return 0;
    const int colour = ColourToPlay(m_root);
    const uint32_t last = Board().GetLastMove(1);
    if (!IsPassWord(last) || MoveColour(last) != Opponent(colour))
        return 0;
    for (uint32_t c = FirstChild(m_root); c != 0; c = m_nodes[c].nextSibling)
        if (m_nodes[c].move == MakeMove(PASS_MOVE, colour))
            return c;
    return 0;
}

// The pass after the opponent's pass ends the game. The search values each position with the
// move value of the side to play added, as if play went on: behind the pass the opponent moves
// once more, and its reply there may be one that the search, looking near the last moves,
// leaves out behind other moves. Neither happens once the game is over, so the pass is weighed
// as the positions stand: a move counts only where the position its principal line leads to
// stands better than the one the pass leaves. A stone inside the player's own area, or one
// that guards against a threat the opponent will never play, changes nothing.
bool LocalSearchController::PassStandsAsWell(uint32_t chosen) const
{
    // Without such a pass, or when chosen is itself a pass, there is nothing to weigh and the
    // answer is false.
    const uint32_t pass = EndingPass();
    if (pass == 0 || IsPassWord(chosen) || !Leader(pass).evaluated)
        return false;
    const int colour = ColourToPlay(m_root);
    uint32_t child = 0;
    for (uint32_t c = FirstChild(m_root); c != 0 && child == 0; c = m_nodes[c].nextSibling)
        if (MoveColour(m_nodes[c].move) == colour && MovePoint(m_nodes[c].move) == MovePoint(chosen))
            child = c;
    if (child == 0 || !Leader(child).evaluated)
        return false;
    // The move is judged where its best line ends, the pass where it stands. Equality favours the
    // pass: for Black, 48 against 48 lets it stand, while a move worth 49 does not.
    const int32_t moveValue = Leader(LineEnd(child)).standingValue;
    const int32_t passValue = Leader(pass).standingValue;
    return colour == BLACK ? passValue >= moveValue : passValue <= moveValue;
}

// ---- settings and statistics

void LocalSearchController::LoadSearchSettings(int level)
{
    GetSearchSettings(m_basicTime, m_settings, level);
}

void LocalSearchController::ClearKillers()
{
    for (KillerEntry& entry : m_depthKillers)
        entry.Clear();
    for (KillerEntry& entry : m_replyKillers)
        entry.Clear();
}

void LocalSearchController::UpdateStatistics(int depth, int unit, int movesAtRoot)
{
    LockGuard<PlainLock> guard(m_lock);
    // Rounds up to whole plies: a depth of 40 with a unit of 16 gives (40 + 15) / 16 = 3. The unit
    // must be positive.
    m_statistics.maxDepth = static_cast<uint32_t>(std::max(0, (depth + unit - 1) / unit));
    m_statistics.partialDepth = static_cast<uint32_t>(std::max(0, movesAtRoot));
    m_rootMovesSearched = movesAtRoot;
}

int LocalSearchController::RootMovesSearched() const
{
    LockGuard<PlainLock> guard(m_lock);
    return m_rootMovesSearched;
}

void LocalSearchController::CopyStatistics(SearchStatistics& out) const
{
    LockGuard<PlainLock> guard(m_lock);
    out.maxDepth = m_statistics.maxDepth;
    out.partialDepth = m_statistics.partialDepth;
    // The settings are copied only when the caller's object is of the engine's own type; for other
    // statistics the cast gives null and just the two depths are filled.
    if (auto* engine = dynamic_cast<MivorelStatistics*>(&out))
        engine->Settings() = m_statistics.Settings();
}

MivorelStatistics LocalSearchController::StatisticsCopy() const
{
    LockGuard<PlainLock> guard(m_lock);
    // The copy is made before the guard releases the lock, so the caller gets a consistent set of
    // values.
    return m_statistics;
}
