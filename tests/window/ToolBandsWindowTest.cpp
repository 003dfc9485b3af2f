// The tool bands of the real window as a user meets them: every button's tooltip, shown when
// the mouse rests on it, is its command's text; and the Tools pane with all its bands.

#include "app/CommandIds.h"
#include "app/CommandTables.h"
#include "app/ToolbarModel.h"
#include "app/window/MainFrame.h"
#include "app/window/ToolbarPictures.h"
#include "platform/gui/BandBar.h"
#include "platform/gui/ToolStrip.h"
#include "WindowTestSupport.h"

#include <wx/tooltip.h>

#include <filesystem>
#include <map>
#include <vector>

namespace {

class ToolBandsWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->Show();
        Settle();
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("game.sgf", "(;GM[1]FF[4]SZ[9]PB[Kato]PW[Sato];B[cc])"), 0));
        Settle();
    }

    // The Tools pane with every band it hosts.
    std::vector<int> ShowToolsPane()
    {
        std::vector<int> bands;
        for (int band = 1; band < MainFrame::kToolbarCount; ++band)
            if (GetToolbarHostPane(band) == 13)
                bands.push_back(band);
        if (!m_frame->PaneBar(13) || !m_frame->PaneBar(13)->IsShownOnScreen())
            m_frame->RunCommand(CommandId::PaneTools, false);
        for (int band : bands)
            m_frame->ShowBand(band, true);
        Settle();
        return bands;
    }

    // The tooltip the strip shows with the mouse over the button.
    static wxString HoverTip(ToolStrip& strip, int id)
    {
        const wxRect rect = strip.ButtonRect(id);
        wxMouseEvent leave(wxEVT_MOTION);
        leave.SetPosition(wxPoint(-10, -10));
        strip.GetEventHandler()->ProcessEvent(leave);
        wxMouseEvent event(wxEVT_MOTION);
        event.SetPosition(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        event.SetEventObject(&strip);
        strip.GetEventHandler()->ProcessEvent(event);
        return strip.GetToolTipText();
    }
};

// A tooltip is the command's text, never its number, nor empty.
TEST_F(ToolBandsWindowTest, EveryButtonsTooltipIsItsCommandsText)
{
    ShowToolsPane();
    int buttons = 0;
    for (int band = 1; band < MainFrame::kToolbarCount; ++band) {
        // The mouse rests only on buttons shown.
        ToolStrip* strip = m_frame->Toolbar(band);
        if (!strip || !strip->IsShownOnScreen())
            continue;
        for (const ToolStrip::Button& button : strip->Buttons()) {
            // The filter box is a text field of its own.
            if (button.id == 0 || button.control || !button.visible || strip->ButtonRect(button.id).IsEmpty())
                continue;
            ++buttons;
            const wxString tip = HoverTip(*strip, button.id);
            const wxString label = tip.BeforeFirst('(').Trim();
            long number = 0;
            EXPECT_FALSE(label.empty()) << "band " << band << ", button " << button.id;
            EXPECT_FALSE(label.ToLong(&number)) << "band " << band << ": " << tip;
        }
    }
    EXPECT_GT(buttons, 0);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// Within a band, every picture is one a user can tell apart: no two buttons share one, none is
// the tile of a command without a text, and none is a tile lettered with its label's initials.
TEST_F(ToolBandsWindowTest, NoTwoButtonsOfABandSharePictureAndNoneIsThePlaceholder)
{
    for (int band = 1; band < MainFrame::kToolbarCount; ++band) {
        ToolStrip* strip = m_frame->Toolbar(band);
        if (!strip)
            continue;
        const int size = ToolBandImageSize(band);
        // An id with no text of its own draws the placeholder.
        const std::vector<uint8_t> placeholder = DrawToolPicture(1, size);
        std::map<std::vector<uint8_t>, int> seen;
        for (const ToolStrip::Button& button : strip->Buttons()) {
            if (button.id == 0 || button.image < 0)
                continue;
            const std::vector<uint8_t> picture = DrawToolPicture(button.id, size);
            EXPECT_TRUE(picture != placeholder) << "band " << band << ", button " << button.id;
            const char* name = CommandIdName(button.id);
            EXPECT_TRUE(picture != DrawLetteredToolTile(button.id, size))
                << "band " << band << ", button " << button.id << " " << (name ? name : "");
            const auto [at, added] = seen.emplace(picture, button.id);
            EXPECT_TRUE(added) << "band " << band << ": " << button.id << " and " << at->second;
        }
    }
    // The marking buttons show the picture of the mode chosen, which is that mode's own command's.
    for (int id = CommandId::AddRemoveTextLabels; id <= CommandId::LadderTactics; ++id) {
        if (GetCommandMouseMode(id) <= 0 || GetMarkModeImage(GetCommandMouseMode(id)) < 0)
            continue;
        const char* name = CommandIdName(id);
        EXPECT_TRUE(DrawToolPicture(id, 20) != DrawLetteredToolTile(id, 20)) << id << " " << (name ? name : "");
    }
    EXPECT_TRUE(TakeWxAssertions().empty());
}

// The Tools pane with all its bands, kept as a picture to look at.
TEST_F(ToolBandsWindowTest, TheToolsPaneShowsAllItsBands)
{
    const std::vector<int> bands = ShowToolsPane();
    ASSERT_FALSE(bands.empty());
    for (int band : bands)
        EXPECT_TRUE(m_frame->IsBandShown(band)) << band;
    wxWindow* pane = m_frame->PaneBar(13);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsShownOnScreen());
    EXPECT_TRUE(Screenshot(*pane, (std::filesystem::path(MIVOREL_BINARY_DIR) / "tools-pane.png").string()));
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "tools-pane-window.png").string()));
    EXPECT_TRUE(TakeWxAssertions().empty());
}

class EmptyWindowBandsTest : public MainWindowTest
{
};

// With no game open, the navigation band's move number field is empty, not its label cut to
// the field's width.
TEST_F(EmptyWindowBandsTest, TheMoveNumberFieldIsEmptyWithoutAGame)
{
    m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
    m_frame->Show();
    Settle();
    ASSERT_FALSE(m_frame->Ui().GetCurrentGame());
    m_frame->UpdateUIState();
    ToolStrip::Button* field = nullptr;
    for (int band = 1; band < MainFrame::kToolbarCount && !field; ++band)
        if (ToolStrip* strip = m_frame->Toolbar(band))
            field = strip->FindButton(CommandId::CurrentMoveNumber);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
