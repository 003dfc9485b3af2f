// The connection pattern test: the entry, the recursion over blocks, the frame and its
// queries, the shape dispatcher and the connection through captures.
#include "engine/tactics/ConnectionPattern.h"

#include <exception>

#include "board/GoBoardConst.h"
#include "board/Symmetry.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"

namespace {

// The board test comes first so that occupancy is read only for a real point; off-board values
// such as NO_MOVE are then answered with false.
bool IsStone(MivoBoard& board, int p)
{
    return board.IsOnBoard(p) && board.IsOccupied(p);
}

// The comparison is strict, so on equal states the earlier result stays, together with its moves.
// Scan order therefore decides between equally good verdicts.
ConnResult Better(ConnResult best, ConnResult r)
{
    return ResultState(r) > ResultState(best) ? r : best;
}

// Every frame from a stone of A towards a neighbour that is empty or holds a cutter stone, in
// both mirror images; the first connected verdict ends the test.
ConnResult TwoBlockPattern(MivoBoard& board, int a, int b)
{
    ConnResult best = EMPTY_CONN_RESULT;
    const int own = board.GetColour(a);
    for (StoneIterator stone(board, a); stone.NotDone(); ++stone)
    {
        const int s = *stone;
        for (int d : {-20, 1, 20, -1})
        {
            const int q = s + d;
            if (!board.IsOnBoard(q))
                continue;
            board.Touch(q);
            if (board.GetColour(q) == own)
                continue;
            // The second axis runs across the first. For d = 1 the side step is 20, giving frames
            // (1, 20) and (1, -20); for d = -20 it is 1. A stone thus has up to eight frames.
            const int side = d == 1 || d == -1 ? 20 : 1;
            for (int y : {side, -side})
            {
                ConnFrame frame(board, s, d, y, b, own);
                const ConnResult r = frame.Classify();
                if (ResultState(r) == CONN_IS_CONN)
                    return r;
                best = Better(best, r);
            }
        }
    }
    return best;
}

// A single stone of A meets two strong blocks of B at one diagonal point, with two empty
// points next to A joining it there: connected.
ConnResult DoubleConnectionToList(MivoBoard& board, int a, const CellList& b)
{
    // An anchor must appear only once in b, because the loop below counts list entries, not
    // distinct blocks. Strong here means at least three liberties.
    for (StoneIterator stone(board, a); stone.NotDone(); ++stone)
    {
        const int s = *stone;
        board.Touch(s);
        if (board.NumEmptyNeighbours(s) < 2)
            continue;
        for (int d : {-21, -19, 19, 21})
        {
            const int q = s + d;
            if (!board.IsOnBoard(q))
                continue;
            board.Touch(q);
            int strong = 0;
            for (uint32_t word : b)
            {
                const int block = static_cast<int>(word);
                if (IsStone(board, block) && board.NumLiberties(block) >= 3 && board.IsAdjacentToBlock(q, block))
                    ++strong;
            }
            if (strong != 2)
                continue;
            int joining = 0;
            // The two joining points are empty neighbours of q that touch A. For q = s + 21 they
            // can be q - 20 = s + 1 and q - 1 = s + 20, both beside s. If one is filled, the
            // opponent needs only the other to separate q from s.
            for (int e : {q - 20, q - 1, q + 1, q + 20})
                if (board.IsOnBoard(e) && board.IsEmpty(e) && board.IsAdjacentToBlock(e, a))
                    ++joining;
            if (joining == 2)
                return MakeConnResult(CONN_IS_CONN);
        }
    }
    return EMPTY_CONN_RESULT;
}

// Single pairs are decided directly; longer lists are split into pairs that come back here as
// single lists, so the recursion goes one level deep. An empty list enters no loop and yields the
// empty result.
ConnResult PatternOfBlocks(MivoBoard& board, const CellList& a, const CellList& b)
{
    if (a.IsSingle() && b.IsSingle())
    {
        const int first = static_cast<int>(a.First());
        const int second = static_cast<int>(b.First());
        if (!IsStone(board, first) || !IsStone(board, second))
            return EMPTY_CONN_RESULT;
        // Two stones of one block are as connected as stones can be.
        if (board.InSameBlock(first, second))
            return MakeConnResult(CONN_IS_CONN);
        const ConnResult r1 = TwoBlockPattern(board, first, second);
        if (ResultState(r1) == CONN_IS_CONN)
            return r1;
        // Frames start only at stones of the first argument, so the roles are swapped to see
        // shapes that show only from the other block. On equal states the next line takes this
        // second result.
        const ConnResult r2 = TwoBlockPattern(board, second, first);
        const ConnResult r = ResultState(r1) > ResultState(r2) ? r1 : r2;
        return ResultState(r) == CONN_UNKNOWN ? EMPTY_CONN_RESULT : r;
    }
    if (a.IsSingle() && b.HasAtLeast(2) && IsStone(board, static_cast<int>(a.First())))
    {
        const ConnResult r = DoubleConnectionToList(board, static_cast<int>(a.First()), b);
        if (ResultState(r) == CONN_IS_CONN)
            return r;
    }
    ConnResult best = EMPTY_CONN_RESULT;
    for (uint32_t x : a)
        for (uint32_t y : b)
        {
            const ConnResult r = PatternOfBlocks(board, CellList(x), CellList(y));
            if (ResultState(r) == CONN_IS_CONN)
                return r;
            best = Better(best, r);
        }
    return best;
}

} // namespace

