// Counting a finished game in the real window: Score, a click on each dead stone, Done; the
// scoring band shows the count, Done tells the result and the saved game holds it.

#include "app/window/MainFrame.h"
#include "board/GoBoard.h"
#include "board/Point.h"
#include "board/SearchValue.h"
#include "display/PngFile.h"
#include "display/window/BoardPane.h"
#include "platform/gui/ToolStrip.h"
#include "records/GameContest.h"
#include "records/Player.h"
#include "records/Task.h"
#include "Utf8Text.h"
#include "WindowTestSupport.h"

#include <wx/generic/msgdlgg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

// The first word's flag of a stone the board draws with the dead sign.
constexpr uint32_t DeadMark = 0x10000;

// The blocks of the board, each as its set of stones.
std::vector<PointSet> Blocks(const GoBoard& board)
{
    std::vector<PointSet> blocks;
    PointSet seen;
    for (int colour : {BLACK, WHITE})
        for (PointSetIterator it(board.Stones(colour)); it.NotDone(); ++it)
            if (!seen.Contains(*it))
            {
                PointSet block;
                board.AddStonesToSet(*it, block);
                seen |= block;
                blocks.push_back(block);
            }
    return blocks;
}

// A computer player that passes with the territory it is given.
class CountingPasser : public Player
{
public:
    CountingPasser(GoBoard& game, int colour, PointSet black, PointSet white)
        : Player(game, nullptr, colour, 1, u"Passer", nullptr), m_black(black), m_white(white)
    {
    }
    void GenerateMove(GameClock&, PlayerMoveTask& task) override
    {
        task.SetMove(PASS_MOVE);
        task.Territory().Set(0) = m_black;
        task.Territory().Set(1) = m_white;
    }

private:
    PointSet m_black;
    PointSet m_white;
};

class ScoringWindowTest : public MainWindowTest
{
protected:
    // Opens a window whose boxes are answered without being shown, their texts kept in
    // m_messages: a question with questionAnswer, any other box with OK, another dialog with
    // dialogAnswer.
    void OpenFrame(int questionAnswer, int dialogAnswer = wxID_CANCEL)
    {
        m_frame = new MainFrame(wxRect(0, 0, 900, 760), false);
        m_frame->SetModalRunner([this, questionAnswer, dialogAnswer](wxDialog& dialog) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog);
            if (!box)
                return dialogAnswer;
            m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            return (box->GetMessageDialogStyle() & wxYES_NO) ? questionAnswer : static_cast<int>(wxID_OK);
        });
        m_frame->Show();
        Settle();
    }

    void ClickPoint(int point) { ASSERT_TRUE(ClickBoardPoint(*m_frame->Board(), point)); }

    // The stones the board is given to draw with the dead sign.
    PointSet DrawnDead()
    {
        m_frame->UpdateUIState();
        Settle();
        const GoBoard& board = m_frame->Ui().Record().GetBoard();
        const RecordDisplayData& shown = m_frame->Ui().Record().DisplayData();
        PointSet dead;
        for (PointSetIterator it(PointSet::Union(board.Stones(BLACK), board.Stones(WHITE))); it.NotDone(); ++it)
            if (shown.flags[*it][0] & DeadMark)
                dead.Add(*it);
        return dead;
    }

    // The text of the scoring band's count field.
    std::string BandText()
    {
        m_frame->UpdateUIState();
        Settle();
        ToolStrip* band = m_frame->Toolbar(22);
        ToolStrip::Button* field = band ? band->FindButton(4260) : nullptr;
        return field ? field->text.ToStdString(wxConvUTF8) : std::string("no count field");
    }

    // The board pane as the screen shows it, kept under name.
    PixelImage BoardPicture(const std::string& name)
    {
        m_frame->UpdateUIState();
        m_frame->Board()->Refresh();
        static_cast<wxWindow*>(m_frame->Board())->Update();
        Settle();
        const std::string shot = (std::filesystem::path(MIVOREL_BINARY_DIR) / name).string();
        PixelImage picture;
        std::string error;
        EXPECT_TRUE(Screenshot(*m_frame->Board(), shot));
        EXPECT_TRUE(ReadPng(shot, picture, error)) << error;
        return picture;
    }

    // How many pixels of the point's square differ between two pictures of the board.
    int ChangedPixels(const PixelImage& before, const PixelImage& after, int point)
    {
        PixelRect rect;
        if (!m_frame->Board()->GetPointRect(point, rect))
            return -1;
        int changed = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (before.Contains(x, y) && after.Contains(x, y) && before.At(x, y) != after.At(x, y))
                    ++changed;
        return changed;
    }

    std::vector<std::string> m_messages;
};

