// GameRecord: the board steps that move, setup, ko-point and colour properties make.
#include "board/GoBoard.h"
#include "records/GameRecord.h"
#include "records/Property.h"

namespace {

int FloorOf(const std::vector<int>& floors)
{
    return floors.empty() ? 0 : floors.back();
}

} // namespace

void GameRecord::ExecuteMoveStep(uint32_t move)
{
    int colour = MoveColour(move);
    if (colour != BLACK && colour != WHITE)
        colour = m_board.GetToPlay();
    int p = MovePoint(move);
    if (!IsSpecialMove(p) && !m_board.IsOnBoard(p))
        p = PASS_MOVE;
    // A record may hold any position: a stone on an occupied point replaces it.
    bool& freePlacement = m_board.FreePlacement();
    const bool saved = freePlacement;
    freePlacement = true;
    const bool played = m_board.Play(p, colour);
    freePlacement = saved;
    // A move the board refuses (a suicide under these rules) stands as a pass, so every
    // executed move is one board step and the counters stay in step with the board.
    if (!played)
        m_board.Play(PASS_MOVE, colour);
    ++m_movesFromRoot;
    if (m_variationDepth >= 1)
        ++m_movesInVariation;
}

void GameRecord::UndoMoveStep()
{
    UndoBoardStep();
    if (m_movesFromRoot > 0)
        --m_movesFromRoot;
    if (m_variationDepth >= 1 && m_movesInVariation > 0)
        --m_movesInVariation;
}

void GameRecord::ExecuteSetupStep(int number, const CellList& points)
{
    const int colour = PropertyColor(number);
    for (CellListIterator it(points); it; it.Next())
    {
        const int p = static_cast<int>(*it);
        if (!m_board.IsOnBoard(p))
            m_board.Play(PASS_MOVE, m_board.GetToPlay());
        else if (number == Prop::AE)
            m_board.EraseStone(p);
        else
            m_board.SetupStone(colour, p);
    }
}

void GameRecord::UndoSetupStep(int count)
{
    for (int i = 0; i < count; ++i)
        UndoBoardStep();
}

void GameRecord::ExecuteKoPointStep(int point)
{
    m_board.SetKoPoint(point, m_board.GetToPlay());
}

void GameRecord::UndoBoardStep()
{
    // Never below what the node found on the board: a step the board refused is not there.
    if (m_board.MoveNumber() > FloorOf(m_stepFloors) && m_board.MoveNumber() > 0)
        m_board.Undo();
}

void GameRecord::SetColorToPlayStep(int colour)
{
    if (colour == BLACK || colour == WHITE)
        m_board.SetToPlay(colour);
}
