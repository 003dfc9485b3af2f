// Count captions and the games list's cells and observer operations.
#include "display/ListPanes.h"

#include <algorithm>

#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "records/GameRecord.h"

namespace {

int DigitCount(int n)
{
    int digits = 1;
    for (n = std::abs(n); n >= 10; n /= 10)
        ++digits;
    return digits;
}

}  // namespace

void ListCountCaption(int shown, int total, CountWord word, WideString& out)
{
    out.Clear();
    WideString counted;
    switch (word)
    {
    case CountWord::Games: counted.AppendGameCount(total); break;
    case CountWord::Problems: counted.AppendProblemCount(total); break;
    case CountWord::Players: counted.AppendPlayerCount(total); break;
    }
    if (shown != total)
    {
        out.AppendInt(shown);
        out += u'/';
    }
    out += counted;
    int blanks = shown == total ? 2 * DigitCount(total) + 1 : 2 * std::max(0, DigitCount(total) - DigitCount(shown));
    for (int i = 0; i < blanks; ++i)
        out += u' ';
}

GamesListModel::GamesListModel(UserInterface& ui, ReportList& list)
    : GamesArrayObserver(ui.Record().ShownGames()), m_ui(ui), m_list(list)
{
}

bool GamesListModel::GetCellText(int property, int row, WideString& out) const
{
    out.Clear();
    const GamesArray& games = GetArray();
    if (row < 0 || row >= games.Count() || property <= 0)
        return false;
    return games.At(row).Root().GetPropText(property, out) && !out.IsEmpty();
}

void GamesListModel::GetDisplayText(int property, int row, WideString& out) const
{
    if (!GetCellText(property, row, out) && property == RowNumberProperty)
        out.AppendInt(row + 1);
}

int GamesListModel::GetStateImage(int row) const
{
    const GamesArray& games = GetArray();
    if (row < 0 || row >= games.Count())
        return 0;
    return games.At(row).Root().GetMarkCode() + 1;
}

void GamesListModel::OnGameChanged(int index)
{
    m_list.RedrawItems(index, index);
}

void GamesListModel::OnGamesChanged(int first, int last)
{
    m_list.RedrawItems(first, last);
    Node current = m_ui.GetCurrentGame();
    if (current.IsNull() || m_list.SelectedCount() != 1)
        return;
    int row = GetArray().FindGame(current, false, m_currentRow);
    if (row >= 0 && !m_list.IsRowSelected(row))
        OnCurrentChanged(row);
}

void GamesListModel::OnCountChanged(int shownCount)
{
    m_list.SetItemCount(shownCount);
    const GamesArray& games = GetArray();
    WideString caption;
    CountWord word = m_ui.GetCurrentTabKind() == TabKind::Problems ? CountWord::Problems : CountWord::Games;
    ListCountCaption(games.ShownCount(), games.Count(), word, caption);
    m_list.SetCaption(caption);
    if (m_currentRow >= shownCount)
        m_currentRow = -1;
}

void GamesListModel::OnCurrentChanged(int index)
{
    if (index == m_currentRow)
        return;
    if (m_currentRow >= 0 && m_list.SelectedCount() == 1)
    {
        m_list.SetRowState(m_currentRow, false, false);
        m_list.RedrawItems(m_currentRow, m_currentRow);
    }
    m_currentRow = index;
    if (index < 0)
        return;
    m_list.SetRowState(index, true, true);
    if (m_ui.GetCurrentTabKind() != TabKind::Server)
        m_list.EnsureVisible(index);
    m_list.RedrawItems(index, index);
}

bool GamesListModel::IsSelected(int index)
{
    return m_list.IsRowSelected(index) || m_list.IsRowFocused(index);
}

void GamesListModel::OnNodeAdded(Node node, int follow)
{
    Node current = m_ui.GetCurrentGame();
    bool belowCurrent = !current.IsNull() && node.Parent() == current;
    if (!belowCurrent && !follow)
        return;
    Node target = node;
    if ((!belowCurrent || follow) && node.HasChild())
        target = node.GetNodeInDirection(Direction::NextLeaf);
    GoToNodeCmd command(&m_ui, target);
    m_ui.Perform(command);
}

void GamesListModel::OnGameInfoChanged(Node, int)
{
    // TODO: server games start and end here once the connections reach the games list.
}

void GamesListModel::OnNodeReset(Node node, int before)
{
    GameRecord& record = m_ui.Record();
    if (before)
    {
        Node current = m_ui.GetCurrentGame();
        if (!current.IsNull() && current.IsAtOrBelow(node))
        {
            m_resetNode = current;
            record.GoToNode(node.Parent(), false, -1);
        }
    }
    else if (!m_resetNode.IsNull())
    {
        record.GoToNode(m_resetNode, false, -1);
        m_resetNode = Node();
    }
}

void GamesListModel::OnNodeDeleting(Node node, int index)
{
    Node current = m_ui.GetCurrentGame();
    if (!current.IsNull() && current.IsAtOrBelow(node) && !node.Parent().IsNull())
    {
        GoToNodeCmd command(&m_ui, node.Parent());
        m_ui.Perform(command);
    }
    if (node.Parent().IsNull())
    {
        if (!current.IsNull() && current.IsAtOrBelow(node))
            m_ui.Record().GoToNode(Node(), false, -1);
        m_deletedRow = m_deletedRow < 0 ? index : std::min(m_deletedRow, index);
    }
}

void GamesListModel::OnNodesDeleted()
{
    if (m_deletedRow < 0)
        return;
    const GamesArray& games = GetArray();
    int row = std::min(m_deletedRow, games.ShownCount() - 1);
    m_deletedRow = -1;
    Node target = row >= 0 ? GetGameStartNode(games.At(row).Root()) : Node();
    m_ui.Record().GoToNode(target, false, row);
}

void GamesListModel::OnNodeChanged(Node)
{
    // TODO: the clock and the dead stones of server games, with the connections.
}
