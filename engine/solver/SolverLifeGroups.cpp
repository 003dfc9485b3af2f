// Group evaluation of the static life test: a chain without an eye joins the chains it is
// safely linked to, and the group lives or leaves the working set as a whole; then the final
// check of the chains left with two liberties.
#include "engine/solver/SolverLife.h"

#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverEyes.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverWalks.h"

namespace {

// The index of chain in the working set, 0 when absent.
template <int N>
int IndexIn(const SolverChainSet<N>& set, int chain)
{
    // Slots are numbered from 1, which leaves 0 free to mean absent.
    for (int i = 1; i <= set.count; ++i)
        if (set.ids[i] == chain)
            return i;
    return 0;
}

} // namespace

// Grows the group breadth first: the outer loop walks group.ids while the link loop appends to it,
// so links are followed transitively from start. The group is alive when a chain reached has
// hasEye set, or when two chains bring different single eyes. The search ends there, so with alive
// true the group may be incomplete.
void SolverLifeTest::CollectChainGroup(LifeNode& start, int& singleEye, bool& alive, ChainSet& group)
{
    alive = false;
    singleEye = 0;
    group.Clear();
    AddToByteSet(group, start.chain, kSolverProblemSetCapacity);
    for (int g = 1; g <= group.count && !alive; ++g)
    {
        int chain = group.ids[g];
        // The survey must come first: it fills hasEye and eyes, read just below, and leaves
        // m_areaList for BuildChainLinks to reuse.
        SurveyChainRegions(chain);
        LifeNode& node = FindLifeNode(chain);
        alive = node.hasEye != 0;
        if (node.eyes.count == 1)
        {
            int eye = node.eyes.ids[1];
            // An eye shared by several chains counts once. If one chain brings region 3 and a
            // later one region 5, the group has two eyes and lives.
            if (singleEye == 0)
                singleEye = eye;
            else if (singleEye != eye)
            {
                alive = true;
                break;
            }
        }
        if (!node.linked)
            BuildChainLinks(node);
        for (LifeLink& link : node.links)
        {
            int counted = 0;
            link.chosen = 0;
            for (int e = 0; e < link.kind; ++e)
            {
                SolverPoint p = link.entries[e].point;
                // A point in m_answered is usable only beside a second entry, and only when the
                // liberty reported by its own test is not that other entry's point.
                bool usable = !Bit(m_answered, p) ||
                              (link.kind == 2 && !SamePoint(link.entries[e].second, link.entries[1 - e].point));
                if (!usable)
                    continue;
                int region = m_regionMap[SolverCellOf(p)];
                bool deadRegion = region != 0 && m_regions[region].defined && m_regions[region].value == 10;
                if (!Bit(m_safe, p) || deadRegion)
                {
                    ++counted;
                    // chosen is the entry number plus one, leaving 0 for no counted point. If only
                    // entries[1] counts, chosen is 2 and is read back as entries[chosen - 1].
                    link.chosen = static_cast<uint8_t>(e + 1);
                }
            }
            link.inGroup = 0;
            // Two counted points join the chains without a probe, since an attacker stone at one
            // leaves the other. A lone point joins them only if m_refused holds for it.
            if (counted == 2)
                link.inGroup = 1;
            else if (counted == 1)
            {
                LifeLinkEntry& entry = link.entries[link.chosen - 1];
                if (!Bit(m_tried, entry.point) && !Bit(m_answered, entry.point))
                {
                    LinkSet pair;
                    AddToByteSet(pair, link.other, 9);
                    AddToByteSet(pair, chain, 9);
                    ProbeLinkPoint(entry.point, entry.second, node, pair);
                }
                link.inGroup = Bit(m_refused, entry.point) ? 1 : 0;
            }
            if (link.inGroup)
                AddToByteSet(group, link.other, kSolverProblemSetCapacity);
        }
    }
}

