// The generators' shared ways of adding moves.
#include "engine/tactics/Generator.h"

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"

namespace {

// A ko fight counts threats, the colour may not retake, and its threats are not used up.
bool KoThreatMayHelp(GoBoard& board, int colour)
{
    // With two threats counted another is still possible; with three it is not.
    return board.KoThreatMode() && board.BarredColour() == colour && board.ThreatCount() < 3;
}

} // namespace

Generator::Generator(GoBoard& board, int toPlay, MoveList& out, const PointSet& excluded)
    : m_board(board), m_toPlay(toPlay), m_opponent(Opponent(toPlay)), m_out(out), m_excluded(excluded)
{
}

bool Generator::TouchesMarkedBlock(int)
{
    return false;
}

// A pass has no board point, so it is ruled out before the set is asked and is never excluded.
bool Generator::IsExcluded(uint32_t move) const
{
    const int p = MovePoint(move);
    return !IsPass(p) && m_excluded.Contains(p);
}

// Adds without testing exclusion or legality, which is left to the callers. When a detail is
// given, value is ignored and only the factor is handed on with it.
void Generator::AddMove(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail, double factor)
{
    if (detail)
        m_out.AddDetailed(move, *detail, reason, factor);
    else
        m_out.Add(move, value * factor, reason);
}

// Checks the exclusion only; the caller must know that the move is legal.
void Generator::AddMoveUnlessExcluded(uint32_t move, double value, const MoveReason& reason, double factor)
{
    if (!IsExcluded(move))
        AddMove(move, value, reason, nullptr, factor);
}

bool Generator::AddMoveIfLegal(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail,
                               double factor)
{
    if (IsExcluded(move))
        return false;
    // Legality is asked for the board's colour to play, whatever colour the move carries.
    if (m_board.IsLegal(MovePoint(move), m_board.GetToPlay()))
    {
        AddMove(move, value, reason, detail, factor);
        return true;
    }
    // An illegal move may be possible after a ko threat, so the wish is remembered for
    // AddKoThreatMove. Excluded moves returned earlier and don't set it.
    if (KoThreatMayHelp(m_board, m_toPlay))
        m_koThreat = true;
    return false;
}

// Ignores the excluded set, and an illegal move here does not ask for a ko threat.
bool Generator::AddLegalMove(uint32_t move, double value, const MoveReason& reason, const MoveDetail* detail)
{
    if (!m_board.IsLegal(MovePoint(move), m_board.GetToPlay()))
        return false;
    AddMove(move, value, reason, detail, 1.0);
    return true;
}

// Call it after the AddMoveIfLegal calls, which set the flag. The flag is not cleared, so a second
// call would add the move again.
bool Generator::AddKoThreatMove(double value)
{
    if (m_koThreat)
        AddMove(MakeMove(KO_THREAT_MOVE, m_toPlay), value, MoveReason(motive::KoThreatMove));
    return m_koThreat;
}

bool Generator::BlockHasFlags(int p, uint32_t flags) const
{
    return m_board.HasAllBlockFlags(p, flags);
}

// True as soon as one of the flags is missing, not only when all are: with two flags asked and one
// set, the answer is true.
bool Generator::BlockLacksFlags(int p, uint32_t flags) const
{
    return !m_board.HasAllBlockFlags(p, flags);
}

bool Generator::LacksStateBits(int p, uint32_t bits) const
{
    return m_board.GetStateBits(p, bits) != bits;
}

// The answer is cleared first because the test below writes it only on success.
bool Generator::TestFirstLineShape(int p, int& answer)
{
    answer = NO_MOVE;
    return IsKoOnFirstLineMove(m_board, m_toPlay, p, &answer);
}

// Finds a first-line move against a lone opposing stone whose other liberty is closed in, and
// offers the point further inward instead.
bool IsKoOnFirstLineMove(const GoBoard& board, int colour, int p, int* alternative)
{
    const GoBoardConst* geometry = CurrentBoardConst();
    if (!geometry || !board.IsOnBoard(p) || !board.IsEmpty(p) || geometry->MinLine(p) != 1)
        return false;
    const int opponent = Opponent(colour);
    if (board.NumNeighbours(p, colour) != 0 || board.NumNeighbours(p, opponent) != 1)
        return false;
    // An empty inward point means that the one opposing neighbour stands elsewhere, along the
    // edge.
    const int inward = p + geometry->TowardsCentre(p);
    if (inward == p || board.IsOccupied(inward))
        return false;
    int stone = NO_MOVE;
    for (int d : {-20, -1, 1, 20})
        if (board.IsOnBoard(p + d) && board.GetColour(p + d) == opponent)
            stone = p + d;
    // Exactly two liberties are needed so that OtherLiberty has one clear answer. The stone was
    // found above, since one opposing neighbour is certain here.
    if (!board.IsSingleStoneQuiet(stone) || board.NumLibertiesQuiet(stone) != 2)
        return false;
    const int other = board.OtherLiberty(stone, p);
    if (board.HasEmptyNeighbour(other) || board.NumNeighbours(other, colour) != 0)
        return false;
    if (alternative)
        *alternative = inward;
    return true;
}
