// The connection pattern test: the shape rules. Each shape either decides from its points or
// joins a connecting-side reading (the connector moves first) and a cutting-side one. A
// reading plays its side's move as a trial move and judges the position after it with a
// simpler reading of the other side; an outright verdict there becomes the can-form of it
// with the played point as the move.
#include <utility>

#include "board/GoBoardConst.h"
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/ConnectionPattern.h"
#include "engine/tactics/ConnectionShapes.h"
#include "engine/tactics/MivoBoard.h"

namespace {

// These codes cover a fight that is still open, ko forms included. STATUS_CAN_BE_CAPTURED is left
// out on purpose: CrossCutCutSide handles it separately and gives no verdict for it.
bool IsEscapeFight(int status)
{
    return status == STATUS_UNSETTLED || status == STATUS_UNSETTLED_KO || status == STATUS_KO_OR_CAPTURED
           || status == STATUS_KO_OR_ESCAPED;
}

int Line(const MivoBoard& board, int p)
{
    return GoBoardConst::Get(board.Size()).MinLine(p);
}

// The two-sided capture status of the block at p and the cutter's (its owner's) key move.
int StoneStatus(MivoBoard& board, int p, int& ownerKeyMove)
{
    CellList keyMoves;
    const int status = board.BlockStatus(CellList(static_cast<uint32_t>(p)), 2, &keyMoves);
    // The owner's move is the second entry of the list, so a list with fewer than two entries
    // yields NO_MOVE.
    ownerKeyMove = keyMoves.HasAtLeast(2) ? MovePoint(keyMoves.Nth(2)) : NO_MOVE;
    // Special moves are folded into NO_MOVE, so callers have one value to test before they play
    // the key move on a real point.
    if (IsSpecialMove(ownerKeyMove))
        ownerKeyMove = NO_MOVE;
    return status;
}

} // namespace

// ---- diagonal and cross-cut

ConnResult ConnFrame::Diagonal()
{
    // A connector stone in atari makes the shape meaningless until the capture question is
    // answered, so that reading takes over first.
    if (InAtari(m_origin))
        return CaptureConnection();
    if (IsEmpty(1, 0))
    {
        // With both joining points open, neither side needs to move: if the cutter takes (1, 0),
        // the connector joins at (0, 1), and the other way round.
        if (IsEmpty(0, 1))
            return MakeConnResult(CONN_IS_CONN);
        // One joining point is already the cutter's, so everything turns on who plays (1, 0).
        if (IsOpponent(0, 1))
            return CombineConnResults(HalfCutConnSide(), HalfCutCutSide());
        return CaptureConnection();
    }
    return CrossCut();
}

// The connector moves first with a cutter at (0, 1) and (1, 0) empty. The reading separates a link
// that already holds from one that needs a move at (1, 0).
ConnSideResult ConnFrame::HalfCutConnSide()
{
    if (IsProtected(1, 0))
        return Side(CONN_IS_CONN);
    int move = NO_MOVE;
    // A cutting stone that cannot be captured leaves the connector no other resource, so filling
    // (1, 0) is required and the cut need not be tried.
    if (!CanCaptureBlock(At(0, 1), move))
        return Side(CONN_CAN_CONN, At(1, 0));
    // The stone at (0, 1) can fall, so the connector may be able to leave the shape alone. The cut
    // is played to find out; if it is illegal, nothing is needed.
    MoveGuard cut(m_board, CutMove(1, 0));
    if (!cut.IsLegal())
        return Side(CONN_IS_CONN);
    // After the cut it is the connector's turn, and capturing either cutting stone restores the
    // link. TargetGone comes first because a cut that removed the origin or B leaves nothing to
    // rejoin.
    if (!TargetGone() && (CanCaptureBlock(At(0, 1), move) || CanCaptureBlock(At(1, 0), move)))
        return Side(CONN_IS_CONN);
    return Side(CONN_CAN_CONN, At(1, 0));
}

// The cutter plays (1, 0), which turns the shape into a full cross-cut with the connector to move.
// Only an outright cut in that position counts; if the connector still has a saving capture, the
// cut has failed.
ConnSideResult ConnFrame::HalfCutCutSide()
{
    if (IsProtected(1, 0))
        return Side(CONN_IS_CONN);
    MoveGuard cut(m_board, CutMove(1, 0));
    if (cut.IsLegal())
    {
        if (TargetGone())
            return Side(CONN_CAN_CUT, At(1, 0));
        const ConnSideResult reply = CrossCutConnSide();
        if (IsCutNow(reply))
            return Side(ToCanState(reply), At(1, 0));
    }
    return Side(CONN_IS_CONN);
}

ConnResult ConnFrame::CrossCut()
{
    // Diagonal comes here whenever (1, 0) is not empty, so all four points are checked again; any
    // other arrangement gets no verdict.
    if (!IsOwn(0, 0) || !InBlockOfB(1, 1) || !IsOpponent(1, 0) || !IsOpponent(0, 1))
        return EMPTY_CONN_RESULT;
    return CombineConnResults(CrossCutConnSide(), CrossCutCutSide());
}

