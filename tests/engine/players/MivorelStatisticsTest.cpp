// The engine's result record written into the game tree: the value and motive on the move
// node, the figure variation beside a computer move, the counters, the labels of the
// candidates, and a tree that reads back equal and loads in GNU Go.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GtpTestEngine.h"
#include "RecordModules.h"
#include "TestOptions.h"
#include "TreeDump.h"
#include "WorkerTestPlayers.h"
#include "board/GoBoard.h"
#include "engine/players/MivorelStatistics.h"
#include "engine/tactics/MotiveTable.h"
#include "foundation/Failure.h"
#include "records/PropertyValues.h"
#include "records/SgfReader.h"
#include "records/SgfWriter.h"

namespace {

// 36 moves on 19 x 19 without a capture: Black along the first line, White along the tenth.
int GameMove(int i)
{
    // Move 0 is (1, 1), move 1 is (1, 10) and move 35 is (18, 10). The two lines never touch, and
    // each colour moves one column further with each stone.
    return i % 2 == 0 ? MakePoint(1 + i / 2, 1) : MakePoint(1 + i / 2, 10);
}

// Prepares the moment at which the game layer asks for the engine's results. The same 36 moves are
// in the tree and on the board, so last and board describe one position. The node move holds move
// 37, which has not been played on the board. The tests then write the filled statistics to a node
// with WriteToNode and read the properties back.
class MivorelStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRecordModules();
        WideString name;
        // The motive table outlives a single test, so it is filled only when a known motive has no
        // name yet.
        if (!GetMotiveName(motive::Dame, name))
        {
            RegisterMotives64();
            InitMivorelMotives();
        }
        // Drops reports from before this point, so the check in TearDown speaks only for the game
        // set up below and the test itself.
        TakeFailureReports();
        root = Node::NewRoot();
        root.SetIntProp(Prop::SZ, 19);
        last = root;
        for (int i = 0; i < 36; ++i)
        {
            const int colour = i % 2 == 0 ? BLACK : WHITE;
            last = last.NewChild(true);
            last.SetMove(MakeMove(GameMove(i), colour), true);
            ASSERT_TRUE(board.Play(GameMove(i), colour));
        }
        // The computer's move 37, as the game layer adds it before asking for the results.
        move = last.NewChild(true);
        move.SetMove(MakeMove(MakePoint(10, 5), BLACK), true);

        // The counters are all different, so two of them written to each other's property would
        // show in the figure test.
        statistics.nodes = 5000;
        statistics.evaluations = 1200;
        statistics.timeUsed = 800;
        statistics.maxDepth = 3;
        statistics.partialDepth = 7;
        statistics.SetValue(-52);
        statistics.SetMainReason(MoveReason(motive::Proximity, MakePoint(10, 5)));
        CellList line;
        // Bare points without a colour, with a pass in the middle. The colours of the line are
        // worked out when it is written.
        for (int p : {MakePoint(10, 5), MakePoint(10, 6), PASS_MOVE, MakePoint(11, 6)})
            line.Append(static_cast<uint32_t>(p));
        statistics.SetPrincipalLine(line);
    }
    void TearDown() override
    {
        root.DeleteTree();
        EXPECT_TRUE(TakeFailureReports().empty());
    }

    // n candidates of Black on points of rows 3 to 6, with a pass first.
    void AddCandidates(int n)
    {
        statistics.Candidates().Add(MakeMove(PASS_MOVE, BLACK), 50.0, MoveReason(motive::PassIfFewMoves));
        // The weights fall by one from 40, below the pass at 50, so adding order and order by
        // weight are the same and the letters can be foretold. Candidate 0 is at (1, 3) and
        // candidate 19 at (1, 4).
        for (int i = 0; i < n; ++i)
            statistics.Candidates().Add(MakeMove(MakePoint(1 + i % 19, 3 + i / 19), BLACK), 40.0 - i,
                                        MoveReason(motive::Proximity));
    }

    static std::string Label(Node node, int point)
    {
        // The cast of a null property is null too, so a node without LB and a point without a
        // label both give an empty string.
        auto* labels = dynamic_cast<TextListProperty*>(node.FindProp(Prop::LB));
        WideString text;
        if (!labels || !labels->GetLabel(point, text))
            return "";
        return std::string(NarrowString(text, 65001).Data());
    }

    static std::string Text(Node node, int number)
    {
        WideString text;
        node.GetTextProp(number, text);
        return std::string(NarrowString(text, 65001).Data());
    }

    TestOptions options;
    GoBoard board{GameSettings(19, 0, 0.0, RULES_SIMPLE)};
    MivorelStatistics statistics;
    Node root;
    Node last;
    Node move;
};

