#include "engine/tactics/ProofNumberTree.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/tactics/Search.h"

namespace {

constexpr int KO_BOUND = DECIDED_VALUE;      // 30464: every decided band
constexpr int NO_KO_BOUND = LADDER_BASE;     // 31488: neither ko nor ladder
// Values from 30464 up to this bound (exclusive) were reached by ko or ladder.
constexpr int KO_OR_LADDER_END = 31489;

bool IsKoOrLadderBand(SearchValue v)
{
    const int a = std::abs(v);
    return a >= DECIDED_VALUE && a < KO_OR_LADDER_END;
}

bool IsUndecided(SearchValue v)
{
    return v > -DECIDED_VALUE && v < DECIDED_VALUE;
}

int ClampNumber(int n)
{
    return std::clamp(n, 0, PN_INFINITY);
}

} // namespace

struct SearchTree::Frame
{
    uint32_t node;
    Thresholds th;
    int koA;
    int koB;
    uint32_t child; // the child being searched below this frame, 0 when none
    // The side to move may not rely on a ko here but still searches its other moves for
    // an outright win; its ko wins do not count.
    bool koBarred;
};

SearchTree::SearchTree(SearchProtocol& owner, int nodeLimit, int tableSize, uint32_t maxNodes)
    : m_owner(owner), m_maxNodes(std::clamp<uint32_t>(maxNodes, 2, MAX_NODES))
{
    const uint32_t first = std::clamp<uint32_t>(nodeLimit < 1 ? 1 : uint32_t(nodeLimit) + 1, 2, m_maxNodes);
    m_nodes.resize(first);
    m_table.assign(tableSize < 1 ? 1 : size_t(tableSize), 0);
    Clear();
}

void SearchTree::Clear()
{
    m_nodes[0] = SearchTreeNode();
    m_used = 1;
    m_root = 0;
    m_full = false;
}

