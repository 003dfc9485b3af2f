// A toolbar drawn by the program.

#include "platform/gui/ToolStrip.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

namespace {

// Keeps a list of buttons, separators and hosted controls, lays them out in one row or in wrapped
// rows, paints them and turns mouse events into callbacks. m_rects runs parallel to m_buttons:
// Arrange rebuilds it when the buttons, their contents or the strip's size change, and painting,
// hit testing and ButtonRect read it by index. The setters look a button up by id and report
// whether they changed anything. A press starts in OnMouseDown, which captures the mouse, and ends
// in OnMouseUp with either the release or the click callback.
constexpr int kSeparatorWidth = 8;
constexpr int kArrowWidth = 13;

// The character height of the window's font, measured once for each font: the strips of a
// window share their font, and each measure on a new window makes the toolkit build that
// window's text context first.
int CharHeightOf(const wxWindow& window)
{
    // Lives for the whole run and gains one entry per distinct font description, so a second strip
    // with the same font never reaches GetCharHeight.
    static std::vector<std::pair<wxString, int>> measured;
    const wxString font = window.GetFont().GetNativeFontInfoDesc();
    for (const auto& [known, height] : measured)
        if (known == font)
            return height;
    const int height = window.GetCharHeight();
    measured.emplace_back(font, height);
    return height;
}

} // namespace

ToolStrip::ToolStrip(wxWindow* parent, const AlphaImageList* images, bool vertical, int padding)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_images(images), m_vertical(vertical), m_padding(padding),
      m_background(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; OnPaint then has to fill the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ToolStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ToolStrip::OnMouseDown, this);
    // The second press of a fast pair arrives as a double click instead of a button-down, so
    // without this line quick clicking would lose presses.
    Bind(wxEVT_LEFT_DCLICK, &ToolStrip::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &ToolStrip::OnMouseUp, this);
    Bind(wxEVT_MOTION, &ToolStrip::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &ToolStrip::OnLeave, this);
    Bind(wxEVT_SIZE, &ToolStrip::OnSize, this);
}

void ToolStrip::AddButton(const Button& button)
{
    m_buttons.push_back(button);
    Arrange();
}

ToolStrip::Button* ToolStrip::FindButton(int id)
{
    // Id 0 is shared by separators and is never found, so the setters answer false for it. The
    // pointer leads into m_buttons and is good only until a button is added.
    for (Button& button : m_buttons)
        if (button.id == id && id != 0)
            return &button;
    return nullptr;
}

bool ToolStrip::SetEnabled(int id, bool on)
{
    Button* button = FindButton(id);
    if (!button || button->enabled == on)
        return false;
    button->enabled = on;
    if (button->control)
        button->control->Enable(on);
    Refresh();
    return true;
}

bool ToolStrip::SetChecked(int id, bool on)
{
    Button* button = FindButton(id);
    if (!button || button->checked == on)
        return false;
    button->checked = on;
    Refresh();
    return true;
}

bool ToolStrip::SetText(int id, const wxString& text)
{
    Button* button = FindButton(id);
    if (!button || button->text == text)
        return false;
    button->text = text;
    Arrange();
    Refresh();
    return true;
}

bool ToolStrip::SetImage(int id, int image)
{
    Button* button = FindButton(id);
    if (!button || button->image == image)
        return false;
    button->image = image;
    // The picture takes the label's place, so the text must go before Arrange measures the button.
    button->text.clear();
    Arrange();
    Refresh();
    return true;
}

bool ToolStrip::SetButtonVisible(int id, bool on)
{
    Button* button = FindButton(id);
    if (!button || button->visible == on)
        return false;
    button->visible = on;
    Arrange();
    Refresh();
    return true;
}

bool ToolStrip::ShowsPicture(const Button& button, bool textOnly) const
{
    // A button without text keeps its picture even in text-only mode, as it would otherwise show
    // nothing.
    return button.image >= 0 && m_images && !(textOnly && !button.text.empty());
}

int ToolStrip::ButtonWidth(const Button& button, bool textOnly) const
{
    if (!button.visible)
        return 0;
    // An entry with id 0 that hosts a control is not a separator and is measured like a button.
    if (button.id == 0 && !button.control)
        return kSeparatorWidth;
    const int picture = ShowsPicture(button, textOnly) ? m_images->Size() : 0;
    // With padding 4, a 16 pixel picture, a 30 pixel text and an arrow, this gives 16 + 8, then 30
    // + 4, then 13: 71 in all. A button that widens to its text and has width 80 stays at 80.
    if (button.autoSize || button.width < 0 || button.widensToText) {
        int width = picture + 2 * m_padding;
        if (!button.text.empty())
            width += GetTextExtent(button.text).GetWidth() + (picture > 0 ? m_padding : 0);
        if (button.dropDownArrow)
            width += kArrowWidth;
        return button.widensToText ? std::max(width, button.width) : width;
    }
    return button.width;
}