// The connector moves first in a cross-cut, where the link can only come from capturing one of the
// two cutting stones.
ConnSideResult ConnFrame::CrossCutConnSide()
{
    int xMove = NO_MOVE;
    int yMove = NO_MOVE;
    const bool xFalls = CanCaptureBlock(At(1, 0), xMove);
    const bool yFalls = CanCaptureBlock(At(0, 1), yMove);
    if (!xFalls && !yFalls)
        return Side(CONN_IS_CUT);
    int ignored = NO_MOVE;
    // When both cutting stones can fall and the cutter has no capture of its own, the cutter can
    // save just one of them, so the connector need not move yet.
    if (xFalls && yFalls && !CanCaptureEither(ignored))
        return Side(CONN_IS_CONN);
    // The capture at x is preferred when both work. A capture reported without a move needs no
    // play, so the link then counts as made.
    const int move = xFalls ? xMove : yMove;
    return move == NO_MOVE ? Side(CONN_IS_CONN) : Side(CONN_CAN_CONN, move);
}

// The cutter moves first in a cross-cut. Its own capture is tried before anything else; otherwise
// the result depends on whether both cutting stones can live, since losing either one joins the
// blocks.
ConnSideResult ConnFrame::CrossCutCutSide()
{
    int move = NO_MOVE;
    if (CanCaptureEither(move))
        return move == NO_MOVE ? Side(CONN_IS_CUT) : Side(CONN_CAN_CUT, move);
    const int x = At(1, 0);
    const int y = At(0, 1);
    int yKey = NO_MOVE;
    int xKey = NO_MOVE;
    const int yStatus = StoneStatus(m_board, y, yKey);
    const int xStatus = StoneStatus(m_board, x, xKey);
    // A cutting stone that counts as captured in the two-sided status cannot be rescued, so the
    // blocks are joined whatever happens to the other stone.
    if (yStatus == STATUS_CAPTURED || xStatus == STATUS_CAPTURED)
        return Side(CONN_IS_CONN);
    const bool yEscapes = yStatus == STATUS_ESCAPED;
    const bool xEscapes = xStatus == STATUS_ESCAPED;
    if (yEscapes && xEscapes)
        return Side(CONN_IS_CUT);
    // One cutting stone is already out, so the cutter spends its move on the contested one. With
    // no key move for it, the cut is taken as standing.
    if (yEscapes && IsEscapeFight(xStatus))
        return xKey == NO_MOVE ? Side(CONN_IS_CUT) : Side(CONN_CAN_CUT, xKey);
    if (xEscapes && IsEscapeFight(yStatus))
        return yKey == NO_MOVE ? Side(CONN_IS_CUT) : Side(CONN_CAN_CUT, yKey);
    // Neither stone is out, so a single move must rescue both. Each key move is played in turn,
    // and it qualifies only if the connector cannot then capture among the remaining cutting
    // stones.
    if (!yEscapes && !xEscapes)
    {
        ConnSideResult found = EMPTY_CONN_SIDE;
        // The stone at x is tried last, so it wins when both qualify.
        for (int key : {yKey, xKey})
        {
            if (key == NO_MOVE)
                continue;
            MoveGuard save(m_board, MakeMove(key, m_opp));
            if (!save.IsLegal())
                continue;
            // Only points that still hold a stone go to the capture search, because the trial move
            // may have changed the position.
            CellList cutters;
            for (int p : {x, y})
                if (m_board.IsOccupied(p))
                    cutters.Append(static_cast<uint32_t>(p));
            if (!cutters.IsEmpty() && !m_board.CanCaptureBlocks(cutters, m_own, 2))
                found = Side(CONN_CAN_CUT, key);
        }
        if (!IsUnknownState(found))
            return found;
    }
    // Reached when no saving move was found. A stone that can be captured leaves the reading
    // undecided here, so the empty result is returned instead of a guess.
    if (yStatus == STATUS_CAN_BE_CAPTURED || xStatus == STATUS_CAN_BE_CAPTURED)
        return EMPTY_CONN_SIDE;
    return Side(CONN_IS_CONN);
}

// ---- double diagonal

ConnResult ConnFrame::DoubleDiagonal()
{
    const int centre = At(1, 1);
    // The centre is diagonal to both ends. With every joining point around it open, a connector
    // stone there has two ways to link in each direction, while a cutter stone there blocks both,
    // so (1, 1) is the key move for both colours.
    if (IsEmpty(1, 0) && IsEmpty(0, 1) && IsEmpty(1, 1) && IsEmpty(2, 1) && IsEmpty(1, 2) && IsOwn(2, 2)
        && !InAtari(m_origin) && !InAtari(At(2, 2)))
        return MakeConnResult(CONN_IS_UNSETTLED, centre, centre);
    if (IsEmpty(1, 0) && IsEmpty(1, 1) && IsEmpty(2, 1) && IsOwn(2, 0))
    {
        // An occupied (0, 1) leaves only (1, 0) to join the origin to the centre. The shape then
        // stands only if MakesProtectedLiberty holds for that pair; the next test does the same
        // for (1, 2) and (2, 1).
        if (!IsEmpty(0, 1) && !MakesProtectedLiberty(m_board, m_own, centre, At(1, 0)))
            return CaptureConnection();
        if (!IsEmpty(1, 2) && !MakesProtectedLiberty(m_board, m_own, centre, At(2, 1)))
            return CaptureConnection();
        if (!InAtari(m_origin) && !InAtari(At(2, 2)))
            return MakeConnResult(CONN_IS_UNSETTLED, centre, centre);
    }
    return CaptureConnection();
}

