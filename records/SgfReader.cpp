// The SGF reader: scanning for games, the tree parser, identifiers and values.
#include "records/SgfReader.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "board/Point.h"
#include "foundation/CodePageConvert.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Options.h"
#include "records/OldFormats.h"
#include "records/PropertyValues.h"
#include "records/RecordInput.h"
#include "records/SgfWriter.h"

namespace {

constexpr int MsgBoardTooLarge = 521;
constexpr int MsgRectangularBoard = 522;

// Shown at most once per ReadGameFile call; process-wide like the reader's other settings.
bool g_warnLargeBoard = false;
bool g_warnRectangularBoard = false;

// Capitals kept of an unknown identifier; real ones are far shorter.
constexpr int MaxUnknownIdentLength = 32;

bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return IsUpper(c) || IsLower(c); }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool IsSpaceBetween(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || IsLineEnd(c); }

// What receives the values that follow an identifier.
struct Receiver
{
    enum Kind
    {
        None,
        Move,
        Resign,
        Sequence,
        RootField,
        Object,
    };
    Kind kind = None;
    int colour = 0;
    int number = 0;
    Property* object = nullptr;
    // The object belongs to a node (added, or found there when the identifier was read).
    bool placed = false;
    // A rejected object of a kind that keeps no more values.
    bool dropping = false;
};

// Removes from every node of the tree the moves and the points of point and label lists
// that lie off a board of the size; a list that loses all its points goes with them. True
// when anything was removed.
bool DropPointsOffBoard(Node root, int size)
{
    auto offBoard = [size](int p) { return !IsSpecialMove(p) && !IsOnBoardOfSize(p, size); };
    bool dropped = false;
    NodeWalk walk(root, false);
    for (Node node; walk.Next(node);)
    {
        if (node.HasMove() && offBoard(MovePoint(node.GetMove())))
        {
            node.ClearNodeWordProp(Prop::AllMoves);
            dropped = true;
        }
        if (!node.HasPropertyList())
            continue;
        std::vector<Property*> emptied;
        for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
        {
            if (auto* list = dynamic_cast<ListProperty*>(*it))
            {
                CellList kept;
                bool any = false;
                for (uint32_t p : list->Points())
                {
                    if (offBoard(static_cast<int>(p)))
                        any = true;
                    else
                        kept.Append(p);
                }
                if (!any)
                    continue;
                dropped = true;
                list->SetPoints(kept);
                if (kept.IsEmpty())
                    emptied.push_back(list);
            }
            else if (auto* labels = dynamic_cast<TextListProperty*>(*it))
            {
                std::vector<int> off;
                for (int i = 0; i < labels->Count(); ++i)
                    if (offBoard(labels->PointAt(i)))
                        off.push_back(labels->PointAt(i));
                if (off.empty())
                    continue;
                dropped = true;
                for (int p : off)
                    labels->RemoveLabel(p);
                if (labels->Count() == 0)
                    emptied.push_back(labels);
            }
        }
        if (!emptied.empty())
            node.RemovePropertyObjects(emptied);
    }
    return dropped;
}

// Games of other types (GM other than 1) are skipped.
bool IsGameOfGo(Node root)
{
    return root.GetRootIntField(Prop::GM) == 1;
}

// True when text is well-formed UTF-8 that holds at least one multi-byte sequence: such bytes
// are almost never meant as ISO 8859-1 text.
bool IsMultiByteUtf8(const NarrowString& text)
{
    bool multiByte = false;
    const int n = text.Length();
    for (int i = 0; i < n;)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        int more;
        unsigned low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        }
        else
            return false;
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k)
        {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
                return false;
        }
        multiByte = true;
        i += more + 1;
    }
    return multiByte;
}

class SgfParser
{
public:
    SgfParser(RecordInput& input, GameReadObserver* observer, bool warnings)
        : m_input(input), m_reader(input.Reader()), m_observer(observer), m_warnings(warnings)
    {
        m_lineBreakStyle = GetOption(Opt::LineBreakStyle);
        m_largestSize = m_reader.boardSize;
        if (m_input.IsTranscoded())
        {
            // The game's texts are UTF-8 now, and it is stamped so.
            m_reader.codePage = 65001;
            m_input.NoteTextReadAsUtf8();
        }
        m_value.Reserve(5000);
    }

    // Reads from just after a '(' to the matching ')' or the end; the root, or null.
    Node ParseTree();
    // The warnings of the game are held until it is known to be kept: shown, or dropped for
    // a game that is skipped.
    void ReleaseWarnings(bool show);

private:
    // A new last child of parent.
    Node NewChild(Node parent);
    void ReadIdent(int first, Node node);
    void ReadValue(Node& node);
    void StoreValue(Node& node);
    void StoreObjectValue(Node node);
    void ApplySetting(int number, const NarrowString& text);
    void SetBoardSize(int size);
    void ReleaseReceiver();
    void Warn(bool& flag, int stringId);

