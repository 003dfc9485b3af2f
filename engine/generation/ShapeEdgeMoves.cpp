// ShapeGenerator: the first- and second-line moves: jumps and extensions along the edge, the
// monkey jumps, and the blocks and attachments against the opponent's low stones.
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/ShapeFrame.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/NamedWeights.h"

using namespace gen;

namespace {

// The number of empty direct neighbours of a point; 0 off the board.
int EmptyNeighbourCount(const GoBoard& board, int p)
{
    return board.IsOnBoard(p) ? board.NumNeighbours(p, EMPTY) : 0;
}

} // namespace

// Visits the stones on the two lowest lines and, for each direction along the edge with an empty
// point beside the stone, calls one of four generators: jump or extend from an own stone, block an
// opponent's. Captured stones are left out, and so are the corner points whose larger line number
// is 2 or less, where the step up would be ambiguous. Stones are taken one by one, so a chain
// along the edge is tried from each of its stones.
void ShapeGenerator::GenAllEdgeMoves()
{
    const GoBoardConst& geometry = GoBoardConst::Get(m_board.Size());
    for (int line = 1; line <= 2; ++line)
        for (const uint16_t* q = geometry.linePoints[line - 1]; *q; ++q)
        {
            if (!m_board.IsOccupied(*q) || m_board.HasBlockFlags(*q, PrePassFlag::Captured) || geometry.MaxLine(*q) <= 2)
                continue;
            // Beyond the second point of the line the nearest edge is one: u is the step up.
            const int u = AwayFromEdge(*q, m_board.Size());
            const bool own = m_board.GetColour(*q) == m_toPlay;
            for (int k = 0; k < 2; ++k)
            {
                const int s = geometry.SideDirection2(u, k);
                if (!EmptyAt(m_board, *q + s))
                    continue;
                // The generators rely on this caller for an empty at(1, 0); GenJumpFirstLine and
                // GenSecondLine do not test it again.
                if (line == 1)
                    own ? GenJumpFirstLine(*q, s) : GenBlockFirstLine(*q, s);
                else
                    own ? GenSecondLine(*q, s) : GenBlockSecondLine(*q, s);
            }
        }
}

// Offers the one-point jump to m. The point beyond it must exist, the point above the gap must be
// empty, and q must not be in atari. Own marks on m or just past it rule the jump out.
void ShapeGenerator::GenJumpFirstLine(int q, int s)
{
    const int n = m_board.Size();
    const LocalFrame at(q, s, AwayFromEdge(q, n), n);
    const int m = at(2, 0);
    if (!at.Exists(3, 0) || !EmptyAt(m_board, m) || !EmptyAt(m_board, at(1, 1)) || MarkedFor(m, m_toPlay)
        || MarkedFor(at(3, 0), m_toPlay) || MarkedFor(at(3, 1), m_toPlay) || EmptyNeighbourCount(m_board, m) < 2
        || m_board.InAtariQuiet(q))
        return;
    MoveDetail detail;
    AddPointAreaToDetail(m, detail, true);
    // A first-line point has at most three neighbours, so 3 means that nothing touches m; with 2,
    // one neighbour is taken and the flag stays unset.
    if (EmptyNeighbourCount(m_board, m) >= 3)
        detail.SetFlag(m_toPlay);
    AddShapedDetailMove(m, detail, MoveReason(motive::JumpFirstLine, q), 1.0);
}

// Answers an opponent's first-line stone from a distance: the move is at(2, 1), one line up and
// two along, not the contact point next. It needs q to have three liberties, the landing point to
// be clear on all eight sides, and an own stone two lines above it or up to two points back.
void ShapeGenerator::GenBlockFirstLine(int q, int s)
{
    const int n = m_board.Size();
    const LocalFrame at(q, s, AwayFromEdge(q, n), n);
    const int next = at(1, 0);
    // next lies on the first line beside q: of its 3 x 3 square only its five on-board points
    // other than q can be empty, itself included.
    if (!EmptyAt(m_board, next) || m_board.NumInSquare3x3(next, EMPTY) != 5 || !m_board.IsOnBoard(at(2, 1))
        || m_board.NumEmpty8(at(2, 1)) != 8 || m_board.NumLibertiesQuiet(q) < 3 || !m_owner.LacksFlags205(q))
        return;
    bool anchored = false;
    for (int x : {at(0, 3), at(1, 3), at(2, 3)})
        if (Holds(m_board, x, m_toPlay))
        {
            // The first own stone found decides: if it is captured, the search ends without an
            // anchor.
            anchored = !m_board.HasBlockFlags(x, PrePassFlag::Captured);
            break;
        }
    if (!anchored)
        return;
    MoveDetail detail;
    // The area is taken from next, the point the move keeps the opponent from, while the stone
    // itself goes to at(2, 1).
    AddPointAreaToDetail(next, detail, false);
    detail.SetFlag(m_opponent);
    AddShapedDetailMove(at(2, 1), detail, MoveReason(motive::BlockFirstLine), 1.0);
}

