// MarkPointCmd: what a click (or one step of a drag) in a marking mode writes into the
// current node: setup stones, board marks, territory and dead-stone marks.
#include <iterator>
#include <memory>
#include <optional>

#include "board/GoBoard.h"
#include "commands/MarkupCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/BoardRegion.h"
#include "records/GameContest.h"
#include "records/PropertyValues.h"

namespace {

bool IsPointListMark(int number)
{
    return (PropertyFlags(number) & (PropFlag::Territory | PropFlag::Markup)) != 0;
}

bool IsSetup(int number)
{
    return number == Prop::AB || number == Prop::AW;
}

ListProperty* FindList(PropertyList& list, int number)
{
    return dynamic_cast<ListProperty*>(list.Find(number));
}

// The connected part of set through start.
PointSet ConnectedPart(const GoBoard& board, const PointSet& set, int start)
{
    return BoardRegion(board, start, [&](int q) { return set.Contains(q); });
}

// The stones of every block that has a stone in dead.
PointSet DeadBlocks(const GoBoard& board, const PointSet& dead)
{
    PointSet stones;
    for (PointSetIterator it(dead); it.NotDone(); ++it)
        if (board.IsOnBoard(*it) && board.IsOccupied(*it) && !stones.Contains(*it))
            board.AddStonesToSet(*it, stones);
    return stones;
}

// The empty region through start and the colour whose living stones alone border it; 0 when
// the border holds living stones of both colours or of none.
int FindOwnedRegion(const GoBoard& board, int start, const PointSet& deadStones, PointSet& region)
{
    int borderColours = 0;
    region = BoardRegion(board, start, [&](int q) {
        if (!board.IsOccupied(q))
            return true;
        if (!deadStones.Contains(q))
            borderColours |= board.GetColour(q);
        return false;
    });
    return borderColours == BLACK || borderColours == WHITE ? borderColours : EMPTY;
}

void AppendPoints(CellList& list, const PointSet& set)
{
    for (PointSetIterator it(set); it.NotDone(); ++it)
        list.Append(static_cast<uint32_t>(*it));
}

// The points a click in the score mode changes, and the property they go into. A click in a
// moyo, unsettled or ko area clears the connected part of that area (no points, number
// unchanged); on a stone it toggles the block between dead and alive and gives its stones to
// the owner; on an empty region it gives the region to the colour that surrounds it, or to
// the other colour when that one has it already. False, with nothing changed, for a region
// nobody surrounds. In the count of a server game (serverCount) a click names a dead block
// and nothing else: a block shown dead stays so, and a click off the stones changes nothing.
bool CollectScoreEdit(Node node, const GoBoard& board, int point, int& number, CellList& points, bool serverCount)
{
    if (serverCount && !board.IsOccupied(point))
        return false;
    bool clearedArea = false;
    for (int kind = Prop::TY; kind <= Prop::TP; ++kind)
    {
        PointSet area;
        if (node.GetPointSetProp(kind, area) && area.Contains(point))
        {
            area.Subtract(ConnectedPart(board, area, point));
            node.SetPointSetProp(kind, area);
            clearedArea = true;
        }
    }
    if (clearedArea)
        return true;
    PointSet dead;
    node.GetPointSetProp(Prop::DS, dead);
    if (board.IsOccupied(point))
    {
        PointSet block;
        board.AddStonesToSet(point, block);
        const int colour = board.GetColour(point);
        // One stone stands for a dead block. A block listed stone by stone (as files may hold
        // it) comes back to life as a whole.
        const bool wasDead = block.Overlaps(dead);
        const bool dies = !wasDead || serverCount;
        if (!dies)
            dead.Subtract(block);
        else if (!wasDead)
            dead.Add(board.AnchorQuiet(point));
        node.SetPointSetProp(Prop::DS, dead);
        number = PropertyForColor(Prop::TB, dies ? Opponent(colour) : colour);
        board.GetStones(point, points);
        return true;
    }
    PointSet region;
    const int owner = FindOwnedRegion(board, point, DeadBlocks(board, dead), region);
    if (owner == EMPTY)
        return false;
    number = PropertyForColor(Prop::TB, owner);
    PointSet owned;
    if (node.GetPointSetProp(number, owned) && owned.Contains(region.First()))
        number = PropertyTwin(number);
    AppendPoints(points, region);
    return true;
}

} // namespace