TEST_F(MivorelStatisticsTest, AMoveWithoutSaveTerritoryGetsValueAndMotiveOnly)
{
    SetOption(Opt::SaveMainMotive, 1);
    // Switched on to show that it is not enough: without a figure, the move node gets no labels
    // either.
    SetOption(Opt::SaveAllMotives, 1);
    AddCandidates(3);
    // A null result means that no figure was made.
    EXPECT_TRUE(statistics.WriteToNode(move, true, board).IsNull());
    EXPECT_EQ(move.GetIntProp(Prop::V), -52);
    EXPECT_FALSE(Text(move, Prop::MO).empty());
    for (int number : {Prop::NN, Prop::NL, Prop::TU, Prop::MD, Prop::PD, Prop::LB})
        EXPECT_FALSE(move.HasProp(number)) << number;
    EXPECT_TRUE(move.NextSibling().IsNull()) << "no figure";

    // Without SaveScore and SaveMainMotive nothing at all is written.
    SetOption(Opt::SaveScore, 0);
    SetOption(Opt::SaveMainMotive, 0);
    // A fresh node, because move already has the V and MO of the first part. It is added after the
    // check that move has no sibling, which it would upset.
    const Node other = last.NewChild(true);
    other.SetMove(MakeMove(MakePoint(12, 5), BLACK), true);
    EXPECT_TRUE(statistics.WriteToNode(other, true, board).IsNull());
    EXPECT_FALSE(other.HasProp(Prop::V));
    EXPECT_FALSE(other.HasProp(Prop::MO));
}

TEST_F(MivorelStatisticsTest, AMoveWithSaveTerritoryGetsAFigureBesideIt)
{
    SetOption(Opt::SaveTerritory, 1);
    AddCandidates(2);
    const Node figure = statistics.WriteToNode(move, true, board);
    ASSERT_FALSE(figure.IsNull());
    // The figure hangs below the position before the move, as a variation next to the computer's
    // move, and holds no move of its own.
    EXPECT_TRUE(figure.Parent() == last);
    EXPECT_TRUE(move.NextSibling() == figure);
    EXPECT_FALSE(figure.HasMove());

    auto* fg = dynamic_cast<IntTextProperty*>(figure.FindProp(Prop::FG));
    ASSERT_NE(fg, nullptr);
    EXPECT_EQ(fg->Value(), 16384);
    // 36 moves were played before, so the computer's move is number 37.
    EXPECT_EQ(std::string(NarrowString(fg->Text(), 65001).Data()), "Move 37");
    EXPECT_EQ(figure.GetIntProp(Prop::MN), 1);
    EXPECT_EQ(figure.GetIntProp(Prop::PM), 1);
    EXPECT_FALSE(figure.HasProp(Prop::PL)) << "Black is to play there anyway";
    EXPECT_EQ(figure.GetIntProp(Prop::NN), 5000);
    EXPECT_EQ(figure.GetIntProp(Prop::NL), 1200);
    EXPECT_EQ(figure.GetIntProp(Prop::TU), 800);
    EXPECT_EQ(figure.GetIntProp(Prop::MD), 3);
    EXPECT_EQ(figure.GetIntProp(Prop::PD), 7);
    EXPECT_EQ(figure.GetIntProp(Prop::V), -52);
    EXPECT_EQ(move.GetIntProp(Prop::V), -52);
    EXPECT_FALSE(figure.HasProp(Prop::LB)) << "labels only with SaveAllMotives";
    // The value is written to both nodes, the counters to the figure alone.
    EXPECT_FALSE(move.HasProp(Prop::NN));

    // The line as a chain of first children, colours alternating from Black.
    std::vector<uint32_t> chain;
    for (Node n = figure.FirstChild(); !n.IsNull(); n = n.FirstChild())
        chain.push_back(n.GetMove());
    // The pass takes its turn like any other move: Black passes, so (11, 6) is White's.
    EXPECT_EQ(chain, (std::vector<uint32_t>{MakeMove(MakePoint(10, 5), BLACK), MakeMove(MakePoint(10, 6), WHITE),
                                             MakeMove(PASS_MOVE, BLACK), MakeMove(MakePoint(11, 6), WHITE)}));
}