// ---- one-point jump

ConnResult ConnFrame::OnePointJump()
{
    if (!Fits(1, 1) || InAtari(m_origin))
        return CaptureConnection();
    // The connector can simply fill the gap, so only the cutter's side needs reading.
    if (IsEmpty(1, 0))
        return CombineConnResults(Side(CONN_CAN_CONN, At(1, 0)), JumpCutSide());
    if (IsOpponent(1, 0))
        return CombineConnResults(JumpReconnect(), JumpCutterSide());
    if (IsOwn(1, 0))
        return MakeConnResult(CONN_IS_CONN);
    return CaptureConnection();
}

// The cutter plays into the gap and JumpReconnect looks for the connector's best answer. A
// captured end stone is an immediate cut and must be tested before the reply, which assumes both
// ends are still there.
ConnSideResult ConnFrame::JumpCutSide()
{
    MoveGuard cut(m_board, CutMove(1, 0));
    if (cut.IsLegal())
    {
        if (TargetGone())
            return Side(CONN_CAN_CUT, At(1, 0));
        const ConnSideResult reply = JumpReconnect();
        if (IsCutState(reply))
            return Side(ToCanState(reply), At(1, 0));
    }
    return Side(CONN_IS_CONN);
}

// The connector moves first with a cutter in the middle of the jump. It tries, in order, to
// capture that stone, to go round it on the +y side, and to go round it on the mirrored side.
ConnSideResult ConnFrame::JumpReconnect()
{
    const int middle = At(1, 0);
    int move = NO_MOVE;
    if (CanCaptureBlock(middle, move))
        return move == NO_MOVE ? Side(CONN_IS_CONN) : Side(CONN_CAN_CONN, move);
    if (!Fits(1, 1))
        return Side(CONN_IS_CUT);
    const int side = At(1, 1);
    if (IsEmpty(1, 1))
    {
        {
            // This guard has its own scope so that the trial stone at (1, 1) is gone before the
            // knight's move reading below plays its own moves.
            MoveGuard connect(m_board, ConnMove(1, 1));
            if (!connect.IsLegal())
                return Side(CONN_IS_CUT);
            // The connecting move itself captured the middle stone. That joins the ends unless one
            // of them is in atari, when the cutter can answer with a capture.
            if (!m_board.IsOccupied(middle))
                return InAtari(m_origin) || InAtari(m_b) ? Side(CONN_IS_CUT) : Side(CONN_CAN_CONN, side);
            if (IsConnectedNow(JumpWideReading()))
                return Side(CONN_CAN_CONN, side);
        }
        // A friendly stone at (2, 1) with (0, 1) empty makes a knight's move from the origin round
        // the cutter at (1, 0), so that reading works in this same frame and supplies the move.
        if (IsEmpty(0, 1) && IsOwn(2, 1))
        {
            const ConnSideResult knight = KnightConnSide();
            if (IsConnState(knight))
                return Side(CONN_CAN_CONN, SideMove(knight));
        }
        return Side(CONN_IS_CUT);
    }
    if (IsOpponent(1, 1))
    {
        if (!Fits(1, -1) || IsOpponent(1, -1))
            return Side(CONN_IS_CUT);
        // Flipping the y step makes (1, -1) of this frame the point (1, 1) of the new one, so the
        // same rules read the other side.
        ConnFrame mirrored = Sub(m_origin, m_xStep, -m_yStep, m_b);
        if (IsOwn(1, -1))
            return IsConnectedNow(mirrored.JumpWideReading()) ? Side(CONN_IS_CONN) : Side(CONN_IS_CUT);
        if (IsEmpty(1, -1))
            return mirrored.JumpReconnect();
        return Side(CONN_IS_CUT);
    }
    if (IsOwn(1, 1))
        return IsConnectedNow(JumpWideReading()) ? Side(CONN_IS_CONN) : Side(CONN_IS_CUT);
    return Side(CONN_IS_CUT);
}

