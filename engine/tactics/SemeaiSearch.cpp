// SemeaiSearch: the race area, the static race count, the race generator and the search run.
#include "engine/tactics/SemeaiSearch.h"

#include <cstdlib>
#include <vector>

#include "board/GoBoardConst.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/EyeSpace.h"
#include "engine/tactics/Generator.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "engine/tactics/NamedWeights.h"
#include "engine/tactics/ReadingRegistration.h"
#include "engine/tactics/StaticCapture.h"
#include "foundation/Failure.h"

namespace {

using W = SemeaiWeights;

// Points are numbered with a stride of 20, so a step of 20 changes the row and a step of 1 the
// column. A neighbour may fall off the board, which is why the loops over these offsets test
// IsOnBoard before they read the point.
constexpr int DIRECT[4] = {-20, -1, 1, 20};
constexpr int DIAGONAL[4] = {-21, -19, 19, 21};
// Must stay above every entry of EYE_CLASS, because Count compares classes by size to find the
// side with the better eye.
constexpr int TWO_EYES = 8;
// Liberty count given to a block with two eyes. It exceeds the 361 points of a 19x19 board, so no
// real liberty count can catch up with it.
constexpr int NO_LIMIT_LIBERTIES = 380;
constexpr int MAX_EYE_POINTS = 7;
// Indexed by eye size. Eyes of one to three points share class 1 and give no advantage over each
// other, while from four points on each size beats the smaller ones.
constexpr int EYE_CLASS[MAX_EYE_POINTS + 1] = {0, 1, 1, 1, 4, 5, 6, 7};
// Moves the opponent needs to fill an eye of that size, before the stones already inside are taken
// off. A five-point eye holding two opponent stones is worth 8 - 2 = 6.
constexpr int EYE_LIBERTIES[MAX_EYE_POINTS + 1] = {0, 1, 2, 3, 5, 8, 12, 17};
constexpr int MAX_ADJACENT_BLOCKS = 100;
constexpr double PASS_VALUE = 0.5;

bool IsSafe(const GoBoard& board, int p, uint32_t mask)
{
    return board.HasAllBlockFlags(p, mask);
}

bool IsFirstLine(const GoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).MinLine(p) == 1;
}

// A shared liberty no outside stone can reach: its empty neighbours all touch both blocks
// and its stone neighbours all belong to them.
bool IsEnclosedShared(GoBoard& board, int l, int a, int b)
{
    // The test is symmetric in a and b, so Count gets the same answer for a shared liberty from
    // either block. The board edge closes a side just as a stone does.
    for (int d : DIRECT)
    {
        const int r = l + d;
        if (!board.IsOnBoard(r))
            continue;
        board.Touch(r);
        if (board.IsEmpty(r))
        {
            if (!board.IsAdjacentToBlock(r, a) || !board.IsAdjacentToBlock(r, b))
                return false;
        }
        else if (!board.InSameBlock(r, a) && !board.InSameBlock(r, b))
            return false;
    }
    return true;
}

// A liberty of the block at b that the opponent can fill whenever it likes: walled in by b
// and by safe opponent stones, and not a self-atari for the opponent.
bool IsPlainOutsideLiberty(GoBoard& board, int l, int b, uint32_t mask)
{
    const int c = board.GetColour(b);
    const int o = Opponent(c);
    bool touchesSafety = false;
    for (int d : DIRECT)
    {
        const int r = l + d;
        if (!board.IsOnBoard(r))
            continue;
        board.Touch(r);
        if (board.IsEmpty(r))
        {
            // An empty neighbour is harmless only if it is itself a liberty of b or lies beside a
            // flagged opponent block. Otherwise there is open space here that either side could
            // use.
            if (!board.IsAdjacentToBlock(r, b) && !HasFlaggedBlockNeighbour(board, r, o))
                return false;
            touchesSafety |= EmptyNeighboursTouchFlaggedBlocks(board, r, o);
        }
        else if (board.GetColour(r) == o)
        {
            // An opponent stone that is not safe might itself be captured, and then the liberty
            // could no longer be filled at will.
            if (!IsSafe(board, r, mask))
                return false;
            touchesSafety = true;
        }
        else if (!board.InSameBlock(r, b))
            return false;
    }
    // Being walled in is not enough: the opponent's filling stone also needs contact with a
    // flagged block, either directly or through an empty neighbour.
    if (!touchesSafety && !EmptyNeighboursTouchFlaggedBlocks(board, l, o))
        return false;
    return board.IsNotSelfAtari(l, o);
}

