// GroupGenerator: connecting and splitting points, shared extensions, threats that help a dead
// group live, safe extensions and boundary points; and the group motives and weights.
#include "engine/generation/GroupGenerator.h"

#include "engine/analysis/EvaluationMarks.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/Interpolation.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MotiveTable.h"
#include "engine/tactics/NamedWeights.h"
#include "foundation/Failure.h"

using namespace gen;

// The indices are 0 until InitGenGroup hands them to the registration through the pointers in
// GROUP_WEIGHTS. A new weight therefore needs both a definition here and a row in that table.
int GenGroupWeights::START_GEN_GROUP = 0;
int GenGroupWeights::GenDameDefault = 0;
int GenGroupWeights::GenDameNextToArea = 0;
int GenGroupWeights::GenDameNextToSpace = 0;
int GenGroupWeights::GenDameCaptureThreat = 0;
int GenGroupWeights::GenDameAtMost3Libs = 0;
int GenGroupWeights::GenDameGroupBorder = 0;
int GenGroupWeights::GenExpandEyeSpace = 0;
int GenGroupWeights::GenReduceEyeSpace = 0;
int GenGroupWeights::GenEyeSpaceUnsettledBonus = 0;
int GenGroupWeights::GenLinkF1 = 0;
int GenGroupWeights::GenLinkF2 = 0;
int GenGroupWeights::GenLinkF3 = 0;
int GenGroupWeights::GenLinkF4 = 0;
int GenGroupWeights::GenLinkF5 = 0;
int GenGroupWeights::GenLinkF6 = 0;
int GenGroupWeights::GenLinkF7 = 0;
int GenGroupWeights::GenLinkF8 = 0;
int GenGroupWeights::GenLinkF9 = 0;
int GenGroupWeights::GenLinkMinEval = 0;
int GenGroupWeights::END_GEN_GROUP = 0;

namespace {

// The source name passed to the failure report. It differs from the name of this file, while the
// line number reported with it is counted here.
const char* const REPORT_SOURCE = "gengroup.cpp";

using GW = GenGroupWeights;

struct GroupWeightEntry
{
    int* index;
    const char* name;
    double value;
};

// The weights are registered in the order of these rows. The START and END members are absent
// because StartWeightBlock and EndWeightBlock receive them directly.
const GroupWeightEntry GROUP_WEIGHTS[] = {
    {&GW::GenDameDefault, "GenDameDefault", 0.0},
    {&GW::GenDameNextToArea, "GenDameNextToArea", 0.06},
    {&GW::GenDameNextToSpace, "GenDameNextToSpace", 0.01},
    {&GW::GenDameCaptureThreat, "GenDameCaptureThreat", 0.14},
    {&GW::GenDameAtMost3Libs, "GenDameAtMost3Libs", 0.0},
    {&GW::GenDameGroupBorder, "GenDameGroupBorder", 0.01},
    {&GW::GenExpandEyeSpace, "GenExpandEyeSpace", 0.12},
    {&GW::GenReduceEyeSpace, "GenReduceEyeSpace", 0.12},
    {&GW::GenEyeSpaceUnsettledBonus, "GenEyeSpaceUnsettledBonus", 0.35},
    {&GW::GenLinkF1, "GenLinkF1", 1.0},
    {&GW::GenLinkF2, "GenLinkF2", 0.33},
    {&GW::GenLinkF3, "GenLinkF3", 0.3},
    {&GW::GenLinkF4, "GenLinkF4", 0.7},
    {&GW::GenLinkF5, "GenLinkF5", 0.6},
    {&GW::GenLinkF6, "GenLinkF6", 0.36},
    {&GW::GenLinkF7, "GenLinkF7", 0.9},
    {&GW::GenLinkF8, "GenLinkF8", 0.6},
    {&GW::GenLinkF9, "GenLinkF9", 0.08},
    {&GW::GenLinkMinEval, "GenLinkMinEval", 0.06},
};

struct GroupMotiveEntry
{
    int id;
    const char16_t* name;
};

// Registration order: Link follows GroupBoundary.
const GroupMotiveEntry GROUP_MOTIVES[] = {
    {motive::Group, u"Group"},
    {motive::AttackGroup, u"AttackGroup"},
    {motive::DefendGroup, u"DefendGroup"},
    {motive::ExtendGroup, u"ExtendGroup"},
    {motive::BetweenGroups, u"BetweenGroups"},
    {motive::ConnectGroup, u"ConnectGroup"},
    {motive::SplitGroup, u"SplitGroup"},
    {motive::MayBeDame, u"MayBeDame"},
    {motive::SafeExt1, u"SafeExt1"},
    {motive::SafeExt2, u"SafeExt2"},
    {motive::TerrBound3, u"TerrBound3"},
    {motive::GroupBoundary, u"GroupBoundary"},
    {motive::Link, u"Link"},
    {motive::SharedExtension, u"SharedExtension"},
    {motive::SharedExtLoose, u"SharedExtLoose"},
    {motive::SharedExtSubGroup, u"SharedExtSubGroup"},
    {motive::ThreatToLive, u"ThreatToLive"},
    {motive::ExpandEyeSpace, u"ExpandEyeSpace"},
    {motive::ReduceEyeSpace, u"ReduceEyeSpace"},
};

// Up, left, right, down.
constexpr int DIRECT_ORDER[4] = {-20, -1, 1, 20};

// Must hold before a colour is used as an index: the two-element arrays below are addressed with
// colour - 1, which any other value would overrun.
bool IsPlayerColour(int colour)
{
    return colour == BLACK || colour == WHITE;
}

} // namespace

