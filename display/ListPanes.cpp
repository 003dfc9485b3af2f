// Count captions and the games list's cells and observer operations.
#include "display/ListPanes.h"

#include <algorithm>
#include <vector>

#include "board/Point.h"
#include "commands/GamesListCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "library/FileGroup.h"
#include "library/GamesTab.h"
#include "library/PlayerArray.h"
#include "records/GameRecord.h"
#include "records/Property.h"

namespace {

// Zero counts as one digit, and a minus sign is not counted.
int DigitCount(int n)
{
    int digits = 1;
    for (n = std::abs(n); n >= 10; n /= 10)
        ++digits;
    return digits;
}

}  // namespace

// The word follows total, not shown, since counted is built from total alone. With 5 of 120 shown,
// "5/" precedes the counted text and 2 * (3 - 1) = 4 blanks follow it; with all 120 shown, 2 * 3 +
// 1 = 7 blanks make up for the absent "120/".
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

int FirstSelectedRow(const ReportList& list, int count)
{
    for (int row = 0; row < count; ++row)
        if (list.IsRowSelected(row))
            return row;
    return -1;
}

bool PlayersListModel::GetCellText(int property, int row, WideString& out) const
{
    out.Clear();
    PlayerArray* players = Observed();
    if (!players || row < 0 || row >= players->Shown())
        return false;
    // The name columns all start from the same stored name and differ only in the translation
    // applied to it. They are handled here, before the record's own column text is asked for.
    if (property == 173 || (property >= 193 && property <= 196))
    {
        out = players->NameAt(row);
        if (property == 173)
            TranslateGameInfo(out, true);
        else
            TranslateGameInfoText(out, true, PropertyLanguage(property));
        return !out.IsEmpty();
    }
    return players->Record(row).GetColumnText(property, out) && !out.IsEmpty();
}

CellTone PlayersListModel::ToneOf(int row) const
{
    PlayerArray* players = Observed();
    if (!players || row < 0 || row >= players->Shown())
        return CellTone::Plain;
    const WideString name = players->NameAt(row);
    // The friends list is asked first, so a name on both lists is drawn as a friend.
    return players->IsFriend(name) ? CellTone::Friend : players->IsIgnored(name) ? CellTone::Ignored : CellTone::Plain;
}

void PlayersListModel::SetArray(PlayerArray* players)
{
    if (players)
        Attach(players);
    else
    {
        // With no array left to report a count, the model empties the list itself. Detaching comes
        // first, so that the caption is not built from the old array.
        Detach();
        OnCountChanged(0);
    }
}

void PlayersListModel::OnLanguageChanged()
{
    PlayerArray* players = Observed();
    const int shown = players ? players->Shown() : 0;
    OnCountChanged(shown);
    // The test keeps an empty list from asking for a redraw of rows 0 to -1.
    if (shown > 0)
        OnPlayersChanged(0, shown - 1);
}

void PlayersListModel::OnPlayerChanged(int row)
{
    m_list.RedrawItems(row, row);
}

void PlayersListModel::OnPlayersChanged(int first, int last)
{
    m_list.RedrawItems(first, last);
}

void PlayersListModel::OnCountChanged(int count)
{
    m_list.SetItemCount(count);
    PlayerArray* players = Observed();
    WideString caption;
    // The caption takes both numbers from the array rather than from count, because it also needs
    // the total, including players that are not shown.
    ListCountCaption(players ? players->Shown() : 0, players ? players->Count() : 0, CountWord::Players, caption);
    m_list.SetCaption(caption);
}

bool PlayersListModel::IsSelected(int row)
{
    return m_list.IsRowSelected(row);
}