// The eye region of the block at b that holds l: size and opponent stones inside, added to
// eyes; false when the region is not an eye of b or has more than seven points.
bool FloodEye(GoBoard& board, int l, int b, PointSet& eyes, int& size, int& opponentStones)
{
    // A flood fill with an explicit stack. The eyes set changes only on success, but size and
    // opponentStones hold partial figures after a failure, so callers must check the result before
    // using them.
    const int c = board.GetColour(b);
    PointSet region;
    std::vector<int> waiting{l};
    region.Add(l);
    size = 0;
    opponentStones = 0;
    while (!waiting.empty())
    {
        const int p = waiting.back();
        waiting.pop_back();
        ++size;
        board.Touch(p);
        if (board.IsEmpty(p))
        {
            // Every empty point of the region has to be a liberty of b. One that is not means the
            // space is bigger than an eye this table can value.
            if (!board.IsAdjacentToBlock(p, b))
                return false;
        }
        else if (board.GetColour(p) == c)
            return false;
        else
            ++opponentStones;
        for (int d : DIRECT)
        {
            const int q = p + d;
            if (!board.IsOnBoard(q) || region.Contains(q))
                continue;
            board.Touch(q);
            if (board.GetColour(q) == c)
            {
                // A stone of the same colour but of another block means the wall is shared with a
                // block that could be cut off, so the region is not counted as an eye of b alone.
                if (!board.InSameBlock(q, b))
                    return false;
                continue;
            }
            // Points are marked when they are pushed, not when they are popped, so none can enter
            // the stack twice and be counted twice in size.
            region.Add(q);
            waiting.push_back(q);
        }
        // Counted points plus waiting points are all the points found so far. Stopping here keeps
        // the flood short in open areas and guarantees that size is a valid index into the eye
        // tables.
        if (size + static_cast<int>(waiting.size()) > MAX_EYE_POINTS)
            return false;
    }
    eyes |= region;
    return true;
}

// Sorts the liberties of both blocks into shared, plain outside, eye and unclear ones, then turns
// the totals into a result. It needs count.blocks to hold two occupied points of opposite colours,
// which StaticSemeai checks first.
void Count(RaceCount& count)
{
    GoBoard& board = *count.board;
    int liberties[3] = {0, 0, 0};
    int shared = 0;
    count.open = 0;
    count.eyeClass[BLACK] = count.eyeClass[WHITE] = 0;
    for (int c : {BLACK, WHITE})
    {
        const int o = Opponent(c);
        const int own = count.blocks[c];
        const int other = count.blocks[o];
        PointSet eyes;
        int eyeCount = 0;
        CellList libs;
        board.GetLiberties(own, libs);
        board.Touch(own);
        for (uint32_t lw : libs)
        {
            const int l = static_cast<int>(lw);
            board.Touch(l);
            if (board.IsAdjacentToBlock(l, other))
            {
                // Each shared liberty is met once from either block, so the total is halved after
                // the loop. The open counter is not halved, so an unenclosed shared liberty weighs
                // two there.
                ++shared;
                if (!IsEnclosedShared(board, l, own, other))
                    ++count.open;
            }
            else if (IsPlainOutsideLiberty(board, l, own, count.mask))
                ++liberties[c];
            else if (!eyes.Contains(l))
            {
                int size = 0, inside = 0;
                if (FloodEye(board, l, own, eyes, size, inside))
                {
                    // The first eye sets the class and adds its table worth less the stones
                    // inside: four points with one stone give 5 - 1 = 4. A further eye makes the
                    // block two-eyed, whatever the sizes.
                    if (++eyeCount == 1)
                    {
                        count.eyeClass[c] = EYE_CLASS[size];
                        liberties[c] += EYE_LIBERTIES[size] - inside;
                    }
                    else
                        count.eyeClass[c] = TWO_EYES;
                }
                else
                {
                    // A liberty that fits no pattern still counts as one, but it also raises open,
                    // which stops Evaluate from trusting the count without search.
                    ++count.open;
                    ++liberties[c];
                }
            }
        }
        // A two-eyed block cannot be captured by filling, so its real liberties and its weak
        // neighbours no longer matter.
        if (count.eyeClass[c] == TWO_EYES)
        {
            liberties[c] = NO_LIMIT_LIBERTIES;
            continue;
        }
        NeighbourBlockList adjacent;
        board.AdjacentBlocks(own, adjacent);
        for (int i = 0; i < adjacent.count && i < MAX_ADJACENT_BLOCKS; ++i)
        {
            const int a = adjacent.anchors[i];
            // Neighbours that are safe, belong to the race opponent or lie inside an eye already
            // counted do not disturb the race. Any other one might be captured and free the block.
            if (IsSafe(board, a, count.mask) || board.InSameBlock(a, other) || eyes.Contains(a))
                continue;
            ++count.open;
            // One weak neighbour is enough to make the count uncertain, so further ones add
            // nothing.
            break;
        }
    }
    shared /= 2;
    // Two eyes on either side settle the race, so doubts gathered before the second eye was found
    // are dropped.
    if (count.eyeClass[BLACK] == TWO_EYES || count.eyeClass[WHITE] == TWO_EYES)
        count.open = 0;
    int leader = BLACK;
    bool eyeAdvantage = false;
    // With equal classes the side with more liberties leads, and a tie names Black, so lead cannot
    // be negative in this case. With unequal classes the better eye leads even with fewer
    // liberties, and lead may be below zero.
    if (count.eyeClass[BLACK] == count.eyeClass[WHITE])
        leader = liberties[BLACK] < liberties[WHITE] ? WHITE : BLACK;
    else
    {
        leader = count.eyeClass[BLACK] > count.eyeClass[WHITE] ? BLACK : WHITE;
        eyeAdvantage = true;
    }
    const int follower = Opponent(leader);
    const int lead = liberties[leader] - liberties[follower];
    // Without an eye the follower must fill the last shared liberty itself.
    const int sharedWorth = shared != 0 && count.eyeClass[follower] < 1 ? shared - 1 : shared;
    const int difference = liberties[BLACK] - liberties[WHITE];
    count.sekiMargin = 0;
    if (!eyeAdvantage)
    {
        // The lead must exceed the worth of the shared liberties to win. Without eyes and with two
        // shared liberties (worth 1), 5 against 3 gives 2 - 1 = 1 for Black, while 4 against 3
        // gives result 0 and margin 0. With three shared liberties (worth 2), 4 against 3 gives
        // margin 1.
        if (lead <= sharedWorth)
        {
            count.result = 0;
            count.sekiMargin = sharedWorth - lead;
        }
        else
            count.result = difference > 0 ? difference - sharedWorth : difference + sharedWorth;
    }
    else
        count.result = leader == BLACK ? difference + sharedWorth : difference - sharedWorth;
}