bool InitGenGroup()
{
    // Motives go first, then the weight block. The first failure returns false at once, and what
    // was registered before it is not taken back.
    for (const GroupMotiveEntry& entry : GROUP_MOTIVES)
        if (!RegisterMotive(entry.id, entry.name))
            return false;
    if (!StartWeightBlock(GW::START_GEN_GROUP, "GEN_GROUP"))
        return false;
    for (const GroupWeightEntry& entry : GROUP_WEIGHTS)
        if (!RegisterWeight(*entry.index, entry.name, entry.value))
            return false;
    return EndWeightBlock(GW::END_GEN_GROUP, "GEN_GROUP");
}

void GroupGenerator::GenAllMoves()
{
    // With no stones of either colour there are no groups to work from, so nothing is generated.
    if (m_board.StoneCount(BLACK) == 0 && m_board.StoneCount(WHITE) == 0)
        return;
    try {
        // An exception skips the steps that are left, but the moves added before it stay in the
        // list.
        RunSteps();
    } catch (...) {
        ReportFailure(false, "GroupGenerator::GenAllMoves", REPORT_SOURCE, __LINE__);
    }
}

void GroupGenerator::RunSteps()
{
    GenConnectOrSplit();
    GenSharedExtensions();
    // Only the top-level groups are passed here; GenThreatsToLive descends to the members by
    // itself.
    for (const auto& group : m_owner.Groups().Groups())
        GenThreatsToLive(*group);
    GenSafeExtensionsAndBoundaries();
}

void GroupGenerator::GroupReachDetail(GroupRecord& group, int p, MoveDetail& detail)
{
    AddGroupToDetail(group, detail, true);
    AddGroupReachToDetail(group, p, detail);
}

void GroupGenerator::GenConnectOrSplit()
{
    GroupTable& groups = m_owner.Groups();
    for (PointSetIterator it(PointSet::AllPoints(m_board.Size())); it.NotDone(); ++it)
    {
        const int p = *it;
        // The line test also protects the reads below: from the third line on, p + d stays on the
        // board for all eight directions.
        if (!m_board.IsEmpty(p) || Line(m_board, p) < 3)
            continue;
        GroupRecord* group = groups.GroupAt(p);
        if (!group || group->status == GroupStatus::Dead)
            continue;
        // Line 3 or higher: all eight neighbours are on the board.
        if (m_board.NumNeighbours(p, EMPTY) != 4 || m_board.NumDiagonals(p, EMPTY) != 4)
            continue;
        // Looks for a neck one point wide: p and two opposite neighbours belong to the group while
        // none of the diagonal points does. A single diagonal point of the same group means that
        // the group is wider here, and p is dropped.
        bool diagonalInGroup = false;
        for (int d : {-21, -19, 19, 21})
            diagonalInGroup |= groups.GroupAt(p + d) == group;
        if (diagonalInGroup)
            continue;
        const bool vertical = groups.GroupAt(p - 20) == group && groups.GroupAt(p + 20) == group;
        const bool horizontal = groups.GroupAt(p - 1) == group && groups.GroupAt(p + 1) == group;
        if (!vertical && !horizontal)
            continue;
        MoveDetail detail;
        GroupReachDetail(*group, p, detail);
        // The same point serves both sides: the owner of the group connects there, the other side
        // splits.
        const int motiveId = group->ownerColour == m_toPlay ? motive::ConnectGroup : motive::SplitGroup;
        AddShapedDetailMove(p, detail, MoveReason(motiveId), 1.0);
    }
}