// The game a user played against GNU Go on 9x9 under simple (area) rules: six black stones
// are dead inside White's area, and GNU Go counts it W+87.5.
TEST_F(ScoringWindowTest, ScoreClickTheDeadStonesDoneShowsAndSavesTheAreaCount)
{
    const std::string game = ScoredFileText(MIVOREL_SOURCE_DIR "/tests/commands/data/finished/finished-9-user-against-gnugo.sgf");
    ASSERT_FALSE(game.empty());
    const std::string path = WriteScratchFile("counted.sgf", game);
    // The question whether the count replaces the result the file holds: yes.
    OpenFrame(wxID_YES);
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
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[0].find("W+26.5"), std::string::npos) << m_messages[0];
    EXPECT_NE(m_messages[1].find("W+87.5"), std::string::npos) << m_messages[1];
    m_frame->RunCommand(4911, false);  // Save
    Settle();
    const std::string saved = ScoredFileText(path);
    EXPECT_NE(saved.find("RE[W+87.5]"), std::string::npos) << saved;
}

// The tests of the fixture whose pictures are read from the screen and checked: another
// test's window would be in the picture, so they run alone on the display (scripts/run-tests).
class ScoringScreenTest : public ScoringWindowTest
{
};

// What a user meets entering Score: every stone of the first guess's dead blocks drawn dead,
// and no other, and the band showing the guess's count at once; the user then clicks every
// block whose mark disagrees with GNU Go (final_status_list dead), each click turning the
// block's mark over, and Done records GNU Go's count (final_score). Two games: the 9x9 game a
// user played against GNU Go (area rules, all six black stones dead) and a 13x13 GNU Go game
// whose first guess takes living stones for dead (territory rules).
TEST_F(ScoringScreenTest, TheGuessedDeadStonesShowAtOnceAndClicksSettleGnuGosCount)
{
    const struct
    {
        const char* file;
        const char* picture;
        std::vector<const char*> gnugoDead;
        const char* gnugoScore;
    } games[] = {
        {"finished-9-user-against-gnugo.sgf", "scoring-first-guess-9.png", {"D7", "C6", "E5", "G5", "E3", "G3"},
         "W+87.5"},
        {"finished-13-2-111.sgf", "scoring-first-guess-13.png", {"L11", "L10", "M10", "L9", "N11", "A5", "G5"},
         "W+1.5"},
    };
    OpenFrame(wxID_YES);
    for (const auto& game : games)
    {
        SCOPED_TRACE(game.file);
        const std::string text =
            ScoredFileText(std::string(MIVOREL_SOURCE_DIR "/tests/commands/data/finished/") + game.file);
        ASSERT_FALSE(text.empty());
        const std::string path = WriteScratchFile(game.file, text);
        ASSERT_TRUE(m_frame->OpenCommandLineFile(path, 0));
        m_frame->RunCommand(4086, false);  // the end of the main line: both have passed
        Settle();
        const GoBoard& board = m_frame->Ui().Record().GetBoard();
        ASSERT_TRUE(m_frame->Ui().Record().IsGameOver());
        const int size = board.Settings().size;
        PointSet gnugoDead;
        for (const char* vertex : game.gnugoDead)
            board.AddStonesToSet(TextToPoint(NarrowString(vertex), size, nullptr, true), gnugoDead);
        ASSERT_EQ(gnugoDead.Count(), static_cast<int>(game.gnugoDead.size()));

        m_frame->RunCommand(4931, false);  // Score
        Settle();
        const Node node = m_frame->Ui().GetCurrentGame();
        PointSet listed, guessed;
        node.GetPointSetProp(Prop::DS, listed);
        for (PointSetIterator it(listed); it.NotDone(); ++it)
            board.AddStonesToSet(*it, guessed);
        ASSERT_TRUE(guessed.NotEmpty()) << "the first guess finds dead stones in both games";
        // Every stone of a block the guess holds dead is drawn dead, and no other.
        EXPECT_TRUE(DrawnDead() == guessed);
        // The band shows the count of the guess, not the result the file holds.
        int32_t counted = 0;
        ASSERT_TRUE(node.QueryIntProp(Prop::V, counted));
        WideString countText;
        FormatSearchValue(counted, countText, 16);
        EXPECT_EQ(BandText(), "Score: " + U8(countText));
        PixelImage before = BoardPicture(game.picture);

        // The user settles each block whose mark disagrees with GNU Go.
        for (const PointSet& block : Blocks(board))
        {
            const int stone = *PointSetIterator(block);
            const bool shown = DrawnDead().Contains(stone);
            if (shown == block.Overlaps(gnugoDead))
                continue;
            ClickPoint(stone);
            const PointSet drawn = DrawnDead();
            EXPECT_EQ(drawn.ContainsAll(block), !shown) << "a click turns the whole block's mark over at once";
            EXPECT_EQ(drawn.Overlaps(block), !shown);
            // The screen shows the change at the stone clicked.
            const PixelImage after = BoardPicture("scoring-click.png");
            EXPECT_GT(ChangedPixels(before, after, stone), 0) << "the picture changes where the user clicked";
            before = after;
        }
        EXPECT_TRUE(DrawnDead() == gnugoDead);
        EXPECT_EQ(BandText(), std::string("Score: ") + game.gnugoScore);
        BoardPicture(std::string("scoring-settled-") + game.picture);

        EXPECT_TRUE(m_frame->RunCommand(4627, false));  // Done
        Settle();
        WideString result;
        node.Root().GetTextProp(Prop::RE, result);
        EXPECT_EQ(U8(result), game.gnugoScore);
    }
}