// The race generator of one node.
class SemeaiGenerator : public Generator
{
public:
    SemeaiGenerator(GoBoard& board, int black, int white, uint32_t mask, MoveList& out)
        : Generator(board, board.GetToPlay(), out), m_mask(mask)
    {
        m_blocks[BLACK] = black;
        m_blocks[WHITE] = white;
    }

    void Run(const PointSet& area);

private:
    void AddSemeaiMove(int p, double value, const MoveReason& reason);
    // p is worth playing on an own liberty: it gains space or captures.
    bool GainsSpace(int p, int o);

    // Indexed by colour. The two values are points of the racing blocks, and Run expects both to
    // be occupied; GenerateMoveList checks this before it builds the generator.
    int m_blocks[3] = {0, 0, 0};
    uint32_t m_mask;
};

bool SemeaiGenerator::GainsSpace(int p, int o)
{
    GoBoard& board = Board();
    // An empty direct neighbour gives the new stone a liberty of its own. Past this loop no direct
    // neighbour is empty, so the next loop can only succeed on a diagonal point.
    for (int d : DIRECT)
        if (board.IsOnBoard(p + d) && board.IsEmpty(p + d))
            return true;
    for (int d : {-21, -20, -19, -1, 1, 19, 20, 21})
    {
        const int q = p + d;
        if (!board.IsOnBoard(q) || !board.IsEmpty(q))
            continue;
        board.Touch(q);
        // The diagonal point can become an eye only if no opponent stone touches it directly.
        if (board.NumNeighbours(q, o) != 0)
            continue;
        int settled = 0;
        for (int g : DIAGONAL)
            if (board.IsOnBoard(q + g) && board.GetColour(q + g) == o && board.HasBlockFlags(q + g, 0x80))
                ++settled;
        // The usual false-eye rule: two settled opponent stones on the diagonals spoil an eye in
        // the middle of the board, and one is enough on the first line.
        if (settled < (IsFirstLine(board, q) ? 1 : 2))
            return true;
    }
    return false;
}