    RecordInput& m_input;
    GameFileReader& m_reader;
    GameReadObserver* m_observer;
    bool m_warnings;
    int m_lineBreakStyle = 0;
    // The largest board size points of this game were read for.
    int m_largestSize = 0;
    Receiver m_receiver;
    NarrowString m_value;
    // The code page m_value is read in.
    int m_valueCodePage = 28591;
    struct HeldWarning
    {
        bool* flag;
        int stringId;
    };
    std::vector<HeldWarning> m_heldWarnings;
    // Where the value being stored starts, for messages.
    int m_valueLine = 0;
    int m_valueColumn = 0;
    // The root of the game being read: a game whose ')' went missing takes the next games in
    // as variations, and their root properties reach it without a walk up the tree.
    Node m_root;
    // The variation last added by NewChild to each parent that has more than one child, by
    // the parent's handle.
    std::unordered_map<uint32_t, Node> m_lastChildren;
};

void SgfParser::Warn(bool& flag, int stringId)
{
    if (!flag || !m_warnings || !m_observer)
        return;
    flag = false;
    m_heldWarnings.push_back({&flag, stringId});
}

void SgfParser::ReleaseWarnings(bool show)
{
    for (const HeldWarning& warning : m_heldWarnings)
    {
        if (show)
            m_observer->ShowMessage(warning.stringId, MessageWarningIcon);
        else
            *warning.flag = true; // the next game may still need it
    }
    m_heldWarnings.clear();
}

void SgfParser::ReleaseReceiver()
{
    if (m_receiver.kind == Receiver::Object && !m_receiver.placed)
        delete m_receiver.object;
    m_receiver = Receiver();
}

Node SgfParser::ParseTree()
{
    // Variations nest without limit: each open '(' keeps the node it branches from here,
    // not on the call stack.
    std::vector<Node> open;
    Node root;
    Node current;
    // Inside a run of characters that mean nothing in a game tree: the run is skipped and
    // reported once, at its start.
    bool skipping = false;
    for (;;)
    {
        const int line = m_input.Line();
        const int column = m_input.Column();
        int c = m_input.Get();
        if (c < 0)
        {
            m_input.Problem(ReadProblemText::UnclosedGame);
            break;
        }
        const bool meaningful = IsUpper(c) || c == '(' || c == ')' || c == ';' || c == '[';
        if (!meaningful)
        {
            if (!skipping && !IsSpaceBetween(c))
            {
                skipping = true;
                m_input.Problem(line, column, ReadProblemText::SkippedText);
            }
            continue;
        }
        skipping = false;
        if (IsUpper(c))
        {
            if (!current.IsNull())
                ReadIdent(c, current);
            continue;
        }
        if (c == '(')
        {
            ReleaseReceiver();
            open.push_back(current);
            continue;
        }
        if (c == ')')
        {
            ReleaseReceiver();
            if (open.empty())
                break;
            current = open.back();
            open.pop_back();
            continue;
        }
        if (c == ';')
        {
            ReleaseReceiver();
            if (!current.IsNull())
                current = NewChild(current);
            else if (root.IsNull())
                current = root = m_root = Node::NewRoot();
            else
            {
                // "((;a)(;b))": a second tree at the top; its nodes join the first root.
                m_input.Problem(ReadProblemText::SecondTree);
                current = NewChild(root);
            }
            if (current.IsNull())
            {
                m_input.Problem(ReadProblemText::NoMemory);
                break;
            }
            continue;
        }
        if (c == '[')
        {
            if (current.IsNull())
            {
                // A value before any node: read and dropped.
                ReleaseReceiver();
            }
            ReadValue(current);
        }
    }
    ReleaseReceiver();
    // Points read before SZ made the board smaller would be refused when the saved game is
    // read again: they go now, so that the game reads back as it was kept.
    if (!root.IsNull() && m_reader.boardSize < m_largestSize && DropPointsOffBoard(root, m_reader.boardSize))
        m_input.Problem(ReadProblemText::PointsOutsideSize);
    return root;
}

Node SgfParser::NewChild(Node parent)
{
    // A node's children are found by walking its list of children: the one that was added
    // last is kept, so that a node with thousands of variations is read in linear time.
    if (parent.FirstChild().IsNull())
        return parent.NewChild(true);
    Node child;
    auto last = m_lastChildren.find(parent.Handle());
    if (last != m_lastChildren.end() && last->second.NextSibling().IsNull())
        child = last->second.InsertNextSibling();
    else
        child = parent.NewChild(true);
    if (!child.IsNull())
        m_lastChildren[parent.Handle()] = child;
    return child;
}