// Games against the computer that end with the user's pass and the computer's, the computer
// passing with its count. Where that count is no finished count (the engine's game
// whose eyeless group D9-D3 it keeps alive) the game gets no result, and a message tells the
// user why and what to do; where it is (the game whose white group has a false eye at J9 and
// is given up), the result is written and nothing is said.
TEST_F(ScoringWindowTest, TheComputersPassAtACountThatSettlesNothingTellsTheUserToMarkTheDeadStones)
{
    OpenFrame(wxID_OK, wxID_OK);
    WindowUserInterface& ui = m_frame->Ui();
    GameContest& record = ui.Record();
    for (const bool withheld : {true, false})
    {
        SCOPED_TRACE(withheld ? "hopeless group kept alive" : "false eye");
        std::string game = ScoredFileText(MIVOREL_SOURCE_DIR "/tests/records/data/"
                                          + std::string(withheld ? "wrong-winner-m1g6.sgf" : "unfinished-count-game20.sgf"));
        ASSERT_FALSE(game.empty());
        // The game's own passes go: the user and the computer play them again.
        if (withheld)
            game.erase(game.rfind(";B[];W[]"), 8);
        else
        {
            const size_t passes = game.find("(;W[]V[81.0]");
            game.erase(passes, game.find(')', passes) + 1 - passes);
        }
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile(withheld ? "withheld.sgf" : "counted.sgf", game), 0));
        Settle();
        Node last = ui.GetCurrentGame().Root();
        while (last.FirstChild() && last.FirstChild().HasMove())
            last = last.FirstChild();
        record.GoToNode(last);
        // The user passes first; the computer's pass ends the game.
        const int computer = Opponent(record.GetColorToPlay());
        PointSet black, white;
        if (withheld)
        {
            // The record's own guess, which keeps White's group alive, as the computer's count.
            record.UpdateTerritory(false, true);
            last.GetPointSetProp(Prop::TB, black);
            last.GetPointSetProp(Prop::TW, white);
            for (int number : {Prop::TB, Prop::TW, Prop::DS, Prop::V})
                last.DeleteProp(number);
        }
        else
            for (int x = 1; x <= 9; ++x)
                for (int y = 1; y <= 9; ++y)
                    black.Add(MakePoint(x, y));
        record.MarkGameInPlay(last.Root(), 0);
        record.SetPlayer(computer, MakeWorker<CountingPasser>(record.GetBoard(), computer, black, white));
        record.RunClock(true);
        m_messages.clear();

        m_frame->RunCommand(4080, false);  // Pass
        for (int i = 0; i < 3000 && !record.IsGameOver(); ++i)
        {
            Settle();
            wxMilliSleep(10);
        }
        ASSERT_TRUE(record.IsGameOver());
        for (int i = 0; i < 50; ++i)
            Settle();
        EXPECT_EQ(ui.GetMouseMode(), MouseMode::Score);
        WideString result;
        last.Root().GetTextProp(Prop::RE, result);
        if (withheld)
        {
            EXPECT_TRUE(result.IsEmpty()) << U8(result);
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_NE(m_messages[0].find("no result"), std::string::npos) << m_messages[0];
            EXPECT_NE(m_messages[0].find("Mark the dead stones"), std::string::npos) << m_messages[0];
            EXPECT_NE(m_messages[0].find("Done"), std::string::npos) << m_messages[0];
        }
        else
        {
            EXPECT_EQ(U8(result), "B+74.0");
            EXPECT_EQ(m_messages, std::vector<std::string>());
        }
        record.DeletePlayers();
    }
}

