// MivoBoard: the tactical questions answered by the board's own searches.
#include "engine/tactics/BlockStatus.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/LifeSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/PNBoardSearch.h"

int MivoBoard::RunTactics(SearchBase& search, const CellList& targets, int colour, int effort, CellList* moves,
                          int* keyMove, PositionPattern* region, const PointSetPair* limits)
{
    // TODO: stand-in for the tactics runner of the task list (result cache, tactics threads
    // and their tasks); until it exists the search runs at once on the calling thread.
    if (keyMove)
        *keyMove = NO_MOVE;
    if (targets.IsEmpty())
        return STATUS_UNKNOWN;
    if (search.Kind() == CAPTURE_SEARCH)
        static_cast<CaptureSearch&>(search).SetTargets(targets, effort);
    CellList line;
    TimeNodeSearchControl control(search, 0, search.NodeLimit(effort));
    const int status = search.SolveTarget(*this, targets, limits, colour, effort, &line, region, nullptr);
    if (keyMove && !line.IsEmpty())
        *keyMove = static_cast<int>(line.First());
    if (moves)
        moves->CopyFrom(line);
    return status;
}

int MivoBoard::TacticalStatus(SearchBase& search, const CellList& targets, int effort, CellList* keyMoves,
                              const PointSetPair* limits)
{
    if (keyMoves)
        keyMoves->Clear();
    if (targets.IsEmpty() || !IsOccupied(static_cast<int>(targets.First())))
        return STATUS_UNKNOWN;
    const int owner = GetColour(static_cast<int>(targets.First()));
    int attackMove = NO_MOVE;
    const int attackFirst = RunTactics(search, targets, Opponent(owner), effort, nullptr, &attackMove, nullptr, limits);
    int defendMove = NO_MOVE;
    int status = attackFirst;
    if (NeedsDefenderAnswer(attackFirst))
    {
        const int defendFirst = RunTactics(search, targets, owner, effort, nullptr, &defendMove, nullptr, limits);
        status = CombineBlockStatus(attackFirst, defendFirst);
    }
    if (keyMoves)
    {
        keyMoves->Append(static_cast<uint32_t>(attackMove));
        keyMoves->Append(static_cast<uint32_t>(defendMove));
    }
    return status;
}

int MivoBoard::CaptureResult(const CellList& targets, int colour, int effort, CellList* moves, PositionPattern* region)
{
    return RunTactics(*m_captureSearch, targets, colour, effort, moves, nullptr, region);
}

bool MivoBoard::CanCapture(int p, int colour, int effort, CellList* moves)
{
    if (!IsOnBoard(p) || !IsOccupied(p) || GetColour(p) == colour)
        return false;
    return CaptureResult(CellList(static_cast<uint32_t>(p)), colour, effort, moves) == STATUS_CAPTURED;
}

bool MivoBoard::CanCaptureOrKo(int p, int colour, int effort, CellList* moves)
{
    if (!IsOnBoard(p) || !IsOccupied(p) || GetColour(p) == colour)
        return false;
    const int status = CaptureResult(CellList(static_cast<uint32_t>(p)), colour, effort, moves);
    return status == STATUS_CAPTURED || status == STATUS_CAPTURED_KO;
}

bool MivoBoard::CanCaptureBlocks(const CellList& targets, int colour, int effort, CellList* moves)
{
    return CaptureResult(targets, colour, effort, moves) == STATUS_CAPTURED;
}

int MivoBoard::BlockStatus(const CellList& targets, int effort, CellList* keyMoves)
{
    return TacticalStatus(*m_captureSearch, targets, effort, keyMoves);
}

int MivoBoard::LifeStatus(const CellList& targets, const PointSetPair* safe, int effort, CellList* keyMoves)
{
    return TacticalStatus(GetLifeSearch(), targets, effort, keyMoves, safe);
}
