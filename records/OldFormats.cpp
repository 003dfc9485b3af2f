// Readers of UGF/UGI, "Oro2000" and '$' problem files.
#include "records/OldFormats.h"

#include <vector>

#include "board/Point.h"
#include "records/PropertyValues.h"
#include "records/RecordInput.h"

namespace {

// Passed to ReadLine as its limit; ReadDollarLine applies it itself and drops what is over it.
constexpr int MaxLineLength = 2000;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Splits text at separator into at most count fields; the last takes the rest.
std::vector<NarrowString> SplitFields(const NarrowString& text, char separator, int count)
{
    std::vector<NarrowString> fields;
    // The loop runs one step past the last character so that the end of the text closes the last
    // field. With count 4, "a,b,c,d,e" gives "a", "b", "c" and "d,e"; neighbouring separators give
    // an empty field, and an empty text gives one empty field.
    int start = 0;
    for (int i = 0; i <= text.Length(); ++i)
    {
        bool last = static_cast<int>(fields.size()) == count - 1;
        if (i == text.Length() || (!last && text[i] == separator))
        {
            fields.emplace_back(text.Data() + start, i - start);
            start = i + 1;
            if (last)
                break;
        }
    }
    return fields;
}

std::vector<NarrowString> SplitWords(const NarrowString& text)
{
    std::vector<NarrowString> words;
    int i = 0;
    while (i < text.Length())
    {
        while (i < text.Length() && text[i] == ' ')
            ++i;
        int start = i;
        while (i < text.Length() && text[i] != ' ')
            ++i;
        // Blanks at the end of the text leave start at its end, and no empty word may come of
        // them. Only ' ' separates words here, so a tab stays inside its word.
        if (i > start)
            words.emplace_back(text.Data() + start, i - start);
    }
    return words;
}

NarrowString Field(const std::vector<NarrowString>& fields, size_t i)
{
    // A missing field reads as an empty one, so callers can ask for fields a short line lacks;
    // SetText then sets nothing for them.
    return i < fields.size() ? fields[i] : NarrowString();
}

// Sets a text of the node (a fixed root field or a property object); empty texts set nothing.
// Tabs, vertical tabs and form feeds in a text become blanks and the code page follows the SGF
// reader's rule, as the SGF reader reads them: the game then reads the same again once saved.
void SetText(RecordInput& input, Node node, int number, const NarrowString& text)
{
    if (text.IsEmpty())
        return;
    NarrowString blanked = text;
    for (char blank : {'\t', '\v', '\f'})
        blanked.Replace(blank, ' ');
    node.SetTextProp(number, WideString(blanked, input.TextCodePage(blanked)));
}

void AddPoint(Node node, int number, int point)
{
    // The cast gives null both when the node has no such property and when it is of another kind;
    // in either case a new list is tried below.
    auto* list = dynamic_cast<ListProperty*>(node.FindProp(number));
    if (!list)
    {
        Property* created = Property::Create(number);
        list = dynamic_cast<ListProperty*>(created);
        if (!list || !node.AddProp(list))
        {
            // The node did not take the property, so it still belongs to this function.
            delete created;
            return;
        }
    }
    // A point named twice in the input is stored once.
    if (!list->Points().Includes(static_cast<uint32_t>(point)))
        list->Points().Append(static_cast<uint32_t>(point));
}

bool StartsWithNoCase(const NarrowString& text, const char* prefix) { return text.StartsWith(prefix, false); }

// --- UGF / UGI

void ReadUgfHeaderLine(RecordInput& input, Node root, const NarrowString& line)
{
    GameFileReader& reader = input.Reader();
    int equals = line.Find('=');
    // A line without '=' or with nothing before it has no key and is passed over.
    if (equals < 1)
        return;
    NarrowString key(line.Data(), equals);
    NarrowString value(line.Data() + equals + 1, line.Length() - equals - 1);
    if (value.IsEmpty())
        return;
    key.MakeUpper();
    // Used by the keys below that hold several values. The plain texts take the whole value
    // instead, so a title with commas in it stays in one piece.
    std::vector<NarrowString> fields = SplitFields(value, ',', 4);
    const NarrowString f1 = Field(fields, 0);
    const NarrowString f2 = Field(fields, 1);
    static const struct
    {
        const char* key;
        int number;
    } texts[] = {
        {"TITLE", Prop::GN}, {"PLACE", Prop::PC}, {"DATE", Prop::DT}, {"RULE", Prop::RU},
        {"COMMENT", Prop::GC}, {"WRITER", Prop::AP}, {"COPYRIGHT", Prop::CP},
    };
    for (const auto& entry : texts)
    {
        if (key == entry.key)
        {
            SetText(input, root, entry.number, value);
            return;
        }
    }
    if (key == "LANG")
    {
        if (value == "SJIS")
            reader.codePage = 932;
    }
    else if (key == "SIZE")
    {
        int size = f1.ParseInt();
        // A size outside the range is brought to the nearer bound without a report: 1 becomes 2.
        // The reader's copy has to follow the root's field, since ReadUgf counts the rows of the
        // moves from it.
        size = size < 2 ? 2 : size > MAX_BOARD_SIZE ? MAX_BOARD_SIZE : size;
        root.SetRootIntField(Prop::SZ, size);
        reader.boardSize = size;
    }
    else if (key == "HDCP")
    {
        if (int handicap = f1.ParseInt(); handicap != 0)
            root.SetRootIntField(Prop::HA, handicap);
        // This property only serves to parse the komi text and is never added to the node. It is
        // given the board size known so far, which a SIZE line further down no longer affects.
        // Zero sets no field, as with the handicap.
        ValueProperty komi(Prop::KM);
        if (!f2.IsEmpty() && komi.ValueFromText(f2, 4, reader.boardSize, 0) && komi.Value() != 0)
            root.SetRootIntField(Prop::KM, komi.Value());
    }
    else if (key == "WINNER")
    {
        // "B,C" becomes "B+R" and "W,3.5" becomes "W+3.5". A winner that starts with neither
        // letter sets no result at all.
        NarrowString result;
        if (f1.StartsWith("B"))
            result = "B+";
        else if (f1.StartsWith("W"))
            result = "W+";
        else
            return;
        if (f2.StartsWith("C"))
            result += "R";
        else
            result += f2;
        SetText(input, root, Prop::RE, result);
    }
    else if (key == "PLAYERB" || key == "PLAYERW")
    {
        const bool black = key == "PLAYERB";
        SetText(input, root, black ? Prop::PB : Prop::PW, f1);
        SetText(input, root, black ? Prop::BR : Prop::WR, f2);
        // Name, rank and team are the first, second and fourth fields; the third is not used. The
        // fourth takes the rest of the line, commas included.
        SetText(input, root, black ? Prop::BT : Prop::WT, Field(fields, 3));
    }
}

// --- '$' problems

// One line of the '$' format: a backslash before a line end (or before a backslash) joins
// the next line. The line end is consumed, a CR LF pair as one.
bool ReadDollarLine(RecordInput& input, NarrowString& line)
{
    line.Clear();
    int c = input.Get();
    // False means that the input had ended before the line began; an empty line gives true with an
    // empty text.
    if (c < 0)
        return false;
    while (c >= 0 && !IsLineEnd(c))
    {
        if (c == '\\')
        {
            int next = input.Get();
            // Of a doubled backslash the second is dropped here: before a line end the pair joins
            // the lines like a single one, elsewhere one backslash goes into the text.
            if (next == '\\')
                next = input.Get();
            if (IsLineEnd(next))
            {
                int partner = input.Get();
                // CR LF and LF CR count as one line end. After two equal ones the second is put
                // back, so it still ends the joined line.
                if (!(IsLineEnd(partner) && partner != next))
                    input.Unget(partner);
                c = input.Get();
                continue;
            }
            input.Unget(next);
        }
        // The surplus of an overlong line is read but not kept, so the next call still starts at
        // the next line.
        if (line.Length() < MaxLineLength)
            line += static_cast<char>(c);
        c = input.Get();
    }
    if (c == '\r')
    {
        int next = input.Get();
        if (next != '\n')
            input.Unget(next);
    }
    return true;
}

// Two upper-case letters 'A' to 'S': column from the left, row counted from the bottom.
int DollarPoint(int a, int b)
{
    // The negative value that Get gives at the end of the input fails this test too, which is how
    // ReadDollarSolution notices an input that ends among the moves.
    if (a < 'A' || a > 'S' || b < 'A' || b > 'S')
        return NO_MOVE;
    // 'A' as the second letter gives row MAX_BOARD_SIZE, and each later letter one row less.
    return MakePoint(a - 'A' + 1, MAX_BOARD_SIZE - (b - 'A'));
}

// Reads one solution line after its first-player character; false ends the problem.
bool ReadDollarSolution(RecordInput& input, Node root, int firstColour)
{
    int sign = input.Get();
    if (sign != '+' && sign != '-')
    {
        input.Unget(sign);
        return false;
    }
    // The letter is checked but not stored; only the sign before it has an effect, on the mark of
    // the first move.
    int outcome = input.Get();
    if (outcome != 'l' && outcome != 'd')
    {
        input.Unget(outcome);
        return false;
    }
    // Everything up to the first '#', and then up to the next ':', is skipped; the moves start
    // right after that colon.
    for (int stop : {'#', ':'})
    {
        int c = input.Get();
        while (c >= 0 && c != stop)
            c = input.Get();
        if (c < 0)
            return false;
    }
    // The moves are collected before any node is made, so a line that breaks off among them adds
    // nothing to the tree.
    std::vector<int> moves;
    for (;;)
    {
        int a = input.Get();
        if (a == ':')
            break;
        int b = input.Get();
        // "@@" is a pass. "ABCD:" is thus two moves, AB and CD, and the colon in place of a first
        // letter ends the list.
        int p = a == '@' && b == '@' ? PASS_MOVE : DollarPoint(a, b);
        if (p == NO_MOVE)
        {
            // Put back in reverse order, so that a is the next character read and b follows it.
            input.Unget(b);
            input.Unget(a);
            return false;
        }
        moves.push_back(p);
    }
    // Every solution starts again from the root, so several solution lines become branches beside
    // each other. Colours alternate from firstColour, and a pass takes its turn like a move.
    Node parent = root;
    int colour = firstColour;
    for (size_t i = 0; i < moves.size(); ++i)
    {
        Node child = parent.NewChild(true);
        if (child.IsNull())
            return false;
        child.SetMove(MakeMove(moves[i], colour), false);
        // The first move alone carries the verdict of the whole line: TE for '+', BM for '-'.
        if (i == 0)
        {
            Property* mark = Property::Create(sign == '+' ? Prop::TE : Prop::BM);
            if (mark && !child.AddProp(mark))
                delete mark;
        }
        parent = child;
        colour = Opponent(colour);
    }
    return true;
}

} // namespace

