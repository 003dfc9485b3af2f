// The games tab strip window: fonts, layout on size, painting and the mouse and keys.
#include "display/window/TabStripPane.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "display/TabStripPaint.h"
#include "display/window/PaneText.h"

// The strip logic, repainting the window whenever the collection changes the tabs.
class TabStripPane::Logic : public GamesTabStrip
{
public:
    // The pane serves twice: the base class gets it as the text measure, and m_pane is kept for
    // repainting.
    Logic(TabStripPane& pane, UserInterface& ui, GameTabCollection& tabs, GamesTabStripHost& host)
        : GamesTabStrip(ui, tabs, host, pane), m_pane(pane)
    {
    }
    // The base class updates the strip first and the repaint is requested after it. Refresh(false)
    // skips erasing the background, since OnPaint covers the whole client area.
    void OnTabSelected(int index) override { GamesTabStrip::OnTabSelected(index); m_pane.Refresh(false); }
    void OnTabAdded(int index) override { GamesTabStrip::OnTabAdded(index); m_pane.Refresh(false); }
    void OnTabRemoving(int index) override { GamesTabStrip::OnTabRemoving(index); m_pane.Refresh(false); }
    void OnTabChanged(int index) override { GamesTabStrip::OnTabChanged(index); m_pane.Refresh(false); }

private:
    TabStripPane& m_pane;
};

TabStripPane::TabStripPane(wxWindow* parent, UserInterface& ui, GameTabCollection& tabs, GamesTabStripHost& host)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE | wxWANTS_CHARS),
      m_tabs(tabs)
{
    SetName("Games Tabs");
    // wxAutoBufferedPaintDC requires this style, and it also stops the system from erasing the
    // background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_normalFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_selectedFont = m_normalFont;
    m_selectedFont.SetWeight(wxFONTWEIGHT_BOLD);
    // The fonts are set before this because the strip measures captions through TextWidth, which
    // uses m_selectedFont.
    m_strip = std::make_unique<Logic>(*this, ui, tabs, host);
    m_strip->Control().SetFontsMade();
    m_strip->AddAllTabs();
    Bind(wxEVT_PAINT, &TabStripPane::OnPaint, this);
    Bind(wxEVT_SIZE, &TabStripPane::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &TabStripPane::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &TabStripPane::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &TabStripPane::OnKeyDown, this);
}

TabStripPane::~TabStripPane()
{
    // m_strip is destroyed before the wxWindow base, so no event may reach the handlers from here
    // on.
    SetEvtHandlerEnabled(false);
}

GamesTabStrip& TabStripPane::Strip()
{
    return *m_strip;
}

wxRect TabStripPane::TabRect(int tab) const
{
    // Strip items and collection tabs are numbered separately. A hidden tab has no item, so
    // ItemOfTab gives a negative number and the result is an empty rectangle.
    const int item = m_strip->ItemOfTab(tab);
    if (item < 0)
        return wxRect();
    const PixelRect& rect = m_strip->Control().Item(item).rect;
    return wxRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void TabStripPane::RefreshNames()
{
    m_strip->RefreshNames();
    Refresh(false);
}

int TabStripPane::TextWidth(const WideString& text)
{
    wxClientDC dc(this);
    // Each caption is measured in the bold font, so a tab's width does not depend on whether it is
    // the current one.
    dc.SetFont(m_selectedFont);
    return dc.GetTextExtent(PaneText(text)).x;
}

void TabStripPane::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    // The strip must know the new size before it lays out its tabs.
    m_strip->Control().SetClientSize(size.x, size.y);
    m_strip->Control().LayOutTabs();
    Refresh(false);
    event.Skip();
}

void TabStripPane::OnPaint(wxPaintEvent&)
{
    // The paint DC is made before the early return because a paint handler has to create one even
    // when it draws nothing; on Windows the area would otherwise stay invalid and be painted again
    // and again.
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    TabStripControl& control = m_strip->Control();
    control.LayOutTabs();
    m_picture = PixelImage(size.x, size.y);
    // The two functions give a tab's strong and light colour. An index outside the collection
    // falls back to the strip's own blues instead of reaching into the collection.
    PaintStrip(
        m_picture, control,
        [this](int tab) { return tab >= 0 && tab < m_tabs.TabCount() ? RGBValue(m_tabs.Tab(tab)->GetColor()) : StripBlue; },
        [this](int tab) {
            return tab >= 0 && tab < m_tabs.TabCount() ? RGBValue(m_tabs.Tab(tab)->LightColor()) : StripLightBlue;
        });
    // The false leaves the pixels uncleared, since the loop below writes every byte.
    wxImage image(size.x, size.y, false);
    unsigned char* data = image.GetData();
    // wxImage holds three bytes per pixel, red, green, blue, row after row from the top. The data
    // pointer runs on across rows and is never reset, so y must stay the outer loop.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, data += 3)
        {
            const uint32_t pixel = m_picture.At(x, y);
            data[0] = static_cast<unsigned char>(PixelRed(pixel));
            data[1] = static_cast<unsigned char>(PixelGreen(pixel));
            data[2] = static_cast<unsigned char>(PixelBlue(pixel));
        }
    dc.DrawBitmap(wxBitmap(image), 0, 0);
    // The captions are drawn over the finished picture, which has to show through behind the
    // letters.
    dc.SetBackgroundMode(wxTRANSPARENT);
    for (int i = 0; i < control.Count(); ++i)
    {
        const TabStripItem& item = control.Item(i);
        // An item without width has no room for a caption.
        if (item.rect.right <= item.rect.left)
            continue;
        const bool current = i == control.Selection();
        dc.SetFont(current ? m_selectedFont : m_normalFont);
        dc.SetTextForeground(wxSystemSettings::GetColour(current ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_BTNTEXT));
        // The margins are 10 pixels at each side and 1 above and below: an item 100 wide starting
        // at 40 gets a text area 80 wide starting at 50.
        const wxRect text(item.rect.left + 10, item.rect.top + 1, item.rect.Width() - 20, item.rect.Height() - 2);
        dc.DrawLabel(PaneText(item.text), text, wxALIGN_CENTER);
    }
}

void TabStripPane::OnLeftDown(wxMouseEvent& event)
{
    // The arrow keys reach OnKeyDown only while the strip has the focus.
    SetFocus();
    m_strip->Control().PressAt(event.GetX(), event.GetY());
    Refresh(false);
}

void TabStripPane::OnRightDown(wxMouseEvent& event)
{
    TabStripControl& control = m_strip->Control();
    const int item = control.TabAtPoint(event.GetX(), event.GetY());
    if (item < 0)
        return;
    // The handler gets the index in the collection, not the strip item that was hit.
    if (m_menuHandler)
        m_menuHandler(control.Item(item).tab);
    control.PressAt(event.GetX(), event.GetY());
    Refresh(false);
}

void TabStripPane::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_LEFT)
        m_strip->Control().KeyLeft();
    else if (event.GetKeyCode() == WXK_RIGHT)
        m_strip->Control().KeyRight();
    else
    {
        // Other keys are passed on, and nothing has changed that would need a repaint.
        event.Skip();
        return;
    }
    Refresh(false);
}