void GroupGenerator::GenSharedExtensions()
{
    // Shared by all groups and their members, one set per colour. It must outlive the single call,
    // since the sub-group test depends on points that earlier calls recorded.
    PointSet used[2];
    for (const auto& group : m_owner.Groups().Groups())
        GenSharedExtensionsOfGroup(*group, used);
}

void GroupGenerator::GenSharedExtensionsOfGroup(GroupRecord& group, PointSet used[2])
{
    const int k = group.colour;
    // A group of no player colour has no points of its own to offer, but its members are still
    // visited at the end.
    if (IsPlayerColour(k))
    {
        GroupTable& groups = m_owner.Groups();
        const bool subGroup = group.isMember;
        bool found = false;
        for (uint32_t value : group.cutPoints)
        {
            const int p = static_cast<int>(value);
            if (!m_board.IsOnBoard(p))
                continue;
            m_board.Touch(p);
            // The point must not be protected for the group's colour, and at least two blocks of
            // that colour must touch it, since one block alone has nothing to be joined to.
            if (!m_board.LacksStateBits(p, ProtectedMark(k)) || m_board.NumNeighbourBlocks(p, k) < 2)
                continue;
            // A point has at most four neighbour blocks; the fifth element holds the 0 that ends
            // the loop.
            int blocks[5];
            m_board.NeighbourBlocks(p, k, blocks);
            for (const int* b = blocks; *b; ++b)
            {
                if (groups.GroupAt(*b) == &group)
                    continue;
                found = true;
                // A top-level group takes the point at once, a sub-group only when both colours
                // have recorded it. If only White has recorded p, a black sub-group adds no move
                // at its first foreign block, but the line after the test records p for Black, so
                // the next such block passes.
                if (!subGroup || (used[0].Contains(p) && used[1].Contains(p)))
                {
                    MoveDetail detail;
                    GroupReachDetail(group, p, detail);
                    const int motiveId = subGroup ? motive::SharedExtSubGroup : motive::SharedExtension;
                    AddShapedDetailMove(p, detail, MoveReason(motiveId), 1.0);
                }
                used[k - 1].Add(p);
            }
        }
        // Fallback for a top-level group whose cut points touched no block of another group. It
        // drops the demand for two neighbour blocks and keeps only the one that the point is
        // unprotected.
        if (!found && !subGroup && !group.cutPoints.IsEmpty())
        {
            for (uint32_t value : group.cutPoints)
            {
                const int p = static_cast<int>(value);
                if (!m_board.IsOnBoard(p) || !m_board.LacksStateBits(p, ProtectedMark(k)))
                    continue;
                MoveDetail detail;
                GroupReachDetail(group, p, detail);
                AddShapedDetailMove(p, detail, MoveReason(motive::SharedExtLoose), 1.0);
            }
        }
    }
    // The members come after the parent's own points, so those are already in used when a
    // sub-group is tested.
    for (const auto& member : group.members)
        GenSharedExtensionsOfGroup(*member, used);
}

