// Static capture reading and the small capture tests.
#include "engine/tactics/StaticCapture.h"

#include <algorithm>

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureMode.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"

namespace {

// ReadLadder sets its ladder flag once the principal line has at least this many moves, so a line
// of 9 moves is still a plain capture and one of 10 counts as a ladder.
constexpr int LADDER_MOVES = 10;

// MinLine counts from 1 at the edge: the callers compare with 1 for a first-line point and with 3
// for a stone that stands high enough to run.
int OnLine(int p)
{
    return CurrentBoardConst()->MinLine(p);
}

// The list ends with a zero entry, which is why the loops over it stop at *n == 0 and need no
// count.
const uint16_t* Neighbours(int p)
{
    return CurrentBoardConst()->neighbours4[p];
}

// The adjacent blocks of the block at p with at most n liberties, as anchors.
void AdjacentMaxLib(GoBoard& board, int p, int n, NeighbourBlockList& out)
{
    board.AdjacentBlocksMaxLib(p, n, out);
}

// Looks for one liberty of the block at p where its owner joins another of its blocks and comes
// out with at least k + 2 liberties. With k = 2 the joined block needs 4. A move that captures is
// passed over, so the gain must come from the connection itself.
bool HasConnectingEscape(GoBoard& board, int p, int k)
{
    const int c = board.GetColour(p);
    CellList liberties;
    board.GetLiberties(p, liberties);
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        // x is a liberty of the block at p, so that block is always one of the neighbours counted
        // here; a count of 2 means there is a second block to join.
        if (board.NumNeighbourBlocks(x, c) < 2 || !IsProtectedLiberty(board, c, x))
            continue;
        bool captures = false;
        if (board.LibertiesAfterMove(x, c, k + 2, &captures) >= k + 2 && !captures)
            return true;
    }
    return false;
}

// Judges a block in atari by what its side has left. A block of several stones passes when its
// last liberty also touches another block of its colour. A single stone is taken on the board
// first, and passes when its side, playing back on the same point, would have at least 4
// liberties.
bool IsCapturableHunter(GoBoard& board, int a)
{
    if (!board.IsOccupied(a) || !board.InAtari(a))
        return false;
    const int colour = board.GetColour(a);
    const int lib = board.TheLiberty(a);
    if (!board.IsSingleStone(a))
        return board.NumNeighbourBlocks(lib, colour) >= 2;
    const int taker = Opponent(colour);
    // The capture has to stand on the board while the next count is made, because point a is empty
    // only after it. The guard takes the move back on every return.
    BoardMoveGuard take(board, MakeMove(lib, taker));
    if (!take.IsLegal())
        return false;
    return board.LibertiesAfterMove(a, colour, 3) >= 4;
}

// Decides from the empty points around a single stone whether it has room to run. With four empty
// neighbours it passes if all four have two or more empty neighbours, or if three have and the
// stone is on the third line or higher. With three, each of them must itself have three.
bool IsOpenSingleStone(GoBoard& board, int p)
{
    if (!board.IsSingleStone(p))
        return false;
    const int empty = board.NumNeighbours(p, EMPTY);
    if (empty < 3)
        return false;
    if (empty == 3)
    {
        // Only the stone's own liberties are room to run: a hunter next to it with three
        // liberties of its own is no way out.
        int open = 0;
        // One neighbour of each such point is the stone itself, so 3 empty neighbours is the
        // highest count possible. A first-line stone therefore fails: the points beside it on the
        // edge have just two neighbours other than the stone.
        for (const uint16_t* n = Neighbours(p); *n; ++n)
            open += board.IsEmpty(*n) && board.NumNeighbours(*n, EMPTY) == 3 ? 1 : 0;
        return open >= 3;
    }
    int roomy = 0;
    for (const uint16_t* n = Neighbours(p); *n; ++n)
        roomy += board.NumNeighbours(*n, EMPTY) >= 2 ? 1 : 0;
    if (roomy >= 4)
        return true;
    if (roomy < 3)
        return false;
    return OnLine(p) >= 3;
}

// Tells whether a hunter next to the block is too weak for the capture to be claimed without
// reading. Below three liberties, having any adjacent block with n or fewer is enough. From three
// on, such a hunter must be in atari or lack a connecting escape.
bool HunterInDanger(GoBoard& board, int p, int n)
{
    NeighbourBlockList hunters;
    AdjacentMaxLib(board, p, n, hunters);
    if (n < 3)
        return hunters.count > 0;
    for (int i = 0; i < hunters.count; ++i)
    {
        const int h = hunters.anchors[i];
        if (board.InAtari(h) || !HasConnectingEscape(board, h, n))
            return true;
    }
    return false;
}

// Makes the same test for the attacker's blocks that touch the liberty x, whether or not they
// touch the block itself. It has no shortcut for small n, so a hunter of two liberties that can
// connect out passes here.
bool LibertyHunterInDanger(GoBoard& board, int x, int attacker, int n)
{
    int blocks[5];
    const int count = board.NeighbourBlocksMaxLib(x, attacker, n, blocks);
    for (int i = 0; i < count; ++i)
        if (board.InAtari(blocks[i]) || !HasConnectingEscape(board, blocks[i], n))
            return true;
    return false;
}

// Whether the attacker's stones along the edge from x keep the block from running there.
bool EdgeIsClosed(GoBoard& board, int x, int colour, int attacker)
{
    for (EdgeDirections d(x); d.NotDone(); ++d)
    {
        const int step = *d;
        if (step == 0)
            continue;
        const int up = CurrentBoardConst()->TowardsCentre(x);
        // Near a corner the step towards the centre can be diagonal; taking away the step along
        // the edge leaves the one straight off it. Points are numbered 20 to a row, so a centre
        // step of 21 with an edge step of 1 gives 20.
        const int inward = IsDirectDirection(up) ? up : (IsDirectDirection(up - step) ? up - step : up);
        const int near = x + step;
        board.Touch(near);
        // With an own stone right above the empty edge point, this side passes without the tests
        // for distance and guard below.
        if (board.IsOnBoard(near) && board.IsEmpty(near) && board.GetColour(near + inward) == colour)
            continue;
        // The three points along the edge must exist before their colours are read, and an edge
        // too short for them counts as not closed.
        if (!IsOnBoardAfterSteps(x, 3, step))
            return false;
        for (int k = 1; k <= 3; ++k)
            if (board.GetColour(x + k * step) == colour)
                return false;
        // The guard is the point diagonally off the edge from x, in the direction of the run. It
        // must hold an attacker stone whose block has at least three liberties, or the block could
        // press past it.
        const int guard = near + inward;
        board.Touch(guard);
        if (board.GetColour(guard) != attacker || !board.HasAtLeastLiberties(guard, 3))
            return false;
    }
    return true;
}

