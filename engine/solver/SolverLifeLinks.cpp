// Chain links of the static life test: the other defender chains a chain can join and through
// which points, each point probed once from the attacker's side.
#include "engine/solver/SolverLife.h"

#include "engine/solver/SolverAttack.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLinkPoints = 10;   // liberty points examined per chain
constexpr int kWaitingCells = 10;  // cells the enclosure flood keeps waiting at most

// (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)
const SolverPoint kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// (x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y)
const SolverPoint kFloodSides[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

inline SolverPoint Step(SolverPoint p, SolverPoint d) { return MakeSolverPoint(p.x + d.x, p.y + d.y); }

} // namespace

// Expects m_areaList to be empty or to describe this same chain, as it does right after
// SurveyChainRegions. It looks at the points around the chain that also touch another defender
// chain, notes links for those that hold, and lets PruneLinks sort out the result. node.links may
// already contain links mirrored from chains built earlier.
void SolverLifeTest::BuildChainLinks(LifeNode& node)
{
    if (node.linked)
        return;
    node.linked = 1;
    // A new stamp tells the cells marked during this build from those of earlier builds;
    // TestSmallEnclosure and PruneLinks depend on the difference.
    ++m_stamp;
    const int chain = node.chain;
    const SolverPoint origin = m_position.chainOrigin[chain];
    const int c = m_position.cells[SolverCellOf(origin)];
    // Slot 0 stays unused. k stops at kLinkPoints, so once ten slots are taken later points
    // overwrite the last one.
    LinkSet sets[kLinkPoints + 1];
    int k = 1;
    int setsUsed = 0;
    if (ChainLiberties(chain) > 1)
    {
        // The survey clears the list and leaves it empty for a chain surveyed before, so the
        // points are gathered here in that case.
        if (m_areaList.count == 0)
            ListChainNeighbourPoints(m_position.cells, origin.x, origin.y, m_areaList);
        for (int i = 1; i <= m_areaList.count; ++i)
        {
            SolverPoint l = m_areaList[i];
            int value = m_position.cells[SolverCellOf(l)];
            if (value == kSolverBorder)
                continue;
            bool stone = value != kSolverEmpty;
            // A stone is of interest only when its chain is in atari, because capturing it can
            // join the chains around it.
            if (stone && ChainLiberties(m_position.chainOf[SolverCellOf(l)]) != 1)
                continue;
            LinkSet& set = sets[k];
            set.Clear();
            for (SolverPoint d : kSides)
            {
                int n = SolverCellOf(Step(l, d));
                int other = m_position.chainOf[n];
                // Chains in atari are left out. The limit of 8 keeps the ninth place for the chain
                // itself, added below.
                if (m_position.cells[n] == c && other != chain && ChainLiberties(other) != 1 && set.count < 8)
                    AddToByteSet(set, other, 8);
            }
            if (set.count == 0)
                continue;
            AddToByteSet(set, chain, 9);
            setsUsed = std::max(setsUsed, k);
            LifeLinkEntry entry{l, SolverPass()};
            // For a stone the question is whether it can still be captured after it extends. The
            // answer goes to m_answered, not to m_refused, which is for points the attacker would
            // have to play.
            if (stone)
            {
                SetBit(m_tried, l, true);
                SetBit(m_answered, l, TestLinkPoint(l, set, true, entry.second));
            }
            if (stone && !Bit(m_answered, l))
            {
                // The set is kept although no link is noted, so PruneLinks still counts this point
                // as shared.
                if (k < kLinkPoints)
                    ++k;
                continue;
            }
            if (!Bit(m_answered, l))
            {
                ProbeLinkPoint(l, entry.second, node, set);
                // k does not advance here, so the next point examined reuses this slot.
                if (!Bit(m_refused, l))
                    continue;
            }
            // m_examined tells that m_safe has already been decided for the point, by
            // TestLinkPoint or by an illegal probe.
            if (!Bit(m_examined, l))
            {
                SetBit(m_examined, l, true);
                SolverPointList<8> alone;
                alone.points[++alone.count] = l;
                SetBit(m_safe, l, TestSmallEnclosure(alone, c, false));
            }
            // The four calls share this flag: when one side rejects the point, the remaining sides
            // are ignored.
            bool active = true;
            for (SolverPoint d : kSides)
                NoteLinkCandidate(node, active, Step(l, d), entry, set);
            if (k < kLinkPoints)
                ++k;
        }
    }
    PruneLinks(node, sets, setsUsed);
}