void SgfParser::ReadIdent(int first, Node node)
{
    ReleaseReceiver();
    // Long names of older versions ("AddBlack") keep their capitals and digits: "AB".
    char shortForm[3] = {static_cast<char>(first), 0, 0};
    int shortLength = 1;
    NarrowString full;
    full += static_cast<char>(first);
    // An identifier the registry does not know is written back as read, every capital of it:
    // "MULTIGOGM" stays "MULTIGOGM", an old "Komi" becomes "K".
    NarrowString capitals;
    capitals += static_cast<char>(first);
    int c = m_input.Get();
    while (IsLetter(c) || IsDigit(c))
    {
        if ((IsUpper(c) || IsDigit(c)) && shortLength < 2)
        {
            shortForm[shortLength++] = static_cast<char>(c);
            capitals += static_cast<char>(c);
        }
        else if (IsUpper(c) && capitals.Length() < MaxUnknownIdentLength)
            capitals += static_cast<char>(c);
        if (full.Length() < 64)
            full += static_cast<char>(c);
        c = m_input.Get();
    }
    while (IsSpaceBetween(c))
        c = m_input.Get();
    m_input.Unget(c);
    if (c != '[')
        return;

    int number = PropertyFromIdent(shortForm[0], shortForm[1]);
    Receiver& r = m_receiver;
    switch (number)
    {
    case 0:
    {
        if (!m_reader.unknownIdentifiers.IsEmpty())
            m_reader.unknownIdentifiers += ' ';
        m_reader.unknownIdentifiers += full;
        auto* unknown = new UnknownProperty(Prop::Unknown);
        unknown->SetIdentifier(capitals);
        r.kind = Receiver::Object;
        r.number = Prop::Unknown;
        r.object = unknown;
        return;
    }
    case Prop::B:
    case Prop::W:
        r.kind = Receiver::Move;
        r.colour = number == Prop::B ? BLACK : WHITE;
        r.number = number;
        return;
    case Prop::RB:
    case Prop::RW:
        r.kind = Receiver::Resign;
        r.colour = number == Prop::RB ? BLACK : WHITE;
        r.number = number;
        return;
    case Prop::S:
        r.kind = Receiver::Sequence;
        r.number = number;
        return;
    default:
        break;
    }
    if (PropertyFlags(number) & PropFlag::NeverWritten)
    {
        // The fields the program keeps for itself and never saves (the game's place in its
        // file, its move count): a file's value for them is ignored.
        r.kind = Receiver::None;
        r.number = number;
        return;
    }
    r.number = number;
    if (node.IsRoot() && Node::IsRootFixedField(number))
    {
        r.kind = Receiver::RootField;
        return;
    }
    uint32_t flags = PropertyFlags(number);
    if (flags & PropFlag::FF1Markup)
        m_reader.formatOneMarkup = true;
    if (flags & (PropFlag::Territory | PropFlag::Setup | PropFlag::Markup))
    {
        // Repeated AB or MA properties of one node add up.
        if (Property* existing = node.FindProp(number); existing && existing->Number() == number)
        {
            r.kind = Receiver::Object;
            r.object = existing;
            r.placed = true;
            return;
        }
    }
    if (Property* object = Property::Create(number))
    {
        r.kind = Receiver::Object;
        r.object = object;
    }
}