// Decides without playing a move whether the block gains nothing by extending at its liberty x,
// where n is the block's liberty count. It finds the point r beyond x from which the attacker
// would block, then checks that x is hemmed in, joins no other block of the owner, and that the
// attackers there and a stone at r are strong enough.
bool LibertyIsClosed(GoBoard& board, int block, int n, int x)
{
    const int c = board.GetColour(block);
    const int a = Opponent(c);
    board.Touch(x);
    const int empty = board.NumNeighbours(x, EMPTY);
    if (empty >= 3)
        return false;
    int r = NO_MOVE;
    if (empty == 1)
        r = board.Masks().FirstEmptyNeighbour(x);
    else if (empty == 2)
    {
        int candidates[2];
        int k = 0;
        for (NibbleIterator it(x, board.Masks().DirectNibble(x, EMPTY)); it.NotDone(); ++it)
            candidates[k++] = *it;
        const bool firstNext = board.IsAdjacentToBlock(candidates[0], block);
        // If just one of the two empty points is already next to the block, the other is the way
        // out and becomes r. If both are, extending opens nothing new and r stays NO_MOVE. If
        // neither is, the extension has two ways out and x is open.
        const bool secondNext = board.IsAdjacentToBlock(candidates[1], block);
        if (!firstNext && !secondNext)
            return false;
        if (firstNext != secondNext)
            r = firstNext ? candidates[1] : candidates[0];
    }
    // Without an attacker stone beside x, the edge has to do the closing, so x must be on the
    // first line.
    if (board.NumNeighbours(x, a) == 0)
    {
        if (OnLine(x) > 1)
            return false;
        if (CurrentBoardConst()->MaxLine(x) == 2 || CurrentBoardConst()->InCornerRegion(x))
        {
            // On a first-line point next to the corner, the result hangs on the count alone: the
            // block must have exactly two liberties and the other must be adjacent to x.
            if (CurrentBoardConst()->MaxLine(x) == 2)
                return n == 2 && IsAdjacent(board.OtherLiberty(block, x), x);
        }
        if (!EdgeIsClosed(board, x, c, a))
            return false;
    }
    // The block itself touches x, so a second neighbour block of its colour means that extending
    // there connects.
    if (board.NumNeighbourBlocks(x, c) >= 2)
        return false;
    if (LibertyHunterInDanger(board, x, a, n))
        return false;
    if (r == NO_MOVE)
        return true;
    if (board.NumNeighbours(r, EMPTY) > n)
        return true;
    // The blocking stone at r needs more than n + 1 liberties when the empty points around it do
    // not already exceed n. For n = 2, three empty neighbours settle it above; otherwise the stone
    // must come to at least 4.
    return board.LibertiesAfterMove(r, a, n + 1) > n + 1;
}

// Claims a capture from the position alone: the block has at most three liberties, no adjacent
// hunter is in danger, and every liberty is closed. One open liberty is enough to refuse, and the
// refusal says nothing about whether the block lives.
bool CaptureByApproach(GoBoard& board, int p, int n)
{
    if (n >= 4 || HunterInDanger(board, p, n))
        return false;
    CellList liberties;
    board.GetLiberties(p, liberties);
    for (uint32_t x : liberties)
        if (!LibertyIsClosed(board, p, n, static_cast<int>(x)))
            return false;
    return true;
}

// Warns that a hunter may lose the race against the block, in which case StaticCaptureRead does
// not try CaptureByApproach. A hunter counts as short when its liberties are at most n plus those
// it shares with the block, and none of them has three empty neighbours.
bool HunterShortInRace(GoBoard& board, int p, int n)
{
    NeighbourBlockList hunters;
    AdjacentMaxLib(board, p, 2 * n, hunters);
    for (int i = 0; i < hunters.count; ++i)
    {
        const int h = hunters.anchors[i];
        const int shared = board.NumCommonLiberties(h, p);
        // This ends the whole test, not just the look at this hunter: for a block of one or two
        // liberties, the first hunter met that shares fewer than two liberties with it gives
        // false.
        if (shared < 2 && n < 3)
            return false;
        // With n = 3 and one shared liberty, a hunter of five liberties is passed over and one of
        // four is looked at.
        if (board.NumLiberties(h) > n + shared)
            continue;
        CellList liberties;
        board.GetLiberties(h, liberties);
        bool roomy = false;
        for (uint32_t x : liberties)
            roomy = roomy || board.NumNeighbours(static_cast<int>(x), EMPTY) >= 3;
        if (!roomy)
            return true;
    }
    return false;
}

// The running shape around s, with u1 and u2 its two empty neighbours in the order given.
bool RunningShape(GoBoard& board, int s, int u1, int u2)
{
    const bool u2Open = board.NumNeighbours(u2, EMPTY) == 3;
    // The shape is read in its own axes, with s at (0, 0). The x axis points to the neighbour that
    // has three empty neighbours, u2 if it qualifies, and the y axis to the other, so one set of
    // coordinates serves every rotation and reflection.
    const int xStep = (u2Open ? u2 : u1) - s;
    const int yStep = (u2Open ? u1 : u2) - s;
    auto at = [&](int x, int y) { return s + x * xStep + y * yStep; };
    // The box of 5 by 5 points takes in each point read below, so all of them must be on the board
    // before any colour is looked at.
    for (int x = -2; x <= 2; ++x)
        for (int y = -1; y <= 3; ++y)
            if (!IsOnBoardOfSize(at(x, y), board.Size()))
                return false;
    const int below = at(0, -1);
    board.Touch(below);
    if (!board.IsOccupied(below) || !board.IsSingleStone(below) || board.NumLiberties(below) > 2)
        return false;
    for (int q : {at(-1, 1), at(-2, 0)})
    {
        board.Touch(q);
        if (!board.IsOccupied(q) || !board.IsSingleStone(q))
            return false;
    }
    if (!IsSamePointState(board, at(-1, 0), s))
        return false;
    board.Touch(at(1, 0));
    board.Touch(at(1, 1));
    board.Touch(at(0, 2));
    // The point at (1, 0) has s as a neighbour, so 3 is its full count; the points at (1, 1) and
    // (0, 2) must be empty on all four sides. One stone in the way of the run breaks the shape.
    return board.NumNeighbours(at(1, 0), EMPTY) == 3 && board.NumNeighbours(at(1, 1), EMPTY) == 4
           && board.NumNeighbours(at(0, 2), EMPTY) == 4;
}

