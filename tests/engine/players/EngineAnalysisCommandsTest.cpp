// Analyze Game, Analyze Position, Play One Move and Hint with the built-in engine, end to end:
// the command posts the work, the engine answers on its own thread, and the idle passes of the
// headless user interface write the answer into the record. Every wait is a bounded number of
// idle passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandScript.h"
#include "RefereeCount.h"
#include "SolverModules.h"
#include "WorkerTestPlayers.h"
#include "commands/AnalysisCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PlayCommands.h"
#include "engine/players/MivorelPlayer.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

// The idle pass does its work at most once per 100 ms of the process clock. The tests move
// that clock on by hand before each pass, so no pass is skipped; between passes it follows
// the wall clock, which times the engine's searches.
int g_idleOffset = 0;

int IdleTestClock()
{
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) + g_idleOffset;
}

// The engine's factory with a fixed seed for every player it makes, so that a run repeats.
class SeededEngineFactory : public MivorelPlayerFactory
{
public:
    std::shared_ptr<Player> CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                         const WideString& name, GoBoardView* view) override
    {
        std::shared_ptr<Player> player = MivorelPlayerFactory::CreatePlayer(board, record, colour, kind, name, view);
        if (auto* engine = dynamic_cast<MivorelPlayer*>(player.get()))
            engine->SetRandomSeed(7);
        ++made;
        return player;
    }
    int made = 0;
};

// Main line: the root and four moves; a variation at the second move that the main-line
// analysis leaves alone.
const char* const kAnalysedGame = "(;SZ[9]KM[7]RU[Chinese];B[ee];W[cc](;B[gc];W[cg])(;B[gg]))";

class EngineAnalysisCommandsTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        StartSolverModules();
        SetOptionForTest(Opt::ComputeOppTime, 0);
        SetOptionForTest(Opt::PlayerUsesLibrary, 0);
        SetOptionForTest(Opt::ShowMoves, 1);
        SetOptionForTest(Opt::MSecAnalysis, kEngineMs);
        SetOptionForTest(Opt::MSecOneMove, kEngineMs);
        SetOptionForTest(Opt::MSecHint, kEngineMs);
        SetOptionForTest(Opt::ShowPassResignDialog, 0);
        SetOptionForTest(Opt::BeepAfterComputerMove, 0);
        auto factory = std::make_unique<SeededEngineFactory>();
        m_factory = factory.get();
        Ui().AddPlayerFactory(std::move(factory));
        g_idleOffset = 0;
        SetClockSource(&IdleTestClock);
    }
    void TearDown() override
    {
        Ui().Record().DeletePlayers();
        SetClockSource(nullptr);
        TreeCommandTest::TearDown();
    }

    // One idle pass, after the engine's pending answer (if a task runs) has come or a bounded
    // wait for it ended.
    void IdlePass()
    {
        GameContest& record = Ui().Record();
        if (record.HasRunningTask())
            WaitFor([&] { return record.PollResults(); }, kAnswerWaitMs);
        g_idleOffset += 100;
        Ui().OnIdle();
    }

    // Idle passes until done() holds; false when it did not within passes passes.
    template <class Condition>
    bool IdleUntil(Condition done, int passes = 40)
    {
        for (int i = 0; i < passes; ++i)
        {
            if (done())
                return true;
            IdlePass();
        }
        return done();
    }

    static constexpr int kEngineMs = 200;
    static constexpr int kAnswerWaitMs = 30000;
    SeededEngineFactory* m_factory = nullptr;
};

// The candidates as labels: each "<letter>: <reason>(B)" or "(W)" for the colour to play
// (the colon after the letter escaped as SGF writes it).
void ExpectCandidateLabels(Node node, char colour)
{
    const std::string labels = SgfValue(node, Prop::LB);
    ASSERT_FALSE(labels.empty()) << "the candidates as labels";
    const size_t colon = labels.find(':');
    ASSERT_NE(colon, std::string::npos) << labels;
    EXPECT_EQ(labels.substr(colon + 1, 4), "A\\: ") << labels;
    EXPECT_NE(labels.find(std::string("(") + colour + ")"), std::string::npos) << labels;
    EXPECT_EQ(labels.find(std::string("(") + (colour == 'B' ? 'W' : 'B') + ")"), std::string::npos) << labels;
}

} // namespace

