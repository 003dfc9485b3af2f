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
#include "RefereeCount.h"
#include "board/GoBoard.h"
#include "board/Point.h"
#include "board/SearchValue.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PlayCommands.h"
#include "commands/UserInterface.h"
#include "records/GameContest.h"

namespace {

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
        std::vector<CommandMaker> clicks = ClicksToMarkDead(board, node, referee.dead);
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
        for (const KnownDifference& known : KnownDifferences)
            if (std::filesystem::path(path).filename() == known.file)
                expectedBlack |= VertexSet(known.blackTerritory, size);
        EXPECT_EQ(Vertices(SetProp(node, Prop::TB)), Vertices(expectedBlack));
        EXPECT_EQ(Vertices(SetProp(node, Prop::TW)), Vertices(whiteArea));
        EXPECT_EQ(Text(node.Root(), Prop::RE), CountWithRefereesDeadStones(path, referee));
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

// An analysis of the position leaves its count as territory and an estimate beside it: the
// stones it holds dead stand in the other colour's territory, no dead-stone list names them,
// and its moyo is weighed (here at half a point), which makes the position's value no count.
// Done lists the dead stones and writes the count of them and the territory around them; the
// estimate leaves the node.
TEST_F(CountFinishedGamesTest, DoneWritesTheCountOfTheDeadStonesAnAnalysisLeftNotItsEstimate)
{
    SetOptionForTest(Opt::MoyoValue, 500);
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
    PointSet moyo;
    for (const char* point : {"ia", "ib", "ic", "id", "ie"})
        moyo.Add(P(point));
    ASSERT_TRUE(SetProp(node, Prop::TW).ContainsAll(moyo));
    node.SetPointSetProp(Prop::TY, moyo);
    Ui().StoreCountedScore();
    EXPECT_NEAR(node.GetIntProp(Prop::V), -85 * 16, 1) << "the estimate weighs the moyo at half a point";

    ASSERT_TRUE(RunScript(Ui(), {Step<ScoringDoneCmd>()}).performed.at(0));
    PointSet dead;
    for (PointSetIterator it(SetProp(node, Prop::DS)); it.NotDone(); ++it)
        board.AddStonesToSet(*it, dead);
    EXPECT_EQ(Vertices(dead), Vertices(counted));
    EXPECT_EQ(Text(node.Root(), Prop::RE), "W+87.5");
    EXPECT_EQ(node.GetIntProp(Prop::V), -87 * 16 - 8);
    EXPECT_FALSE(node.HasProp(Prop::TY));
    ASSERT_FALSE(Ui().Messages().empty());
    EXPECT_EQ(U8(Ui().Messages().back().text), "Result: W+87.5");
}

// A count that settles nothing is written only when the user wants it so: Done says what is
// unsettled and where, and writes nothing after "No". In the seki game Black's count gives up
// White's seki group; in the other game the count keeps the lone black stone C6 alive inside
// White's area. Once the user marks the stones as GNU Go does, Done writes GNU Go's count.
TEST_F(CountFinishedGamesTest, DoneWritesACountThatSettlesNothingOnlyWhenTheUserWantsIt)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const struct
    {
        const char* file;
        const char* misjudged;  // the block the count gets wrong, a stone of it
        const char* told;
    } games[] = {
        {"finished-9-3-433.sgf", "D9", "the group at D9 is marked dead, but it lives: it has two eyes or stands in seki"},
        {"finished-9-3-306.sgf", "C6", "the group at C6 is counted alive, but it cannot live"},
    };
    for (const auto& game : games)
    {
        SCOPED_TRACE(game.file);
        const std::string path = std::string(MIVOREL_TEST_DATA "/finished/") + game.file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        Ui().OpenSgf(text.str());
        ASSERT_EQ(RunScript(Ui(), {Step<GoInDirectionCmd>(Direction::EndOfLine), Step<SetMouseModeCmd>(MouseMode::Score)})
                      .performed,
                  std::vector<bool>(2, true));
        const GoBoard& board = Ui().Record().GetBoard();
        const int size = board.Settings().size;
        const RefereeCount referee = AskReferee(path, IsAreaCounting(text.str()), size);
        PointSet misjudged;
        board.AddStonesToSet(TextToPoint(NarrowString(game.misjudged), size, nullptr, true), misjudged);
        // The count agrees with GNU Go but on the misjudged block.
        const Node node = Ui().GetCurrentGame();
        const PointSet wrong = PointSet::Union(PointSet::Minus(referee.dead, misjudged),
                                               PointSet::Minus(misjudged, referee.dead));
        const std::vector<CommandMaker> clicks = ClicksToMarkDead(board, node, wrong);
        ASSERT_EQ(RunScript(Ui(), clicks).performed, std::vector<bool>(clicks.size(), true));

        for (int answer : {MsgBox::No, MsgBox::Yes})
        {
            SCOPED_TRACE(answer == MsgBox::Yes ? "Yes" : "No");
            Ui().ClearMessages();
            Ui().QueueAnswer(answer);
            ASSERT_TRUE(RunScript(Ui(), {Step<ScoringDoneCmd>()}).performed.at(0));
            ASSERT_FALSE(Ui().Messages().empty());
            const std::string question = U8(Ui().Messages()[0].text);
            EXPECT_EQ(Ui().Messages()[0].flags, MsgBox::YesNoQuestion);
            EXPECT_NE(question.find(game.told), std::string::npos) << question;
            int32_t value = 0;
            ASSERT_TRUE(node.QueryIntProp(Prop::V, value));
            WideString count;
            SearchValueToText(value, count, 16, true);
            EXPECT_NE(question.find("Write the count " + U8(count) + " as the result"), std::string::npos) << question;
            EXPECT_EQ(Text(node.Root(), Prop::RE), answer == MsgBox::Yes ? U8(count) : "-");
        }

        // The user counts again and settles the block; the count replaces the one written on
        // the user's word.
        Ui().ClearMessages();
        Ui().QueueAnswer(MsgBox::Yes);
        ASSERT_EQ(RunScript(Ui(), {Step<SetMouseModeCmd>(MouseMode::Score), ClickAt(misjudged.First()),
                                   Step<ScoringDoneCmd>()})
                      .performed,
                  std::vector<bool>(3, true));
        const std::string refereeCount = CountWithRefereesDeadStones(path, referee);
        EXPECT_EQ(Text(node.Root(), Prop::RE), refereeCount);
        ASSERT_FALSE(Ui().Messages().empty());
        EXPECT_EQ(U8(Ui().Messages().back().text), "Result: " + refereeCount);
    }
}

} // namespace