// Finds the running end of a block and hands it to RunningShape. Just one stone may have empty
// neighbours, and the first two liberties must both touch it; otherwise the block could run from
// more than one place.
bool LadderShape(GoBoard& board, int p)
{
    if (board.StonesWithEmptyNeighbours(p, 2) != 1)
        return false;
    const int s = board.FirstStoneWithEmptyNeighbour(p);
    if (board.NumNeighbours(s, EMPTY) < 2)
        return false;
    CellList liberties;
    board.GetLiberties(p, liberties);
    if (!liberties.HasAtLeast(2))
        return false;
    const int u1 = static_cast<int>(liberties.Nth(1));
    const int u2 = static_cast<int>(liberties.Nth(2));
    if (!IsAdjacent(s, u1) || !IsAdjacent(s, u2))
        return false;
    return RunningShape(board, s, u1, u2);
}

// Recognises a block whose two liberties lie side by side on the first line, where the attacker to
// play captures at once. The caller has made sure that there are exactly two liberties, since only
// the first two are read here. The move given is the first one.
bool FirstLineCapture(GoBoard& board, int p, CellList* moves)
{
    const int c = board.GetColour(p);
    const int a = Opponent(c);
    CellList liberties;
    board.GetLiberties(p, liberties);
    if (!liberties.HasAtLeast(2))
        return false;
    const int x1 = static_cast<int>(liberties.Nth(1));
    const int x2 = static_cast<int>(liberties.Nth(2));
    // An attacker block in atari next to the target would let the owner capture its way out, so
    // the pattern is refused.
    if (!IsAdjacent(x1, x2) || OnLine(x1) != 1 || OnLine(x2) != 1 || board.HasAdjacentBlockMaxLib(p, 1))
        return false;
    for (int x : {x1, x2})
    {
        if (board.HasNeighbourBlockMaxLib(x, a, 1))
            return false;
        int own[5];
        const int count = board.NeighbourBlocks(x, c, own);
        for (int i = 0; i < count; ++i)
        {
            if (board.InSameBlock(own[i], p))
                continue;
            const int libs = board.NumLiberties(own[i]);
            if (libs > 2)
                return false;
            // Another block of the owner that touches x may rescue the target through a
            // connection. With two liberties it is harmless only if the attacker can play at its
            // other one without self-atari; with more than two, the pattern has failed above.
            if (libs == 2 && !board.IsNotSelfAtari(board.OtherLiberty(own[i], x), a))
                return false;
        }
    }
    if (moves)
        moves->SetSingle(static_cast<uint32_t>(x1));
    return true;
}

// Tries cheap grounds for calling the block out of reach, from the liberty count through eye-like
// points and open surroundings to running shapes. The later grounds need at least three liberties,
// and true from any one of them ends the test. False means that nothing was proved, not that the
// block is captured.
bool IsSafeByLiberties(GoBoard& board, int p, bool multi)
{
    const int n = board.NumLiberties(p);
    const int c = board.GetColour(p);
    const int a = Opponent(c);
    if (n < 2)
        return false;
    const int limit = CaptureLibertyLimit();
    // The owner's turn is worth one liberty. With a limit of 4, a block needs 5 liberties when the
    // attacker is to play; when the owner is to play, 5 pass at once and 4 go through the test for
    // equality below.
    const int k = board.GetToPlay() == c ? limit : limit + 1;
    if (n > k)
        return true;
    if (n == k)
    {
        // The count holds with the owner to move because its move takes the block to the
        // count that is safe with the attacker to move; a block that no liberty takes there
        // is left to the other rules and to reading. Deep in the tree, where a block counts
        // as safe one liberty sooner to bound the search, the count stands as it is.
        if (board.GetToPlay() != c || limit < SHALLOW_CAPTURE_LIMIT)
            return true;
        bool gains = false;
        board.ForEachLiberty(p, [&](int x) { gains = gains || board.LibertiesAfterMove(x, c, limit) > limit; });
        if (gains)
            return true;
    }
    CellList liberties;
    board.GetLiberties(p, liberties);
    int counted = 0;
    for (uint32_t word : liberties)
    {
        const int x = static_cast<int>(word);
        // What remains are liberties enclosed by the owner's own stones, with no attacker, no
        // empty neighbour and no own block in atari beside them. Filling one may connect to enough
        // liberties, and two of them make it worth asking for a life area.
        if (board.NumNeighbours(x, a) > 0 || board.NumNeighbours(x, EMPTY) > 0 || board.HasNeighbourBlockMaxLib(x, c, 1))
            continue;
        ++counted;
        if (board.LibertiesAfterMove(x, c, k) > k)
            return true;
    }
    if (counted >= 2 && FindLifeArea(board, p))
        return true;
    if (n < 3)
        return false;
    if (n >= 4)
    {
        PointSet seen;
        int count = 0;
        for (uint32_t word : liberties)
        {
            const int x = static_cast<int>(word);
            if (board.NumNeighbours(x, a) > 0)
                continue;
            for (const uint16_t* nb = Neighbours(x); *nb; ++nb)
            {
                const int q = *nb;
                // Two liberties can share a neighbour, so each point is counted once. Three such
                // points are needed: open ones above the first line away from attackers, or stones
                // of other own blocks with at least three liberties.
                if (!seen.AddIfAbsent(q))
                    continue;
                board.Touch(q);
                if (board.IsEmpty(q))
                {
                    if (OnLine(q) > 1 && board.NumNeighbours(q, EMPTY) >= 3 && board.NumNeighbours(q, a) == 0)
                        ++count;
                }
                else if (board.GetColour(q) == c && !board.InSameBlock(q, p) && board.NumLiberties(q) >= 3)
                    ++count;
                if (count >= 3)
                    return true;
            }
        }
    }
    if (IsOpenSingleStone(board, p))
        return true;
    for (StoneIterator it(board, p); it.NotDone(); ++it)
    {
        const int s = *it;
        const int empty = board.NumNeighbours(s, EMPTY);
        if (empty == 2)
        {
            int u[2];
            int i = 0;
            for (NibbleIterator e(s, board.Masks().DirectNibble(s, EMPTY)); e.NotDone(); ++e)
                u[i++] = *e;
            if (RunningShape(board, s, u[0], u[1]))
                return true;
        }
        else if (empty == 3 && !multi)
        {
            PointSet e;
            for (NibbleIterator it2(s, board.Masks().DirectNibble(s, EMPTY)); it2.NotDone(); ++it2)
                e.Add(*it2);
            PointSet f;
            for (PointSetIterator q(e); q.NotDone(); ++q)
                for (NibbleIterator nb(*q, board.Masks().DirectNibble(*q, EMPTY)); nb.NotDone(); ++nb)
                    if (board.NumNeighbours(*nb, a) <= 2)
                        f.Add(*nb);
            // f holds the empty points two steps from the stone, reached through its empty
            // neighbours, without those that three or more attacker stones touch. Fewer than five
            // leave too little room to go on to the wider count.
            if (f.Count() < 5)
                continue;
            // Open points count only while no hunter stands among them: hunters there may
            // already form a net around the stone, which only reading can tell.
            PointSet g;
            bool hunterNear = false;
            for (PointSetIterator q(f); q.NotDone(); ++q)
                for (const uint16_t* nb = Neighbours(*q); *nb; ++nb)
                {
                    board.Touch(*nb);
                    if (board.IsEmpty(*nb) && OnLine(*nb) > 1)
                        g.Add(*nb);
                    else if (board.GetColour(*nb) == c && !board.InSameBlock(*nb, p))
                        g.Add(*nb);
                    else if (board.GetColour(*nb) == a)
                        hunterNear = true;
                }
            // A block with four or more liberties needs seven open points in the wider ring, and
            // one with three needs eight.
            if (!hunterNear && g.Count() >= (n >= 4 ? 7 : 8))
                return true;
        }
    }
    return false;
}

