// The main frame's menu bar, tool bands and drop-down menus.

#include "app/window/MainFrame.h"

#include "app/Accelerators.h"
#include "app/CommandStates.h"
#include "app/CommandTables.h"
#include "app/MenuModel.h"
#include "app/ToolbarModel.h"
#include "app/window/ToolbarPictures.h"
#include "platform/gui/BandBar.h"
#include "platform/gui/MenuShortcut.h"
#include "platform/gui/ToolStrip.h"
#include "platform/gui/WxText.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

// Builds the frame's menus and its tool strips, bands 1 to 26, from model tables, and renews the
// strips' texts when the language changes. MakeMenu is the common builder for the menu bar, the
// context menu and the drop-downs. CreateBands needs m_bars filled beforehand; it stores each
// strip in m_toolbars, and the strip's callbacks lead back into the frame as posted commands,
// focus changes, key-like repeats and drop-down menus. The later methods reach a band through its
// host pane's bar and the id 0xEB00 + band.
std::u16string_view View(const WideString& text)
{
    return {text.Data(), static_cast<size_t>(text.Length())};
}

// The text of a button without a picture: its label without help lines and mnemonic.
wxString ButtonLabel(int id)
{
    WideString label(id);
    const int lineFeed = label.Find(u'\n');
    // "Open\nHelp" has its line feed at 4 and length 9, so five characters go and "Open" stays.
    if (lineFeed >= 0)
        label.Delete(lineFeed, label.Length() - lineFeed);
    label.ApplyMnemonicSuffix(true);
    return ToWx(View(label));
}

// A button's text in the current language: its own text, or for a button without a picture
// its command's label.
wxString BandButtonText(const ToolItem& item)
{
    // Items with id 0, a picture or a placeholder fall through to textId; without one the result
    // is empty, which RetranslateBands takes as nothing to set.
    if (item.id != 0 && !item.hasImage && !item.placeholder)
        return ButtonLabel(item.id);
    return item.textId != 0 ? ToWx(View(WideString(item.textId))) : wxString();
}

} // namespace

// Calls itself for submenus. The caller owns the result: the bar or parent menu takes it over,
// while a popup's caller deletes it. A model with the recent-files placeholder also redirects
// m_recentMenu to the new menu.
wxMenu* MainFrame::MakeMenu(const MenuNode& node)
{
    auto* menu = new wxMenu;
    // Runs parallel to node.children, so both are read with the same index.
    const std::vector<WideString> labels = PopupLabels(node);
    for (size_t i = 0; i < node.children.size(); ++i) {
        const MenuNode& entry = node.children[i];
        // The index counts separators and the placeholder too; testing i > 0 keeps the first entry
        // from opening a second column.
        if (i > 0 && i % kMenuColumnLength == 0)
            menu->Break();
        if (entry.IsSeparator()) {
            menu->AppendSeparator();
        } else if (entry.submenu) {
            menu->AppendSubMenu(MakeMenu(entry), ToWx(View(labels[i])));
        } else {
            // The recent-files placeholder: its submenu shows the recent documents, and its
            // label is the text of an empty list.
            if (entry.id == kRecentFilesPlaceholder) {
                m_recentMenu = menu;
                m_noRecentText = ToWx(View(labels[i])).utf8_string();
                continue;
            }
            // Entries whose command can be on carry a tick. The shortcut is shown, not handed to
            // the toolkit: the accelerator tables bind the keys, each where it acts.
            const wxString label = ToWx(View(labels[i]));
            wxMenuItem* item = IsCheckCommand(entry.id) ? menu->AppendCheckItem(entry.id, label.BeforeFirst('\t'))
                                                         : menu->Append(entry.id, label.BeforeFirst('\t'));
            // "Save\tCtrl+S" gives the label "Save" and the shortcut "Ctrl+S"; without a tab the
            // whole text is the label and the shortcut is empty.
            SetMenuShortcut(*item, label.AfterFirst('\t'));
        }
    }
    return menu;
}

