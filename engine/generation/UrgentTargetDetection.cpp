// The detection steps of the evaluation driver: cutting points around weak blocks, clusters
// of weak blocks, cuts between two weak blocks, connection key points and one-point cuts.
// Each hands its candidate target lists to MarkUrgentTargets or marks a point itself.
#include "engine/analysis/PositionEvaluator.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PointTests.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/StaticCapture.h"

using namespace gen;

namespace {

bool MayBeTarget(const GoBoard& board, int block)
{
    return board.LacksBlockFlags(block, PrePassFlag::NotTarget);
}

// The blocks of colour with at most maxLiberties next to p that may be targets, appended
// to out unless already in it.
void AddNeighbourTargets(const GoBoard& board, int p, int colour, int maxLiberties, CellList& out)
{
    // The array holds up to four blocks, one for each direct neighbour of p, and the zero that
    // ends the list; the loop relies on that zero instead of a count.
    int blocks[5];
    board.NeighbourBlocksMaxLib(p, colour, maxLiberties, blocks);
    for (int i = 0; blocks[i] != 0; ++i)
        if (MayBeTarget(board, blocks[i]) && !out.Includes(static_cast<uint32_t>(blocks[i])))
            out.Append(static_cast<uint32_t>(blocks[i]));
}

CellList Sorted(const CellList& list)
{
    // The copy leaves the caller's list in its own order, which DetectTwoBlockCuts still reads by
    // position through Nth.
    CellList out(list);
    out.SortUnique();
    return out;
}

// The blocks with a stone in the area, each once.
CellList BlocksOfArea(const GoBoard& board, const PointSet& area)
{
    CellList blocks;
    board.BlocksInSet(area, blocks);
    return blocks;
}

// Reads the cut at L, a liberty of two weak neighbours of B.
bool CutWorks(MivoBoard& board, int block, int cut, int o)
{
    // o is the colour of the weak neighbours and c that of block, which makes the cut. No stone is
    // placed here: the result is worked out from liberty counts on the current position.
    const int c = Opponent(o);
    int neighbours[5];
    board.NeighbourBlocksMaxLib(cut, o, 3, neighbours);
    PointSet others;
    bool otherNextToCut = false;
    bool hasThree = false;
    bool hasAtari = false;
    bool atariNextToCut = false;
    PointSet atariBlocks;
    for (int i = 0; neighbours[i] != 0; ++i)
    {
        const int n = neighbours[i];
        if (board.NumLiberties(n) == 2)
        {
            // After the cut a two-liberty neighbour has just this liberty left. If two neighbours
            // have the same one, a single o move there joins them, so the cut fails. With
            // liberties {cut, x} and {cut, y} both x and y are recorded; with {cut, x} twice the
            // second x ends the reading.
            const int other = board.OtherLiberty(n, cut);
            if (others.Contains(other))
                return false;
            others.Add(other);
            otherNextToCut = otherNextToCut || IsDirectDirection(other - cut);
        }
        else if (board.NumLiberties(n) == 3)
            hasThree = true;
        // Stones of c in atari beside a weak neighbour give o a capture as an answer to the cut.
        // The block that the cut starts from is left out of this test.
        NeighbourBlockList inAtari;
        board.AdjacentBlocksMaxLib(n, 1, inAtari);
        for (int k = 0; k < inAtari.count; ++k)
        {
            const int atari = inAtari.anchors[k];
            if (board.InSameBlock(atari, block) || board.GetColour(atari) != c)
                continue;
            // An atari block that touches two or more of the neighbours joins them when it is
            // captured, so the cut gains nothing. Touching a single neighbour only sets hasAtari
            // for the verdict at the end.
            int touched = 0;
            for (int j = 0; neighbours[j] != 0; ++j)
                touched += board.AreAdjacentBlocks(atari, neighbours[j]) ? 1 : 0;
            if (touched >= 2)
                return false;
            hasAtari = true;
            atariNextToCut = atariNextToCut || IsDirectDirection(board.TheLiberty(atari) - cut);
        }
    }
    // A capture available to o is tolerated only when no neighbour has three liberties, because
    // such a neighbour still has two after the cut.
    if (hasAtari)
        return !hasThree;
    // Without a three-liberty neighbour the cut leaves the weak neighbours at most one liberty
    // each, and it works. With one, it fails if a two-liberty neighbour's other liberty lies
    // directly beside the cut, where the answer also takes a liberty from the cutting stone.
    return !hasThree || !(otherNextToCut || atariNextToCut);
}

// c is the cutting colour and o the colour being cut. NumNeighbours counts stones, so two stones
// of one block pass this test; DetectWeakBlockCuts makes sure that two different weak blocks share
// the point. At least one o neighbour must have two liberties or fewer.
bool IsCutCandidate(MivoBoard& board, int liberty, int c, int o)
{
    return board.NumNeighbours(liberty, o) >= 2 && !IsProtectedLiberty(board, o, liberty)
           && board.IsNotSelfAtari(liberty, c) && board.HasNeighbourBlockMaxLib(liberty, o, 2);
}

} // namespace