void SgfParser::ReadValue(Node& node)
{
    m_value.Clear();
    const Receiver::Kind kind = m_receiver.kind;
    const uint32_t flags = m_receiver.number > 0 ? PropertyFlags(m_receiver.number) : 0;
    const bool dropBreaks = kind == Receiver::None || kind == Receiver::Move || kind == Receiver::Resign ||
                            kind == Receiver::Sequence || m_receiver.dropping;
    const int startLine = m_valueLine = m_input.Line();
    const int startColumn = m_valueColumn = m_input.Column();
    bool lastWasBreak = false;
    bool tooLong = false;
    bool closed = false;
    auto append = [&](char c) {
        if (m_value.Length() >= MaxValueLength)
        {
            tooLong = true;
            return;
        }
        // The string's own growth is a few thousand bytes at a time, which would copy a long
        // value over and over: the reader doubles its buffer instead.
        if (m_value.Length() == m_value.Capacity())
            m_value.Reserve(std::min(std::max(2 * m_value.Capacity(), 256), MaxValueLength));
        m_value += c;
    };
    // Programs that write these code pages leave the second byte of a character as it is,
    // even a '\' or ']'; this program escapes those bytes like any other. A second-byte '\'
    // followed by '\' is this program's escape; followed by ']' it is read as the end of the
    // value, unless the game was written here.
    const int codePage = m_reader.codePage;
    const bool writtenHere = m_reader.application.StartsWith(ApplicationName());
    for (;;)
    {
        int c = m_input.Get();
        if (c < 0)
            break;
        if (IsDoubleByteLead(codePage, c))
        {
            int second = m_input.Get();
            if (second == '\\')
            {
                int next = m_input.Get();
                if (next == '\\' || (next == ']' && writtenHere))
                    second = next;
                else
                    m_input.Unget(next);
            }
            if (IsDoubleByteSecond(second))
            {
                append(static_cast<char>(c));
                append(static_cast<char>(second));
                lastWasBreak = false;
                continue;
            }
            m_input.Unget(second);
        }
        if (c == ']')
        {
            closed = true;
            break;
        }
        if (c == '\\')
        {
            c = m_input.Get();
            if (c < 0)
                break;
            if (IsLineEnd(c))
            {
                // A soft line break: dropped, with the other half of a CR LF or LF CR pair.
                int next = m_input.Get();
                if (!(IsLineEnd(next) && next != c))
                    m_input.Unget(next);
                continue;
            }
            // Escaped or not, white space other than line breaks is a blank: a value read
            // from a file written by this program reads the same again.
            if (c == '\t' || c == '\v' || c == '\f')
                c = ' ';
            append(static_cast<char>(c));
            lastWasBreak = false;
            continue;
        }
        if (IsLineEnd(c))
        {
            int next = m_input.Get();
            if (!(IsLineEnd(next) && next != c))
                m_input.Unget(next);
            const bool followsBreak = lastWasBreak;
            lastWasBreak = true;
            if (dropBreaks)
                continue;
            const bool endsWithBlank = m_value.Length() > 0 && m_value[m_value.Length() - 1] == ' ';
            if (flags & PropFlag::SimpleText)
            {
                if (!endsWithBlank)
                    append(' ');
                continue;
            }
            if (m_lineBreakStyle == 2 && !followsBreak)
            {
                if (!endsWithBlank)
                    append(' ');
                continue;
            }
            if (m_lineBreakStyle == 1 && endsWithBlank)
                continue;
            if (flags & PropFlag::MultiLine)
            {
                append('\r');
                append('\n');
            }
            continue;
        }
        lastWasBreak = false;
        if (c == '\t' || c == '\v' || c == '\f')
            c = ' ';
        append(static_cast<char>(c));
    }
    if (!closed)
        m_input.Problem(startLine, startColumn, ReadProblemText::UnclosedValue);
    if (tooLong)
        m_input.Problem(startLine, startColumn, ReadProblemText::LongValue);
    if (node.IsNull())
        return;
    m_valueCodePage = m_input.TextCodePage(m_value);
    StoreValue(node);
}

void SgfParser::StoreValue(Node& node)
{
    Receiver& r = m_receiver;
    switch (r.kind)
    {
    case Receiver::None:
        return;
    case Receiver::Move:
    {
        int p = m_value.EqualsNoCase(NarrowString("pass")) ? PASS_MOVE : TextToPoint(m_value, m_reader.boardSize);
        if (p == PASS_MOVE || p == RESIGN_MOVE || IsOnBoardOfSize(p, m_reader.boardSize))
            node.SetMove(MakeMove(p, r.colour), false);
        else
            m_input.Problem(m_valueLine, m_valueColumn, ReadProblemText::MoveOffBoard);
        return;
    }
    case Receiver::Resign:
        node.SetMove(MakeMove(RESIGN_MOVE, r.colour), false);
        return;
    case Receiver::Sequence:
    {
        int position = 0;
        int colour = BLACK;
        bool first = true;
        while (position < m_value.Length())
        {
            int p = TextToPoint(m_value, m_reader.boardSize, &position);
            if (p == NO_MOVE)
            {
                position += 2;
                continue;
            }
            Node target = node;
            if (!first)
            {
                target = node.NewChild(true);
                if (target.IsNull())
                    return;
            }
            target.SetMove(MakeMove(p, colour), false);
            node = target;
            first = false;
            colour = Opponent(colour);
        }
        return;
    }
    case Receiver::RootField:
        if (r.number == Prop::SZ && m_value.Find(':') >= 0)
            Warn(g_warnRectangularBoard, MsgRectangularBoard);
        node.SetRootFieldFromFileText(r.number, m_value, m_valueCodePage);
        if (r.number == Prop::SZ)
        {
            // The field keeps the size as written where it fits its eight bits.
            int size = m_value.ParseInt();
            if (size < 1 || size > 52)
                node.SetRootIntField(Prop::SZ, 19);
        }
        ApplySetting(r.number, m_value);
        return;
    case Receiver::Object:
        StoreObjectValue(node);
        return;
    }
}

