// TacticsGenerator: the steps that look at groups, at urgent points and at the whole board:
// stored group moves and boundaries, multiple captures, cuts and connections, knight's-move
// cuts and ko threats.
#include <memory>

#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/TacticsGenerator.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/PatternObserver.h"
#include "board/Symmetry.h"

using namespace gen;

namespace {

// The square of a stone of the pattern colour with three empty points: Black's, White's.
constexpr uint32_t KEIMA_SQUARE[3] = {0, 254, 253};

// Draws candidates from units larger than one block: analysed groups, urgent points, pairs of
// blocks, a knight's-move shape and a ko. The group steps read key moves and tactical points held
// in the group records and descend into member groups; the board steps scan points, blocks or
// pattern matches. Only the knight's-move step plays out trial lines, and it takes them back
// before it measures a move's region. Ko threats are ranked in a list of their own before the best
// join the candidates. The motive test below picks the stored group moves that are valued with the
// group's neighbours included.
bool IsGroupAnalysisMotive(int motiveId)
{
    return motiveId == motive::TacticLive || motiveId == motive::TacticKill || motiveId == motive::TacticSemeai;
}

} // namespace

// Member groups are reached only through the recursion in GenGroupTacticalMoves, so the no-link
// step sees just the groups listed here.
void TacticsGenerator::GenGroupMoves()
{
    for (const auto& group : m_owner.Groups().Groups())
    {
        GenGroupTacticalMoves(*group);
        GenNoLinkBoundary(*group);
    }
}

// A group without blocks is left at once, before its first block is read, and its members are not
// visited either. A dead group goes through both parts below, because Dead is neither Unknown nor
// Alive.
void TacticsGenerator::GenGroupTacticalMoves(GroupRecord& group)
{
    if (group.blocks.IsEmpty())
        return;
    const int firstBlock = static_cast<int>(group.blocks.First());
    if (group.status == GroupStatus::Dead)
    {
        group.ComputeTacticalPoints();
        // The dead group's boundary points that its killer has not claimed.
        for (PointSetIterator it(group.tacticalPoints); it.NotDone(); ++it)
        {
            const int p = *it;
            double weight = GetParam(Line(m_board, p) <= 3 ? TacticsWeights::GenUnstableBoundaryAtEdge
                                                           : TacticsWeights::GenUnstableBoundary);
            if (group.TotalStones() < 3)
                weight *= GetParam(TacticsWeights::GenUnstableBoundaryF1);
            const MoveReason reason(motive::UnstableBoundary, firstBlock);
            const uint32_t move = MakeMove(p, m_toPlay);
            AddMoveUnlessExcluded(move, WeightValue(move, weight, reason), reason, 1.0);
        }
    }
    if (group.status != GroupStatus::Unknown && group.status != GroupStatus::Alive)
    {
        // Falls back to the opponent only when the group holds no key move for us. The choice
        // holds for the whole loop, so one own key move is enough to have the opponent's stored
        // moves dropped.
        const int mover = group.HasKeyMoveFor(m_toPlay) ? m_toPlay : m_opponent;
        for (const GroupKeyMove& stored : group.keyMoves)
        {
            uint32_t move = stored.move;
            const int p = MovePoint(move);
            // The analysis stores eye points that may hold stones: only a move we can play
            // is a candidate.
            if (!m_board.IsOnBoard(p) || !m_board.IsLegal(p, m_toPlay))
                continue;
            MoveReason reason;
            reason.words[0] = stored.reason[0];
            reason.words[1] = stored.reason[1];
            const int motiveId = reason.Motive();
            MoveDetail detail;
            // Cuts and connections count the neighbouring groups only while the group's status is
            // undecided; the life, kill and semeai motives do so in any status that gets here.
            const bool linking = motiveId == motive::TacticConnect || motiveId == motive::TacticCut;
            if (IsGroupAnalysisMotive(motiveId) || (linking && IsUndecidedStatus(group.status)))
                AddGroupWithNeighboursToDetail(group, detail);
            else
                AddGroupToDetail(group, detail, false);
            AddGroupReachToDetail(group, p, detail);
            double weight = 1.0;
            // A group whose life search says it can escape is relabelled and weighs 0.6. If the
            // move is also only the opponent's, the label changes once more and the weight becomes
            // 0.6 * 0.3 = 0.18.
            if (motiveId == motive::TacticLive && group.lifeResult == STATUS_CAN_ESCAPE)
            {
                reason = MoveReason(motive::TacticCanLive, reason.PointA(), reason.PointB(), reason.PointC());
                weight = 0.6;
            }
            if (mover != m_toPlay)
            {
                // Only the opponent's moves are stored: the same points are worth a look for us.
                move = MakeMove(p, m_toPlay);
                weight *= 0.3;
                reason = MoveReason(motive::OpponentsMove, reason.PointA(), reason.PointB(), reason.PointC());
            }
            // Moves rewritten for us above pass this test; when the group has key moves of ours,
            // it filters out the opponent's.
            if (MoveColour(move) == m_toPlay)
                AddDetailMove(move, detail, reason, WeightValue(move, weight, reason));
        }
    }
    // Members are handled by the same rules, each with its own status and stored moves. Alive and
    // Vulnerable members are skipped, and everything below them with them.
    for (const auto& member : group.members)
        if (member->status != GroupStatus::Alive && member->status != GroupStatus::Vulnerable)
            GenGroupTacticalMoves(*member);
}

