// ShapeGenerator: the territory-boundary moves between black and white positions that touch
// diagonally, and the framework moves that enlarge or reduce a moyo.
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

// (0,0) any, (1,0) Black, (0,1) White, (1,1) empty.
constexpr uint32_t DIAGONAL_CONTACT_CODE = 216;
// A lone stone at (0,0): Black's and White's.
constexpr uint32_t LONE_BLACK_CODE = 254;
constexpr uint32_t LONE_WHITE_CODE = 253;

} // namespace

// Works through each diagonal contact in pattern coordinates, where LocalFrame turns (x, y) into a
// board point for the match's orientation. One match can add several moves: at m, at (2,2), at a
// net point and at the skip point. The steps at m do not depend on who is to play, while the later
// ones take the view of m_toPlay.
void ShapeGenerator::GenTerrBound()
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    CellList matches;
    FindMatches(DIAGONAL_CONTACT_CODE, matches);
    for (uint32_t match : matches)
    {
        const LocalFrame at = LocalFrame::OfMatch(match, n);
        const int black = at(1, 0);
        const int white = at(0, 1);
        const int m = at(1, 1);
        if (m_board.HasBlockFlags(black, PrePassFlag::Captured) || m_board.HasBlockFlags(white, PrePassFlag::Captured)
            || !m_board.HasEmptyNeighbour(m))
            continue;
        // Points beyond the edge count as empty here, so a contact near the edge can still be a
        // boundary; emptyMarked below demands a real point.
        auto emptyIfThere = [&](int x, int y) { return !at.Exists(x, y) || m_board.IsEmpty(at(x, y)); };
        auto emptyMarked = [&](int x, int y, int colour) {
            return at.Exists(x, y) && m_board.IsEmpty(at(x, y)) && MarkedFor(at(x, y), colour);
        };
        // Both points beyond m must be free, neither colour's straight extension may be marked for
        // the other side unless its own stone stands there, and m must not belong to a bamboo
        // joint.
        bool boundary = emptyIfThere(2, 1) && emptyIfThere(1, 2)
                        && !(at.Exists(2, 0) && !Holds(m_board, at(2, 0), BLACK) && MarkedFor(at(2, 0), WHITE))
                        && !(at.Exists(0, 2) && !Holds(m_board, at(0, 2), WHITE) && MarkedFor(at(0, 2), BLACK))
                        && !FindBambooJoint(m_board, m, nullptr);
        // A contact that fails the boundary test still passes when one side's point beyond m is
        // empty and marked for that side.
        if (!boundary && !emptyMarked(2, 1, BLACK) && !emptyMarked(1, 2, WHITE))
            continue;

        // The diagonal block at m.
        if (at.Exists(2, 2) && StoneAt(m_board, at(2, 2)))
        {
            const int k = m_board.GetColour(at(2, 2));
            const int answer = k == BLACK ? at(2, 1) : at(1, 2);
            const int own = k == BLACK ? black : white;
            bool holds = false;
            {
                // Tries the cut at m by the other colour, then k's answer on its own side. The
                // guards are nested so that the reply is taken back before the block, and the
                // board is restored before any move is added.
                BoardMoveGuard block(m_board, MakeMove(m, Opponent(k)));
                if (block.IsLegal())
                {
                    BoardMoveGuard reply(m_board, MakeMove(answer, k));
                    // Liberties are read while both trial stones stand. The answer and the old
                    // stone each need three, so 3 and 2 is a failure; an illegal move at either
                    // step also leaves holds false.
                    holds = reply.IsLegal() && m_board.NumLibertiesQuiet(answer) >= 3
                            && m_board.NumLibertiesQuiet(own) >= 3;
                }
            }
            if (holds)
            {
                MoveDetail detail;
                detail.first.Add(m);
                detail.first.Add(answer);
                detail.SetFlag(Opponent(k));
                AddShapedDetailMove(m, detail, MoveReason(motive::TerrBound2, black, white), 1.0);
            }
        }
        else
        {
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            AddNearbyBlocksToDetail(m, detail);
            for (int x : {black, white})
                if (GroupOf(x))
                {
                    AddGroupReachAtToDetail(x, m, detail);
                    AddGroupAtToDetail(x, detail, true);
                }
            // A detail that no group has flagged would belong to neither colour, so it is given to
            // the opponent. The motive below is TerrBoundDS only when both flags ended up set.
            if (!detail.blackFlag && !detail.whiteFlag)
                detail.SetFlag(m_opponent);
            const int motiveId = detail.blackFlag && detail.whiteFlag ? motive::TerrBoundDS : motive::TerrBound1;
            AddShapedDetailMove(m, detail, MoveReason(motiveId, black, white), 1.0);
        }

        // The knight's move and the net that close the boundary.
        const bool blackSide = m_toPlay == BLACK;
        const int ownStone = blackSide ? black : white;
        // The side to play needs an empty point straight beyond its stone and at least four
        // liberties. EmptyAt is used because (2,0) or (0,2) may be off the board.
        const bool roomy = blackSide ? EmptyAt(m_board, at(2, 0)) && m_board.NumLibertiesQuiet(black) >= 4
                                     : EmptyAt(m_board, at(0, 2)) && m_board.NumLibertiesQuiet(white) >= 4;
        if (at.Exists(3, 3) && roomy)
        {
            const int k = at(2, 2);
            MoveDetail detail;
            AddGroupReachAtToDetail(black, k, detail);
            AddGroupReachAtToDetail(white, k, detail);
            AddGroupAtToDetail(black, detail, true);
            AddGroupAtToDetail(white, detail, true);
            const MoveReason keima(motive::TerrBoundKeima, black, white);
            // The knight's move is left out when the point between it and the own stone is already
            // marked for the side to play.
            if (IsOpenPoint(k) && !(blackSide ? MarkedFor(at(2, 1), BLACK) : MarkedFor(at(1, 2), WHITE)))
                AddShapedDetailMove(k, detail, keima, GetParam(ShapeWeights::GenTerrBoundKeimaReducer));
            auto strong = [&](int x) { return Holds(m_board, x, m_toPlay) && m_board.NumLibertiesQuiet(x) >= 4; };
            const MoveReason net(motive::TerrBoundNet, black, white);
            // Black nets White's stone at (0,1) from (1,2), but only with a black block of four or
            // more liberties waiting at (-1,2) or (-1,3). The white case below is the same with x
            // and y exchanged.
            if (blackSide && at.Exists(-1, 3) && IsOpenPoint(at(1, 2)) && (strong(at(-1, 2)) || strong(at(-1, 3))))
                AddShapedDetailMove(at(1, 2), detail, net, 1.0);
            if (!blackSide && at.Exists(3, -1) && IsOpenPoint(at(2, 1)) && (strong(at(2, -1)) || strong(at(3, -1))))
                AddShapedDetailMove(at(2, 1), detail, net, 1.0);
        }

        // The skip along the boundary.
        if (!at.Exists(2, 2) || !IsOpenPoint(at(2, 2)))
            continue;
        // The skip lies two points from the own stone with m between them: (1,0) to (1,2) for
        // Black, (0,1) to (2,1) for White.
        const int skip = blackSide ? at(1, 2) : at(2, 1);
        const bool open = blackSide ? EmptyAt(m_board, at(0, 2)) && !Holds(m_board, at(2, 0), WHITE)
                                    : EmptyAt(m_board, at(2, 0)) && !Holds(m_board, at(0, 2), BLACK);
        if (!open || !IsOpenPoint(skip) || m_board.NumLibertiesQuiet(ownStone) < 5 || geometry.MinLine(ownStone) > 5
            || geometry.MinLine(at(0, 0)) != geometry.MinLine(ownStone) + 1)
            continue;
        MoveDetail detail;
        AddGroupReachAtToDetail(black, skip, detail);
        AddGroupReachAtToDetail(white, skip, detail);
        detail.SetFlag(m_toPlay);
        AddShapedDetailMove(skip, detail, MoveReason(motive::TerrBoundSkip, black, white), 1.0);
    }
}