// Tries in turn life by the group's own eyes, two outside connections and a new value for the
// shared region; m_settled is true once one of them succeeds. Otherwise the whole group goes to
// RemoveGroup. The incoming singleEye is overwritten by CollectChainGroup, and current may point
// to another node afterwards.
void SolverLifeTest::EvaluateChainGroup(LifeNode*& current, int singleEye)
{
    ChainSet group;
    bool alive = false;
    CollectChainGroup(*current, singleEye, alive, group);
    m_settled = alive;
    if (m_settled)
        return;

    // Two separate connections to living groups through different points.
    std::vector<LifeLink> outside;
    // Such a link had exactly one counted point, which was not refused to the attacker. Links are
    // copied because the CollectChainGroup calls below can rewrite chosen in the nodes.
    for (const LifeLink& link : current->links)
        if (!link.inGroup && link.chosen != 0)
            outside.push_back(link);
    bool differ = false;
    for (size_t i = 1; i < outside.size(); ++i)
        if (!SamePoint(outside[i].entries[outside[i].chosen - 1].point,
                       outside[0].entries[outside[0].chosen - 1].point))
            differ = true;
    if (differ)
    {
        bool haveFirst = false;
        SolverPoint first;
        for (const LifeLink& link : outside)
        {
            ChainSet otherGroup;
            int otherEye = 0;
            bool otherAlive = false;
            CollectChainGroup(FindLifeNode(link.other), otherEye, otherAlive, otherGroup);
            bool counts = otherAlive || (singleEye != 0 && otherEye != 0 && singleEye != otherEye);
            if (!counts)
                continue;
            SolverPoint chosen = link.entries[link.chosen - 1].point;
            if (!haveFirst)
            {
                haveFirst = true;
                first = chosen;
            }
            else if (!SamePoint(chosen, first))
            {
                // The first pair of different points decides, whatever the outcome: living groups
                // reached through P, P and Q compare P with Q. Neither point may be in m_vital
                // yet, and both are entered so that later tests find them taken.
                if (!Bit(m_vital, first) && !Bit(m_vital, chosen))
                {
                    SetBit(m_vital, first, true);
                    SetBit(m_vital, chosen, true);
                    m_settled = true;
                }
                break;
            }
        }
    }
    if (m_settled)
        return;
    if (singleEye != 0 && group.count >= 2 && ReevaluateSharedRegion(current, singleEye))
        return;
    RemoveGroup(group);
}

// A closed region shared by two chains of the group is valued again when the link between
// them can be cut outside it.
bool SolverLifeTest::ReevaluateSharedRegion(LifeNode*& current, int singleEye)
{
    EyeRegion& region = m_regions[singleEye];
    if (region.value != 5 || region.neighbours.count != 2)
        return false;
    int a = region.neighbours.ids[1];
    int b = region.neighbours.ids[2];
    LifeNode* holder = nullptr;
    if (current->chain == a || current->chain == b)
        holder = current;
    else
        for (auto it = m_nodeOrder.rbegin(); it != m_nodeOrder.rend() && holder == nullptr; ++it)
            if (*it == a || *it == b)
                holder = &m_nodes[*it];
    if (holder == nullptr)
        return false;
    // The caller's pointer moves to the holder even if the function returns false further on.
    current = holder;
    int partner = holder->chain == a ? b : a;
    const LifeLink* link = nullptr;
    for (const LifeLink& l : holder->links)
        if (l.other == partner)
            link = &l;
    if (link == nullptr)
        return false;
    auto inRegion = [&](SolverPoint p) { return m_regionMap[SolverCellOf(p)] == singleEye; };
    SolverPoint p0 = link->entries[0].point;
    SolverPoint p1 = link->entries[1].point;
    // A refused link point outside the region is enough, as are two points that both lie outside.
    // entries[1] has meaning only when kind is 2.
    bool again = (Bit(m_refused, p0) && !inRegion(p0)) ||
                 (link->kind == 2 && Bit(m_refused, p1) && !inRegion(p1)) ||
                 (link->kind == 2 && !inRegion(p0) && !inRegion(p1));
    if (!again)
        return false;
    SolverPointList<> points;
    CollectOpenArea(m_position.cells, region.start.x, region.start.y, points, m_defender);
    SolverUndoFrame* before = m_position.undoStack;
    SolverEyeValue eye = EvaluateEyeRegion(m_colourToMove, m_defender, m_position, m_position, points,
                                           m_position.chainOrigin[holder->chain], true);
    TakeBackTo(before);
    // The moves are replaced by those of the latest evaluation, while the ko flags accumulate.
    m_moves = eye.moves;
    m_whiteKo = m_whiteKo || eye.koFirst;
    m_blackKo = m_blackKo || eye.koSecond;
    region.value = static_cast<uint8_t>(eye.value);
    if (eye.value >= 4)
        return false;
    int index = IndexIn(m_working, partner);
    // Slots 1 to m_processed hold the processed chains. With m_processed 2 and the partner in slot
    // 5, slots 5 and 3 are swapped and m_processed becomes 3. An absent partner has index 0 and
    // changes nothing.
    if (index > m_processed)
    {
        std::swap(m_working.ids[index], m_working.ids[m_processed + 1]);
        ++m_processed;
    }
    m_settled = true;
    return true;
}