void DetectWeakBlockCuts(MivoBoard& board, PositionEvaluator& evaluator, int)
{
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (uint32_t word : BlocksOfArea(board, evaluator.Region().area))
    {
        const int block = static_cast<int>(word);
        const int c = board.GetColour(block);
        const int o = Opponent(c);
        if (board.HasBlockFlags(block, PrePassFlag::Captured))
            continue;
        // A block with either flag is normally skipped. The exception needs all three conditions:
        // its colour is to play, it has both flags, and at least four adjacent blocks have two
        // liberties or fewer.
        if (board.HasBlockFlags(block, PrePassFlag::Open | 0x10)
            && !(c == board.GetToPlay() && board.HasAllBlockFlags(block, PrePassFlag::Open | 0x10)
                 && board.NumAdjacentBlocksMaxLib(block, 2) >= 4))
            continue;
        NeighbourBlockList adjacent;
        board.AdjacentBlocks(block, adjacent);
        // The set is fresh for each block, so a point counts as shared only between weak
        // neighbours of the same block.
        PointSet noted;
        for (int i = 0; i < adjacent.count; ++i)
        {
            const int weak = adjacent.anchors[i];
            const int liberties = board.NumLiberties(weak);
            if (board.HasBlockFlags(weak, PrePassFlag::Open | 0x10))
                continue;
            // Weak means exactly two liberties, or three for a single stone on the second line
            // with no protected liberty. A neighbour already in atari is not taken, since it needs
            // no cut.
            if (!(liberties == 2
                  || (liberties == 3 && board.IsSingleStone(weak) && geometry.MinLine(weak) == 2
                      && HasNoProtectedLiberty(board, weak))))
                continue;
            CellList weakLiberties;
            board.GetLiberties(weak, weakLiberties);
            for (uint32_t l : weakLiberties)
            {
                const int cut = static_cast<int>(l);
                if (!IsCutCandidate(board, cut, c, o))
                    continue;
                // The first weak neighbour to reach a liberty only records it; the cut is read
                // when another one reaches it again. With liberties {p, q} and {p, r}, p is read
                // at the second block, while q and r are only recorded.
                if (!noted.Contains(cut))
                {
                    noted.Add(cut);
                    continue;
                }
                if (!CutWorks(board, block, cut, o))
                    continue;
                CellList targets;
                AddNeighbourTargets(board, cut, o, 3, targets);
                FlagTargetBlocks(board, evaluator, targets);
                // The targets are flagged for either colour, but the point itself is marked only
                // if the cutting colour is to play and its block is not in atari, as it would
                // otherwise have to be saved first.
                if (c == board.GetToPlay() && !board.InAtari(block))
                {
                    board.SetStateBits(cut, UrgentPointMark);
                    SetPointTargets(board, cut, targets, NO_MOVE);
                }
            }
        }
    }
}