void GroupGenerator::GenThreatsToLive(GroupRecord& group)
{
    // The weak neighbours are read only when the group's analysis collected them already.
    const bool neighboursKnown = (group.cached & GroupRecord::NeighboursDone) != 0;
    // Only dead groups of the side to play qualify, and only when their life result is captured,
    // with or without ko.
    if (group.colour == m_toPlay && neighboursKnown && group.status == GroupStatus::Dead
        && (group.lifeResult == STATUS_CAPTURED || group.lifeResult == STATUS_CAPTURED_KO))
    {
        group.CollectWeakNeighbours();
        const CellList blocks = group.weakNeighbourBlocks;
        for (uint32_t value : blocks)
        {
            const int b = static_cast<int>(value);
            if (!StoneAt(m_board, b))
                continue;
            m_board.Touch(b);
            // The threat has to come from the side that could take b, so the mover follows from
            // the colour of b and not from the group.
            const int mover = Opponent(m_board.GetColour(b));
            CellList liberties;
            m_board.GetLiberties(b, liberties);
            // The liberties are collected before the loop because ThreatensBlock plays a trial on
            // the same board.
            for (uint32_t liberty : liberties)
            {
                const int l = static_cast<int>(liberty);
                m_board.Touch(l);
                // A liberty protected for the opponent is left out before the costlier trial is
                // made.
                if (!m_board.LacksStateBits(l, ProtectedMark(m_opponent)))
                    continue;
                if (!ThreatensBlock(MakeMove(l, mover), b))
                    continue;
                MoveDetail detail;
                AddGroupToDetail(group, detail, false);
                detail.SetFlag(m_toPlay);
                AddShapedDetailMove(l, detail, MoveReason(motive::ThreatToLive, group.FirstStone(), b), 1.0);
            }
        }
    }
    for (const auto& member : group.members)
        GenThreatsToLive(*member);
}

void GroupGenerator::GenSafeExtensionsAndBoundaries()
{
    const auto& records = m_owner.Groups().Groups();
    PointSet extension[2];
    for (const auto& group : records)
    {
        if (group->status == GroupStatus::Dead)
            continue;
        // Dead groups add nothing here, so a point counts as shared only if living groups of both
        // owners extend to it.
        const PointSet& points = group->Extension();
        if (IsPlayerColour(group->ownerColour))
            extension[group->ownerColour - 1] |= points;
    }
    const PointSet shared = PointSet::Intersection(extension[0], extension[1]);

    // A separate loop, because shared is complete only after the extensions of all groups have
    // been joined.
    for (const auto& group : records)
        if (group->colour == m_toPlay && group->status != GroupStatus::Dead)
            GenSafeExtensions(*group, shared);

    const PointSet& empty = m_board.EmptyPoints();
    PointSet boundary;
    for (const auto& group : records)
    {
        if (group->status == GroupStatus::Dead)
            continue;
        // Here groups of both colours count: the empty points of each area and the ring of empty
        // points around it. The ring is grown from a copy, which leaves the group's area as it
        // was.
        boundary |= PointSet::Intersection(group->area, empty);
        PointSet grown = group->area;
        PointSet ring;
        grown.GrowBorderWithin(empty, ring);
        boundary |= ring;
    }
    // Points that both sides extend to are left to GenSafeExtensions, where they get the doubled
    // factor.
    boundary.Subtract(shared);

    for (PointSetIterator it(boundary); it.NotDone(); ++it)
    {
        const int p = *it;
        m_board.Touch(p);
        // A boundary point must touch at least one stone.
        if (m_board.NumNeighbours(p, BLACK) + m_board.NumNeighbours(p, WHITE) == 0)
            continue;
        bool openNeighbour = false;
        // An empty neighbour with four empty neighbours, p being one of them, means that there is
        // still open space beside p, so p is not yet a closed boundary.
        for (int d : DIRECT_STEPS)
            openNeighbour |= EmptyAt(m_board, p + d) && m_board.NumNeighbours(p + d, EMPTY) == 4;
        if (openNeighbour)
            continue;
        MoveDetail detail;
        detail.first.Add(p);
        const bool own = !m_board.LacksStateBits(p, ProtectedMark(m_toPlay));
        const MoveReason reason(own ? motive::GroupBoundary : motive::TerrBound3);
        // The value is 0.0, so the move's worth has to come from its reason and detail. With
        // approach true, a point where the stone would be in atari may be replaced by the approach
        // move.
        AddMoveChecked(p, 0.0, reason, &detail, 1.0, true);
        // A two-liberty opponent block on the boundary: its other liberty presses it as well.
        int blocks[5];
        m_board.NeighbourBlocks(p, m_opponent, blocks);
        for (const int* b = blocks; *b; ++b)
        {
            if (!StoneAt(m_board, *b) || m_board.NumLiberties(*b) != 2)
                continue;
            // The point p is empty and next to the block, so it is one of the two liberties, and
            // the count of exactly 2 leaves one other. The detail still names p, the boundary
            // point that gave rise to the move.
            const int other = m_board.OtherLiberty(*b, p);
            AddMoveChecked(other, 0.0, MoveReason(motive::TerrBound3), &detail, 1.0, true);
        }
    }
}

