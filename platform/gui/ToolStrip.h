// ToolStrip: one toolbar of a tool band, drawn by us so that buttons have hot and disabled
// pictures, report presses and releases (the auto-repeat needs both), open drop-down menus
// and show texts that change while the program runs. Buttons carry command ids; the owner
// hears of clicks, presses, releases and drop-downs through callbacks.
#pragma once

#include <functional>
#include <vector>

#include <wx/window.h>

#include "platform/gui/AlphaImageList.h"

class ToolStrip : public wxWindow
{
public:
    struct Button
    {
        int id = 0;            // 0 for a separator
        int image = -1;        // index into the image list; -1 for none
        bool dropDownArrow = false;
        bool dropDownWhole = false;
        bool autoSize = false;
        int width = -1;        // -1: picture plus padding
        bool widensToText = false;  // the width is the least: a longer text widens the button
        wxString text;
        wxWindow* control = nullptr;  // a control placed over the button (the filter box)
        bool enabled = true;
        bool checked = false;
        bool visible = true;
    };

    struct Callbacks
    {
        std::function<void(int id)> click;
        // A press on a button; true when the owner takes it (a repeat starts).
        std::function<bool(int id)> press;
        std::function<void()> release;
        std::function<void(int id, const wxRect& button)> dropDown;
        std::function<wxString(int id)> toolTip;
    };

    // vertical: the buttons wrap in a column (the Tools strip bands).
    ToolStrip(wxWindow* parent, const AlphaImageList* images, bool vertical, int padding);

    void SetCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void AddButton(const Button& button);
    Button* FindButton(int id);
    const std::vector<Button>& Buttons() const { return m_buttons; }
    const AlphaImageList* Images() const { return m_images; }
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }

    // Each returns true when it changed something (and repaints only then). A change of the
    // buttons' widths changes the strip's best size; its bar lays out anew on its next layout.
    bool SetEnabled(int id, bool on);
    bool SetChecked(int id, bool on);
    bool SetText(int id, const wxString& text);
    // A new picture (an index into the image list) clears the button's text.
    bool SetImage(int id, int image);
    bool SetButtonVisible(int id, bool on);
    // The id of the pressed button; 0 when none is held.
    int PressedCommand() const { return m_pressed; }
    wxRect ButtonRect(int id) const;
    // Wrapping strips: the width of their widest button.
    int WidestButton() const;
    // The extent from the first to the last button as arranged.
    int ButtonsWidth() const;
    // Whether the buttons with a label show it without their picture: the strip is a row
    // narrower than its buttons with their pictures (its best width).
    bool TextOnly() const { return m_textOnly; }
    void SetBackground(const wxColour& colour);

    // The press of a button by a test or a key: as if the mouse went down and up on it.
    void Click(int id);

    bool SetFont(const wxFont& font) override;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    bool ShowsPicture(const Button& button, bool textOnly) const;
    int ButtonWidth(const Button& button, bool textOnly) const;
    int ButtonWidth(const Button& button) const;
    // The buttons' extent with every picture shown.
    int FullWidth() const;
    // The height of a button row: the picture's or the font's, with the padding.
    int RowHeight() const;
    void Arrange();
    int HitTest(const wxPoint& point) const;
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

    const AlphaImageList* m_images;
    bool m_vertical;
    int m_padding;
    std::vector<Button> m_buttons;
    std::vector<wxRect> m_rects;
    Callbacks m_callbacks;
    int m_hot = -1;       // index under the mouse
    int m_down = -1;      // index pressed
    int m_pressed = 0;    // id pressed
    bool m_taken = false; // the press started a repeat
    bool m_textOnly = false;
    wxColour m_background;
    // The font's character height, taken once (the strip is arranged at every added button).
    mutable int m_charHeight = 0;
};