// The owner's extension at lib joins blocks that a rule on the target alone does not see. One
// of them may capture an attacker block in atari and so gain liberties; and when the target is
// a single stone in a ko shape with lib, the attacker's capture at lib puts a joined block of
// two liberties in atari, and if that block cannot get out by extending, the owner has no ko
// to fight: the block falls while the ko is banned. Either way only a search tells.
bool JoinedBlocksDecide(GoBoard& board, int p, int lib, int c, bool koShape)
{
    int neighbours[5];
    const int count = board.NeighbourBlocks(lib, c, neighbours);
    for (int i = 0; i < count; ++i)
    {
        const int nb = neighbours[i];
        if (board.InSameBlock(nb, p))
            continue;
        if (board.HasAdjacentBlockMaxLib(nb, 1))
            return true;
        if (!koShape)
            continue;
        if (board.NumLiberties(nb) < 2)
            return true;
        if (board.NumLiberties(nb) == 2)
        {
            // Its extension is counted with lib still empty; lib is the attacker's by then.
            const int other = board.OtherLiberty(nb, lib);
            // The joined block still touches lib after extending, so lib is one of the liberties
            // counted. A count of 2 therefore leaves one once the attacker stands on lib, and the
            // block is in atari again.
            if (other == NO_MOVE || board.LibertiesAfterMove(other, c, 3) <= 2)
                return true;
        }
    }
    return false;
}

// The target at p is a single stone in atari at lib, with the owner to play. When every
// neighbour of lib but p and one empty point z holds an owner stone, the owner's move at z
// leaves the attacker's capture at lib a stone with the target's point as its only liberty:
// the capture becomes a ko, which a rule about the owner's extension does not see.
bool OwnerCanTurnCaptureIntoKo(GoBoard& board, int p, int lib, int c)
{
    if (!board.IsSingleStone(p))
        return false;
    int empty = NO_MOVE;
    for (const uint16_t* nb = Neighbours(lib); *nb; ++nb)
    {
        const int q = *nb;
        board.Touch(q);
        if (q == p || board.GetColour(q) == c)
            continue;
        // A second empty point or an attacker stone beside lib would give the capturing stone
        // another liberty or a connection, and then no ko arises.
        if (!board.IsEmpty(q) || empty != NO_MOVE)
            return false;
        empty = q;
    }
    if (empty == NO_MOVE)
        return false;
    BoardMoveGuard trial(board, MakeMove(empty, c));
    return trial.IsLegal() && board.IsOccupied(p) && board.IsOccupied(empty);
}

// Reads the ladder of the block at p with the colour to play; moves get the principal line.
int ReadLadder(GoBoard& board, int p, CellList* moves, bool* ladder)
{
    CellList line;
    const bool captured = BlockCanBeCaptured(board, p, board.GetToPlay(), line);
    // The flag is written only when the caller also asks for the moves; otherwise it keeps the
    // value StaticCaptureRead gave it, which is false.
    if (ladder && moves)
        *ladder = line.Length() >= LADDER_MOVES;
    if (moves)
        moves->CopyFrom(line);
    return captured ? STATUS_CAPTURED : STATUS_ESCAPED;
}

} // namespace

// An empty target point does not always mean that the target is lost. When the owner is to play
// and the point is surrounded by attacker stones, a neighbouring attacker block in atari has this
// point as its last liberty, so the owner may retake. The answer is then false, as it is for any
// occupied point.
bool IsTargetGone(GoBoard& board, int p, int owner)
{
    board.Touch(p);
    if (board.IsOccupied(p))
        return false;
    if (board.GetToPlay() != owner || board.NumNeighbours(p, EMPTY) > 0 || board.NumNeighbours(p, owner) > 0)
        return true;
    int blocks[5];
    const int count = board.NeighbourBlocksMaxLib(p, Opponent(owner), 1, blocks);
    for (int i = 0; i < count; ++i)
        if (!board.IsSingleStone(blocks[i]) || board.IsLegal(p, owner))
            return false;
    return true;
}

