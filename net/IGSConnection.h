// IGSConnection: the client side of a connection to an Internet Go Server (IGS, NNGS and WING
// dialects): a TCP stream of text lines in client mode. It owns the socket, the host look-up,
// the connection time-out, the login, the switch into client mode, the queue of command lines
// paced by the server's prompts and the splitting of incoming text into lines, which the line
// interpreter (IGSProtocol.cpp) reads.
//
// Threads: the socket and the look-up run on an asio thread of the connection's own; every
// completion is handed to the CompletionQueue the connection is given, and everything else
// (state, lines, output) happens on the thread that runs that queue: the GUI thread in the
// program, the test itself in tests. wx-free.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/UserInterface.h"
#include "foundation/WideString.h"
#include "net/IGSPlayerInfo.h"

// Where the connection's socket completions are run: the window side posts them to the GUI
// thread's event queue. Post may be called from any thread.
class CompletionQueue
{
public:
    virtual ~CompletionQueue() = default;
    virtual void Post(std::function<void()> work) = 0;
};

// The server output view as the connection sees it.
class IGSOutput
{
public:
    enum Style { Plain = 0, Sent = 1, Error = 2 };
    virtual ~IGSOutput() = default;
    virtual void AppendText(const WideString& text, int style) = 0;
};

// The server file of the server games tab as the connection sees it: the games of the table
// join it, leave it and change in it. The store owns the game trees it was given.
class PlayerArray;

class IGSGameStore
{
public:
    virtual ~IGSGameStore() = default;
    virtual void AddGame(Node root) = 0;
    // Removes the game from the file and frees its tree.
    virtual void DeleteGame(Node root) = 0;
    // ended: the user stopped playing or observing the game (its result came, or the
    // connection closed); else the user started to, or its information changed.
    virtual void GameInfoChanged(Node root, bool ended) = 0;
    // The first node that a moves answer added; show is set when the board should go there.
    virtual void NodeAdded(Node node, bool show) = 0;
    // Told before the server's undo deletes node.
    virtual void NodeDeleting(Node node) = 0;
    // The root of a game is set up anew (the server named its handicap): told before and
    // after the change.
    virtual void GameReset(Node root, bool before) { (void)root; (void)before; }
    // A games list has ended: its games are in the file and the vanished ones not yet gone.
    virtual void GamesListed() {}
    // The colour of the stone on point in the position after node; 0 (empty) when there is
    // none or the store cannot tell.
    virtual int StoneAt(Node node, int point) { (void)node; (void)point; return 0; }
    // A moves answer has ended: the positions worked out for its lines are not asked for again.
    virtual void MovesEnded() {}
};

class IGSConnection : public ServerLink
{
public:
    // Prompt states: the value of the server's last prompt line.
    enum PromptState { BeforeLogin = 0, PasswordDue = 1, Waiting = 5, Playing = 6, Scoring = 7, Observing = 8 };
    enum Dialect { IGS = 0, WING = 1, NNGS = 2 };

    // The line waiting for its end is never longer than this; past it the connection closes.
    static constexpr int MaxPendingLine = 64 * 1024;

    IGSConnection(IGSOutput& output, CompletionQueue& queue);
    ~IGSConnection() override;
    IGSConnection(const IGSConnection&) = delete;
    IGSConnection& operator=(const IGSConnection&) = delete;

    // Look-up and connect together must finish within this time (5 s unless set).
    void SetConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    // How long the pumping waits (ready, statistics, disconnect) wait for their event.
    void SetWaitTimeout(std::chrono::milliseconds timeout) { m_waitTimeout = timeout; }
    // From the connect to the server's first prompt: a server that says nothing, or never gets
    // past its login, is left after this time (30 s unless set).
    void SetLoginTimeout(std::chrono::milliseconds timeout) { m_loginTimeout = timeout; }
    // Text read but not yet interpreted never waits beyond this many bytes: reading pauses
    // until the window has caught up.
    static constexpr size_t MaxUnparsedBytes = 256 * 1024;
    // The bytes read from the socket whose text has not been interpreted yet.
    size_t UnparsedBytes() const;
    // How often the moves of one game are asked for again after an answer with a gap.
    static constexpr int MaxMovesRequests = 3;