OldFormatResult ReadUgf(RecordInput& input)
{
    OldFormatResult result;
    // The section name must be "Header" (any case) closed by ']' on the same line.
    NarrowString section;
    int c = input.Get();
    // The opening '[' has been read before this point. The length limit keeps a long bracketed
    // text from being gathered whole just to be rejected.
    while (c >= 0 && c != ']' && !IsLineEnd(c) && section.Length() < 64)
    {
        section += static_cast<char>(c);
        c = input.Get();
    }
    // Only the exact name counts, so that a bracketed note in front of an SGF game is not
    // taken for a header.
    NarrowString name = section;
    name.TrimLeft();
    name.TrimRight();
    if (c != ']' || !name.EqualsNoCase(NarrowString("Header")))
    {
        // The character read last goes back first, then the text before it, so whoever reads next
        // finds the input as it was on entry. The result keeps its default kind, which sets this
        // case apart from NoGame.
        input.Unget(c);
        input.UngetText(section);
        return result;
    }
    GameFileReader& reader = input.Reader();
    Node root = Node::NewRoot();
    result.kind = OldFormatResult::Game;
    result.root = root;
    if (root.IsNull())
    {
        result.kind = OldFormatResult::NoGame;
        return result;
    }
    NarrowString line;
    input.ReadLine(line, MaxLineLength);  // the rest of the "[Header]" line
    bool more = input.ReadLine(line, MaxLineLength);
    // The header ends at the next line that begins with '['. That line is kept in line, because it
    // may already be the "[Data]" the loop below looks for.
    while (more && !line.StartsWith("["))
    {
        ReadUgfHeaderLine(input, root, line);
        more = input.ReadLine(line, MaxLineLength);
    }
    while (more && !StartsWithNoCase(line, "[Data]"))
        more = input.ReadLine(line, MaxLineLength);
    // Without a data section the game is still returned, with its header fields and no moves.
    if (!more)
        return result;
    Node previous = root;
    while (input.ReadLine(line, MaxLineLength) && !line.StartsWith("["))
    {
        std::vector<NarrowString> fields = SplitFields(line, ',', 4);
        const NarrowString f1 = Field(fields, 0);
        // Lines whose first field is not exactly two letters from 'A' to 'S' are passed over
        // silently.
        if (f1.Length() != 2 || f1[0] < 'A' || f1[0] > 'S' || f1[1] < 'A' || f1[1] > 'S')
            continue;
        const int column = f1[0] - 'A' + 1;
        // Rows count down from the top of the actual board: on size 9, "CC" is column 3, row 7,
        // while "JA" is column 10 and is reported below.
        const int row = reader.boardSize - (f1[1] - 'A');
        if (column > reader.boardSize || row < 1)
        {
            input.Problem(ReadProblemText::OldMoveOffBoard);
            // previous stays as it is, so the next good move follows the last good one.
            continue;
        }
        Node child = previous.NewChild(true);
        if (child.IsNull())
            break;
        // The colour comes from the line and not from the turn, so two moves of one colour in a
        // row are kept. Anything but "W" is Black.
        child.SetMove(MakeMove(MakePoint(column, row), Field(fields, 1).StartsWith("W") ? WHITE : BLACK), false);
        previous = child;
    }
    return result;
}

