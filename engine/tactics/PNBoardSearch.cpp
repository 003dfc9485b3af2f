// PNBoardSearch and the node-and-time stop control.
#include "engine/tactics/PNBoardSearch.h"

#include <cstdlib>

#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"

// Connects the proof-number tree to one engine board and bounds how long a search runs. The tree
// plays a move through Execute, asks about the position reached, and takes the move back with
// Undo. RunRefusingKo runs the tree once and, when the answer rests on a ko or ladder, resumes it
// under stricter rules.
PNBoardSearch::PNBoardSearch(MivoBoard& board, int kind, int nodeCount, int tableSize, SearchDisplay* display,
                             int displayFlags)
    : m_board(board), m_display(display), m_displayFlags(displayFlags), m_kind(kind),
      m_tree(*this, nodeCount, tableSize)
{
}

void PNBoardSearch::Reset(bool keepState)
{
    SearchBase::Reset(keepState);
}

bool PNBoardSearch::Execute(uint32_t move)
{
    // The tree calls Undo only after a true return, so a refused move must leave nothing to take
    // back.
    return PlaySearchMove(m_board, move);
}

void PNBoardSearch::Undo()
{
    m_board.Undo();
}

int PNBoardSearch::KoThreatAnswerColor()
{
    return KoThreatAnswerColour(m_board);
}

void PNBoardSearch::StoreBestMove(uint32_t move)
{
    CellList targets;
    GetTargets(targets);
    StoreSearchBestMove(m_board, targets, Kind(), move);
}

uint32_t PNBoardSearch::LookupBestMove()
{
    CellList targets;
    GetTargets(targets);
    return LookupSearchBestMove(m_board, targets, Kind());
}

HashCode PNBoardSearch::PositionHash()
{
    return SearchPositionHash(m_board);
}

int PNBoardSearch::ToPlay() const
{
    return m_board.GetToPlay();
}

uint32_t PNBoardSearch::NumNodes() const
{
    const uint32_t n = m_tree.NumNodes();
    // With n at 0 the unsigned n - 1 would wrap to 4294967295, and ShouldStop would end the search
    // at once.
    return n > 0 ? n - 1 : 0;
}

void PNBoardSearch::GetStatistics(SearchStatistics& out) const
{
    SearchBase::GetStatistics(out);
    out.nodes = NumNodes();
}

bool PNBoardSearch::IsShowingSearch() const
{
    return ::IsShowingSearch(m_display != nullptr, DisplayFlags());
}

void PNBoardSearch::ShowSortedMoves(const CellList& moves, const CellList& sequence, int count)
{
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
        MIVOREL_REPORT_FAILURE(false, "PNBoardSearch::ShowSortedMoves");
    }
}

int TacticsNodeBudget()
{
    const int nodes = GetOption(Opt::TacticsNodes);
    return nodes >= 1 ? nodes : GetOptionDefault(Opt::TacticsNodes);
}

TimeNodeSearchControl::TimeNodeSearchControl(SearchProtocol& search, int timeBudgetMs, int nodeBudget)
    : SearchControl(search), m_timeBudget(timeBudgetMs), m_nodeBudget(nodeBudget >= 1 ? nodeBudget : TacticsNodeBudget())
{
}

TimeNodeSearchControl::~TimeNodeSearchControl() = default;

bool TimeNodeSearchControl::ShouldStop()
{
    if (ControlledSearch().NumNodes() >= static_cast<uint32_t>(m_nodeBudget))
        return true;
    // Without a time budget the node test above is the only bound, which is why the constructor
    // replaces a node budget below 1.
    if (m_timeBudget < 1)
        return false;
    return ControlledSearch().ElapsedThreadTime() >= static_cast<uint32_t>(m_timeBudget);
}

SearchValue PNBoardSearch::RunRefusingKo(CellList& line, Node record)
{
    MivoBoard& board = Board();
    StrictRulesGuard strict(board);
    KoRestrictionGuard ko(board, Opponent(board.GetToPlay()));
    // Run evaluates the root before its main loop resets the search, so the state has to be fresh
    // already.
    Reset(false);
    SearchValue result = Tree().Run(ACCEPT_ANY_PROOF, &line, record);
    const int magnitude = std::abs(result);
    if (!IsAborted() && magnitude >= ACCEPT_ANY_PROOF && magnitude < LADDER_BASE)
    {
        KoRestrictionGuard noKo(board, 4);
        SearchModeGuard mode(board, false, false, false);
        CellList strictLine;
        // Resume keeps the tree and reopens only the nodes flagged for ko, with their ancestors.
        // It clears the list it is given, so a separate one preserves the first line.
        const SearchValue second = Tree().Resume(REFUSE_KO_PROOF, &strictLine, record);
        // Value and line are replaced together. A second run that is stopped or falls short leaves
        // the first answer standing, and the abort flag is cleared because that answer came from a
        // run that was not aborted.
        if (!IsAborted() && std::abs(second) >= REFUSE_KO_PROOF)
        {
            result = second;
            line.CopyFrom(strictLine);
        }
        else
            SetAborted(false);
    }
    return result;
}