TEST_F(EngineAnalysisCommandsTest, AnalyzeGameWritesEachMainLineNodeAndIsCheckedUntilItEnds)
{
    Node root = Open(kAnalysedGame);
    AnalyzeGameCmd analyze(&Ui(), true, false, kEngineMs, false);
    ASSERT_TRUE(Ui().Perform(analyze));
    EXPECT_TRUE(Ui().IsChecked(analyze));
    const std::vector<const char*> mainLine = {"0", "0+1", "0+2", "0+3", "0+4"};
    ASSERT_TRUE(IdleUntil([&] { return !Ui().IsAnalyzingGame(); }, 60));
    EXPECT_FALSE(Ui().IsChecked(analyze));
    EXPECT_EQ(m_factory->made, 1) << "one analysis player serves every node";

    for (size_t i = 0; i < mainLine.size(); ++i)
    {
        SCOPED_TRACE(mainLine[i]);
        Node node = At(mainLine[i]);
        EXPECT_TRUE(node.HasProp(Prop::V)) << "the engine's value";
        ExpectCandidateLabels(node, i % 2 == 0 ? 'B' : 'W');
    }
    EXPECT_FALSE(At("0+2").FirstChild().NextSibling().HasProp(Prop::V)) << "the variation is not on the main line";
    EXPECT_TRUE(TakeFailures().empty());
    (void)root;
}