// Judges p by its eight neighbours: those without a group count as free, those inside a group's
// area count for its colour. The owner is set to the colour with more area even when the answer is
// false, and keeps the caller's value on a tie.
bool ShapeGenerator::IsFrameworkPoint(int p, int& owner)
{
    if (!m_board.IsOnBoard(p))
        return false;
    GroupTable& groups = m_owner.Groups();
    int free = 0;
    int inArea[4] = {0, 0, 0, 0};
    for (const uint16_t* q = GoBoardConst::Get(m_board.Size()).neighbours8[p]; *q; ++q)
    {
        // The colour is checked before it is used as an index into inArea.
        const GroupRecord* group = groups.GroupAt(*q);
        if (!group)
            ++free;
        else if (group->area.Contains(*q) && (group->colour == BLACK || group->colour == WHITE))
            ++inArea[group->colour];
    }
    if (inArea[BLACK] > inArea[WHITE])
        owner = BLACK;
    else if (inArea[WHITE] > inArea[BLACK])
        owner = WHITE;
    // Three free neighbours and three of one colour's area pass, but a single neighbour in the
    // other colour's area spoils it: 4 free, 3 black and 1 white fail.
    return free >= 3
           && ((inArea[BLACK] >= 3 && inArea[WHITE] == 0) || (inArea[WHITE] >= 3 && inArea[BLACK] == 0));
}

