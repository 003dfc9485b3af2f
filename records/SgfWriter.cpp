// The SGF writer: game trees, nodes, properties and line layout.
#include "records/SgfWriter.h"

#include <exception>
#include <vector>

#include "board/Point.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/PropertyValues.h"
#include "resources/ProgramVersion.h"

namespace {

// Tested only after a whole property or sequence point has gone out, so a line can run past it. At
// length 60, C with a ten-character value adds 10 + 1 + 2 and reaches 73; the break then follows
// the closing bracket.
constexpr int MaxLineLength = 72;
constexpr int Utf8CodePage = 65001;

// Writes one game tree to a stream that is already configured: formatVersion, boardSize and
// codePage are read from m_out while nodes are turned into text, so WriteGames settles them before
// it builds this object. WriteGameTree places the parentheses and passes nodes to WriteNode or,
// for runs of moves, to WriteSequence.
class SgfWriter
{
public:
    SgfWriter(GameFileReader& writer, bool useSequences) : m_out(writer), m_useSequences(useSequences)
    {
        m_value.Reserve(5000);
    }

    void WriteGameTree(Node top);

private:
    void WriteNode(Node node);
    // Writes the chain of plain moves from node as one S value; the node after it.
    Node WriteSequence(Node node);
    bool SequenceApplies(Node node) const;
    // object is the list property behind the value; it is null for moves and root fields, which
    // are known by number alone.
    void WriteProperty(int number, const NarrowString& value, const Property* object);
    // Counts the character it writes. Code that writes to m_out directly has to add to lineLength
    // itself, or lines break too late.
    void Put(char c)
    {
        m_out.PutChar(c);
        ++m_out.lineLength;
    }
    void NewLine();
    static Node NextWritten(Node node);