// Judges the target for the colour to play now, so the same position can give different results
// for the two sides. Blocks in atari are settled by whose turn it is, two liberties with the
// attacker to play by two patterns, and the rest by the general tests at the end. Both moves and
// ladder may be null; STATUS_UNKNOWN leaves the decision to a search.
int StaticCaptureRead(GoBoard& board, int p, int owner, int effort, bool multi, CellList* moves, bool* ladder)
{
    (void)effort;
    if (moves)
        moves->Clear();
    if (ladder)
        *ladder = false;
    if (IsTargetGone(board, p, owner))
        return STATUS_CAPTURED;
    // IsBlockSafe refuses an empty point, so a target that has been taken but can perhaps be
    // retaken comes out as STATUS_UNKNOWN.
    if (!board.IsOccupied(p))
        return IsBlockSafe(board, p, multi) ? STATUS_ESCAPED : STATUS_UNKNOWN;
    const int c = board.GetColour(p);
    const int a = Opponent(c);
    const int toPlay = board.GetToPlay();
    bool trapped = false;
    if (board.NumLibertiesQuiet(p) < 2)
    {
        board.Touch(p);
        if (board.IsRecaptureTrap(p))
            return STATUS_ESCAPED;
        const int lib = board.TheLiberty(p);
        board.Touch(lib);
        if (toPlay == a)
        {
            if (board.IsSingleStone(p) && board.IsKoShape(p, lib))
            {
                // Before settling for a ko, the attacker looks for a capture without one: a quiet
                // move against a block that the owner would join at lib. This is tried only if no
                // hunter is in atari and the owner's extension gains at most three liberties.
                if (!board.HasAdjacentBlockMaxLib(p, 1) && board.LibertiesAfterMove(lib, c, 3) <= 3)
                {
                    const int ownAtLib = board.LibertiesAfterMove(lib, c, 3);
                    int neighbours[5];
                    const int count = board.NeighbourBlocks(lib, c, neighbours);
                    for (int i = 0; i < count; ++i)
                    {
                        const int nb = neighbours[i];
                        if (board.InSameBlock(nb, p) || board.NumLiberties(nb) != 2)
                            continue;
                        const int x = board.OtherLiberty(nb, lib);
                        if (x == NO_MOVE || !board.IsNotSelfAtari(x, toPlay))
                            continue;
                        // x is a liberty of the block joined at lib, so it is among those counted
                        // for the extension. A count of 2 falls to 1 once the attacker has played
                        // x, and no reading is needed.
                        if (ownAtLib <= 2)
                        {
                            if (moves)
                                moves->SetSingle(static_cast<uint32_t>(x));
                            return STATUS_CAPTURED;
                        }
                        BoardMoveGuard attack(board, MakeMove(x, a));
                        if (!attack.IsLegal())
                            continue;
                        BoardMoveGuard extend(board, MakeMove(lib, c));
                        if (!extend.IsLegal() || !board.IsOccupied(p))
                            continue;
                        CellList line;
                        // With a count of 3, the attacker's move at x and the owner's extension
                        // are both on the board here, and the attacker reads on from there.
                        if (BlockCanBeCaptured(board, p, a, line))
                        {
                            if (moves)
                            {
                                moves->CopyFrom(line);
                                // The read line starts after two moves already played, so they are
                                // put in front in reverse: lib first, then x, which gives x, lib,
                                // and the rest.
                                moves->Prepend(static_cast<uint32_t>(lib));
                                moves->Prepend(static_cast<uint32_t>(x));
                            }
                            return STATUS_CAPTURED;
                        }
                    }
                }
                if (moves)
                    moves->SetSingle(static_cast<uint32_t>(lib));
                return STATUS_CAPTURED_KO;
            }
            if (moves)
                moves->SetSingle(static_cast<uint32_t>(lib));
            return board.IsKoIllegal(lib) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
        }
        if (board.OnlyRecaptureTraps(p))
        {
            bool captures = false;
            const int n = board.LibertiesAfterMove(lib, c, 2, &captures);
            // Here the owner is to play and its extension leaves at most one liberty. The block
            // falls unless one of the exceptions below applies, and these do not prove an escape:
            // they set trapped, so that the result is STATUS_UNKNOWN.
            if (n < 2)
            {
                if (board.HasAtMostTwoStones(p))
                {
                    int hunters[5];
                    int twoLiberty = NO_MOVE;
                    int found = 0;
                    const int count = board.NeighbourBlocks(lib, a, hunters);
                    for (int i = 0; i < count; ++i)
                        if (board.NumLiberties(hunters[i]) == 2)
                        {
                            twoLiberty = hunters[i];
                            ++found;
                        }
                    if (found == 1)
                    {
                        const int other = board.OtherLiberty(twoLiberty, lib);
                        if (other != NO_MOVE)
                        {
                            // Tries the owner's move at the hunter's other liberty instead of
                            // extending. If the target, still on the board, has then become a
                            // recapture trap, taking it would cost the attacker, so no capture is
                            // claimed.
                            BoardMoveGuard trial(board, MakeMove(other, c));
                            trapped = trial.IsLegal() && board.IsOccupied(p) && board.IsRecaptureTrap(p);
                        }
                    }
                }
                const bool koShape = board.IsSingleStone(p) && board.IsKoShape(p, lib);
                if (!trapped && JoinedBlocksDecide(board, p, lib, c, koShape))
                    trapped = true;
                if (!trapped)
                {
                    if (moves)
                    {
                        // The owner has nothing better than to play elsewhere, so the line is a
                        // pass followed by the attacker's capture at lib.
                        moves->SetSingle(static_cast<uint32_t>(PASS_MOVE));
                        moves->Append(static_cast<uint32_t>(lib));
                    }
                    return koShape ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
                }
            }
            else if (OwnerCanTurnCaptureIntoKo(board, p, lib, c))
                trapped = true;
            else if (!board.IsKoShape(p, lib))
            {
                BoardMoveGuard extend(board, MakeMove(lib, c));
                if (extend.IsLegal() && board.OnlyRecaptureTraps(p))
                {
                    if (LadderShape(board, p))
                    {
                        // ReadLadder reads for whichever colour is to play. The owner has just
                        // extended at lib, so the turn is set to the attacker, and lib is put in
                        // front of the line afterwards.
                        ToPlayGuard attacker(board, a);
                        const int r = ReadLadder(board, p, moves, ladder);
                        if (moves)
                            moves->Prepend(static_cast<uint32_t>(lib));
                        return r;
                    }
                    CellList liberties;
                    board.GetLiberties(p, liberties);
                    for (uint32_t y : liberties)
                    {
                        // Tries each liberty left after the extension as the attacker's answer.
                        // The guard takes the reply back at the end of each pass, so every try
                        // starts from the extended position.
                        BoardMoveGuard reply(board, MakeMove(static_cast<int>(y), a));
                        if (!reply.IsLegal() || !IsCapturedOrDoomed(board, p))
                            continue;
                        if (moves)
                        {
                            moves->SetSingle(static_cast<uint32_t>(lib));
                            moves->Append(y);
                            moves->Append(static_cast<uint32_t>(PASS_MOVE));
                            if (board.IsOccupied(p))
                                moves->Append(static_cast<uint32_t>(board.TheLiberty(p)));
                        }
                        return STATUS_CAPTURED;
                    }
                }
            }
        }
    }
    else if (toPlay == a && board.NumLibertiesQuiet(p) == 2)
    {
        board.Touch(p);
        if (FirstLineCapture(board, p, moves))
            return STATUS_CAPTURED;
        if (LadderShape(board, p))
            return ReadLadder(board, p, moves, ladder);
    }
    // This has to come before the tests below: with so few liberties, CaptureByApproach could
    // report a capture in a position where an owner's resource was just found.
    if (trapped)
        return STATUS_UNKNOWN;
    const int n = board.NumLiberties(p);
    // The race test comes first because CaptureByApproach only looks at escape at the liberties,
    // not at a larger hunter running out of liberties before the block does.
    if (n <= 3 && !HunterShortInRace(board, p, n) && CaptureByApproach(board, p, n))
        return STATUS_CAPTURED;
    if (IsBlockSafe(board, p, multi))
        return STATUS_ESCAPED;
    return STATUS_UNKNOWN;
}

