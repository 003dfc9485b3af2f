// Navigation between games: a game of a list, the games of a file, the next or previous game.
#include "commands/NavigationCommands.h"

#include <string>

#include "commands/UserInterface.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/GameContest.h"

namespace {

// Moves the display from one game to another. The file and next-game commands only work out a list
// index and hand it to a GoToGameCmd run through the user interface, so the rules about where a
// game opens and when a switch is refused sit in that one command. GoToGameCmd picks a start node,
// moves the record there together with the index, and then calls AfterNavigate. The index kept in
// the record is what later calls use to tell which entry is shown.
constexpr int ObserveWhilePlayingMessage = 580;

} // namespace

// ---- GoToGameCmd

GoToGameCmd::GoToGameCmd(UserInterface* owner, GamesArray* games, int index, bool showEnd, bool toRoot)
    : Command(owner, CmdFlag::NoGameNeeded), m_games(games), m_index(index), m_showEnd(showEnd), m_toRoot(toRoot)
{
}

// The tests run from strongest to weakest: the tab kind overrides both flags, and showing the end
// overrides going to the root, though only for a root entry. An entry deeper in the tree is a
// remembered place and is returned as it is unless the root is asked for.
Node GoToGameCmd::ChooseStartNode(Node entry) const
{
    const int kind = m_owner->GetCurrentTabKind();
    if (kind == TabKind::Problems || kind == TabKind::Matching)
        return entry;
    if (!entry)
        return Node();
    // A game on the server is shown where it stands now.
    if (kind == TabKind::Server)
        return entry.GetNodeInDirection(Direction::NextLeaf);
    if (entry.IsRoot() && m_showEnd)
        return entry.GetNodeInDirection(Direction::NextLeaf);
    if (m_toRoot)
        return entry.Root();
    if (!entry.IsRoot())
        return entry;
    return IsSetupPosition(entry) ? entry : GetGameStartNode(entry);
}

bool GoToGameCmd::Perform()
{
    if (!m_games || !m_games->IsValidIndex(m_index))
        return false;
    GameContest& record = m_owner->Record();
    Node entry = m_games->At(m_index);
    Node current = record.GetCurrentNode();
    const bool sameGame = current && entry && current.Root() == entry.Root();
    // Entries can share one tree, so the same root alone does not settle it. The command stops if
    // the index is already shown, or if the shown index is an entry of this same tree; it goes on
    // when the record's index is invalid or points to another game.
    if (sameGame)
    {
        const int shown = record.GetGameIndex();
        if (shown == m_index)
            return false;
        if (m_games->IsValidIndex(shown) && m_games->At(shown).Root() == entry.Root())
            return false;
    }
    Node target = ChooseStartNode(entry);
    // Already being there counts as success, without navigation or AfterNavigate.
    if (target == current)
        return true;
    if (current && !sameGame && m_owner->GetCurrentTabKind() == TabKind::Server && m_owner->GetPlayMode() == 1)
    {
        PostError(PendingError(ObserveWhilePlayingMessage, PendingError::Error), false);
        return false;
    }
    record.GoToNode(target, false, m_index);
    m_owner->AfterNavigate(false);
    return true;
}

bool GoToGameCmd::GetName(NarrowString& out)
{
    out = "GoToGameCmd";
    return true;
}

// ---- GoToFileCmd

GoToFileCmd::GoToFileCmd(UserInterface* owner, std::vector<int> files, int position)
    : Command(owner, CmdFlag::NoGameNeeded), m_files(std::move(files)), m_position(position)
{
}

bool GoToFileCmd::Perform()
{
    // A bad position is reported as a failure, yet the command returns true and leaves the display
    // alone.
    if (m_position < 0 || m_position >= static_cast<int>(m_files.size()))
    {
        const std::string text = "GoToFileCmd::Perform(" + std::to_string(m_position) + ")";
        ReportFailure(false, text.c_str(), "mwcmd", __LINE__);
        return true;
    }
    const int file = m_files[static_cast<size_t>(m_position)];
    CollectionFiles* files = GetCollectionFiles();
    Node current = m_owner->GetCurrentGame();
    // Choosing the file of the game on display keeps the current node instead of jumping to the
    // file's first game.
    if (files && current && files->IndexOfGame(current) == file)
        return true;
    if (GamesArray* games = m_owner->GetCurrentTabGames(); games && files)
        for (int i = 0; i < games->ShownCount(); ++i)
        {
            Node entry = games->At(i);
            if (entry && files->IndexOfGame(entry) == file)
            {
                GoToGameCmd go(m_owner, games, i, GetOption(Opt::ShowEndOfGame) != 0, false);
                return m_owner->Perform(go);
            }
        }
    GoToNodeCmd none(m_owner, Node());
    return m_owner->Perform(none);
}

bool GoToFileCmd::GetName(NarrowString& out)
{
    out = "GoToFileCmd";
    return true;
}

// ---- GoToNextGameCmd

GoToNextGameCmd::GoToNextGameCmd(UserInterface* owner, bool previous, bool showEnd, bool toRoot)
    : Command(owner, CmdFlag::NoGameNeeded), m_previous(previous), m_showEnd(showEnd), m_toRoot(toRoot)
{
}

bool GoToNextGameCmd::IsEnabled()
{
    GamesArray* games = m_owner->GetCurrentTabGames();
    return games && games->ShownCount() >= 2;
}

bool GoToNextGameCmd::Perform()
{
    GamesArray* games = m_owner->GetCurrentTabGames();
    if (!games || games->ShownCount() == 0)
        return false;
    const int shown = games->ShownCount();
    Node current = m_owner->GetCurrentGame();
    // The record's index is passed along with the node when looking up the current game's place in
    // the list.
    int index = current ? games->FindGame(current, false, m_owner->Record().GetGameIndex()) : 0;
    // A game that is not in the list enters at one end: with 5 games shown, previous gives 4 and
    // next gives 0. Otherwise the index wraps, so previous from 0 gives 4 and next from 4 gives 0.
    if (index < 0)
        index = m_previous ? shown - 1 : 0;
    else if (m_previous)
        index = index == 0 ? shown - 1 : index - 1;
    else
        index = index + 1 >= shown ? 0 : index + 1;
    GoToGameCmd go(m_owner, games, index, m_showEnd, m_toRoot);
    return m_owner->Perform(go);
}

bool GoToNextGameCmd::GetName(NarrowString& out)
{
    out = "GoToNextGameCmd";
    return true;
}