// The same game of the engine against GNU Go, the other way round: the computer (Black here)
// passes first and the user's pass ends the game. Whether the computer passed with its count,
// which keeps White's eyeless group D9-D3 alive, or with no count at all (the count is then
// the record's own, with nothing dead), the game has no result, and the user is told so in the
// same words as when the computer's pass ends the game.
TEST_F(ScoringWindowTest, TheUsersPassEndingAGameAtAnUnsettledCountTellsTheUser)
{
    OpenFrame(wxID_OK, wxID_OK);
    WindowUserInterface& ui = m_frame->Ui();
    GameContest& record = ui.Record();
    std::string game = ScoredFileText(MIVOREL_SOURCE_DIR "/tests/records/data/wrong-winner-m1g6.sgf");
    ASSERT_FALSE(game.empty());
    game.erase(game.rfind(";B[];W[]"), 8);
    const std::string withheld = U8(WideString(5947));
    for (const bool withCount : {true, false})
    {
        SCOPED_TRACE(withCount ? "the computer's count" : "no count");
        const std::string name = withCount ? "computer-count.sgf" : "no-count.sgf";
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile(name, game), 0));
        Settle();
        const Node last = ui.GetCurrentGame().GetNodeInDirection(Direction::EndOfLine);
        record.GoToNode(last);
        const int computer = record.GetColorToPlay();
        PointSet black, white;
        if (withCount)
        {
            record.UpdateTerritory(false, true);
            last.GetPointSetProp(Prop::TB, black);
            last.GetPointSetProp(Prop::TW, white);
            for (int number : {Prop::TB, Prop::TW, Prop::DS, Prop::V})
                last.DeleteProp(number);
        }
        record.MarkGameInPlay(last.Root(), 0);
        record.SetPlayer(computer, MakeWorker<CountingPasser>(record.GetBoard(), computer, black, white));
        record.RunClock(true);
        ASSERT_TRUE(WaitFor([&] {
            const Node current = ui.GetCurrentGame();
            return current && current.Parent() == last && current.GetMove() == MakeMove(PASS_MOVE, computer);
        }));
        m_messages.clear();

        m_frame->RunCommand(4080, false);  // Pass
        const auto told = [&] { return std::count(m_messages.begin(), m_messages.end(), withheld); };
        EXPECT_TRUE(WaitFor([&] { return record.IsGameOver() && told() > 0; }));
        for (int i = 0; i < 50; ++i)
            Settle();
        EXPECT_EQ(told(), 1) << ::testing::PrintToString(m_messages);
        EXPECT_EQ(ui.GetMouseMode(), MouseMode::Score);
        WideString result;
        last.Root().GetTextProp(Prop::RE, result);
        EXPECT_TRUE(result.IsEmpty()) << U8(result);
        record.DeletePlayers();
    }
}

// Two people at one board pass with open ground left between their stones: the game ends in
// the score mode, and the user is told where the open ground is and to play on. Done then
// writes no result without asking.
TEST_F(ScoringWindowTest, TwoPassesWithOpenGroundSayWhatToDo)
{
    OpenFrame(wxID_NO);
    ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("open.sgf", "(;GM[1]FF[4]SZ[9]KM[6.5];B[cc];W[gg])"), 0));
    m_frame->RunCommand(4086, false);  // the end of the main line
    Settle();
    WindowUserInterface& ui = m_frame->Ui();
    m_frame->RunCommand(4080, false);  // Pass
    m_frame->RunCommand(4080, false);  // Pass
    ASSERT_TRUE(WaitFor([&] { return !m_messages.empty(); }));
    for (int i = 0; i < 50; ++i)
        Settle();
    EXPECT_TRUE(ui.Record().IsGameOver());
    EXPECT_EQ(ui.GetMouseMode(), MouseMode::Score);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("no result: open ground at A9"), std::string::npos) << m_messages[0];
    EXPECT_NE(m_messages[0].find("play the open ground out, and pass again"), std::string::npos) << m_messages[0];

    m_messages.clear();
    EXPECT_TRUE(m_frame->RunCommand(4627, false));  // Done
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("The count does not settle the game: open ground at A9"), std::string::npos)
        << m_messages[0];
    WideString result;
    ui.GetCurrentGame().Root().GetTextProp(Prop::RE, result);
    EXPECT_TRUE(result.IsEmpty()) << U8(result);
}

} // namespace
