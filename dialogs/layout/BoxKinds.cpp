// The box kinds' measures, gaps, edge rules and pixel corrections.

#include "dialogs/layout/BoxKinds.h"

#include <algorithm>

namespace BoxLayout {

// Supplies the sizes, gaps and edge rules that the passes in Box ask each kind of control for.
// Labels, buttons and check boxes take their width from the current text, while edits, lists and
// sliders use the one given to the constructor. Most measures are written in dialog units and
// converted to pixels on return. SetEdge decides whether a kind moves or stretches when a group
// aligns it. AdjustRect and InitControl act only when controls are moved, so their changes do not
// affect the neighbours' places.
SpaceBox::SpaceBox(Box* parent, int size, BoxGroup* group) : Box(parent, 0, false, group), m_size(size) {}

Size SpaceBox::GetTextSize()
{
    // Size 0 selects the default gap of 10 by 6 DU; any other size applies both ways, so 4 gives 4
    // by 4.
    return m_size == 0 ? DialogUnitsToPixels(10, 6) : DialogUnitsToPixels(m_size, m_size);
}

// ---- Buttons

Size ButtonBox::GetTextSize()
{
    // The text gets 12 DU of room but the button is at least 44 wide: a text of 20 DU gives 44,
    // one of 40 gives 52.
    return DialogUnitsToPixels(std::max(TextWidthDU(GetControlText()) + 12, 44), 14);
}

int ButtonBox::GetLineHeight() { return DialogUnitsToPixels(0, 14).height; }
Size ButtonBox::GetPadding() { return DialogUnitsToPixels(6, 4); }

// Buttons keep their size and move to the edge, where the base would stretch them.
void ButtonBox::SetEdge(int edge, int value)
{
    if (edge == RightEdge)
        MoveRightTo(value);
    else if (edge == BottomEdge)
        MoveBottomTo(value);
}

Size BrowseButtonBox::GetTextSize()
{
    // An empty text measures 0, which leaves a square of 12 by 12 DU.
    return DialogUnitsToPixels(std::max(TextWidthDU(GetControlText()) + 12, 12), 12);
}

int BrowseButtonBox::GetLineHeight() { return DialogUnitsToPixels(0, 12).height; }
Size BrowseButtonBox::GetPadding() { return DialogUnitsToPixels(0, 4); }

void BrowseButtonBox::AdjustRect(Rect& rect)
{
    rect.top -= 1;
    rect.bottom -= 1;
    // Together with the shift above, small fonts move the top up by 1 px and the bottom down by 2,
    // making the button 3 px taller.
    if (!Units().largeFonts)
        rect.bottom += 3;
}

// ---- Check boxes and radio buttons

Size CheckBox::GetTextSize()
{
    // The 18 px are added after the conversion, so they stay the same whatever the font's base
    // units.
    const int width = DialogUnitsToPixels(TextWidthDU(GetControlText()) + 2, 0).width + 18;
    return {width, DialogUnitsToPixels(0, 10).height};
}

int CheckBox::GetLineHeight() { return DialogUnitsToPixels(0, 10).height; }
Size CheckBox::GetPadding() { return DialogUnitsToPixels(2, 3); }

void CheckBox::SetEdge(int edge, int value)
{
    if (edge == RightEdge) {
        // A check box only ever moves right: an edge left of its own is ignored, so it is not
        // pulled back over what stands before it.
        if (value > m_rect.right)
            MoveRightTo(value);
    } else {
        Box::SetEdge(edge, value);
    }
}

void CheckBox::AdjustRect(Rect& rect)
{
    const int down = Units().largeFonts ? 1 : 2;
    rect.top += down;
    rect.bottom += down;
}

// ---- Group frames

GroupBox::GroupBox(Box* parent, int id, bool, BoxGroup* group) : Box(parent, id, false, group) {}

// Given as a minimum, not as a text size: a natural size would make Measure discard the extent of
// the children. The caption sets the least width, the children the height.
Size GroupBox::GetMinSize()
{
    return {DialogUnitsToPixels(TextWidthDU(GetControlText()) + 12, 0).width, 0};
}

Margins GroupBox::GetMargins()
{
    // The top margin is deeper than the bottom one to keep the children clear of the caption.
    const Size topLeft = DialogUnitsToPixels(6, 11);
    const Size bottomRight = DialogUnitsToPixels(6, 5);
    return {topLeft.width, topLeft.height, bottomRight.width, bottomRight.height};
}

Size GroupBox::GetPadding() { return DialogUnitsToPixels(6, 5); }

// ---- Labels

StaticBox::StaticBox(Box* parent, int id, bool dynamic, BoxGroup* group)
    : Box(parent, id, false, group), m_dynamic(dynamic)
{
}

Size StaticBox::GetTextSize()
{
    // Without text the width is 0, so the label is not raised to its best size; in a column it
    // still advances by its line height.
    return DialogUnitsToPixels(TextWidthDU(GetControlText()), 8);
}

int StaticBox::GetLineHeight() { return DialogUnitsToPixels(0, 10).height; }
Size StaticBox::GetPadding() { return DialogUnitsToPixels(4, 3); }
Size StaticBox::GetOffset() { return DialogUnitsToPixels(0, 1); }

void StaticBox::SetEdge(int edge, int value)
{
    if (edge == RightEdge) {
        // The label moves as a whole and never left. The parent's right margin comes off first, so
        // a label inside a frame stays within it.
        const int limit = ParentLimit(value);
        if (limit > m_rect.right)
            MoveRightTo(limit);
    } else if (edge == BottomEdge) {
        MoveBottomTo(value);
    }
}

void StaticBox::AdjustRect(Rect& rect)
{
    rect.top += 1;
    rect.bottom += 1;
    rect.right += 1;
}

void HyperLinkBox::InitControl()
{
    ControlSetUp setUp;
    setUp.isLink = true;
    Surface().SetUpControl(ControlId(), setUp);
}

MultiLineBox::MultiLineBox(Box* parent, int id, int width, BoxGroup* group)
    : Box(parent, id, false, group), m_width(width)
{
}

Size MultiLineBox::GetTextSize()
{
    // Wrapping is measured in pixels, so the width is converted first. The width stays fixed and
    // the height follows the number of lines.
    const int widthPx = DialogUnitsToPixels(m_width, 0).width;
    return DialogUnitsToPixels(m_width, TextHeightDU(GetControlText(), widthPx));
}

Size MultiLineBox::GetPadding() { return DialogUnitsToPixels(4, 3); }

// ---- Drop-down lists, edits, read-only fields

ComboBox::ComboBox(Box* parent, int id, int width, int visibleItems, BoxGroup* group)
    : Box(parent, id, false, group), m_width(width), m_visibleItems(visibleItems)
{
}

Size ComboBox::GetTextSize() { return DialogUnitsToPixels(m_width, 12); }
// Less than the 12 DU of the control itself; Box::Advance adds whatever the toolkit's best height
// exceeds those 12 by.
int ComboBox::GetLineHeight() { return DialogUnitsToPixels(0, 10).height; }
Size ComboBox::GetPadding() { return DialogUnitsToPixels(2, 1); }

// Fields stretch to the group's right edge and move with its bottom edge.
static void SetFieldEdge(int edge, int value, Rect& rect, int limit)
{
    // A right edge changes the width, a bottom edge keeps the height: a field from 10 to 30 given
    // a bottom of 40 becomes 20 to 40.
    if (edge == RightEdge)
        rect.right = limit;
    else if (edge == BottomEdge) {
        rect.top += value - rect.bottom;
        rect.bottom = value;
    }
}

void ComboBox::SetEdge(int edge, int value) { SetFieldEdge(edge, value, m_rect, ParentLimit(value)); }

// Box::Layout limits this trim, so the list does not fall below its best height.
void ComboBox::AdjustRect(Rect& rect)
{
    if (!Units().largeFonts)
        rect.bottom -= 3;
}

void ComboBox::InitControl()
{
    ControlSetUp setUp;
    setUp.visibleItems = m_visibleItems;
    Surface().SetUpControl(ControlId(), setUp);
}

EditBox::EditBox(Box* parent, int id, int width, BoxGroup* group) : Box(parent, id, false, group), m_width(width) {}

// Dialog code may set height before the layout: 36 gives a control and a line of 36 DU each, while
// anything up to 10 gives 12 and 10.
Size EditBox::GetTextSize() { return DialogUnitsToPixels(m_width, std::max(height, 12)); }
int EditBox::GetLineHeight() { return DialogUnitsToPixels(0, std::max(height, 10)).height; }
Size EditBox::GetPadding() { return DialogUnitsToPixels(2, 1); }
void EditBox::SetEdge(int edge, int value) { SetFieldEdge(edge, value, m_rect, ParentLimit(value)); }

void EditBox::AdjustRect(Rect& rect)
{
    rect.bottom += Units().largeFonts ? -2 : 1;
}

void EditBox::InitControl()
{
    // Zero or less means no limit is passed on, and the control keeps the one it has.
    if (textLimit <= 0)
        return;
    ControlSetUp setUp;
    setUp.textLimit = textLimit;
    Surface().SetUpControl(ControlId(), setUp);
}

ReadOnlyBox::ReadOnlyBox(Box* parent, int id, int width, bool border, BoxGroup* group)
    : EditBox(parent, id, width, group), m_border(border)
{
}

void ReadOnlyBox::AdjustRect(Rect& rect)
{
    EditBox::AdjustRect(rect);
    // Without a border the field drops 3 px, on top of the edit's own correction.
    if (!m_border) {
        rect.top += 3;
        rect.bottom += 3;
    }
}

// ---- Rows counted as one control

Size SequenceBox::GetMinSize()
{
    Size size;
    bool first = true;
    for (Box* child : Children()) {
        // Controls count with their fitted size, containers with their minimum. Two controls 40
        // and 60 px wide with a gap of 8 before the second need 108 px.
        const Size childMin = child->HasControl() ? child->FittedTextSize() : child->GetMinSize();
        size.width += childMin.width + (first ? 0 : child->GetPadding().width);
        size.height = std::max(size.height, childMin.height + child->GetOffset().height);
        first = false;
    }
    // The sums are already in pixels, and so is this least height.
    size.height = std::max(size.height, 12);
    return size;
}

int SequenceBox::GetLineHeight()
{
    // A control the toolkit draws taller than its dialog units (a combo box) pushes the next
    // row down by the excess, as a leaf in a column does.
    int excess = 0;
    // The largest excess counts, not the sum: if one control needs 6 px more than its nominal
    // height and another 2, the row advances by 6 more.
    for (Box* child : Children())
        if (child->HasControl())
            excess = std::max(excess, child->FittedTextSize().height - child->GetTextSize().height);
    return DialogUnitsToPixels(0, 11).height + excess;
}
Size SequenceBox::GetPadding() { return DialogUnitsToPixels(0, 3); }

// Only the drop-down list joins the group, so lists line up across rows while each label keeps its
// own width.
LabelComboBox::LabelComboBox(Box* parent, int labelId, int comboId, int width, int visibleItems, BoxGroup* group)
    : ColsBox(parent), m_label(this, labelId), m_combo(this, comboId, width, visibleItems, group)
{
}

// ---- Lines, lists, sliders

Size HorLineBox::GetTextSize() { return DialogUnitsToPixels(10, 1); }
int HorLineBox::GetLineHeight() { return DialogUnitsToPixels(0, 4).height; }

Margins HorLineBox::GetMargins()
{
    const int vertical = DialogUnitsToPixels(0, 4).height;
    return {0, vertical, 0, vertical};
}

Size HorLineBox::GetPadding() { return DialogUnitsToPixels(0, 3); }
Size HorLineBox::GetOffset() { return DialogUnitsToPixels(0, 2); }
// The 10 DU are just the natural width; a right-edge group stretches the line across its column.
void HorLineBox::SetEdge(int edge, int value) { SetFieldEdge(edge, value, m_rect, ParentLimit(value)); }

ListViewBox::ListViewBox(Box* parent, int id, int width, int height, BoxGroup* group)
    : Box(parent, id, false, group), m_width(width), m_height(height)
{
}

// The size does not depend on the rows the list holds.
Size ListViewBox::GetTextSize() { return DialogUnitsToPixels(m_width, m_height); }

SliderBox::SliderBox(Box* parent, int id, int width, BoxGroup* group) : Box(parent, id, false, group), m_width(width) {}

Size SliderBox::GetTextSize() { return DialogUnitsToPixels(m_width, 11); }
// One DU less than the slider's own height; the padding of the next box makes up for it.
int SliderBox::GetLineHeight() { return DialogUnitsToPixels(0, 10).height; }
Size SliderBox::GetPadding() { return DialogUnitsToPixels(2, 2); }

} // namespace BoxLayout
