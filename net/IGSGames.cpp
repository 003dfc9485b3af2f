// IGSConnection: the table of server games, the games list, moves answers, kibitz, results,
// removed stones and the commands on games.
#include "net/IGSConnection.h"

#include <algorithm>
#include <cstdio>

#include "board/Point.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "library/GamesTab.h"
#include "net/ServerText.h"
#include "records/Property.h"

namespace {

constexpr int InitialTableSize = 300;
constexpr int MaxBoardSize = 19;
constexpr int MaxHandicap = 9;
// Times, counts and move numbers read from the server stay within this bound.
constexpr int MaxServerCount = 10000000;
// A clock's seconds are kept in milliseconds of a 32-bit value: longer times are cut here.
constexpr int MaxClockSeconds = 2000000;

bool ReadNumber(const WideString& line, int& pos, int& out)
{
    return ReadBoundedNumber(line, pos, MaxServerCount, out);
}

// A name or token after pos; empty fails.
bool ReadName(const WideString& line, int& pos, WideString& out)
{
    return pos <= line.Length() && line.ReadToken(pos, out);
}

bool SkipTo(const WideString& line, int& pos, char16_t unit)
{
    return pos <= line.Length() && line.SkipPast(pos, unit);
}

bool SkipWord(const WideString& line, int& pos, const char16_t* word)
{
    return pos <= line.Length() && line.SkipPast(pos, word);
}

WideString NumberText(int number)
{
    WideString text;
    text.AppendInt(number);
    return text;
}

WideString GameCommand(const char16_t* verb, int number)
{
    WideString line = verb;
    line += NumberText(number);
    return line;
}

bool Contains(const std::vector<int>& list, int number)
{
    return std::find(list.begin(), list.end(), number) != list.end();
}

void Erase(std::vector<int>& list, int number)
{
    list.erase(std::remove(list.begin(), list.end(), number), list.end());
}

Node MainLineEnd(Node root)
{
    Node node = root;
    while (node.FirstChild())
        node = node.FirstChild();
    return node;
}

// The decimal score after word (" W " or " B ") in rest; false when absent.
bool ReadScore(const WideString& rest, const char16_t* word, double& score)
{
    int pos = rest.Find(word);
    if (pos < 0)
        return false;
    pos += 2;
    return rest.ReadDouble(pos, score);
}

// Writes a handicap the server names into the game and sets its stones up; a count outside
// 0 to 9 is passed over. True when written.
bool SetServerHandicap(Node root, int size, int handicap)
{
    if (handicap < 0 || handicap > MaxHandicap)
        return false;
    root.SetIntProp(Prop::HA, handicap);
    root.PlaceHandicapStones(size, handicap);
    return true;
}

// The point as the server names it on a board of size, whichever board is shown meanwhile;
// a pass is the server's lower-case word.
WideString ServerPointText(int point, int size)
{
    if (IsPass(point))
        return WideString(u"pass");
    NarrowString text;
    PointToText(point, text, size);
    return WideString(text, 65001);
}

int BoardSizeOf(Node root)
{
    return root.HasProp(Prop::SZ) ? root.GetIntProp(Prop::SZ) : MaxBoardSize;
}

} // namespace

bool IGSConnection::IsPlayed(int number) const { return Contains(m_played, number); }
bool IGSConnection::IsObserved(int number) const { return Contains(m_observed, number); }

Node IGSConnection::TableGame(int number) const
{
    if (number < 1 || number >= static_cast<int>(m_games.size()))
        return Node();
    return m_games[number];
}

Node IGSConnection::GetGame(int number, const WideString& white, const WideString& black)
{
    if (!m_store || number < 1 || number > MaxGameNumber)
        return Node();
    if (number >= static_cast<int>(m_games.size()))
    {
        m_games.resize(static_cast<size_t>(std::min(2 * number, MaxGameNumber + 1)));
        m_listed.resize(m_games.size());
    }
    Node existing = m_games[number];
    if (existing)
    {
        WideString pw, pb;
        existing.GetTextProp(Prop::PW, pw);
        existing.GetTextProp(Prop::PB, pb);
        if (white.IsEmpty() || black.IsEmpty() || (pw == white && pb == black))
            return existing;
        if (pw.IsEmpty() && pb.IsEmpty())
        {
            // Made nameless when the server created the user's match: the same game.
            existing.SetTextProp(Prop::PW, white);
            existing.SetTextProp(Prop::PB, black);
            m_store->GameInfoChanged(existing, false);
            return existing;
        }
    }
    Node root = Node::NewRoot();
    root.SetTextProp(Prop::PW, white);
    root.SetTextProp(Prop::PB, black);
    root.SetTextProp(Prop::RU, WideString(u"IGS"));
    WideString today;
    GetTodayText(today);
    root.SetTextProp(Prop::DT, today);
    root.SetTextProp(Prop::GN, NumberText(number));
    m_games[number] = root;
    Erase(m_givenUp, number);
    // The server gives a number again to a new game, whose moves are asked for afresh.
    if (number < static_cast<int>(m_movesRequests.size()))
        m_movesRequests[static_cast<size_t>(number)] = 0;
    m_store->AddGame(root);
    return root;
}