int ToolStrip::ButtonWidth(const Button& button) const
{
    return ButtonWidth(button, m_textOnly);
}

int ToolStrip::FullWidth() const
{
    // Measured with pictures whatever m_textOnly says, so that Arrange's choice of mode does not
    // depend on the mode it chose last time.
    int width = 0;
    for (const Button& button : m_buttons)
        width += ButtonWidth(button, false);
    return width;
}

bool ToolStrip::SetFont(const wxFont& font)
{
    // 0 means not measured yet; the next RowHeight looks up the height for the new font.
    m_charHeight = 0;
    return wxWindow::SetFont(font);
}

int ToolStrip::RowHeight() const
{
    if (m_charHeight == 0)
        m_charHeight = CharHeightOf(*this);
    const int picture = m_images ? m_images->Size() : 20;
    return std::max(picture, m_charHeight) + 2 * m_padding;
}

void ToolStrip::Arrange()
{
    InvalidateBestSize();
    // Hidden buttons keep an empty rectangle, so the indices of both lists stay in step.
    m_rects.assign(m_buttons.size(), wxRect());
    const int height = RowHeight();
    const wxSize client = GetClientSize();
    // A row of buttons given less than its width keeps every button whole: the buttons with a
    // label show the label alone.
    m_textOnly = !m_vertical && client.GetWidth() > 0 && FullWidth() > client.GetWidth();
    int x = 0;
    int y = 0;
    int rowHeight = height;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        if (!button.visible)
            continue;
        // Depends on m_textOnly, which therefore has to be settled before this loop.
        int width = ButtonWidth(button);
        // A button wider than the strip stays on its row when it is first there, so no empty row
        // arises. With a width of 60 and three buttons of 25, two fit (50) and the third starts
        // the second row.
        if (m_vertical) {
            // Wrapping strips: as many buttons in a row as the width allows.
            if (x > 0 && x + width > client.GetWidth()) {
                x = 0;
                y += rowHeight;
            }
        }
        // The rectangle covers the full cell; a hosted control sits 4 pixels inside it on each
        // side, with its size held at 0 or more in a narrow cell.
        m_rects[i] = wxRect(x, y, width, height);
        if (button.control)
            button.control->SetSize(x + 4, y + 4, std::max(0, width - 8), std::max(0, height - 8));
        x += width;
    }
}

int ToolStrip::WidestButton() const
{
    int widest = 0;
    for (const Button& button : m_buttons)
        if (button.id != 0)
            widest = std::max(widest, ButtonWidth(button));
    return widest;
}

int ToolStrip::ButtonsWidth() const
{
    // Follows the current mode, unlike FullWidth, so it can be smaller while labels stand alone.
    int width = 0;
    for (const Button& button : m_buttons)
        width += ButtonWidth(button);
    return width;
}

wxSize ToolStrip::DoGetBestClientSize() const
{
    const int height = RowHeight();
    if (!m_vertical)
        return wxSize(FullWidth(), height);
    // A column of rows as wide as the widest button allows the strip's width.
    const int width = std::max(GetClientSize().GetWidth(), WidestButton());
    // Counts rows by the same wrapping rule as Arrange; the two must agree, or the height would
    // not match the rows laid out.
    int rows = 1;
    int x = 0;
    for (const Button& button : m_buttons) {
        const int w = ButtonWidth(button);
        if (w == 0)
            continue;
        if (x > 0 && x + w > width) {
            ++rows;
            x = 0;
        }
        x += w;
    }
    // Rows are counted at the present width, but only the widest button's width is asked for:
    // three buttons of 25 in a strip 60 wide give 25 by two rows.
    return wxSize(WidestButton(), rows * height);
}

wxRect ToolStrip::ButtonRect(int id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id && id != 0)
            return m_rects[i];
    return wxRect();
}

void ToolStrip::SetBackground(const wxColour& colour)
{
    if (m_background == colour)
        return;
    m_background = colour;
    Refresh();
}

int ToolStrip::HitTest(const wxPoint& point) const
{
    // Disabled buttons are still hit, so they can show a tooltip; OnMouseDown checks for them
    // itself. A hosted control is left out because it is a window of its own.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id != 0 && m_buttons[i].visible && !m_buttons[i].control && m_rects[i].Contains(point))
            return static_cast<int>(i);
    return -1;
}

void ToolStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(m_background));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxColour edge = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        const wxRect& rect = m_rects[i];
        if (!button.visible || button.control)
            continue;
        if (button.id == 0) {
            dc.SetPen(wxPen(edge));
            const int middle = rect.x + rect.width / 2;
            dc.DrawLine(middle, rect.y + 3, middle, rect.GetBottom() - 3);
            continue;
        }
        const bool hot = static_cast<int>(i) == m_hot && button.enabled;
        // A pressed button looks pressed only while the pointer is over it, just as releasing
        // elsewhere gives no click.
        const bool down = static_cast<int>(i) == m_down && hot;
        if (button.checked || down || hot) {
            dc.SetPen(wxPen(edge));
            dc.SetBrush(wxBrush(button.checked || down ? m_background.ChangeLightness(85)
                                                       : m_background.ChangeLightness(110)));
            dc.DrawRoundedRectangle(wxRect(rect).Deflate(1), 3);
        }
        int x = rect.x + m_padding;
        if (ShowsPicture(button, m_textOnly)) {
            const auto state = !button.enabled ? AlphaImageList::State::Disabled
                             : hot ? AlphaImageList::State::Hot : AlphaImageList::State::Normal;
            const int size = m_images->Size();
            dc.DrawBitmap(m_images->Get(button.image, state), x, rect.y + (rect.height - size) / 2, true);
            x += size + m_padding;
        }
        if (!button.text.empty()) {
            // A button of fixed width may be narrower than its text, which must not run into its
            // neighbour.
            wxDCClipper clip(dc, rect);
            dc.SetTextForeground(button.enabled ? *wxBLACK : edge);
            const int textY = rect.y + (rect.height - dc.GetCharHeight()) / 2;
            dc.DrawText(button.text, x, textY);
        }
        if (button.dropDownArrow) {
            // The arrow spans 6 pixels from 10 left of the right edge, inside the kArrowWidth that
            // ButtonWidth adds.
            const int ax = rect.GetRight() - kArrowWidth + 3;
            const int ay = rect.y + rect.height / 2 - 1;
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            const wxPoint arrow[] = {{ax, ay}, {ax + 6, ay}, {ax + 3, ay + 3}};
            dc.DrawPolygon(3, arrow);
        }
    }
}

void ToolStrip::OnMouseDown(wxMouseEvent& event)
{
    const int index = HitTest(event.GetPosition());
    if (index < 0 || !m_buttons[index].enabled)
        return;
    const Button& button = m_buttons[index];
    const wxRect& rect = m_rects[index];
    // This path neither captures the mouse nor sets m_down, so the button-up that follows is
    // ignored.
    if (button.dropDownWhole || (button.dropDownArrow && event.GetX() >= rect.GetRight() - kArrowWidth)) {
        if (m_callbacks.dropDown)
            m_callbacks.dropDown(button.id, rect);
        return;
    }
    m_down = index;
    m_pressed = button.id;
    CaptureMouse();
    // A press callback that answers true takes the press over: OnMouseUp then calls release
    // instead of click.
    m_taken = m_callbacks.press && m_callbacks.press(button.id);
    Refresh();
}

void ToolStrip::OnMouseUp(wxMouseEvent& event)
{
    if (m_down < 0)
        return;
    if (HasCapture())
        ReleaseMouse();
    // The pressed state is cleared before any callback runs, so a callback that opens a dialog or
    // repaints the strip finds no button held down.
    const int index = m_down;
    m_down = -1;
    m_pressed = 0;
    Refresh();
    if (m_taken) {
        m_taken = false;
        if (m_callbacks.release)
            m_callbacks.release();
        return;
    }
    // Dragging off the button before letting go cancels the click.
    if (HitTest(event.GetPosition()) == index && m_callbacks.click)
        m_callbacks.click(m_buttons[index].id);
}

void ToolStrip::Click(int id)
{
    if (Button* button = FindButton(id); button && button->enabled && m_callbacks.click)
        m_callbacks.click(id);
}

void ToolStrip::OnMotion(wxMouseEvent& event)
{
    const int index = HitTest(event.GetPosition());
    // Moves within one button stop here, so tooltip and painting change only when the pointer
    // reaches another button or none.
    if (index == m_hot)
        return;
    m_hot = index;
    if (index >= 0 && m_callbacks.toolTip)
        SetToolTip(m_callbacks.toolTip(m_buttons[index].id));
    else
        UnsetToolTip();
    Refresh();
}

void ToolStrip::OnLeave(wxMouseEvent&)
{
    if (m_hot >= 0) {
        m_hot = -1;
        Refresh();
    }
}

void ToolStrip::OnSize(wxSizeEvent& event)
{
    // The width decides both the wrapping and the text-only mode. No Refresh is needed, as
    // wxFULL_REPAINT_ON_RESIZE repaints the whole strip.
    Arrange();
    event.Skip();
}