void SgfParser::StoreObjectValue(Node node)
{
    Receiver& r = m_receiver;
    if (r.dropping)
        return;
    Property* object = r.object;
    const uint32_t flags = object->Flags();
    if (object->ValueFromText(m_value, m_reader.formatVersion, m_reader.boardSize, m_valueCodePage))
    {
        // An empty list that would not be saved (AW[]) says nothing: it is kept only once a
        // value of it names a point.
        if (!r.placed && !(flags & PropFlag::WriteEmpty))
            if (auto* list = dynamic_cast<ListProperty*>(object); list && list->Points().IsEmpty())
                return;
        if ((flags & PropFlag::RootOnly) && !node.IsRoot() && r.number != Prop::Unknown)
        {
            // A root property below the root goes to the root, unless the root has it.
            Node root = m_root;
            if (r.placed)
                return;
            if (Node::IsRootFixedField(r.number))
            {
                if (!root.HasRootField(r.number))
                {
                    root.SetRootFieldFromFileText(r.number, m_value, m_valueCodePage);
                    ApplySetting(r.number, m_value);
                }
                return;
            }
            if (root.FindProp(r.number) == nullptr && root.AddProp(object))
            {
                r.placed = true;
                ApplySetting(r.number, m_value);
            }
            return;
        }
        if (!r.placed)
        {
            if (node.AddProp(object))
                r.placed = true;
            else
            {
                r.dropping = true;
                return;
            }
        }
        ApplySetting(r.number, m_value);
        return;
    }
    if (r.number == Prop::SZ && m_value.Find(':') >= 0)
        Warn(g_warnRectangularBoard, MsgRectangularBoard);
    if (dynamic_cast<ListProperty*>(object) || dynamic_cast<TextListProperty*>(object))
        return;
    // Any other object takes no more values of this property.
    if (!r.placed)
    {
        delete object;
        r.object = nullptr;
        r.placed = true;
    }
    r.dropping = true;
}

void SgfParser::ApplySetting(int number, const NarrowString& text)
{
    switch (number)
    {
    case Prop::FF:
    {
        int version = text.ParseInt();
        m_reader.formatVersion = version >= 1 && version <= 4 ? version : 4;
        break;
    }
    case Prop::CA:
    {
        WideString name(text, 28591);
        name.TrimLeft();
        name.TrimRight();
        // An empty CA names no charset: the texts are read as in a game without one, so that
        // the game reads the same once saved (where an empty CA is not written).
        if (name.IsEmpty())
            break;
        m_reader.charset = text;
        m_reader.codePage = CharsetToCodePage(name);
        // A UTF-16 file reaches the reader as UTF-8, whatever charset it names.
        if (m_input.IsTranscoded())
            m_reader.codePage = 65001;
        else if (m_reader.codePage == 0 && GetCodePageConverter() != nullptr)
            m_input.Problem(ReadProblemText::UnknownCharset);
        break;
    }
    case Prop::AP:
        m_reader.application = text;
        break;
    case Prop::SZ:
        SetBoardSize(text.ParseInt());
        break;
    default:
        break;
    }
}

void SgfParser::SetBoardSize(int size)
{
    if (size > MAX_BOARD_SIZE)
    {
        Warn(g_warnLargeBoard, MsgBoardTooLarge);
        size = MAX_BOARD_SIZE;
    }
    if (size < 1)
    {
        m_input.Problem(ReadProblemText::BoardSize);
        size = MAX_BOARD_SIZE;
    }
    m_reader.boardSize = size;
    m_largestSize = std::max(m_largestSize, size);
}

// Whether the root holds any game information (fixed fields or objects).
bool HasGameInfo(Node node)
{
    if (node.IsRoot())
    {
        for (int number : Node::RootFieldOrder)
        {
            if ((PropertyFlags(number) & PropFlag::GameInfo) && number != Prop::NM && node.HasRootField(number))
                return true;
        }
    }
    if (!node.HasPropertyList())
        return false;
    for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
        if ((*it)->Flags() & PropFlag::GameInfo)
            return true;
    return false;
}