// Offers up to three kinds of move from an own second-line stone: the solid extension, a jump, and
// one monkey jump. They share one detail, so whatever is added to it counts for each of them. In
// this frame y = 1 is the third line and y = -1 the first.
void ShapeGenerator::GenSecondLine(int q, int s)
{
    const int n = m_board.Size();
    const LocalFrame at(q, s, AwayFromEdge(q, n), n);
    const int m = at(2, 0);
    if (!EmptyAt(m_board, m) || MarkedFor(m, m_toPlay) || EmptyNeighbourCount(m_board, m) < 3
        || m_board.NumNeighbours8(m, m_toPlay) > 1)
        return;
    MoveDetail detail;
    AddPointAreaToDetail(m, detail, true);
    AddNearbyBlocksToDetail(m, detail);
    AddGroupAtToDetail(q, detail, true);
    detail.SetFlag(m_toPlay);

    auto opp = [&](int x, int y) { return Holds(m_board, at(x, y), m_opponent); };
    // True when the opponent has three stones in a row on the third line, one of them over the
    // extension point: x from 0 to 2, 1 to 3, or -1 to 1. The last row counts only if the point
    // behind q is empty.
    const bool above = opp(1, 1)
                       && ((opp(2, 1) && (opp(0, 1) || opp(3, 1)))
                           || (opp(0, 1) && EmptyAt(m_board, at(-1, 0)) && opp(-1, 1)));
    double weight = 1.0;
    const int extension = at(1, 0);
    if ((m_board.NumNeighbours(extension, m_opponent) > 0 || m_board.NumNeighbours(m, m_opponent) > 0)
        && !MakesProtectedLiberty(m_board, m_toPlay, m, extension)
        && (above || m_board.HasBlockFlags(q, PrePassFlag::Unsafe)))
    {
        AddShapedDetailMove(extension, detail, MoveReason(motive::SecondLineExtend, q), 1.0);
        // Once the solid extension is offered, the jump competes with it and starts from this
        // weight instead of 1.0.
        weight = GetParam(ShapeWeights::GenLine2Extend);
    }
    // Under such a wall the jump is not offered at all; the extension above and the monkey jumps
    // below remain possible.
    if (!above)
    {
        if (m_board.NumLibertiesQuiet(q) <= 2)
            weight *= GetParam(ShapeWeights::GenLine2F2);
        if (at.Exists(3, 0) && Holds(m_board, at(0, 1), m_toPlay) && EmptyAt(m_board, at(1, 1)) && opp(2, 1)
            && m_board.IsSingleStoneQuiet(at(2, 1)) && EmptyAt(m_board, at(3, 0)))
            weight *= GetParam(ShapeWeights::GenLine2F3) + 1.0;
        const GoBoardConst& geometry = GoBoardConst::Get(n);
        // m is on the second line of its own edge, so a line number of 1 means it has run into the
        // side edge.
        if (geometry.MinLine(m) == 1)
            weight *= GetParam(ShapeWeights::GenLine2F4);
        // Fewer than three empty neighbours were refused at the start, so this is the case of
        // exactly three.
        if (EmptyNeighbourCount(m_board, m) < 4)
            weight *= GetParam(ShapeWeights::GenLine2F1);
        // With an own stone above the gap and clear space ahead, the move goes one point further;
        // it replaces the shorter jump.
        if (Holds(m_board, at(1, 1), m_toPlay) && EmptyNeighbourCount(m_board, m) == 4 && m_board.IsOnBoard(at(3, 0))
            && m_board.NumEmpty8(at(3, 0)) == 8)
            AddShapedDetailMove(at(3, 0), detail, MoveReason(motive::SecondLine2, q), weight);
        else
            AddShapedDetailMove(m, detail, MoveReason(motive::SecondLine1, q), weight);
    }

    // The monkey jumps along the first line.
    if (!EmptyAt(m_board, at(1, -1)) || !EmptyAt(m_board, at(2, -1)) || m_board.HasBlockFlags(q, PrePassFlag::Unsafe)
        || !at.Exists(3, 0))
        return;
    const int large = at(3, -1);
    // The larger jump is tried first, and its return keeps the small one from being offered as
    // well. Three empty neighbours on the first line means all of them, so neither jump may land
    // in contact with a stone.
    if (at.Exists(4, 0) && EmptyAt(m_board, at(3, 0)) && EmptyAt(m_board, large)
        && EmptyNeighbourCount(m_board, large) >= 3 && !MarkedFor(at(3, 0), m_toPlay) && !MarkedFor(at(4, 0), m_toPlay)
        && !MarkedFor(at(3, 1), m_toPlay))
    {
        AddShapedDetailMove(large, detail, MoveReason(motive::LargeMonkeyJump, q), 1.0);
        return;
    }
    if (EmptyNeighbourCount(m_board, at(2, -1)) >= 3 && !MarkedFor(m, m_toPlay) && !MarkedFor(at(3, 0), m_toPlay)
        && !MarkedFor(at(2, 1), m_toPlay))
        AddShapedDetailMove(at(2, -1), detail, MoveReason(motive::SmallMonkeyJump, q), 1.0);
}