// Offers the good tactical points of our own groups, valued by the group's reach from the point.
// Points on the first line are left out.
void TacticsGenerator::GenNoLinkBoundary(GroupRecord& group)
{
    if (group.blocks.IsEmpty() || group.ownerColour != m_toPlay)
        return;
    // Must run before the set is read. The loop then walks a copy, so a change to the group's own
    // set while details are gathered could not disturb the iterator.
    group.ComputeTacticalPoints();
    const int firstBlock = static_cast<int>(group.blocks.First());
    const PointSet points = group.tacticalGoodPoints;
    for (PointSetIterator it(points); it.NotDone(); ++it)
    {
        const int p = *it;
        MoveDetail detail;
        AddGroupReachToDetail(group, p, detail);
        if (Line(m_board, p) != 1)
            AddShapedDetailMove(p, detail, MoveReason(motive::NoLinkBoundary, firstBlock), 1.0);
    }
}

// Works from the urgent mark and the list of target blocks that the engine keeps for each point;
// it reads no captures of its own.
void TacticsGenerator::GenMultiCaptures()
{
    for (PointSetIterator it(PointSet::AllPoints(m_board.Size())); it.NotDone(); ++it)
    {
        const int p = *it;
        if (!m_board.IsEmpty(p) || m_board.LacksStateBits(p, UrgentPointMark))
            continue;
        const CellList targets = m_engine.PointList(p);
        const uint32_t movesAt[2] = {MakeMove(p, BLACK), MakeMove(p, WHITE)};
        // The region kept is the first one of least value.
        std::unique_ptr<MoveDetail> chosen;
        for (uint32_t target : targets)
        {
            MoveDetail trial;
            AddCaptureToDetail(static_cast<int>(target), movesAt, trial, false);
            AddGroupReachAtToDetail(static_cast<int>(target), p, trial);
            // Taking the least value keeps the estimate cautious when the targets differ. The
            // strict comparison settles ties for the earlier target: values 8, 5, 5 keep the
            // second one's region.
            if (!chosen || trial.Value() < chosen->Value())
                chosen = std::make_unique<MoveDetail>(trial);
        }
        // A marked point without targets still becomes a candidate, with an empty region.
        if (!chosen)
            chosen = std::make_unique<MoveDetail>();
        const int length = targets.Length();
        // Nth counts from 1. The reason holds up to three targets, and with two of them the third
        // place is NO_MOVE; further targets affect only the choice of region.
        const auto targetAt = [&](int i) { return length >= i ? static_cast<int>(targets.Nth(i)) : NO_MOVE; };
        const MoveReason reason(motive::MultiCapture, targetAt(1), targetAt(2), targetAt(3));
        AddWeightedDetailMove(MakeMove(p, m_toPlay), *chosen, reason, 1.0);
    }
}

