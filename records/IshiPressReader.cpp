// The reader of the Ishi Press keyword format: one keyword line at a time, with comments,
// user sections and variations.
#include <vector>

#include "board/Point.h"
#include "foundation/Failure.h"
#include "records/OldFormats.h"
#include "records/PropertyValues.h"
#include "records/RecordInput.h"

namespace {

// Builds game trees from keyword lines and appends their roots to the caller's list. ReadIshiPress
// runs a loop that splits each line, looks up its first word in Keywords and lets Handle act on
// the current node. What a line means depends on state carried between lines: the current node,
// the board size, the stack of open variations, and whether a comment or user section is open. The
// first error code ends the loop, but the games begun by then stay in the list. IsIshiPress uses
// the same split and lookup to test the input, then puts back what it read.
constexpr int MaxLineLength = 2000;
constexpr int MsgIshiPressError = 512;

enum class Handler
{
    Text,
    Move,
    NewGame,
    BoardSize,
    NewNode,
    BeginVariation,
    EndVariation,
    Setup,
    PointList,
    Marks,
    BeginComment,
    EndComment,
    BeginUser,
    EndUser,
    // A known word with no action of its own. Its line still passes through EnsureGame and still
    // lets IsIshiPress recognise the format.
    Nothing,
};

// One word of the format and what it does. The same word may stand twice if inComment differs:
// "Black" names the player outside a comment but starts a result line inside one.
struct Keyword
{
    const char* text;
    // The property concerned. Only the Text and Move handlers read it; the others name their
    // properties themselves.
    int number;
    Handler handler;
    bool inComment;
    // The value is a whole number. Only HandleText looks at this.
    bool integer;
};

// Looked up from the last entry to the first.
constexpr Keyword Keywords[] = {
    {"ENDCOM", Prop::C, Handler::EndComment, true, false},
    {"ENDUSER", 0, Handler::EndUser, false, false},
    {"Analysis", Prop::AN, Handler::Text, false, false},
    {"B", Prop::B, Handler::Move, false, false},
    {"Black", Prop::PB, Handler::Text, false, false},
    {"Black", Prop::RE, Handler::Text, true, false},
    {"Black:", Prop::PB, Handler::Text, true, false},
    {"BOARDSIZE", Prop::SZ, Handler::BoardSize, false, true},
    {"COM", Prop::C, Handler::BeginComment, false, false},
    {"Date", Prop::DT, Handler::Text, false, false},
    {"Date:", Prop::DT, Handler::Text, true, false},
    {"DIAGRAM", 0, Handler::NewNode, false, false},
    {"ENDVAR", 0, Handler::EndVariation, false, false},
    {"EVENT", 0, Handler::NewGame, false, false},
    {"Handicap", Prop::HA, Handler::Text, false, true},
    {"HIDE", Prop::AE, Handler::PointList, false, false},
    {"Komi", Prop::KM, Handler::Text, false, false},
    {"Komi:", Prop::KM, Handler::Text, true, false},
    {"MARK", Prop::TR, Handler::Marks, false, false},
    {"Place", Prop::PC, Handler::Text, false, false},
    {"Played", Prop::DT, Handler::Text, true, false},
    {"Remark", 0, Handler::Nothing, false, false},
    {"Recorded", Prop::US, Handler::Text, true, false},
    {"Recorder", Prop::US, Handler::Text, false, false},
    {"Result", Prop::RE, Handler::Text, false, false},
    {"Rules", Prop::RU, Handler::Text, false, false},
    {"SETUP", 0, Handler::Setup, false, false},
    {"Source", Prop::SO, Handler::Text, false, false},
    {"Source:", Prop::SO, Handler::Text, true, false},
    {"Timelimit", Prop::OT, Handler::Text, false, false},
    {"Time:", Prop::OT, Handler::Text, true, false},
    {"USER", 0, Handler::BeginUser, false, false},
    {"VAR", 0, Handler::BeginVariation, false, false},
    {"W", Prop::W, Handler::Move, false, false},
    {"White", Prop::PW, Handler::Text, false, false},
    {"White", Prop::RE, Handler::Text, true, false},
    {"White:", Prop::PW, Handler::Text, true, false},
};

// Matches the whole token without regard to case, so "Date" and "Date:" are separate keywords.
// Null means an ordinary line: the caller adds it to an open comment or passes over it.
const Keyword* FindKeyword(const NarrowString& token, bool inComment)
{
    for (int i = static_cast<int>(std::size(Keywords)) - 1; i >= 0; --i)
    {
        const Keyword& k = Keywords[i];
        if (k.inComment == inComment && token.EqualsNoCase(NarrowString(k.text)))
            return &k;
    }
    return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line split into tokens at spaces, with the place where each token starts.
struct Line
{
    NarrowString text;
    std::vector<NarrowString> tokens;
    std::vector<int> starts;

    // Drops leading blanks from text itself, so the offsets in starts refer to the shortened text
    // and a line of blanks becomes empty. After that only a space separates tokens; a tab stays
    // inside its token. "  B 12 D4" becomes "B 12 D4" with starts 0, 2 and 5.
    void Split()
    {
        tokens.clear();
        starts.clear();
        int i = 0;
        while (i < text.Length() && IsBlank(text[i]))
            ++i;
        text.DeleteFront(i);
        i = 0;
        while (i < text.Length())
        {
            while (i < text.Length() && text[i] == ' ')
                ++i;
            int start = i;
            while (i < text.Length() && text[i] != ' ')
                ++i;
            if (i > start)
            {
                tokens.emplace_back(text.Data() + start, i - start);
                starts.push_back(start);
            }
        }
    }
    // An empty string past the last token, so handlers can ask for a word without checking the
    // count first.
    NarrowString Token(size_t i) const { return i < tokens.size() ? tokens[i] : NarrowString(); }
    // The text from token i to the end of the line.
    NarrowString RestFrom(size_t i) const
    {
        // Keeps the original spacing between words, which joining the tokens again would lose.
        if (i >= tokens.size())
            return NarrowString();
        return NarrowString(text.Data() + starts[i], text.Length() - starts[i]);
    }
};

class IshiPressReader
{
public:
    IshiPressReader(RecordInput& input, CellList& games) : m_input(input), m_games(games) {}

    // The line loop; the error code at the end (0 when none).
    int DoRead();
    bool StartedGame() const { return m_started; }

private:
    void ReadLines();
    void Handle(const Keyword& keyword);
    void EnsureGame();
    void NewRoot(int size);
    void HandleText(const Keyword& keyword);
    void HandleSetup();
    void HandleMarks();
    int ReadPoint(const NarrowString& token) const;

    RecordInput& m_input;
    CellList& m_games;
    Line m_line;
    // The size that point texts are read against, so a size line must come before the points it
    // governs.
    int m_boardSize = MAX_BOARD_SIZE;
    bool m_inComment = false;
    bool m_inUser = false;
    // The text of the open comment so far; BeginComment clears it and EndComment stores it.
    WideString m_comment;
    // The node that the next line acts on or adds a child to; null until the first game begins.
    Node m_current;
    // The nodes to return to when the open variations end, the innermost last.
    std::vector<Node> m_variations;
    // 0 while all is well. Any other value stops ReadLines, and ReadIshiPress puts the number into
    // the reported text.
    int m_error = 0;
    bool m_started = false;
};

// Starts a game and makes its root current. The root enters the list before anything is read into
// it, so a later error does not lose the game. Variations left open in the previous game are
// forgotten here and not reported at the end.
void IshiPressReader::NewRoot(int size)
{
    Node root = Node::NewRoot();
    if (root.IsNull())
    {
        m_error = 2;
        return;
    }
    root.SetRootIntField(Prop::SZ, size);
    m_games.Append(root.Handle());
    m_current = root;
    m_variations.clear();
    m_started = true;
}

// Lets a file begin without an EVENT line: the first other keyword creates the game.
void IshiPressReader::EnsureGame()
{
    if (m_current.IsNull())
        NewRoot(m_boardSize);
}

// Reads a copy in capitals and accepts it only if the parser used the whole token; a valid point
// followed by other characters gives NO_MOVE.
int IshiPressReader::ReadPoint(const NarrowString& token) const
{
    NarrowString upper = token;
    upper.MakeUpper();
    int position = 0;
    int p = TextToPoint(upper, m_boardSize, &position, true);
    return position == upper.Length() ? p : NO_MOVE;
}

int IshiPressReader::DoRead()
{
    try
    {
        ReadLines();
    }
    catch (...)
    {
        // Whatever went wrong, the games read so far stay and the read goes on after them.
        ReportFailure(false, "IshiPressReader::DoRead", "mwfile", 2942);
        m_error = 2;
    }
    // Sections still open at the end of the input count as errors only if nothing failed earlier,
    // since a read that stopped early naturally leaves them open.
    if (m_error == 0)
    {
        if (m_inComment)
            m_error = 9;
        else if (m_inUser)
            m_error = 12;
        else if (!m_variations.empty())
            m_error = 15;
    }
    return m_error;
}

void IshiPressReader::ReadLines()
{
    while (m_error == 0 && m_input.ReadLine(m_line.text, MaxLineLength))
    {
        m_line.Split();
        const NarrowString first = m_line.Token(0);
        if (m_inComment)
        {
            const Keyword* keyword = FindKeyword(first, true);
            // Words such as "Black" or "Played" can begin ordinary prose, so inside a comment they
            // act as keywords only at the root, where game information is expected. Deeper in the
            // tree only ENDCOM is obeyed. A line taken as a keyword does not also enter the
            // comment text.
            if (keyword && (keyword->handler == Handler::EndComment || m_current.IsNull() || m_current.IsRoot()))
                Handle(*keyword);
            else if (m_line.text.IsEmpty())
            {
                // A run of empty lines leaves a single line break.
                if (!m_comment.EndsWith(u"\n"))
                    m_comment += u'\n';
            }
            else
            {
                // Lines of a paragraph are joined with a space: "good" and "move" on two lines
                // become "good move".
                if (!m_comment.IsEmpty())
                    m_comment += u' ';
                m_comment += WideString(m_line.text, m_input.TextCodePage(m_line.text));
            }
            continue;
        }
        if (m_inUser)
        {
            // Everything else in a user section is dropped, even lines that begin with a keyword.
            if (first.EqualsNoCase(NarrowString("ENDUSER")))
                m_inUser = false;
            continue;
        }
        // Unknown words are passed over without an error.
        if (const Keyword* keyword = FindKeyword(first, false))
            Handle(*keyword);
    }
}

void IshiPressReader::Handle(const Keyword& keyword)
{
    // NewGame makes its own root; calling EnsureGame for it as well would put an extra empty game
    // before the first one.
    if (keyword.handler != Handler::NewGame)
        EnsureGame();
    if (m_error != 0)
        return;
    switch (keyword.handler)
    {
    case Handler::Text:
        HandleText(keyword);
        break;
    case Handler::Move:
    {
        // The point is the third word, as in "B 12 D4"; the second is not looked at. Setup and
        // mark lines skip a point they cannot use, but an unreadable move ends the read, because
        // the moves after it would hang from the wrong position.
        int p = ReadPoint(m_line.Token(2));
        if (p == NO_MOVE)
        {
            m_error = 18;
            return;
        }
        Node child = m_current.NewChild(true);
        if (child.IsNull())
        {
            m_error = 2;
            return;
        }
        child.SetMove(MakeMove(p, keyword.number == Prop::B ? BLACK : WHITE), false);
        m_current = child;
        break;
    }
    case Handler::NewGame:
        // A size given for the previous game must not carry over.
        m_boardSize = MAX_BOARD_SIZE;
        NewRoot(MAX_BOARD_SIZE);
        break;
    case Handler::BoardSize:
    {
        const NarrowString token = m_line.Token(1);
        // Without a number the size in force stays. A number outside 1 to MAX_BOARD_SIZE gives the
        // largest board.
        if (token.IsEmpty() || !IsDigit(token[0]))
            break;
        int size = token.ParseInt();
        if (size < 1 || size > MAX_BOARD_SIZE)
            size = MAX_BOARD_SIZE;
        m_boardSize = size;
        // The size belongs to the root, while this line may come when a later node is current.
        m_current.Root().SetRootIntField(Prop::SZ, size);
        break;
    }
    case Handler::NewNode:
    {
        // Adds a child without a move; the lines that follow act on it.
        Node child = m_current.NewChild(true);
        if (child.IsNull())
            m_error = 2;
        else
            m_current = child;
        break;
    }
    case Handler::BeginVariation:
        if (!m_current.IsRoot())
        {
            // A variation replaces the current move, so its first move must become a sibling.
            // After moves 1, 2 and 3, this stacks 3 and goes back to 2; the next move becomes an
            // alternative to 3, and ENDVAR returns to 3 so that the main line goes on below it.
            // The root has no parent, so nothing is stacked there.
            m_variations.push_back(m_current);
            m_current = m_current.Parent();
        }
        break;
    case Handler::EndVariation:
        if (m_variations.empty())
        {
            m_error = 14;
            return;
        }
        m_current = m_variations.back();
        m_variations.pop_back();
        break;
    case Handler::Setup:
        HandleSetup();
        break;
    case Handler::PointList:
        for (size_t i = 1; i < m_line.tokens.size(); ++i)
        {
            int p = ReadPoint(m_line.tokens[i]);
            if (IsOnBoardOfSize(p, m_boardSize))
            {
                CellList points;
                m_current.GetListProp(Prop::AE, points);
                // A point already in the list, from this line or an earlier one, is not added
                // again.
                if (!points.Includes(static_cast<uint32_t>(p)))
                {
                    points.Append(static_cast<uint32_t>(p));
                    m_current.SetListProp(Prop::AE, points);
                }
            }
        }
        break;
    case Handler::Marks:
        HandleMarks();
        break;
    case Handler::BeginComment:
        if (m_inComment)
        {
            m_error = 9;
            return;
        }
        m_inComment = true;
        m_comment.Clear();
        break;
    case Handler::EndComment:
        if (!m_inComment)
        {
            m_error = 8;
            return;
        }
        m_inComment = false;
        // A CR LF pair reads as a line end and an empty line, so a comment of such a file
        // would begin and end with line breaks that nobody wrote.
        while (!m_comment.IsEmpty() && (m_comment[0] == u'\n' || m_comment[0] == u' '))
            m_comment.DeleteFront(1);
        while (m_comment.EndsWith(u"\n") || m_comment.EndsWith(u" "))
            m_comment.Delete(m_comment.Length() - 1, 1);
        // A comment of nothing but blanks and line breaks is not stored. At the root the text goes
        // to GC, below it to C.
        if (!m_comment.IsEmpty())
            m_current.SetTextProp(m_current.IsRoot() ? Prop::GC : Prop::C, m_comment);
        break;
    case Handler::BeginUser:
        if (m_inUser)
            m_error = 12;
        else
            m_inUser = true;
        break;
    case Handler::EndUser:
        if (!m_inUser)
            m_error = 11;
        else
            m_inUser = false;
        break;
    case Handler::Nothing:
        break;
    }
}

// Stores the value of an information line in the current node. Numbers, komi and player names
// replace an earlier value; for the other texts the first value stays.
void IshiPressReader::HandleText(const Keyword& keyword)
{
    const int number = keyword.number;
    if (keyword.integer)
    {
        const NarrowString token = m_line.Token(1);
        if (!token.IsEmpty() && IsDigit(token[0]))
            m_current.SetIntProp(number, token.ParseInt());
        return;
    }
    if (number == Prop::KM)
    {
        const NarrowString token = m_line.Token(1);
        if (token.IsEmpty() || !IsDigit(token[0]))
            return;
        ValueProperty komi(Prop::KM);
        komi.ValueFromText(token, 4, m_boardSize, 0);
        int value = komi.Value();
        // A half written as a separate word adds 8, so komi is held in sixteenths: "Komi 5 1/2"
        // gives 5 * 16 + 8 = 88. A komi of 0 is not stored.
        if (m_line.Token(2) == "1/2")
            value += 8;
        if (value != 0)
            m_current.SetIntProp(Prop::KM, value);
        return;
    }
    NarrowString text;
    // In a comment the first word of a result line is part of the result, so "Black wins" is kept
    // whole. A "Recorded by" line loses its first two words.
    if (m_inComment && number == Prop::RE)
        text = m_line.text;
    else if (m_inComment && number == Prop::US)
        text = m_line.RestFrom(2);
    else
        text = m_line.RestFrom(1);
    if (number == Prop::PB || number == Prop::PW)
    {
        // The name runs up to a ',' or to a blank before a digit; the rank is the rest.
        int end = 0;
        while (end < text.Length() && text[end] != ',' &&
               !(text[end] == ' ' && end + 1 < text.Length() && IsDigit(text[end + 1])))
            ++end;
        NarrowString name(text.Data(), end);
        // Skips the one separating character. In "Name 5d" end is 4, so the rank starts at 5 and
        // is "5d". With no separator end is the full length, and min keeps the start from passing
        // it, which gives an empty rank.
        NarrowString rank(text.Data() + std::min(end + 1, text.Length()), text.Length() - std::min(end + 1, text.Length()));
        name.TrimRight();
        rank.TrimLeft();
        if (!name.IsEmpty())
            m_current.SetTextProp(number, WideString(name, m_input.TextCodePage(name)));
        if (!rank.IsEmpty())
            m_current.SetTextProp(number == Prop::PB ? Prop::BR : Prop::WR, WideString(rank, m_input.TextCodePage(rank)));
        return;
    }
    if (text.IsEmpty() || m_current.HasProp(number))
        return;
    m_current.SetTextProp(number, WideString(text, m_input.TextCodePage(text)));
}

void IshiPressReader::HandleSetup()
{
    // A colour letter holds for the points after it until the next one: "SETUP B D4 Q16 W C3" puts
    // D4 and Q16 in AB and C3 in AW. Points before the first letter are passed over, and the
    // colour does not carry over to another line.
    int colour = EMPTY;
    for (size_t i = 1; i < m_line.tokens.size(); ++i)
    {
        const NarrowString& token = m_line.tokens[i];
        if (token.Length() == 1)
        {
            char c = token[0];
            if (c == 'B' || c == 'b')
                colour = BLACK;
            else if (c == 'W' || c == 'w')
                colour = WHITE;
            continue;
        }
        int p = ReadPoint(token);
        if (colour == EMPTY || !IsOnBoardOfSize(p, m_boardSize))
            continue;
        const int number = colour == BLACK ? Prop::AB : Prop::AW;
        CellList points;
        m_current.GetListProp(number, points);
        points.Append(static_cast<uint32_t>(p));
        m_current.SetListProp(number, points);
    }
}

void IshiPressReader::HandleMarks()
{
    CellList lists[4];
    // Runs parallel to the letters in kinds below: the letter at place k fills lists[k], which
    // goes to numbers[k]. A change to one order needs the same change in the other.
    static const int numbers[4] = {Prop::MA, Prop::RG, Prop::SQ, Prop::TR};
    for (size_t i = 1; i < m_line.tokens.size(); ++i)
    {
        const NarrowString& token = m_line.tokens[i];
        int at = token.Find('@');
        if (at < 0)
            continue;
        NarrowString pointText(token.Data() + at + 1, token.Length() - at - 1);
        int p = ReadPoint(pointText);
        if (!IsOnBoardOfSize(p, m_boardSize))
            continue;
        // A backslash and a letter before the '@' ask for a mark, so "\S@D4" adds D4 to the SQ
        // list. Any other text of one or two characters is a label: "A@D4" writes A on D4. Longer
        // texts are passed over.
        if (at == 2 && token[0] == '\\')
        {
            const char* kinds = "CDST";
            char kind = token[1];
            if (kind >= 'a' && kind <= 'z')
                kind = static_cast<char>(kind - 'a' + 'A');
            for (int k = 0; k < 4; ++k)
                if (kind == kinds[k])
                    lists[k].Append(static_cast<uint32_t>(p));
        }
        else if (at == 1 || at == 2)
        {
            auto* labels = dynamic_cast<TextListProperty*>(m_current.FindProp(Prop::LB));
            if (!labels)
            {
                Property* created = Property::Create(Prop::LB);
                labels = dynamic_cast<TextListProperty*>(created);
                if (!labels || !m_current.AddProp(labels))
                {
                    // A property that the node refused still belongs to the caller.
                    delete created;
                    continue;
                }
            }
            const NarrowString label(token.Data(), at);
            labels->SetLabel(p, WideString(label, m_input.TextCodePage(label)));
        }
    }
    for (int k = 0; k < 4; ++k)
    {
        if (lists[k].IsEmpty())
            continue;
        // Merges with the marks the node already has, so a second MARK line adds to the first and
        // a repeated point is stored once.
        CellList points;
        m_current.GetListProp(numbers[k], points);
        for (uint32_t p : lists[k])
            points.AddIfAbsent(p);
        m_current.SetListProp(numbers[k], points);
    }
}

} // namespace

// Looks at no more than 64 characters of the first line, enough for its first word. Words known
// only inside comments do not count.
bool IsIshiPress(RecordInput& input)
{
    NarrowString ahead;
    int c = input.Get();
    while (c >= 0 && c != '\r' && c != '\n' && ahead.Length() < 64)
    {
        ahead += static_cast<char>(c);
        c = input.Get();
    }
    // The character that ended the loop was read last and is not in ahead, so it goes back first
    // and the text before it second; the reader then finds the input as it was.
    input.Unget(c);
    input.UngetText(ahead);
    Line line;
    line.text = ahead;
    line.Split();
    return !line.tokens.empty() && FindKeyword(line.tokens[0], false) != nullptr;
}

bool ReadIshiPress(RecordInput& input, CellList& games, GameReadObserver* observer)
{
    IshiPressReader reader(input, games);
    const int line = input.Line();
    // The list may already hold games from elsewhere; only those added after this point get this
    // input's encoding, even when the read ended in an error.
    const int gamesBefore = games.Length();
    int error = reader.DoRead();
    // The file's games share its encoding.
    int index = 0;
    for (uint32_t handle : games)
        if (index++ >= gamesBefore)
            input.StampCharset(Node(handle));
    if (error != 0)
    {
        WideString text = WideString(ReadProblemText::IshiPress);
        text.FillPlaceholder(u'^', error);
        // After a line has been read the counter stands one past it, so the line at fault is one
        // less. If no line was read, the starting line is reported.
        input.Problem(input.Line() > line ? input.Line() - 1 : line, 1, text);
        if (observer)
        {
            WideString message = input.Reader().GetFileName();
            message += u"\n\n";
            message += WideString(MsgIshiPressError);
            observer->ShowMessageText(message, MessageErrorIcon);
        }
    }
    // True even after an error, provided a game was begun: what was read is kept.
    return reader.StartedGame();
}