// Walks the empty points of the area and gives each a motive and weight according to which racing
// block it touches. Interchangeable liberties are proposed once, which keeps the search tree
// narrow.
void SemeaiGenerator::Run(const PointSet& area)
{
    GoBoard& board = Board();
    const int t = ToPlay();
    const int black = m_blocks[BLACK];
    const int white = m_blocks[WHITE];
    PointSet liberties;
    board.AddLibertiesToSet(black, liberties);
    board.AddLibertiesToSet(white, liberties);
    // Stays true while no harmless move has turned up. The side to play may then pass instead of
    // being forced to fill its own or a shared liberty, without which a seki could not be found.
    bool passNeeded = true;
    int plainShared = NO_MOVE;
    int plainOutside[3] = {NO_MOVE, NO_MOVE, NO_MOVE};
    for (PointSetIterator it(area); it.NotDone(); ++it)
    {
        const int p = *it;
        board.Touch(p);
        if (!board.IsEmpty(p))
            continue;
        // The point touches neither racing block, so it matters only as a link to a flagged block
        // of the side to play or as a capture or rescue of a block in atari.
        if (!liberties.Contains(p))
        {
            if (HasFlaggedBlockNeighbour(board, p, t))
                AddSemeaiMove(p, GetParam(W::SemeaiConnectSafe), MoveReason(motive::SemeaiConnectSafe));
            else if (board.HasNeighbourBlockMaxLib(p, BLACK, 1) || board.HasNeighbourBlockMaxLib(p, WHITE, 1))
                AddSemeaiMove(p, GetParam(W::SemeaiUnknown), MoveReason(motive::SemeaiUnknown));
            if (board.IsNotSelfAtari(p, t))
                passNeeded = false;
            continue;
        }
        const bool nextToBlack = board.IsAdjacentToBlock(p, black);
        const bool nextToWhite = board.IsAdjacentToBlock(p, white);
        if (nextToBlack && nextToWhite)
        {
            // Enclosed shared liberties are equivalent, so only the first is remembered, and
            // whether to propose it is decided after the loop.
            if (!IsEnclosedShared(board, p, black, white))
                AddSemeaiMove(p, GetParam(W::SemeaiSharedLib), MoveReason(motive::SemeaiSharedLiberty, black, white));
            else if (plainShared == NO_MOVE)
                plainShared = p;
            continue;
        }
        const int b = nextToBlack ? black : white;
        const int c = board.GetColour(b);
        if (IsPlainOutsideLiberty(board, p, b, m_mask))
        {
            // Plain outside liberties of one block are worth the same, so only the first found for
            // each colour becomes a move.
            if (plainOutside[c] == NO_MOVE)
            {
                plainOutside[c] = p;
                if (t == c)
                    AddSemeaiMove(p, GetParam(W::SemeaiPlainOwnLib), MoveReason(motive::SemeaiPlainOwnLib, b));
                else
                    AddSemeaiMove(p, GetParam(W::SemeaiPlainOppLib), MoveReason(motive::SemeaiPlainOppLib, b));
            }
            passNeeded = false;
            continue;
        }
        const bool captures = board.HasNeighbourBlockMaxLib(p, Opponent(t), 1);
        if (t != c)
        {
            // Filling an opponent liberty is the normal racing move and needs no further
            // condition, while an own liberty below is proposed only when it captures or gains
            // space.
            AddSemeaiMove(p, GetParam(W::SemeaiOppLib) + (captures ? GetParam(W::SemeaiOppCaptureBonus) : 0.0),
                          MoveReason(motive::SemeaiOppLiberty, b));
            if (board.IsNotSelfAtari(p, t))
                passNeeded = false;
        }
        else if (captures || GainsSpace(p, Opponent(c)))
            AddSemeaiMove(p, GetParam(W::SemeaiOwnLib) + (captures ? GetParam(W::SemeaiOwnCaptureBonus) : 0.0),
                          MoveReason(motive::SemeaiOwnLiberty, b));
    }
    // Outside liberties should go before shared ones, since filling a shared liberty also costs
    // the player one. The shared move is therefore offered only when the opponent's block has no
    // plain outside liberty in the area.
    if (plainShared != NO_MOVE && plainOutside[Opponent(t)] == NO_MOVE)
        AddSemeaiMove(plainShared, GetParam(W::SemeaiPlainSharedLib),
                      MoveReason(motive::SemeaiPlainSharedLib, black, white));
    if (passNeeded)
        AddSemeaiMove(PASS_MOVE, PASS_VALUE, MoveReason(motive::SemeaiPassIfNoMove));
}

// Vets a proposal before it reaches the list. A move that leaves two or more liberties is added as
// it stands; one that leaves a single liberty is mostly replaced by moves that prepare it.
void SemeaiGenerator::AddSemeaiMove(int p, double value, const MoveReason& reason)
{
    GoBoard& board = Board();
    const int t = ToPlay();
    value = std::max(value, 0.0);
    if (p == PASS_MOVE || p == KO_THREAT_MOVE)
    {
        AddMoveUnlessExcluded(MakeMove(p, t), value, reason);
        return;
    }
    if (p == NO_MOVE || !board.IsOnBoard(p))
        return;
    board.Touch(p);
    if (!board.IsEmpty(p))
        return;
    bool captures = false;
    const int n = board.LibertiesAfterMove(p, t, 1, &captures);
    // A stone without liberties would be suicide.
    if (n == 0)
        return;
    // When the first-line shape test names another point, that point is added too, with a bonus
    // over the original move, so that the line without the ko is tried first.
    auto addWithShape = [&]() {
        AddMoveUnlessExcluded(MakeMove(p, t), value, reason);
        int answer = NO_MOVE;
        if (TestFirstLineShape(p, answer))
            AddMoveIfLegal(MakeMove(answer, t), value + GetParam(W::SemeaiAvoidKoBonus),
                           MoveReason(motive::AvoidKoOnLine1, p));
    };
    if (n >= 2)
    {
        addWithShape();
        return;
    }
    int trap = NO_MOVE;
    if (captures)
    {
        int weak[5];
        // Capturing the only block in atari here would walk into a recapture, so the move is
        // dropped altogether, with no approach move in its place.
        if (board.NeighbourBlocksMaxLib(p, Opponent(t), 1, weak) == 1 && board.IsRecaptureTrap(weak[0]) &&
            board.TheLiberty(weak[0]) == p)
            return;
        trap = weak[0];
    }
    // A self-atari is still worth playing when it is a sacrifice. The approach moves below are
    // considered as well, not instead.
    if (IsSacrificeShape(board, t, p))
        addWithShape();
    const int a = reason.PointA();
    if (a != NO_MOVE && board.IsOnBoard(a) && board.IsOccupied(a))
    {
        // Playing first at the liberty the stone would be left with may make the later atari
        // possible. It is tried only if a stone there would have at least three liberties, and at
        // a reduced value.
        if (!board.InAtari(a))
        {
            const int left = board.FindLibertyAfterMove(p, t);
            if (left != NO_MOVE && board.IsOnBoard(left) && board.IsEmpty(left) &&
                board.HasLibertiesAfterMove(left, t, 3))
                AddMoveUnlessExcluded(MakeMove(left, t), GetParam(W::SemeaiApproachFactor) * value,
                                      MoveReason(motive::SemeaiApproachAtari, a));
        }
        // The approach path must not run through the target's liberties, through a block p would
        // capture, or through p itself, because a stone there would change the race rather than
        // prepare the move.
        PointSet excluded;
        board.AddLibertiesToSet(a, excluded);
        if (trap != NO_MOVE && board.IsOccupied(trap))
            board.AddStonesToSet(trap, excluded);
        excluded.Add(p);
        CellList path;
        if (LadderApproachMove(board, t, p, excluded, path))
        {
            // Only the first step of the path is proposed, as later nodes generate their own
            // follow-ups. The value falls with that of the move prepared: at 1 it is
            // SemeaiApproachValue1 in full, at 0.5 half of SemeaiApproachValue2 is taken off, and
            // it stops at 0.
            const int first = static_cast<int>(path.First());
            if (board.IsNotSelfAtari(first, t))
                AddMoveUnlessExcluded(
                    MakeMove(first, t),
                    std::max(GetParam(W::SemeaiApproachValue1) - (1 - value) * GetParam(W::SemeaiApproachValue2), 0.0),
                    MoveReason(motive::SemeaiApproachCapt, a));
        }
    }
    // A retake barred for the colour to play goes through the legality check, which turns it
    // into a request for a ko threat.
    if (board.BarredColour() == t && board.IsKoIllegal(p))
        AddMoveIfLegal(MakeMove(p, t), value, reason);
}

