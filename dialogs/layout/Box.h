// The box layout engine: a dialog's layout routine builds a tree of boxes on the stack (one
// per control, row, column or group frame) under a TopBox and calls TopBox::DoLayout, which
// measures every control from its current text, stacks rows and columns with fixed paddings,
// lines up the members of alignment groups, moves the controls and sizes the dialog. Boxes
// and groups own nothing of each other and never outlive the layout routine.
//
// Rectangles, floors, margins, paddings and offsets are in pixels of the dialog's client
// area; the extra offset and every constant of the box kinds are in dialog units (DU).
// A control is never given less than the toolkit's best size for it: a leaf grows to it and
// a column advances by the excess, so the dialog units are the floor.
#pragma once

#include <vector>

#include "dialogs/layout/LayoutSurface.h"

namespace BoxLayout {

class Box;
class TopBox;

struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Edges that groups align and that SetEdge moves.
enum Edge : int
{
    LeftEdge = 1,
    RightEdge = 2,
    TopEdge = 4,
    BottomEdge = 8,
};

// Boxes whose edges line up across the tree. A group acts only once every member has been
// measured; the floors it raises push its members in the next pass.
class BoxGroup
{
public:
    explicit BoxGroup(Edge kind) : m_kind(kind) {}
    BoxGroup(const BoxGroup&) = delete;
    BoxGroup& operator=(const BoxGroup&) = delete;

    void Align();
    Edge Kind() const { return m_kind; }
    const std::vector<Box*>& Members() const { return m_members; }

private:
    friend class Box;
    Edge m_kind;
    std::vector<Box*> m_members;
};

class Box
{
public:
    // Appends the box to parent's children (when given) and joins group (when given).
    Box(Box* parent, int controlId, bool horizontal, BoxGroup* group = nullptr, bool equalWidth = false);
    virtual ~Box() = default;
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // Positions and sizes the box and its subtree from (x, y); returns where the box starts
    // (further right or down when a group floor pushed it).
    virtual Point Measure(int x, int y);
    // Moves the subtree's controls to their rectangles.
    virtual void Layout(bool center);
    virtual void AlignChildren();
    // Edge 2 (right) or 8 (bottom): the base stretches the box to value.
    virtual void SetEdge(int edge, int value);
    // Moves the box (and its control) vertically to end just above below, leaving below's
    // padding between them. For use after TopBox::DoLayout.
    virtual void PlaceControl(Box& below);
    virtual Size GetMinSize() { return {}; }
    virtual Margins GetMargins() { return {}; }
    // The gap before the box when it follows a sibling: width in rows, height in columns.
    virtual Size GetPadding() { return {}; }
    virtual Size GetOffset() { return {}; }
    // The natural size of the control; 0 × 0 for a box without one.
    virtual Size GetTextSize() { return {}; }
    // How far a column advances after the box; 0 means the box's height.
    virtual int GetLineHeight() { return GetTextSize().height; }
    virtual bool HasControl() const { return m_controlId != 0; }
    // Last pixel corrections before the control is moved.
    virtual void AdjustRect(Rect& rect) { (void)rect; }
    // Per-kind set-up of the control once it is moved.
    virtual void InitControl() {}

    void JoinGroup(BoxGroup& group);

    // Dialog code may set this after construction: a shift in DU added to the box's offset.
    int extraOffsetX = 0;
    int extraOffsetY = 0;

    int ControlId() const { return m_controlId; }
    const Rect& GetRect() const { return m_rect; }
    int MinLeft() const { return m_minLeft; }
    Box* Parent() const { return m_parent; }
    const std::vector<Box*>& Children() const { return m_children; }

    // ---- For the box kinds
    TopBox& Top();
    LayoutSurface& Surface();
    const BaseUnits& Units();
    WideString GetControlText();
    // The text's single-line width and its height wrapped at width pixels, in DU.
    int TextWidthDU(const WideString& text);
    int TextHeightDU(const WideString& text, int width);
    Size DialogUnitsToPixels(int x, int y);
    // The first box with a control, going down first children.
    Box* FirstControlBox();
    // The natural size raised to the control's best size.
    Size FittedTextSize();

protected:
    // How far a column advances after the box, with the excess of its best size.
    int Advance();
    void MoveBy(int dx, int dy);
    void MoveRightTo(int right) { MoveBy(right - m_rect.right, 0); }
    void MoveBottomTo(int bottom) { MoveBy(0, bottom - m_rect.bottom); }
    // A right edge given to a group member, less the parent's right margin.
    int ParentLimit(int value);

    Rect m_rect;
    int m_minLeft = 0;
    int m_minTop = 0;
    int m_rightFloor = 0;
    int m_bottomFloor = 0;
    bool m_horizontal;
    bool m_equalWidth;

private:
    friend class BoxGroup;
    int m_controlId;
    Box* m_parent;
    std::vector<Box*> m_children;
    std::vector<BoxGroup*> m_groups;
};

// The root of a dialog's layout: 5 DU margins, and with a non-zero dialog id the layout
// sizes the dialog to the tree.
class TopBox : public Box
{
public:
    TopBox(LayoutSurface& surface, int dialogId, bool horizontal);

    // Three measuring passes from (0, 0), so that groups can act on measured members and
    // their floors take effect, then Layout.
    void DoLayout(bool center);
    void Layout(bool center) override;
    Margins GetMargins() override;

    LayoutSurface& GetSurface() { return m_surface; }
    const BaseUnits& GetUnits() const { return m_units; }

private:
    LayoutSurface& m_surface;
    BaseUnits m_units;
};

} // namespace BoxLayout