// The cutter moves first with its stone already in the gap. It tries to capture an end, then to
// save a middle stone that is in danger, then to play each nearby side point.
ConnSideResult ConnFrame::JumpCutterSide()
{
    int move = NO_MOVE;
    if (CanCaptureEither(move))
        return move == NO_MOVE ? Side(CONN_IS_CUT) : Side(CONN_CAN_CUT, move);
    const int middle = At(1, 0);
    if (CanCaptureBlock(middle, move))
    {
        int saving = NO_MOVE;
        CellList line;
        // The saving move is the first move of the line found for the middle stone; failing that,
        // a stone in atari extends at its last liberty. If neither exists, the side points below
        // are still tried.
        if (m_board.CaptureResult(CellList(static_cast<uint32_t>(middle)), m_opp, 2, &line) == STATUS_CAPTURED
            && !line.IsEmpty() && !IsSpecialMove(MovePoint(line.First())))
            saving = MovePoint(line.First());
        else if (m_board.InAtari(middle))
            saving = m_board.TheLiberty(middle);
        if (saving != NO_MOVE)
        {
            MoveGuard save(m_board, MakeMove(saving, m_opp));
            if (save.IsLegal())
            {
                if (TargetGone())
                    return Side(CONN_CAN_CUT, saving);
                const ConnSideResult reply = JumpReconnect();
                // Only an outright cut counts after the saving move, since a connector who can
                // still answer has not been separated.
                if (IsCutNow(reply))
                    return Side(ToCanState(reply), saving);
            }
        }
    }
    // The gap's own side point comes first, then the points beside A and B, and then the same
    // three mirrored to -y.
    static const int SIDE_POINTS[6][2] = {{1, 1}, {0, 1}, {2, 1}, {1, -1}, {0, -1}, {2, -1}};
    bool doubtful = false;
    for (const auto& point : SIDE_POINTS)
    {
        if (!IsEmpty(point[0], point[1]))
            continue;
        MoveGuard cut(m_board, CutMove(point[0], point[1]));
        if (!cut.IsLegal())
            continue;
        if (TargetGone())
            return Side(CONN_CAN_CUT, At(point[0], point[1]));
        const ConnSideResult reply = JumpReconnect();
        if (SideState(reply) == CONN_IS_CUT)
            return Side(CONN_CAN_CUT, At(point[0], point[1]));
        // A reply that is neither a cut nor a connection leaves the shape open, so the loop goes
        // on in search of a clear cut but remembers the doubt.
        if (!IsConnState(reply))
            doubtful = true;
    }
    // Every cut that could be tried was answered by a connection, so the link holds without a
    // move.
    if (!doubtful)
        return Side(CONN_IS_CONN);
    if (IsOwn(1, 1))
        return JumpWideReading();
    if (IsOwn(1, -1))
        return Sub(m_origin, m_xStep, -m_yStep, m_b).JumpWideReading();
    return Side(CONN_IS_CUT);
}

// Reads the detour through a connector stone at (1, 1) around the cutter at (1, 0). The detour
// needs two links, (0, 1) to A and (2, 1) to B. Callers put the stone at (1, 1) or check it first,
// because it is not tested here.
ConnSideResult ConnFrame::JumpWideReading()
{
    const int toA = At(0, 1);
    const int toB = At(2, 1);
    const bool aJoined = IsOwnOrProtected(0, 1);
    const bool bJoined = IsOwnOrProtected(2, 1);
    if (aJoined && bJoined)
        return Side(CONN_IS_CONN);
    int move = NO_MOVE;
    if (aJoined)
    {
        // One link is sure, so the cutter has to break the other. If its stone there is illegal or
        // can be captured, the detour holds.
        if (IsEmpty(2, 1))
        {
            MoveGuard cut(m_board, CutMove(2, 1));
            if (!cut.IsLegal() || CanCaptureBlock(toB, move))
                return Side(CONN_IS_CONN);
        }
        else if (IsOpponent(2, 1))
        {
            // The missing link is a cross-cut between (1, 1) and (2, 0). With the origin at (1, 1)
            // and y reversed, the new (1, 0) is this frame's (2, 1), the new (0, 1) is (1, 0) and
            // the new (1, 1) is (2, 0).
            ConnFrame frame = Sub(At(1, 1), m_xStep, -m_yStep, At(2, 0));
            if (IsConnectedNow(frame.CrossCutCutSide()))
                return Side(CONN_IS_CONN);
        }
    }
    else if (bJoined)
    {
        if (IsEmpty(0, 1))
        {
            MoveGuard cut(m_board, CutMove(0, 1));
            if (!cut.IsLegal() || CanCaptureBlock(toA, move))
                return Side(CONN_IS_CONN);
        }
        else if (IsOpponent(0, 1))
        {
            ConnFrame frame = Sub(m_origin, m_xStep, m_yStep, At(1, 1));
            if (IsConnectedNow(frame.CrossCutCutSide()))
                return Side(CONN_IS_CONN);
        }
    }
    // The links alone did not settle it, so the fate of the middle stone decides: if it is lost,
    // the ends join through its point.
    int cutterKey = NO_MOVE;
    const int status = StoneStatus(m_board, At(1, 0), cutterKey);
    if (status == STATUS_CAPTURED)
        return Side(CONN_IS_CONN);
    if (status == STATUS_ESCAPED)
    {
        const bool aSafe = IsOpponent(0, 1) && !CanCaptureBlock(toA, move);
        const bool bSafe = IsOpponent(2, 1) && !CanCaptureBlock(toB, move);
        if (aSafe && !bSafe)
            return Side(CONN_CAN_CUT, toA);
        if (bSafe && !aSafe)
            return Side(CONN_CAN_CUT, toB);
        return Side(CONN_IS_CUT);
    }
    // The statuses are compared by their numeric codes, so this test depends on the order of the
    // status enum.
    if (status > static_cast<int>(STATUS_KO_OR_ESCAPED) || cutterKey == NO_MOVE)
        return Side(CONN_IS_CUT);
    // The cutter saves the middle stone first, which spends its turn; the connector then has the
    // move in the tests that follow.
    MoveGuard key(m_board, MakeMove(cutterKey, m_opp));
    if (!key.IsLegal())
        return Side(CONN_IS_CONN);
    if ((IsOwnOrProtected(0, 1) && IsEmpty(2, 1)) || (IsOwnOrProtected(2, 1) && IsEmpty(0, 1)))
        return Side(CONN_IS_CONN);
    if (IsEmpty(0, 1) && IsEmpty(2, 1))
    {
        // Both links are open and the connector moves. It takes one, the cutter must take the
        // other, and the detour holds if that last stone can be captured. Both orders are tried
        // because the surroundings may differ.
        for (const auto& [joinAt, cutAt] : {std::pair<int, int>{toA, toB}, {toB, toA}})
        {
            MoveGuard join(m_board, MakeMove(joinAt, m_own));
            if (!join.IsLegal())
                continue;
            MoveGuard cut(m_board, MakeMove(cutAt, m_opp));
            if (!cut.IsLegal() || CanCaptureBlock(cutAt, move))
                return Side(CONN_IS_CONN);
        }
    }
    return Side(CONN_CAN_CUT, cutterKey);
}