void MainFrame::CreateMenus()
{
    const MenuNode model = BuildMenuBarModel();
    auto* bar = new wxMenuBar;
    const std::vector<WideString> titles = PopupLabels(model);
    for (size_t i = 0; i < model.children.size(); ++i)
        bar->Append(MakeMenu(model.children[i]), ToWx(View(titles[i])));
    // The frame owns the bar from here on. ApplyLanguage later replaces its menus by index, so
    // their order must stay that of the model.
    SetMenuBar(bar);
    ForgetMenuTexts();
}

void MainFrame::CreateBands()
{
    const int adjustment = m_smallScreen ? -1 : 0;
    for (int band = 1; band <= 26; ++band) {
        const int size = ToolBandImageSize(band);
        m_images[band] = std::make_unique<AlphaImageList>(size);
        // Integer division: band 15 gets 3 / 2 + 1 = 2; the others get 5 / 2 + 1 = 3, or 4 / 2 + 1
        // = 3 on a small screen.
        const int padding = (band == 15 ? 3 : 5 + adjustment) / 2 + 1;
        // The host pane's bar is the strip's parent window. The picture list is passed as a bare
        // pointer and stays owned by m_images.
        auto* strip = new ToolStrip(m_bars[GetToolbarHostPane(band)], m_images[band].get(),
                                    IsWrappingBand(band), padding);
        for (const ToolItem& item : ToolBandItems(band, m_smallScreen)) {
            ToolStrip::Button button;
            button.id = item.id;
            button.dropDownArrow = item.dropDownArrow;
            button.dropDownWhole = item.dropDownWhole;
            button.autoSize = item.autoSize;
            button.width = item.width;
            button.widensToText = item.widensToText;
            button.text = BandButtonText(item);
            // The drawing function holds id and size by value, because it runs after this loop has
            // moved on.
            if (item.id != 0 && item.hasImage)
                // Drawn when the button first shows: most bands start hidden.
                button.image = m_images[band]->Add([id = item.id, size] { return DrawToolPicture(id, size); });
            if (item.placeholder) {
                button.id = item.id;
                button.width = GetToolbarButtonWidth(item.id, m_smallScreen);
                // Without wxTE_PROCESS_ENTER the control would send no wxEVT_TEXT_ENTER, and Enter
                // would not reach FilterNow.
                m_quickFilter = new wxTextCtrl(strip, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                               wxDefaultSize, wxBORDER_SIMPLE | wxTE_PROCESS_ENTER);
                button.control = m_quickFilter;
                m_quickFilter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnQuickFilterText(); });
                m_quickFilter->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FilterNow(); });
            }
            strip->AddButton(button);
        }
        ToolStrip::Callbacks callbacks;
        // Posted rather than handled at once, so the command runs from the event loop after the
        // strip's own mouse handling has returned.
        callbacks.click = [this](int id) { wxPostEvent(this, wxCommandEvent(wxEVT_MENU, id)); };
        // The focus moves before the repeat test, so buttons that don't repeat move it too. True
        // is returned only when the repeater was started.
        callbacks.press = [this, band](int id) {
            const int pane = GetToolbarHostPane(band);
            if (pane == Pane::Files || pane == Pane::Games || pane == Pane::Players)
                FocusPane(pane);
            else if ((pane >= 9 && pane <= 12) || pane == 26 || pane == 32 || FocusesBoardCommand(id))
                FocusPane(Pane::Board);
            if (!IsRepeatableCommand(id))
                return false;
            m_repeater.Start(id);
            return true;
        };
        callbacks.release = [this] {
            // A press on a command that doesn't repeat started nothing, so there may be nothing to
            // stop.
            if (m_repeater.IsRunning())
                m_repeater.Stop();
        };
        callbacks.dropDown = [this, strip](int id, const wxRect& button) { ShowDropDown(id, strip, button); };
        callbacks.toolTip = [this](int id) { return ToWx(View(ToolTipText(id, &m_ui))); };
        strip->SetCallbacks(std::move(callbacks));
        strip->Bind(wxEVT_RIGHT_DOWN, [this, band](wxMouseEvent&) {
            // Set before PopupMenu, which returns only once the menu has closed.
            m_menuPane = GetToolbarHostPane(band);
            wxMenu* menu = MakeMenu(BuildContextMenuModel(5));
            PopupMenu(menu);
            delete menu;
        });
        m_toolbars[band] = strip;
    }

    // The bands in their insertion order; band 0 (the menu bar) is the window's own.
    const int stripWidth = ToolsStripWidth(m_smallScreen);
    for (const BandInsertion& insertion : BandInsertionOrder()) {
        const int band = insertion.band;
        if (band == 0)
            continue;
        ToolStrip* strip = m_toolbars[band];
        const wxString caption = insertion.captionId ? ToWx(View(WideString(insertion.captionId))) : wxString();
        const int width = insertion.sizeToButtons ? stripWidth : -1;
        // Band 9 gets the id 0xEB09; showing, captions, colours and widths all use this id later.
        m_bars[GetToolbarHostPane(band)]->AddBand(0xEB00 + band, strip, caption, insertion.newRow, width);
    }
    // The fixed colours of the Tools strip bands.
    const wxColour tools(221, 229, 246);
    for (int band : {12, 13, 14, 16, 17, 19})
        m_bars[GetToolbarHostPane(band)]->SetBandColour(0xEB00 + band, tools);
}

