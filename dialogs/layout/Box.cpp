// The measuring, aligning and placing passes of the box layout.

#include "dialogs/layout/Box.h"

#include <algorithm>

namespace BoxLayout {

// Turns a tree of boxes into rectangles for the dialog's controls. Constructors hang each box
// under its parent; TopBox::DoLayout then measures the tree three times from the origin and moves
// the controls once. Measure places a box, recurses into its children and finally runs the box's
// groups, whose floors push the members further right or down in the next pass. Sizes, paddings
// and edge rules come from virtual methods, and the toolkit is reached through the surface held by
// the root. Boxes and groups keep raw pointers to each other, so all must live until the layout is
// done.
Box::Box(Box* parent, int controlId, bool horizontal, BoxGroup* group, bool equalWidth)
    : m_horizontal(horizontal), m_equalWidth(equalWidth), m_controlId(controlId), m_parent(parent)
{
    if (parent)
        parent->m_children.push_back(this);
    if (group)
        JoinGroup(*group);
}

// Both sides record the link: the group needs its members to find the common edge, the box needs
// its groups to trigger them. AlignChildren runs the groups in the order they were joined.
void Box::JoinGroup(BoxGroup& group)
{
    m_groups.push_back(&group);
    group.m_members.push_back(this);
}

TopBox& Box::Top()
{
    Box* box = this;
    while (box->m_parent)
        box = box->m_parent;
    // The cast relies on the root of every tree being a TopBox; a box created with a null parent
    // must be one before anything asks for the surface or units.
    return static_cast<TopBox&>(*box);
}

LayoutSurface& Box::Surface()
{
    return Top().GetSurface();
}

const BaseUnits& Box::Units()
{
    return Top().GetUnits();
}

WideString Box::GetControlText()
{
    return m_controlId ? Surface().ControlText(m_controlId) : WideString();
}

int Box::TextWidthDU(const WideString& text)
{
    // Nothing to draw takes no room: the 3 px of slack belong to drawn text only.
    if (text.IsEmpty())
        return 0;
    // Four horizontal units equal baseX pixels: with baseX 6, a text of 57 px gives (57 + 3) * 4 /
    // 6 = 40 DU.
    return MulDiv(Surface().TextWidth(text) + 3, 4, Units().baseX);
}

int Box::TextHeightDU(const WideString& text, int width)
{
    return MulDiv(Surface().TextHeight(text, width), 8, Units().baseY);
}

Size Box::DialogUnitsToPixels(int x, int y)
{
    return {MulDiv(x, Units().baseX, 4), MulDiv(y, Units().baseY, 8)};
}

// Measure uses it to choose the gap before a nested row or column by the control that opens it. If
// no control is found on the way, the result is the last box reached, never null.
Box* Box::FirstControlBox()
{
    Box* box = this;
    while (!box->HasControl() && !box->m_children.empty())
        box = box->m_children.front();
    return box;
}

Size Box::FittedTextSize()
{
    Size size = GetTextSize();
    // An empty size stays empty: a label without text or a container must not grow to the
    // toolkit's best size.
    if (m_controlId == 0 || size.width == 0 || size.height == 0)
        return size;
    const Size best = Surface().ControlBestSize(m_controlId);
    return {std::max(size.width, best.width), std::max(size.height, best.height)};
}

int Box::Advance()
{
    const int line = GetLineHeight();
    if (line == 0)
        return m_rect.Height();
    // The line height may be less than the control's height, so only the toolkit's excess is
    // added. With a line of 20 px, a nominal height of 24 and a best height of 30, the column
    // advances 20 + 6 = 26.
    return line + (FittedTextSize().height - GetTextSize().height);
}

void Box::MoveBy(int dx, int dy)
{
    m_rect.left += dx;
    m_rect.right += dx;
    m_rect.top += dy;
    m_rect.bottom += dy;
}

int Box::ParentLimit(int value)
{
    return m_parent ? value - m_parent->GetMargins().right : value;
}

Point Box::Measure(int x, int y)
{
    Point start{x, y};
    const Margins margins = GetMargins();
    m_rect.left = x;
    m_rect.top = y;
    // Floors left by groups in an earlier pass only push right or down: at x = 10 with a floor of
    // 25, dx is 15. The push is part of the returned start, so the parent's cursor and the
    // following siblings move along.
    const int dx = std::max(m_minLeft, m_rect.left) - m_rect.left;
    const int dy = std::max(m_minTop, m_rect.top) - m_rect.top;
    start.x += dx;
    start.y += dy;
    m_rect.left += dx;
    m_rect.top += dy;
    Point cursor{m_rect.left + margins.left, m_rect.top + margins.top};

    Size offset = GetOffset();
    const Size extra = DialogUnitsToPixels(extraOffsetX, extraOffsetY);
    offset.width += extra.width;
    offset.height += extra.height;

    if (m_children.empty()) {
        const Size size = GetMinSize();
        m_rect.right = m_rect.left + size.width;
        m_rect.bottom = m_rect.top + size.height;
    } else {
        Size largest = GetMinSize();
        bool first = true;
        for (Box* child : m_children) {
            if (!first) {
                // The gap belongs to the child that follows, so the first child gets none.
                const Size padding = child->FirstControlBox()->GetPadding();
                (m_horizontal ? cursor.x : cursor.y) += (m_horizontal ? padding.width : padding.height);
            }
            first = false;
            cursor = child->Measure(cursor.x, cursor.y);
            const Rect& r = child->m_rect;
            if (m_horizontal) {
                cursor.x += r.Width();
                largest.height = std::max(largest.height, margins.top + offset.height + r.Height());
            } else {
                // A column uses Advance rather than the height, while a row above uses the child's
                // full width.
                cursor.y += child->Advance();
                largest.width = std::max(largest.width, margins.left + offset.width + r.Width());
            }
        }
        if (m_horizontal) {
            m_rect.right = cursor.x;
            m_rect.bottom = m_rect.top + largest.height;
        } else {
            m_rect.right = m_rect.left + largest.width;
            m_rect.bottom = cursor.y;
        }
    }
    m_rect.right += margins.right;
    m_rect.bottom += margins.bottom;
    m_rect.left += offset.width;
    m_rect.top += offset.height;

    // A box with a natural size drops the extent computed from children and margins and is sized
    // from its shifted corner. Containers report zero here and keep that extent.
    const Size natural = FittedTextSize();
    if (natural.width != 0 && natural.height != 0) {
        m_rect.right = m_rect.left + natural.width;
        m_rect.bottom = m_rect.top + natural.height;
    }
    AlignChildren();
    return start;
}

void Box::AlignChildren()
{
    // Edges are set directly, not through SetEdge, so that even buttons widen instead of moving:
    // children spanning 10 to 54 and 10 to 70 both end up at 10 to 70.
    if (m_equalWidth && !m_children.empty()) {
        int left = 32000;
        int right = 0;
        for (const Box* child : m_children) {
            left = std::min(left, child->m_rect.left);
            right = std::max(right, child->m_rect.right);
        }
        for (Box* child : m_children) {
            child->m_rect.left = left;
            child->m_rect.right = right;
        }
    }
    for (BoxGroup* group : m_groups)
        group->Align();
}

void Box::SetEdge(int edge, int value)
{
    if (edge == RightEdge)
        m_rect.right = value;
    else if (edge == BottomEdge)
        m_rect.bottom = value;
}

void Box::Layout(bool)
{
    if (m_controlId != 0) {
        // The correction works on a copy, so m_rect keeps the measured place for later use by
        // PlaceControl.
        Rect rect = m_rect;
        AdjustRect(rect);
        // A correction may trim a few pixels, never below what the toolkit needs.
        const Size best = Surface().ControlBestSize(m_controlId);
        rect.right = std::max(rect.right, rect.left + std::min(best.width, m_rect.Width()));
        // With a measured height of 24 and a best height of 23, a trim to 22 is raised back to 23.
        rect.bottom = std::max(rect.bottom, rect.top + std::min(best.height, m_rect.Height()));
        Surface().MoveControl(m_controlId, rect);
        InitControl();
    }
    for (Box* child : m_children)
        child->Layout(true);
}

void Box::PlaceControl(Box& below)
{
    // If below starts at 100 with a padding of 6 and this box ends at 80, the shift is 14 and the
    // box ends at 94. Child boxes are not moved along.
    const int shift = below.m_rect.top - m_rect.bottom - below.GetPadding().height;
    m_rect.top += shift;
    m_rect.bottom += shift;
    if (m_controlId != 0)
        Surface().MoveControl(m_controlId, m_rect);
}

void BoxGroup::Align()
{
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const Box* member : m_members) {
        const Rect& r = member->m_rect;
        // A zero rectangle marks a member not measured yet; in the first pass the group therefore
        // waits for its last member.
        if (r.IsZero())
            return;
        // The furthest edge wins. Starting from 0 is enough because measuring begins at (0, 0) and
        // goes right and down.
        left = std::max(left, r.left);
        right = std::max(right, r.right);
        top = std::max(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    for (Box* member : m_members) {
        Rect& r = member->m_rect;
        if (m_kind & LeftEdge) {
            r.left = left;
            // Moving the left edge alone would shrink the control, so the right edge is set again
            // from its natural width.
            const Size natural = member->FittedTextSize();
            if (natural.width != 0 && natural.height != 0)
                r.right = r.left + natural.width;
            member->m_minLeft = std::max(member->m_minLeft, r.left);
        }
        if (m_kind & RightEdge) {
            // SetEdge is virtual: each kind decides whether it stretches or moves.
            member->SetEdge(RightEdge, right);
            member->m_rightFloor = std::max(member->m_rightFloor, right);
        }
        if (m_kind & TopEdge) {
            member->MoveBy(0, top - r.top);
            member->m_minTop = std::max(member->m_minTop, r.top);
        }
        if (m_kind & BottomEdge) {
            member->SetEdge(BottomEdge, bottom);
            member->m_bottomFloor = std::max(member->m_bottomFloor, bottom);
        }
    }
}

TopBox::TopBox(LayoutSurface& surface, int dialogId, bool horizontal)
    : Box(nullptr, dialogId, horizontal), m_surface(surface), m_units(surface.GetBaseUnits())
{
}

Margins TopBox::GetMargins()
{
    const Size horizontal = DialogUnitsToPixels(5, 5);
    return {horizontal.width, horizontal.height, horizontal.width, horizontal.height};
}

void TopBox::DoLayout(bool center)
{
    // Floors stay in the boxes between passes, so a push found in one pass reaches the neighbours
    // in the next.
    for (int pass = 0; pass < 3; ++pass)
        Measure(0, 0);
    Layout(center);
}

void TopBox::Layout(bool center)
{
    // The width and height already include the margins. With id 0 the window keeps its size and
    // only the controls are moved.
    if (ControlId() != 0)
        m_surface.SizeDialog(m_rect.Width(), m_rect.Height(), center);
    for (Box* child : Children())
        child->Layout(true);
}

} // namespace BoxLayout