bool IGSConnection::ApplyMatchTerms(Node root, const WideString& opponent)
{
    if (!m_accepted || opponent.IsEmpty() || opponent != m_request.requester)
        return false;
    if (m_request.size >= 2 && m_request.size <= MaxBoardSize)
        root.SetIntProp(Prop::SZ, m_request.size);
    if (m_request.overtimeStones != 0 && m_request.overtimeMinutes != 0)
    {
        root.SetIntProp(Prop::OM, m_request.overtimeStones);
        root.SetIntProp(Prop::OP, std::min(m_request.overtimeMinutes, 35000) * 60000);
    }
    WideString pw, pb;
    root.GetTextProp(Prop::PW, pw);
    root.GetTextProp(Prop::PB, pb);
    if (pw.IsEmpty() && pb.IsEmpty() && m_request.colour != 0)
    {
        root.SetTextProp(Prop::PB, m_request.colour == 1 ? m_user : opponent);
        root.SetTextProp(Prop::PW, m_request.colour == 1 ? opponent : m_user);
    }
    return true;
}

void IGSConnection::StartPlayingGame(int number, Node root)
{
    root.SetIntProp(Prop::KG, 1);
    if (!IsPlayed(number))
    {
        m_played.push_back(number);
        m_store->GameInfoChanged(root, false);
    }
    m_scoringGame = number;
    m_moveStamp = std::chrono::steady_clock::now();
}

int IGSConnection::HandleGamesLine(const WideString& line)
{
    // The column heads that begin every games list are read like its lines: not shown.
    if (line.StartsWith(u"7 [##]"))
        return 3;
    int pos = 3, number = 0;
    WideString white, whiteRank, black, blackRank;
    if (!ReadBoundedNumber(line, pos, MaxGameNumber + 1, number) || !SkipTo(line, pos, u']')
        || !ReadName(line, pos, white) || !SkipTo(line, pos, u'[') || !line.ReadPatternToken(pos, whiteRank)
        || !SkipTo(line, pos, u'.') || !ReadName(line, pos, black))
        return 0;
    Node root = GetGame(number, white, black);
    if (!root)
        return 0;
    m_listed[number] = true;
    if (root.GetIntProp(Prop::KG) != 1)
        root.SetIntProp(Prop::KG, 0);
    if (!IsPlayed(number) && (white == m_user || black == m_user))
        StartPlayingGame(number, root);
    // The rest is read as far as it goes; a value out of range is dropped.
    if (!SkipTo(line, pos, u'[') || !line.ReadPatternToken(pos, blackRank))
        return 3;
    root.SetTextProp(Prop::WR, whiteRank);
    root.SetTextProp(Prop::BR, blackRank);
    int moveNumber = 0, size = 0, handicap = 0, overtime = 0, observers = 0;
    double komi = 0;
    WideString flags;
    if (!SkipTo(line, pos, u'(') || !ReadNumber(line, pos, moveNumber) || !ReadNumber(line, pos, size))
        return 3;
    const bool haveHandicap = ReadNumber(line, pos, handicap);
    const bool haveKomi = haveHandicap && line.ReadDouble(pos, komi);
    SetBoardTerms(root, size, haveHandicap ? handicap : -1, haveKomi ? &komi : nullptr);
    if (!haveKomi || !ReadNumber(line, pos, overtime) || !ReadName(line, pos, flags))
        return 3;
    WideString overtimeText = u"25/";
    overtimeText += NumberText(overtime);
    root.SetTextProp(Prop::OT, overtimeText);
    root.SetTextProp(Prop::GT, flags);
    root.SetIntProp(Prop::OM, 25);
    root.SetIntProp(Prop::OP, std::clamp(overtime, 0, 35000) * 60000);
    root.SetIntProp(Prop::NM, moveNumber);
    if (SkipTo(line, pos, u'(') && ReadNumber(line, pos, observers))
        root.SetIntProp(Prop::NO, observers);
    return 3;
}