TEST_F(EngineAnalysisCommandsTest, StopClockEndsTheGameAnalysisWithNoFurtherNode)
{
    Open(kAnalysedGame);
    AnalyzeGameCmd analyze(&Ui(), true, false, kEngineMs, false);
    ASSERT_TRUE(Ui().Perform(analyze));
    // Two nodes done; the third is being analysed.
    ASSERT_TRUE(IdleUntil([&] { return At("0+1").HasProp(Prop::V); }));
    EXPECT_TRUE(Ui().IsChecked(analyze));
    EXPECT_EQ(Where(), "0+2");

    ASSERT_TRUE(Run<StopSearchCmd>());
    EXPECT_FALSE(Ui().IsAnalyzingGame());
    EXPECT_FALSE(Ui().IsChecked(analyze));
    // The engine notices the stop; whatever it still answers, no node after it is visited.
    ASSERT_TRUE(IdleUntil([&] { return !Ui().Record().HasRunningTask(); }));
    for (int i = 0; i < 5; ++i)
        IdlePass();
    EXPECT_EQ(Where(), "0+2");
    EXPECT_FALSE(At("0+3").HasProp(Prop::V));
    EXPECT_FALSE(At("0+4").HasProp(Prop::V));
    EXPECT_FALSE(Ui().Record().HasRunningTask());
    EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(EngineAnalysisCommandsTest, AnalyzeGameWithRepeatGoesOverTheListAgainWithThreeTimesTheTime)
{
    Open("(;SZ[9]KM[7];B[ee];W[cc])");
    AnalyzeGameCmd analyze(&Ui(), true, false, 50, true);
    ASSERT_TRUE(Ui().Perform(analyze));
    ASSERT_TRUE(IdleUntil([&] { return Ui().GetAnalysisTime() == 150; }));
    EXPECT_TRUE(At("0+2").HasProp(Prop::V)) << "the whole list before the second round";
    EXPECT_EQ(Where(), "0") << "the second round starts again at the root";
    ASSERT_TRUE(IdleUntil([&] { return Ui().GetAnalysisTime() == 450; }));
    EXPECT_TRUE(Ui().IsChecked(analyze)) << "a repeating job runs until it is stopped";
    ASSERT_TRUE(Run<StopSearchCmd>());
    EXPECT_FALSE(Ui().IsChecked(analyze));
    EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(EngineAnalysisCommandsTest, AnalyzePositionWritesValueCandidatesAndTerritoryOnTheCurrentNode)
{
    Open(kAnalysedGame);
    GoTo("0+2");
    {
        // Dead stones marked by hand go before the engine looks.
        GameChangeGuard guard(At("0+2"));
        CellList dead;
        dead.Append(static_cast<uint32_t>(P("cc")));
        At("0+2").SetListProp(Prop::DS, dead);
    }
    const int children = At("0+2").NumChildren();
    ASSERT_TRUE(Enabled<AnalyzePositionCmd>(false));
    ASSERT_TRUE(Run<AnalyzePositionCmd>(false));
    EXPECT_FALSE(At("0+2").HasProp(Prop::DS));
    ASSERT_TRUE(IdleUntil([&] { return At("0+2").HasProp(Prop::V); }));
    Node node = At("0+2");
    EXPECT_EQ(Where(), "0+2") << "an analysis plays no move";
    EXPECT_EQ(node.NumChildren(), children) << "no new node";
    ExpectCandidateLabels(node, 'B');
    EXPECT_TRUE(node.HasProp(Prop::TB) || node.HasProp(Prop::TW)) << "the territory";
    // The analysis shows its count; a game that goes on has not ended without a result.
    const auto told = TakePendingError();
    EXPECT_FALSE(told) << U8(told->text);
    EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(EngineAnalysisCommandsTest, PlayOneMovePlaysForTheSideToPlayAndHintOnlyMarksThePoint)
{
    struct Case
    {
        const char* what;
        bool hint;
    };
    for (const Case c : {Case{"Play One Move", false}, Case{"Hint", true}})
    {
        SCOPED_TRACE(c.what);
        Open(kAnalysedGame);
        GoTo("0+4");  // White's move cg played; Black to play
        ASSERT_TRUE(Run<PlayOneMoveCmd>(c.hint));
        Node before = At("0+4");
        if (c.hint)
        {
            ASSERT_TRUE(IdleUntil([&] { return before.HasProp(SuggestedMoveProp); }));
            EXPECT_EQ(Where(), "0+4") << "a hint plays nothing";
            EXPECT_FALSE(before.HasChild());
            const std::string mark = SgfValue(before, SuggestedMoveProp);
            EXPECT_EQ(mark.size(), 2u) << "one point: " << mark;
            EXPECT_FALSE(before.HasProp(Prop::V));
        }
        else
        {
            ASSERT_TRUE(IdleUntil([&] { return before.HasChild(); }));
            Node played = before.FirstChild();
            EXPECT_EQ(Where(), "0+5") << "the record goes to the engine's move";
            ASSERT_TRUE(played.HasMove());
            EXPECT_EQ(MoveColour(played.GetMove()), BLACK);
            EXPECT_FALSE(IsPassWord(played.GetMove())) << "a point is there to be played";
            EXPECT_TRUE(played.HasProp(Prop::V)) << "the engine's value on its move";
            EXPECT_EQ(Ui().Record().GetColorToPlay(), WHITE);
        }
        EXPECT_FALSE(Ui().Record().HasRunningTask());
        EXPECT_TRUE(TakeFailures().empty());
        Ui().Record().DeletePlayers();
    }
}

TEST_F(EngineAnalysisCommandsTest, AnalyzeGameValuesAfterTheFirstMovesCountNoOpenBoardAsTerritory)
{
    Open("(;SZ[9]KM[6.5];B[ee];W[cg];B[gc])");
    AnalyzeGameCmd analyze(&Ui(), true, false, kEngineMs, false);
    ASSERT_TRUE(Ui().Perform(analyze));
    ASSERT_TRUE(IdleUntil([&] { return !Ui().IsAnalyzingGame(); }, 60));
    for (const char* where : {"0+1", "0+2", "0+3"})
    {
        SCOPED_TRACE(where);
        Node node = At(where);
        int value = 0;
        ASSERT_TRUE(node.QueryIntProp(Prop::V, value));
        // V is in sixteenths of a point, from Black's side.
        EXPECT_LT(std::abs(value), 20 * 16) << "a few stones on 9x9 decide no more than a few points";
        PointSet black;
        node.GetPointSetProp(Prop::TB, black);
        EXPECT_FALSE(black.Contains(P("aa"))) << "the far corner counted as Black's";
        EXPECT_LT(black.Count(), 41) << "most of the board counted as Black's";
    }
    EXPECT_TRUE(TakeFailures().empty());
}

// Analyze Position, then Done, on finished games whose count GNU Go gives: its self-play under
// both rules (a seki and lone stones inside the other side's area among them), a game a user
// played against it and the engine's games against it (whole games, and final positions with
// a one-eyed group). The analysis' value is an estimate, no result. Done writes the count of
// the dead stones the analysis found, which must be GNU Go's count, or it writes nothing and
// says what the count leaves unsettled; the user then marks the stones as GNU Go does, and
// Done writes GNU Go's count.
TEST_F(EngineAnalysisCommandsTest, DoneAfterAnalyzePositionWritesTheCountOrNothingAndSaysWhy)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(MIVOREL_SOURCE_DIR "/tests/commands/data/finished"))
        if (entry.path().extension() == ".sgf")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    for (const char* game : {"wrong-winner-m1g6", "wrong-margin-m2g2", "wrong-margin-m3g15", "unfinished-count-game20",
                             "unfinished-count-final", "count-one-eye-7x7", "count-one-eye-9x9"})
        paths.push_back(std::string(MIVOREL_SOURCE_DIR "/tests/records/data/") + game + ".sgf");
    int written = 0;
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string sgf = text.str();
        if (const size_t result = sgf.find("RE["); result != std::string::npos)
            sgf.erase(result, sgf.find(']', result) + 1 - result);
        Ui().OpenSgf(sgf);
        ASSERT_TRUE(Run<GoInDirectionCmd>(Direction::EndOfLine));
        ASSERT_TRUE(Ui().Record().IsGameOver());
        const Node node = Ui().GetCurrentGame();
        ASSERT_TRUE(Run<AnalyzePositionCmd>(false));
        ASSERT_TRUE(IdleUntil([&] { return !Ui().Record().HasRunningTask() && !Ui().Record().HasPendingResult(); }));
        ASSERT_TRUE(node.HasProp(Prop::V)) << "the analysis' value";
        EXPECT_EQ(Text(node.Root(), Prop::RE), "-") << "the estimate is no result";

        const GoBoard& board = Ui().Record().GetBoard();
        const RefereeCount referee = AskReferee(path, IsAreaCounting(sgf), board.Settings().size);
        const std::string count = CountWithRefereesDeadStones(path, referee);
        Ui().ClearMessages();
        Ui().QueueAnswer(MsgBox::No);
        ASSERT_TRUE(Run<ScoringDoneCmd>());
        ASSERT_FALSE(Ui().Messages().empty());
        const std::string told = U8(Ui().Messages()[0].text);
        if (Text(node.Root(), Prop::RE) != "-")
        {
            ++written;
            EXPECT_EQ(Text(node.Root(), Prop::RE), count);
            EXPECT_EQ(told, "Result: " + count);
            Ui().Record().DeletePlayers();
            continue;
        }
        EXPECT_EQ(Ui().Messages()[0].flags, MsgBox::YesNoQuestion);
        EXPECT_EQ(told.rfind("The count does not settle the game: ", 0), 0u) << told;

        Ui().ClearMessages();
        Ui().SetMouseMode(MouseMode::Score);
        std::vector<CommandMaker> steps = ClicksToMarkDead(board, node, referee.dead);
        steps.push_back(Step<ScoringDoneCmd>());
        EXPECT_EQ(RunScript(Ui(), steps).performed, std::vector<bool>(steps.size(), true));
        EXPECT_EQ(Text(node.Root(), Prop::RE), count);
        ASSERT_FALSE(Ui().Messages().empty());
        EXPECT_EQ(U8(Ui().Messages().back().text), "Result: " + count);
        Ui().Record().DeletePlayers();
    }
    EXPECT_GT(written, 0);
    EXPECT_TRUE(TakeFailures().empty());
}
