// Generator_ND: the candidate's safety check by a trial play, the line scan for the nearest
// stone, and the single-move threat and safety tests.
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/LocalReply.h"
#include "engine/generation/PointTests.h"
#include "engine/generation/SharedGenerator.h"
#include "engine/tactics/MivoBoard.h"

using namespace gen;

// The base and m_engine get the same board. The tests below play a trial on m_board and then
// search with m_engine, so the two must not name different boards.
Generator_ND::Generator_ND(MivoBoard& board, int colour, MoveList& out, const PointSet& excluded)
    : Generator(board, colour, out, excluded), m_engine(board)
{
    m_threatsWhileCounted = true;
}

bool Generator_ND::AddMoveChecked(int p, double value, const MoveReason& reason, const MoveDetail* detail,
                                  double factor, bool approach)
{
    if (p == NO_MOVE || p == PASS_MOVE)
        return false;
    const uint32_t move = MakeMove(p, m_toPlay);
    if (IsExcluded(move))
        return false;
    // Its safety was tested when it first went in.
    if (m_out.ContainsMove(move))
    {
        AddMove(move, value, reason, detail, factor);
        return true;
    }
    int liberty = NO_MOVE;
    {
        MoveGuard trial(m_board, move);
        if (!trial.IsLegal() || !StoneAt(m_board, p))
            return false;
        if (m_board.InAtari(p) && !m_board.IsRecaptureTrap(p))
        {
            if (!approach)
                return false;
            // The liberty exists only while the trial stone is on the board, so it is read here
            // and used after the guard's scope has ended.
            liberty = m_board.TheLiberty(p);
        }
        else if (m_board.HasBlockFlags(p, PrePassFlag::Settled) || !m_engine.CanCapture(p, m_opponent, 2))
        {
            // A block flagged Settled skips the capture search. The trial stone is still on the
            // board when the move is added.
            AddMove(move, value, reason, detail, factor);
            return true;
        }
        else
            return false;
    }
    // Only the atari branch gets here. The approach move is tested on the board as it was before
    // the trial.
    if (!m_board.IsNotSelfAtari(liberty, m_board.GetToPlay()))
        return false;
    // The last argument false limits this to one step: if the liberty ends in atari as well,
    // nothing is added.
    return AddMoveChecked(liberty, value, MoveReason(motive::ApproachMove, p), detail, factor, false);
}

Generator_ND::LineStone Generator_ND::FindStoneAlongLine(int p, int step) const
{
    LineStone found;
    if (!m_board.IsOnBoard(p))
        return found;
    int side = TowardsCentre(m_board, p);
    if (!IsDirectDirection(side))
    {
        // Without a direct direction to the centre, the side is taken across the step, towards a
        // line that is not lower: -20 or 20 for a step of 1 or -1, else -1 or 1.
        const int across[2] = {step == 1 || step == -1 ? -20 : -1, step == 1 || step == -1 ? 20 : 1};
        for (int s : across)
            if (m_board.IsOnBoard(p + s) && Line(m_board, p + s) >= Line(m_board, p))
            {
                side = s;
                break;
            }
    }
    int q = p;
    // The scan starts two points away and ends at a stone or at the edge, so step must not be 0.
    for (int distance = 2;; ++distance)
    {
        q = p + distance * step;
        if (!m_board.IsOnBoard(q))
            return found;
        if (StoneAt(m_board, q) || StoneAt(m_board, q + side) || StoneAt(m_board, q - side))
        {
            found.distance = distance;
            break;
        }
    }
    // A stone on the line itself wins (3), then one on the side chosen above (4), then the
    // opposite side (2). With step 1 and side 20, a stone at p + 22 gives 4 at distance 2.
    if (StoneAt(m_board, q))
        found = {3, found.distance, false, false, q};
    else if (StoneAt(m_board, q + side))
        found = {4, found.distance, false, false, q + side};
    else
        found = {2, found.distance, false, false, q - side};
    found.own = m_board.GetColour(found.stone) == m_toPlay;
    found.opponent = !found.own;
    return found;
}

bool Generator_ND::ThreatensBlock(uint32_t move, int p)
{
    if (!StoneAt(m_board, p) || m_board.NumLiberties(p) < 2 || m_board.HasBlockFlags(p, PrePassFlag::Open))
        return false;
    const int q = MovePoint(move);
    MoveGuard trial(m_board, move);
    if (!trial.IsLegal())
        return false;
    // A stone that can be taken at once makes no threat, even if the block is then in atari.
    if (StoneAt(m_board, q) && m_board.InAtari(q))
        return false;
    if (!m_board.IsOccupied(p))
        return false;
    // Atari is tested first, which spares the capture search.
    return m_board.InAtari(p) || m_engine.CanCapture(p, Opponent(m_board.GetColour(p)), 2);
}

bool Generator_ND::IsSafeMove(uint32_t move)
{
    return ::IsSafeMove(m_engine, move);
}