// Looks for an empty point that touches two blocks of one colour from different groups. The same
// candidate serves both purposes: it connects when the blocks are ours and cuts when they are the
// opponent's.
void TacticsGenerator::GenCutOrConnect()
{
    GroupTable& groups = m_owner.Groups();
    for (PointSetIterator it(PointSet::AllPoints(m_board.Size())); it.NotDone(); ++it)
    {
        const int p = *it;
        // A cheap filter: with fewer than two neighbours of either colour, no two blocks of one
        // colour can meet here.
        if (!m_board.IsEmpty(p) || (m_board.NumNeighbours(p, BLACK) < 2 && m_board.NumNeighbours(p, WHITE) < 2))
            continue;
        for (int k : {BLACK, WHITE})
        {
            CellList blocks;
            m_board.GetNeighbourBlocks(p, k, blocks);
            if (blocks.Length() < 2)
                continue;
            for (CellListPairIterator pair(blocks); pair.Next();)
            {
                const int x = static_cast<int>(pair.First());
                const int y = static_cast<int>(pair.Second());
                if (m_owner.IsBlockFlagged(x) || m_owner.IsBlockFlagged(y))
                    continue;
                // Both blocks need a group, and not the same one. Two common liberties already
                // hold the pair together, since the second still joins them when the first is
                // taken, and a protected liberty is not open to the cut.
                GroupRecord* gx = groups.GroupAt(x);
                GroupRecord* gy = groups.GroupAt(y);
                if (!gx || !gy || gx == gy || m_board.HaveTwoCommonLiberties(x, y)
                    || IsProtectedLiberty(m_board, k, p))
                    continue;
                // An open block next to both decides the cut by its own fate.
                NeighbourBlockList nearY;
                m_board.AdjacentBlocksMaxLib(y, 5, nearY);
                CellList nearX;
                m_board.GetAdjacentBlocksMaxLib(x, 5, nearX);
                bool openBetween = false;
                for (int i = 0; i < nearY.count; ++i)
                    openBetween |= nearX.Includes(static_cast<uint32_t>(nearY.anchors[i]))
                                   && m_board.HasBlockFlags(nearY.anchors[i], PrePassFlag::Open);
                if (openBetween)
                    continue;
                // Both groups and what each reaches from the point go into one region, because the
                // move decides about the two together.
                MoveDetail detail;
                AddGroupToDetail(*gx, detail, true);
                AddGroupToDetail(*gy, detail, true);
                AddGroupReachToDetail(*gx, p, detail);
                AddGroupReachToDetail(*gy, p, detail);
                AddShapedDetailMove(p, detail, MoveReason(motive::CutOrConnect, x, y), 1.0);
            }
        }
    }
}

void TacticsGenerator::GenCutKeima()
{
    for (int k : {BLACK, WHITE})
    {
        CellList matches;
        m_engine.Patterns().FindMatches(KEIMA_SQUARE[k], PatternSearchPoints(), matches);
        for (uint32_t match : matches)
            ReadKeimaCuts(match, k);
    }
}