void GroupGenerator::GenSafeExtensions(GroupRecord& group, const PointSet& shared)
{
    // The group's own area is taken out; its empty points are handled as boundary points instead.
    const PointSet extension = PointSet::Minus(group.Extension(), group.area);
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    // Falls linearly with the game phase: 0.4 at phase 2, 0.25 at 3.5 and 0.1 at 5.
    const double phaseFactor = InterpolateLinear(m_owner.GamePhase(), 2.0, 5.0, 0.4, 0.1);
    const uint32_t opponentMark = static_cast<uint32_t>(m_opponent) << EvalMark::RegionShift;
    for (PointSetIterator it(extension); it.NotDone(); ++it)
    {
        const int p = *it;
        MoveDetail detail;
        detail.first.Add(p);
        int blocks[5];
        m_board.NeighbourBlocksMaxLib(p, BLACK | WHITE, 3, blocks);
        for (const int* b = blocks; *b; ++b)
        {
            // Only opponent blocks that are not open already are of interest, as ThreatensBlock
            // refuses open ones anyway. A block that passes is added to the detail, so one point
            // can gain from several threats.
            if (m_board.GetColour(*b) != m_opponent || m_board.HasBlockFlags(*b, PrePassFlag::Open))
                continue;
            m_board.Touch(*b);
            if (ThreatensBlock(MakeMove(p, m_toPlay), *b))
            {
                detail.SetFlag(m_toPlay);
                AddBlockToDetail(*b, detail, false);
            }
        }
        for (int d : DIRECT_STEPS)
        {
            const int q = p + d;
            if (!EmptyAt(m_board, q))
                continue;
            // Neighbours are sorted by region. One in the opponent's region goes to first, and the
            // empty points among its eight neighbours go to second; one in no region goes to
            // second; one only in the own region adds nothing.
            if (!m_board.LacksStateBits(q, opponentMark))
            {
                detail.first.Add(q);
                for (const uint16_t* r = geometry.neighbours8[q]; *r; ++r)
                    if (m_board.IsEmpty(*r))
                        detail.second.Add(*r);
            }
            else if (m_board.LacksStateBits(q, EvalMark::Region))
                detail.second.Add(q);
        }
        if (IsOpenExtension(p))
            AddGroupToDetail(group, detail, true);
        AddNearbyBlocksToDetail(p, detail);
        double factor = phaseFactor;
        int motiveId = motive::SafeExt1;
        // A point that the other side extends to as well counts double: at phase 2 the factor is
        // 0.8 instead of 0.4.
        if (shared.Contains(p))
        {
            factor *= 2;
            motiveId = motive::SafeExt2;
        }
        AddShapedDetailMove(p, detail, MoveReason(motiveId, group.FirstStone()), factor);
    }
}

// Tries the empty neighbours of p in turn and needs only one that opens into a suitable space. If
// p has no empty neighbour the answer is false.
bool GroupGenerator::IsOpenExtension(int p)
{
    const PointSet& empty = m_board.EmptyPoints();
    for (int d : DIRECT_ORDER)
    {
        const int q = p + d;
        if (!EmptyAt(m_board, q))
            continue;
        PointSet space;
        space.Add(q);
        space.GrowWithin(empty);
        // The fill from q runs over all connected empty points, and p is still empty, so it is
        // among them and has to be taken out before the border is grown.
        space.Remove(p);
        PointSet border;
        space.GrowBorder(border);
        const PointSet opponentStones = PointSet::Intersection(space, m_board.Stones(m_opponent));
        // Starts as true, so a space without opponent stones counts as open. Otherwise every
        // opponent stone found must pass the flag test, and a single one that fails rules this
        // space out.
        bool open = true;
        for (PointSetIterator it(opponentStones); it.NotDone(); ++it)
        {
            m_board.Touch(*it);
            open &= m_board.HasBlockFlags(*it, PrePassFlag::Open | PrePassFlag::Captured | PrePassFlag::CanBeCaptured);
        }
        if (open)
            return true;
    }
    return false;
}
