// The generators' shared ways of adding moves.
#include "engine/tactics/Generator.h"

#include "board/GoBoard.h"

Generator::Generator(GoBoard& board, int toPlay, MoveList& out, const PointSet& excluded)
    : m_board(board), m_toPlay(toPlay), m_opponent(Opponent(toPlay)), m_out(out), m_excluded(excluded)
{
}

void Generator::AddMoveUnlessExcluded(uint32_t move, double value, const MoveReason& reason)
{
    const int p = MovePoint(move);
    if (!IsSpecialMove(p) && m_excluded.Contains(p))
        return;
    m_out.Add(move, value, reason);
}

void Generator::AddMoveIfLegal(uint32_t move, double value, const MoveReason& reason, double factor)
{
    const int p = MovePoint(move);
    if (!IsSpecialMove(p))
    {
        if (m_excluded.Contains(p))
            return;
        if (!m_board.IsLegal(p, m_toPlay))
        {
            if (m_board.MoveFlag(GoBoard::FLAG_KO_VIOLATION))
                m_koThreat = true;
            return;
        }
    }
    m_out.Add(move, value * factor, reason);
}

void Generator::AddKoThreatMove(double value)
{
    if (m_koThreat)
        m_out.Add(MakeMove(KO_THREAT_MOVE, m_toPlay), value, MoveReason(motive::KoThreatMove));
}

bool Generator::TestFirstLineShape(int p, int& answer)
{
    // TODO: stand-in for the move generators' first-line shape test (subsystem 10's
    // Generator::TestFirstLineShape); until it exists no first-line shape is found.
    (void)p;
    answer = NO_MOVE;
    return false;
}