SearchValue DecidedValue(const GoBoard& board, int depth)
{
    // Nearer wins score higher, so the search prefers the shortest one. Ko threats cost more: one
    // takes off 3 * 256 = 768 and two take off 1024, so at equal depth the win that needs fewer
    // threats ranks first.
    SearchValue w = OUTRIGHT_BASE - depth;
    const int k = board.ThreatCount();
    if (k != 0)
        w -= (k + 2) * 256;
    return w;
}

} // namespace

bool IsRacePair(const GoBoard& board, const CellList& anchors)
{
    if (anchors.Length() != 2)
        return false;
    const int a = static_cast<int>(anchors.Nth(1));
    const int b = static_cast<int>(anchors.Nth(2));
    return board.IsOnBoard(a) && board.IsOnBoard(b) && board.IsOccupied(a) && board.IsOccupied(b) &&
           board.AreAdjacentBlocks(a, b);
}

bool IsRaceEnclosed(GoBoard& board, const CellList& blocks, uint32_t mask)
{
    PointSet race;
    for (uint32_t b : blocks)
    {
        const int p = static_cast<int>(b);
        if (!board.IsOnBoard(p) || !board.IsOccupied(p))
            continue;
        board.AddStonesToSet(p, race);
        board.AddLibertiesToSet(p, race);
    }
    // With no flagged stones on the board nothing can enclose the race.
    PointSet walls = board.StonesWithBlockFlags(mask);
    if (walls.IsEmpty())
        return false;
    const PointSet outsideRace = PointSet::Minus(PointSet::OnBoard(), race);
    // The walls are thickened by two steps, but not into the race itself, so small gaps between
    // flagged stones count as closed.
    walls.GrowWithin(outsideRace);
    walls.GrowWithin(outsideRace);
    const PointSet outsideWalls = PointSet::Minus(PointSet::OnBoard(), walls);
    // The race may spread up to the thickened walls. If one of three steps adds nothing, it has
    // nowhere left to go and is enclosed; if the third still finds new points, it is leaking out.
    for (int i = 0; i < 3; ++i)
    {
        PointSet added;
        race.GrowBorderWithin(outsideWalls, added);
        if (added.IsEmpty())
            return true;
    }
    return false;
}

RaceCount StaticSemeai(GoBoard& board, int a, int b, uint32_t mask)
{
    RaceCount count;
    count.board = &board;
    count.mask = mask;
    // These early returns leave ok false and the figures at zero, which must not be read as an
    // even race. Callers have to test ok first.
    if (!board.IsOnBoard(a) || !board.IsOnBoard(b) || !board.IsOccupied(a) || !board.IsOccupied(b) ||
        board.GetColour(a) == board.GetColour(b))
        return count;
    count.blocks[board.GetColour(a)] = a;
    count.blocks[board.GetColour(b)] = b;
    if (!board.AreAdjacentBlocks(a, b))
        return count;
    try
    {
        // ok is set only after Count has run to the end, because an exception can leave
        // half-filled figures behind.
        Count(count);
        count.ok = true;
    }
    catch (...)
    {
        ReportFailure(false, "StaticSemeai", "gosemeai", 148);
        count.ok = false;
    }
    return count;
}