OldFormatResult ReadOro2000(RecordInput& input)
{
    OldFormatResult result;
    // Peeking leaves the input untouched when the text is something else, and the default result
    // is returned.
    NarrowString head;
    input.Peek(6, head);
    if (!(head == "ro2000"))
        return result;
    GameFileReader& reader = input.Reader();
    NarrowString line;
    input.ReadLine(line, MaxLineLength);
    // Gives the next line that is not empty, or an empty text at the end of the input, which sets
    // no field and ends the move loop. The fields are known by their order alone, so no call may
    // be added, dropped or moved. The text also stays in line, where the move loop reads it.
    auto next = [&]() {
        input.SkipLineEnds();
        if (!input.ReadLine(line, MaxLineLength))
            line.Clear();
        return line;
    };
    Node root = Node::NewRoot();
    if (root.IsNull())
    {
        result.kind = OldFormatResult::NoGame;
        return result;
    }
    result.kind = OldFormatResult::Game;
    result.root = root;

    int size = next().ParseInt();
    if (size < 1 || size > MAX_BOARD_SIZE)
    {
        input.Problem(ReadProblemText::BoardSize);
        size = MAX_BOARD_SIZE;
    }
    root.SetRootIntField(Prop::SZ, size);
    // Must be set to the corrected size; the handicap stones and the range test of the moves use
    // the same value.
    reader.boardSize = size;
    // White's line comes first in the file. Its first word is the name and the second the rank;
    // further words are ignored.
    for (int number : {Prop::PW, Prop::PB})
    {
        std::vector<NarrowString> words = SplitWords(next());
        SetText(input, root, number, Field(words, 0));
        SetText(input, root, number == Prop::PW ? Prop::WR : Prop::BR, Field(words, 1));
    }
    SetText(input, root, Prop::SO, next());
    int handicap = next().ParseInt();
    if (handicap < 0 || handicap > 9)
    {
        input.Problem(ReadProblemText::Handicap);
        handicap = 0;
    }
    if (handicap != 0)
    {
        root.SetRootIntField(Prop::HA, handicap);
        root.PlaceHandicapStones(size, handicap);
    }
    // This line is not used, but it has to be read to reach the komi; the same holds for the two
    // other bare calls below.
    next();
    int komi = next().ParseInt();
    if (komi < -1000 || komi > 1000)
    {
        input.Problem(ReadProblemText::Komi);
        komi = 0;
    }
    // The file gives whole points and the half point is added here, in sixteenths: 6 becomes 6.5 *
    // 16 = 104. Zero stays zero and does not become a half point.
    root.SetRootIntField(Prop::KM, komi != 0 ? static_cast<int>((komi + 0.5) * 16) : 0);
    NarrowString date = next();
    if (date.Length() > 8)
        date.Delete(8, date.Length() - 8);
    // The later dash goes in first, so that it does not shift the place of the earlier one:
    // YYYYMMDD becomes YYYYMM-DD and then YYYY-MM-DD. A text of six characters gets one dash, and
    // one of four none.
    if (date.Length() > 6)
        date.Insert(6, '-');
    if (date.Length() > 4)
        date.Insert(4, '-');
    SetText(input, root, Prop::DT, date);
    next();
    static const struct
    {
        const char* text;
        const char* result;
    } results[] = {
        {"Black loses on time", "W+T"},
        {"Black wins by resignation", "B+R"},
        {"White loses on time", "B+T"},
        {"White wins by resignation", "W+R"},
    };
    // A known sentence is replaced by its short form, where a loss on time is a win for the other
    // side. Any other text is stored as it stands.
    NarrowString outcome = next();
    for (const auto& entry : results)
        if (outcome.StartsWith(entry.text))
            outcome = entry.result;
    SetText(input, root, Prop::RE, outcome);
    next();
    Node previous = root;
    while (next().StartsWith("PM"))
    {
        // Stays a pass unless the line has exactly nine characters and names a point on the board,
        // so an unreadable point still keeps its place in the sequence.
        int point = PASS_MOVE;
        int colour = line.Length() >= 5 && line[4] == 'B' ? BLACK : WHITE;
        if (line.Length() == 9)
        {
            // The letters count from 'B': 'B' is 1 and 'D' is 3, while 'A' gives 0 and falls
            // outside the board. The row is not turned over as in ReadUgf.
            int column = line[5] - 'A';
            int row = line[6] - 'A';
            if (column >= 1 && column <= size && row >= 1 && row <= size)
                point = MakePoint(column, row);
        }
        Node child = previous.NewChild(true);
        if (child.IsNull())
            break;
        child.SetMove(MakeMove(point, colour), false);
        previous = child;
    }
    // Such a file holds one game.
    while (input.Get() >= 0)
    {
    }
    return result;
}