int MouseModeProperty(int mode)
{
    static constexpr int Properties[] = {
        0, 0, Prop::AB, Prop::AW, Prop::LB, Prop::TR, Prop::MA, Prop::RG, Prop::SQ, Prop::CR,
        Prop::DS, Prop::TB, Prop::TW, Prop::TY, Prop::TZ, Prop::DD, Prop::SL, 61, Prop::TK,
    };
    if (mode < 0 || mode >= static_cast<int>(std::size(Properties)))
        return 0;
    return Properties[mode];
}

void RemoveMarkPoint(PropertyList& list, int keptNumber, int number, int point)
{
    if (number == keptNumber)
        return;
    ListProperty* marks = FindList(list, number);
    if (!marks)
        return;
    if (marks->Points().Remove(static_cast<uint32_t>(point)) && marks->Points().IsEmpty())
        list.Delete(marks);
}

MarkPointCmd::MarkPointCmd(UserInterface* ui, int point, int second, bool add, bool alternate,
                           bool block, bool alt, bool rectangle, int markProperty)
    : Command(ui, CmdFlag::None),
      m_point(point),
      m_second(second),
      m_add(add),
      m_alternate(alternate),
      m_block(block),
      m_alt(alt),
      m_rectangle(rectangle),
      m_markProperty(markProperty)
{
}

bool MarkPointCmd::GetName(NarrowString& out)
{
    out = "MarkPointCmd";
    return true;
}

int MarkPointCmd::MarkProperty()
{
    int number = m_markProperty ? m_markProperty : MouseModeProperty(m_owner->GetMouseMode());
    if (number == Prop::TK)
        return m_alternate ? Prop::KW : Prop::KB;
    if (!m_alternate)
        return number;
    if (number == Prop::TZ)
        return Prop::TC;
    if (number == Prop::CR)
        return Prop::TP;
    return PropertyTwin(number);
}

bool MarkPointCmd::AddsMark()
{
    const int number = MarkProperty();
    if (number == 0 || number == Prop::LB)
        return true;
    const GoBoard& board = m_owner->DisplayBoard();
    const bool onBoard = board.IsOnBoard(m_point);
    if (onBoard && ((number == Prop::AB && board.GetColour(m_point) == BLACK)
                    || (number == Prop::AW && board.GetColour(m_point) == WHITE)))
        return false;
    Node node = m_owner->GetCurrentGame();
    auto* marks = node ? dynamic_cast<ListProperty*>(node.FindProp(number)) : nullptr;
    if (!marks || !IsPointListMark(number))
        return true;
    return !marks->Points().Includes(static_cast<uint32_t>(m_point));
}

