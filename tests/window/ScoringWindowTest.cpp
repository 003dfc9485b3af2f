// Counting a finished game in the real window: Score, a click on each dead stone, Done; the
// scoring band shows the count, Done tells the result and the saved game holds it.

#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"
#include "platform/gui/ToolStrip.h"
#include "records/GameContest.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

int ScoringPoint(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

std::string ScoredFileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScoringWindowTest : public MainWindowTest
{
protected:
    void ClickPoint(int point) { ASSERT_TRUE(ClickBoardPoint(*m_frame->Board(), point)); }
};

// The game a user played against GNU Go on 9x9 under simple (area) rules: six black stones
// are dead inside White's area, and GNU Go counts it W+87.5.
TEST_F(ScoringWindowTest, ScoreClickTheDeadStonesDoneShowsAndSavesTheAreaCount)
{
    const std::string game = ScoredFileText(MIVOREL_SOURCE_DIR "/tests/commands/data/finished/finished-9-user-against-gnugo.sgf");
    ASSERT_FALSE(game.empty());
    const std::string path = WriteScratchFile("counted.sgf", game);
    std::vector<std::string> messages;
    m_frame = new MainFrame(wxRect(0, 0, 900, 760), false);
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog);
        if (!box)
            return static_cast<int>(wxID_CANCEL);
        messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
        // The question whether the count replaces the result the file holds: yes.
        return static_cast<int>((box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK);
    });
    m_frame->Show();
    Settle();
    ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
    m_frame->RunCommand(4086, false);  // the end of the main line: both have passed
    Settle();
    ASSERT_TRUE(m_frame->Ui().Record().IsGameOver());

    m_frame->RunCommand(4931, false);  // Score
    Settle();
    const Node node = m_frame->Ui().GetCurrentGame();
    // The user clicks each dead stone that the first guess does not show dead.
    const char* const deadStones[] = {"dc", "cd", "ee", "ge", "eg", "gg"};
    PointSet guessed;
    node.GetPointSetProp(Prop::DS, guessed);
    for (const char* stone : deadStones)
        if (!guessed.Contains(ScoringPoint(stone)))
            ClickPoint(ScoringPoint(stone));
    PointSet dead;
    node.GetPointSetProp(Prop::DS, dead);
    for (const char* stone : deadStones)
        EXPECT_TRUE(dead.Contains(ScoringPoint(stone))) << stone;
    m_frame->UpdateUIState();
    Settle();
    ToolStrip* band = m_frame->Toolbar(22);
    ASSERT_NE(band, nullptr);
    ToolStrip::Button* field = band->FindButton(4260);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text.ToStdString(wxConvUTF8), "Score: W+87.5");
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "scoring-counted.png").string()));

    EXPECT_TRUE(m_frame->RunCommand(4627, false));  // Done
    Settle();
    // The file's own result (W+26.5) is replaced only after the question.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("W+26.5"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("W+87.5"), std::string::npos) << messages[1];
    m_frame->RunCommand(4911, false);  // Save
    Settle();
    const std::string saved = ScoredFileText(path);
    EXPECT_NE(saved.find("RE[W+87.5]"), std::string::npos) << saved;
}

} // namespace