uint32_t FindRaceMove(RaceCount& count, int colour)
{
    if (!count.ok || !count.board)
        return NO_MOVE;
    GoBoard& board = *count.board;
    // Saved now because count is overwritten at the end.
    const int before = count.result;
    const int margin = count.sekiMargin;
    const int gain = colour == BLACK ? 1 : -1;
    CellList libs;
    board.GetLiberties(count.blocks[Opponent(colour)], libs);
    uint32_t chosen = NO_MOVE;
    for (uint32_t lw : libs)
    {
        const int l = static_cast<int>(lw);
        // The trial move is in force for one pass of the loop, so each liberty is judged from the
        // same starting position.
        BoardMoveGuard trial(board, MakeMove(l, colour));
        if (!trial.IsLegal())
            continue;
        const int a = count.blocks[BLACK];
        const int b = count.blocks[WHITE];
        if (!board.IsOccupied(a) || !board.IsOccupied(b))
            continue;
        RaceCount after = StaticSemeai(board, a, b, count.mask);
        if (!after.ok)
            continue;
        bool good = false;
        // A move is good when it shifts the count by exactly one step for colour: from 2 Black
        // looks for 3 and White for 1. In a seki with margin 2 it looks for margin 1 with the
        // result still 0.
        if (before != 0 || margin < 1)
            good = (after.result == before + gain && after.sekiMargin == 0) ||
                   (before == 0 && after.result == 0 && after.sekiMargin == 1);
        else
            good = after.sekiMargin == margin - 1 && after.result == before;
        if (good)
        {
            chosen = MakeMove(l, colour);
            break;
        }
    }
    count = StaticSemeai(board, count.blocks[BLACK], count.blocks[WHITE], count.mask);
    return chosen;
}

SemeaiSearch::SemeaiSearch(MivoBoard& board, SearchDisplay* display, int displayFlags)
    : PNBoardSearch(board, SEMEAI_SEARCH, NODE_COUNT, TABLE_SIZE, display, displayFlags)
{
}

SemeaiSearch::~SemeaiSearch() = default;

bool SemeaiSearch::RaceArea(PointSet& area)
{
    MivoBoard& board = Board();
    area.Clear();
    // Without safe stones there is no boundary to stop the flood, so no area is defined.
    if (board.StonesWithBlockFlags(m_mask).IsEmpty())
        return false;
    PointSet region;
    std::vector<int> waiting;
    for (int c : {BLACK, WHITE})
        if (board.IsOccupied(m_blocks[c]))
            waiting.push_back(m_blocks[c]);
    while (!waiting.empty())
    {
        const int b = waiting.back();
        waiting.pop_back();
        board.Touch(b);
        if (!board.IsOccupied(b) || region.Contains(b))
            continue;
        const int libs = board.NumLiberties(b);
        // Safe blocks bound the area, unless they are in atari: such a block can be captured and
        // so takes part in the race.
        if (libs > 1 && IsSafe(board, b, m_mask))
            continue;
        const int c = board.GetColour(b);
        bool isProtected = false;
        if (libs >= 2)
        {
            int nearSettled = 0;
            CellList libList;
            board.GetLiberties(b, libList);
            for (uint32_t lw : libList)
                if (HasFlaggedBlockNeighbour(board, static_cast<int>(lw), c))
                {
                    ++nearSettled;
                    // A block with a protected link to its own settled stones is kept in the area
                    // with its liberties, but the flood does not continue past it.
                    isProtected |= IsProtectedLiberty(board, c, static_cast<int>(lw));
                }
            // Two liberties next to its own settled stones connect the block out.
            if (nearSettled >= 2)
                continue;
        }
        board.AddStonesToSet(b, region);
        CellList libList;
        board.GetLiberties(b, libList);
        for (uint32_t lw : libList)
        {
            const int l = static_cast<int>(lw);
            region.Add(l);
            if (isProtected)
                continue;
            for (int d : DIRECT)
                if (board.IsOnBoard(l + d) && board.IsOccupied(l + d))
                    waiting.push_back(l + d);
        }
        if (isProtected)
            continue;
        NeighbourBlockList adjacent;
        board.AdjacentBlocks(b, adjacent);
        for (int i = 0; i < adjacent.count; ++i)
            waiting.push_back(adjacent.anchors[i]);
    }
    // The racing blocks' own stones are left out, so the area limit in SearchSemeai measures the
    // surroundings and not how large the two blocks are.
    for (PointSetIterator it(region); it.NotDone(); ++it)
    {
        const int p = *it;
        if (board.IsEmpty(p))
            area.Add(p);
        else if (!(board.NumLibertiesQuiet(p) > 1 && IsSafe(board, p, m_mask)) &&
                 !board.InSameBlock(p, m_blocks[BLACK]) && !board.InSameBlock(p, m_blocks[WHITE]))
            area.Add(p);
    }
    return true;
}

