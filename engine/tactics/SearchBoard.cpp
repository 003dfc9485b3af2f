// BoardSearch: a search on an engine board, with the board helpers the proof-number searches
// share.
#include <exception>

#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"
#include "foundation/Failure.h"

namespace {

// The hash-table entry that marks White to play. Stones use entries 0-759 and the ko and
// threat words of the board stay below 1300, so the last entry is free.
constexpr int WHITE_TO_PLAY_ENTRY = HASH_TABLE_SIZE - 1;

} // namespace

HashCode SearchPositionHash(const GoBoard& board)
{
    HashCode key = board.GetHashCode();
    // The entry goes into the local copy, so the board's own hash stays as it is. With Black to
    // play the key equals the board's hash.
    if (board.GetToPlay() == WHITE)
        key.XorEntry(WHITE_TO_PLAY_ENTRY);
    return key;
}

void StoreSearchBestMove(MivoBoard& board, const CellList& targets, int kind, uint32_t move)
{
    if (!IsSpecialMoveWord(move) && !targets.IsEmpty())
        board.GetMoveCache().Store(board, targets, kind, move);
}

uint32_t LookupSearchBestMove(MivoBoard& board, const CellList& targets, int kind)
{
    if (targets.IsEmpty())
        return NO_MOVE;
    // The colour is read from the board at the time of the call, so ask while the side that would
    // play the remembered move is still to play.
    return board.GetMoveCache().Lookup(board, targets, kind, board.GetToPlay());
}

int KoThreatAnswerColour(const GoBoard& board)
{
    // Returning here keeps Opponent from being applied when no threat supplied a colour. If Black
    // (1) threatened last, the answer is White (2).
    if (board.ThreatCount() == 0)
        return 0;
    return Opponent(board.LastThreatColour());
}

bool PlaySearchMove(GoBoard& board, uint32_t move)
{
    const int p = MovePoint(move);
    // The test takes the side to play from the board, while Play takes the colour from the move
    // word. A pass refused here leaves the board unchanged, so there is nothing to undo.
    if (p == PASS_MOVE && board.LastThreatColour() == board.GetToPlay())
        return false;
    return board.Play(p, MoveColour(move));
}

// Neither the board nor the display is owned; both must outlive the search.
BoardSearch::BoardSearch(MivoBoard& board, int kind, SearchDisplay* display, int displayFlags)
    : m_board(board), m_display(display), m_displayFlags(displayFlags), m_kind(kind)
{
}

int BoardSearch::KoThreatAnswerColor()
{
    return KoThreatAnswerColour(m_board);
}

// Asks GetTargets anew at each call. A class that keeps the base version gets no targets, so
// nothing is stored and LookupBestMove answers NO_MOVE.
void BoardSearch::StoreBestMove(uint32_t move)
{
    CellList targets;
    GetTargets(targets);
    StoreSearchBestMove(m_board, targets, Kind(), move);
}

uint32_t BoardSearch::LookupBestMove()
{
    CellList targets;
    GetTargets(targets);
    return LookupSearchBestMove(m_board, targets, Kind());
}

HashCode BoardSearch::PositionHash()
{
    return SearchPositionHash(m_board);
}

int BoardSearch::ToPlay() const
{
    return m_board.GetToPlay();
}

bool BoardSearch::IsShowingSearch() const
{
    // The :: is needed because the member hides the free function of the same name. SHOW_TERRITORY
    // alone gives false: 64 & (1 | 4) is 0.
    return ::IsShowingSearch(m_display != nullptr, DisplayFlags());
}

void BoardSearch::ShowSortedMoves(const CellList& moves, const CellList& sequence, int count)
{
    // Also guards the display calls below against a null display.
    if (!IsShowingSearch())
        return;
    try
    {
        const int flags = DisplayFlags();
        m_display->ClearLabels();
        if (flags & SHOW_ROOT_CANDIDATES)
            m_display->LabelPointsWithLetters(moves);
        if (flags & SHOW_SEQUENCE)
            m_display->LabelSequence(sequence, count);
        m_display->Refresh();
    }
    catch (...)
    {
        // The display is a courtesy: the search goes on without it.
        MIVOREL_REPORT_FAILURE(false, "BoardSearch::ShowSortedMoves");
    }
}

void BoardSearch::ShowTerritory(const TerritorySets& sets)
{
    // Tests its own flag because IsShowingSearch ignores SHOW_TERRITORY.
    if (m_display == nullptr || !(DisplayFlags() & SHOW_TERRITORY))
        return;
    try
    {
        m_display->ShowTerritorySets(sets);
        m_display->Refresh();
    }
    catch (...)
    {
        MIVOREL_REPORT_FAILURE(false, "BoardSearch::ShowTerritory");
    }
}

bool BoardSearch::ExecuteMove(uint32_t move, int* cost)
{
    (void)cost;
    // Runs before the move is tried, so a refused move is marked too. A display failure is
    // reported and the move is still tried.
    if (m_display != nullptr && (DisplayFlags() & SHOW_ROOT_CANDIDATES) && Depth() < 2)
    {
        try
        {
            m_display->MarkSearchedMove(IsSpecialMoveWord(move) ? NO_MOVE : MovePoint(move));
            m_display->Refresh();
        }
        catch (...)
        {
            MIVOREL_REPORT_FAILURE(false, "BoardSearch::ExecuteMove");
        }
    }
    return PlaySearchMove(m_board, move);
}

// Call only after an ExecuteMove that returned true; after a refusal it would take back an earlier
// move.
void BoardSearch::UndoMove()
{
    m_board.Undo();
}

uint32_t BoardSearch::LastMove() const
{
    return m_board.GetLastMove(1);
}

uint32_t BoardSearch::SecondLastMove() const
{
    return m_board.GetLastMove(2);
}