void DetectWeakClusters(MivoBoard& board, PositionEvaluator& evaluator, int effort)
{
    for (uint32_t word : BlocksOfArea(board, evaluator.Region().area))
    {
        const int block = static_cast<int>(word);
        const int o = Opponent(board.GetColour(block));
        if (board.NumLiberties(block) >= 3 || board.NumAdjacentBlocksMaxLib(block, 3) < 2)
            continue;
        bool openLiberty = false;
        // A liberty has four neighbours at most and one of them is a stone of the block, so three
        // empty ones mean that no other stone touches it. Extending there can take the block from
        // two liberties to as many as four.
        board.ForEachLiberty(block, [&](int lib) { openLiberty = openLiberty || board.NumNeighbours(lib, EMPTY) == 3; });
        if (!openLiberty)
            continue;
        CellList targets;
        NeighbourBlockList adjacent;
        board.AdjacentBlocksMaxLib(block, 3, adjacent);
        for (int i = 0; i < adjacent.count; ++i)
            if (MayBeTarget(board, adjacent.anchors[i]))
                targets.Append(static_cast<uint32_t>(adjacent.anchors[i]));
        if (targets.Length() < 2)
            continue;
        // The loop runs over a copy because AddNeighbourTargets appends to targets meanwhile. This
        // also limits the cluster to one step: blocks found through a liberty of the first targets
        // do not have their own liberties followed.
        const CellList first(targets);
        for (uint32_t t : first)
            board.ForEachLiberty(static_cast<int>(t), [&](int lib) {
                if (!IsProtectedLiberty(board, o, lib))
                    AddNeighbourTargets(board, lib, o, 3, targets);
            });
        MarkUrgentTargets(board, evaluator, targets, effort, NO_MOVE, NO_MOVE, false);
    }
}

void DetectTwoBlockCuts(MivoBoard& board, PositionEvaluator& evaluator, int effort)
{
    PointSet notedBlocks;
    PointSet notedPoints;
    PointSet setAside;
    const PointSet area = PointSet::Intersection(evaluator.Region().area, board.EmptyPoints());
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        const int p = *it;
        if (board.NumNeighbours(p, EITHER_COLOUR) < 2 || board.GetStateBits(p, UrgentPointMark))
            continue;
        for (int c : {BLACK, WHITE})
        {
            const int o = Opponent(c);
            if (board.NumNeighbours(p, c) < 2)
                continue;
            CellList weak;
            // One neighbour with three liberties or fewer is enough to admit those with four as
            // well. Counts of 3 and 4 give both blocks, 4 and 4 give none.
            if (board.HasNeighbourBlockMaxLib(p, c, 3))
                board.GetNeighbourBlocksMaxLib(p, c, 4, weak);
            CellList open;
            for (uint32_t w : weak)
            {
                CellList moves;
                // A block that can be captured outright needs no cut, so only blocks that survive
                // the capture reading stay in open.
                if (MayBeTarget(board, static_cast<int>(w)) && !BlockCanBeCaptured(board, static_cast<int>(w), o, moves))
                    open.Append(w);
            }
            if (open.IsEmpty())
                continue;
            const int first = static_cast<int>(open.Nth(1));
            // Two blocks with two common liberties are connected: after a cut at one, c joins them
            // at the other. Nth counts from 1.
            if (open.Length() == 2 && board.HaveTwoCommonLiberties(first, static_cast<int>(open.Nth(2))))
                continue;
            if (open.Length() >= 2)
            {
                const int second = static_cast<int>(open.Nth(2));
                // An o block in atari that touches both of the first two blocks lets c connect
                // them by capturing it.
                bool sharedAtari = false;
                NeighbourBlockList firstAtari;
                board.AdjacentBlocksMaxLib(first, 1, firstAtari);
                for (int i = 0; i < firstAtari.count; ++i)
                    sharedAtari = sharedAtari
                                  || (!board.IsSingleStoneQuiet(firstAtari.anchors[i])
                                      && board.AreAdjacentBlocks(firstAtari.anchors[i], second));
                if (sharedAtari)
                    continue;
            }
            bool stands = false;
            {
                // The guard puts the o stone on p just for this scope. The stone must be legal,
                // still on the board and not statically captured; the guard takes it back before
                // MarkUrgentTargets sees the position.
                BoardMoveGuard cutStone(board, MakeMove(p, o));
                stands = cutStone.IsLegal() && board.IsOccupied(p)
                         && StaticCaptureStatus(board, p, o, 4, false) != STATUS_CAPTURED;
            }
            if (!stands)
                continue;
            for (uint32_t w : open)
                notedBlocks.Add(static_cast<int>(w));
            notedPoints.Add(p);
            // A cut at a point protected for c is not marked alone. It is kept for the second
            // pass, where it can still count together with another cut.
            if (IsProtectedLiberty(board, c, p))
                setAside.Add(p);
            else
                MarkUrgentTargets(board, evaluator, Sorted(open), effort, NO_MOVE, NO_MOVE, false);
        }
    }
    // The second pass joins single cuts around one block. If A is cut from B at p and from C at q,
    // A has two noted liberties and the targets become A, B and C. At least one of the points must
    // not have been set aside.
    for (PointSetIterator it(notedBlocks); it.NotDone(); ++it)
    {
        const int block = *it;
        if (!StoneAt(board, block))
            continue;
        PointSet shared;
        board.AddLibertiesToSet(block, shared);
        shared &= notedPoints;
        if (shared.Count() < 2)
            continue;
        CellList targets(static_cast<uint32_t>(block));
        bool notAside = false;
        for (PointSetIterator l(shared); l.NotDone(); ++l)
        {
            notAside = notAside || !setAside.Contains(*l);
            int blocks[5];
            board.NeighbourBlocks(*l, board.GetColour(block), blocks);
            for (int i = 0; blocks[i] != 0; ++i)
                if (notedBlocks.Contains(blocks[i]) && !targets.Includes(static_cast<uint32_t>(blocks[i])))
                    targets.Append(static_cast<uint32_t>(blocks[i]));
        }
        // With fewer than three blocks there is no combination beyond the pair that the first pass
        // dealt with.
        if (targets.Length() >= 3 && notAside)
            MarkUrgentTargets(board, evaluator, Sorted(targets), effort, NO_MOVE, NO_MOVE, false);
    }
}