// Gives a result that holds whoever moves first. A capture counts if it stands even with the owner
// to play, and an escape if it stands even with the attacker to play. A block that lives or dies
// by the turn comes out as STATUS_UNKNOWN.
int StaticCaptureStatus(GoBoard& board, int p, int owner, int effort, bool multi)
{
    if (IsTargetGone(board, p, owner))
        return STATUS_CAPTURED;
    StrictRulesGuard rules(board);
    {
        // The inner scope ends this guard before the turn is set to the attacker, so the two
        // settings do not overlap.
        ToPlayGuard ownerFirst(board, owner);
        const int r = StaticCaptureRead(board, p, owner, effort, multi);
        if (r == STATUS_CAPTURED || r == STATUS_CAPTURED_KO)
            return r;
    }
    ToPlayGuard attackerFirst(board, Opponent(owner));
    return StaticCaptureRead(board, p, owner, effort, multi) == STATUS_ESCAPED ? STATUS_ESCAPED : STATUS_UNKNOWN;
}

// One captured block decides the result for the whole list and ends the loop, while an escape
// needs every block to escape. An empty list gives STATUS_UNKNOWN. With two or more blocks, multi
// switches off the grounds that rest on the owner spending its moves on a single block.
int StaticTargetsStatus(GoBoard& board, const CellList& blocks, int owner, int effort)
{
    (void)effort;
    const bool multi = blocks.HasAtLeast(2);
    bool allEscape = true;
    for (uint32_t b : blocks)
    {
        const int r = StaticCaptureStatus(board, static_cast<int>(b), owner, 3, multi);
        if (r == STATUS_CAPTURED || r == STATUS_CAPTURED_KO)
            return r;
        allEscape = allEscape && r == STATUS_ESCAPED;
    }
    return allEscape && !blocks.IsEmpty() ? STATUS_ESCAPED : STATUS_UNKNOWN;
}

// Adds two grounds to those of IsSafeByLiberties: a hunter in atari that cannot save itself, and a
// liberty that connects to enough others. A block with fewer than two liberties is refused at
// once, so atari is left to the callers.
bool IsBlockSafe(GoBoard& board, int p, bool multi)
{
    board.Touch(p);
    if (!board.IsOccupied(p) || board.NumLiberties(p) < 2)
        return false;
    if (IsSafeByLiberties(board, p, multi))
        return true;
    const int c = board.GetColour(p);
    const int n = board.NumLiberties(p);
    NeighbourBlockList inAtari;
    AdjacentMaxLib(board, p, 1, inAtari);
    for (int i = 0; i < inAtari.count; ++i)
    {
        const int hunter = inAtari.anchors[i];
        // A hunter that can take one of our blocks in atari gets out that way instead.
        if (!board.OnlyRecaptureTraps(hunter))
            continue;
        // Taking the hunter must be worth something: it has three or more stones, or the block has
        // at least three liberties and IsCapturableHunter agrees. It counts only if the hunter's
        // own extension at its last liberty would be self-atari.
        if (board.NumStones(hunter) >= 3 || (n >= 3 && IsCapturableHunter(board, hunter)))
        {
            const int lib = board.TheLiberty(hunter);
            if (!board.IsNotSelfAtari(lib, Opponent(c)))
                return true;
        }
    }
    return !multi && HasConnectingEscape(board, p, CaptureLibertyLimit());
}

// Meant for use right after an attacker's reply, with the block's owner to play: extending is
// tested for the colour to play. Any block that is already gone counts, whatever took it.
bool IsCapturedOrDoomed(GoBoard& board, int p)
{
    board.Touch(p);
    if (!board.IsOccupied(p))
        return true;
    if (!board.InAtari(p) || !board.OnlyRecaptureTraps(p))
        return false;
    return !board.IsNotSelfAtari(board.TheLiberty(p), board.GetToPlay());
}

