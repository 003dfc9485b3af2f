// Counting finished games as the user does: the score mode, a click on each block whose
// status the guess got wrong, Done. GNU Go is the referee: its dead stones are the ones
// marked, and the result and territory must be its count under the game's rules. The games
// are GNU Go's self-play (tests/commands/data/finished/make-finished-games.py) and a game a
// user played against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommandScript.h"
#include "GtpTestEngine.h"
#include "board/GoBoard.h"
#include "board/Point.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PlayCommands.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"

namespace {

struct RefereeCount
{
    PointSet dead;
    PointSet blackTerritory;
    PointSet whiteTerritory;
    std::string score;
};

PointSet VertexSet(const std::string& reply, int size)
{
    PointSet points;
    for (const std::string& vertex : GtpTestEngine::Words(reply))
        points.Add(TextToPoint(NarrowString(vertex.c_str()), size, nullptr, true));
    return points;
}

bool IsAreaCounting(const std::string& sgf)
{
    return sgf.find("RU[Chinese]") != std::string::npos || sgf.find("RU[Simple]") != std::string::npos;
}

RefereeCount AskReferee(const std::string& path, bool area, int size)
{
    GtpTestEngine gnugo;
    RefereeCount count;
    std::vector<std::string> arguments{"--mode", "gtp"};
    if (area)
        arguments.push_back("--chinese-rules");
    EXPECT_TRUE(gnugo.Start(GtpTestEngine::GnuGoPath, arguments));
    bool ok = false;
    gnugo.Send("loadsgf " + path, ok);
    EXPECT_TRUE(ok);
    count.dead = VertexSet(gnugo.Send("final_status_list dead", ok, 120000), size);
    count.blackTerritory = VertexSet(gnugo.Send("final_status_list black_territory", ok, 120000), size);
    count.whiteTerritory = VertexSet(gnugo.Send("final_status_list white_territory", ok, 120000), size);
    count.score = gnugo.Send("final_score", ok, 120000);
    EXPECT_TRUE(ok);
    gnugo.Stop();
    return count;
}

std::string Vertices(const PointSet& set)
{
    std::string text;
    for (PointSetIterator it(set); it.NotDone(); ++it)
    {
        NarrowString vertex;
        PointToText(*it, vertex);
        text += (text.empty() ? "" : " ") + std::string(vertex.Data());
    }
    return text;
}

PointSet SetProp(Node node, int number)
{
    PointSet set;
    node.GetPointSetProp(number, set);
    return set;
}

// A click at p in the current mouse mode, its add byte chosen as the click tracker chooses it.
CommandMaker ClickAt(int p)
{
    return [=](UserInterface& ui) -> std::unique_ptr<Command> {
        MarkPointCmd press(&ui, p, p, false, false, false, false, false, 0);
        return std::make_unique<MarkPointCmd>(&ui, p, p, press.AddsMark(), false, false, false, false, 0);
    };
}

// Where the count differs from GNU Go's by design. Under territory rules GNU Go counts no
// eye of a group in seki; the count here follows its regions: an empty region that only one
// colour's living stones touch is that colour's, and clicking an empty region passes it
// between Black and White but never to no one. In g11 (19x19, level 3, seed 123) the eye A3
// of Black's seki group in the lower left is thus Black's point.
struct KnownDifference
{
    const char* file;
    const char* blackTerritory;   // points counted for Black that GNU Go gives no one
    const char* score;
};
const KnownDifference KnownDifferences[] = {
    {"finished-19-3-123.sgf", "A3", "B+23.5"},
};

class CountFinishedGamesTest : public CommandTest
{
};

TEST_F(CountFinishedGamesTest, TheUsersCountOfGnuGosDeadStonesIsGnuGosCount)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(MIVOREL_TEST_DATA "/finished"))
        if (entry.path().extension() == ".sgf")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    ASSERT_GE(paths.size(), 14u);

    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string sgf = text.str();
        Ui().OpenSgf(sgf);
        ASSERT_EQ(RunScript(Ui(), {Step<GoInDirectionCmd>(Direction::EndOfLine), Step<SetMouseModeCmd>(MouseMode::Score)})
                      .performed,
                  std::vector<bool>(2, true));
        const GoBoard& board = Ui().Record().GetBoard();
        const int size = board.Settings().size;
        const RefereeCount referee = AskReferee(path, IsAreaCounting(sgf), size);
        Node node = Ui().GetCurrentGame();
        ASSERT_TRUE(Ui().Record().IsGameOver());

        // The user corrects the guess block by block.
        std::vector<CommandMaker> clicks;
        const PointSet guessed = SetProp(node, Prop::DS);
        PointSet seen;
        for (int colour : {BLACK, WHITE})
            for (PointSetIterator it(board.Stones(colour)); it.NotDone(); ++it)
            {
                if (seen.Contains(*it))
                    continue;
                PointSet block;
                board.AddStonesToSet(*it, block);
                seen |= block;
                if (block.Overlaps(guessed) != block.Overlaps(referee.dead))
                    clicks.push_back(ClickAt(*it));
            }
        clicks.push_back(Step<ScoringDoneCmd>());
        // A record that holds a different result asks before the count replaces it.
        Ui().QueueAnswer(MsgBox::Yes);
        const ScriptResult done = RunScript(Ui(), clicks);
        EXPECT_EQ(done.performed, std::vector<bool>(clicks.size(), true));

        PointSet dead;
        for (PointSetIterator it(SetProp(node, Prop::DS)); it.NotDone(); ++it)
            board.AddStonesToSet(*it, dead);
        EXPECT_EQ(Vertices(dead), Vertices(referee.dead));
        const PointSet blackArea = PointSet::Union(referee.blackTerritory,
                                                   PointSet::Intersection(referee.dead, board.Stones(WHITE)));
        const PointSet whiteArea = PointSet::Union(referee.whiteTerritory,
                                                   PointSet::Intersection(referee.dead, board.Stones(BLACK)));
        PointSet expectedBlack = blackArea;
        std::string expectedScore = referee.score;
        for (const KnownDifference& known : KnownDifferences)
            if (std::filesystem::path(path).filename() == known.file)
            {
                expectedBlack |= VertexSet(known.blackTerritory, size);
                expectedScore = known.score;
            }
        EXPECT_EQ(Vertices(SetProp(node, Prop::TB)), Vertices(expectedBlack));
        EXPECT_EQ(Vertices(SetProp(node, Prop::TW)), Vertices(whiteArea));
        EXPECT_EQ(Text(node.Root(), Prop::RE), expectedScore);
    }
}