SearchValue SemeaiSearch::SearchSemeai(int a, int b, uint32_t mask, CellList* moves, PositionPattern* region,
                                       Node record)
{
    MivoBoard& board = Board();
    SearchTimer timer(*this);
    StrictRulesGuard strict(board);
    if (region)
        *region = PositionPattern();
    if (moves)
        moves->Clear();
    m_accumulated.Clear();
    if (!board.IsOnBoard(a) || !board.IsOnBoard(b) || !board.IsOccupied(a) || !board.IsOccupied(b) ||
        board.GetColour(a) == board.GetColour(b) || !board.AreAdjacentBlocks(a, b))
        return 0;
    m_blocks[board.GetColour(a)] = a;
    m_blocks[board.GetColour(b)] = b;
    m_mask = mask;
    // At most 25 points are accepted. The 0 returned otherwise reads as undecided in StatusOf.
    if (!RaceArea(m_area) || !m_area.HasAtMost(MAX_AREA - 1))
        return 0;
    // Starts with the root area and grows in GenerateMoveList at the nodes searched, so the
    // reported region covers what the answer depended on.
    m_accumulated = m_area;
    SearchValue result = 0;
    CellList line;
    {
        KoRestrictionGuard ko(board, Opponent(board.GetToPlay()));
        Reset(false);
        result = Tree().Run(ACCEPT_ANY_PROOF, &line, record);
        // A result that hinges on ko is tried again under stricter terms, continuing in the same
        // tree. If that run aborts or proves nothing, the first result stands and the abort mark
        // is cleared, since an answer is already in hand.
        if (!IsAborted() && IsKoValue(result))
        {
            KoRestrictionGuard noKo(board, 4);
            SearchModeGuard mode(board, false, false, false);
            CellList strictLine;
            const SearchValue second = Tree().Resume(REFUSE_KO_PROOF, &strictLine, record);
            // A stricter run that finds the other winner is not taken.
            if (!IsAborted() && std::abs(second) >= REFUSE_KO_PROOF && (second >= 0) == (result >= 0))
            {
                result = second;
                line.CopyFrom(strictLine);
            }
            else
                SetAborted(false);
        }
    }
    if (region)
    {
        PointSet area = m_accumulated;
        for (int c : {BLACK, WHITE})
            if (board.IsOccupied(m_blocks[c]))
                board.AddStonesToSet(m_blocks[c], area);
        // One extra ring is added so that the pattern also holds the stones bordering the area.
        area.Grow();
        *region = PositionPattern::FromBoardOnArea(board.ColourSets(), board.Size(), area);
    }
    if (moves)
        moves->CopyFrom(line);
    // The tree scores for the side to play at the root, so the sign is turned when that is White.
    return board.GetToPlay() == WHITE ? -result : result;
}

int SemeaiSearch::StatusOf(SearchValue v)
{
    if (v > -ACCEPT_ANY_PROOF && v < ACCEPT_ANY_PROOF)
        return STATUS_UNKNOWN;
    // Seki is tested by magnitude before the sign is looked at, because the turn to Black's side
    // can make a seki value negative.
    const int magnitude = std::abs(v);
    if (magnitude >= LADDER_BASE && magnitude < SEKI_BASE)
        return STATUS_SEKI;
    if (v < 0)
        return IsKoValue(v) ? STATUS_CAPTURED_KO : STATUS_CAPTURED;
    return IsKoValue(v) ? STATUS_ESCAPED_KO : STATUS_ESCAPED;
}

void SemeaiSearch::GenerateMoves(CellList& moves, int depth)
{
    (void)depth;
    GenerateMoveList(moves);
}

void SemeaiSearch::GenerateMoveList(CellList& moves)
{
    moves.Clear();
    MivoBoard& board = Board();
    MoveList list;
    if (!RaceArea(m_area))
        return;
    // Added before the check for captured blocks, so that positions which end the race still count
    // towards the region.
    m_accumulated |= m_area;
    if (!board.IsOccupied(m_blocks[BLACK]) || !board.IsOccupied(m_blocks[WHITE]))
        return;
    SemeaiGenerator generator(board, m_blocks[BLACK], m_blocks[WHITE], m_mask, list);
    generator.Run(m_area);
    generator.AddKoThreatMove(GetParam(W::SemeaiKoThreatMove));
    list.GetBestMoves(moves, 1, MoveList::CAPACITY, GetParam(W::SemeaiMinGenValue));
}

