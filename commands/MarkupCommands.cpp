// The markup commands besides the click itself: the selection rectangle, deleting all marks,
// labels, and the board context menu's marks.
#include "commands/MarkupCommands.h"

#include <memory>

#include "board/GoBoard.h"
#include "commands/MarkupStoneSearch.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/PropertyValues.h"

namespace {

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// --- SelectRectCmd

SelectRectCmd::SelectRectCmd(UserInterface* ui, int first, int second, int property)
    : Command(ui, CmdFlag::None), m_first(first), m_second(second), m_property(property)
{
}

bool SelectRectCmd::Perform()
{
    Node node = m_owner->GetCurrentGame();
    const GoBoard& board = m_owner->DisplayBoard();
    CellList points;
    // The rectangle may reach past the board edge; only points on the board go into the list.
    for (RectIterator it(m_first, m_second); it.NotDone(); it.Next())
        if (board.IsOnBoard(it.Current()))
            points.Append(static_cast<uint32_t>(it.Current()));
    GameChangeGuard guard(node);
    node.SetListProp(m_property, points);
    return true;
}

bool SelectRectCmd::GetName(NarrowString& out)
{
    return WriteName(out, "SelectRectCmd");
}

// --- DeleteAllMarksCmd

DeleteAllMarksCmd::DeleteAllMarksCmd(UserInterface* ui, bool territory)
    : Command(ui, CmdFlag::None), m_territory(territory)
{
}

bool DeleteAllMarksCmd::Perform()
{
    Node node = m_owner->GetCurrentGame();
    {
        GameChangeGuard guard(node);
        if (!m_territory)
            node.DeleteProp(Prop::AllMarks);
        else
        {
            // Read before the delete below, which can take TB and TW away. Only a node with
            // counted territory also loses V and all its labels; one with just dead-stone marks
            // keeps them.
            const bool counted = node.HasProp(Prop::TB) || node.HasProp(Prop::TW);
            node.DeleteProp(Prop::AllTerritory);
            if (counted)
            {
                node.DeleteProp(Prop::V);
                node.DeleteProp(Prop::LB);
            }
        }
    }
    m_owner->SetFileModified(true);
    return true;
}

bool DeleteAllMarksCmd::IsEnabled()
{
    // Perform uses the node without a null check, so this test is what keeps it from running on an
    // empty one.
    Node node = m_owner->GetCurrentGame();
    return node && node.HasProp(m_territory ? Prop::AllTerritory : Prop::AllMarks);
}

bool DeleteAllMarksCmd::GetName(NarrowString& out)
{
    return WriteName(out, "DeleteAllMarksCmd");
}

// --- TextLabelCmd

TextLabelCmd::TextLabelCmd(UserInterface* ui, int point, Node node, const WideString& text)
    : Command(ui, CmdFlag::None), m_point(point), m_node(node), m_text(text)
{
}

bool TextLabelCmd::Perform()
{
    // The node was fixed at construction and need not be the current game when the command runs.
    if (!m_node)
        return false;
    GameChangeGuard guard(m_node);
    auto* labels = dynamic_cast<TextListProperty*>(m_node.FindProp(Prop::LB));
    if (!labels)
    {
        // The unique_ptr frees the new property if the cast or AddProp fails. It is released only
        // after AddProp succeeds, when the node holds the object and labels still points to it.
        std::unique_ptr<Property> created(Property::Create(Prop::LB));
        labels = dynamic_cast<TextListProperty*>(created.get());
        if (!labels || !m_node.AddProp(created.get()))
            return false;
        created.release();
    }
    // Removing from a node without labels creates an empty LB property above, finds Count() at 0
    // and deletes it again, so no empty property stays behind.
    if (m_text.IsEmpty())
    {
        labels->RemoveLabel(m_point);
        // labels must not be used after this delete, which is why the check below looks the
        // property up again.
        if (labels->Count() == 0)
            m_node.DeleteProp(Prop::LB);
    }
    else
        labels->SetLabel(m_point, m_text);
    // A first single-letter label sets where the next letters start.
    if (auto* left = dynamic_cast<TextListProperty*>(m_node.FindProp(Prop::LB)); left && left->Count() == 1)
    {
        // This also runs when a removal leaves one label: taking "12" away from "A" and "12"
        // stores 'A' as the start. A sole label that is not one ASCII letter stores 0.
        const WideString& label = left->LabelAt(0);
        const bool letter = label.Length() == 1 && IsAsciiLetter(label[0]);
        SetOption(Opt::MarkLabelStart, letter ? label[0] : 0);
    }
    m_owner->SetFileModified(true);
    return true;
}

bool TextLabelCmd::GetName(NarrowString& out)
{
    return WriteName(out, "TextLabelCmd");
}

// --- MarkStonesCmd and EditLabelCmd

namespace {

bool MarkWithProperty(UserInterface& ui, int point, int property)
{
    // The probe is never performed; it only answers whether the mark would be added or removed at
    // the point. The second command carries that answer as its add flag, so choosing the menu item
    // again toggles the mark. Apart from add, both need the same arguments, or the answer would
    // belong to a different mark. The true after alternate is block, which extends the mark to the
    // whole block.
    MarkPointCmd probe(&ui, point, point, false, false, true, false, false, property);
    MarkPointCmd mark(&ui, point, point, probe.AddsMark(), false, true, false, false, property);
    return ui.Perform(mark);
}

} // namespace

MarkStonesCmd::MarkStonesCmd(UserInterface* ui, int point) : Command(ui, CmdFlag::None), m_point(point) {}

bool MarkStonesCmd::Perform()
{
    const int mode = m_owner->GetBoardMarkMode();
    int property = MouseModeProperty(mode);
    if (property == Prop::TR)
    {
        const GoBoard& board = m_owner->DisplayBoard();
        // TR is kept only on a stone; an empty or off-board point gets MA instead. IsOnBoard comes
        // first so that IsOccupied is asked only about board points. Properties other than TR pass
        // through unchanged.
        property = board.IsOnBoard(m_point) && board.IsOccupied(m_point) ? Prop::TR : Prop::MA;
    }
    return MarkWithProperty(*m_owner, m_point, property);
}

bool MarkStonesCmd::GetName(NarrowString& out)
{
    return WriteName(out, "MarkStonesCmd");
}

EditLabelCmd::EditLabelCmd(UserInterface* ui, int point) : Command(ui, CmdFlag::None), m_point(point) {}

bool EditLabelCmd::Perform()
{
    // Naming LB explicitly makes the result independent of the current mouse mode, while the
    // add-or-remove choice works as for the other marks.
    return MarkWithProperty(*m_owner, m_point, Prop::LB);
}

bool EditLabelCmd::GetName(NarrowString& out)
{
    return WriteName(out, "EditLabelCmd");
}

bool LabelWithMoveNumber(UserInterface& ui, int point)
{
    StoneSearch search(ui, point, true);
    const int number = search.GetMoveNumber(nullptr, nullptr);
    // 0 means no move placed the stone, so nothing is written and the caller gets false.
    if (number == 0)
        return false;
    WideString text;
    text.AppendInt(number);
    // The text is never empty here, since number is not 0, so TextLabelCmd takes its set branch
    // and cannot remove a label. Move 57 gives the label "57".
    TextLabelCmd label(&ui, point, ui.GetCurrentGame(), text);
    return ui.Perform(label);
}