    GameFileReader& m_out;
    bool m_useSequences;
    // One buffer reused for the values of all nodes, so a value must be written before the next
    // one is built.
    NarrowString m_value;
};

// A node that an S value can replace without loss: it holds a move and nothing else. A root has
// its own fields to write, and a node with a next sibling starts a variation that needs its own
// parenthesis, so neither qualifies.
bool IsPlainMoveNode(Node node)
{
    return !node.IsRoot() && !node.HasPropertyList() && node.HasMove() && !IsSpecialMoveWord(node.GetMove()) &&
           node.NextSibling().IsNull();
}

// Accepts a null node, so that a chain can be followed past its last move without a separate test.
bool IsPlainMoveOf(Node node, int colour)
{
    return !node.IsNull() && IsPlainMoveNode(node) && MoveColour(node.GetMove()) == colour;
}

// Does nothing at the start of a line, so callers can ask for a fresh line freely without
// producing empty ones.
void SgfWriter::NewLine()
{
    if (m_out.lineLength > 0)
    {
        m_out.PutString("\r\n");
        m_out.lineLength = 0;
    }
}

// The node itself or the first of its next siblings that is to be written.
Node SgfWriter::NextWritten(Node node)
{
    while (!node.IsNull() && node.HasProp(Prop::DontSave))
        node = node.NextSibling();
    return node;
}

// Walks the tree with an explicit stack. A root with children A and B gives (;root(;A)(;B)): A is
// opened while B waits in after, B follows when A closes, and the null entry put in at the start
// closes the root's own parenthesis. Siblings of top are not written.
void SgfWriter::WriteGameTree(Node top)
{
    if (top.IsNull() || top.HasProp(Prop::DontSave))
        return;
    // Each open '(' keeps the variation to write after it closes; deep trees need no deep
    // call stack.
    std::vector<Node> after{Node()};
    Node start = top;
    for (;;)
    {
        NewLine();
        Put('(');
        Node current = start;
        // The first node needs no test, because start has already passed the DontSave check. The
        // loop then stays inside one parenthesis as long as there is exactly one child and it is
        // to be written.
        do
        {
            Put(';');
            if (m_useSequences && SequenceApplies(current))
                current = WriteSequence(current);
            else
            {
                WriteNode(current);
                current = current.FirstChild();
            }
        } while (!current.IsNull() && current.NextSibling().IsNull() && !current.HasProp(Prop::DontSave));

        Node variation = NextWritten(current);
        // Null at the end of a line of play and also when all the children are marked DontSave;
        // both simply close the tree.
        if (!variation.IsNull())
        {
            // One entry is pushed for each parenthesis opened here, even a null one, so that the
            // closing loop writes as many ')' as there were '('.
            after.push_back(NextWritten(variation.NextSibling()));
            start = variation;
            continue;
        }
        // Close this tree and every enclosing one that has nothing more to write.
        for (;;)
        {
            Put(')');
            Node next = after.back();
            after.pop_back();
            if (!next.IsNull())
            {
                // Replaces the entry just popped, since the next variation opens a parenthesis of
                // its own on the same level.
                after.push_back(NextWritten(next.NextSibling()));
                start = next;
                break;
            }
            // The stack runs empty only when the parenthesis of top has been closed.
            if (after.empty())
                return;
        }
    }
}

// An S value carries points without colours, so a sequence has to start with black and alternate.
// At least two moves are asked for; a single move is written as an ordinary property.
bool SgfWriter::SequenceApplies(Node node) const
{
    return IsPlainMoveOf(node, BLACK) && IsPlainMoveOf(node.FirstChild(), WHITE);
}

Node SgfWriter::WriteSequence(Node node)
{
    m_out.PutString("S[");
    m_out.lineLength += 2;
    NarrowString letters;
    int colour = BLACK;
    // Ends at the first node that is not a plain move of the expected colour. Two black moves in a
    // row, for example, end the value after the first, and the second is left to the caller.
    while (IsPlainMoveOf(node, colour))
    {
        SetPointSgfText(MovePoint(node.GetMove()), m_out.formatVersion, letters);
        m_out.PutString(letters);
        m_out.lineLength += letters.Length();
        // The break falls between two points of the value, not inside one.
        if (m_out.lineLength >= MaxLineLength)
            NewLine();
        node = node.FirstChild();
        colour = Opponent(colour);
    }
    Put(']');
    return node;
}

void SgfWriter::WriteNode(Node node)
{
    try
    {
        if (node.HasPropertyList())
        {
            bool ordered = node.IsRoot();
            // Game information can also stand in a later node; its list is then put in order like
            // a root's. For a root the answer is known and the loop does not run.
            for (PropertyList::Iterator it(node.GetPropertyList()); it && !ordered; it.Next())
                ordered = ((*it)->Flags() & PropFlag::GameInfo) != 0;
            // Reorders the node's own list, so the new order remains in the game after the save.
            if (ordered)
                node.GetPropertyList().OrderRootProperties();
        }
        if (node.HasMove())
        {
            const uint32_t move = node.GetMove();
            const int p = MovePoint(move);
            const bool black = MoveColour(move) == BLACK;
            int number = black ? Prop::B : Prop::W;
            // A resignation has its own property for each colour, although it is stored as a move
            // with a special point.
            if (p == RESIGN_MOVE)
                number = black ? Prop::RB : Prop::RW;
            m_value.Clear();
            AppendPointFileText(m_value, p, m_out.formatVersion, m_out.boardSize);
            WriteProperty(number, m_value, nullptr);
        }
        if (node.IsRoot())
        {
            for (int number : Node::RootFieldOrder)
            {
                if (!ShouldWriteProperty(m_out, number))
                    continue;
                // A charset name is plain ASCII; written as Latin-1 it reads back as it was,
                // whatever code page the rest of the game uses.
                const int codePage = number == Prop::CA ? 28591 : m_out.codePage;
                // Root fields with an empty text are left out. List properties further down are
                // not tested for this, so one without text still goes out as its identifier and
                // [].
                if (node.WriteRootField(number, m_value, m_out.formatVersion, m_out.boardSize, codePage) &&
                    !m_value.IsEmpty())
                    WriteProperty(number, m_value, nullptr);
            }
        }
        if (node.HasPropertyList())
        {
            for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
            {
                const Property* object = *it;
                if (ShouldWriteProperty(m_out, object->Number()) &&
                    object->ValueToText(m_value, m_out.formatVersion, m_out.boardSize, m_out.codePage))
                    WriteProperty(object->Number(), m_value, object);
            }
        }
        if (node.IsRoot())
            NewLine();
    }
    catch (const std::exception&)
    {
        MIVOREL_REPORT_FAILURE(false, "WriteNode");
    }
}

// Writes the value exactly as given, between one pair of brackets. Escaping, and the inner
// brackets of a property with several values, must already be in the text.
void SgfWriter::WriteProperty(int number, const NarrowString& value, const Property* object)
{
    if (PropertyFlags(number) & PropFlag::NewLine)
        NewLine();
    char id[2] = {0, 0};
    const char* idText = id;
    int idLength = 0;
    if (const auto* unknown = number == Prop::Unknown ? dynamic_cast<const UnknownProperty*>(object) : nullptr)
    {
        // An unknown identifier goes out as it was read, however long.
        idText = unknown->Identifier().Data();
        idLength = unknown->Identifier().Length();
    }
    else
    {
        // For an unknown number the identifier can only come from the object, as the number does
        // not tell one such property from another.
        if (number == Prop::Unknown && object)
            object->GetId(id);
        else if (number == Prop::SQ && m_out.formatVersion < 4)
        {
            id[0] = 'S';
            id[1] = 'C';
        }
        else
            PropertyIdent(number, id);
        // The array has no room for a terminating zero, so the length is worked out here: {'B', 0}
        // gives 1 and {'S', 'C'} gives 2. PutBytes needs it for the same reason.
        idLength = id[0] == 0 ? 0 : id[1] == 0 ? 1 : 2;
    }
    m_out.PutBytes(idText, idLength);
    m_out.PutChar('[');
    m_out.PutString(value);
    m_out.PutChar(']');
    m_out.lineLength += value.Length() + idLength + 2;
    if (m_out.lineLength >= MaxLineLength)
        NewLine();
}


// Whether the game holds something that its older version cannot say: a view that is not one
// rectangle (versions 1 to 3 write a view as its two corners) or, for version 3, a property
// that came later.
bool NeedsVersionFour(Node root, int version, int size)
{
    // Mirrors the version 3 filter of ShouldWriteProperty: a property dropped there makes the game
    // need version 4 here. Properties that are never written do not count, since a newer version
    // would not save them either. For versions 1 and 2 only the view test below can decide.
    auto newer = [version](int number) {
        const uint32_t flags = PropertyFlags(number);
        return version == 3 && (flags & PropFlag::NotInFF3) && !(flags & PropFlag::NeverWritten);
    };
    for (int number : Node::RootFieldOrder)
        if (newer(number) && root.HasRootField(number))
            return true;
    NodeWalk walk(root, false, true);
    for (Node node; walk.Next(node);)
    {
        if (!node.HasPropertyList())
            continue;
        for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
        {
            const Property* object = *it;
            if (newer(object->Number()))
                return true;
            const auto* view = dynamic_cast<const ListProperty*>(object);
            if (!view || object->Number() != Prop::VW || view->Points().IsEmpty())
                continue;
            // The points are compared with their bounding rectangle by count. Three points in an L
            // shape span 2 by 2 cells, and 3 is not 4, so two corners could not describe them.
            PointRect rect;
            int onBoard = 0;
            for (uint32_t p : view->Points())
                if (IsOnBoardOfSize(static_cast<int>(p), size))
                {
                    rect.Include(static_cast<int>(p));
                    ++onBoard;
                }
            // The first test also covers a view with no point on the board: the count 0 differs
            // from the list's length, and the rectangle, which never received a point, is not
            // used.
            if (onBoard != view->Points().Length() ||
                onBoard != (rect.right - rect.left + 1) * (rect.bottom - rect.top + 1))
                return true;
        }
    }
    return false;
}

} // namespace