// Scores for the side to play. The tests run from certain to uncertain: captured block, atari,
// captured or joined safe stones, double pass, static count, and last an estimate for the search.
// Each relies on the earlier ones having failed; the count, for instance, needs both blocks on the
// board.
SearchValue SemeaiSearch::Evaluate(int depth, int index, bool flag, int* proof, int* disproof, int* koColours,
                                   uint32_t* bestMove)
{
    (void)index;
    CountEvaluation();
    MivoBoard& board = Board();
    if (bestMove)
        *bestMove = NO_MOVE;
    if (koColours)
        *koColours = 0;
    const int toPlay = board.GetToPlay();
    const SearchValue w = DecidedValue(board, depth);
    // The anchor point no longer holds its colour, so that block was captured.
    for (int c : {BLACK, WHITE})
        if (board.GetColour(m_blocks[c]) != c)
            return c == Opponent(toPlay) ? w : -w;
    const int opponentBlock = m_blocks[Opponent(toPlay)];
    // The side to play captures at once, even if its own block is in atari too.
    if (board.InAtari(opponentBlock))
    {
        if (bestMove)
            *bestMove = MakeMove(board.TheLiberty(opponentBlock), toPlay);
        return w;
    }
    if (board.CapturedFlags() & m_mask)
        return -w;
    // A racing block that has become part of a safe one can no longer lose, so its colour wins.
    for (int c : {BLACK, WHITE})
        if (IsSafe(board, m_blocks[c], m_mask))
            return c == toPlay ? w : -w;
    // Two passes in a row mean neither side wants to fill, which is a seki. The depth condition
    // keeps passes made before the search from counting.
    if (depth >= 3 && IsPassWord(board.GetLastMove(1)) && IsPassWord(board.GetLastMove(2)))
        return SEKI_BASE - depth;
    RaceCount count = StaticSemeai(board, m_blocks[BLACK], m_blocks[WHITE], m_mask);
    if (!count.ok)
        return 0;
    // Result 0 with margin 0 is not decided by the count, because there the next move tips the
    // balance, so it is left to the search.
    if (count.open == 0 && (count.result != 0 || count.sekiMargin > 0))
    {
        SearchValue value = SEKI_BASE - depth;
        if (count.result != 0)
        {
            const int winner = count.result > 0 ? BLACK : WHITE;
            value = winner == toPlay ? w : -w;
        }
        // Called after value is worked out, since it replaces count.
        const uint32_t move = FindRaceMove(count, toPlay);
        if (bestMove)
            *bestMove = move;
        return value;
    }
    // Unclear features make a node look harder both to prove and to disprove, so the search turns
    // first to positions the count understands better.
    const int uncertain = 2 * count.open;
    const int width = static_cast<int>(GetParam(W::SemeaiPNWidth) * 20) / 4;
    const double pnDepth = GetParam(W::SemeaiPNDepth) * depth * 0.25;
    const double dnDepth = GetParam(W::SemeaiDNDepth) * depth * 0.25;
    if (proof && disproof)
    {
        // The flag chooses which of the two numbers carries the width. With depth 4, both depth
        // weights 1, width 2 and open 1, the pair is 5 and 4 when it is set, 4 and 5 when it is
        // not.
        if (flag)
        {
            *proof = static_cast<int>(pnDepth + width + uncertain);
            *disproof = static_cast<int>(uncertain + dnDepth + 1);
        }
        else
        {
            *proof = static_cast<int>(pnDepth + 1 + uncertain);
            *disproof = static_cast<int>(uncertain + dnDepth + width);
        }
    }
    return toPlay == WHITE ? -count.result : count.result;
}

int SemeaiSearch::SolveTarget(MivoBoard& board, const CellList& targets, const PointSetPair* limits, int colour,
                              int effort, CellList* moves, PositionPattern* region, SearchValue* value)
{
    (void)board, (void)limits, (void)effort;
    if (!targets.HasAtLeast(2))
        return STATUS_UNKNOWN;
    // The colour to move has to be set before the search, which reads it from the board both to
    // play and to turn the value to Black's side.
    ToPlayGuard toPlay(Board(), colour);
    const SearchValue v = SearchSemeai(static_cast<int>(targets.Nth(1)), static_cast<int>(targets.Nth(2)),
                                       SETTLED_FLAG, moves, region);
    if (value)
        *value = v;
    return StatusOf(v);
}

int SemeaiSearch::NodeLimit(int effort) const
{
    switch (effort)
    {
    case 2:
        return 2000;
    case 3:
        return 5000;
    case 4:
        return 10000;
    case 5:
        return 100000;
    // Effort 1 and any value outside 2 to 5 get the smallest budget.
    default:
        return 100;
    }
}

// Returns true when the targets are no race pair, with the status left unknown and no blocks.
// Otherwise it returns false and lists Black's block first, whichever order the targets came in.
bool SemeaiSearch::StaticStatus(MivoBoard& board, const CellList& targets, CellList& blocks, int& status)
{
    blocks.Clear();
    status = STATUS_UNKNOWN;
    if (!IsRacePair(board, targets))
        return true;
    const int a = static_cast<int>(targets.Nth(1));
    const int b = static_cast<int>(targets.Nth(2));
    blocks.Append(static_cast<uint32_t>(board.GetColour(a) == BLACK ? a : b));
    blocks.Append(static_cast<uint32_t>(board.GetColour(a) == BLACK ? b : a));
    return false;
}

int SemeaiSearch::TargetColor(GoBoard& board, const CellList& targets) const
{
    // Every answer reads from Black's side, whichever block is named first: Black's block is
    // the one they speak for, so the two-sided status is the same race from either order.
    return IsRacePair(board, targets) ? BLACK : EMPTY;
}
