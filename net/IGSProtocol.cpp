// IGSConnection: the line interpreter of the server's client-mode lines and the chat, error,
// information and match-request vocabulary.
#include "net/IGSConnection.h"

#include "foundation/Failure.h"
#include "library/PlayerArray.h"
#include "net/ServerText.h"
#include "records/Property.h"

namespace {

// List kinds: the multi-line answer being received.
enum ListKind { NoList = 0, GamesList = 1, MovesList = 2, WhoList = 3, UserList = 4, InformationList = 5,
                StatusList = 6, TimeList = 7 };

constexpr int MaxLineNumber = 1000;
// Board sizes, times and stone counts of a match request; larger values are the server's fault.
constexpr int MaxMatchValue = 100000;

void QueueMessage(int id, const WideString& value, int level)
{
    PostError(PendingError(id, value, level), false);
}

// The first token after position pos.
WideString TokenAt(const WideString& line, int pos)
{
    // pos is a copy, so the caller's own position does not move. The result of the read is not
    // passed on; a caller that needs a name checks it for being empty, as HandleNotice does.
    WideString token;
    line.ReadToken(pos, token);
    return token;
}

// Reads a number for a match request; false at the first missing field.
bool ReadMatchNumber(const WideString& line, int& pos, int& out)
{
    return ReadBoundedNumber(line, pos, MaxMatchValue, out);
}

bool SkipAfter(const WideString& line, int& pos, const char16_t* word)
{
    return line.SkipPast(pos, word);
}

} // namespace

bool IGSConnection::ParseLine(const WideString& line)
{
    int pos = 0, number = 0;
    bool numbered = !line.IsEmpty() && line[0] >= u'0' && line[0] <= u'9';
    // A line without a usable leading number is treated as number 0, the case in HandleLine that
    // recognises the login texts.
    if (!numbered || !ReadBoundedNumber(line, pos, MaxLineNumber, number))
        number = 0;
    // The line is interpreted before it is shown, so whatever a handler writes to the output comes
    // ahead of the line itself. The returned level is the lowest echo level at which the line
    // appears: 0 shows at echo level 0 and above, 3 only from echo level 3.
    int level = HandleLine(number, line);
    if (level <= EchoLevel())
        ShowPlain(WithLineEnd(line));
    return true;
}

