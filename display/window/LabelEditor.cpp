// The label editor over the board pane.

#include "display/window/LabelEditor.h"

#include "commands/MarkupCommands.h"
#include "commands/UserInterface.h"
#include "display/LabelEditing.h"
#include "display/window/BoardPane.h"
#include "platform/gui/WxText.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// One text box serves every point, and m_point tells whether it is open and where. EditLabel is
// the single way to open, move and close it: it commits the old text first, then either hides the
// box or loads the label of the new point. OnKey turns Tab, arrows and Enter into such calls, and
// Place fits the box over the point's cell.
std::u16string_view View(const WideString& text)
{
    return {text.Data(), static_cast<size_t>(text.Length())};
}

} // namespace

LabelEditor::LabelEditor(BoardPane& board, UserInterface& ui)
    : wxTextCtrl(&board, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(10, 10),
                 wxTE_CENTRE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxBORDER_SIMPLE),
      m_board(board), m_ui(ui)
{
    Hide();
    // The hook runs before the control's own key handling, so the arrows change the point and do
    // not move the caret.
    Bind(wxEVT_CHAR_HOOK, &LabelEditor::OnKey, this);
}

void LabelEditor::EditLabel(int point, bool suggest, bool discard)
{
    // The text goes to the node kept when the box opened, even if the current node has changed
    // since. This must come before m_point and m_node are overwritten.
    if (m_point != kClosed && !discard && m_node) {
        const std::u16string typed = FromWx(GetValue());
        WideString text;
        text.Append(typed.data(), static_cast<int>(typed.size()));
        TextLabelCmd label(&m_ui, m_point, m_node, text);
        m_ui.Perform(label);
    }
    if (point == kClosed) {
        // Closing an editor that is already closed leaves the keyboard focus where it is.
        if (m_point != kClosed) {
            m_point = kClosed;
            Hide();
            m_board.SetFocus();
            if (m_ui.GetMouseMode() == MouseMode::Labels)
                m_ui.SetColorToPlay(m_ui.Record().GetColorToPlay());
        }
        return;
    }
    m_point = point;
    m_node = m_ui.GetCurrentGame();
    WideString text;
    auto* labels = m_node ? dynamic_cast<TextListProperty*>(m_node.FindProp(Prop::LB)) : nullptr;
    if (!labels || !labels->GetLabel(point, text))
        text = WideString();
    if (suggest && text.IsEmpty())
        text = SuggestedLabel(m_node, point);
    // ChangeValue, unlike SetValue, sends no text event.
    ChangeValue(ToWx(View(text)));
    SelectAll();
    Place();
    Show();
    SetFocus();
}

void LabelEditor::Place()
{
    PixelRect cell;
    // A point without a rectangle leaves the box at its earlier place and size.
    if (!m_board.GetPointRect(m_point, cell))
        return;
    // The cell's edges are inclusive: left 100 and right 129 make a width of 30.
    const int cellWidth = cell.right - cell.left + 1;
    const int cellHeight = cell.bottom - cell.top + 1;
    const wxSize need = GetBestSize();
    // At least half the cell wide: for that cell a best width of 10 becomes 15. A box taller than
    // the cell starts at its top and hangs over the bottom.
    const int width = std::max(need.GetWidth(), cellWidth / 2);
    const int height = need.GetHeight();
    SetSize((cell.left + cell.right) / 2 - width / 2, cell.top + std::max(0, (cellHeight - height) / 2), width,
            height);
}

void LabelEditor::OnKey(wxKeyEvent& event)
{
    if (m_point == kClosed) {
        event.Skip();
        return;
    }
    const PointRect& region = m_board.GetShownRect();
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        EditLabel(StepLabelPoint(m_point, event.ShiftDown() ? LabelStep::Left : LabelStep::Right, region), false,
                  false);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        EditLabel(kClosed, false, false);
        return;
    case WXK_LEFT: EditLabel(StepLabelPoint(m_point, LabelStep::Left, region), false, false); return;
    case WXK_RIGHT: EditLabel(StepLabelPoint(m_point, LabelStep::Right, region), false, false); return;
    case WXK_UP: EditLabel(StepLabelPoint(m_point, LabelStep::Up, region), false, false); return;
    case WXK_DOWN: EditLabel(StepLabelPoint(m_point, LabelStep::Down, region), false, false); return;
    default: event.Skip(); return;
    }
}
