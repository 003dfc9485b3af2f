// FindLocalReply and its steps: atari, threatened two-liberty block, edge and local shapes,
// two-liberty neighbours and the last resort.
#include "engine/generation/LocalReply.h"

#include "engine/generation/PointTests.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/Generator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gen;

namespace {

// The steps' view of the move: p its point, c its colour, o the replying colour.
struct ReplyContext
{
    MivoBoard& board;
    int p;
    int c;
    int o;

    bool InAtariQuiet(int q) const { return board.InAtariQuiet(q); }
    // The board test comes first because IsSafeMove puts a trial stone on q; that play also keeps
    // this member from being const.
    bool Safe(int q) { return board.IsOnBoard(q) && IsSafeMove(board, MakeMove(q, o)); }
};

// The liberty a block in atari lives by.
int LibertyOf(MivoBoard& board, int block)
{
    return board.TheLiberty(block);
}

int AtariReply(ReplyContext& r)
{
    MivoBoard& board = r.board;
    // A stone left with one liberty, or one that OnlyRecaptureTraps reports, gets no answer from
    // this step; FindLocalReply then goes on to the next one.
    if (board.NumLiberties(r.p) < 2 || board.OnlyRecaptureTraps(r.p))
        return NO_MOVE;
    int target = NO_MOVE;
    for (int d : DIRECT_STEPS)
    {
        const int q = r.p + d;
        // The strict comparison keeps the first block found on a tie: neighbours of 3, 5 and 5
        // stones give the first block of 5.
        if (Holds(board, q, r.o) && board.InAtari(q)
            && (target == NO_MOVE || board.NumStones(q) > board.NumStones(target)))
            target = q;
    }
    // The second argument of CanCapture is the colour that moves first. Here that is the owner, so
    // a target still lost with the move in hand is given up.
    if (target == NO_MOVE || board.CanCapture(target, r.o, 2))
        return NO_MOVE;
    const int ext = LibertyOf(board, target);
    if (board.OnlyRecaptureTraps(target))
        return ext;
    NeighbourBlockList inAtari;
    board.AdjacentBlocksMaxLib(target, 1, inAtari);
    const int cap = LibertyOf(board, inAtari.anchors[0]);
    // Running out replaces the capture only when the two points touch, one block alone can be
    // captured and the extension has more room: for example cap has 2 empty neighbours and one
    // stone of c, while ext has 3 empty neighbours.
    const bool extendInstead = IsDirectDirection(cap - ext) && board.NumNeighbours(cap, EMPTY) < 3
                               && board.NumNeighbours(cap, r.c) == 1 && board.NumNeighbours(ext, EMPTY) >= 3
                               && inAtari.count == 1;
    return extendInstead ? ext : cap;
}

int TwoLibertyReply(ReplyContext& r)
{
    MivoBoard& board = r.board;
    // With three neighbours empty, at most one block of o can touch p, so the loop below meets one
    // block or none.
    if (board.NumNeighbours(r.p, EMPTY) != 3)
        return NO_MOVE;
    int blocks[5];
    board.NeighbourBlocksMaxLib(r.p, r.o, 2, blocks);
    for (int i = 0; blocks[i] != 0; ++i)
    {
        const int block = blocks[i];
        // The list also holds blocks with one liberty, which are passed over here. A block with
        // two counts as threatened only if c, moving next, can capture it.
        if (board.NumLiberties(block) != 2 || !board.CanCapture(block, r.c, 2))
            continue;
        // Saved: the capture question with the owner moving first is not lost, and its line
        // starts with the saving move.
        CellList moves;
        if (board.CaptureResult(CellList(static_cast<uint32_t>(block)), r.o, 2, &moves) == STATUS_CAPTURED
            || moves.IsEmpty() || MovePoint(moves.First()) == NO_MOVE)
            continue;
        const int key = MovePoint(moves.First());
        // On the second line the hane under the threatening stone saves more than the key move.
        const int d = TowardsCentre(board, r.p);
        // With p at (5,2), block at (4,2) and d one line up, c holds (4,3), o holds (6,3) and the
        // reply is (5,3). The single-stone test on block comes before the offsets from it, because
        // only then is its anchor sure to be the stone beside p.
        if (Line(board, r.p) == 2 && Line(board, block) == 2 && board.IsSingleStone(r.p) && board.IsSingleStone(block)
            && IsDirectDirection(d) && EmptyAt(board, r.p + d) && Holds(board, block + d, r.c)
            && board.IsSingleStone(block + d) && Holds(board, 2 * r.p - block + d, r.o))
            return r.p + d;
        return key;
    }
    return NO_MOVE;
}

// Step 4a, one direction d along the edge with u the step into the board.
int EdgeDirectionReply(ReplyContext& r, int d, int u)
{
    MivoBoard& board = r.board;
    const int p = r.p;
    // Both shapes inside need an empty point beside p with no stone of o just beyond it, and p
    // must not lean on a stone that is already in atari.
    if (board.IsOnBoard(p + 2 * d) && board.IsOnBoard(p - d) && board.IsEmpty(p + d) && !Holds(board, p + 2 * d, r.o)
        && !(board.IsOccupied(p - d) && board.InAtari(p - d)))
    {
        // With p at (5,1), d to the right and u up, o holds (5,2) while (7,1) and (6,2) are empty.
        // Support at (6,3) or (7,2), or p having at most two liberties, lets o block at (6,1); if
        // that stone could be captured, (6,2) is tried.
        if (Holds(board, p + u, r.o) && EmptyAt(board, p + 2 * d) && EmptyAt(board, p + d + u)
            && (Holds(board, p + d + 2 * u, r.o) || Holds(board, p + 2 * d + u, r.o) || board.NumLiberties(p) <= 2))
        {
            if (r.Safe(p + d))
                return p + d;
            if (r.Safe(p + d + u))
                return p + d + u;
        }
        else if (Holds(board, p + d + u, r.o))
        {
            // Here o stands diagonally at (6,2). If p is a lone stone below a c block at (5,3)
            // with at most two liberties, cutting at (5,2) comes before the block at (6,1).
            if (EmptyAt(board, p + u) && board.IsSingleStone(p) && Holds(board, p + 2 * u, r.c)
                && board.NumLiberties(p + 2 * u) <= 2 && r.Safe(p + u))
                return p + u;
            if (r.Safe(p + d))
                return p + d;
        }
    }
    // The o stone at (7,1) would be captured if c moved again, so o joins it to (6,2) by playing
    // (7,2).
    if (board.IsOnBoard(p + 2 * d) && Holds(board, p + d, r.c) && Holds(board, p + 2 * d, r.o)
        && board.IsSingleStone(p + 2 * d) && board.CanCapture(p + 2 * d, r.c, 2) && Holds(board, p + d + u, r.o)
        && EmptyAt(board, p + 2 * d + u))
        return p + 2 * d + u;
    return NO_MOVE;
}

// Step 4a: the move on the edge line. found is cleared when the step does not apply.
int FirstLineReply(ReplyContext& r, bool& applies)
{
    MivoBoard& board = r.board;
    const int p = r.p;
    const int towards = TowardsCentre(board, p);
    // When the inner neighbour is in atari the edge tests are skipped, and the cleared flag lets
    // EdgeShapeReply try the general shapes instead.
    applies = !(StoneAt(board, p + towards) && board.NumLiberties(p + towards) < 2);
    if (!applies)
        return NO_MOVE;
    if (board.NumLiberties(p) <= 1)
    {
        const int liberty = board.TheLiberty(p);
        if (board.IsLegal(liberty, board.GetToPlay()))
            return liberty;
    }
    // The first move of the capturing line is the reply. It is checked for being on the board,
    // since a line need not start with a real point.
    CellList moves;
    if (board.CanCapture(p, r.o, 2, &moves) && !moves.IsEmpty() && board.IsOnBoard(MovePoint(moves.First())))
        return MovePoint(moves.First());
    if (towards == 0)
        return NO_MOVE;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (int k = 0; k < 2; ++k)
    {
        const int d = geometry.SideDirection(p, k);
        if (d == 0)
            continue;
        // In a corner the step towards the centre is diagonal; taking d away leaves the other
        // part, as (1,1) minus (1,0) gives (0,1).
        const int u = IsDirectDirection(towards) ? towards : towards - d;
        const int reply = EdgeDirectionReply(r, d, u);
        if (reply != NO_MOVE)
            return reply;
    }
    return NO_MOVE;
}

bool OnBoardAll(const GoBoard& board, std::initializer_list<int> points)
{
    for (int q : points)
        if (!board.IsOnBoard(q))
            return false;
    return true;
}

// Step 4b, the local shapes around p in one orientation.
int ShapeReply(ReplyContext& r, int a, int b)
{
    MivoBoard& board = r.board;
    const int p = r.p;
    // In the notes on the shapes p is (0,0), a is (1,0) and b is (0,1), so m is (1,0). The first
    // shape that matches decides.
    const int m = p + a;
    const int c = r.c;
    const int o = r.o;
    // Apart from p, each point these lambdas read is named in the OnBoardAll list that opens its
    // shape; a point added to a shape must be added to that list too.
    auto empty = [&](int q) { return board.IsEmpty(q); };
    auto holds = [&](int q, int colour) { return board.GetColour(q) == colour; };
    auto atari = [&](int q) { return board.IsOccupied(q) && r.InAtariQuiet(q); };
    // Stones of o at (0,1) and (1,-1) leave a gap that p is heading through; (1,0) closes it.
    if (OnBoardAll(board, {p + b, p + a - b, p + a, p + 2 * a, p + a + b}) && holds(p + b, o) && holds(p + a - b, o)
        && empty(p + a) && empty(p + 2 * a) && empty(p + a + b) && !atari(p) && !atari(p + b) && !atari(p + a - b))
        return m;
    // p peeks at a one-point jump between (1,1) and (1,-1). Connecting at (1,0) needs either open
    // space behind it or an o stone at (2,0) with a c stone beside that one.
    if (OnBoardAll(board, {m + b, m - b, m, m + a, m + a + b, m + a - b}) && holds(m + b, o) && holds(m - b, o)
        && empty(m)
        && ((empty(m + a) && empty(m + a + b) && empty(m + a - b))
            || (holds(m + a, o) && (holds(m + a + b, c) || holds(m + a - b, c))))
        && !atari(p) && !atari(m + b) && !atari(m - b))
        return m;
    // p is wedged between (0,1) and (0,-1), and (1,0) stops it from coming out.
    if (OnBoardAll(board, {p + b, p - b, p + a, p + a + b, p + a - b}) && holds(p + b, o) && holds(p - b, o)
        && empty(p + a) && empty(p + a + b) && empty(p + a - b) && !atari(p) && !atari(p + b) && !atari(p - b))
        return m;
    // The stones at (1,0) and (0,1) meet only at (1,1); a c stone at (1,2) or (2,1) is ready to
    // cut there, so o connects.
    if (OnBoardAll(board, {p + a, p + b, p + a + b}) && holds(p + a, o) && holds(p + b, o) && empty(p + a + b)
        && (Holds(board, p + a + 2 * b, c) || Holds(board, p + 2 * a + b, c)))
        return p + a + b;
    if (OnBoardAll(board, {p + b, p + 2 * b, p + a - b, p + a, p + 2 * a, p + 2 * a + b, p + 2 * a - b, p + a + b})
        && empty(p + b) && holds(p + 2 * b, o) && holds(p + a - b, o) && empty(p + a) && empty(p + 2 * a)
        && empty(p + 2 * a + b) && empty(p + 2 * a - b) && empty(p + a + b) && !atari(p) && !atari(p + 2 * b)
        && !atari(p + a - b) && board.NumLiberties(p + 2 * b) >= 3 && board.NumLiberties(p + a - b) >= 3)
        return m;
    // p has extended from (-1,0) along the o stone at (0,-1). The choice is between the hane at
    // (1,0) and the extension to (1,-1), and it is made only if the o block can still be saved
    // when o moves first.
    if (OnBoardAll(board, {p - a, p - b, m, m - b, m + a, p + b, p + a + b, m - b + a, m - 2 * b}) && holds(p - a, c)
        && holds(p - b, o) && empty(m) && empty(m - b) && empty(m + a) && empty(p + b) && empty(p + a + b)
        && !holds(m - b + a, c) && Line(board, m) >= 2 && !atari(p - a) && !atari(p - b)
        && !board.CanCapture(p - b, o, 2))
    {
        const bool secondLine = Line(board, m) == 2;
        if ((holds(m - b + a, o) && !holds(m - 2 * b, c)) || (holds(m - 2 * b, o) && !holds(m - b + a, c)))
            return m;
        if ((board.IsSingleStone(p - b) && !secondLine) || holds(m - 2 * b, c) || holds(m - b + a, c))
            return m - b;
        if (secondLine)
            return m;
        // The liberty counts settle what is left. With 3 for o and 3 for p the hane is played;
        // with 3 against 4, o extends; with 4 against 4 it is the hane again, and with 5 against 6
        // the extension.
        if (board.NumLiberties(p - b) >= 3 && board.NumLiberties(p) <= 3)
            return m;
        if (board.NumLiberties(p - b) < 4 || board.NumLiberties(p) > 5)
            return m - b;
        return m;
    }
    // A contact play against a lone stone: 7 empty points around p leave room for that stone
    // alone, and 6 around m for it and p.
    if (OnBoardAll(board, {p - b, m, m + a, p - a}) && holds(p - b, o) && board.IsSingleStone(p)
        && board.IsSingleStone(p - b) && board.NumEmpty8(p) == 7 && board.NumEmpty8(m) == 6
        && board.NumEmpty8(m + a) == 8 && board.NumEmpty8(p - a) != 8)
        return m;
    return NO_MOVE;
}

int EdgeShapeReply(ReplyContext& r)
{
    int reply = NO_MOVE;
    // The flag goes in as the test and comes back as the answer: it stays set when the edge step
    // applied, and then the general shapes are not tried even if no reply was found.
    bool firstLine = Line(r.board, r.p) == 1;
    if (firstLine)
        reply = FirstLineReply(r, firstLine);
    if (!firstLine)
        for (const Orientation& o : ORIENTATIONS)
            if ((reply = ShapeReply(r, o.a, o.b)) != NO_MOVE)
                break;
    int inward = NO_MOVE;
    if (reply != NO_MOVE && IsKoOnFirstLineMove(r.board, r.o, reply, &inward))
        reply = inward;
    return reply;
}

int TwoLibertyNeighbourReply(ReplyContext& r)
{
    MivoBoard& board = r.board;
    NeighbourBlockList weak;
    board.AdjacentBlocksMaxLib(r.p, 2, weak);
    // Past this test there is at most one weak block, so the loop runs once or not at all.
    if (weak.count >= 2)
        return NO_MOVE;
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    for (int i = 0; i < weak.count; ++i)
    {
        const int block = weak.anchors[i];
        bool touchesWeakOwn = false;
        int best = NO_MOVE;
        board.ForEachLiberty(block, [&](int lib) {
            if (board.HasNeighbourBlockMaxLib(lib, r.c, 2))
                touchesWeakOwn = true;
            // A candidate liberty lies on the third line or higher with at least 6 empty points
            // around it. The one furthest from the edge wins, and the first found on a tie.
            if (board.NumEmpty8(lib) >= 6 && geometry.MinLine(lib) > 2
                && (best == NO_MOVE || geometry.MinLine(lib) > geometry.MinLine(best)))
                best = lib;
        });
        if (touchesWeakOwn)
            return NO_MOVE;
        if (best != NO_MOVE)
            return best;
    }
    return NO_MOVE;
}

int LastResortReply(ReplyContext& r)
{
    MivoBoard& board = r.board;
    if (board.NumLiberties(r.p) != 2 || board.HasAdjacentBlockMaxLib(r.p, 1))
        return NO_MOVE;
    int saving = NO_MOVE;
    int open = NO_MOVE;
    int openCount = 0;
    board.ForEachLiberty(r.p, [&](int lib) {
        const int empty = board.NumNeighbours(lib, EMPTY);
        if (empty >= 2 && board.NumNeighbourBlocksMaxLib(lib, r.c, 1) >= 2)
            saving = lib;
        // A liberty touches the block itself, so three empty neighbours is the most it can have.
        if (empty == 3)
        {
            open = lib;
            ++openCount;
        }
    });
    if (saving != NO_MOVE)
        return saving;
    // If both liberties are equally open there is no reason to prefer one, and the step gives no
    // reply.
    return openCount == 1 ? open : NO_MOVE;
}

} // namespace