// Reads one match in the pattern's own coordinates, where k's knight's move runs from (0,0) to
// (2,1) and o is the cutting side. The cuts at (1,0) and (1,1) are tested in turn, and both may be
// added for the same match.
void TacticsGenerator::ReadKeimaCuts(uint32_t match, int k)
{
    const int o = Opponent(k);
    const SymmetryFrame frame(match);
    // The whole window, x from 0 to 2 and y from -1 to 2, must be on the board, because the points
    // below are read without further tests. A shape too close to the edge is dropped here.
    for (int x = 0; x <= 2; ++x)
        for (int y = -1; y <= 2; ++y)
            if (!frame.Contains(x, y))
                return;
    const auto at = [&](int x, int y) { return frame.PointAt(x, y); };
    const int first = at(0, 0);
    const int second = at(2, 1);
    // The second stone must be there, and k must not hold (0,2) or (1,-1). A k stone at (2,-1) is
    // accepted only when o stands on (1,-1).
    if (!Holds(m_board, second, k) || Holds(m_board, at(0, 2), k) || Holds(m_board, at(1, -1), k))
        return;
    if (Holds(m_board, at(2, -1), k) && !Holds(m_board, at(1, -1), o))
        return;
    // One flagged stone does not stop the cut; only two do. Other steps, such as GenCutOrConnect,
    // already give up at the first flagged block.
    if (m_owner.IsBlockFlagged(first) && m_owner.IsBlockFlagged(second))
        return;
    // A neighbouring block in atari could be captured by k, which would undo the cut, so such
    // positions are not read.
    if (m_board.HasAdjacentBlockMaxLib(first, 1) || m_board.HasAdjacentBlockMaxLib(second, 1))
        return;
    const auto safe = [&](int p) { return !m_engine.CanCapture(p, k, 2); };
    const auto play = [&](MoveGuard& guard) { return guard.IsLegal(); };

    // The cut at (1,0).
    bool cuts = false;
    {
        // First line: o cuts at (1,0), k blocks at (1,1), o plays (0,1). Both cutting stones must
        // survive for the reading to go on.
        MoveGuard cut(m_board, MakeMove(at(1, 0), o));
        bool holds = false;
        if (play(cut))
        {
            MoveGuard block(m_board, MakeMove(at(1, 1), k));
            if (play(block))
            {
                MoveGuard atari(m_board, MakeMove(at(0, 1), o));
                holds = play(atari) && safe(at(1, 0)) && safe(at(0, 1));
            }
        }
        // The inner guards have ended, so only the cut at (1,0) is still on the board. Now k's
        // other answer is tried: k connects at (0,1) and o pushes at (1,1).
        if (holds)
        {
            MoveGuard connect(m_board, MakeMove(at(0, 1), k));
            MoveGuard push(m_board, MakeMove(at(1, 1), o));
            if (play(connect) && play(push))
            {
                // With k already on (1,2), the push needs an o stone standing at (0,2) or (2,2).
                // That stone and the cutting stone must both be safe.
                if (Holds(m_board, at(1, 2), k))
                {
                    const bool left = Holds(m_board, at(0, 2), o);
                    const bool right = Holds(m_board, at(2, 2), o);
                    cuts = (left || right) && safe(at(1, 0))
                           && ((left && safe(at(0, 2))) || (right && safe(at(2, 2))));
                }
                else
                {
                    // With (1,2) open, k stops there first and o then needs one way out, at (0,2)
                    // or at (2,2). Each try has its own scope, so the second starts from the same
                    // position as the first.
                    MoveGuard stop(m_board, MakeMove(at(1, 2), k));
                    if (play(stop))
                    {
                        {
                            MoveGuard out(m_board, MakeMove(at(0, 2), o));
                            cuts = play(out) && safe(at(1, 0)) && safe(at(0, 2));
                        }
                        if (!cuts)
                        {
                            MoveGuard out(m_board, MakeMove(at(2, 2), o));
                            cuts = play(out) && safe(at(1, 0)) && safe(at(2, 2));
                        }
                    }
                }
            }
        }
    }
    if (cuts)
    {
        // The trials are all taken back by now, so the regions are measured on the real position.
        // NO_MOVE ends the list of nearby points.
        const int nearby[3] = {at(1, 0), at(1, 1), NO_MOVE};
        AddKeimaCut(at(1, 0), nearby, first, second, motive::CutKeima1);
    }

    // The cut at (1,1).
    if (m_board.NumLiberties(second) < 3)
        return;
    const bool wall = Holds(m_board, at(2, 0), o);
    cuts = false;
    {
        MoveGuard cut(m_board, MakeMove(at(1, 1), o));
        MoveGuard block(m_board, MakeMove(at(1, 0), k));
        if (play(cut) && play(block))
        {
            // With an o stone already on (2,0) it is enough that either it or the cutting stone
            // survives. Without one, o must be able to extend to (2,0), and both stones have to be
            // safe.
            if (wall)
                cuts = safe(at(1, 1)) || safe(at(2, 0));
            else
            {
                MoveGuard extend(m_board, MakeMove(at(2, 0), o));
                cuts = play(extend) && safe(at(1, 1)) && safe(at(2, 0));
            }
        }
    }
    if (cuts)
    {
        const int nearby[3] = {at(1, 0), at(1, 1), wall ? at(2, 0) : NO_MOVE};
        AddKeimaCut(at(1, 1), nearby, first, second, motive::CutKeima2);
    }
}