// Tests two separate reasons for the same contact point at(1, 0): a block backed by an own stone
// two lines up, and an attachment to a lone stone. The first does not return, so a point may be
// added under both.
void ShapeGenerator::GenBlockSecondLine(int q, int s)
{
    const int n = m_board.Size();
    const LocalFrame at(q, s, AwayFromEdge(q, n), n);
    const int block = at(1, 0);
    if (EmptyAt(m_board, block) && !MarkedFor(block, m_toPlay) && m_board.IsOnBoard(at(2, 0))
        && m_board.NumEmpty8(at(2, 0)) == 8)
    {
        int anchor = NO_MOVE;
        for (int x : {at(1, 2), at(2, 2), at(3, 2)})
            if (Holds(m_board, x, m_toPlay) && !m_board.HasBlockFlags(x, PrePassFlag::Captured))
            {
                anchor = x;
                break;
            }
        if (anchor != NO_MOVE && !Holds(m_board, at(1, 1), m_toPlay) && m_board.IsOnBoard(at(1, 1))
            && !MakesProtectedLiberty(m_board, m_toPlay, block, at(1, 1)))
        {
            MoveDetail detail;
            AddPointAreaToDetail(block, detail, true);
            AddGroupAtToDetail(anchor, detail, true);
            detail.SetFlag(m_opponent);
            AddShapedDetailMove(block, detail, MoveReason(motive::BlockSecondLine), 1.0);
        }
    }
    // The numbers describe a lone stone in open space: q has eight empty neighbours, block has
    // seven because only q touches it, and the point behind q has three empty direct neighbours
    // for the same reason.
    if (!m_board.IsSingleStoneQuiet(q) || m_board.NumEmpty8(q) != 8 || !EmptyAt(m_board, block)
        || !(Holds(m_board, at(0, 2), m_toPlay) || Holds(m_board, at(1, 2), m_toPlay)) || m_board.NumEmpty8(block) != 7
        || !m_board.IsOnBoard(at(-1, 0)) || EmptyNeighbourCount(m_board, at(-1, 0)) != 3)
        return;
    MoveDetail detail;
    AddPointAreaToDetail(block, detail, true);
    AddGroupAtToDetail(q, detail, true);
    for (int x : {at(0, 2), at(1, 2)})
        if (Holds(m_board, x, m_toPlay) && m_board.HasBlockFlags(x, PrePassFlag::Unsafe))
            AddGroupAtToDetail(x, detail, true);
    AddShapedDetailMove(block, detail, MoveReason(motive::AttachSecondLine), 1.0);
}