// Chains enter m_removed even when they are not in the working set, because WalkEyeRegion consults
// it and does not take a new region walled by such a chain as closed.
void SolverLifeTest::RemoveGroup(const ChainSet& group)
{
    for (int g = 1; g <= group.count; ++g)
    {
        int chain = group.ids[g];
        AddToByteSet(m_removed, chain, kSolverProblemSetCapacity);
        int index = IndexIn(m_working, chain);
        if (index == 0)
            continue;
        // Both parts of the set must stay contiguous. Removing slot 1 of 6 with three processed
        // moves slot 3 to slot 1, lowers m_processed to 2, fills slot 3 from slot 6 and leaves a
        // count of 5.
        if (index <= m_processed)
        {
            m_working.ids[index] = m_working.ids[m_processed];
            index = m_processed;
            --m_processed;
        }
        m_working.ids[index] = m_working.ids[m_working.count];
        --m_working.count;
    }
}

void SolverLifeTest::CheckShortLiberties()
{
    struct ShortChain
    {
        int chain;
        SolverPoint kept;
        SolverPoint open;
    };
    std::vector<ShortChain> entries;
    for (int i = 1; i <= m_working.count; ++i)
    {
        int chain = m_working.ids[i];
        const LifeNode& node = m_nodes[chain];
        if (node.linked && ChainLiberties(chain) == 2 && !node.hasEye)
            entries.push_back({chain, {}, {}});
    }
    std::vector<ShortChain> kept;
    for (const ShortChain& entry : entries)
    {
        SolverPoint origin = m_position.chainOrigin[entry.chain];
        SolverLibertyList liberties;
        ChainLibertiesUpTo(2, origin.x, origin.y, m_position, liberties);
        if (liberties.count < 2)
            continue;
        SolverPoint a = liberties.points[1];
        SolverPoint b = liberties.points[2];
        SolverPoint p;
        SolverPoint q;
        // p becomes the liberty refused to the attacker and q the one still open. If both are
        // refused the first liberty is p; if neither is, the chain is passed over.
        if (Bit(m_tried, a) && Bit(m_refused, a))
        {
            p = a;
            q = b;
        }
        else if (Bit(m_tried, b) && Bit(m_refused, b))
        {
            p = b;
            q = a;
        }
        else
            continue;
        // q is already counted on elsewhere, so the chain needs a link with two points or one
        // whose first point is q. Without it the whole working set is emptied, not just this
        // chain.
        if (Bit(m_vital, q))
        {
            bool covered = false;
            for (const LifeLink& link : m_nodes[entry.chain].links)
                if (link.kind == 2 || SamePoint(link.entries[0].point, q))
                    covered = true;
            if (!covered)
            {
                m_working.count = 0;
                return;
            }
        }
        // Two chains with the same open liberty would both drop to one liberty after an attacker
        // stone at q, so that move has to be refused. q is probed here if it was not tried before.
        for (const ShortChain& earlier : kept)
        {
            if (!SamePoint(earlier.open, q))
                continue;
            if (!Bit(m_tried, q))
            {
                SolverChainSet8 around;
                NeighbourChainsOfColour(m_position, q, m_defender, around);
                LinkSet chains;
                for (int i = 1; i <= around.count; ++i)
                    AddToByteSet(chains, around.ids[i], 9);
                SolverPoint second = SolverPass();
                ProbeLinkPoint(q, second, m_nodes[entry.chain], chains);
            }
            if (!Bit(m_refused, q))
            {
                m_working.count = 0;
                return;
            }
        }
        kept.push_back({entry.chain, p, q});
    }
}