TEST_F(MivorelStatisticsTest, TheFigureSaysWhoIsToPlayWhenTheLineStartsWithTheOtherColour)
{
    SetOption(Opt::SaveTerritory, 1);
    SetOption(Opt::SaveAllMotives, 1);
    AddCandidates(2);
    // Black would be next after 36 moves. With White to play on the board, the line starts with
    // White, although the move node holds a move of Black, and the figure has to say so with PL.
    board.SetToPlay(WHITE);
    const Node figure = statistics.WriteToNode(move, true, board);
    ASSERT_FALSE(figure.IsNull());
    EXPECT_EQ(figure.GetIntProp(Prop::PL), WHITE);
    EXPECT_EQ(MoveColour(figure.FirstChild().GetMove()), WHITE);
    // A result of 0 from rfind with start 0 means that the text begins with "A: ". The pass added
    // first does not use up the letter A.
    EXPECT_EQ(Label(figure, MakePoint(1, 3)).rfind("A: ", 0), 0u);
    EXPECT_FALSE(move.HasProp(Prop::LB));
}

TEST_F(MivorelStatisticsTest, AnAnalysisLabelsItsCandidatesWithLetters)
{
    SetOption(Opt::ShowMoves, 1);
    AddCandidates(28);
    // With false as the second argument the results go to the given node itself, which is also
    // what comes back.
    EXPECT_TRUE(statistics.WriteToNode(last, false, board) == last);
    EXPECT_EQ(last.GetIntProp(Prop::NN), 5000);
    EXPECT_EQ(last.GetIntProp(Prop::V), -52);
    EXPECT_TRUE(last.NextSibling().IsNull()) << "an analysis makes no figure";

    auto* labels = dynamic_cast<TextListProperty*>(last.FindProp(Prop::LB));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->Count(), 28) << "the pass takes no label";
    WideString name;
    ASSERT_TRUE(GetMotiveName(motive::Proximity, name));
    const std::string motiveName(NarrowString(name, 65001).Data());
    struct Case
    {
        int index;
        const char* letter;
    };
    // The letters run from A to Z and go on with a: candidate 25 is the last capital, candidate 26
    // the first small letter.
    for (const Case& c : {Case{0, "A: "}, Case{1, "B: "}, Case{25, "Z: "}, Case{26, "a: "}, Case{27, "b: "}})
    {
        // The same formula as in AddCandidates; candidate 27 is at (9, 4).
        const std::string label = Label(last, MakePoint(1 + c.index % 19, 3 + c.index / 19));
        EXPECT_EQ(label.rfind(c.letter, 0), 0u) << label;
        EXPECT_NE(label.find(motiveName), std::string::npos) << label;
        EXPECT_EQ(label.substr(label.size() - 3), "(B)") << label;
    }

    // Without ShowMoves and SaveAllMotives an analysis writes no labels.
    SetOption(Opt::ShowMoves, 0);
    // The labels of the first write would otherwise still be there and be taken for new ones.
    last.DeleteProp(Prop::LB);
    statistics.WriteToNode(last, false, board);
    EXPECT_FALSE(last.HasProp(Prop::LB));
}