// A result the record holds is not replaced by a count made on it unless the user says so;
// after "No" the count ends with the recorded result and no box tells the count as a result.
TEST_F(CountFinishedGamesTest, DoneAsksBeforeACountReplacesTheRecordedResult)
{
    std::ifstream in(MIVOREL_TEST_DATA "/finished/finished-9-user-against-gnugo.sgf");
    std::stringstream text;
    text << in.rdbuf();
    for (const char* recorded : {"W+7.5", "B+R"})
        for (int answer : {MsgBox::No, MsgBox::Yes})
        {
            SCOPED_TRACE(std::string(recorded) + (answer == MsgBox::Yes ? " Yes" : " No"));
            std::string sgf = text.str();
            sgf.replace(sgf.find("RE[W+26.5]"), 10, std::string("RE[") + recorded + "]");
            Ui().OpenSgf(sgf);
            std::vector<CommandMaker> steps{Step<GoInDirectionCmd>(Direction::EndOfLine),
                                            Step<SetMouseModeCmd>(MouseMode::Score)};
            ASSERT_EQ(RunScript(Ui(), steps).performed, std::vector<bool>(2, true));
            PointSet dead;
            Ui().GetCurrentGame().GetPointSetProp(Prop::DS, dead);
            steps.clear();
            for (const char* stone : {"dc", "cd", "ee", "ge", "eg", "gg"})
                if (!dead.Contains(P(stone)))
                    steps.push_back(ClickAt(P(stone)));
            steps.push_back(Step<ScoringDoneCmd>());
            Ui().ClearMessages();
            Ui().QueueAnswer(answer);
            RunScript(Ui(), steps);
            const Node node = Ui().GetCurrentGame();
            EXPECT_EQ(Text(node.Root(), Prop::RE), answer == MsgBox::Yes ? "W+87.5" : recorded);
            EXPECT_EQ(node.GetIntProp(Prop::V), -87 * 16 - 8) << "the count is kept as the position's value";
            ASSERT_FALSE(Ui().Messages().empty());
            EXPECT_EQ(Ui().Messages()[0].flags, MsgBox::YesNoQuestion);
            EXPECT_NE(U8(Ui().Messages()[0].text).find(recorded), std::string::npos);
            EXPECT_NE(U8(Ui().Messages()[0].text).find("W+87.5"), std::string::npos);
            if (answer == MsgBox::Yes)
            {
                ASSERT_EQ(Ui().Messages().size(), 2u);
                EXPECT_EQ(U8(Ui().Messages()[1].text), "Result: W+87.5");
            }
            else
                EXPECT_EQ(Ui().Messages().size(), 1u) << U8(Ui().Messages().back().text);
        }
}

// An analysis of the position leaves its count as territory alone: the stones it holds dead
// stand in the other colour's territory, and no dead-stone list names them. Done saves the
// list with the result.
TEST_F(CountFinishedGamesTest, DoneListsTheStonesTheCountHoldsDead)
{
    std::ifstream in(MIVOREL_TEST_DATA "/finished/finished-9-user-against-gnugo.sgf");
    std::stringstream text;
    text << in.rdbuf();
    std::string sgf = text.str();
    sgf.erase(sgf.find("RE[W+26.5]"), 10);
    Ui().OpenSgf(sgf);
    std::vector<CommandMaker> steps{Step<GoInDirectionCmd>(Direction::EndOfLine),
                                    Step<SetMouseModeCmd>(MouseMode::Score)};
    ASSERT_EQ(RunScript(Ui(), steps).performed, std::vector<bool>(2, true));
    Node node = Ui().GetCurrentGame();
    PointSet listed;
    node.GetPointSetProp(Prop::DS, listed);
    steps.clear();
    for (const char* stone : {"dc", "cd", "ee", "ge", "eg", "gg"})
        if (!listed.Contains(P(stone)))
            steps.push_back(ClickAt(P(stone)));
    ASSERT_EQ(RunScript(Ui(), steps).performed, std::vector<bool>(steps.size(), true));
    const GoBoard& board = Ui().Record().GetBoard();
    const PointSet counted = PointSet::Union(PointSet::Intersection(SetProp(node, Prop::TB), board.Stones(WHITE)),
                                             PointSet::Intersection(SetProp(node, Prop::TW), board.Stones(BLACK)));
    ASSERT_TRUE(counted.NotEmpty());
    node.DeleteProp(Prop::DS);

    ASSERT_TRUE(RunScript(Ui(), {Step<ScoringDoneCmd>()}).performed.at(0));
    PointSet dead;
    for (PointSetIterator it(SetProp(node, Prop::DS)); it.NotDone(); ++it)
        board.AddStonesToSet(*it, dead);
    EXPECT_EQ(Vertices(dead), Vertices(counted));
    EXPECT_EQ(Text(node.Root(), Prop::RE), "W+87.5");
}

} // namespace