void DetectConnectionTargets(MivoBoard& board, PositionEvaluator& evaluator, int effort)
{
    PointSet keyPoints;
    board.ConnectionKeyPoints(evaluator.Region().area, keyPoints);
    for (PointSetIterator it(keyPoints); it.NotDone(); ++it)
        for (int c : {BLACK, WHITE})
        {
            CellList targets;
            // Blocks are gathered around the empty neighbours of the key point, not around the
            // point itself. A block reached through several of them is listed once, so two targets
            // are two different blocks.
            for (int d : DIRECT_STEPS)
                if (EmptyAt(board, *it + d))
                    AddNeighbourTargets(board, *it + d, c, 3, targets);
            if (targets.Length() >= 2)
                MarkUrgentTargets(board, evaluator, targets, effort, NO_MOVE, NO_MOVE, false);
        }
}

void DetectOnePointCuts(MivoBoard& board, PositionEvaluator& evaluator, int effort)
{
    const PointSet area = PointSet::Intersection(evaluator.Region().area, board.EmptyPoints());
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        const int p = *it;
        if (board.NumNeighbours(p, EMPTY) != 1)
            continue;
        const int e = board.Masks().FirstEmptyNeighbour(p);
        for (int c : {BLACK, WHITE})
        {
            const int o = Opponent(c);
            // 2 * p - e is the point opposite e: if e is p + 1, it is p - 1. It must hold the one
            // c stone, with o stones on the other two sides. These belong to two blocks with three
            // or four liberties each, at least one having three.
            if (board.NumNeighbours(p, c) != 1 || !Holds(board, 2 * p - e, c) || board.NumNeighbours(p, o) != 2
                || board.HasNeighbourBlockMaxLib(p, o, 2) || board.NumNeighbourBlocksMaxLib(p, o, 4) != 2
                || !board.HasNeighbourBlockMaxLib(p, o, 3) || board.NumLiberties(2 * p - e) < 3)
                continue;
            CellList targets;
            {
                MoveGuard cut(board, MakeMove(p, c));
                if (!cut.IsLegal())
                    continue;
                // Once c has cut at p, o answers at e. Three o blocks around p then mean that the
                // answer joined neither of the two cut blocks; a count of two would mean it
                // connected to one of them.
                MoveGuard answer(board, MakeMove(e, o));
                if (!answer.IsLegal() || board.NumNeighbourBlocks(p, o) != 3)
                    continue;
                AddNeighbourTargets(board, p, o, POINT_ARRAY_SIZE, targets);
                if (targets.Length() != 3)
                    continue;
                // This call must stay inside the scope, as it needs both moves on the board. The
                // guards then undo them in reverse order, the answer before the cut.
                MarkUrgentTargets(board, evaluator, targets, effort, e, p, true);
            }
            if (!board.GetStateBits(p, UrgentPointMark))
                continue;
            // With both moves taken back, a target that was only the stone at e no longer exists,
            // so just the blocks still standing are flagged.
            CellList standing;
            for (uint32_t t : targets)
                if (StoneAt(board, static_cast<int>(t)))
                    standing.Append(t);
            FlagTargetBlocks(board, evaluator, standing);
        }
    }
}