// Game information that stands in the single child of an empty root moves up to the root.
void LiftGameInfo(Node root)
{
    if (HasGameInfo(root) || root.NumChildren() != 1)
        return;
    Node child = root.FirstChild();
    if (!child.HasPropertyList())
        return;
    std::vector<Property*> moved;
    for (PropertyList::Iterator it(child.GetPropertyList()); it; it.Next())
        if ((*it)->Flags() & PropFlag::GameInfo)
            moved.push_back(*it);
    if (moved.empty())
        return;
    for (Property* object : moved)
    {
        const int number = object->Number();
        if (Node::IsRootFixedField(number))
        {
            if (auto* text = dynamic_cast<TextProperty*>(object))
                root.SetRootTextField(number, text->Text());
            else if (auto* value = dynamic_cast<IntProperty*>(object))
                root.SetRootIntField(number, value->Value());
        }
        else
            root.AddProp(object->Clone());
    }
    child.RemovePropertyObjects(moved);
}

void NoteStreamError(RecordInput& input)
{
    // Whatever the damage made of the text before it, the damage itself is always told.
    if (input.Reader().HasReadError())
        input.ProblemKept(ReadProblemText::DamagedFile);
}

class GameScanner
{
public:
    GameScanner(RecordInput& input, GameReadObserver* observer, bool warnings)
        : m_input(input), m_observer(observer), m_warnings(warnings)
    {
    }

    // Reads the next game into games; true when a root was appended and the read goes on.
    bool ReadOneGame(CellList& games, bool& legacy, NarrowString* textBefore);

private:
    // Reads one game in the format its first character chooses. Null and found false at
    // the end of the input.
    Node ReadGame(CellList& games, NarrowString* textBefore, bool& ended, bool& ishiDone);
    // At the end of a file that gave no game and no other problem: nodes written without a
    // game tree around them are why.
    void NoteStrayNodes(const CellList& games);

    RecordInput& m_input;
    GameReadObserver* m_observer;
    bool m_warnings;
    bool m_sawTree = false;
    // The first ';' met outside a game tree (line 0: none). Text before a game may hold
    // semicolons of its own, so it only counts when the file gives nothing else.
    int m_strayNodeLine = 0;
    int m_strayNodeColumn = 0;
};

void GameScanner::NoteStrayNodes(const CellList& games)
{
    if (m_strayNodeLine > 0 && !m_sawTree && games.IsEmpty() && m_input.ProblemCount() == 0)
        m_input.Problem(m_strayNodeLine, m_strayNodeColumn, ReadProblemText::NodeOutsideTree);
}

Node GameScanner::ReadGame(CellList& games, NarrowString* textBefore, bool& ended, bool& ishiDone)
{
    GameFileReader& reader = m_input.Reader();
    NarrowString skipped;
    for (;;)
    {
        int c = m_input.Get();
        if (c < 0)
        {
            ended = true;
            return Node();
        }
        OldFormatResult result;
        if (c == '(')
        {
            if (textBefore)
                *textBefore = skipped;
            m_sawTree = true;
            const int line = m_input.Line();
            const int column = std::max(1, m_input.Column() - 1);
            const int problemsBefore = m_input.ProblemCount();
            SgfParser parser(m_input, m_observer, m_warnings);
            Node root = parser.ParseTree();
            parser.ReleaseWarnings(root.IsNull() || IsGameOfGo(root));
            // "()" gives nothing to keep; unless the parser said why already, the user hears it.
            if (root.IsNull() && m_input.ProblemCount() == problemsBefore)
                m_input.Problem(line, column, ReadProblemText::EmptyTree);
            return root;
        }
        if (c == '$')
            result = ReadDollarProblem(m_input);
        else if (c == '[')
            result = ReadUgf(m_input);
        else if (c == 'O')
            result = ReadOro2000(m_input);
        else if (IsLetter(c) && reader.tryIshiPress)
        {
            m_input.Unget(c);
            if (IsIshiPress(m_input))
            {
                ReadIshiPress(m_input, games, m_observer);
                ishiDone = true;
                return Node();
            }
            reader.tryIshiPress = false;
            c = m_input.Get();
        }
        if (result.kind == OldFormatResult::Game)
            return result.root;
        if (result.kind == OldFormatResult::NotMine)
        {
            if (c == ';' && m_strayNodeLine == 0)
            {
                m_strayNodeLine = m_input.Line();
                m_strayNodeColumn = std::max(1, m_input.Column() - 1);
            }
            if (textBefore && skipped.Length() < MaxTextBeforeLength)
                skipped += static_cast<char>(c);
        }
    }
}