OldFormatResult ReadDollarProblem(RecordInput& input)
{
    OldFormatResult result;
    NarrowString head;
    input.Peek(2, head);
    if (!(head == " P"))
        return result;
    // From here on the text counts as a '$' problem, so an early return reports NoGame instead of
    // the default kind.
    result.kind = OldFormatResult::NoGame;
    // Takes the blank alone; the 'P' stays and becomes the first character of the title.
    input.Get();
    NarrowString title;
    ReadDollarLine(input, title);
    NarrowString setup;
    ReadDollarLine(input, setup);

    std::vector<int> black, white, ko, triangles;
    // Blanks left at the end would look like an incomplete group to the loop below and reject the
    // problem.
    setup.TrimRight();
    // Each group is a type character and two letters, as in "ADD?EEKFF": a black stone, a white
    // stone and a ko point. One bad or incomplete group rejects the whole problem.
    for (int i = 0; i < setup.Length(); i += 3)
    {
        if (i + 2 >= setup.Length())
            return result;
        const char type = setup[i];
        const int p = DollarPoint(setup[i + 1], setup[i + 2]);
        if (p == NO_MOVE)
            return result;
        switch (type)
        {
        case 'A': black.push_back(p); break;
        case '?': white.push_back(p); break;
        case 'K': ko.push_back(p); break;
        case '[':
            triangles.push_back(p);
            // A triangle group, "[DD]", has four characters where the loop steps by three.
            ++i;  // the closing ']'
            break;
        default:
            return result;
        }
    }
    // A problem needs stones of both colours. The root is made only after this, when the whole
    // setup has been accepted.
    if (black.empty() || white.empty())
        return result;
    Node root = Node::NewRoot();
    if (root.IsNull())
        return result;
    root.SetRootIntField(Prop::SZ, MAX_BOARD_SIZE);
    SetText(input, root, Prop::N, title);
    // The entries refer to the vectors above without copying them, so the table must not outlive
    // them.
    const struct
    {
        int number;
        const std::vector<int>& points;
    } lists[] = {{Prop::AB, black}, {Prop::AW, white}, {Prop::IL, ko}, {Prop::TR, triangles}};
    for (const auto& list : lists)
        for (int p : list.points)
            AddPoint(root, list.number, p);
    // Set before the solutions are read: if one of them breaks off, the position and the solutions
    // read so far are still returned.
    result.kind = OldFormatResult::Game;
    result.root = root;

    for (;;)
    {
        int c = input.Get();
        if (c < 0)
            break;
        if (c == '$' || c == '"')
        {
            // These characters end the problem and are left for whoever reads on.
            input.Unget(c);
            break;
        }
        if (c == ' ' || c == '\t' || IsLineEnd(c))
            continue;
        if (c != 'A' && c != '?')
        {
            // Notes between solution lines are skipped up to their line end; the solutions
            // after them still belong to the problem.
            while (c >= 0 && !IsLineEnd(c) && c != '$' && c != '"')
                c = input.Get();
            // The character that stopped the skipping is looked at again by the loop: a line end
            // is passed over there, '$' or '"' ends the problem.
            input.Unget(c);
            continue;
        }
        if (!ReadDollarSolution(input, root, c == 'A' ? BLACK : WHITE))
            break;
    }
    return result;
}