void IGSConnection::SetBoardTerms(Node root, int size, int handicap, const double* komi)
{
    const bool sizeGiven = size >= 2 && size <= MaxBoardSize;
    const int newSize = sizeGiven ? size : root.HasProp(Prop::SZ) ? root.GetIntProp(Prop::SZ) : 0;
    const bool handicapGiven = newSize != 0 && handicap >= 0 && handicap <= MaxHandicap;
    const int komi16 = komi ? static_cast<int>(std::clamp(*komi, -1000.0, 1000.0) * 16) : 0;
    const bool changed = (sizeGiven && (!root.HasProp(Prop::SZ) || root.GetIntProp(Prop::SZ) != size))
                         || (handicapGiven && root.GetIntProp(Prop::HA) != handicap)
                         || (komi && (!root.HasProp(Prop::KM) || root.GetIntProp(Prop::KM) != komi16));
    // A game already shown (a resumed game whose moves named no size, or a match whose komi
    // comes only with the list) is set up again on the board these terms give.
    const bool shown = changed && root.GetIntProp(Prop::KG) == 1;
    if (shown)
        m_store->GameReset(root, true);
    if (sizeGiven)
        root.SetIntProp(Prop::SZ, size);
    if (handicapGiven)
        SetServerHandicap(root, newSize, handicap);
    if (komi)
        root.SetIntProp(Prop::KM, komi16);
    if (shown)
        m_store->GameReset(root, false);
}

void IGSConnection::SweepGames()
{
    m_store->GamesListed();
    for (size_t number = 1; number < m_games.size(); ++number)
    {
        Node root = m_games[number];
        bool listed = m_listed[number];
        m_listed[number] = false;
        if (!root || listed || root.GetIntProp(Prop::KG) == 1)
            continue;
        m_games[number] = Node();
        m_store->DeleteGame(root);
    }
}

int IGSConnection::HandleMovesLine(const WideString& line)
{
    if (line.Contains(u"Game"))
        return HandleMovesHeader(line);
    Node root = TableGame(m_movesGame);
    if (!root || !root.HasProp(Prop::SZ) || Contains(m_givenUp, m_movesGame))
        return 0;
    int size = root.GetIntProp(Prop::SZ);
    int pos = 3, moveNumber = 0;
    WideString colourText;
    if (!ReadNumber(line, pos, moveNumber) || !SkipTo(line, pos, u'(') || !ReadName(line, pos, colourText)
        || !SkipTo(line, pos, u':'))
        return 0;
    while (pos < line.Length() && line[pos] == u' ')
        ++pos;
    if (line.Contains(u"Handicap"))
    {
        int handicap = 0;
        if (SkipWord(line, pos, u"Handicap") && ReadNumber(line, pos, handicap) && handicap >= 0
            && handicap <= MaxHandicap)
        {
            m_store->GameReset(root, true);
            SetServerHandicap(root, size, handicap);
            m_store->GameReset(root, false);
        }
        return 3;
    }
    const int movePos = pos;
    int point = TextToPointW(line, size, &pos, true);
    if (point == NO_MOVE)
    {
        // A move off the board cannot be played, and every later move would wait for it.
        WideString moveText;
        int textPos = movePos;
        if (!line.ReadToken(textPos, moveText) || !(IsPlayed(m_movesGame) || IsObserved(m_movesGame)))
            return 0;
        GiveUpGame(m_movesGame, moveText, 5937);
        return 1;
    }
    int colour = colourText == u"B" ? BLACK : WHITE;
    Node parent;
    if (moveNumber == m_lastMoveNumber + 1 && m_lastNode)
        parent = m_lastNode;
    else
    {
        parent = root;
        for (int k = root.GetIntProp(Prop::HA) > 0 ? 1 : 0; k < moveNumber && parent; ++k)
            parent = parent.FirstChild();
        if (!parent)
        {
            // A gap: the whole list again puts the game in order, once per answer and a few
            // times per game; a game whose moves never fit is given up.
            if (m_movesAskedAgain)
                return 3;
            m_movesAskedAgain = true;
            if (m_movesGame >= static_cast<int>(m_movesRequests.size()))
                m_movesRequests.resize(static_cast<size_t>(m_movesGame) + 1, 0);
            int& asked = m_movesRequests[static_cast<size_t>(m_movesGame)];
            if (asked < MaxMovesRequests)
                RequestMoves(m_movesGame);
            else if (asked == MaxMovesRequests)
                PostError(PendingError(5932, NumberText(m_movesGame), PendingError::Information), false);
            asked = std::min(asked + 1, MaxMovesRequests + 1);
            return 3;
        }
    }
    uint32_t move = MakeMove(point, colour);
    Node node;
    if (!parent.FindChildWithMove(move, false, node))
    {
        // A stone onto a stone would replace it on the board, and the game would go on from a
        // position neither player has; the position is known where the board shows the parent.
        if (IsOnBoardOfSize(point, size) && (IsPlayed(m_movesGame) || IsObserved(m_movesGame))
            && m_store->StoneAt(parent, point) != EMPTY)
        {
            WideString moveText;
            int textPos = movePos;
            line.ReadToken(textPos, moveText);
            GiveUpGame(m_movesGame, moveText, 5938);
            return 1;
        }
        node = parent.NewFirstChild(true);
        node.SetMove(move, false);
        if (!m_firstNewNode)
            m_firstNewNode = node;
    }
    m_lastMoveNumber = moveNumber;
    m_lastNode = node;
    return 3;
}