// Finds a move for the owner of a block of one or two stones in atari that turns its capture
// against the attacker. The two cases depend on whether the last liberty has no empty neighbour or
// exactly one. move is written only on success and may be null.
bool FindSnapback(GoBoard& board, int p, int* move)
{
    board.Touch(p);
    if (!board.IsOccupied(p) || !board.InAtari(p) || !board.HasAtMostTwoStones(p))
        return false;
    const int c = board.GetColour(p);
    const int a = Opponent(c);
    const int lib = board.TheLiberty(p);
    board.Touch(lib);
    if (board.NumNeighbours(lib, a) == 0)
        return false;
    const int empty = board.NumNeighbours(lib, EMPTY);
    if (empty == 0)
    {
        if (board.HasAdjacentBlockMaxLib(p, 1) || !board.HasAdjacentBlockMaxLib(p, 2))
            return false;
        int hunters[5];
        const int count = board.NeighbourBlocks(lib, a, hunters);
        int two = NO_MOVE;
        int twoCount = 0;
        for (int i = 0; i < count; ++i)
        {
            const int libs = board.NumLiberties(hunters[i]);
            if (libs >= 3)
                return false;
            if (libs == 2)
            {
                two = hunters[i];
                ++twoCount;
            }
        }
        // Exactly one hunter at lib has two liberties and the others have one. The owner's move at
        // its other liberty leaves lib as its last one too. The target must also be the only own
        // block in atari there.
        if (twoCount != 1 || board.NumNeighbourBlocksMaxLib(lib, c, 1) != 1)
            return false;
        if (!board.IsSingleStone(p))
        {
            int outer = 0;
            for (StoneIterator it(board, p); it.NotDone(); ++it)
            {
                bool has = false;
                for (NibbleIterator nb(*it, board.Masks().DirectNibble(*it, a)); nb.NotDone(); ++nb)
                    has = has || !board.IsAdjacentToBlock(lib, *nb);
                outer += has ? 1 : 0;
            }
            // With two stones, the pattern fails if each of them touches an attacker block that
            // does not reach lib.
            if (outer == 2)
                return false;
        }
        const int target = board.OtherLiberty(two, lib);
        if (target == NO_MOVE || !board.IsNotSelfAtari(target, c))
            return false;
        if (move)
            *move = target;
        return true;
    }
    if (empty != 1 || !board.IsSingleStone(p))
        return false;
    const int e = board.Masks().FirstEmptyNeighbour(lib);
    int hunters[5];
    const int count = board.NeighbourBlocks(lib, a, hunters);
    int weak = NO_MOVE;
    for (int i = 0; i < count; ++i)
    {
        if (board.NumLiberties(hunters[i]) >= 2)
            return false;
        if (weak != NO_MOVE)
            return false;
        // Every block beside lib has lib as a liberty, so a hunter that gets here, with fewer than
        // two, has lib as its last.
        weak = hunters[i];
    }
    if (weak == NO_MOVE || board.NumNeighbourBlocks(lib, c) != 1 || board.NumAdjacentBlocksMaxLib(weak, 1) != 1)
        return false;
    if (board.LibertiesAfterMove(e, c, 2) < 2)
        return false;
    if (move)
        *move = e;
    return true;
}

// The link comes from a capture: some opposing block in atari touches both blocks, and taking it
// joins them. Its last liberty must differ from x, so that the link does not depend on that point,
// and the capture must not be self-atari. If either block is in atari, there is no time for this.
bool IsSharedLibertyLink(GoBoard& board, int b, int c, int x)
{
    if (board.InAtari(b) || board.InAtari(c))
        return false;
    const int colour = board.GetColour(b);
    NeighbourBlockList inAtari;
    AdjacentMaxLib(board, b, 1, inAtari);
    for (int i = 0; i < inAtari.count; ++i)
    {
        const int a = inAtari.anchors[i];
        if (!board.AreAdjacentBlocks(a, c))
            continue;
        const int lib = board.TheLiberty(a);
        if (lib != x && board.IsNotSelfAtari(lib, colour))
            return true;
    }
    return false;
}

// Tells whether the colour to play, taken as the owner of the block in atari, fails to get out by
// extending. One liberty or none after the extension settles it as true and three or more as
// false; for two, the extension is played and each attacker reply is tried.
bool IsSafeAtari(GoBoard& board, int p)
{
    board.Touch(p);
    if (!board.IsOccupied(p) || !board.InAtari(p) || !board.OnlyRecaptureTraps(p))
        return false;
    const int lib = board.TheLiberty(p);
    const int c = board.GetToPlay();
    const int n = board.LibertiesAfterMove(lib, c, 2);
    if (n <= 1)
        return true;
    if (n > 2)
        return false;
    BoardMoveGuard extend(board, MakeMove(lib, c));
    if (!extend.IsLegal())
        return true;
    CellList liberties;
    board.GetLiberties(lib, liberties);
    for (uint32_t y : liberties)
    {
        BoardMoveGuard reply(board, MakeMove(static_cast<int>(y), Opponent(c)));
        if (reply.IsLegal() && IsCapturedOrDoomed(board, p))
            return true;
    }
    return false;
}

int LastLiberty(GoBoard& board, int p)
{
    CellList liberties;
    board.GetLiberties(p, liberties);
    return liberties.IsEmpty() ? NO_MOVE : static_cast<int>(liberties.Last());
}

bool IsSamePointState(GoBoard& board, int p, int q)
{
    board.Touch(p);
    board.Touch(q);
    return board.GetStateBits(p, 7) == board.GetStateBits(q, 7);
}

// Below three liberties a block is short, and from five on it is not. With three or four, it is
// short if it has neighbours of at most five liberties and all of them have more than it. A block
// of three beside hunters of four and five is short; if one of them has three, it is not.
bool IsLibertyShort(GoBoard& board, int p)
{
    const int n = board.NumLiberties(p);
    if (n >= 5)
        return false;
    if (n < 3)
        return true;
    NeighbourBlockList near;
    AdjacentMaxLib(board, p, 5, near);
    if (near.count == 0)
        return false;
    for (int i = 0; i < near.count; ++i)
        if (board.NumLiberties(near.anchors[i]) <= n)
            return false;
    return true;
}

bool LibertiesAtLeast(GoBoard& board, int p, int n)
{
    return board.NumLiberties(p) >= n;
}

