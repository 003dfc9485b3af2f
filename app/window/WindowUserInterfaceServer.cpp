// WindowUserInterface: the server connection, the server input line and the idle steps while
// connected.
#include "app/window/WindowUserInterface.h"

#include "app/ServerHandlers.h"
#include "app/ServerSteps.h"
#include "app/window/MainFrame.h"
#include "app/window/WindowTabs.h"
#include "commands/MouseModeCommands.h"
#include "commands/PlayCommands.h"
#include "commands/ServerCommands.h"
#include "display/window/IGSEventQueue.h"
#include "display/window/IGSWindow.h"
#include "library/GamesTab.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

ServerGamesTab* ServerTab(WindowTabs& tabs)
{
    return dynamic_cast<ServerGamesTab*>(tabs.Tab(tabs.FindTabOfKind(TabKind::Server)));
}

} // namespace

ServerLink* WindowUserInterface::CreateServerConnection(int)
{
    IGSWindow* window = m_frame.ServerWindow();
    if (!window)
        return nullptr;
    auto* connection = new IGSWindowConnection(window->View());
    if (ServerGamesTab* tab = ServerTab(m_tabs))
        connection->AttachServerTab(*tab);
    return connection;
}

void WindowUserInterface::SendServerInput(const WideString& text)
{
    if (GetCurrentTabKind() == TabKind::Server)
        ::SendServerInput(*this, text);
}

void WindowUserInterface::ServerIdle()
{
    auto* server = dynamic_cast<IGSConnection*>(GetServerLink());
    if (!server)
        return;
    // What was said and told since the last look goes to the output view, the kibitz of a
    // game into its comment, and the scoring marks onto the board.
    if (server->TakeChatFlag()) {
        const WideString added = server->TakeNewChat();
        IGSWindow* window = m_frame.ServerWindow();
        if (window && !added.IsEmpty()) {
            window->View().AppendText(added, IGSOutput::Plain);
            // The output view is hidden while the user plays: what the opponent or an
            // onlooker says there shows it again, at its newest line.
            if (GetServerGame() && !m_frame.IsServerWindowShown())
                m_frame.ShowServerWindow(true);
        }
    }
    const bool commentChanged = server->TakeCommentFlag();
    if (commentChanged)
        m_frame.UpdateComment();
    ShowKibitz(*server, commentChanged);
    // Both passed in the user's game: the board turns to marking dead stones, which go to the
    // server as they are marked; nobody's time runs while the game is counted.
    // The user's own second pass already shows the scoring band (the game is over), but not
    // yet the marks: the count starts here whichever side passed last.
    if (server->TakeScoringStarted() && GetServerGame()) {
        if (!MouseMode::IsTerritoryMode(GetMouseMode())) {
            SetMouseModeCmd scoring(this, MouseMode::Score);
            Perform(scoring);
        }
        Record().RunClock(false);
    }
    // The server's times of the user's game, or of the observed game shown: the clock counts
    // on from them, from the moment their line came, however long a box held the window since.
    const bool observedShown = GetCurrentTabKind() == TabKind::Server && GetCurrentGame()
                               && server->IsObservingGame(GetCurrentGame());
    int clockLineAt = 0;
    if (server->TakeClockFlag(clockLineAt) && ((GetServerGame() && GetPlayMode() == 1) || observedShown)) {
        Node current = GetCurrentGame();
        if (current && !current.HasChild()) {
            Record().ReadClockFromCurrent();
            Record().RunClock(true);
            Record().Clock().CountFrom(clockLineAt);
        }
    }
    if (server->TakeMarksFlag()) {
        RecountServerScoring();
        RefreshBoard(true);
    }
    IGSConnection::MatchRequest request;
    if (server->TakeMatchRequest(request))
        AnswerMatchRequest(*server, request);
    else
        server->AutoRefresh();
}