int IGSConnection::HandleMovesHeader(const WideString& line)
{
    int pos = 3, number = 0;
    WideString token, white, black;
    int values[6] = {-1, -1, -1, -1, -1, -1};
    if (!SkipWord(line, pos, u"Game") || !ReadBoundedNumber(line, pos, MaxGameNumber + 1, number)
        || !ReadName(line, pos, token) || !SkipTo(line, pos, u':') || !ReadName(line, pos, white)
        || !SkipTo(line, pos, u'('))
        return 0;
    for (int i = 0; i < 3; ++i)
        ReadNumber(line, pos, values[i]);
    if (!SkipWord(line, pos, u"vs") || !ReadName(line, pos, black) || !SkipTo(line, pos, u'('))
        return 0;
    for (int i = 3; i < 6; ++i)
        ReadNumber(line, pos, values[i]);
    m_firstNewNode = m_lastNode = Node();
    m_lastMoveNumber = -2;
    m_movesGame = number;
    m_movesAskedAgain = false;
    std::copy(std::begin(values), std::end(values), std::begin(m_headerTimes));
    Node former = TableGame(number);
    WideString formerWhite;
    if (former)
        former.GetTextProp(Prop::PW, formerWhite);
    Node root = GetGame(number, white, black);
    // A game seen before needs nothing more, unless only its creation knew it.
    if (!root || (root == former && !formerWhite.IsEmpty() && !(IsPlayed(number) && !root.HasProp(Prop::WL))))
        return 3;
    root.SetIntProp(Prop::WL, std::clamp(values[1], 0, MaxClockSeconds) * 1000);
    root.SetIntProp(Prop::BL, std::clamp(values[4], 0, MaxClockSeconds) * 1000);
    const WideString& opponent = white == m_user ? black : white;
    bool fromOwnMatch = (white == m_user || black == m_user) && ApplyMatchTerms(root, opponent);
    if (fromOwnMatch || IsPlayed(number))
        NoteClockLine();
    if (fromOwnMatch)
        StartPlayingGame(number, root);
    SendCommand(GameCommand(u"game ", number), false);
    if (!fromOwnMatch)
    {
        RequestMoves(number);
        // The whole list is on its way: a gap in what this answer brings needs no request of
        // its own.
        m_movesAskedAgain = true;
    }
    return 3;
}

void IGSConnection::GiveUpGame(int number, const WideString& move, int message)
{
    WideString where = NumberText(number);
    where += u" (";
    where += move;
    where += u")";
    PostError(PendingError(message, where, PendingError::Information), false);
    m_givenUp.push_back(number);
    Erase(m_played, number);
    Erase(m_observed, number);
    if (m_scoringGame == number)
        m_scoringGame = -1;
    // The game ends here as a record: the user can still resign or adjourn it by command.
    if (Node root = TableGame(number))
    {
        root.DeleteProp(Prop::CH);
        m_store->GameInfoChanged(root, true);
    }
}

void IGSConnection::EndMoves()
{
    Node root = TableGame(m_movesGame);
    if (root && m_lastNode)
        WriteHeaderTimes(m_lastNode);
    if (root && m_firstNewNode)
    {
        root.UpdateGameLength();
        bool played = IsPlayed(m_movesGame);
        int depth = 0;
        for (Node node = m_firstNewNode; node && node != root && depth <= 2; node = node.Parent())
            ++depth;
        bool show = played || (IsObserved(m_movesGame) && depth <= 2);
        m_store->NodeAdded(m_firstNewNode, show);
        if (played)
            m_moveStamp = std::chrono::steady_clock::now();
    }
    m_movesGame = 0;
    m_firstNewNode = m_lastNode = Node();
    m_lastMoveNumber = -2;
    m_store->MovesEnded();
}

void IGSConnection::WriteHeaderTimes(Node node)
{
    // The header before the moves gives each side's time left after the last of them, and
    // its overtime stones while in overtime (-1 before). Those times hold for that node alone.
    const int white = m_headerTimes[1], whiteStones = m_headerTimes[2];
    const int black = m_headerTimes[4], blackStones = m_headerTimes[5];
    if (white < 0 || black < 0)
        return;
    node.SetIntProp(Prop::WL, std::min(white, MaxClockSeconds) * 1000);
    node.SetIntProp(Prop::BL, std::min(black, MaxClockSeconds) * 1000);
    for (auto [property, stones] : {std::pair{Prop::OW, whiteStones}, std::pair{Prop::OB, blackStones}})
        if (stones >= 0)
            node.SetIntProp(property, stones);
        else
            node.DeleteProp(property);
    m_timedNode = node;
    if (IsPlayed(m_movesGame) || IsObserved(m_movesGame))
        NoteClockLine();
}