bool GameScanner::ReadOneGame(CellList& games, bool& legacy, NarrowString* textBefore)
{
    GameFileReader& reader = m_input.Reader();
    for (;;)
    {
        reader.formatVersion = 4;
        reader.boardSize = 19;
        reader.charset.Clear();
        reader.codePage = GetOption(Opt::DefaultEncoding);
        bool ended = false;
        bool ishiDone = false;
        m_input.StartGameTexts();
        const int problemsBefore = m_input.ProblemCount();
        Node root = ReadGame(games, textBefore, ended, ishiDone);
        textBefore = nullptr;
        if (reader.formatOneMarkup)
            legacy = true;
        if (ended)
            NoteStrayNodes(games);
        if (ended || ishiDone)
            return false;
        if (root.IsNull())
            continue;
        if (!IsGameOfGo(root))
        {
            // Skipped without a word: what its content would have said goes too.
            m_input.DropProblemsFrom(problemsBefore);
            root.DeleteTree();
            continue;
        }
        LiftGameInfo(root);
        m_input.StampCharset(root);
        games.Append(root.Handle());
        return !reader.IsCancelled();
    }
}

} // namespace

// --- RecordInput

// A game that names no charset gets the one its texts were read in, so that it is saved in it
// again. A UTF-16 file was read as UTF-8 whatever it names.
void RecordInput::StampCharset(Node root)
{
    // A CA of blanks names no charset and is not kept.
    bool kept = false;
    if (WideString named; root.GetRootFieldText(Prop::CA, named))
    {
        named.TrimLeft();
        named.TrimRight();
        kept = !named.IsEmpty();
        if (!kept)
            root.SetRootTextField(Prop::CA, WideString());
    }
    int readIn = m_textReadAsUtf8 ? 65001 : GetOption(Opt::DefaultEncoding);
    bool stamp = m_reader.charset.IsEmpty() || IsTranscoded();
    // A charset named where the root does not keep it (its name did not read, or it came in a
    // later node): the game gets the one its texts were read in, an unknown one's being UTF-8.
    if (!stamp && !kept)
    {
        readIn = m_reader.codePage == 0 ? 65001 : m_reader.codePage;
        stamp = true;
    }
    if (readIn != 28591 && stamp)
    {
        WideString name;
        if (GetCodePageName(readIn, name))
            root.SetRootTextField(Prop::CA, name);
    }
}

int RecordInput::TextCodePage(const NarrowString& text)
{
    if (!m_reader.charset.IsEmpty() || m_reader.codePage != 28591 || !IsMultiByteUtf8(text))
        return m_reader.codePage;
    m_textReadAsUtf8 = true;
    return 65001;
}

int RecordInput::NextUtf16Unit()
{
    const int a = m_reader.GetChar();
    if (a < 0)
        return -1;
    const int b = m_reader.GetChar();
    if (b < 0)
        return -1;
    return m_utf16 == Utf16::LittleEndian ? a | (b << 8) : (a << 8) | b;
}

int RecordInput::NextByte()
{
    if (m_aheadAt < m_ahead.size())
        return m_ahead[m_aheadAt++];
    m_ahead.clear();
    m_aheadAt = 0;
    if (m_utf16 == Utf16::Unknown)
    {
        m_utf16 = Utf16::No;
        const int first = m_reader.GetChar();
        if (first != 0xFF && first != 0xFE)
            return first;
        const int second = m_reader.GetChar();
        if (first == 0xFF && second == 0xFE)
            m_utf16 = Utf16::LittleEndian;
        else if (first == 0xFE && second == 0xFF)
            m_utf16 = Utf16::BigEndian;
        else
        {
            if (second >= 0)
                m_ahead.push_back(second);
            return first;
        }
    }
    if (m_utf16 == Utf16::No)
        return m_reader.GetChar();
    // A text saved as UTF-16 (Windows editors call it "Unicode"): each character is given out
    // as its UTF-8 bytes; a broken surrogate pair becomes U+FFFD.
    int unit = NextUtf16Unit();
    if (unit < 0)
        return -1;
    uint32_t code = static_cast<uint32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        const int low = NextUtf16Unit();
        code = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
    }
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        code = 0xFFFD;
    if (code < 0x80)
        return static_cast<int>(code);
    if (code < 0x800)
    {
        m_ahead.push_back(0x80 | (code & 0x3F));
        return 0xC0 | static_cast<int>(code >> 6);
    }
    if (code < 0x10000)
    {
        m_ahead.push_back(0x80 | ((code >> 6) & 0x3F));
        m_ahead.push_back(0x80 | (code & 0x3F));
        return 0xE0 | static_cast<int>(code >> 12);
    }
    m_ahead.push_back(0x80 | ((code >> 12) & 0x3F));
    m_ahead.push_back(0x80 | ((code >> 6) & 0x3F));
    m_ahead.push_back(0x80 | (code & 0x3F));
    return 0xF0 | static_cast<int>(code >> 18);
}

