// ShapeGenerator: the steps that react to the fight rather than to the outline: breakouts and
// containment of a lone stone, potential cuts, replies to the last move and to moves inside a
// living group, cutting or mending a peeped diagonal, and the centre point.
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/generation/LocalReply.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeFrame.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/EscapeSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"

using namespace gen;

namespace {

// Proposes moves that answer a local fight. GenBreakout and GenCutConnect start from small stone
// patterns, matched once for each colour, and read the points around a match through a local
// frame; the reply steps start from the move history, and the rest from connection key points or
// the middle of the board. Each generator works alone and adds its moves for the side to play,
// whichever colour the pattern belongs to. CanCutAt is the shared-board step: it plays a trial
// stone, so its guard must be gone before other code reads the position.
constexpr uint32_t FLAGS_205 = PrePassFlag::Open | PrePassFlag::Captured | PrePassFlag::CanBeCaptured;
constexpr uint32_t LONE_BLACK_CODE = 254;
constexpr uint32_t LONE_WHITE_CODE = 253;
// c at (0,0), the other colour at (1,0) and (0,1), (1,1) empty: Black's and White's.
constexpr uint32_t PEEPED_BLACK_CODE = 214;
constexpr uint32_t PEEPED_WHITE_CODE = 233;

} // namespace

// Takes each lone stone through three running shapes. RunningShapeMove supplies the move v and two
// flanking points f1 and f2. The same v serves both sides: it breaks out when the lone stone is
// own and contains it when it is the opponent's.
void ShapeGenerator::GenBreakout()
{
    const int n = m_board.Size();
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        FindMatches(c == BLACK ? LONE_BLACK_CODE : LONE_WHITE_CODE, matches);
        for (uint32_t match : matches)
        {
            const SymmetryFrame frame(match);
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            for (int variant = 0; variant < 3; ++variant)
            {
                int v = NO_MOVE;
                int f1 = NO_MOVE;
                int f2 = NO_MOVE;
                if (!RunningShapeMove(m_board, frame, c, variant, v, f1, f2) || !m_board.IsOnBoard(v))
                    continue;
                const int key = variant == 1 ? at(2, 1) : v;
                if (!m_board.IsOnBoard(key))
                    continue;
                bool loose = false;
                // The place is loose if at least one of the eight points around key is empty or
                // holds a stone without a group. Where grouped stones fill them all, the shape is
                // skipped.
                for (const uint16_t* q = GoBoardConst::Get(n).neighbours8[key]; *q && !loose; ++q)
                    loose = !m_board.IsOccupied(*q) || !GroupOf(*q);
                if (!loose || f1 == NO_MOVE || f2 == NO_MOVE)
                    continue;
                bool foreign = false;
                // Both flanks must belong to the side that surrounds the lone stone; a flank
                // without a group is accepted.
                for (int f : {f1, f2})
                    if (const GroupRecord* group = GroupOf(f); group && group->colour != o)
                        foreign = true;
                if (foreign)
                    continue;
                MoveDetail detail;
                AddPointAreaToDetail(v, detail, true);
                AddGroupAtToDetail(at(0, 0), detail, false);
                for (int f : {f1, f2})
                {
                    AddGroupAtToDetail(f, detail, true);
                    AddGroupReachAtToDetail(f, v, detail);
                }
                const MoveReason reason(c == m_toPlay ? motive::Breakout : motive::Contain, f1, f2);
                // The base value is 0.0, so the worth comes from detail; the reducer is passed as
                // the factor, where other calls pass 1.0.
                AddMoveWithShapeCheck(v, 0.0, reason, &detail,
                                      WeightValue(Own(v), GetParam(ShapeWeights::GenBreakOutReducer), reason), true);
            }
        }
    }
}

void ShapeGenerator::GenPotentialCuts()
{
    PointSet keys;
    m_engine.ConnectionKeyPoints(PatternSearchPoints(), keys);
    keys &= PointSet::AllPoints(m_board.Size());
    // Key points that already belong to a group are passed over, so only cuts in unclaimed space
    // get the fixed value.
    for (PointSetIterator it(keys); it.NotDone(); ++it)
        if (!GroupOf(*it))
            AddShapedMove(*it, 13.2, MoveReason(motive::PotentialCut));
}