bool SearchTree::Grow()
{
    const size_t size = m_nodes.size();
    if (size >= m_maxNodes)
        return false;
    try
    {
        m_nodes.resize(std::min<size_t>(size * 2, m_maxNodes));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

void SearchTree::SetNumbers(uint32_t n, int proof, int disproof)
{
    proof = ClampNumber(proof);
    disproof = ClampNumber(disproof);
    // A proved node can never be disproved and the other way round; keeping the pair
    // consistent means a decided child can never look like the cheapest one to search.
    if (proof == 0)
        disproof = PN_INFINITY;
    else if (disproof == 0)
        proof = PN_INFINITY;
    m_nodes[m_nodes[n].leader].SetNumbers(proof, disproof);
}

uint32_t SearchTree::AddNode(uint32_t parent, int depth, uint32_t move, HashCode key, bool& created)
{
    created = false;
    uint32_t last = 0;
    if (parent != 0)
    {
        for (uint32_t c = m_nodes[parent].firstChild; c != 0; c = m_nodes[c].nextSibling)
        {
            if (m_nodes[c].move == move)
                return c;
            last = c;
        }
    }
    if (m_used == m_nodes.size() && !Grow())
    {
        m_full = true;
        return 0;
    }
    const uint32_t index = m_used++;
    SearchTreeNode& node = m_nodes[index];
    node = SearchTreeNode();
    node.parent = parent;
    node.leader = index;
    node.keyLow = key.first;
    node.keyHigh = key.second;
    node.move = move;
    node.depth = depth;
    created = true;
    if (parent == 0)
        return index;
    if (last == 0)
        m_nodes[parent].firstChild = index;
    else
        m_nodes[last].nextSibling = index;

    const size_t size = m_table.size();
    const size_t slot = (key.first % size + size_t(depth)) % size;
    const uint32_t c = m_table[slot];
    // The table is never cleared: an entry counts only when it lies among the nodes in use
    // and holds the same key and depth. Every node in use descends from the one root.
    if (c >= 1 && c < index && m_nodes[c].keyLow == key.first && m_nodes[c].keyHigh == key.second
        && m_nodes[c].depth == depth)
    {
        const uint32_t leader = m_nodes[c].leader;
        node.leader = leader;
        node.nextMember = m_nodes[leader].nextMember;
        m_nodes[leader].nextMember = index;
        return index;
    }
    if (MovePoint(move) != PASS_MOVE)
        m_table[slot] = index;
    return index;
}

void SearchTree::EvaluateNode(uint32_t n)
{
    SearchTreeNode& node = m_nodes[n];
    int index = 0;
    if (node.parent != 0)
        for (uint32_t c = m_nodes[node.parent].firstChild; c != 0 && c != n; c = m_nodes[c].nextSibling)
            ++index;
    int proof = 0;
    int disproof = 0;
    int ko = 0;
    uint32_t best = NO_MOVE;
    SearchValue v = m_owner.Evaluate(node.depth, index, node.depth % 2 == 0, &proof, &disproof, &ko, &best);
    if (n == m_root)
        m_rootMove = best;
    if (ko != 0)
    {
        if (ko > 2)
            ko = n == m_root ? m_rootColour : MoveColour(node.move);
        node.koBlack = (ko & 1) != 0;
        node.koWhite = (ko & 2) != 0;
    }
    // A result that needs a ko or a ladder is kept as a loss: the side to move may not rely
    // on it until a stricter search has confirmed it.
    if (IsKoOrLadderBand(v))
        v = -std::abs(v);
    m_nodes[node.leader].value = v;

    if (IsUndecided(v))
    {
        if (proof != 0 || disproof != 0)
            SetNumbers(n, std::max(proof, 1), std::max(disproof, 1));
        else
            SetNumbers(n, 1, 1);
        return;
    }
    const int bound = IsKoAnswerColour(n) ? KO_BOUND : NO_KO_BOUND;
    if (std::abs(v) >= bound && !IsKoValue(v) && v > 0)
        SetNumbers(n, 0, PN_INFINITY);
    else
        SetNumbers(n, PN_INFINITY, 0);
}

bool SearchTree::IsKoAnswerColour(uint32_t n)
{
    return MoveColour(m_nodes[n].move) == m_owner.KoThreatAnswerColor();
}

bool SearchTree::IsKoDecided(uint32_t child) const
{
    const SearchTreeNode& leader = LeaderOf(child);
    return IsKoOrLadderBand(leader.value) && (leader.Proof() == 0 || leader.Disproof() == 0);
}

SearchValue SearchTree::SeenFromParent(SearchValue v)
{
    // A ko win or a seki of the child's side is taken as it stands; every other value
    // changes sides.
    if ((v >= 30464 && v <= 31231) || (v >= 31488 && v <= 31743))
        return v;
    return -v;
}

bool SearchTree::HasKoRelation(uint32_t n)
{
    // The root's null move has no colour, so without ko threats it passes for an answer
    // to one; a tree whose owner wants the outright result first treats it as it treats
    // any other node.
    const bool koAnswer = n == m_root && m_outrightFirst ? false : IsKoAnswerColour(n);
    if (koAnswer)
        return false;
    bool koDecided = false;
    bool open = false;
    for (uint32_t c = LeaderOf(n).firstChild; c != 0; c = m_nodes[c].nextSibling)
    {
        if (!m_nodes[c].valid)
            continue;
        const SearchTreeNode& leader = LeaderOf(c);
        if (IsKoDecided(c))
            koDecided = true;
        else if (leader.Proof() != 0 && leader.Disproof() != 0)
            open = true;
        if (koDecided && open)
            return true;
    }
    return false;
}

int SearchTree::ChildrenProof(uint32_t n, bool koBarred)
{
    const SearchTreeNode& leader = LeaderOf(n);
    const bool koRelation = koBarred || HasKoRelation(n);
    int proof = leader.complete ? PN_INFINITY : leader.Proof() / 2 + 1;
    for (uint32_t c = leader.firstChild; c != 0; c = m_nodes[c].nextSibling)
    {
        if (!m_nodes[c].valid || (koRelation && IsKoDecided(c)))
            continue;
        // A child that can neither be proved nor searched any further cannot prove n
        // (SelectChild passes it over too).
        const SearchTreeNode& child = LeaderOf(c);
        if (child.Proof() == PN_INFINITY && child.Disproof() != 0)
            continue;
        proof = std::min(proof, child.Disproof());
    }
    return proof;
}

int SearchTree::ChildrenDisproof(uint32_t n, bool koBarred)
{
    const SearchTreeNode& leader = LeaderOf(n);
    const bool koRelation = HasKoRelation(n);
    const bool skipKo = koBarred || koRelation;
    int disproof = 0;
    for (uint32_t c = leader.firstChild; c != 0; c = m_nodes[c].nextSibling)
    {
        if (!m_nodes[c].valid || (skipKo && IsKoDecided(c)))
            continue;
        disproof = std::min(disproof + LeaderOf(c).Proof(), PN_INFINITY);
    }
    if (!leader.complete)
        ++disproof;
    if (koRelation)
        ++disproof;
    return std::min(disproof, PN_INFINITY);
}

uint32_t SearchTree::SelectChild(uint32_t n, int& second, bool koBarred)
{
    const bool koRelation = koBarred || HasKoRelation(n);
    uint32_t best = 0;
    int bestDisproof = 0;
    second = PN_INFINITY;
    for (uint32_t c = LeaderOf(n).firstChild; c != 0; c = m_nodes[c].nextSibling)
    {
        if (!m_nodes[c].valid || (koRelation && IsKoDecided(c)))
            continue;
        const SearchTreeNode& leader = LeaderOf(c);
        // A child that can no longer be proved has nothing left to search.
        if (leader.Proof() == PN_INFINITY)
            continue;
        const int d = leader.Disproof();
        if (best == 0 || d < bestDisproof)
        {
            if (best != 0)
                second = bestDisproof;
            best = c;
            bestDisproof = d;
        }
        else if (d < second)
            second = d;
    }
    return best;
}

uint32_t SearchTree::BestChild(uint32_t n) const
{
    uint32_t best = 0;
    SearchValue bestValue = 0;
    for (uint32_t c = LeaderOf(n).firstChild; c != 0; c = m_nodes[c].nextSibling)
    {
        if (!m_nodes[c].valid)
            continue;
        const SearchValue v = SeenFromParent(LeaderOf(c).value);
        if (best == 0 || v > bestValue)
        {
            best = c;
            bestValue = v;
        }
    }
    return best;
}

void SearchTree::UpdateValue(uint32_t n, bool koLoss)
{
    const bool skipKo = !koLoss && HasKoRelation(n);
    SearchValue best = -OUTRIGHT_BASE;
    SearchTreeNode& leader = m_nodes[m_nodes[n].leader];
    for (uint32_t c = leader.firstChild; c != 0; c = m_nodes[c].nextSibling)
    {
        if (!m_nodes[c].valid || (skipKo && IsKoDecided(c)))
            continue;
        best = std::max(best, SeenFromParent(LeaderOf(c).value));
    }
    // While the node is open a decided value would claim more than the numbers show.
    if (!koLoss && !IsKoAnswerColour(n) && !IsUndecided(best) && leader.Proof() != 0
        && leader.Disproof() != 0)
        return;
    leader.value = best;
}

void SearchTree::Expand(uint32_t n)
{
    const uint32_t leader = m_nodes[n].leader;
    if (m_nodes[leader].complete)
        return;
    const bool first = m_nodes[leader].firstChild == 0;
    CellList batch;
    if (first)
    {
        const uint32_t cached = m_owner.LookupBestMove();
        if (cached != NO_MOVE)
            batch.Append(cached);
    }
    bool full = batch.IsEmpty();
    if (full)
        m_owner.GenerateMoves(batch, m_nodes[n].depth);
    const bool ended = ExpandBatch(n, batch, first);
    if (!full && !ended && !m_full)
    {
        batch.Clear();
        m_owner.GenerateMoves(batch, m_nodes[n].depth);
        ExpandBatch(n, batch, first);
        full = true;
    }
    if (full && !m_full)
        m_nodes[leader].complete = 1;
}

bool SearchTree::ExpandBatch(uint32_t n, const CellList& moves, bool firstExpansion)
{
    const uint32_t leader = m_nodes[n].leader;
    const int depth = m_nodes[n].depth + 1;
    for (uint32_t move : moves)
    {
        if (!m_owner.Execute(move))
            continue;
        bool created = false;
        const uint32_t c = AddNode(leader, depth, move, m_owner.PositionHash(), created);
        if (c == 0)
        {
            m_owner.Undo();
            return false;
        }
        m_nodes[c].valid = 1;
        if (m_owner.KoThreatAnswerColor() != 0)
            m_nodes[c].koMove = 1;
        if (created && LeaderOf(c).firstChild == 0)
        {
            EvaluateNode(c);
            const SearchTreeNode& child = LeaderOf(c);
            if (firstExpansion && child.Proof() != 0 && child.Disproof() != 0)
                SetNumbers(c, 1, 1);
        }
        m_owner.Undo();
        const SearchTreeNode& child = LeaderOf(c);
        if (child.Disproof() == 0 && std::abs(child.value) >= KO_OR_LADDER_END)
            return true;
    }
    return false;
}

bool SearchTree::EnterFrame(Frame& f)
{
    const uint32_t n = f.node;
    const SearchTreeNode& leader = LeaderOf(n);
    const int p = leader.Proof();
    const int d = leader.Disproof();
    if (f.th.proof <= p || f.th.disproof <= d)
        return false;
    if (HasKoRelation(n))
    {
        if (f.koA == NO_KO_BOUND && m_outrightFirst)
        {
            // The opponent has relied on a ko already: this ko is lost for the side to move,
            // but an outright win among its other moves still counts.
            f.koBarred = true;
        }
        else if (f.koA == NO_KO_BOUND)
        {
            // The opponent has relied on a ko already: this ko is lost for the side to move.
            SetNumbers(n, PN_INFINITY, 0);
            UpdateValue(n, true);
            return false;
        }
        else
            f.koB = std::max(f.koB, NO_KO_BOUND);
    }
    else
    {
        const SearchValue v = leader.value;
        const int bound = IsKoAnswerColour(n) ? KO_BOUND : NO_KO_BOUND;
        if (std::abs(v) >= bound && !IsKoOrLadderBand(v))
        {
            SetNumbers(n, PN_INFINITY, 0);
            return false;
        }
    }
    Expand(n);
    SetNumbers(n, f.th.proof, f.th.disproof);
    return true;
}

void SearchTree::FinishFrame(Frame& f)
{
    const uint32_t n = f.node;
    SetNumbers(n, ChildrenProof(n, f.koBarred), ChildrenDisproof(n, f.koBarred));
    UpdateValue(n, f.koBarred && LeaderOf(n).Disproof() == 0);
    const SearchTreeNode& leader = LeaderOf(n);
    if (std::abs(leader.value) >= m_bound && (leader.Proof() == 0 || leader.Disproof() == 0))
    {
        const uint32_t best = BestChild(n);
        if (best != 0)
            m_owner.StoreBestMove(m_nodes[best].move);
    }
}

void SearchTree::Mid(uint32_t n, Thresholds th, int koA, int koB)
{
    std::vector<Frame> stack;
    stack.push_back(Frame{n, th, koA, koB, 0, false});
    if (!EnterFrame(stack.back()))
        return;
    while (!stack.empty())
    {
        const size_t top = stack.size() - 1;
        uint32_t node = stack[top].node;
        if (stack[top].child != 0)
        {
            // Back from the child's search.
            const uint32_t c = stack[top].child;
            stack[top].child = 0;
            m_owner.Undo();
            if (LeaderOf(c).Proof() != 0 && !LeaderOf(node).complete)
                Expand(node);
        }
        bool pushed = false;
        bool settled = false;
        for (;;)
        {
            Frame& f = stack[top];
            // Everything about this node is read before a child's move is played: the ko
            // questions are answered by the board, which then stands in the child's position.
            const int disproof = ChildrenDisproof(node, f.koBarred);
            if (f.th.proof <= ChildrenProof(node, f.koBarred) || f.th.disproof <= disproof || m_full
                || m_owner.CheckAbort())
                break;
            int second = PN_INFINITY;
            const uint32_t c = SelectChild(node, second, f.koBarred);
            if (c == 0)
            {
                if (LeaderOf(node).complete)
                {
                    SetNumbers(node, PN_INFINITY, 0);
                    if (f.koBarred)
                        UpdateValue(node, true);
                    settled = true;
                    break;
                }
                Expand(node);
                // A node that cannot grow any more has nothing left to try.
                if (m_full)
                    break;
                continue;
            }
            const Thresholds childTh{LeaderOf(c).Proof() + f.th.disproof - disproof, std::min(f.th.proof, second + 1)};
            const bool koRelation = HasKoRelation(node);
            if (!m_owner.Execute(m_nodes[c].move))
            {
                m_nodes[c].valid = 0;
                if (LeaderOf(c).Proof() != 0 && !LeaderOf(node).complete)
                    Expand(node);
                continue;
            }
            m_nodes[c].valid = 1;
            if (koRelation && !f.koBarred)
                f.koB = std::max(f.koB, NO_KO_BOUND);
            f.child = c;
            Frame child{c, childTh, f.koB, f.koA, 0, false};
            if (EnterFrame(child))
            {
                stack.push_back(child);
                pushed = true;
                break;
            }
            // Settled on entry: take the move back and go on with this node.
            f.child = 0;
            m_owner.Undo();
            if (LeaderOf(c).Proof() != 0 && !LeaderOf(node).complete)
                Expand(node);
        }
        if (pushed)
            continue;
        if (!settled)
            FinishFrame(stack[top]);
        stack.pop_back();
    }
}

SearchValue SearchTree::MainLoop(bool resume, CellList* moves, Node record)
{
    m_owner.Reset(resume);
    m_rootColour = m_owner.ToPlay();
    Mid(m_root, Thresholds{31999, 31999}, KO_BOUND, KO_BOUND);
    const SearchValue v = LeaderOf(m_root).value;
    if (moves)
    {
        moves->Clear();
        PrincipalVariation(m_root, *moves);
    }
    if (!record.IsNull())
        WriteToGameTree(m_root, Opponent(m_rootColour), record);
    return v;
}

SearchValue SearchTree::Run(SearchValue threshold, CellList* moves, Node record)
{
    if (moves)
        moves->Clear();
    m_bound = threshold;
    Clear();
    bool created = false;
    m_root = AddNode(0, 1, NO_MOVE, HashCode(), created);
    m_rootColour = m_owner.ToPlay();
    m_rootMove = NO_MOVE;
    EvaluateNode(m_root);
    m_bound = NO_KO_BOUND;
    const SearchValue v = MainLoop(false, moves, record);
    if (moves && moves->IsEmpty() && m_rootMove != NO_MOVE)
        moves->Append(static_cast<uint32_t>(MovePoint(m_rootMove)));
    return v;
}

SearchValue SearchTree::Resume(SearchValue threshold, CellList* moves, Node record)
{
    if (m_root == 0)
        return Run(threshold, moves, record);
    m_bound = NO_KO_BOUND;
    if (!record.IsNull())
        WriteToGameTree(m_root, Opponent(m_rootColour), record);
    Reopen();
    return MainLoop(true, moves, record);
}

void SearchTree::Reopen()
{
    // The nodes whose ko flags say their result rested on a ko are searched again from
    // scratch; their ancestors must be entered again to reach them, so they lose their
    // numbers and their value (which their children will give back).
    std::vector<uint32_t> touched;
    for (uint32_t i = 1; i < m_used; ++i)
    {
        SearchTreeNode& node = m_nodes[i];
        if (!node.koBlack && !node.koWhite)
            continue;
        node.koBlack = node.koWhite = 0;
        SearchTreeNode& leader = m_nodes[node.leader];
        leader.complete = 0;
        leader.SetNumbers(1, 1);
        for (uint32_t p = node.parent; p != 0 && !m_nodes[p].marked; p = m_nodes[p].parent)
        {
            m_nodes[p].marked = 1;
            touched.push_back(p);
            SearchTreeNode& ancestor = m_nodes[m_nodes[p].leader];
            ancestor.SetNumbers(1, 1);
            ancestor.value = 0;
        }
    }
    for (uint32_t p : touched)
        m_nodes[p].marked = 0;
}

void SearchTree::PrincipalVariation(uint32_t node, CellList& points) const
{
    // Depths grow by one at every step, so the walk ends.
    for (uint32_t c = BestChild(node); c != 0; c = BestChild(c))
    {
        points.Append(static_cast<uint32_t>(MovePoint(m_nodes[c].move)));
        if (LeaderOf(c).firstChild == 0)
            break;
    }
}

void SearchTree::WriteToGameTree(uint32_t node, int colour, Node record)
{
    struct Item
    {
        uint32_t node;
        int colour;
        Node parent;
    };
    std::vector<Item> stack{Item{node, colour, record}};
    std::vector<uint32_t> children;
    while (!stack.empty())
    {
        const Item item = stack.back();
        stack.pop_back();
        const SearchTreeNode& n = m_nodes[item.node];
        const SearchTreeNode& leader = LeaderOf(item.node);
        Node written = item.parent.NewChild(false);
        if (n.move != NO_MOVE)
            written.SetMove(n.move, false);
        // Numbers from the root's side.
        const bool even = n.depth % 2 == 0;
        written.SetIntProp(Prop::PN, even ? leader.Proof() : leader.Disproof());
        written.SetIntProp(Prop::DN, even ? leader.Disproof() : leader.Proof());
        if (n.koBlack || n.koWhite)
        {
            const char* mark = n.koMove ? "Ko-Move " : (m_owner.KoThreatAnswerColor() != 0 ? "Ko-Back " : nullptr);
            if (mark)
            {
                WideString name;
                written.GetTextProp(Prop::N, name);
                WideString added;
                added.AssignBytes(mark, 16);
                name += added;
                written.SetTextProp(Prop::N, name);
            }
        }
        // Values are from the side to move; the record shows them from Black's side.
        if (!IsUndecided(leader.value))
            written.SetIntProp(Prop::V, item.colour == BLACK ? -leader.value : leader.value);
        const int below = Opponent(item.colour);
        children.clear();
        for (uint32_t c = leader.firstChild; c != 0; c = m_nodes[c].nextSibling)
            if (m_nodes[c].leader == c)
                children.push_back(c);
        // Reversed onto the stack, so that siblings are written in their order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(Item{*it, below, written});
    }
}