// Must be called with both stones of the knight's move on the board, since the cutter's colour is
// derived from the first. The region covers the cut, its surroundings and both stones with their
// groups.
void TacticsGenerator::AddKeimaCut(int cut, const int nearby[3], int first, int second, int motiveId)
{
    MoveDetail detail;
    AddPointAreaToDetail(cut, detail, true);
    for (int i = 0; i < 3 && nearby[i] != NO_MOVE; ++i)
        AddNearbyBlocksToDetail(nearby[i], detail);
    AddGroupsOfTwoPointsToDetail(first, second, detail);
    AddBlockToDetail(first, detail, true);
    AddBlockToDetail(second, detail, true);
    const int o = Opponent(m_board.GetColour(first));
    // Without a cutter's stone near either end the cut has no support, so it weighs GenCutKeimaF1,
    // registered as 0.5, instead of 1.0. Support near one end is enough for the full weight.
    const bool alone = m_board.HasNoNearbyStone(first, o) && m_board.HasNoNearbyStone(second, o);
    const double weight = alone ? GetParam(TacticsWeights::GenCutKeimaF1) : 1.0;
    AddShapedDetailMove(cut, detail, MoveReason(motiveId, first, second), weight);
}

// Runs only while a ko point is set and the ko colour is the side to move; otherwise no threats
// are generated.
void TacticsGenerator::GenKoThreats(int generationLevel)
{
    const int toPlay = m_board.GetToPlay();
    if (m_board.KoPoint() == NO_MOVE || toPlay != m_board.KoColour())
        return;
    // Threats are gathered in a list of their own so that they compete only with each other, and
    // those not selected never reach the generator's candidates.
    MoveList threats;
    CellList blocks;
    m_board.AllBlocks(blocks);
    for (uint32_t value : blocks)
    {
        const int block = static_cast<int>(value);
        if (m_board.GetColour(block) != m_opponent || m_owner.IsBlockFlagged(block))
            continue;
        const int liberties = m_board.NumLiberties(block);
        if (liberties != 2 && liberties != 3)
            continue;
        CellList points;
        m_board.GetLiberties(block, points);
        for (uint32_t libertyValue : points)
        {
            const int l = static_cast<int>(libertyValue);
            const uint32_t move = MakeMove(l, m_toPlay);
            // On a two-liberty block a move at either liberty is already atari, so only blocks
            // with three liberties need the extra test.
            if (liberties == 3 && !ThreatensBlock(move, block))
                continue;
            MoveDetail detail;
            AddBlockToDetail(block, detail, false);
            AddPointAreaToDetail(l, detail, false);
            if (m_board.IsLegal(l, toPlay))
                threats.AddDetailed(move, detail, MoveReason(motive::KoThreat, block), 1.0);
        }
    }
    CellList best;
    threats.SelectBestMoves(best, 0, generationLevel >= 2 ? 5 : 10, 0.0, false);
    for (uint32_t move : best)
    {
        // Selection returns bare moves, so the reason and the value are fetched again from the
        // list before each threat is passed on.
        MoveReason reason;
        double value = 0.0;
        threats.GetReason(move, reason, &value);
        AddLegalMove(move, value, reason);
    }
}