    // ServerLink
    bool Connect(const WideString& host, const WideString& port, const WideString& user,
                 const WideString& password, const WideString& encoding) override;
    bool IsConnected() const override { return m_connected; }
    int GetAvailability() const override { return m_availability; }
    bool SendAvailability(int kind) override;
    // Sends "quit" and waits for the close with the window's pump (Disconnect(ui)); without a
    // user interface it closes at once.
    void Disconnect() override;
    void Resign() override;
    void Adjourn(Node node, bool decline) override;
    void SendDone() override;
    void SendCommand(const NarrowString& line) override;
    // Sends each group of node's dead stones that the server has not removed yet. A group the
    // server removed stays marked: it cannot be given back without leaving the count.
    void SendDeadStones(Node node) override;
    // The same for the one group of node's dead stones that holds point.
    void SendDeadGroup(Node node, int point) override;
    // Sends the move of node with the seconds it took, when the user played it in a server
    // game; a resignation sends "resign".
    void SendMoveAndTime(Node node) override;
    // Japanese counting as IGS and NNGS do it: the marked stones taken off as prisoners, then
    // the empty regions that one colour alone borders, the removed stones' points included. A
    // node without marks gets its score (V) alone: its marks are left to the count's guess.
    bool CountScore(Node node, const GoBoard& board) override;
    void AnswerUndo(bool refuse);

    // Queues one command line; with echo it is shown as sent text. Line breaks inside text
    // become blanks, so one call is never more than one server command.
    void SendCommand(const WideString& text, bool echo);
    // Pumps through ui until the server showed a prompt; false when none came in time.
    bool WaitUntilReady(UserInterface& ui);
    void Disconnect(UserInterface& ui);
    // Sends "stats name" and pumps through ui until the statistics of that player are
    // complete; false when they did not arrive in time.
    bool GetPlayerStats(UserInterface& ui, const WideString& name, IGSPlayerInfo& info);
    void RequestLists();
    // Requests the lists again when auto-refresh seconds have passed since the last request.
    void AutoRefresh();
    // When AutoRefresh next requests the lists. None without auto-refresh, while closing, and
    // while a command waits for the server's prompt: the prompt comes as an event, and the
    // idle pass after it asks again.
    std::optional<std::chrono::steady_clock::time_point> NextAutoRefresh() const;

    bool IsBusy() const { return m_busy; }
    bool IsGuest() const { return m_user.StartsWith(u"guest"); }
    bool IsPlaying() const { return m_promptState == Playing; }
    bool IsScoring() const { return m_promptState == Scoring; }
    bool IsReady() const { return m_ready; }
    int PromptState() const { return m_promptState; }
    int GetDialect() const { return m_dialect; }
    const WideString& UserName() const { return m_user; }
    static int EchoLevel();
    static void SetEchoLevel(int level);
    // Sets the echo level when line is the client's own command "echo0" to "echo3"; false for
    // any other line.
    static bool TakeEchoCommand(const WideString& line);

    // The chat text and its partner; the three change flags, each cleared when taken.
    const WideString& ChatText() const { return m_chatText; }
    const WideString& ChatPartner() const { return m_chatPartner; }
    bool TakeChatFlag() { return std::exchange(m_chatChanged, false); }
    // The chat text added since the last call, each entry on a line of its own.
    WideString TakeNewChat();
    bool TakeCommentFlag() { return std::exchange(m_commentChanged, false); }
    bool TakeMarksFlag() { return std::exchange(m_marksChanged, false); }
    // Set when the server gave the times left of a game the user plays or watches; cleared
    // when taken. arrivedAt: when the line that gave them came (GetClockMSec), the moment the
    // times held.
    bool TakeClockFlag(int& arrivedAt)
    {
        arrivedAt = m_clockLineAt;
        return std::exchange(m_clockChanged, false);
    }
    // Set when the server's prompt turns to scoring (both players passed); cleared when taken.
    bool TakeScoringStarted() { return std::exchange(m_scoringStarted, false); }
    // The player record of the last statistics answer.
    const IGSPlayerInfo& PlayerInfo() const { return m_playerInfo; }

    // The line interpreter: one complete line from the server.
    bool ParseLine(const WideString& line);
    // Sends the say or tell of text to partner.
    void SayOrTell(const WideString& partner, const WideString& text, Node node);