void IGSConnection::NoteClockLine()
{
    m_clockChanged = true;
    m_clockLineAt = GetClockMSec();
}

int IGSConnection::HandleKibitz(const WideString& line)
{
    if (line.StartsWith(u"11 kibitz", false))
    {
        int pos = 10, colon = line.Find(u':');
        if (colon < pos)
            return 0;
        m_kibitzName = WideString(line.Data() + pos, colon - pos);
        m_kibitzName.TrimLeft();
        m_kibitzName.TrimRight();
        int bracket = line.ReverseFind(u'[') + 1;
        if (bracket <= 0 || !ReadBoundedNumber(line, bracket, MaxGameNumber + 1, m_kibitzGame))
            m_kibitzGame = -1;
        return 1;
    }
    WideString writer;
    writer.Swap(m_kibitzName);
    Node root = TableGame(m_kibitzGame);
    if (writer.IsEmpty())
        return 0;
    WideString text(line.Data() + 3, std::max(line.Length() - 3, 0));
    text.TrimLeft();
    // A kibitz in a game that keeps none (the user's own, or one watched without the games
    // list) is read with what is said, writer first; NNGS gives the writer's rank after the
    // name.
    if (!root || !IsObserved(m_kibitzGame))
    {
        int rank = writer.Find(u" [");
        AppendChat(rank > 0 ? WideString(writer.Data(), rank) : writer, text);
        return 1;
    }
    WideString comment;
    root.GetTextProp(Prop::GC, comment);
    if (!comment.IsEmpty())
        comment += u"\n";
    comment += u"(";
    comment += NumberText(MainLineEnd(root).GetMoveNumber(false, false));
    comment += u") ";
    comment += writer;
    comment += u": ";
    comment += text;
    root.SetTextProp(Prop::GC, comment);
    m_commentChanged = true;
    return 1;
}

int IGSConnection::HandleGameResult(const WideString& line)
{
    int pos = 3, number = 0;
    WideString white, black;
    if (!SkipWord(line, pos, u"Game") || !ReadBoundedNumber(line, pos, MaxGameNumber + 1, number)
        || !SkipTo(line, pos, u':') || !ReadName(line, pos, white) || !SkipWord(line, pos, u"vs")
        || !ReadName(line, pos, black))
        return 0;
    int end = line.ReverseFind(u'}');
    WideString rest(line.Data() + pos, std::max((end < pos ? line.Length() : end) - pos, 0));
    if (rest.Contains(u"@ Move"))
    {
        SendCommand(GameCommand(u"game ", number), false);
        return 2;
    }
    bool adjourned = rest.Contains(u"has adjourned");
    Node root = TableGame(number);
    if ((!adjourned && !rest.Contains(u":")) || !root)
        return 0;
    if (root.GetIntProp(Prop::KG) != 1)
    {
        m_games[number] = Node();
        m_store->DeleteGame(root);
        return 2;
    }
    bool blackNamed = rest.Contains(u"Black");
    WideString result;
    double whiteScore = 0, blackScore = 0;
    // A counted game gives its score, even where NNGS words it as a resignation.
    bool counted = ReadScore(rest, u" W ", whiteScore) && ReadScore(rest, u" B ", blackScore);
    if (!counted && rest.Contains(u"resigns"))
        result = blackNamed ? u"W+R" : u"B+R";
    else if (!counted && rest.Contains(u"forfeits on time"))
        result = blackNamed ? u"W+T" : u"B+T";
    else if (counted)
    {
        if (whiteScore == blackScore)
            result = u"0";
        else
        {
            result = whiteScore > blackScore ? u"W+" : u"B+";
            char margin[32];
            std::snprintf(margin, sizeof margin, "%.1f", std::min(std::abs(whiteScore - blackScore), 1e6));
            result += WideString(NarrowString(margin), 65001);
        }
    }
    // A resignation or a loss on time that was told by name is not told again.
    const bool toldByName = m_endTold && !counted;
    if (!result.IsEmpty())
    {
        root.SetTextProp(Prop::RE, result);
        // The user's own game: the result is told, as a game counted on the board is.
        if (IsPlayed(number) && !toldByName)
        {
            WideString told(3393);
            told += u": ";
            told += result;
            PostError(PendingError(0, told, PendingError::Information), false);
        }
    }
    // The user's game ended: the match it came from is over, and its scoring with it.
    if (IsPlayed(number))
    {
        m_accepted = false;
        m_deadStones.clear();
        m_endTold = false;
    }
    Erase(m_played, number);
    Erase(m_observed, number);
    m_scoringGame = -1;
    m_games[number] = Node();
    root.SetTextProp(Prop::GN, WideString(adjourned ? 3286 : 3287));
    root.DeleteProp(Prop::CH);
    m_store->GameInfoChanged(root, true);
    return 2;
}