const char* ApplicationName() { return "Mivorel:"; }

NarrowString ApplicationText()
{
    NarrowString text(ApplicationName());
    text += ProgramVersionText();
    return text;
}

bool ShouldWriteProperty(const GameFileReader& writer, int number)
{
    const uint32_t flags = PropertyFlags(number);
    // Keep this in step with NeedsVersionFour, which raises a game to version 4 so that this line
    // does not drop its properties.
    if (writer.formatVersion == 3 && (flags & PropFlag::NotInFF3))
        return false;
    if (flags & PropFlag::NeverWritten)
        return false;
    if (number == Prop::Unknown && GetOption(Opt::SkipUnknownProps) != 0)
        return false;
    if (number == Prop::E && GetOption(Opt::SaveCapturedStones) == 0)
        return false;
    return true;
}

// The order matters: version, board size and encoding are settled and stored in the root first,
// because the tree writer reads them from the stream and writes the root's fields as it finds
// them. A null root counts as success and writes nothing.
bool WriteGames(GameFileReader& writer, Node root, int version, bool useSequences, bool writeApplication)
{
    if (root.IsNull())
        return true;
    try
    {
        if (writeApplication)
            root.SetRootTextField(Prop::AP, WideString(ApplicationText(), 28591));
        else
            root.ClearRootField(Prop::AP);
        // With version 0 and no FF in the root, the writer keeps the version it has, which in a
        // file of several games is the one used for the game before.
        if (version != 0)
            writer.formatVersion = version;
        else if (root.GetRootIntField(Prop::FF) != 0)
            writer.formatVersion = root.GetRootIntField(Prop::FF);
        if (writer.formatVersion < 1 || writer.formatVersion > 4)
            writer.formatVersion = 4;
        const int size = root.GetRootIntField(Prop::SZ);
        // A missing or impossible size falls back to the largest board.
        writer.boardSize = size >= 1 && size <= MAX_BOARD_SIZE ? size : MAX_BOARD_SIZE;
        // Saved in its own version, a game keeps everything it holds: an older game that has
        // gained what its version cannot say is saved as version 4.
        if (version == 0 && writer.formatVersion < 4 && NeedsVersionFour(root, writer.formatVersion, writer.boardSize))
            writer.formatVersion = 4;
        root.SetRootIntField(Prop::FF, writer.formatVersion);
        root.SetRootIntField(Prop::GM, 1);

        WideString charset;
        if (root.GetRootFieldText(Prop::CA, charset))
            writer.codePage = CharsetToCodePage(charset);
        else
            writer.codePage = 28591;
        // The text is searched for characters outside the code page only when the option is on and
        // the game is not UTF-8 already. CA is then changed along with the code page, so that the
        // file names the encoding it is written in.
        if (writer.codePage != Utf8CodePage && GetOption(Opt::SaveAsUTF8) != 0 &&
            root.SubtreeHasWideChars(writer.codePage))
        {
            writer.codePage = Utf8CodePage;
            WideString name;
            if (!GetCodePageName(Utf8CodePage, name))
                name = u"UTF-8";
            root.SetRootTextField(Prop::CA, name);
        }
        // CA is read again because the switch to UTF-8 may just have replaced it; without one the
        // charset is empty.
        writer.charset = NarrowString(root.GetRootFieldText(Prop::CA, charset) ? charset : WideString(), 28591);

        SgfWriter sgf(writer, useSequences);
        sgf.WriteGameTree(root);
        // Ends the last line if it is still open; the line end after it makes the empty line
        // between games. A root marked DontSave leaves only that empty line.
        if (writer.lineLength > 0)
        {
            writer.PutString("\r\n");
            writer.lineLength = 0;
        }
        writer.PutString("\r\n");
        return true;
    }
    catch (const std::exception&)
    {
        writer.SetFailed();
        MIVOREL_REPORT_FAILURE(false, "WriteGames");
        return false;
    }
}