ConnResult ConnectionPattern(MivoBoard& board, const CellList& a, const CellList& b)
{
    // Both guards stand outside the try block, so they still hold while a failure is reported and
    // are released on every way out.
    StrictRulesGuard strict(board);
    // The observers need not follow the trial moves: every one is taken back.
    ObserverSilenceGuard quiet(board);
    try
    {
        return PatternOfBlocks(board, a, b);
    }
    catch (const std::exception&)
    {
        // A failure is reported and then looks to the caller like a pair without a known
        // connection.
        MIVOREL_REPORT_FAILURE(false, "ConnectionPattern");
    }
    return EMPTY_CONN_RESULT;
}

// The array moves may be null; otherwise it needs two entries, indexed by colour minus one. It is
// left untouched when the status is unknown, so callers must not read it then.
int ConnectionStatus(MivoBoard& board, const CellList& a, const CellList& b, uint32_t* moves)
{
    if (a.IsEmpty() || b.IsEmpty())
        return STATUS_UNKNOWN;
    const ConnResult r = ConnectionPattern(board, a, b);
    if (ResultState(r) == CONN_UNKNOWN)
        return STATUS_UNKNOWN;
    if (moves)
    {
        const int c = board.GetColour(static_cast<int>(a.First()));
        if (c == BLACK || c == WHITE)
        {
            // The connecting move belongs to the colour of the first block in a, the cutting move
            // to its opponent.
            moves[c - 1] = MakeMove(ConnectMove(r), c);
            moves[Opponent(c) - 1] = MakeMove(CutMove(r), Opponent(c));
        }
    }
    return ConnResultToBlockStatus(r);
}

// ---- the frame

ConnFrame::ConnFrame(MivoBoard& board, int origin, int xStep, int yStep, int b, int own)
    : m_board(board), m_origin(origin), m_xStep(xStep), m_yStep(yStep), m_b(b), m_own(own), m_opp(Opponent(own))
{
    // The origin takes the low 10 bits and each step 6 bits in two's complement, so -1 is stored
    // as 63 and -20 as 44. Without the masks, the sign bits of a negative step would overwrite the
    // fields above it.
    const uint32_t word = (static_cast<uint32_t>(origin) & 0x3FF) | ((static_cast<uint32_t>(xStep) & 0x3F) << 10)
                          | ((static_cast<uint32_t>(yStep) & 0x3F) << 16);
    const SymmetryFrame bounds(word);
    m_xMin = bounds.min1;
    m_xMax = bounds.max1;
    m_yMin = bounds.min2;
    m_yMax = bounds.max2;
}

// The origin is a board point, not a pair of frame coordinates. Bounds are worked out anew for it,
// while the own colour carries over even if the new origin holds no stone of it.
ConnFrame ConnFrame::Sub(int origin, int xStep, int yStep, int b) const
{
    return ConnFrame(m_board, origin, xStep, yStep, b, m_own);
}

// Coordinates outside the frame give NO_MOVE with the colour still set, so shape code can name a
// point beyond the edge without checking it first.
uint32_t ConnFrame::ConnMove(int x, int y) const
{
    return Fits(x, y) ? MakeMove(At(x, y), m_own) : MakeMove(NO_MOVE, m_own);
}

uint32_t ConnFrame::CutMove(int x, int y) const
{
    return Fits(x, y) ? MakeMove(At(x, y), m_opp) : MakeMove(NO_MOVE, m_opp);
}

bool ConnFrame::Fits(int x, int y) const
{
    return m_xMin <= x && x <= m_xMax && m_yMin <= y && y <= m_yMax;
}

// Outside the frame the answer is false, as in IsOwn and IsEmpty. A false from one of them
// therefore doesn't prove that another holds: the point may not exist.
bool ConnFrame::IsOpponent(int x, int y)
{
    if (!Fits(x, y))
        return false;
    m_board.Touch(At(x, y));
    return m_board.GetColour(At(x, y)) == m_opp;
}

bool ConnFrame::IsOwn(int x, int y)
{
    if (!Fits(x, y))
        return false;
    m_board.Touch(At(x, y));
    return m_board.GetColour(At(x, y)) == m_own;
}

