// The tool bands of the main window as data: the buttons of each band (its toolbar resource,
// cut, extended and adjusted as the window builds it), button widths, which bands wrap, the
// order and flags in which the bands are inserted into their pane bars, and which buttons
// repeat while held. Platform-neutral.
#pragma once

#include <vector>

struct ToolItem
{
    int id = 0;               // command id; 0 for a separator
    bool dropDownArrow = false;
    bool dropDownWhole = false;  // a press on the whole button opens the menu (the players)
    bool autoSize = false;
    bool placeholder = false;    // a separator-style entry that carries an id (the filter box)
    bool hasImage = true;
    int textId = 0;              // a string id shown on the button
    int width = -1;              // pixels; -1 the default width
    bool widensToText = false;   // a label longer than the width (a translation) widens it
};

constexpr int kToolBandCount = 27;  // bands 0-26; 0 is the menu bar

// The buttons of band 1-26 as built; empty for other numbers.
std::vector<ToolItem> ToolBandItems(int band, bool smallScreen);

// The image size of a band's pictures (32 for the player bands 2 and 4, else 20).
int ToolBandImageSize(int band);

// 0 auto-size, a positive width in pixels, -1 the default width.
int GetToolbarButtonWidth(int id, bool smallScreen);
// The default width of a button: 32 on bands 2 and 4, else 20, plus 10, 2a, 17 for drop-downs.
int DefaultButtonWidth(int band, bool dropDown, bool smallScreen);

bool IsWrappingBand(int band);
// Buttons that repeat while held, and buttons whose press gives the board the focus.
bool IsRepeatableCommand(int id);
bool FocusesBoardCommand(int id);

// How a band is inserted into its pane's bar, in insertion order.
struct BandInsertion
{
    int band;
    bool newRow;
    bool fullWidth;
    bool sizeToButtons;  // as wide as the Tools strip
    int captionId;       // 0 for none
};
const std::vector<BandInsertion>& BandInsertionOrder();

// The width of the Tools strip: 64, or 60 on a small screen.
int ToolsStripWidth(bool smallScreen);