int RecordInput::Get()
{
    int c;
    if (!m_pending.empty())
    {
        c = m_pending.back();
        m_pending.pop_back();
    }
    else
        c = NextByte();
    if (c == '\n')
    {
        ++m_line;
        m_column = 1;
    }
    else if (c >= 0)
        ++m_column;
    return c;
}

void RecordInput::Unget(int c)
{
    if (c < 0)
        return;
    m_pending.push_back(c);
    if (c == '\n')
    {
        --m_line;
        m_column = 1;
    }
    else if (m_column > 1)
        --m_column;
}

void RecordInput::UngetText(const NarrowString& text)
{
    for (int i = text.Length() - 1; i >= 0; --i)
        Unget(static_cast<unsigned char>(text[i]));
}

void RecordInput::Peek(int n, NarrowString& out)
{
    out.Clear();
    for (int i = 0; i < n; ++i)
    {
        int c = Get();
        if (c < 0)
            break;
        out += static_cast<char>(c);
    }
    UngetText(out);
}

void RecordInput::Problem(int line, int column, int textId)
{
    Problem(line, column, WideString(textId));
}

void RecordInput::Problem(int line, int column, const WideString& text)
{
    if (m_report)
        m_report->Add(line, column, text);
}

void RecordInput::ProblemKept(int textId)
{
    if (m_report)
        m_report->Add(m_line, m_column, WideString(textId), true);
}

bool RecordInput::ReadLine(NarrowString& line, int maxLength)
{
    line.Clear();
    int c = Get();
    if (c < 0)
        return false;
    while (c >= 0 && !IsLineEnd(c))
    {
        if (line.Length() < maxLength)
            line += static_cast<char>(c);
        c = Get();
    }
    return true;
}

void RecordInput::SkipLineEnds()
{
    int c = Get();
    while (IsLineEnd(c))
        c = Get();
    Unget(c);
}

// --- ReadReport

void ReadReport::Add(int line, int column, const WideString& text, bool keepAlways)
{
    ++m_count;
    if (keepAlways || static_cast<int>(m_problems.size()) < MaxKept)
        m_problems.push_back({line, column, text});
}

void ReadReport::DropFrom(int count)
{
    if (count < 0 || count >= m_count)
        return;
    m_count = count;
    if (static_cast<int>(m_problems.size()) > count)
        m_problems.resize(count);
}

void ReadReport::Clear()
{
    m_problems.clear();
    m_count = 0;
}

WideString ReadReport::Summary(const WideString& fileName) const
{
    WideString text;
    if (m_problems.empty())
        return text;
    // Damaged data explains whatever the reader made of the bytes before it: it leads.
    const WideString damaged(ReadProblemText::DamagedFile);
    auto lead = std::find_if(m_problems.begin(), m_problems.end(),
                             [&damaged](const ReadProblem& problem) { return problem.text == damaged; });
    const ReadProblem& first = lead != m_problems.end() ? *lead : m_problems.front();
    text = WideString(ReadProblemText::Summary);
    text.FillPlaceholder(u'^', fileName);
    text.FillPlaceholder(u'^', first.line);
    text.FillPlaceholder(u'^', first.column);
    text.FillPlaceholder(u'^', first.text);
    if (m_count == 2)
        text += WideString(ReadProblemText::OneMore);
    else if (m_count > 2)
    {
        WideString more = WideString(ReadProblemText::MoreProblems);
        more.FillPlaceholder(u'^', m_count - 1);
        text += more;
    }
    return text;
}

// --- Entry points

void ReadGameFile(GameFileReader& reader, CellList& games, bool& legacy, NarrowString* textBefore,
                  bool showWarnings, GameReadObserver* observer, ReadReport* report)
{
    if (!reader.IsOpen())
        return;
    games.Clear();
    legacy = false;
    if (observer)
        reader.SetProgress(observer);
    if (showWarnings)
    {
        g_warnLargeBoard = true;
        g_warnRectangularBoard = true;
    }
    ReadReport localReport;
    ReadReport& problems = report ? *report : localReport;
    problems.Clear();
    RecordInput input(reader, &problems);
    GameScanner scanner(input, observer, showWarnings);
    bool more = scanner.ReadOneGame(games, legacy, textBefore);
    while (more)
    {
        if (observer)
        {
            observer->AddGameRead();
            if (observer->IsStopRequested())
                break;
        }
        more = scanner.ReadOneGame(games, legacy, nullptr);
    }
    NoteStreamError(input);
    if (observer && !problems.IsEmpty())
        observer->ShowMessageText(problems.Summary(reader.GetFileName()), MessageWarningIcon);
}

void ReadGamesFromText(const char* text, CellList& games, ReadReport* report)
{
    GameFileReader reader(text);
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, false, nullptr, report);
}