    // --- Server games (IGSGames.cpp)
    // Game numbers outside 1..MaxGameNumber are the server's fault: such lines are shown only.
    static constexpr int MaxGameNumber = 100000;
    // Where the games go; without a store the game lines are only shown.
    void SetGameStore(IGSGameStore* store) { m_store = store; }
    // The server tab's player list that who and user answers fill; none when null.
    void SetPlayers(PlayerArray* players) { m_players = players; }
    // The table's game of number, made when needed (null without a store or out of range).
    Node GetGame(int number, const WideString& white, const WideString& black);
    void ObserveGame(int number);
    void UnobserveGame(int number);
    void RequestMoves(int number);
    bool IsPlayingGame(Node node) override;
    bool IsObservingGame(Node node) const override;
    void Kibitz(int number, const WideString& text, bool chatter);
    // The first table number whose game has exactly these players; -1 when there is none.
    int FindGameByPlayers(const WideString& white, const WideString& black) const;
    // 1 when the user plays white in the game of root, 2 black, else 0.
    int OpponentColour(Node root) const override;

    // The match request addressed to the user.
    struct MatchRequest
    {
        bool automatch = false;
        WideString requester;
        int size = 0, mainTime = 0, overtimeMinutes = 0, overtimeStones = 0, colour = 0;
    };
    bool TakeMatchRequest(MatchRequest& request);
    // Accepting answers with the terms given (those of the request when null): the whole
    // "match name colour size time byoyomi" line that every IGS-protocol server takes.
    void AnswerMatch(bool accept, const WideString& name, bool automatch, const MatchRequest* terms = nullptr);

private:
    struct Transport;

    // --- Connection (IGSConnection.cpp)
    void OnConnected();
    void OnConnectFailed(int error, bool timedOut);
    void OnLoginTimedOut();
    void OnRead(std::string bytes);
    void ReadBytes(std::string bytes);
    // Takes the telnet negotiation out of bytes; a sequence cut by the end of a read waits
    // for the next one.
    void StripTelnet(std::string& bytes);
    void RefuseLogin();
    void OnReadFailed(int error);
    void CloseSocket();
    void Reset();
    void InterpretTextRead();
    void SendLogin();
    void SendPassword();
    void OnPrompt();
    void ClientSetUp();
    bool FlushQueue(bool echo);
    void WriteBytes(const std::string& bytes);
    void ShowError(const WideString& text, int number);
    void ShowSent(const WideString& text);
    void ShowPlain(const WideString& text);
    bool PumpUntil(UserInterface& ui, const std::function<bool()>& done);

    // --- Protocol (IGSProtocol.cpp)
    int HandleLine(int number, const WideString& line);
    int HandlePrompt(const WideString& line);
    int HandleErrorLine(const WideString& line);
    int HandleInformation(const WideString& line);
    int HandleSayOrTell(const WideString& line);
    int HandleNotice(const WideString& line);
    void HandleMatchLine(const WideString& line, bool automatch);
    // A "match name colour size time byoyomi" line the user sends: its terms are those of the
    // game the server creates next with that player.
    void NoteOwnMatch(const WideString& line);
    // Gives a game the user starts with opponent its size, players and byo-yomi from the
    // terms of the match; false when the terms are not those of that opponent.
    bool ApplyMatchTerms(Node root, const WideString& opponent);
    void ShowServerError(const WideString& line);
    // Starts a list of kind unless one is being received; gives level back.
    int OpenList(int kind, int level);
    void EndList();
    void AppendChat(const WideString& name, const WideString& text);
    // IGSGames.cpp
    int HandleGamesLine(const WideString& line);
    int HandleMovesLine(const WideString& line);
    int HandleMovesHeader(const WideString& line);
    int HandleKibitz(const WideString& line);
    int HandleUserLine(const WideString& line);
    int HandleUndo(const WideString& line);
    int HandleStatusLine(const WideString& line);
    int HandleTimeLine(const WideString& line);
    void EndStatus();
    void DeleteLastMove(Node root);
    int HandleWhoLine(const WideString& line);
    int HandleGameResult(const WideString& line);
    int HandleRemovedStone(const WideString& line);
    void StartPlayingGame(int number, Node root);
    // The count of the user's game has begun: the opponent's pass that ended the game is
    // added when the server did not send it.
    void AddClosingPass();
    void SweepGames();
    // Writes the board size, handicap (-1 none given) and komi (null none given) that a games
    // list names; a shown game whose terms changed is set up again.
    void SetBoardTerms(Node root, int size, int handicap, const double* komi);
    void EndMoves();
    // Stops following a game whose moves cannot be played (move is the server's text, message
    // the text that tells why): the user is told, and the game leaves the played and observed
    // lists.
    void GiveUpGame(int number, const WideString& move, int message);
    // Writes the times of the last moves header into node, the last node of its answer.
    void WriteHeaderTimes(Node node);
    // The times of a game the user plays or watches have changed with the line just read.
    void NoteClockLine();
    void ClearGames();
    Node TableGame(int number) const;
    bool IsPlayed(int number) const;
    bool IsObserved(int number) const;
    void OnWelcome();
    // Sends the dead groups of node not yet sent: all of them, or with only a point the one
    // group that holds it.
    void SendDeadGroups(Node node, int only);