// Works as a pair around a reordering: save = true remembers the first selected player, save =
// false selects that player again wherever the row is now. A row number would not do, as it may
// belong to another player afterwards, so SortedIndex and ListPositionOf translate between the row
// and a lasting index.
void PlayersListModel::SaveSelection(bool save)
{
    PlayerArray* players = Observed();
    if (!players)
        return;
    if (save)
    {
        int row = FirstSelectedRow(m_list, players->Shown());
        m_savedPlayer = row >= 0 ? players->SortedIndex(row) : -1;
        return;
    }
    if (m_savedPlayer < 0)
        return;
    const int position = players->ListPositionOf(m_savedPlayer);
    // Forgotten at once, so a second restore without a new save leaves the selection alone.
    m_savedPlayer = -1;
    // The list still marks the old row numbers as selected. Each round clears the first marked row
    // and searches again from the top until none is left.
    for (int row = FirstSelectedRow(m_list, players->Shown()); row >= 0;
         row = FirstSelectedRow(m_list, players->Shown()))
        m_list.SetRowState(row, false, false);
    // A negative position means the player has no row now; the list then stays without a
    // selection.
    if (position >= 0)
    {
        m_list.SetRowState(position, true, true);
        m_list.EnsureVisible(position);
    }
}

void PlayersListModel::OnPlayerRemoved(int row)
{
    PlayerArray* players = Observed();
    // Every row from this one down now shows another player, so the redraw runs to the end of the
    // list. An insertion shifts the same range, which is why OnPlayerInserted calls this method.
    m_list.RedrawItems(row, players ? players->Shown() - 1 : row);
}

void PlayersListModel::OnPlayerInserted(int row)
{
    OnPlayerRemoved(row);
}

void FilesListModel::SetGroup(FileGroup* group)
{
    // Set before attaching, so that any notification raised by Attach already finds the new group.
    // The pointer is not owned: the group must outlive its use here or be replaced through
    // SetGroup.
    m_group = group;
    if (group)
        Attach(&group->List());
    else
    {
        Detach();
        OnCountChanged(0);
    }
}

void FilesListModel::OnLanguageChanged()
{
    const int count = m_group ? m_group->List().Count() : 0;
    OnCountChanged(count);
    if (count > 0)
        OnFilesChanged(0, count - 1);
}

bool FilesListModel::GetCellText(int property, int row, WideString& out) const
{
    out.Clear();
    if (!m_group || row < 0 || row >= m_group->List().Count())
        return false;
    return m_group->ColumnText(property, row, out) && !out.IsEmpty();
}

bool FilesListModel::IsEnabled(int row) const
{
    return m_group && row >= 0 && row < m_group->List().Count() && m_group->IsFileEnabled(row);
}

// The new state is taken once from the clicked row and given to all affected rows; they are not
// toggled one by one. If row 2 is enabled and row 3 disabled, both are selected and row 2 is
// clicked, both end up disabled.
void FilesListModel::ToggleEnabled(UserInterface& ui, int row, FileProgressDialog* progress)
{
    if (!m_group || row < 0 || row >= m_group->List().Count())
        return;
    // Remembered before any file changes, because enabling or disabling games can change which
    // game is current.
    const Node before = ui.GetCurrentGame();
    const bool enable = !m_group->IsFileEnabled(row);
    // The rows to change first: enabling files changes neither the rows nor the selection,
    // but the list is read only once.
    std::vector<int> rows = {row};
    if (m_list.IsRowSelected(row))
        for (int other = 0; other < m_group->List().Count(); ++other)
            if (other != row && m_list.IsRowSelected(other))
                rows.push_back(other);
    for (int changed : rows)
        if (changed < m_group->List().Count())
            m_group->SetFileEnabled(changed, enable, progress);
    // Compared once after the last file, so the views follow a single change of game however many
    // files were switched.
    if (ui.GetCurrentGame() != before)
        ui.Record().OnCurrentNodeChanged(true);
}

void FilesListModel::OnFileChanged(int row)
{
    m_list.RedrawItems(row, row);
}

void FilesListModel::OnFilesChanged(int first, int last)
{
    m_list.RedrawItems(first, last);
}

void FilesListModel::OnCountChanged(int count)
{
    m_list.SetItemCount(count);
    WideString caption;
    caption.AppendFileCount(count);
    m_list.SetCaption(caption);
}

bool FilesListModel::IsSelected(int row)
{
    // The focused row counts as selected too, unlike in the players list.
    return m_list.IsRowSelected(row) || m_list.IsRowFocused(row);
}

