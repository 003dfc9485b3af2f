// The local search tree: nodes, transpositions, navigation, ordering and statistics.
#include "engine/players/LocalSearchController.h"

#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/Search.h"
#include "foundation/Options.h"

void MoveAnalysisArray::Append(const MoveAnalysis& element)
{
    if (m_elements.size() == m_elements.capacity())
        m_elements.reserve(std::max<size_t>(8, 2 * m_elements.size()));
    m_elements.push_back(element);
}

void KillerEntry::Learn(uint32_t m)
{
    (void)m;
}

LocalSearchController::LocalSearchController(BoardSearch& search, int nodeLimit, int tableSize, uint32_t maxNodes)
    : m_search(search), m_maxNodes(maxNodes)
{
    m_nodes.resize(static_cast<size_t>(nodeLimit) + 1);
    m_table.assign(static_cast<size_t>(tableSize), 0);
    m_basicTime = GetOption(Opt::BasicTime);
}

MivoBoard& LocalSearchController::Board() const { return m_search.Board(); }
void LocalSearchController::Reset() { m_nodesInUse = 1; }
uint32_t LocalSearchController::AddNode(uint32_t, int, uint32_t, HashCode, uint32_t&, bool& created) { created = false; return 0; }
uint32_t LocalSearchController::CreateRoot() { return 0; }
bool LocalSearchController::GoToNode(uint32_t) { return false; }
int LocalSearchController::ColourToPlay(uint32_t) const { return m_rootColour; }
int LocalSearchController::ColoursToPlay(uint32_t) const { return 0; }
uint32_t LocalSearchController::LastChild(uint32_t) const { return 0; }
uint32_t LocalSearchController::PreviousSibling(uint32_t) const { return 0; }
int LocalSearchController::IndexAmongSiblings(uint32_t) const { return 0; }
int LocalSearchController::NumChildren(uint32_t) const { return 0; }
uint32_t LocalSearchController::PrincipalReply(uint32_t, int) const { return 0; }
bool LocalSearchController::IsOnPrincipalLine(uint32_t) const { return false; }
uint32_t LocalSearchController::FirstChildMove(uint32_t) const { return NO_MOVE; }
void LocalSearchController::WidthsWanted(uint32_t, int widths[2]) const { widths[0] = widths[1] = 0; }
bool LocalSearchController::IsFull(uint32_t) const { return true; }
void LocalSearchController::MoveToFront(uint32_t) {}
void LocalSearchController::MoveDown(uint32_t) {}
bool LocalSearchController::BubbleUp(uint32_t) { return false; }
bool LocalSearchController::Better(uint32_t, uint32_t) const { return false; }
int32_t LocalSearchController::PrincipalLine(uint32_t, int, CellList& points, MoveReason& reason) const { points.Clear(); reason = MoveReason(); return 0; }
void LocalSearchController::RootCandidates(uint32_t, int) {}
void LocalSearchController::ShowRootMoves(uint32_t, int) {}
void LocalSearchController::StoreLevel(int) {}
void LocalSearchController::Flatten(MoveAnalysisArray& out, uint32_t) const { out.Clear(); }
void LocalSearchController::LoadSearchSettings(int level) { GetSearchSettings(m_basicTime, m_settings, level); }
void LocalSearchController::ClearKillers() {}
void LocalSearchController::UpdateStatistics(int, int, int) {}
int LocalSearchController::RootMovesSearched() const { return 0; }
void LocalSearchController::CopyStatistics(SearchStatistics&) const {}
MivorelStatistics LocalSearchController::StatisticsCopy() const { return MivorelStatistics(); }
void LocalSearchController::GrowTo(uint32_t) {}
uint32_t LocalSearchController::RootOf(uint32_t node) const { return node; }
uint32_t LocalSearchController::OnPathMember(uint32_t node) const { return node; }
void LocalSearchController::Unlink(uint32_t) {}