bool MarkPointCmd::Perform()
{
    int number = MarkProperty();
    Node current = m_owner->GetCurrentGame();
    GameContest& record = m_owner->Record();
    const GoBoard& board = record.GetBoard();
    if (!current || !board.IsOnBoard(m_point))
        return false;

    if (number == Prop::LB)
    {
        WideString text;
        if (auto* labels = dynamic_cast<TextListProperty*>(current.FindProp(Prop::LB)))
            labels->GetLabel(m_point, text);
        SetOption(Opt::ShowProperties, 1);
        SetOption(Opt::ShowLabels, 1);
        m_owner->EditLabel(m_point, text, false);
        return true;
    }

    GameChangeGuard guard(current);
    if (number == 0)
        return true;

    Node node = current;
    const bool setup = IsSetup(number);
    const bool deadEdit = number == Prop::DS;
    if (!setup)
    {
        SetOption((PropertyFlags(number) & PropFlag::Territory) ? Opt::ShowTerritory : Opt::ShowMarks, 1);
        SetOption(Opt::ShowProperties, 1);
    }

    // In the count of the user's server game a click on a group sends it to the server as
    // dead, the program's guess as much as any other group.
    ServerLink* server = deadEdit && m_owner->GetPlayMode() == 2 ? m_owner->GetServerGame() : nullptr;
    // The points to change, all read from the board of the current node.
    CellList points;
    if (deadEdit)
    {
        if (!CollectScoreEdit(node, board, m_point, number, points, server != nullptr))
            return false;
    }
    else if (m_block && !setup && board.IsOccupied(m_point))
        board.GetStones(m_point, points);
    else if (!m_rectangle)
        points.Append(static_cast<uint32_t>(m_point));
    else
        for (RectIterator it(m_second, m_point); it.NotDone(); it.Next())
            if (board.IsOnBoard(it.Current()))
                points.Append(static_cast<uint32_t>(it.Current()));

    bool removeStone = false;
    if (setup)
    {
        const int colour = number == Prop::AB ? BLACK : WHITE;
        removeStone = board.IsOccupied(m_point) && (board.GetColour(m_point) == colour || !m_add);
        // Stones never go into a move node: they get a node of their own after it.
        if (node.HasMove())
            node = node.HasChild() ? node.FirstChild().InsertParent() : node.NewChild(false);
    }

    // The round trip leaves no trace in the history, the clock or the games list; a new setup
    // node that the record ends on is followed once when the guard closes.
    std::optional<GameRecordSyncGuard> sync(std::in_place, record, false, true);
    // The node is edited while it is not executed, so its undo takes back what it now holds.
    record.GoToNode(node.Parent(), false, -1);

    PropertyList& list = node.GetPropertyList();
    std::unique_ptr<Property> created;
    auto* marks = FindList(list, number);
    if (!marks)
    {
        created.reset(Property::Create(number));
        marks = dynamic_cast<ListProperty*>(created.get());
        if (!marks)
        {
            record.GoToNode(current, false, -1);
            return false;
        }
    }
    CellList& markPoints = marks->Points();
    if (!m_add && !deadEdit)
    {
        const bool removed = markPoints.RemoveAll(points);
        if (!removed && removeStone)
        {
            ListProperty* cleared = FindList(list, Prop::AE);
            if (!cleared)
            {
                cleared = dynamic_cast<ListProperty*>(Property::Create(Prop::AE));
                if (cleared && !node.AddProp(cleared))
                {
                    delete cleared;
                    cleared = nullptr;
                }
            }
            if (cleared)
                cleared->Points().AddIfAbsent(static_cast<uint32_t>(m_point));
        }
    }
    else
    {
        for (uint32_t p : points)
            markPoints.AddIfAbsent(p);
        if (setup)
            RemoveMarkPoint(list, number, Prop::AE, m_point);
    }

    // A point never carries both colours of a mark.
    const int twin = PropertyTwin(number);
    for (uint32_t p : points)
        RemoveMarkPoint(list, number, twin, static_cast<int>(p));
    if ((PropertyFlags(number) & PropFlag::ExclusiveMark) && GetOption(Opt::EnforceUniqueMarkups))
        for (uint32_t p : points)
            for (int other = Prop::SL; other <= Prop::CR; ++other)
                RemoveMarkPoint(list, number, other, static_cast<int>(p));
    if (number == Prop::TB || number == Prop::TW)
        for (int other = Prop::TY; other <= Prop::TP; ++other)
            RemoveMarkPoint(list, number, other, m_point);

    // A list the click emptied leaves the node: an empty mark list would still count as
    // markup of the node and be written as an empty value.
    if (markPoints.IsEmpty())
    {
        if (!created)
            list.Delete(marks);
    }
    else if (created && node.AddProp(created.get()))
        created.release();

    record.GoToNode(node, false, -1);
    // A block that died or came back to life changes the territory around it, not only its
    // own points: the count is made again from the dead stones. A click on an empty region
    // is the user's own choice of owner and stays as it is.
    if (deadEdit && board.IsOccupied(m_point))
    {
        record.UpdateTerritory(false, false);
        // In a server game's count the click is the user's word on this group: the server
        // removes it now; the groups the count only guessed and nobody clicked wait for Done.
        if (server)
            server->SendDeadGroup(node, m_point);
    }
    sync.reset();
    m_owner->SetFileModified(true);
    m_owner->StoreCountedScore();
    return true;
}