void IGSConnection::AddClosingPass()
{
    Node root = TableGame(m_scoringGame);
    if (!root || !m_store || !IsPlayed(m_scoringGame))
        return;
    // The count follows two passes in a row. NNGS sends no move line for the second once both
    // players count: after the user's pass, the prompt alone tells that the opponent passed.
    Node last = MainLineEnd(root);
    const auto passed = [](Node node) { return node && node.HasMove() && IsPass(MovePoint(node.GetMove())); };
    if (!passed(last) || passed(last.Parent()))
        return;
    Node pass = last.NewFirstChild(true);
    pass.SetMove(MakeMove(PASS_MOVE, Opponent(MoveColour(last.GetMove()))), false);
    root.UpdateGameLength();
    m_store->NodeAdded(pass, true);
}

int IGSConnection::HandleRemovedStone(const WideString& line)
{
    int pos = 3, number = 0;
    if (!SkipWord(line, pos, u"Game") || !ReadBoundedNumber(line, pos, MaxGameNumber + 1, number))
        return 1;
    Node root = TableGame(number);
    if (!root || !root.HasProp(Prop::SZ) || !SkipWord(line, pos, u"is removing @"))
        return 1;
    m_scoringGame = number;
    while (pos < line.Length() && line[pos] == u' ')
        ++pos;
    int point = TextToPointW(line, root.GetIntProp(Prop::SZ), &pos, true);
    if (point == NO_MOVE || IsSpecialMove(point))
        return 1;
    Node last = MainLineEnd(root);
    last.DeleteProp(Prop::TB);
    last.DeleteProp(Prop::TW);
    CellList dead;
    last.GetListProp(Prop::DS, dead);
    dead.Append(point);
    last.SetListProp(Prop::DS, dead);
    m_marksChanged = true;
    m_deadStones.push_back(point);
    return 1;
}

void IGSConnection::ObserveGame(int number)
{
    if (IsPlaying() && !IsPlayed(number))
    {
        PostError(PendingError(580, PendingError::Information), false);
        return;
    }
    Node root = TableGame(number);
    // The user's own game is followed by the server without being observed.
    if (!root || IsObserved(number) || IsPlayed(number))
        return;
    RequestMoves(number);
    SendCommand(GameCommand(u"observe ", number), false);
    m_observed.push_back(number);
    root.SetIntProp(Prop::KG, 1);
    root.SetIntProp(Prop::CH, 1);
    m_store->GameInfoChanged(root, false);
}

void IGSConnection::UnobserveGame(int number)
{
    if (!IsObserved(number))
        return;
    Erase(m_observed, number);
    if (Node root = TableGame(number))
    {
        root.DeleteProp(Prop::KG);
        root.DeleteProp(Prop::CH);
        m_store->GameInfoChanged(root, true);
        SendCommand(GameCommand(u"unobserve ", number), false);
    }
}

void IGSConnection::RequestMoves(int number)
{
    SendCommand(GameCommand(u"moves ", number), false);
}

bool IGSConnection::IsPlayingGame(Node node)
{
    return node && IsPlayed(GetServerGameNumber(node.Root()));
}

bool IGSConnection::IsObservingGame(Node node) const
{
    return node && IsObserved(GetServerGameNumber(node.Root()));
}

void IGSConnection::Kibitz(int number, const WideString& text, bool chatter)
{
    Node root = TableGame(number);
    if (!root)
        return;
    m_kibitzName = m_user;
    m_kibitzGame = number;
    WideString line = u"11 ";
    line += text;
    bool observed = IsObserved(number);
    if (!observed)
        m_observed.push_back(number);
    HandleKibitz(line);
    if (!observed)
        Erase(m_observed, number);
    WideString command = chatter ? u"chatter " : u"kibitz ";
    command += NumberText(number);
    command += u" ";
    command += text;
    SendCommand(command, false);
}

int IGSConnection::FindGameByPlayers(const WideString& white, const WideString& black) const
{
    for (size_t number = 1; number < m_games.size(); ++number)
    {
        Node root = m_games[number];
        WideString pw, pb;
        if (root && root.GetTextProp(Prop::PW, pw) && root.GetTextProp(Prop::PB, pb) && pw == white
            && pb == black && root.HasProp(Prop::GN))
            return static_cast<int>(number);
    }
    return -1;
}