// ---- two-point jump

ConnResult ConnFrame::TwoPointJump()
{
    if (!Fits(3, 1))
        return CaptureConnection();
    if (IsEmpty(1, 0) && IsEmpty(2, 0) && !InAtari(m_origin))
        return CombineConnResults(TwoJumpConnSide(), TwoJumpCutSide());
    if (IsOpponent(1, 0) && IsEmpty(2, 0))
    {
        int move = NO_MOVE;
        // Capturing the intruder joins the blocks. If the cutter has a capture too, whoever moves
        // first wins, so both moves are reported.
        if (CanCaptureBlock(At(1, 0), move))
        {
            int cut = NO_MOVE;
            if (CanCaptureEither(cut))
                return MakeConnResult(CONN_IS_UNSETTLED, move, cut);
            return MakeConnResult(CONN_CAN_CONN, move, NO_MOVE);
        }
        // With no connector stone on the four points beside the gap, on either side, there is
        // nothing to lean on and the cutter finishes at (2, 0). Fits(3, -1) makes sure both sides
        // exist.
        if (Fits(3, -1) && IsEmptyOrOpponent(1, -1) && IsEmptyOrOpponent(2, -1) && IsEmptyOrOpponent(1, 1)
            && IsEmptyOrOpponent(2, 1))
            return MakeConnResult(CONN_CAN_CUT, NO_MOVE, At(2, 0));
    }
    return CaptureConnection();
}

// The connector plays next to B at (2, 0), which leaves a one-point jump from the origin to that
// stone. The move works only if the cutter cannot then split the smaller jump.
ConnSideResult ConnFrame::TwoJumpConnSide()
{
    MoveGuard connect(m_board, ConnMove(2, 0));
    if (!connect.IsLegal())
        return Side(CONN_IS_CUT);
    const ConnSideResult cut = Sub(m_origin, m_xStep, m_yStep, At(2, 0)).JumpCutSide();
    return IsConnectedNow(cut) ? Side(CONN_CAN_CONN, At(2, 0)) : Side(CONN_IS_CUT);
}

// The cutter plays next to B at (2, 0). The connector can capture that stone, or slide under it
// from a friendly or protected (3, side).
ConnSideResult ConnFrame::TwoJumpCutSide()
{
    int move = NO_MOVE;
    MoveGuard cut(m_board, CutMove(2, 0));
    if (!cut.IsLegal() || CanCaptureBlock(At(2, 0), move))
        return Side(CONN_IS_CONN);
    for (int side : {1, -1})
    {
        if (!Fits(3, side) || !IsOwnOrProtected(3, side))
            continue;
        MoveGuard answer(m_board, ConnMove(2, side));
        if (!answer.IsLegal())
            continue;
        // Its stone at (2, side) is a knight's move from the origin with the cutter at the far
        // point (2, 0), the shape KnightFarCut expects. For side = -1 the y step is reversed, so
        // (2, -1) becomes (2, 1).
        ConnFrame knight = Sub(m_origin, m_xStep, side * m_yStep, At(2, side));
        if (IsConnectedNow(knight.KnightFarCut()))
            return Side(CONN_IS_CONN);
    }
    return Side(CONN_CAN_CUT, At(2, 0));
}

// ---- knight's move: x = (1, 0), y = (0, 1), k = (1, 1)

ConnResult ConnFrame::KnightsMove()
{
    // B's stone sits at (2, 1), and k is the point that touches it while lying diagonal to the
    // origin; without an empty k none of the rules below apply.
    if (!IsEmpty(1, 1) || !IsOwn(2, 1))
        return CaptureConnection();
    if (InAtari(m_origin) || IsOwn(0, 1) || IsOwn(1, 0))
        return CaptureConnection();
    // A friendly stone at (2, 0) touches (2, 1), so the problem shrinks to a one-point jump along
    // the x axis.
    if (IsOwn(2, 0))
        return Sub(m_origin, m_xStep, m_yStep, At(2, 0)).OnePointJump();
    const int k = At(1, 1);
    if (IsOpponent(1, 0))
    {
        if (IsEmpty(0, 1))
            return CombineConnResults(KnightConnSide(), KnightCutSide());
        if (IsOpponent(0, 1))
            return CombineConnResults(KnightBlockedConnSide(), Side(CONN_CAN_CUT, k));
    }
    else if (IsEmpty(1, 0) && IsOpponent(2, 0))
    {
        if (IsEmpty(0, 1))
            return CombineConnResults(Side(CONN_CAN_CONN, k), KnightFarHaneCutSide());
        if (IsOpponent(0, 1))
            return CombineConnResults(KnightFarConnSide(), KnightFarCutSide());
    }
    else if (IsEmpty(1, 0) && IsEmpty(2, 0))
    {
        // This arrangement gets no verdict here, not even through the capture reading.
        if (IsOpponent(0, 1))
            return EMPTY_CONN_RESULT;
        if (IsEmpty(0, 1))
            return CombineConnResults(Side(CONN_CAN_CONN, k), KnightGapCutSide());
    }
    return CaptureConnection();
}