// Answers the last move in three ways: capture the stone if it is in atari, rescue neighbours it
// has put in atari, and ask for a local reply. The reply is looked up whatever the first two
// found, and its 361.0 far outweighs their 20.0.
void ShapeGenerator::GenLocalResponse()
{
    const uint32_t last = m_board.GetLastMove(1);
    const int l = MovePoint(last);
    if (IsSpecialMove(l) || !m_board.IsOnBoard(l))
        return;
    if (m_board.IsOccupied(l) && m_board.NumLibertiesQuiet(l) < 2)
    {
        // TheLiberty makes sense only for a block with exactly one liberty, hence the test for 1
        // after the test for fewer than 2.
        if (!m_board.HasBlockFlags(l, PrePassFlag::Captured) && m_board.NumLibertiesQuiet(l) == 1)
            AddMoveIfLegal(Own(m_board.TheLiberty(l)), 20.0, MoveReason(motive::CapturePrevMove, l));
    }
    else if (m_board.IsOccupied(l))
    {
        // A stone touches at most four blocks, and the fifth entry leaves room for the closing 0.
        int blocks[5];
        m_board.NeighbourBlocksMaxLib(l, Opponent(m_board.GetColour(l)), 1, blocks);
        for (int* b = blocks; *b; ++b)
            if (m_board.NumLibertiesQuiet(*b) == 1)
                AddMoveIfLegal(Own(m_board.TheLiberty(*b)), 20.0, MoveReason(motive::RespondToAtari, l, *b));
    }
    uint32_t reply = NO_MOVE;
    if (FindLocalReply(m_engine, reply, last) && m_board.IsOnBoard(MovePoint(reply)))
        AddMoveIfLegal(Own(MovePoint(reply)), 361.0, MoveReason(motive::LocalReply, l));
}

// Looks back three moves for a stone still on the board inside a safe group of the other colour,
// and offers its liberties at a low value. Both colours' moves are examined, but a pass as the
// last move stops the step at once.
void ShapeGenerator::GenResponseToDeadMove()
{
    if (IsPassWord(m_board.GetLastMove(1)))
        return;
    for (int i = 1; i <= 3; ++i)
    {
        const uint32_t move = m_board.GetLastMove(i);
        const int m = MovePoint(move);
        const int colour = MoveColour(move);
        if (IsSpecialMove(m) || !m_board.IsOnBoard(m) || (colour != BLACK && colour != WHITE)
            || m_board.GetColour(m) != colour)
            continue;
        const GroupRecord* group = GroupOf(m);
        if (!group || !IsSafeStatus(group->status) || group->colour != Opponent(colour))
            continue;
        CellList liberties;
        m_board.GetLiberties(m, liberties);
        const MoveReason reason(motive::DeadReply, m);
        for (uint32_t liberty : liberties)
        {
            const int p = static_cast<int>(liberty);
            AddMoveWithShapeCheck(p, WeightValue(Own(p), 1.0, reason), reason, nullptr, 1.0, true);
        }
    }
}

// Decides if c can cut at x, cheapest test first: a move already known as safe, then a
// neighbouring enemy block of at most three liberties together with open space beside x, and last
// a trial play with a capture search.
bool ShapeGenerator::CanCutAt(int x, int c)
{
    if (!EmptyAt(m_board, x))
        return false;
    if (IsSafeMove(MakeMove(x, c)))
        return true;
    if (m_board.HasNeighbourBlockMaxLib(x, Opponent(c), 3))
        for (int d : DIRECT_STEPS)
            if (m_board.IsOnBoard(x + d) && m_board.NumNeighbours(x + d, EMPTY) == 4)
                return true;
    MoveGuard cut(m_board, MakeMove(x, c));
    // The order matters: liberties can be read only after a legal play, and the search needs the
    // stone on the board, so the guard has to live until the result is known.
    return cut.IsLegal() && m_board.NumLibertiesQuiet(x) > 1 && !m_engine.CanCapture(x, Opponent(c), 2);
}

