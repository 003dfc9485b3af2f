// The games list exported from the real main window's menu: the file holds the list's header and one
// line per game; a target that cannot be written is told with its reason and leaves no file.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "foundation/Options.h"
#include "tests/support/Utf8Text.h"

#include "app/window/MainFrame.h"
#include "commands/StudyCommands.h"
#include "display/window/GamesListPane.h"

#include <wx/dialog.h>
#include <wx/generic/msgdlgg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The export dialog's file field.
constexpr int kFileEdit = 1340;

class GameListExportWindowTest : public MainWindowTest
{
};

TEST_F(GameListExportWindowTest, TheListGoesToTheFileAndAnUnwritableTargetIsToldAndLeavesNothing)
{
    m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
    m_frame->Show();
    Settle();
    const std::string games = WriteScratchFile("two.sgf", "(;GM[1]SZ[9]GN[first]PB[Ann]PW[Bob])(;GM[1]SZ[9]GN[second])");
    ASSERT_TRUE(m_frame->OpenCommandLineFile(games, 0));
    Settle();
    std::vector<std::string> messages;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        messages.push_back(dialog.GetTitle().utf8_string());
        return static_cast<int>(wxID_OK);
    });

    // Export Game List... from the menu, its dialog filled as a user does: Cancel writes nothing.
    const std::string target = std::filesystem::path(games).replace_filename("list.txt").string();
    auto exportFromMenu = [&](DialogDriver& driver) {
        m_frame->SetModalRunner([&](wxDialog& dialog) {
            if (dynamic_cast<wxGenericMessageDialog*>(&dialog)) {
                messages.push_back(dialog.GetTitle().utf8_string());
                return static_cast<int>(wxID_OK);
            }
            return driver.Run(dialog);
        });
        wxCommandEvent menu(wxEVT_MENU, CommandId::ExportGameList);
        menu.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(menu);
        Settle();
        EXPECT_TRUE(driver.Problems().empty()) << driver.Problems().front();
        EXPECT_FALSE(driver.LeftOpen());
        m_frame->SetModalRunner([&](wxDialog& dialog) {
            messages.push_back(dialog.GetTitle().utf8_string());
            return static_cast<int>(wxID_OK);
        });
    };
    SetOption(Opt::GameListShowFile, 0);
    DialogDriver cancel;
    cancel.Type(kFileEdit, target).Click(2);
    exportFromMenu(cancel);
    EXPECT_FALSE(std::filesystem::exists(target));
    DialogDriver ok;
    ok.Type(kFileEdit, target).Click(1);
    exportFromMenu(ok);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(U8(GetStringOption(Opt::WriteStatFile)), target);
    std::ifstream in(target, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string exported = text.str();
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 3) << exported;
    EXPECT_NE(exported.find("first"), std::string::npos) << exported;
    EXPECT_NE(exported.find("second"), std::string::npos) << exported;

    // Beneath a file, as if it were a folder.
    const std::string refused = games + "/list.txt";
    WriteStatisticsCmd refusedWrite(&m_frame->Ui(), WideString(NarrowString(refused.c_str()), 65001), false);
    m_frame->Ui().Perform(refusedWrite);
    EXPECT_EQ(messages.size(), 1u) << "the failed write is told";
    EXPECT_FALSE(std::filesystem::exists(refused));
}

} // namespace