// The connector moves first with a cutter at (1, 0). It tries k, then a longer route that starts
// at (0, 1).
ConnSideResult ConnFrame::KnightConnSide()
{
    const int k = At(1, 1);
    {
        MoveGuard connect(m_board, ConnMove(1, 1));
        if (connect.IsLegal())
        {
            if (!m_board.IsOccupied(At(1, 0)))
                return Side(CONN_CAN_CONN, k);
            // Swapping the steps puts the open joining point (0, 1) at the new (1, 0) and the
            // cutter at (1, 0) at the new (0, 1), which is the layout the half-cut readings need.
            ConnFrame diagonal = Sub(m_origin, m_yStep, m_xStep, k);
            if (IsConnectedNow(diagonal.HalfCutCutSide()))
                return Side(CONN_CAN_CONN, k);
        }
    }
    if (Fits(2, 2))
    {
        const int y = At(0, 1);
        MoveGuard first(m_board, ConnMove(0, 1));
        // Then chains the trial moves, so once one is illegal the later guards play nothing and
        // the sequence never skips a turn.
        MoveGuard second(m_board, Then(first, CutMove(1, 1)));
        MoveGuard third(m_board, Then(second, ConnMove(1, 2)));
        // The route passes through (1, 2) and needs (2, 2) to reach B. The third move's legality
        // is not asked for here; the first branch confirms its stone on the board, and the second
        // branch does not depend on it.
        if (first.IsLegal() && second.IsLegal() && (IsOwn(2, 2) || IsProtected(2, 2)))
        {
            if (IsEmpty(0, 2) && IsOwn(0, 1) && IsOwn(1, 2) && IsOpponent(1, 1))
            {
                // The stones at (0, 1) and (1, 2) are diagonal around the cutter at k. In this
                // swapped frame the new (1, 0) is (0, 2), the open joining point, and the new (0,
                // 1) is k.
                ConnFrame diagonal = Sub(y, m_yStep, m_xStep, At(1, 2));
                if (IsConnectedNow(diagonal.HalfCutCutSide()))
                    return Side(CONN_CAN_CONN, y);
            }
            else if (IsOwn(0, 2))
                return Side(CONN_CAN_CONN, y);
        }
    }
    return Side(CONN_IS_CUT);
}

// The cutter moves first with its stone at (1, 0). Taking k works if that stone then survives;
// otherwise it plays (0, 1) and lets the connector have k, which makes a cross-cut.
ConnSideResult ConnFrame::KnightCutSide()
{
    const int k = At(1, 1);
    int move = NO_MOVE;
    {
        MoveGuard cut(m_board, CutMove(1, 1));
        if (cut.IsLegal() && !CanCaptureBlock(At(1, 0), move))
            return Side(CONN_CAN_CUT, k);
    }
    const int y = At(0, 1);
    MoveGuard cut(m_board, CutMove(0, 1));
    MoveGuard answer(m_board, Then(cut, ConnMove(1, 1)));
    // Both cutting stones must still be there, because the connector's answer at k may have
    // captured one of them.
    if (cut.IsLegal() && answer.IsLegal() && IsOpponent(1, 0) && IsOpponent(0, 1))
    {
        if (TargetGone())
            return Side(CONN_CAN_CUT, y);
        // The connector moved last, so the cross-cut is read with the cutter to move.
        const ConnSideResult r = Sub(m_origin, m_xStep, m_yStep, k).CrossCutCutSide();
        if (IsCutState(r))
            return Side(ToCanState(r), y);
    }
    return Side(CONN_IS_CONN);
}

ConnSideResult ConnFrame::KnightBlockedConnSide()
{
    const int k = At(1, 1);
    MoveGuard connect(m_board, ConnMove(1, 1));
    if (!connect.IsLegal())
        return Side(CONN_IS_CUT);
    // The move at k captured a cutting stone, which opens a direct joining point and settles the
    // link.
    if (IsEmpty(1, 0) || IsEmpty(0, 1))
        return Side(CONN_CAN_CONN, k);
    const ConnSideResult r = Sub(m_origin, m_xStep, m_yStep, k).CrossCutCutSide();
    return IsConnectedNow(r) ? Side(CONN_CAN_CONN, k) : Side(CONN_IS_CUT);
}