bool ConnFrame::IsEmpty(int x, int y)
{
    if (!Fits(x, y))
        return false;
    m_board.Touch(At(x, y));
    return m_board.IsEmpty(At(x, y));
}

bool ConnFrame::IsEmptyOrOwn(int x, int y)
{
    return IsEmpty(x, y) || IsOwn(x, y);
}

bool ConnFrame::IsEmptyOrOpponent(int x, int y)
{
    return IsEmpty(x, y) || IsOpponent(x, y);
}

// Emptiness is tested first, so IsProtectedLiberty is asked only about empty points inside the
// frame.
bool ConnFrame::IsProtected(int x, int y)
{
    return IsEmpty(x, y) && IsProtectedLiberty(m_board, m_own, At(x, y));
}

bool ConnFrame::IsOwnOrProtected(int x, int y)
{
    return IsOwn(x, y) || IsProtected(x, y);
}

// B is checked for a stone each time, since a trial move may have captured it and there would be
// no block to compare with.
bool ConnFrame::InBlockOfB(int x, int y)
{
    if (!Fits(x, y) || !IsStone(m_board, m_b))
        return false;
    const int p = At(x, y);
    m_board.Touch(p);
    return m_board.IsOccupied(p) && m_board.InSameBlock(p, m_b);
}

// Tells whether either end of the connection has left the board during trial moves. Both points
// are touched, whichever one settles the answer.
bool ConnFrame::TargetGone()
{
    m_board.Touch(m_origin);
    m_board.Touch(m_b);
    return !m_board.IsOccupied(m_origin) || !m_board.IsOccupied(m_b);
}

bool ConnFrame::InAtari(int p)
{
    return IsStone(m_board, p) && m_board.InAtari(p);
}

// A true result may still come with NO_MOVE, when the capture yields no move or its first one is
// special. Callers must check move before playing it.
bool ConnFrame::CanCaptureBlock(int p, int& move)
{
    move = NO_MOVE;
    if (!IsStone(m_board, p))
        return false;
    CellList moves;
    if (!m_board.CanCapture(p, Opponent(m_board.GetColour(p)), 2, &moves))
        return false;
    if (!moves.IsEmpty() && !IsSpecialMove(MovePoint(moves.First())))
        move = MovePoint(moves.First());
    return true;
}

bool ConnFrame::CanCaptureEither(int& move)
{
    // The origin's block is tried first, and B only if that fails. The second call resets move, so
    // it always belongs to the block that was found capturable.
    return CanCaptureBlock(m_origin, move) || CanCaptureBlock(m_b, move);
}

// The first matching point picks the shape, and its verdict is final for this frame: capture is
// not tried afterwards. If B has stones at both (1, 1) and (3, 0), Diagonal decides. Mirrored and
// turned placements are met by the other frames of TwoBlockPattern.
ConnResult ConnFrame::Classify()
{
    if (InBlockOfB(1, 1))
        return Diagonal();
    if (InBlockOfB(2, 0))
        return OnePointJump();
    if (InBlockOfB(2, 1))
        return KnightsMove();
    if (InBlockOfB(3, 0))
        return TwoPointJump();
    if (InBlockOfB(3, 1))
        return LargeKnightsMove();
    if (InBlockOfB(2, 2))
        return DoubleDiagonal();
    return CaptureConnection();
}

// Used when no shape matches. Capturing a block in atari that touches both ends joins them, and
// the cut is the capture of either end.
ConnResult ConnFrame::CaptureConnection()
{
    if (TargetGone())
        return EMPTY_CONN_RESULT;
    ConnSideResult connect = EMPTY_CONN_SIDE;
    NeighbourBlockList inAtari;
    m_board.Touch(m_origin);
    m_board.AdjacentBlocksMaxLib(m_origin, 1, inAtari);
    for (int i = 0; i < inAtari.count; ++i)
    {
        m_board.Touch(inAtari.anchors[i]);
        // Each match overwrites the one before, so with several such blocks the last one listed
        // supplies the connecting move.
        if (m_board.AreAdjacentBlocks(inAtari.anchors[i], m_b))
            connect = Side(CONN_CAN_CONN, m_board.TheLiberty(inAtari.anchors[i]));
    }
    ConnSideResult cut = EMPTY_CONN_SIDE;
    if (InAtari(m_origin))
        cut = Side(CONN_CAN_CUT, m_board.TheLiberty(m_origin));
    // Tested after the origin, so when both blocks are in atari the cutting move is B's last
    // liberty.
    if (InAtari(m_b))
        cut = Side(CONN_CAN_CUT, m_board.TheLiberty(m_b));
    return CombineConnResults(connect, cut);
}