GamesListModel::GamesListModel(UserInterface& ui, ReportList& list)
    : GamesArrayObserver(ui.Record().ShownGames()), m_ui(ui), m_list(list)
{
}

// Reads the packed match record of the row. The move number and point columns return true whatever
// they hold; the two player columns return false when the name is empty.
bool MatchCellText(const GamesArray& games, int row, int property, WideString& out)
{
    out.Clear();
    if (!games.HasMatchRecords() || !games.IsValidIndex(row))
        return false;
    const uint64_t record = games.MatchRecord(row);
    switch (property)
    {
    case Prop::MatchMoveNumber: out.AppendInt(MatchMoveNumberOf(record)); return true;
    case Prop::MatchPoint:
    {
        const int point = MatchPointOf(record);
        // A continuation without a board point shows as "-". The second '-' below is independent
        // of it, so such a record that also went elsewhere shows "--".
        if (point == NO_MOVE)
            out = u"-";
        else
            SetPointDisplayText(point, out);
        if (MatchWentElsewhere(record))
            out += u'-';
        return true;
    }
    case Prop::MatchPlayer:
    case Prop::MatchOpponent:
        // Which root field holds the matched player depends on the record, so the property is
        // mapped to a colour's field first.
        games.At(row).Root().GetRootFieldText(MatchColourProperty(record, property), out);
        TranslateGameInfo(out, true);
        return !out.IsEmpty();
    default: return false;
    }
}

bool GamesListModel::GetCellText(int property, int row, WideString& out) const
{
    out.Clear();
    const GamesArray& games = GetArray();
    if (row < 0 || row >= games.Count() || property <= 0)
        return false;
    // The game's own text wins; the match record is asked only when that text is missing or empty.
    if (games.At(row).Root().GetPropText(property, out) && !out.IsEmpty())
        return true;
    return MatchCellText(games, row, property, out);
}

void GamesListModel::GetDisplayText(int property, int row, WideString& out) const
{
    // Whenever GetCellText returns false it leaves out empty, so the number stands alone: row 0
    // shows "1".
    if (!GetCellText(property, row, out) && property == RowNumberProperty)
        out.AppendInt(row + 1);
}

int GamesListModel::GetStateImage(int row) const
{
    const GamesArray& games = GetArray();
    // 0 is kept for rows outside the list; a valid row's mark code is moved up by one.
    if (row < 0 || row >= games.Count())
        return 0;
    return games.At(row).Root().GetMarkCode() + 1;
}

bool GamesListModel::ShowsCurrentGame(int row) const
{
    const Node current = m_ui.GetCurrentGame();
    // m_currentRow alone is not enough, since the rows may have been reordered since it was set.
    // FindGame confirms that the game on the board is still at this row.
    return row >= 0 && row == m_currentRow && current && GetArray().FindGame(current, false, row) == row;
}

void GamesListModel::OnLanguageChanged()
{
    const int shown = GetArray().ShownCount();
    OnCountChanged(shown);
    if (shown > 0)
        OnGamesChanged(0, shown - 1);
}

ServerGamesTab* GamesListModel::CurrentServerTab() const
{
    auto* tabs = dynamic_cast<GameTabCollection*>(m_ui.Tabs());
    // Both casts give null for a null pointer or another kind of object, so callers need only one
    // test.
    return tabs ? dynamic_cast<ServerGamesTab*>(tabs->Tab(tabs->CurrentTab())) : nullptr;
}

bool GamesListModel::IsFriendCell(int property, int row) const
{
    if (property != Prop::PB && property != Prop::PW)
        return false;
    ServerGamesTab* server = CurrentServerTab();
    WideString name;
    // The name is compared as GetCellText returns it, the same text that the cell shows.
    return server && GetCellText(property, row, name) && server->IsFriend(name);
}

void GamesListModel::OnGameChanged(int index)
{
    m_list.RedrawItems(index, index);
}

void GamesListModel::OnGamesChanged(int first, int last)
{
    m_list.RedrawItems(first, last);
    Node current = m_ui.GetCurrentGame();
    // With several rows selected, or none, the selection is left as it is. With exactly one, it
    // has to follow the current game when a sort or filter moved that game to another row.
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
    // Rows from shownCount on are gone. Keeping such an index would make the next OnCurrentChanged
    // deselect and redraw a row that does not exist.
    if (m_currentRow >= shownCount)
        m_currentRow = -1;
}