// Adds framework moves in two passes. The first matches a lone stone facing an enemy stone on any
// board size; the second collects open points beside one colour's area and plays the middle of
// each connected region.
void ShapeGenerator::GenExpandMoyo()
{
    const int n = m_board.Size();
    const GoBoardConst& geometry = GoBoardConst::Get(n);
    CellList matches;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        FindMatches(c == BLACK ? LONE_BLACK_CODE : LONE_WHITE_CODE, matches);
        for (uint32_t match : matches)
        {
            const LocalFrame at = LocalFrame::OfMatch(match, n);
            // These four corners put the whole 5 x 5 square around (1,1) on the board, so the
            // points read below need no further check.
            if (!at.Exists(3, -1) || !at.Exists(3, 3) || !at.Exists(-1, -1) || !at.Exists(-1, 3))
                continue;
            const int m = at(1, 2);
            // Here m is a knight's move from the lone stone and two points from the enemy stone at
            // (-1,2). The flag tests come after Holds because they require a stone on the point.
            if (!EmptyAt(m_board, at(2, 0)) || geometry.MinLine(m) < 4 || !IsOpenArea(m) || !Holds(m_board, at(-1, 2), o)
                || m_board.HasBlockFlags(at(0, 0), PrePassFlag::Captured)
                || m_board.HasBlockFlags(at(-1, 2), PrePassFlag::Captured)
                || !(MarkedFor(at(1, 0), c) || MarkedFor(at(1, -1), c)))
                continue;
            MoveDetail detail;
            AddPointAreaToDetail(m, detail, false);
            AddGroupReachAtToDetail(at(0, 0), m, detail);
            AddGroupReachAtToDetail(at(-1, 2), m, detail);
            // The same point serves both sides: it expands when the lone stone belongs to the side
            // to play and reduces when it is the opponent's.
            AddShapedDetailMove(m, detail,
                                MoveReason(c == m_toPlay ? motive::MoyoExpand1 : motive::MoyoReduce1, at(0, 0), at(-1, 2)),
                                1.0);
        }
    }

    if (n < 13)
        return;
    PointSet framework;
    PointSet reduce;
    // Keeps to the middle of the board: rows and columns 4 to 16 on 19 x 19, 4 to 10 on 13 x 13.
    for (int row = 4; row <= n - 3; ++row)
        for (int column = 4; column <= n - 3; ++column)
        {
            const int p = MakePoint(column, row);
            int owner = EMPTY;
            if (IsOpenArea(p) && IsFrameworkPoint(p, owner))
            {
                framework.Add(p);
                // IsFrameworkPoint has just returned true, so owner is a real colour and a
                // mismatch means the opponent's framework.
                if (owner != m_toPlay)
                    reduce.Add(p);
            }
        }
    while (framework.NotEmpty())
    {
        PointSet component;
        // Each connected region yields one move. The loop ends only because extraction takes the
        // component out of framework.
        framework.ExtractComponent(framework.First(), n, component);
        const int centre = component.CentreMost();
        MoveDetail detail;
        AddPointAreaToDetail(centre, detail, false);
        // Only the first neighbour that has a group contributes its reach.
        for (const uint16_t* q = geometry.neighbours8[centre]; *q; ++q)
            if (GroupRecord* group = GroupOf(*q))
            {
                AddGroupReachToDetail(*group, centre, detail);
                break;
            }
        // Regions are joined without regard to owner, so the centre point alone decides between
        // reducing and expanding.
        const MoveReason reason(reduce.Contains(centre) ? motive::MoyoReduce2 : motive::MoyoExpand2);
        AddMoveWithShapeCheck(centre, 0.0, reason, &detail, WeightValue(Own(centre), 1.0, reason), true);
    }
}