    IGSOutput& m_output;
    CompletionQueue& m_queue;
    std::unique_ptr<Transport> m_transport;
    // Closures posted to the queue hold a weak copy: after the connection is gone they do nothing.
    std::shared_ptr<IGSConnection*> m_alive;

    std::chrono::milliseconds m_connectTimeout{5000};
    std::chrono::milliseconds m_waitTimeout{3000};
    std::chrono::milliseconds m_loginTimeout{30000};

    bool m_busy = false;
    bool m_connected = false;
    WideString m_statusText;
    WideString m_host;
    // Bytes of a character that the last read cut in two; they begin the next read.
    std::string m_partialCharacter;
    // The start of a telnet sequence that the last read cut.
    std::string m_partialTelnet;
    WideString m_received;
    // Command lines in the server's code page, each ending with a carriage return.
    std::string m_sendQueue;
    bool m_ready = false;
    bool m_closing = false;
    bool m_entrySeen = false;
    bool m_setUp = false;
    bool m_clientSetUpDone = false;
    // A client-mode prompt came: the login is over, and its time-out with it.
    bool m_clientModeAnswered = false;
    bool m_interpreting = false;
    int m_promptState = BeforeLogin;
    int m_dialect = IGS;
    // The server knows no "user": its players list comes from "who".
    bool m_usersByWho = false;
    bool m_userListAsked = false;
    int m_listKind = 0;
    WideString m_user;
    WideString m_password;
    int m_codePage = 932;
    int m_availability = 0;
    WideString m_chatText;
    WideString m_chatPartner;
    int m_chatTaken = 0;
    bool m_chatChanged = false;
    bool m_commentChanged = false;
    bool m_marksChanged = false;
    bool m_clockChanged = false;
    int m_clockLineAt = 0;
    bool m_scoringStarted = false;
    IGSPlayerInfo m_playerInfo;
    std::chrono::steady_clock::time_point m_lastListRequest{};
    bool m_requestPending = false;
    bool m_automatchPending = false;
    bool m_asked = false;
    bool m_accepted = false;
    bool m_sendingAnswer = false;
    MatchRequest m_request;

    IGSGameStore* m_store = nullptr;
    PlayerArray* m_players = nullptr;
    int m_listedPlayers = 0;
    // Indexed by server game number; null for a number not seen.
    std::vector<Node> m_games;
    // Games named by the games list being received.
    std::vector<bool> m_listed;
    std::vector<int> m_played, m_observed;
    // Games given up for a move that could not be played; their move lines are only shown.
    std::vector<int> m_givenUp;
    // The last notice of a game taken up again was the restore notice.
    bool m_restoreTold = false;
    // The end of the user's game by resignation or time was told by name: its result line
    // opens no second box.
    bool m_endTold = false;
    int m_movesGame = 0;
    // Per game number: how often its moves were asked for again; whether this answer asked.
    std::vector<int> m_movesRequests;
    bool m_movesAskedAgain = false;
    Node m_firstNewNode, m_lastNode;
    int m_lastMoveNumber = -2;
    // The last moves header's captures, time left (seconds) and overtime stones, white's
    // then black's; -1 where not read.
    int m_headerTimes[6] = {-1, -1, -1, -1, -1, -1};
    // The last node that got its times from a moves header.
    Node m_timedNode;
    WideString m_kibitzName;
    int m_kibitzGame = -1;
    int m_scoringGame = -1;
    std::vector<int> m_deadStones;
    WideString m_statusWhite, m_statusBlack;
    std::vector<int> m_blackTerritory, m_whiteTerritory;
    int m_timeGame = 0;
    std::chrono::steady_clock::time_point m_moveStamp{};
};