void GamesListModel::OnCurrentChanged(int index)
{
    if (index == m_currentRow)
        return;
    // The old row loses its selection only when it can be the sole selected one; a selection of
    // several rows survives a change of game.
    if (m_currentRow >= 0 && m_list.SelectedCount() == 1)
    {
        m_list.SetRowState(m_currentRow, false, false);
        m_list.RedrawItems(m_currentRow, m_currentRow);
    }
    // Updated before the new row is selected, so that a nested call for the same index ends at the
    // test at the top.
    m_currentRow = index;
    if (index < 0)
        return;
    m_list.SetRowState(index, true, true);
    // On a server tab the list keeps its scroll position when the current game changes.
    if (m_ui.GetCurrentTabKind() != TabKind::Server)
        m_list.EnsureVisible(index);
    m_list.RedrawItems(index, index);
}

bool GamesListModel::IsSelected(int index)
{
    return m_list.IsRowSelected(index) || m_list.IsRowFocused(index);
}

// Decides whether the board moves to a new node and whether the node goes to the server. A node
// directly below the shown one moves the board even without follow; one added elsewhere does so
// only with follow. Nodes added with follow are not sent.
void GamesListModel::OnNodeAdded(Node node, int follow)
{
    Node current = m_ui.GetCurrentGame();
    // Must be worked out before the command below runs, since that changes the current node.
    bool belowCurrent = !current.IsNull() && node.Parent() == current;
    if (!belowCurrent && !follow)
        return;
    Node target = node;
    // When a whole line was added, the board goes to its end. A single step made below the shown
    // node without follow stops at the node itself.
    if ((!belowCurrent || follow) && node.HasChild())
        target = node.GetNodeInDirection(Direction::NextLeaf);
    GoToNodeCmd command(&m_ui, target);
    m_ui.Perform(command);
    ServerLink* server = ConnectedServer();
    if (!server)
        return;
    // After the second pass the game is counted, and nobody's time runs.
    if (!m_ui.Record().IsGameOver())
        m_ui.Record().RunClock(true);
    if (GetOption(Opt::BeepAfterIGSMove) && (m_ui.GetPlayMode() == 1 || server->IsObservingGame(target)))
        m_ui.Beep(0);
    // With follow the method ends here, so the move is not sent to the server as one of the user's
    // own. In play mode 2 the mouse also switches to marking dead stones.
    if (follow)
    {
        if (m_ui.GetPlayMode() == 2)
        {
            SetMouseModeCmd scoring(&m_ui, ScoringMouseMode);
            m_ui.Perform(scoring);
        }
        return;
    }
    // Only a node directly below the previously shown one, without follow, gets here, and for it
    // target and node are the same.
    server->SendMoveAndTime(node);
}

void GamesListModel::OnGameInfoChanged(Node node, int ended)
{
    if (node.IsNull())
        return;
    GameContest& record = m_ui.Record();
    if (ended)
    {
        // Whether the game was in play can be learned only while detaching it, so the answer is
        // kept for the refresh at the end.
        const bool wasInPlay = record.DetachGame(node.Root());
        record.RunClock(false);
        // The game shown is over: its count, if it was being counted, is done, and the board
        // is back to replaying, as after a local count.
        Node current = m_ui.GetCurrentGame();
        if (current && current.Root() == node.Root() && MouseMode::IsTerritoryMode(m_ui.GetMouseMode()))
            m_ui.SetColorToPlay(record.GetColorToPlay());
        // Out of play, the bands of play give way to those of replaying.
        if (wasInPlay)
            m_ui.RefreshViews();
        return;
    }
    ServerLink* server = ConnectedServer();
    // 0 stands for no opponent, either without a connection or when the server names none; no
    // program is then set to play.
    const int opponent = server ? server->OpponentColour(node.Root()) : 0;
    // When the record declines to mark the game, nothing below happens: no filter change, no
    // change of player and no clock start.
    if (!record.MarkGameInPlay(node.Root(), opponent))
        return;
    // The game is shown before the filter goes off, so that the filter's command, which shows
    // the first listed game when none is shown, does not open (and observe) another one.
    record.GoToNode(node, false, -1);
    FilterGamesCmd filter(&m_ui, false, false);
    m_ui.Perform(filter);
    // Goes to the node again once the filter command has run, this time as a command through the
    // user interface.
    GoToNodeCmd go(&m_ui, node);
    m_ui.Perform(go);
    // The server entry may name a program that plays the user's games.
    ServerGamesTab* tab = CurrentServerTab();
    if (server && opponent != 0 && tab && !tab->computerPlayer.IsEmpty())
        if (const int kind = m_ui.FindPlayerKind(tab->computerPlayer); kind != 0)
        {
            GameChangeGuard guard(node.Root());
            // Opponent() turns the opponent's colour into the other one, the user's own, which is
            // the side the program takes over.
            m_ui.SetPlayer(Opponent(opponent), kind, tab->computerPlayer);
        }
    record.RunClock(true);
    // In play, the playing band takes the navigation band's place from the first move on.
    m_ui.RefreshViews();
}