// The whole gap is open and the cutter moves first. It tries (1, 0) and then k; (1, 0) counts only
// if the connector fails with both of its answers.
ConnSideResult ConnFrame::KnightGapCutSide()
{
    const int x = At(1, 0);
    const int k = At(1, 1);
    {
        MoveGuard cut(m_board, CutMove(1, 0));
        if (cut.IsLegal())
        {
            bool diagonalCut = false;
            {
                // The answer at k lives in an inner scope so that it is taken back before the
                // other answer is tried from the same position.
                MoveGuard answer(m_board, ConnMove(1, 1));
                diagonalCut = answer.IsLegal() && IsCutState(Sub(m_origin, m_yStep, m_xStep, k).HalfCutCutSide());
            }
            if (diagonalCut)
            {
                MoveGuard instead(m_board, ConnMove(0, 1));
                if (instead.IsLegal())
                {
                    // From (0, 1) to B at (2, 1) is a one-point jump along the x axis, with k as
                    // the gap the cutter may enter.
                    const ConnSideResult r = Sub(At(0, 1), m_xStep, m_yStep, m_b).JumpCutSide();
                    if (IsCutState(r))
                        return Side(ToCanState(r), x);
                }
            }
        }
    }
    MoveGuard cut(m_board, CutMove(1, 1));
    MoveGuard answer(m_board, Then(cut, ConnMove(1, 0)));
    if (!cut.IsLegal() || !answer.IsLegal())
        return Side(CONN_IS_CONN);
    // The connector's stone at (1, 0) is now diagonal to B. In the shifted frame the cutter at k
    // is the new (0, 1) and (2, 0) is the open joining point, so this is a half-cut.
    const ConnSideResult r = Sub(x, m_xStep, m_yStep, m_b).HalfCutCutSide();
    return IsCutState(r) ? Side(ToCanState(r), k) : Side(CONN_IS_CONN);
}

// The cutter moves first with a stone at (2, 0) while (0, 1) is still empty. Each first move leads
// to a cross-cut: with k it lies between (1, 0) and B, and with (1, 0) it lies between the origin
// and k.
ConnSideResult ConnFrame::KnightFarHaneCutSide()
{
    const int x = At(1, 0);
    const int k = At(1, 1);
    {
        MoveGuard cut(m_board, CutMove(1, 1));
        MoveGuard answer(m_board, Then(cut, ConnMove(1, 0)));
        if (cut.IsLegal() && answer.IsLegal() && IsOpponent(2, 0))
        {
            if (TargetGone())
                return Side(CONN_CAN_CUT, k);
            const ConnSideResult r = Sub(x, m_xStep, m_yStep, m_b).CrossCutCutSide();
            if (IsCutState(r))
                return Side(ToCanState(r), k);
        }
    }
    MoveGuard cut(m_board, CutMove(1, 0));
    MoveGuard answer(m_board, Then(cut, ConnMove(1, 1)));
    // The cutter needs this second stone at (0, 1) to complete the cross-cut. It uses up the
    // cutter's turn, so the position is read below with the connector to move.
    MoveGuard second(m_board, Then(answer, CutMove(0, 1)));
    if (cut.IsLegal() && answer.IsLegal() && second.IsLegal() && IsOpponent(2, 0))
    {
        if (TargetGone())
            return Side(CONN_CAN_CUT, x);
        const ConnSideResult r = Sub(m_origin, m_xStep, m_yStep, k).CrossCutConnSide();
        if (IsCutState(r))
            return Side(ToCanState(r), x);
    }
    return Side(CONN_IS_CONN);
}

// Same plan as KnightFarHaneCutSide, but (0, 1) is already a cutter. The second try therefore has
// its cross-cut after two moves, and it is read with the cutter, not the connector, to move.
ConnSideResult ConnFrame::KnightFarCutSide()
{
    const int x = At(1, 0);
    const int k = At(1, 1);
    {
        MoveGuard cut(m_board, CutMove(1, 1));
        MoveGuard answer(m_board, Then(cut, ConnMove(1, 0)));
        if (cut.IsLegal() && answer.IsLegal() && IsOpponent(0, 1) && IsOpponent(2, 0))
        {
            if (TargetGone())
                return Side(CONN_CAN_CUT, k);
            const ConnSideResult r = Sub(x, m_xStep, m_yStep, m_b).CrossCutCutSide();
            if (IsCutState(r))
                return Side(ToCanState(r), k);
        }
    }
    MoveGuard cut(m_board, CutMove(1, 0));
    MoveGuard answer(m_board, Then(cut, ConnMove(1, 1)));
    if (cut.IsLegal() && answer.IsLegal())
    {
        if (TargetGone())
            return Side(CONN_CAN_CUT, x);
        const ConnSideResult r = Sub(m_origin, m_xStep, m_yStep, k).CrossCutCutSide();
        if (IsCutState(r))
            return Side(ToCanState(r), x);
    }
    return Side(CONN_IS_CONN);
}

// Chooses the cutting-side reading for a knight's move whose far point (2, 0) is the cutter's.
// That stone is assumed, not tested; a shape neither reading covers counts as cut.
ConnSideResult ConnFrame::KnightFarCut()
{
    if (IsEmpty(0, 1) && IsEmpty(1, 1))
        return KnightFarHaneCutSide();
    if (!IsOpponent(0, 1) || !IsEmpty(1, 1))
        return Side(CONN_IS_CUT);
    return KnightFarCutSide();
}

