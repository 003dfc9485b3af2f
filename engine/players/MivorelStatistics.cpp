// The engine's result record and how it writes itself into the game tree.
#include "engine/players/MivorelStatistics.h"

#include "board/GoBoard.h"
#include "engine/tactics/MotiveTable.h"
#include "foundation/CellList.h"
#include "foundation/Options.h"
#include "foundation/StringBase.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// The figure flags of the variation beside a computer move.
constexpr int FigureFlags = 0x4000;

// Passes the reason through DescribeEvaluatedMove; both the MO text and the candidate labels come
// through here, so they describe a reason in the same way.
WideString ReasonText(const MoveReason& reason)
{
    WideString text;
    DescribeEvaluatedMove(reason, text, true);
    return text;
}

// A new property object of the class the registry keeps for number.
template <class T>
std::unique_ptr<T> CreateProperty(int number)
{
    std::unique_ptr<Property> created(Property::Create(number));
    T* typed = dynamic_cast<T*>(created.get());
    // Covers both a null from Create and an object of another class. In the second case created
    // still owns the object and deletes it on return.
    if (typed == nullptr)
        return nullptr;
    // Ownership moves only after the cast has succeeded. Without the release, two unique_ptrs
    // would delete the same object.
    created.release();
    return std::unique_ptr<T>(typed);
}

// Adds property to node in place of any of its number; false when the node refused it.
bool ReplaceProp(Node node, std::unique_ptr<Property> property)
{
    // The old property goes first, so a refusal by AddProp leaves the node with neither the old
    // nor the new one.
    node.DeleteProp(property->Number());
    if (!node.AddProp(property.get()))
        return false;
    // Once AddProp succeeds the node owns the object; until then the unique_ptr deletes it on the
    // failing path.
    property.release();
    return true;
}

}  // namespace

SearchStatistics* MivorelStatistics::Clone() const
{
    return new MivorelStatistics(*this);
}

std::unique_ptr<ResultWriter> MivorelStatistics::CloneWriter() const
{
    return std::make_unique<MivorelStatistics>(*this);
}

void MivorelStatistics::Reset(int flags)
{
    // Only bit 0 matters: Reset(0) empties the candidates, Reset(1) keeps them. Everything else in
    // the record stays as it is; Clear is the full reset.
    if ((flags & 1) == 0)
        m_candidates.Clear();
}

void MivorelStatistics::Clear()
{
    SearchStatistics::Clear();
    m_mainReason = MoveReason();
    m_candidates.Clear();
    m_value = 0;
    m_lineLength = 0;
    m_areaSet.Clear();
    m_recordingNode = Node();
    m_settings = SearchSettings();
}

void MivorelStatistics::SetPrincipalLine(const CellList& moves)
{
    // MovePoint drops any colour from the move words, so WriteFigure has to give the colours back
    // by alternating from the side to play. Of a list of 40 moves the first 30 are kept; an empty
    // list gives length 0.
    m_lineLength = 0;
    for (CellListIterator it(moves); it && m_lineLength < MAX_LINE; it.Next())
        m_line[m_lineLength++] = MovePoint(*it);
}

Node MivorelStatistics::WriteToNode(Node node, bool asMove, GoBoard& board)
{
    if (node.IsNull())
        return Node();
    // The value and the main motive go to the node itself before asMove is looked at, so a
    // computer move keeps them even when no figure is written and null is returned.
    if (SaveScore())
        node.SetIntProp(Prop::V, m_value);
    if (SaveMainMotive() && m_mainReason.Motive() != motive::NullMotive)
        node.SetTextProp(Prop::MO, ReasonText(m_mainReason));

    Node target = node;
    if (asMove)
    {
        if (!SaveTerritory() || node.Parent().IsNull())
            return Node();
        target = WriteFigure(node, board);
        if (target.IsNull())
            return Node();
    }
    else
    {
        // Only the analysis path writes the counters here; for a computer move WriteFigure puts
        // them on the figure node instead.
        SearchStatistics::WriteToNode(node);
    }
    // For a computer move the labels depend on SaveAllMotives alone; an analysis also gets them
    // when ShowMoves is on.
    if (m_candidates.Count() > 0 && (SaveAllMotives() || (!asMove && ShowMoves())))
        WriteLabels(target);
    return target;
}

Node MivorelStatistics::WriteFigure(Node node, const GoBoard& board) const
{
    // The figure is a child of the move's parent and so a sibling of the move. WriteToNode has
    // already ruled out a null parent.
    const Node figure = node.Parent().NewChild(false);
    if (figure.IsNull())
        return Node();
    WideString caption(u"Move ");
    caption.AppendInt(node.GetMoveNumber(true, true));
    if (std::unique_ptr<IntTextProperty> fg = CreateProperty<IntTextProperty>(Prop::FG))
    {
        fg->SetValue(FigureFlags);
        fg->SetText(caption);
        ReplaceProp(figure, std::move(fg));
    }
    figure.SetIntProp(Prop::MN, 1);
    figure.SetIntProp(Prop::PM, 1);

    const int toPlay = board.GetToPlay();
    int colour = toPlay;
    Node last = figure;
    // Each point becomes a child of the one before, with colours alternating: with Black to play,
    // points 0, 1, 2 are Black, White, Black. The figure node takes none of these moves. A refused
    // child ends the line early but keeps what was written.
    for (int i = 0; i < m_lineLength; ++i)
    {
        const Node next = last.NewChild(true);
        if (next.IsNull())
            break;
        next.SetMove(MakeMove(m_line[i], colour), true);
        colour = Opponent(colour);
        last = next;
    }
    if (figure.GetMoveColor() != toPlay)
        figure.SetIntProp(Prop::PL, toPlay);

    SearchStatistics::WriteToNode(figure);
    figure.SetIntProp(Prop::V, m_value);
    return figure;
}

void MivorelStatistics::WriteLabels(Node node) const
{
    std::unique_ptr<TextListProperty> labels = CreateProperty<TextListProperty>(Prop::LB);
    if (!labels)
        return;
    // The letter advances only after a label is set, so skipped candidates leave no gap: a board
    // point, a pass and another board point are labelled A and B.
    char16_t letter = u'A';
    for (int i = 0; i < m_candidates.Count(); ++i)
    {
        const uint32_t move = m_candidates.Move(i);
        const int point = MovePoint(move);
        // Passes and the other special moves take no letter.
        if (point < 1 || point > MAX_POINT)
            continue;
        WideString text;
        text += letter;
        text += u": ";
        text += ReasonText(m_candidates.Reason(i));
        text += MoveColour(move) == BLACK ? u"(B)" : u"(W)";
        labels->SetLabel(point, text);
        letter = NextLabelLetter(letter);
    }
    ReplaceProp(node, std::move(labels));
}