// Called twice around a reset. The first call moves the board to the parent if it shows the node
// or something below it, and remembers the place; the second returns there. This relies on the
// remembered node still being valid after the reset.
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
        // Cleared so that a later reset of a node that is not on the board does not jump back to
        // this place.
        m_resetNode = Node();
    }
}

// Moves the board away while the node still exists. Inside a game the parent takes over at once;
// for a whole game the board is emptied here and OnNodesDeleted picks the successor once the rows
// are final.
void GamesListModel::OnNodeDeleting(Node node, int index)
{
    Node current = m_ui.GetCurrentGame();
    if (!current.IsNull() && current.IsAtOrBelow(node) && !node.Parent().IsNull())
    {
        GoToNodeCmd command(&m_ui, node.Parent());
        m_ui.Perform(command);
    }
    // Only the deletion of the shown game hands the board to its successor: the server's
    // sweep deletes games the user is not looking at.
    if (node.Parent().IsNull() && !current.IsNull() && current.IsAtOrBelow(node))
    {
        m_ui.Record().GoToNode(Node(), false, -1);
        // If this happens more than once before OnNodesDeleted, the smallest row is kept: 7 and
        // then 4 leaves 4.
        m_deletedRow = m_deletedRow < 0 ? index : std::min(m_deletedRow, index);
    }
}

void GamesListModel::OnNodesDeleted()
{
    if (m_deletedRow < 0)
        return;
    const GamesArray& games = GetArray();
    // The game that moved up into the deleted row is shown, or the last one if there is none:
    // deleting row 9 of ten games leaves 9 shown, and min(9, 8) gives row 8. An empty list gives
    // -1 and an empty board.
    int row = std::min(m_deletedRow, games.ShownCount() - 1);
    // Reset before the board moves, so that a nested notification does not choose a successor
    // again.
    m_deletedRow = -1;
    Node target = row >= 0 ? GetGameStartNode(games.At(row).Root()) : Node();
    m_ui.Record().GoToNode(target, false, row);
}

void GamesListModel::OnNodeChanged(Node node)
{
    ServerLink* server = ConnectedServer();
    if (!server || node.IsNull() || m_ui.GetPlayMode() != 2 || !server->IsPlayingGame(node))
        return;
    // The marks of the count reach the server when the user clicks a group or chooses Done,
    // never as the program guesses them; a result agrees to the whole count.
    WideString result;
    if (node.Root().GetTextProp(Prop::RE, result) && !result.IsEmpty())
    {
        // The dead stones must go out before the agreement, which applies to the count as the
        // server then knows it.
        server->SendDeadStones(node);
        server->SendDone();
    }
}

ServerLink* GamesListModel::ConnectedServer() const
{
    // The tab is checked first: a live connection does not count while another kind of tab is in
    // front.
    if (m_ui.GetCurrentTabKind() != TabKind::Server)
        return nullptr;
    ServerLink* server = m_ui.GetServerLink();
    return server && server->IsConnected() ? server : nullptr;
}