namespace {

// The liberties colour would have at p, without the excluded points.
int LibertiesExcluding(GoBoard& board, int p, int colour, const PointSet& excluded)
{
    BoardMoveGuard trial(board, MakeMove(p, colour));
    if (!trial.IsLegal())
        return 0;
    PointSet liberties;
    board.AddLibertiesToSet(p, liberties);
    liberties.Subtract(excluded);
    return liberties.Count();
}

// Works backwards from p, where colour cannot yet stand, to a move that can be played first. Each
// step back puts its point in front, so if p needs y1 and y1 needs y2, path becomes y2, y1. A
// point that needs no preparation gives false while path is empty, since there is nothing to
// prepare.
bool ApproachFrom(GoBoard& board, int colour, int p, const PointSet& excluded, CellList& path, int steps)
{
    board.Touch(p);
    if (!board.IsEmpty(p))
        return false;
    const int k = LibertiesExcluding(board, p, colour, excluded);
    if (k >= 3)
        return !path.IsEmpty();
    int bound = 2;
    if (k == 2)
    {
        BoardMoveGuard trial(board, MakeMove(p, colour));
        CellList line;
        // Two liberties are enough if the opponent, moving next, cannot capture the stone.
        // Otherwise the search goes on with neighbouring blocks of up to three liberties instead
        // of two.
        if (trial.IsLegal() && !BlockCanBeCaptured(board, p, Opponent(colour), line))
            return !path.IsEmpty();
        bound = 3;
    }
    // The chain is bounded: past the limit no further approach is tried.
    if (steps >= MAX_APPROACH_STEPS)
    {
        path.Clear();
        return false;
    }
    CellList sofar;
    sofar.CopyFrom(path);
    // path is both input and result. The moves so far are saved first, so that after a failed
    // search it is empty and the last line can tell success from its length.
    path.Clear();
    int best = POINT_ARRAY_SIZE;
    auto tryFrom = [&](int y, int block) {
        // Each branch excludes its point and the stones of the block it came from, in addition to
        // what was already excluded, so a chain cannot come back to them. The sets are copies, and
        // sibling branches do not affect each other.
        PointSet more = excluded;
        more.Add(y);
        board.AddStonesToSet(block, more);
        CellList candidate;
        candidate.CopyFrom(sofar);
        candidate.Prepend(static_cast<uint32_t>(y));
        // Only a strictly shorter chain replaces the best one, so among equal lengths the first
        // found is kept.
        if (ApproachFrom(board, colour, y, more, candidate, steps + 1) && static_cast<int>(candidate.Length()) < best)
        {
            best = static_cast<int>(candidate.Length());
            path.CopyFrom(candidate);
        }
    };
    for (int c : {BLACK, WHITE})
    {
        int blocks[5];
        const int count = board.NeighbourBlocksMaxLib(p, c, bound, blocks);
        for (int i = 0; i < count; ++i)
        {
            const int nb = blocks[i];
            if (excluded.Contains(nb))
                continue;
            CellList liberties;
            board.GetLiberties(nb, liberties);
            for (uint32_t y : liberties)
                if (!excluded.Contains(static_cast<int>(y)))
                    tryFrom(static_cast<int>(y), nb);
            NeighbourBlockList inAtari;
            board.AdjacentBlocksMaxLib(nb, 1, inAtari);
            for (int j = 0; j < inAtari.count; ++j)
            {
                const int d = inAtari.anchors[j];
                const int z = board.TheLiberty(d);
                if (!excluded.Contains(d) && !excluded.Contains(z))
                    tryFrom(z, d);
            }
        }
    }
    return !path.IsEmpty();
}

// Estimates how many attacker moves it takes to capture the block: 0 if it is gone, 1 in atari,
// otherwise its liberties plus the preparation that makes them playable. depth counts the rescues
// of hunters already played and keeps the recursion bounded.
int ApproachDistanceAt(GoBoard& board, int p, int depth)
{
    board.Touch(p);
    if (!board.IsOccupied(p))
        return 0;
    const int n = board.NumLiberties(p);
    if (n == 1)
        return 1;
    const int a = Opponent(board.GetColour(p));
    if (depth < MAX_APPROACH_STEPS)
    {
        NeighbourBlockList inAtari;
        board.AdjacentBlocksMaxLib(p, 1, inAtari);
        for (int i = 0; i < inAtari.count; ++i)
        {
            const int block = inAtari.anchors[i];
            const int z = board.TheLiberty(block);
            // Rescuing this hunter costs no extra move if its last liberty is also the block's,
            // because the attacker must play there anyway.
            if (board.IsRecaptureTrap(block) || board.IsAdjacentToBlock(z, p))
                continue;
            BoardMoveGuard extend(board, MakeMove(z, a));
            // The first hunter that can be extended decides: one move is added and the count
            // starts again with it on the board.
            if (extend.IsLegal() && board.IsOccupied(p))
                return ApproachDistanceAt(board, p, depth + 1) + 1;
        }
    }
    CellList liberties;
    board.GetLiberties(p, liberties);
    CellList selfAtari;
    for (uint32_t x : liberties)
        if (!board.IsNotSelfAtari(static_cast<int>(x), board.GetToPlay()))
            selfAtari.Append(x);
    // One liberty where playing is self-atari can be left to the end, so the plain count holds.
    // From two on, at least one must be prepared first.
    if (!selfAtari.HasAtLeast(2))
        return n;
    PointSet excluded;
    board.AddLibertiesToSet(p, excluded);
    excluded.Add(p);
    int shortest = 0;
    for (uint32_t x : selfAtari)
    {
        CellList path;
        if (LadderApproachMove(board, a, static_cast<int>(x), excluded, path))
            if (shortest == 0 || static_cast<int>(path.Length()) < shortest)
                shortest = static_cast<int>(path.Length());
    }
    // With three liberties and a shortest approach of two moves, the result is 5. If no approach
    // is found, one extra move is assumed, which gives 4.
    return shortest == 0 ? n + 1 : n + shortest;
}

} // namespace

bool LadderApproachMove(GoBoard& board, int colour, int p, const PointSet& excluded, CellList& path)
{
    // The length of the path passed in counts as steps already taken, so a caller that starts with
    // moves in it has fewer left before the limit.
    return ApproachFrom(board, colour, p, excluded, path, static_cast<int>(path.Length()));
}

int ApproachDistance(GoBoard& board, int p)
{
    return ApproachDistanceAt(board, p, 0);
}
