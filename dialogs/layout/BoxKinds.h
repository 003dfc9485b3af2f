// The box kinds a dialog's layout routine builds: containers (rows, equal-width rows,
// columns, sequences counted as one control), a spacer, and one kind per sort of control.
// Each fixes its control's natural size, its gap to the previous sibling, how it follows a
// group's right or bottom edge and its last pixel corrections. Every constructor takes the
// parent first and the group to join last; sizes are in dialog units.
#pragma once

#include "dialogs/layout/Box.h"

namespace BoxLayout {

// Children top to bottom.
class RowsBox : public Box
{
public:
    explicit RowsBox(Box* parent, BoxGroup* group = nullptr) : Box(parent, 0, false, group) {}
};

// Children top to bottom, all as wide as the widest (a column of OK and Cancel buttons).
class AlignRowsBox : public Box
{
public:
    explicit AlignRowsBox(Box* parent, BoxGroup* group = nullptr) : Box(parent, 0, false, group, true) {}
};

// Children left to right.
class ColsBox : public Box
{
public:
    explicit ColsBox(Box* parent, BoxGroup* group = nullptr) : Box(parent, 0, true, group) {}
};

// Empty room: size × size DU, 10 × 6 DU for size 0.
class SpaceBox : public Box
{
public:
    SpaceBox(Box* parent, int size, BoxGroup* group = nullptr);
    Size GetTextSize() override;
    Size GetMinSize() override { return GetTextSize(); }

private:
    int m_size;
};

class ButtonBox : public Box
{
public:
    ButtonBox(Box* parent, int id, BoxGroup* group = nullptr) : Box(parent, id, false, group) {}
    Size GetTextSize() override;
    int GetLineHeight() override;
    Size GetPadding() override;
    void SetEdge(int edge, int value) override;
};

// The small "..." button beside an edit.
class BrowseButtonBox : public ButtonBox
{
public:
    BrowseButtonBox(Box* parent, int id, BoxGroup* group = nullptr) : ButtonBox(parent, id, group) {}
    Size GetTextSize() override;
    int GetLineHeight() override;
    Size GetPadding() override;
    void AdjustRect(Rect& rect) override;
};

// Check boxes and radio buttons share one measure.
class CheckBox : public Box
{
public:
    CheckBox(Box* parent, int id, BoxGroup* group = nullptr) : Box(parent, id, false, group) {}
    Size GetTextSize() override;
    Size GetMinSize() override { return GetTextSize(); }
    int GetLineHeight() override;
    Size GetPadding() override;
    void SetEdge(int edge, int value) override;
    void AdjustRect(Rect& rect) override;
};

class RadioBox : public CheckBox
{
public:
    RadioBox(Box* parent, int id, BoxGroup* group = nullptr) : CheckBox(parent, id, group) {}
};

// A group frame around its children (always a column), never narrower than its caption.
class GroupBox : public Box
{
public:
    GroupBox(Box* parent, int id, bool horizontal, BoxGroup* group = nullptr);
    Size GetMinSize() override;
    Margins GetMargins() override;
    Size GetPadding() override;
};

class StaticBox : public Box
{
public:
    StaticBox(Box* parent, int id, bool dynamic = false, BoxGroup* group = nullptr);
    Size GetTextSize() override;
    Size GetMinSize() override { return GetTextSize(); }
    int GetLineHeight() override;
    Size GetPadding() override;
    Size GetOffset() override;
    void SetEdge(int edge, int value) override;
    void AdjustRect(Rect& rect) override;

private:
    bool m_dynamic;
};

// A label whose text the dialog sets at run time.
class DynamicBox : public StaticBox
{
public:
    DynamicBox(Box* parent, int id, BoxGroup* group = nullptr) : StaticBox(parent, id, true, group) {}
};

// A label shown as a clickable link.
class HyperLinkBox : public StaticBox
{
public:
    HyperLinkBox(Box* parent, int id, BoxGroup* group = nullptr) : StaticBox(parent, id, false, group) {}
    void InitControl() override;
};

// A label wrapped at width DU.
class MultiLineBox : public Box
{
public:
    MultiLineBox(Box* parent, int id, int width, BoxGroup* group = nullptr);
    Size GetTextSize() override;
    Size GetPadding() override;

private:
    int m_width;
};

class ComboBox : public Box
{
public:
    ComboBox(Box* parent, int id, int width, int visibleItems, BoxGroup* group = nullptr);
    Size GetTextSize() override;
    Size GetMinSize() override { return GetTextSize(); }
    int GetLineHeight() override;
    Size GetPadding() override;
    void SetEdge(int edge, int value) override;
    void AdjustRect(Rect& rect) override;
    void InitControl() override;

private:
    int m_width;
    int m_visibleItems;
};

// Edit fields. The layout routine may set height (DU, multi-line edits) and textLimit
// (characters) after construction.
class EditBox : public Box
{
public:
    EditBox(Box* parent, int id, int width, BoxGroup* group = nullptr);
    Size GetTextSize() override;
    Size GetMinSize() override { return GetTextSize(); }
    int GetLineHeight() override;
    Size GetPadding() override;
    void SetEdge(int edge, int value) override;
    void AdjustRect(Rect& rect) override;
    void InitControl() override;

    int height = 0;
    int textLimit = 0;

private:
    int m_width;
};

// A read-only field showing a value; one without border sits 3 px lower.
class ReadOnlyBox : public EditBox
{
public:
    ReadOnlyBox(Box* parent, int id, int width, bool border, BoxGroup* group = nullptr);
    void AdjustRect(Rect& rect) override;

private:
    bool m_border;
};

// A row (label, edit, label) that a column pads as one control.
class SequenceBox : public Box
{
public:
    explicit SequenceBox(Box* parent, BoxGroup* group = nullptr) : Box(parent, 0, true, group) {}
    bool HasControl() const override { return true; }
    Size GetMinSize() override;
    int GetLineHeight() override;
    Size GetPadding() override;
};

class RadioSeqBox : public SequenceBox
{
public:
    explicit RadioSeqBox(Box* parent, BoxGroup* group = nullptr) : SequenceBox(parent, group) {}
};

// A label followed by a drop-down list on one row; the group goes to the list.
class LabelComboBox : public ColsBox
{
public:
    LabelComboBox(Box* parent, int labelId, int comboId, int width, int visibleItems, BoxGroup* group = nullptr);

private:
    StaticBox m_label;
    ComboBox m_combo;
};

// An etched separator line.
class HorLineBox : public Box
{
public:
    HorLineBox(Box* parent, int id, BoxGroup* group = nullptr) : Box(parent, id, false, group) {}
    Size GetTextSize() override;
    Size GetMinSize() override { return GetTextSize(); }
    int GetLineHeight() override;
    Margins GetMargins() override;
    Size GetPadding() override;
    Size GetOffset() override;
    void SetEdge(int edge, int value) override;
};

class ListViewBox : public Box
{
public:
    ListViewBox(Box* parent, int id, int width, int height, BoxGroup* group = nullptr);
    Size GetTextSize() override;

private:
    int m_width;
    int m_height;
};

class SliderBox : public Box
{
public:
    SliderBox(Box* parent, int id, int width, BoxGroup* group = nullptr);
    Size GetTextSize() override;
    int GetLineHeight() override;
    Size GetPadding() override;

private:
    int m_width;
};

} // namespace BoxLayout