ConnSideResult ConnFrame::KnightFarConnSide()
{
    const int x = At(1, 0);
    const int k = At(1, 1);
    int move = NO_MOVE;
    {
        MoveGuard connect(m_board, ConnMove(1, 0));
        if (connect.IsLegal())
        {
            // The move at (1, 0) can link up at once if it brings the origin and B into one block.
            // That holds only while the cutter cannot capture the joined block.
            if (m_board.IsOccupied(m_b) && m_board.InSameBlock(m_origin, m_b) && !CanCaptureBlock(m_b, move))
                return Side(CONN_CAN_CONN, x);
            MoveGuard cut(m_board, CutMove(1, 1));
            if (cut.IsLegal() && !TargetGone())
            {
                ConnFrame diagonal = Sub(x, m_xStep, m_yStep, m_b);
                // The move at (1, 0) may have captured the stone at (2, 0). If so, that point is
                // open again and the diagonal is a half-cut instead of a cross-cut.
                const ConnSideResult r
                    = IsOpponent(2, 0) ? diagonal.CrossCutConnSide() : diagonal.HalfCutConnSide();
                if (IsConnState(r))
                    return Side(ToCanState(r), x);
            }
        }
    }
    MoveGuard connect(m_board, ConnMove(1, 1));
    if (connect.IsLegal())
    {
        // Playing k captured the stone at (0, 1), so the origin joins k through that point.
        if (!IsOpponent(0, 1))
            return Side(CONN_CAN_CONN, k);
        MoveGuard cut(m_board, CutMove(1, 0));
        if (cut.IsLegal() && !TargetGone())
        {
            const ConnSideResult r = Sub(m_origin, m_xStep, m_yStep, k).CrossCutConnSide();
            if (IsConnState(r))
                return Side(ToCanState(r), k);
        }
    }
    return Side(CONN_IS_CUT);
}

// ---- large knight's move

ConnResult ConnFrame::LargeKnightsMove()
{
    // The special case where the origin and (3, 0) both lie on the first line, so the cutter can
    // only come from the second-line points (1, 1) and (2, 1).
    const bool edgeShape = Line(m_board, m_origin) == 1 && Fits(3, 0) && Line(m_board, At(3, 0)) == 1
                           && IsEmpty(1, 0) && IsEmpty(2, 0) && !InAtari(m_origin) && IsEmptyOrOwn(3, 0)
                           && IsOwn(3, 1);
    if (edgeShape)
    {
        const bool cutterNear = IsOpponent(1, 1);
        const bool cutterFar = IsOpponent(2, 1);
        if (IsEmpty(1, 1) && IsEmpty(2, 1))
            return MakeConnResult(CONN_IS_CONN);
        if (cutterNear && !cutterFar)
        {
            int move = NO_MOVE;
            MoveGuard connect(m_board, ConnMove(1, 0));
            if (!connect.IsLegal() || CanCaptureBlock(At(1, 0), move))
                return MakeConnResult(CONN_IS_CUT);
            // If this cut is illegal, nothing is decided here; both trial stones are taken back
            // when the branch ends and the general rule below judges the shape.
            MoveGuard cut(m_board, CutMove(2, 0));
            if (cut.IsLegal())
                return m_board.CanCapture(At(2, 0), m_own, 2) ? MakeConnResult(CONN_IS_UNSETTLED, At(1, 0), At(1, 0))
                                                              : MakeConnResult(CONN_IS_CUT);
        }
        else if (cutterFar && !cutterNear)
            return MakeConnResult(CONN_IS_UNSETTLED, At(2, 0), At(2, 0));
        else if (cutterNear && cutterFar && m_board.HasAtLeastLiberties(At(1, 1), 4))
            return MakeConnResult(CONN_IS_CUT);
    }
    if (!IsEmpty(1, 0) || !IsEmpty(2, 0) || !IsEmpty(2, 1) || InAtari(m_origin) || !IsEmptyOrOwn(3, 0)
        || !IsOwn(3, 1) || IsOwn(1, 1))
        return CaptureConnection();
    int move = NO_MOVE;
    // The connector's step to (1, 0) turns the large knight's move into an ordinary one from (1,
    // 0) to B at (3, 1). If even that can be split, the blocks are cut now; otherwise the first to
    // move decides. The stone stays on the board through the readings below.
    MoveGuard connect(m_board, ConnMove(1, 0));
    if (!connect.IsLegal() || CanCaptureBlock(At(1, 0), move))
        return MakeConnResult(CONN_IS_CUT);
    const ConnResult unsettled = MakeConnResult(CONN_IS_UNSETTLED, At(1, 0), At(2, 0));
    if (IsEmpty(1, 1))
        return IsConnectedNow(Sub(At(1, 0), m_xStep, m_yStep, m_b).KnightGapCutSide()) ? unsettled
                                                                                      : MakeConnResult(CONN_IS_CUT);
    if (IsOpponent(1, 1))
    {
        // Seen from B with both steps reversed, (1, 0) is the new (2, 1), the cutter at (1, 1) is
        // the new (2, 0), and the new k is (2, 0). That is the knight's move with a cutter at the
        // far point.
        ConnFrame back = Sub(At(3, 1), -m_xStep, -m_yStep, At(1, 0));
        return IsConnectedNow(back.KnightFarHaneCutSide()) ? unsettled : MakeConnResult(CONN_IS_CUT);
    }
    return MakeConnResult(CONN_IS_CUT);
}