int IGSConnection::HandleLine(int number, const WideString& line)
{
    switch (number)
    {
    case 0:
        if (line.StartsWith(u"IGS entry on"))
            OnWelcome();
        else if (line.StartsWith(u"Password: "))
            SendPassword();
        else if (line.StartsWith(u"Invalid password") && !m_setUp)
            RefuseLogin();
        else if (line.StartsWith(u"No Name Go Server (NNGS)"))
        {
            // The dialect is set before OnWelcome, so that the welcome already runs with the
            // server's kind known.
            m_dialect = NNGS;
            OnWelcome();
        }
        else if (line.StartsWith(u"WING #"))
        {
            m_dialect = WING;
            OnWelcome();
        }
        return 0;
    case 1:
        return HandlePrompt(line);
    case 2: case 8: case 20:
        return 2;
    case 5:
        return HandleErrorLine(line);
    case 9:
        // Tested before OpenList, so this remark neither ends a list being received nor starts an
        // information answer.
        if (line.Contains(u"9 Handicap and komi are disable"))
            return 0;
        OpenList(InformationList, 0);
        return HandleInformation(line);
    case 7:
        // The list is opened even when there is no store: the change of kind is what ends the
        // previous answer. Without a store the line itself is dropped, at the same level as usual.
        OpenList(GamesList, 3);
        return m_store ? HandleGamesLine(line) : 3;
    case 11:
        return m_store ? HandleKibitz(line) : 0;
    case 15:
        OpenList(MovesList, 3);
        return m_store ? HandleMovesLine(line) : 3;
    case 22:
        OpenList(StatusList, 2);
        return m_store ? HandleStatusLine(line) : 2;
    case 26:
        OpenList(TimeList, 0);
        return m_store ? HandleTimeLine(line) : 0;
    case 27:
        OpenList(WhoList, 3);
        return HandleWhoLine(line);
    case 42:
        OpenList(UserList, 3);
        return HandleUserLine(line);
    case 19: case 24:
        return HandleSayOrTell(line);
    case 21:
        return HandleNotice(line);
    case 28:
        return m_store ? HandleUndo(line) : 0;
    case 35: case 40:
        return 1;
    case 36:
        // An offer that comes while another waits to be taken is dropped, because m_request holds
        // only one and would be overwritten.
        if (line.Contains(u"byo-stones") && !m_requestPending && !m_automatchPending)
            HandleMatchLine(line, true);
        return 1;
    case 39:
        // The welcome of a login that is in client mode already names the server too.
        if (line.Contains(u"No Name Go Server (NNGS)"))
            m_dialect = NNGS;
        else if (line.Contains(u"WING #"))
            m_dialect = WING;
        OnWelcome();
        return 1;
    case 49:
        return m_store ? HandleRemovedStone(line) : 1;
    case 48:
        if (line.Contains(u"has been adjourned"))
        {
            QueueMessage(554, WideString(), PendingError::Information);
            return 1;
        }
        if (line.Contains(u"requests an adjournment"))
        {
            QueueMessage(553, WideString(), PendingError::Question);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int IGSConnection::HandlePrompt(const WideString& line)
{
    // Reading starts behind the leading "1", so "1 5" gives the state 5 and "1 1" the request for
    // the password.
    int pos = 1, value = 0;
    if (!ReadBoundedNumber(line, pos, MaxLineNumber, value))
        return 0;
    if (value == 1)
        SendPassword();
    else if (value >= 5 && value <= 10)
    {
        // Compared with the old state, which is overwritten only further down. The server repeats
        // its prompt during scoring, and a repeat must not forget the dead stones already sent.
        if (value == Scoring && m_promptState != Scoring)
        {
            // A scoring starts from the board as played: nothing of it has been sent dead yet.
            m_scoringStarted = true;
            m_deadStones.clear();
            AddClosingPass();
        }
        if (value >= Waiting)
            m_clientModeAnswered = true;
        m_promptState = value;
        // The prompt closes the answer before it. This has to happen before the queue is flushed
        // or OnPrompt runs, so that the old list is finished before a new command can bring
        // another. OnPrompt is reached only when nothing was queued.
        EndList();
        if (!m_sendQueue.empty())
            FlushQueue(false);
        else
            OnPrompt();
    }
    // Only a bare prompt is quiet. One with more text, or with another state such as "1 9", gets
    // level 0.
    bool quiet = line == u"1 5" || line == u"1 6" || line == u"1 7" || line == u"1 8";
    return quiet ? 1 : 0;
}

int IGSConnection::OpenList(int kind, int level)
{
    // Called for each line of an answer, but only the first one has an effect. EndList resets the
    // kind to NoList, so the new kind must be stored after it. The level is merely handed back.
    if (m_listKind != kind)
    {
        EndList();
        m_listKind = kind;
    }
    return level;
}

// Finishes the answer being received according to its kind, and is harmless when none is open. It
// is reached from a prompt or from the first line of a different list. The kind is still set while
// SweepGames, EndMoves and EndStatus run, and is cleared last.
void IGSConnection::EndList()
{
    if (m_listKind == InformationList)
        m_playerInfo.complete = true;
    else if (m_listKind == GamesList && m_store)
        SweepGames();
    else if (m_listKind == MovesList && m_store)
        EndMoves();
    else if (m_listKind == StatusList && m_store)
        EndStatus();
    else if (m_players && (m_listKind == WhoList || m_listKind == UserList))
    {
        m_players->Refresh();
        m_players->NotifyAll();
    }
    // With the count back at 0, the first line of the next user answer clears the player list
    // again in HandleUserLine; otherwise its players would be added to the old ones.
    if (m_listKind == UserList)
        m_listedPlayers = 0;
    m_listKind = NoList;
    m_timeGame = 0;
}

int IGSConnection::HandleErrorLine(const WideString& line)
{
    struct ErrorText { const char16_t* text; int message; };
    static const ErrorText errors[] = {
        {u"You need to be registered", 575},
        {u"It is not your turn", 573},
        {u"cannot observe while playing", 580},
        {u"cannot find recipient", 0},
        {u"is currently not accepting matches", 547},
        {u"Opponent's client does not support undo", 586},
        {u"You cannot undo in this game", 587},
        {u"Invalid password", 590},
    };
    for (const ErrorText& error : errors)
    {
        // The first text found decides. Message 0 stands for a note in the chat instead of a
        // queued message, and 590 refuses the login.
        if (!line.Contains(error.text, false))
            continue;
        if (error.message == 0)
            AppendChat(WideString(), WideString(3490));
        else if (error.message == 590)
            RefuseLogin();
        else
            QueueMessage(error.message, WideString(), PendingError::Information);
        return 1;
    }
    // The flag is dropped by the first user line that arrives, so such an error counts as the
    // answer to "user" only while no player has been listed. m_usersByWho limits the fallback to
    // one "who" and also stops HandleNotice from sending "user" for players who connect.
    if (m_userListAsked && (line.Contains(u"awho") || line.Contains(u"Usage:") || line.Contains(u"Unknown command")))
    {
        // The server knows no "user" (NNGS): "who" fills the players list instead.
        if (!m_usersByWho)
        {
            m_usersByWho = true;
            SendCommand(WideString(u"who"), false);
        }
        return 1;
    }
    ShowServerError(line);
    return 1;
}

void IGSConnection::ShowServerError(const WideString& line)
{
    // Cuts the leading "5 ". The bounds keep a shorter line valid: for length 1 the offset is 1
    // and the count 0, giving an empty text.
    WideString text(line.Data() + std::min(2, line.Length()), std::max(line.Length() - 2, 0));
    m_output.AppendText(WithLineEnd(text), IGSOutput::Error);
    // The answer to an accepted match: the server window is hidden for the game, so the user
    // is told in a message.
    if (m_accepted && m_played.empty())
        QueueMessage(5931, text, PendingError::Information);
}

int IGSConnection::HandleInformation(const WideString& line)
{
    // The match the user accepted or offered will not be made: later errors are not about it.
    static const char16_t* const matchEnds[] = {
        u"declines your request for a match", u"withdraws the match offer", u"You withdraw the match offer",
    };
    // There is no return here: a declined request must still reach the table below to be told to
    // the user.
    for (const char16_t* text : matchEnds)
        if (line.Contains(text))
            m_accepted = false;
    // Messages that name the player in the first word after the line number.
    struct NamedMessage { const char16_t* text; int message; };
    static const NamedMessage named[] = {
        {u"declines your request for a match", 548},
        {u"has resigned the game", 549},
        {u"has run out of time", 550},
        {u"declines undo", 585},
    };
    for (const NamedMessage& entry : named)
        if (line.Contains(entry.text))
        {
            // NNGS words a counted game as the loser's resignation, and tells the user of
            // their own: the result that follows says what happened.
            const WideString name = TokenAt(line, 2);
            bool resigned = entry.message == 549;
            if (!resigned || (m_promptState != Scoring && name != m_user))
            {
                QueueMessage(entry.message, name, PendingError::Information);
                // The result line of the user's game that follows says it again.
                if (resigned || entry.message == 550)
                    m_endTold = !m_played.empty();
            }
            return 1;
        }
    // NNGS: the opponent asks to adjourn ("NAME would like to adjourn the game.", then how to
    // agree); the user answers the question.
    if (line.Contains(u"would like to adjourn the game"))
    {
        QueueMessage(553, WideString(), PendingError::Question);
        return 1;
    }
    if (line.Contains(u"9 Use adjourn") || line.Contains(u"Request for adjournment sent"))
        return 1;
    // IGS tells the adjournment in its own line (48); NNGS only in this one.
    if (m_dialect == NNGS && line.Contains(u"9 Game has been adjourned."))
    {
        QueueMessage(554, WideString(), PendingError::Information);
        return 1;
    }
    if (line.Contains(u"9 Board is restored to what it was when you started scoring"))
    {
        if (Node root = TableGame(m_scoringGame))
        {
            Node last = root;
            // Follows the first children to the end of the main line, where the scoring marks are
            // removed; in a game without moves that is the root itself.
            while (last.FirstChild())
                last = last.FirstChild();
            for (int property : {Prop::DS, Prop::TB, Prop::TW})
                last.DeleteProp(property);
            m_marksChanged = true;
        }
        m_deadStones.clear();
        return 1;
    }
    if (line.Contains(u"9 Match["))
        return 1;
    if (line.Contains(u"9 Use <match"))
    {
        if (!m_requestPending && !m_automatchPending)
            HandleMatchLine(line, false);
        return 1;
    }
    if (line.Contains(u"9 Creating match"))
    {
        int pos = 0, number = 0;
        WideString opponent;
        // The opponent stays empty when the line has no "with", and the game is started all the
        // same. The terms are applied before StartPlayingGame, so play begins on a root that
        // already carries them.
        if (line.SkipPast(pos, u'[') && ReadBoundedNumber(line, pos, MaxGameNumber + 1, number))
        {
            if (line.SkipPast(pos, u"with") && line.ReadToken(pos, opponent))
                opponent.Remove(u'.');
            // Without names the table's game of that number is taken as it is, or made.
            if (Node root = GetGame(number, WideString(), WideString()))
            {
                ApplyMatchTerms(root, opponent);
                StartPlayingGame(number, root);
            }
        }
        return 1;
    }
    if (line.StartsWith(u"9 Removing @"))
    {
        // NNGS names the stone its scoring removes without the game.
        if (Node root = TableGame(m_scoringGame))
        {
            // The line is rebuilt in the form of a 49 line so that HandleRemovedStone serves both
            // dialects. "9 Removing @" is 12 characters long, so the copy from position 12 holds
            // what follows the "@"; the game is the one being scored and the user is named as the
            // remover.
            WideString numbered = u"49 Game ";
            numbered.AppendInt(m_scoringGame);
            numbered += u" ";
            numbered += m_user;
            numbered += u" is removing @ ";
            numbered += WideString(line.Data() + 12, line.Length() - 12);
            HandleRemovedStone(numbered);
        }
        return 1;
    }
    static const char16_t* const ignored[] = {
        u"9 Your opponent requests an adjournment", u"9 game completed", u"Game has been adjourned.",
        u"Adding game to observation list",
    };
    for (const char16_t* text : ignored)
        if (line.Contains(text))
            return 1;
    if (line.Contains(u"********") && line.Contains(u"Total Games"))
        return 1;
    struct PlainMessage { const char16_t* text; int message; };
    static const PlainMessage plain[] = {
        {u"has restored your old game", 570},
        {u"has restarted your game", 571},
        {u"has lost his/her connection", 572},
    };
    for (const PlainMessage& entry : plain)
        if (line.Contains(entry.text))
        {
            // NNGS follows its restore notice with a restart notice for the same game: the
            // user is told once.
            const bool restartOfRestored = entry.message == 571 && m_restoreTold;
            // Only a restore sets the flag, and the other two messages clear it. After 570 the
            // first 571 is silent, while a second 571 is told again.
            m_restoreTold = entry.message == 570;
            if (!restartOfRestored)
                QueueMessage(entry.message, WideString(), PendingError::Information);
            return 1;
        }
    if (line.Contains(u"has typed done"))
    {
        AppendChat(WideString(), WideString(3491));
        return 1;
    }
    // Reached only after the known phrases, since a colon alone says little about a line. The
    // first colon splits, so a value such as "10:20" stays whole. The key keeps its "9 " because
    // ReadLine compares against it.
    int colon = line.Find(u':');
    if (colon >= 0)
    {
        WideString key(line.Data(), colon);
        WideString value(line.Data() + colon + 1, line.Length() - colon - 1);
        value.TrimLeft();
        value.TrimRight();
        m_playerInfo.ReadLine(key, value);
        return 1;
    }
    // The loosest test comes last: "On" can occur in many sentences, so a new phrase has to be
    // handled above this point.
    if (line.Contains(u"On") || line.Contains(u"Off"))
    {
        m_playerInfo.flagsLine = line;
        return 1;
    }
    return 0;
}

void IGSConnection::HandleMatchLine(const WideString& line, bool automatch)
{
    MatchRequest request;
    request.automatch = automatch;
    // The name follows "36 " at position 3, or "9 Use <match " at position 13. The line is read
    // into a local request, so one that breaks off leaves m_request and the flags untouched.
    int pos = automatch ? 3 : 13;
    if (pos > line.Length() || !line.ReadToken(pos, request.requester))
        return;
    if (automatch)
    {
        // Each number is looked for behind its word, in this order: "36 ann wants 19 in 10 with 5
        // and 25" gives size 19, main time 10, overtime 5 and 25 stones.
        if (!SkipAfter(line, pos, u"wants") || !ReadMatchNumber(line, pos, request.size)
            || !SkipAfter(line, pos, u"in") || !ReadMatchNumber(line, pos, request.mainTime)
            || !SkipAfter(line, pos, u"with") || !ReadMatchNumber(line, pos, request.overtimeMinutes)
            || !SkipAfter(line, pos, u"and") || !ReadMatchNumber(line, pos, request.overtimeStones))
            return;
    }
    else
    {
        WideString colour;
        if (!line.ReadToken(pos, colour) || !ReadMatchNumber(line, pos, request.size)
            || !ReadMatchNumber(line, pos, request.mainTime) || !ReadMatchNumber(line, pos, request.overtimeMinutes))
            return;
        // "9 Use <match ann B 19 10 5>" gives colour 1, size 19, main time 10 and overtime 5. Any
        // other colour word becomes 0, no colour named. This form carries no stone count, so 25 is
        // filled in.
        request.colour = colour == u"B" ? 1 : colour == u"W" ? 2 : 0;
        request.overtimeStones = 25;
    }
    if (request.requester == m_user)
        return;
    m_request = request;
    // The new request replaces the terms of an earlier match, so a later server error must not be
    // reported as the answer to that one.
    m_accepted = false;
    (automatch ? m_automatchPending : m_requestPending) = true;
}

bool IGSConnection::TakeMatchRequest(MatchRequest& request)
{
    if (!m_requestPending && !m_automatchPending)
        return false;
    request = m_request;
    // Clearing both flags lets the next offer be read. m_request itself stays, because AnswerMatch
    // still needs the requester and the terms; m_asked tells it that a request was handed out.
    m_requestPending = m_automatchPending = false;
    m_asked = true;
    m_accepted = false;
    return true;
}

void IGSConnection::AnswerMatch(bool accept, const WideString& name, bool automatch, const MatchRequest* terms)
{
    if (!accept)
    {
        WideString line = u"decline ";
        line += name;
        SendCommand(line, false);
    }
    else if (m_asked && name == m_request.requester)
    {
        if (terms)
        {
            // Changed terms replace the numbers and the colour, but not the requester. The stone
            // count is kept in m_request only; the line sent below has no place for it, as in
            // "match ann B 19 10 5".
            m_request.size = terms->size;
            m_request.mainTime = terms->mainTime;
            m_request.overtimeMinutes = terms->overtimeMinutes;
            m_request.overtimeStones = terms->overtimeStones;
            m_request.colour = terms->colour;
        }
        WideString line = automatch ? u"automatch " : u"match ";
        line += name;
        if (!automatch)
        {
            // The user's colour; a request that named none leaves the choice to the server.
            line += m_request.colour == 2 ? u" W " : u" B ";
            line.AppendInt(m_request.size);
            line += u" ";
            line.AppendInt(m_request.mainTime);
            line += u" ";
            line.AppendInt(m_request.overtimeMinutes);
        }
        // While the flag is set NoteOwnMatch skips the line. Otherwise it would take the answer
        // for an offer of the user's own and replace m_request, with the stone count back at 25.
        m_sendingAnswer = true;
        SendCommand(line, false);
        m_sendingAnswer = false;
    }
    m_asked = false;
    m_accepted = accept;
}

// Records a "match" command the user sends as an offer, so that the terms are at hand when the
// match is made and a server error is told in a message. For "match ann W 19 10 5" the requester
// field holds the opponent, "ann", and the colour is 2; any colour but W or w counts as black.
void IGSConnection::NoteOwnMatch(const WideString& line)
{
    if (m_sendingAnswer || !line.StartsWith(u"match "))
        return;
    int pos = 6;
    MatchRequest terms;
    WideString colour;
    if (!line.ReadToken(pos, terms.requester) || !line.ReadToken(pos, colour) || !ReadMatchNumber(line, pos, terms.size)
        || !ReadMatchNumber(line, pos, terms.mainTime) || !ReadMatchNumber(line, pos, terms.overtimeMinutes))
        return;
    terms.colour = colour == u"W" || colour == u"w" ? 2 : 1;
    terms.overtimeStones = 25;
    m_request = terms;
    m_accepted = true;
}

int IGSConnection::HandleSayOrTell(const WideString& line)
{
    int pos = 3;
    if (pos > line.Length())
        return 0;
    WideString name, text;
    if (line.Find(u'*') < 0)
    {
        // NNGS gives a say as "19 name text", without stars and colon.
        if (!line.StartsWith(u"19 ") || !line.ReadToken(pos, name))
            return 0;
        text = WideString(line.Data() + pos, line.Length() - pos);
    }
    else
    {
        // "24 *ann*: hi" is read from behind the first star up to the colon as "ann*"; the
        // remaining star is then removed, and the text starts one past the colon.
        if (!line.SkipPast(pos, u'*') || !line.ReadUntil(pos, u':', name))
            return 0;
        name.Remove(u'*');
        name.TrimLeft();
        name.TrimRight();
        text = WideString(line.Data() + pos + 1, line.Length() - pos - 1);
    }
    text.TrimLeft();
    AppendChat(name, text);
    // The server asks for an undo in a tell from SYSTEM, with the asking player as the first word
    // of the text. It stays in the chat and is also put to the user as a question.
    if (name == u"SYSTEM" && text.Contains(u"requests undo"))
        QueueMessage(584, TokenAt(text, 0), PendingError::Question);
    return 1;
}

int IGSConnection::HandleNotice(const WideString& line)
{
    if (line.StartsWith(u"21 !"))
    {
        // Only "21 " is cut, so the shout keeps its exclamation marks and the test for "!!" can
        // tell the two kinds apart.
        WideString shout(line.Data() + 3, line.Length() - 3);
        shout += u"\n";
        m_output.AppendText(shout, shout.StartsWith(u"!!") ? IGSOutput::Error : IGSOutput::Plain);
        return 2;
    }
    if (!line.StartsWith(u"21 {"))
        return 0;
    bool connected = line.Contains(u"has connected");
    // "has disconnected" does not contain "has connected", so connected is true only for an
    // arrival.
    if (connected || line.Contains(u"has disconnected"))
    {
        WideString name = TokenAt(line, 4);
        if (name.IsEmpty())
            return 0;
        if (name == m_chatPartner)
        {
            WideString note(connected ? 3493 : 3494);
            note.FillPlaceholder(u'^', name);
            AppendChat(WideString(), note);
        }
        // A player who left is taken out at once. One who arrived is asked for with "user", whose
        // answer supplies the record, unless the server has turned out not to know that command.
        if (!connected && m_players)
            m_players->RemovePlayerByName(name);
        if (connected && name != m_user && m_players && m_players->IsFriend(name))
            QueueMessage(551, name, PendingError::Information);
        if (connected && name != m_user && !m_usersByWho)
        {
            WideString request = u"user ";
            request += name;
            SendCommand(request, false);
        }
        return 2;
    }
    if (line.StartsWith(u"21 {Game ") && m_store)
        return HandleGameResult(line);
    if (line.StartsWith(u"21 {Match "))
    {
        int pos = 10, game = 0;
        if (!ReadBoundedNumber(line, pos, MaxLineNumber * 100, game) || game < 1)
            return 0;
        // The game header of a match already asked for its line (NNGS sends it first).
        WideString white;
        if (Node known = TableGame(game); known && known.GetTextProp(Prop::PW, white) && !white.IsEmpty())
            return 2;
        WideString request = u"game ";
        request += TokenAt(line, 10);
        SendCommand(request, false);
        return 2;
    }
    return 0;
}

void IGSConnection::AppendChat(const WideString& name, const WideString& text)
{
    // The line end goes in front of each entry but the first, so the text never ends with one of
    // its own; TakeNewChat relies on this when it skips the separator.
    if (!m_chatText.IsEmpty())
        m_chatText += u"\n";
    m_chatText += name;
    m_chatText += u": ";
    m_chatText += text;
    m_chatChanged = true;
}

WideString IGSConnection::TakeNewChat()
{
    // A position behind the end means the text has become shorter since the last call, so reading
    // starts over.
    if (m_chatTaken > m_chatText.Length())
        m_chatTaken = 0;
    int start = m_chatTaken;
    // With "a: x" taken, the position is 4. After "b: y" is added that character is the separator,
    // so the start moves to 5 and "b: y" is returned with a line end.
    if (start > 0 && start < m_chatText.Length() && m_chatText[start] == u'\n')
        ++start;
    m_chatTaken = m_chatText.Length();
    if (start >= m_chatText.Length())
        return WideString();
    WideString added(m_chatText.Data() + start, m_chatText.Length() - start);
    added += u"\n";
    return added;
}

void IGSConnection::SayOrTell(const WideString& partner, const WideString& text, Node node)
{
    (void)node;
    AppendChat(m_user, text);
    // Remembered so that HandleNotice can note in the chat when this partner connects or
    // disconnects. The user's own words are added to the chat here, before the command is sent.
    m_chatPartner = partner;
    WideString line = u"tell ";
    line += partner;
    line += u" ";
    line += text;
    SendCommand(line, false);
}