void WindowUserInterface::ShowKibitz(IGSConnection& server, bool commentChanged)
{
    ServerGamesTab* tab = ServerTab(m_tabs);
    const int mode = tab ? tab->inputMode : 3;
    const bool modeChanged = mode != m_shownInputMode;
    m_shownInputMode = mode;
    IGSWindow* window = m_frame.ServerWindow();
    Node current = GetCurrentGame();
    if (mode != 2 || !window || !current || !server.IsObservingGame(current))
        return;
    Node root = current.Root();
    if (!commentChanged && !modeChanged && root == m_kibitzRoot)
        return;
    WideString comment;
    root.GetTextProp(Prop::GC, comment);
    // Another game, or kibitz mode just chosen: the whole comment; else what was added to it.
    int from = root == m_kibitzRoot && !modeChanged && m_kibitzShown <= comment.Length() ? m_kibitzShown : 0;
    m_kibitzRoot = root;
    m_kibitzShown = comment.Length();
    if (from < comment.Length()) {
        if (from > 0 && comment[from] == u'\n')
            ++from;
        WideString added(comment.Data() + from, comment.Length() - from);
        added += u"\n";
        window->View().AppendText(added, IGSOutput::Plain);
    }
}

void WindowUserInterface::RecountServerScoring()
{
    Node current = GetCurrentGame();
    if (!current || current.HasChild() || !GetServerGame() || !MouseMode::IsTerritoryMode(GetMouseMode()))
        return;
    {
        GameChangeGuard guard(current);
        Record().UpdateTerritory(false, false);
        StoreCountedScore();
    }
    // The board shows the marks of the new count, as after a click of the user's own.
    Record().Refresh();
    SetFileModified(true);
}

void WindowUserInterface::AnswerMatchRequest(IGSConnection& server, const IGSConnection::MatchRequest& request)
{
    IGSPlayerInfo info;
    if (!server.GetPlayerStats(*this, request.requester, info)) {
        ShowMessageParam(546, request.requester, MsgBox::ErrorIcon);
        return;
    }
    ServerGamesTab* tab = ServerTab(m_tabs);
    const bool ignored = tab && tab->IsIgnored(request.requester);
    MatchAnswer answer = DecideMatchRequest(request, ignored, tab && tab->acceptsMatches);
    IGSConnection::MatchRequest terms = request;
    if (answer == MatchAnswer::Ask) {
        Beep(2);
        MatchRequestDialogData data;
        data.incoming = true;
        // The colour the server proposes for the user's answer, the user's own.
        data.colour = request.colour;
        data.ownName = server.UserName();
        data.opponentName = request.requester;
        data.opponentRank = info.rank;
        data.opponentCountry = info.country;
        data.boardSize = request.size;
        data.mainTime = request.mainTime;
        data.byoyomiTime = request.overtimeMinutes;
        data.stones = request.overtimeStones;
        data.autoMatch = request.automatch;
        data.showPlayerInfo = [this](const WideString& name) { ShowPlayerInfo(*this, name, false); };
        answer = RunDialog(data) == DialogAnswer::Ok ? MatchAnswer::Accept : MatchAnswer::Decline;
        // The answer carries the terms the dialog shows when it closes.
        terms.size = data.boardSize;
        terms.mainTime = data.mainTime;
        terms.overtimeMinutes = data.byoyomiTime;
        terms.overtimeStones = data.stones;
        terms.colour = data.colour;
        // The dialog ran modally: the connection may have gone meanwhile.
        if (ConnectedServer(*this) != &server)
            return;
    }
    const bool accept = answer == MatchAnswer::Accept;
    if (accept) {
        StopSearchCmd stop(this);
        Perform(stop);
    }
    server.AnswerMatch(accept, request.requester, request.automatch, &terms);
    if (!accept)
        return;
    if ((tab = ServerTab(m_tabs)) != nullptr && GetCurrentTabKind() == TabKind::Server) {
        tab->chatPartner = request.requester;
        IGSInputModeCmd chat(this, 1);
        Perform(chat);
    }
    m_frame.ShowServerWindow(false);
}