// Order matters: pictures and texts change first, then the bars are laid out with the new button
// widths, and LayoutWindows comes last because it measures the strips.
void MainFrame::RetranslateBands()
{
    for (int band = 1; band <= 26; ++band) {
        if (!m_toolbars[band])
            continue;
        // Pictures carry texts too: initials of labels, property names.
        m_images[band]->Redraw();
        m_toolbars[band]->Refresh();
        for (const ToolItem& item : ToolBandItems(band, m_smallScreen)) {
            const wxString text = BandButtonText(item);
            if (item.id != 0 && !text.empty())
                m_toolbars[band]->SetText(item.id, text);
        }
    }
    for (const BandInsertion& insertion : BandInsertionOrder())
        if (insertion.band != 0 && insertion.captionId != 0)
            m_bars[GetToolbarHostPane(insertion.band)]->SetBandCaption(0xEB00 + insertion.band,
                                                                    ToWx(View(WideString(insertion.captionId))));
    // The buttons' new widths.
    for (BandBar* bar : m_bars)
        if (bar)
            bar->LayoutBands();
    LayoutWindows();
}

bool MainFrame::ShowBand(int band, bool show)
{
    // The range is tested first, so the table lookups see only 1 to 26. Band 9 is let through by
    // name because ApplyLayout switches it as well.
    if (band < 1 || band > 26 || (!IsClosableToolbar(band) && band != 9))
        return false;
    return m_bars[GetToolbarHostPane(band)]->ShowBand(0xEB00 + band, show);
}

bool MainFrame::IsBandShown(int band) const
{
    // Unlike ShowBand, this answers for closable and other bands alike; ApplyLayout asks it to
    // find bars without a shown band.
    if (band < 1 || band > 26)
        return false;
    return m_bars[GetToolbarHostPane(band)]->IsBandShown(0xEB00 + band);
}

void MainFrame::ShowDropDown(int id, ToolStrip* strip, const wxRect& button)
{
    // The same button can open a different menu on a server tab.
    const bool serverTab = m_ui.GetCurrentTabKind() == TabKind::Server;
    wxMenu* menu = MakeMenu(BuildContextMenuModel(DropDownMenuKind(id, serverTab)));
    // The rectangle is in the strip's coordinates, but PopupMenu on the frame wants the frame's,
    // hence the way through screen coordinates.
    const wxPoint below = ScreenToClient(strip->ClientToScreen(button.GetBottomLeft()));
    PopupMenu(menu, below);
    // PopupMenu does not take ownership, and the menu is closed by now.
    delete menu;
}