int IGSConnection::OpponentColour(Node root) const
{
    WideString pw, pb;
    root.GetTextProp(Prop::PW, pw);
    root.GetTextProp(Prop::PB, pb);
    return pw == m_user ? 1 : pb == m_user ? 2 : 0;
}

void IGSConnection::ClearGames()
{
    m_games.assign(InitialTableSize, Node());
    m_listed.assign(InitialTableSize, false);
    m_played.clear();
    m_observed.clear();
    m_movesGame = 0;
    m_movesRequests.clear();
    m_movesAskedAgain = false;
    m_firstNewNode = m_lastNode = Node();
    m_lastMoveNumber = -2;
    m_kibitzName.Clear();
    m_kibitzGame = -1;
    m_scoringGame = -1;
    m_deadStones.clear();
    m_timedNode = Node();
    m_givenUp.clear();
    m_restoreTold = false;
    m_endTold = false;
}

void IGSConnection::DeleteLastMove(Node root)
{
    Node last = MainLineEnd(root);
    if (!last.Parent())
        return;
    m_store->NodeDeleting(last);
    last.DeleteNode();
    m_lastNode = Node();
    m_lastMoveNumber = -2;
}

int IGSConnection::HandleUndo(const WideString& line)
{
    if (m_promptState == Scoring)
        return 0;
    if (m_promptState != Playing)
    {
        int pos = 0, number = 0;
        if (!line.SkipPast(pos, u"Undo in game") || !ReadBoundedNumber(line, pos, MaxGameNumber + 1, number)
            || !IsObserved(number) || !TableGame(number))
            return 0;
        DeleteLastMove(TableGame(number));
        return 1;
    }
    if (!line.Contains(u"undid the last move") || m_played.empty() || !TableGame(m_played.front()))
        return 0;
    DeleteLastMove(TableGame(m_played.front()));
    // The clock goes back with the move: it counts on from the times of the node now last.
    NoteClockLine();
    AppendChat(WideString(), WideString(line.Data() + 3, std::max(line.Length() - 3, 0)));
    return 1;
}

void IGSConnection::SendMoveAndTime(Node node)
{
    if (!node || !node.HasMove())
        return;
    Node root = node.Root();
    int number = GetServerGameNumber(root);
    WideString player;
    int colour = MoveColour(node.GetMove());
    root.GetTextProp(colour == BLACK ? Prop::PB : Prop::PW, player);
    if (number < 0 || player != m_user)
        return;
    auto now = std::chrono::steady_clock::now();
    long long seconds = 0;
    if (node.Parent() && m_moveStamp != std::chrono::steady_clock::time_point{})
        seconds = std::max<long long>(0, (std::chrono::duration_cast<std::chrono::milliseconds>(now - m_moveStamp).count() + 500) / 1000);
    m_moveStamp = now;
    int point = MovePoint(node.GetMove());
    if (point == RESIGN_MOVE)
    {
        SendCommand(WideString(u"resign"), false);
        return;
    }
    WideString line = ServerPointText(point, BoardSizeOf(root));
    line += u" ";
    line += NumberText(number);
    line += u" ";
    line += NumberText(static_cast<int>(std::min<long long>(seconds, MaxServerCount)));
    SendCommand(line, false);
    // A pass may start the scoring, in which NNGS answers "time" without a prompt.
    if (!IsPass(point))
        SendCommand(GameCommand(u"time ", number), false);
}

void IGSConnection::AnswerUndo(bool refuse)
{
    if (IsPlaying())
        SendCommand(WideString(refuse ? u"noundo" : u"undo"), false);
}

void IGSConnection::SendDeadStones(Node node)
{
    SendDeadGroups(node, NO_MOVE);
}

void IGSConnection::SendDeadGroup(Node node, int point)
{
    SendDeadGroups(node, point);
}