// Drops weak single-point links, probes single points not tried yet, and copies firm links to the
// other chain's node.
void SolverLifeTest::PruneLinks(LifeNode& node, const LinkSet* sets, int setCount)
{
    const int chain = node.chain;
    for (size_t i = 0; i < node.links.size();)
    {
        LifeLink& link = node.links[i];
        SolverPoint p = link.entries[0].point;
        // With two liberties here and few on the other side, a single point may be too little.
        // Each set holding the other chain stands for a point next to both chains. If the other
        // chain has 3 liberties and 2 such points, 3 - 2 = 1 is below 2, and the link goes unless
        // a third chain at the point supports it.
        if (ChainLiberties(chain) == 2 && ChainLiberties(link.other) < 4 && link.kind == 1 && !Bit(m_answered, p))
        {
            int shared = 0;
            for (int s = 1; s <= setCount; ++s)
                if (sets[s].count > 1 && ByteSetContains(sets[s], link.other))
                    ++shared;
            bool supported = false;
            for (SolverPoint d : kSides)
                if (IsStrongNeighbour(Step(p, d), link, node))
                    supported = true;
            if (ChainLiberties(link.other) - shared < 2 && !supported)
            {
                for (int e = 0; e < link.kind; ++e)
                {
                    int cell = SolverCellOf(link.entries[e].point);
                    // Marks left by other builds must survive, so a cell is cleared only if it
                    // carries the current stamp.
                    if (m_stampMap[cell] == m_stamp)
                        m_stampMap[cell] = 0;
                }
                node.links.erase(node.links.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        if (link.kind == 1 && !Bit(m_tried, p) && !Bit(m_answered, p))
        {
            LinkSet pair;
            AddToByteSet(pair, link.other, 9);
            AddToByteSet(pair, chain, 9);
            ProbeLinkPoint(p, link.entries[0].second, node, pair);
        }
        if (link.kind == 2 || Bit(m_refused, p))
        {
            // The other chain learns of the link too, unless it has built its own.
            LifeLink mirrored = link;
            mirrored.other = static_cast<uint8_t>(chain);
            LifeNode& other = FindLifeNode(link.other);
            bool known = false;
            for (const LifeLink& l : other.links)
                if (l.other == chain)
                    known = true;
            if (!other.linked && !known)
                other.links.insert(other.links.begin(), mirrored);
        }
        ++i;
    }
}

// Plays an attacker stone at p and records in m_refused whether it fails. A point is probed once:
// if m_tried is set, the function returns with second unchanged and the earlier verdict stands.
void SolverLifeTest::ProbeLinkPoint(SolverPoint p, SolverPoint& second, LifeNode& node, const LinkSet& chains)
{
    if (Bit(m_tried, p))
        return;
    SetBit(m_tried, p, true);
    char reason = ' ';
    if (!IsLegalSolverMove(m_attacker, p.x, p.y, m_position, reason))
    {
        // Reason 'k' does not protect the point; an illegal move for another reason does. m_safe
        // then depends on whether an attacker stone stands beside p.
        bool refused = reason != 'k';
        SetBit(m_refused, p, refused);
        if (refused)
        {
            SetBit(m_examined, p, true);
            bool touched = false;
            for (SolverPoint d : kSides)
                if (m_position.cells[SolverCellOf(Step(p, d))] == m_attacker)
                    touched = true;
            SetBit(m_safe, p, !touched);
        }
        return;
    }
    PlaySolverStoneLoggedCounted(m_attacker, p.x, p.y, m_position);
    // A stone with two or more liberties stays on the board, so the point is not refused. With
    // fewer, TestLinkPoint decides whether it can be captured.
    if (ChainLiberties(m_position.chainOf[SolverCellOf(p)]) >= 2)
        SetBit(m_refused, p, false);
    else if (TestLinkPoint(p, chains, false, second))
    {
        // A connection that another link already counts on through the same attacker liberty
        // keeps its earlier verdict.
        bool sharedAnswer = false;
        for (uint8_t id : m_nodeOrder)
        {
            // Links of the node being built are skipped, so only links of other chains can contest
            // the answer.
            if (&m_nodes[id] == &node)
                continue;
            for (const LifeLink& link : m_nodes[id].links)
                for (int e = 0; e < link.kind; ++e)
                {
                    SolverPoint q = link.entries[e].point;
                    if (Bit(m_refused, q) && !Bit(m_answered, q) && SamePoint(link.entries[e].second, second))
                        sharedAnswer = true;
                }
        }
        if (!sharedAnswer)
            SetBit(m_refused, p, true);
    }
    else
        SetBit(m_refused, p, false);
    UndoSolverMove(m_position);
}

// Tests whether the attacker chain at p can be captured. In capture mode the stone was already in
// atari and first extends to its last liberty; otherwise ProbeLinkPoint has just played it.
// liberty stays a pass on failure and receives the chain's last liberty on success, and m_vital is
// changed only on success.
bool SolverLifeTest::TestLinkPoint(SolverPoint p, const LinkSet& chains, bool captureMode, SolverPoint& liberty)
{
    liberty = SolverPass();
    if (captureMode && !RegionChainsHaveTwoLiberties(p))
        return false;
    SolverLibertyList first;
    ChainLibertiesUpTo(1, p.x, p.y, m_position, first);
    SolverPoint lib = first.count > 0 ? first.points[1] : SolverPass();
    SolverUndoFrame* before = m_position.undoStack;
    if (captureMode)
    {
        if (!IsSolverPass(lib))
            PlaySolverStoneLoggedCounted(m_attacker, lib.x, lib.y, m_position);
    }
    else if (!IsSolverPass(lib) && Bit(m_vital, lib))
    {
        // Another link already counts on this liberty. The test fails if the attacker could play
        // there, or is kept from it only by reason 'k'.
        char reason = ' ';
        if (IsLegalSolverMove(m_attacker, lib.x, lib.y, m_position, reason) || reason == 'k')
            return false;
    }
    // Looked up after the extension, since the new stone may have joined other attacker chains.
    int attackerChain = m_position.chainOf[SolverCellOf(p)];
    SolverMoveList moves;
    SolverMoveList liberties;
    int count = 0;
    if (ChainLiberties(attackerChain) == 0)
        count = 1;
    else
    {
        SolverChainSet<> single;
        AddToByteSet(single, attackerChain, kSolverProblemSetCapacity);
        FindCaptureMoves(single, m_position, m_chainStatus, moves, &liberties, true, true, true, false, 0);
        count = moves.count;
    }
    // The extension is taken back before the returns below, so the stone counts and cells read
    // further down are those from before it.
    TakeBackTo(before);
    if (count == 0)
        return false;
    if (liberties.count > 0 && Bit(m_vital, liberties[1]))
        return false;
    if (!captureMode && !IsSolverPass(lib))
        SetBit(m_vital, lib, true);
    if (liberties.count > 0 && !SamePoint(liberties[1], p))
        SetBit(m_vital, liberties[1], true);
    SetBit(m_examined, p, true);
    liberty = lib;
    m_stampMap[SolverCellOf(p)] = m_stamp;

    // The cut is safe when the attacker's stones are hemmed in: every open cell next to them
    // belongs to the capture, and the small enclosure around them holds.
    int counter = m_position.chainStones[m_position.chainOf[SolverCellOf(p)]];
    // The counter starts at the number of attacker stones, and each open or attacker cell examined
    // takes one off; only 0 passes. For two stones, p and a neighbour, with the last liberty
    // beyond the neighbour: 2 - 1 for the neighbour - 1 for the liberty = 0. A straight row of
    // three from p ends at 3 - 1 - 1 = 1 and fails.
    bool cut = false;
    // The loop goes on after a cut is found because the calls also stamp cells.
    for (SolverPoint d : kSides)
        if (IsCommonCutPoint(chains, Step(p, d), counter))
            cut = true;
    // A liberty next to p was met in the loop above; the distance test keeps it from being counted
    // twice.
    if (!IsSolverPass(lib) && std::abs(lib.x - p.x) + std::abs(lib.y - p.y) >= 2 &&
        IsCommonCutPoint(chains, lib, counter))
        cut = true;
    if (cut || counter != 0)
        SetBit(m_safe, p, false);
    else
    {
        SolverPointList<8> enclosed;
        // The liberty goes first because the flood starts from the first point; the others are
        // merely marked as visited.
        enclosed.points[++enclosed.count] = lib;
        enclosed.points[++enclosed.count] = p;
        for (SolverPoint d : kSides)
        {
            SolverPoint n = Step(p, d);
            if (m_position.cells[SolverCellOf(n)] == m_attacker && enclosed.count < 8)
                enclosed.points[++enclosed.count] = n;
        }
        SetBit(m_safe, p, TestSmallEnclosure(enclosed, m_defender, !captureMode));
    }
    return true;
}

// Examines a point next to a cut: an empty cell or an attacker stone counts against the
// attacker's stones; an empty cell that touches two chains of the set is a second cut.
bool SolverLifeTest::IsCommonCutPoint(const LinkSet& chains, SolverPoint p, int& counter)
{
    int value = m_position.cells[SolverCellOf(p)];
    if (value != kSolverEmpty && value != m_attacker)
        return false;
    --counter;
    m_stampMap[SolverCellOf(p)] = m_stamp;
    if (value != kSolverEmpty)
        return false;
    int touched = 0;
    SolverChainSet8 seen;
    for (SolverPoint d : kSides)
    {
        int n = SolverCellOf(Step(p, d));
        // A chain that touches the cell from two sides counts once.
        if (m_position.cells[n] == m_defender && ByteSetContains(chains, m_position.chainOf[n]) &&
            !ByteSetContains(seen, m_position.chainOf[n]))
        {
            AddToByteSet(seen, m_position.chainOf[n], 8);
            ++touched;
        }
    }
    return touched >= 2;
}

bool SolverLifeTest::RegionChainsHaveTwoLiberties(SolverPoint p) const
{
    for (SolverPoint d : kSides)
    {
        int n = SolverCellOf(Step(p, d));
        if (m_position.cells[n] == m_defender && m_position.chainLiberties[m_position.chainOf[n]] < 2)
            return false;
    }
    return true;
}

bool SolverLifeTest::IsStrongNeighbour(SolverPoint p, const LifeLink& link, const LifeNode& node) const
{
    int cell = SolverCellOf(p);
    if (m_position.cells[cell] != m_defender)
        return false;
    int chain = m_position.chainOf[cell];
    return chain != link.other && chain != node.chain && m_position.chainLiberties[chain] >= 2;
}

// entry is a copy, so a liberty found by the probe below reaches the link through this copy and
// not the caller's entry.
void SolverLifeTest::NoteLinkCandidate(LifeNode& node, bool& active, SolverPoint n, LifeLinkEntry entry,
                                       const LinkSet& chains)
{
    if (!active)
        return;
    int cell = SolverCellOf(n);
    if (m_position.cells[cell] != m_defender)
        return;
    int other = m_position.chainOf[cell];
    if (ChainLiberties(other) == 1 || other == node.chain)
        return;
    SolverPoint l = entry.point;
    int lc = SolverCellOf(l);
    // An attacker stone at a shared liberty would leave a chain with two liberties in atari, so
    // here the point must be refused to the attacker before it may serve as a link.
    if ((ChainLiberties(other) == 2 || ChainLiberties(node.chain) == 2))
    {
        if (!Bit(m_tried, l) && !Bit(m_answered, l))
            ProbeLinkPoint(l, entry.second, node, chains);
        if (!Bit(m_refused, l))
        {
            // A stamp from this build means an earlier side may already have put the point into a
            // link, so it is taken out again.
            if (m_stampMap[lc] == m_stamp)
                RemoveLinkPoint(node, l);
            else
                m_stampMap[lc] = m_stamp;
            active = false;
            return;
        }
    }
    LifeLink* link = nullptr;
    for (LifeLink& candidate : node.links)
        if (candidate.other == other)
            link = &candidate;
    if (link == nullptr)
    {
        LifeLink made;
        made.other = static_cast<uint8_t>(other);
        made.kind = 1;
        made.entries[0] = entry;
        m_stampMap[lc] = m_stamp;
        node.links.insert(node.links.begin(), made);
        return;
    }
    if (link->kind == 1)
    {
        if (!SamePoint(link->entries[0].point, l))
        {
            link->kind = 2;
            link->entries[1] = entry;
            m_stampMap[lc] = m_stamp;
        }
        return;
    }
    // Both places are taken. A new point not marked m_safe may replace one that is, because
    // CollectChainGroup counts unmarked points without further conditions on their region.
    if (SamePoint(link->entries[0].point, l) || SamePoint(link->entries[1].point, l) || Bit(m_safe, l))
        return;
    if (Bit(m_safe, link->entries[0].point))
        link->entries[0] = entry;
    else if (Bit(m_safe, link->entries[1].point))
        link->entries[1] = entry;
}

// A link with points P and Q that loses P keeps Q as its first and only point; a link whose only
// point is P disappears.
void SolverLifeTest::RemoveLinkPoint(LifeNode& node, SolverPoint p)
{
    for (size_t i = 0; i < node.links.size();)
    {
        LifeLink& link = node.links[i];
        if (link.kind == 2 && SamePoint(link.entries[1].point, p))
            link.kind = 1;
        if (SamePoint(link.entries[0].point, p))
        {
            if (link.kind == 1)
            {
                node.links.erase(node.links.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            link.entries[0] = link.entries[1];
            link.kind = 1;
        }
        ++i;
    }
}

// Floods from the first point, with stones of the given colour and the border as walls. The
// enclosure fails at the first cell reached that has no stamp, or that has the current one while
// currentStampKnown is false. Cells stamped by earlier builds let the flood continue.
bool SolverLifeTest::TestSmallEnclosure(const SolverPointList<8>& points, int colour, bool currentStampKnown)
{
    if (points.count == 0)
        return true;
    NextSolverMark();
    for (int i = 1; i <= points.count; ++i)
        MarkSolverVisited(SolverCellOf(points[i]));
    SolverPoint waiting[kWaitingCells + 1];
    int waitingCount = 0;
    waiting[waitingCount++] = points[1];
    while (waitingCount > 0)
    {
        SolverPoint p = waiting[--waitingCount];
        for (SolverPoint d : kFloodSides)
        {
            SolverPoint n = Step(p, d);
            int cell = SolverCellOf(n);
            if (IsSolverVisited(cell))
                continue;
            MarkSolverVisited(cell);
            int value = m_position.cells[cell];
            if (value == colour || value == kSolverBorder || waitingCount >= kWaitingCells)
                continue;
            waiting[waitingCount++] = n;
            if (m_stampMap[cell] == 0 || (m_stampMap[cell] == m_stamp && !currentStampKnown))
                return false;
        }
    }
    return true;
}