bool IsSafeMove(MivoBoard& board, uint32_t move)
{
    const int p = MovePoint(move);
    MoveGuard trial(board, move);
    // The order matters: an illegal play is turned away first, and the stone must still stand
    // before its colour and liberties are read.
    return trial.IsLegal() && StoneAt(board, p) && board.NumLiberties(p) > 1
           && !board.CanCapture(p, Opponent(board.GetColour(p)), 2);
}

bool FindLocalReply(MivoBoard& board, uint32_t& reply, uint32_t move)
{
    const int p = MovePoint(move);
    const int c = MoveColour(move);
    if ((c != BLACK && c != WHITE) || !Holds(board, p, c))
        return false;
    ReplyContext r{board, p, c, Opponent(c)};
    // A step's point that the replying colour may not play (suicide, a ko retake) is no reply:
    // the next step is tried.
    int answer = NO_MOVE;
    for (int (*step)(ReplyContext&) :
         {&AtariReply, &TwoLibertyReply, &EdgeShapeReply, &TwoLibertyNeighbourReply, &LastResortReply})
    {
        answer = step(r);
        if (answer != NO_MOVE && board.IsLegal(answer, r.o))
            break;
        // Clearing the point keeps an illegal answer of the last step from being returned after
        // the loop.
        answer = NO_MOVE;
    }
    if (answer == NO_MOVE)
        return false;
    reply = MakeMove(answer, r.o);
    return true;
}