// In each match c has a stone at (0,0) and faces a and b across the empty point x. If c is to
// play, x is a cut; otherwise a and b are own stones and the step offers the solid connection at x
// and, where they work, hanging ones.
void ShapeGenerator::GenCutConnect()
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        FindMatches(c == BLACK ? PEEPED_BLACK_CODE : PEEPED_WHITE_CODE, matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            const int a = at(1, 0);
            const int b = at(0, 1);
            const int x = at(1, 1);
            if (m_board.HasBlockFlags(at(0, 0), FLAGS_205)
                || (m_board.HasBlockFlags(a, PrePassFlag::Captured) && m_board.HasBlockFlags(b, PrePassFlag::Captured)))
                continue;
            // A cut that fails is no threat either, so this test drops the connecting moves along
            // with the cut.
            if (!CanCutAt(x, c) || !m_board.IsNotSelfAtari(x, c))
                continue;
            MoveDetail detail;
            GroupRecord* groupA = GroupOf(a);
            GroupRecord* groupB = GroupOf(b);
            if ((groupA && IsUndecidedStatus(groupA->status)) || (groupB && IsUndecidedStatus(groupB->status)))
            {
                AddGroupAtToDetail(a, detail, true);
                // When a and b are in the same group it must be added once only, or its worth
                // would count double.
                if (groupB != groupA)
                    AddGroupAtToDetail(b, detail, true);
            }
            if (m_board.NumLibertiesQuiet(a) <= 2 || m_board.NumLibertiesQuiet(b) <= 2)
                detail.SetFlag(c);
            // With an empty detail the base is 12 inside a uniform area and 14 elsewhere; the
            // hanging connections below add 2 more, giving 14 or 16.
            const double base = detail.Value() + 12.0 + (IsUniformMarkArea(x) ? 0.0 : 2.0);
            if (c == m_toPlay)
            {
                const MoveReason reason(motive::CutWithinGroup, a, b);
                AddMoveIfLegal(Own(x), WeightValue(Own(x), base, reason), reason, nullptr, 1.0);
                continue;
            }
            AddShapedMove(x, base, MoveReason(motive::ConnectSolid, a, b));

            // The hanging connections.
            const bool shortA = m_board.NumLibertiesQuiet(a) <= 1;
            const bool shortB = m_board.NumLibertiesQuiet(b) <= 1;
            if (shortA && shortB)
                continue;
            // With one of the two blocks in atari, a hanging move is considered only if an own
            // stone holds one of the outer points, or one of them is off the board.
            if ((shortA || shortB) && at.Exists(2, 1) && !Holds(m_board, at(2, 1), m_toPlay) && at.Exists(1, 2)
                && !Holds(m_board, at(1, 2), m_toPlay))
                continue;
            // After a hanging move at (2,1), a cutter at x has only (1,2) left as a liberty and
            // can be taken there. A strong cutting stone on (1,2) would connect to x and spoil
            // this, so it rules the point out; the same holds the other way round.
            auto strongCutter = [&](int p) { return Holds(m_board, p, c) && m_board.NumLibertiesQuiet(p) >= 3; };
            int candidates[2];
            int count = 0;
            if (EmptyAt(m_board, at(2, 1)) && !strongCutter(at(1, 2)))
                candidates[count++] = at(2, 1);
            if (EmptyAt(m_board, at(1, 2)) && !strongCutter(at(2, 1)))
                candidates[count++] = at(1, 2);
            const MoveReason hanging(motive::ConnectHanging, a, b);
            if (count == 1)
                AddShapedMove(candidates[0], base + 2.0, hanging);
            if (count != 2)
                continue;
            bool added = false;
            auto ownNeighbour = [&](int p) { return m_board.NumNeighbours(p, m_toPlay) > 0; };
            for (int k = 0; k < 2; ++k)
            {
                const int first = candidates[k];
                const int second = candidates[1 - k];
                // Prefers the point that touches no own stone when the other one does. This can
                // hold for only one of the two orders, so at most one move is added here.
                if (!ownNeighbour(first) && ownNeighbour(second))
                {
                    AddShapedMove(first, base + 2.0, hanging);
                    added = true;
                }
            }
            for (int k = 0; k < 2 && !added; ++k)
            {
                const int first = candidates[k];
                const int second = candidates[1 - k];
                // Next choice: if one point is on the first or second line, take the one further
                // from the edge.
                if (geometry.MinLine(first) > geometry.MinLine(second) && geometry.MinLine(second) <= 2)
                {
                    AddShapedMove(first, base + 2.0, hanging);
                    added = true;
                }
            }
            // Nothing separates the two points, so both are offered.
            if (!added)
                for (int p : candidates)
                    AddMoveWithShapeCheck(p, WeightValue(Own(p), base + 2.0, hanging), hanging, nullptr, 1.0, true);
        }
    }
}

// Collects the middle point and its eight neighbours where they are wide open and adds just one of
// them. For n = 19 the middle is (10,10); an even size takes the lower of the two middle lines, 9
// for n = 18. The value range of 2 to 10 stays below the 13 and more given to empty corners.
void ShapeGenerator::GenAllCenterMoves()
{
    const int n = m_board.Size();
    const int centre = MakePoint((n + 1) / 2, (n + 1) / 2);
    CellList open;
    if (IsWideOpen(centre))
        open.Append(static_cast<uint32_t>(centre));
    for (const uint16_t* q = GoBoardConst::Get(n).neighbours8[centre]; *q; ++q)
        if (IsWideOpen(*q))
            open.Append(*q);
    if (open.IsEmpty())
        return;
    const int pick = static_cast<int>(PickFromList(open));
    AddShapedMove(pick, PickValue(2.0, 10.0), MoveReason(motive::CenterPoint));
}
