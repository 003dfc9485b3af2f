// The games list exported from the real main window: the file holds the list's header and one
// line per game; a target that cannot be written is told with its reason and leaves no file.

#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "commands/StudyCommands.h"
#include "display/window/GamesListPane.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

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

    const std::string target = std::filesystem::path(games).replace_filename("list.txt").string();
    WriteStatisticsCmd write(&m_frame->Ui(), WideString(NarrowString(target.c_str()), 65001), false);
    m_frame->Ui().Perform(write);
    EXPECT_TRUE(messages.empty());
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