TEST_F(MivorelStatisticsTest, ALongLineKeepsItsFirstThirtyMoves)
{
    CellList line;
    // These entries carry a colour, unlike the line in SetUp. LinePoint below still gives a bare
    // point.
    for (int i = 0; i < 40; ++i)
        line.Append(MakeMove(MakePoint(1 + i % 19, 12 + i / 19), i % 2 == 0 ? BLACK : WHITE));
    statistics.SetPrincipalLine(line);
    ASSERT_EQ(statistics.LineLength(), MivorelStatistics::MAX_LINE);
    // The last move kept is number 29 counted from 0: column 1 + 29 % 19 = 11, row 12 + 29 / 19 =
    // 13.
    EXPECT_EQ(statistics.LinePoint(29), MakePoint(11, 13));

    SetOption(Opt::SaveTerritory, 1);
    const Node figure = statistics.WriteToNode(move, true, board);
    int length = 0;
    for (Node n = figure.FirstChild(); !n.IsNull(); n = n.FirstChild())
        ++length;
    EXPECT_EQ(length, 30);

    // A copy carries everything, candidates included; Clear empties it.
    AddCandidates(3);
    // The unique_ptr owns the clone. engineCopy is only a typed view of it and must not be
    // deleted.
    std::unique_ptr<SearchStatistics> copy(statistics.Clone());
    auto* engineCopy = dynamic_cast<MivorelStatistics*>(copy.get());
    ASSERT_NE(engineCopy, nullptr);
    // Three candidates and the pass that AddCandidates puts before them.
    EXPECT_EQ(engineCopy->Candidates().Count(), 4);
    EXPECT_EQ(engineCopy->LineLength(), 30);
    EXPECT_EQ(engineCopy->nodes, 5000u);
    engineCopy->Clear();
    EXPECT_EQ(engineCopy->Candidates().Count(), 0);
    EXPECT_EQ(engineCopy->LineLength(), 0);
    EXPECT_EQ(engineCopy->nodes, 0u);
    EXPECT_TRUE(engineCopy->MainReason().IsNull());
}

TEST_F(MivorelStatisticsTest, TheWrittenTreeReadsBackEqualAndLoadsInGnuGo)
{
    SetOption(Opt::SaveTerritory, 1);
    SetOption(Opt::SaveMainMotive, 1);
    SetOption(Opt::SaveAllMotives, 1);
    // With the pass this makes 31 candidates, so the labels go past Z and the small letters are
    // written and read back too.
    AddCandidates(30);
    ASSERT_FALSE(statistics.WriteToNode(move, true, board).IsNull());

    CellList games;
    games.Append(root.Handle());
    const NarrowString text = WriteGamesToText(games, 4, false, true);
    CellList read;
    ReadGamesFromText(text.Data(), read);
    ASSERT_EQ(read.Length(), 1);
    const Node copy(read.First());
    EXPECT_EQ(DumpTree(copy), DumpTree(root));
    // The tree read back is separate from root and TearDown does not know it. It is freed before
    // the next step, which may leave the test early when GNU Go is not there.
    copy.DeleteTree();

    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    const std::string path = options.Folder() + "/figure.sgf";
    {
        // Binary mode keeps the line ends as they were written. The inner block closes the stream,
        // so the file is complete before GNU Go opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(text.Data(), text.Length());
    }
    GtpTestEngine engine;
    ASSERT_TRUE(engine.Start());
    bool ok = false;
    const std::string reply = engine.Send("loadsgf " + path, ok);
    EXPECT_TRUE(ok) << reply;
    // GNU Go follows the main line to its end: 36 moves and the computer's move, White to play.
    EXPECT_EQ(reply, "white");
    engine.Stop();
}

}  // namespace