void IGSConnection::SendDeadGroups(Node node, int only)
{
    if (!IsScoring() || !node)
        return;
    CellList marked;
    node.GetListProp(Prop::DS, marked);
    std::vector<int> dead;
    for (CellListIterator it(marked); it; it.Next())
        dead.push_back(static_cast<int>(*it));
    // The server gives a removed group back only by leaving the count ("undo" returns the
    // game to play), so a removal it holds stays marked here; a click that took it back is
    // told why, the whole list (Clear, Done) keeps it without a word.
    bool restored = false;
    for (int point : m_deadStones)
        if (!Contains(dead, point))
        {
            marked.Append(static_cast<uint32_t>(point));
            dead.push_back(point);
            restored = true;
        }
    if (restored)
    {
        node.DeleteProp(Prop::TB);
        node.DeleteProp(Prop::TW);
        node.SetListProp(Prop::DS, marked);
        m_marksChanged = true;
        if (only != NO_MOVE)
            PostError(PendingError(5936, PendingError::Information), false);
    }
    // One point names its whole group to the server: send the first of each group not yet sent.
    // A group is one colour: a dead group touching a dead group of the other colour is sent
    // on its own (where the store cannot tell colours, touching points make one group).
    std::vector<int> colours(dead.size(), EMPTY);
    if (m_store)
        for (size_t i = 0; i < dead.size(); ++i)
            colours[i] = m_store->StoneAt(node, dead[i]);
    std::vector<bool> seen(dead.size(), false);
    for (size_t i = 0; i < dead.size(); ++i)
    {
        if (seen[i])
            continue;
        std::vector<size_t> group = {i};
        seen[i] = true;
        for (size_t g = 0; g < group.size(); ++g)
            for (size_t j = 0; j < dead.size(); ++j)
            {
                int distance = std::abs(dead[group[g]] - dead[j]);
                if (!seen[j] && (distance == 1 || distance == 20) && colours[j] == colours[group[g]])
                {
                    seen[j] = true;
                    group.push_back(j);
                }
            }
        bool sent = std::any_of(group.begin(), group.end(), [&](size_t k) { return Contains(m_deadStones, dead[k]); });
        bool wanted = only == NO_MOVE
                      || std::any_of(group.begin(), group.end(), [&](size_t k) { return dead[k] == only; });
        // A click on a group the server holds removed: the user is told why it stays so.
        if (sent && wanted && only != NO_MOVE && !restored)
            PostError(PendingError(5936, PendingError::Information), false);
        if (sent || !wanted)
            continue;
        SendCommand(ServerPointText(dead[i], BoardSizeOf(node.Root())), false);
        for (size_t k : group)
            m_deadStones.push_back(dead[k]);
    }
}

int IGSConnection::HandleStatusLine(const WideString& line)
{
    if (line.Length() >= 6 && line[5] == u':')
    {
        int pos = 3, column = 0;
        if (!ReadBoundedNumber(line, pos, MaxBoardSize, column) || column < 0 || column >= MaxBoardSize)
            return 2;
        // The k-th digit is row k + 1 of the column; digits past the board are dropped.
        for (int k = 0; k < MaxBoardSize && 7 + k < line.Length(); ++k)
        {
            char16_t digit = line[7 + k];
            if (digit < u'0' || digit > u'9')
                break;
            int point = 20 * k + column + 1;
            if (digit == u'4')
                m_whiteTerritory.push_back(point);
            else if (digit == u'5')
                m_blackTerritory.push_back(point);
        }
        return 2;
    }
    int pos = 3;
    WideString name;
    if (!ReadName(line, pos, name))
        return 2;
    if (m_statusWhite.IsEmpty())
        m_statusWhite = name;
    else
    {
        if (!m_statusBlack.IsEmpty())
            EndStatus();
        if (m_statusWhite.IsEmpty())
            m_statusWhite = name;
        else
            m_statusBlack = name;
    }
    return 2;
}

void IGSConnection::EndStatus()
{
    int number = FindGameByPlayers(m_statusWhite, m_statusBlack);
    if (Node root = TableGame(number))
    {
        Node last = MainLineEnd(root);
        for (auto [property, points] : {std::pair{Prop::TB, &m_blackTerritory}, std::pair{Prop::TW, &m_whiteTerritory}})
        {
            CellList list;
            for (int point : *points)
                list.Append(static_cast<uint32_t>(point));
            last.SetListProp(property, list);
        }
        m_marksChanged = true;
    }
    m_statusWhite.Clear();
    m_statusBlack.Clear();
    m_blackTerritory.clear();
    m_whiteTerritory.clear();
}

int IGSConnection::HandleTimeLine(const WideString& line)
{
    int pos = 3;
    WideString word;
    if (!ReadName(line, pos, word))
        return 0;
    if (word == u"Game")
        return SkipTo(line, pos, u':') && ReadBoundedNumber(line, pos, MaxGameNumber + 1, m_timeGame) ? 2 : 0;
    bool black = word == u"Black";
    int minutes = 0, seconds = 0;
    Node root = TableGame(m_timeGame);
    if ((!black && word != u"White") || !root || !SkipTo(line, pos, u':') || !ReadNumber(line, pos, minutes)
        || !SkipTo(line, pos, u':') || !ReadNumber(line, pos, seconds))
        return 0;
    // The times a move line gave win: NNGS answers "time" with seconds that are not the
    // clock's.
    if (MainLineEnd(root) == m_timedNode)
        return 2;
    long long milliseconds = (static_cast<long long>(minutes) * 60 + seconds) * 1000;
    MainLineEnd(root).SetIntProp(black ? Prop::BL : Prop::WL, static_cast<int>(std::min<long long>(milliseconds, MaxServerCount * 100LL)));
    if (IsPlayed(m_timeGame))
        NoteClockLine();
    return 2;
}