namespace {

// Shared by both SaveGameFile forms. extras may be null; when given, it receives the reason for a
// failure, and the stream is told to leave write failures to the caller.
bool SaveGames(const WideString& path, const CellList& games, int version, bool useSequences,
               bool writeApplication, bool compressed, SaveGameFileExtras* extras)
{
    // The stream takes the bare name "STRING" for in-memory output; a file of that name in
    // the working folder must still be written.
    WideString name = path;
    if (name == u"STRING")
        name = u"./STRING";
    GameFileReader writer(name, GameFileStream::Write, false);
    if (extras)
        writer.LeaveWriteFailuresToCaller();
    if (!writer.IsOpen())
    {
        if (extras)
        {
            // A read-only folder is not told apart here: it comes back as CannotCreate.
            extras->failure = writer.IsReadOnly() ? SaveGameFileExtras::Failure::ReadOnly
                                                  : SaveGameFileExtras::Failure::CannotCreate;
            extras->errorCode = writer.GetWriteErrorCode();
        }
        else if (writer.IsReadOnly())
            MIVOREL_REPORT_FAILURE(false, "SaveGameFile: the file is read-only");
        else if (writer.IsFolderReadOnly())
            MIVOREL_REPORT_FAILURE(false, "SaveGameFile: the folder is read-only");
        else
            MIVOREL_REPORT_FAILURE(false, "SaveGameFile: the file cannot be created");
        return false;
    }
    // Compression has to be switched on before the first byte, including textBefore, is written.
    if (compressed && !writer.SetCompressed())
    {
        writer.SetFailed();
        writer.Close();
        if (extras)
            extras->failure = SaveGameFileExtras::Failure::WriteFailed;
        return false;
    }
    if (extras && extras->textBefore && !extras->textBefore->IsEmpty())
        writer.PutString(*extras->textBefore);
    bool written = true;
    bool first = true;
    for (uint32_t handle : games)
    {
        // With applicationOnFirstOnly, three games get true, false, false. False is more than
        // leaving the stamp out: WriteGames then removes an AP that the root already had.
        bool stamp = writeApplication && (first || !extras || !extras->applicationOnFirstOnly);
        first = false;
        if (!WriteGames(writer, Node(handle), version, useSequences, stamp))
        {
            written = false;
            break;
        }
        if (extras && extras->afterGame)
            extras->afterGame(extras->context);
    }
    // The mark must be set before Close, which otherwise would replace the old file with an
    // incomplete one.
    if (!written)
        writer.SetFailed();
    // Close stands first so that it runs even after a failed write; the other way round, the &&
    // would skip it.
    bool saved = writer.Close() && written;
    if (!saved && extras)
    {
        extras->failure = SaveGameFileExtras::Failure::WriteFailed;
        extras->errorCode = writer.GetWriteErrorCode();
    }
    return saved;
}

} // namespace

bool SaveGameFile(const WideString& path, const CellList& games, int version, bool useSequences,
                  bool writeApplication, bool compressed)
{
    return SaveGames(path, games, version, useSequences, writeApplication, compressed, nullptr);
}

bool SaveGameFile(const WideString& path, const CellList& games, int version, bool useSequences,
                  bool writeApplication, SaveGameFileExtras& extras)
{
    // Cleared first, so that a structure used for an earlier save does not carry its old failure
    // into this one.
    extras.failure = SaveGameFileExtras::Failure::None;
    extras.errorCode = 0;
    return SaveGames(path, games, version, useSequences, writeApplication, extras.compressed, &extras);
}

NarrowString WriteGamesToText(const CellList& games, int version, bool useSequences, bool writeApplication)
{
    // Here the bare name is wanted: it selects the in-memory output that SaveGames avoids by
    // adding the folder.
    GameFileReader writer(u"STRING", GameFileStream::Write, false);
    for (uint32_t handle : games)
        WriteGames(writer, Node(handle), version, useSequences, writeApplication);
    // The text is fetched only after the stream has been closed.
    writer.Close();
    return writer.GetOutputText();
}
