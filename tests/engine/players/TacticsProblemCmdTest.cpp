// The tactics commands of the Tools menu on the headless user interface over an engine board:
// the value classification, the two result variations with their marks and captions, the
// node's name, and what happens without targets or time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CommandScript.h"
#include "GtpTestEngine.h"
#include "SolverModules.h"
#include "board/GameSettings.h"
#include "engine/players/TacticsProblemCommand.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchValue.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// The two letters of a point.
std::string Letters(int point)
{
    return {static_cast<char>('a' + PointColumn(point) - 1), static_cast<char>('a' + PointRow(point) - 1)};
}

class TacticsProblemCmdTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        StartSolverModules();
        m_ui = std::make_unique<HeadlessUserInterface>(
            std::make_unique<MivoBoard>(GameSettings(19, 0, 0.0, RULES_SIMPLE), true));
    }

    struct Pass
    {
        std::string caption;
        int value = 0;
        std::string firstMove;  // the first move of the variation below the result, "" for none
        std::string triangles;
        std::string squares;
        bool dontSave = false;
    };

    // The result nodes below the root: every child after the empty first one.
    std::vector<Pass> Passes()
    {
        std::vector<Pass> passes;
        Node root = Ui().GetCurrentGame().Root();
        Node child = root.FirstChild();
        EXPECT_TRUE(child && !child.HasMove() && !child.HasPropertyList()) << "an empty first child";
        for (child = child ? child.NextSibling() : Node(); child; child = child.NextSibling()) {
            Pass pass;
            auto* figure = dynamic_cast<IntTextProperty*>(child.FindProp(Prop::FG));
            EXPECT_NE(figure, nullptr);
            if (figure) {
                EXPECT_EQ(figure->Value(), 0x5000);
                pass.caption = U8(figure->Text());
            }
            pass.value = child.GetIntProp(Prop::V);
            if (Node move = child.FirstChild())
                pass.firstMove = Letters(MovePoint(move.GetMove()));
            pass.triangles = SgfValue(child, Prop::TR);
            pass.squares = SgfValue(child, Prop::SQ);
            pass.dontSave = child.HasProp(Prop::DontSave);
            EXPECT_EQ(child.GetIntProp(Prop::MN), 1);
            EXPECT_EQ(child.GetIntProp(Prop::PM), 1);
            passes.push_back(pass);
        }
        return passes;
    }

    std::string RootName() { return Text(Ui().GetCurrentGame().Root(), Prop::N); }
};

} // namespace

// Every row of the classification, with values on both sides of each band's edges.
TEST(TacticsClassificationTest, ValuesGiveTheMessageTheNamedColourAndWhetherTheyAreFinal)
{
    const int B = BLACK, Wt = WHITE;
    const int outright = MakeSearchValue(B, 3, 0, false, false);  // Black wins
    const int ko = MakeSearchValue(B, 3, 1, false, false);
    const int ladder = MakeSearchValue(B, 3, 0, true, false);
    const int seki = MakeSearchValue(B, 3, 0, false, true);
    struct Case
    {
        int kind, value, target, mover;
        bool decided;
        int message, named;
        bool final;
    };
    const Case cases[] = {
        // undecided values, right below the decided range, give nothing
        {1, 30463, Wt, B, true, 0, 0, false},
        {1, -30463, B, Wt, true, 0, 0, false},
        // capture: the band edges of ko (30464 and 31231), ladder (31232, 31487), seki (31488, 31743)
        {1, 30464, Wt, B, true, 3112, B, false},
        {1, -31231, B, B, true, 3113, B, false},
        {1, 31232, Wt, B, true, 3111, B, false},
        {1, 31487, B, Wt, true, 3110, Wt, false},
        {1, 31488, Wt, B, true, 3103, B, false},
        {1, -31743, Wt, B, true, 3103, B, false},
        {1, 31744, Wt, B, true, 3108, B, false},
        {1, outright, Wt, B, false, 3114, Wt, true},    // no real first move: settled
        {1, outright, Wt, Wt, true, 3114, Wt, true},    // the target's side cannot change it
        {1, -outright, Wt, Wt, true, 3109, Wt, false},  // White wins moving first
        {1, -outright, Wt, B, true, 3115, Wt, true},
        {1, -ladder, B, Wt, true, 3111, Wt, false},
        {1, outright, 3, Wt, true, 3114, Wt, true},     // both colours: names the loser
        {1, -outright, 3, Wt, true, 3108, Wt, false},
        // life and death
        {2, ko, B, Wt, true, 3104, Wt, false},
        {2, -ko, B, Wt, true, 3105, Wt, false},
        {2, outright, B, B, true, 3100, B, false},
        {2, outright, B, Wt, true, 3106, B, true},
        {2, -outright, B, Wt, true, 3101, Wt, false},
        {2, -outright, B, B, true, 3107, B, true},
        {2, seki, B, B, true, 3100, B, false},
        // connection
        {4, ko, B, B, true, 3120, B, false},
        {4, -ko, B, Wt, true, 3121, Wt, false},
        {4, ladder, B, B, true, 3118, B, false},
        {4, outright, B, Wt, true, 3116, B, true},
        {4, -outright, B, Wt, true, 3119, Wt, false},
        {4, -outright, B, Wt, false, 3117, B, true},
    };
    for (const Case& c : cases) {
        const TacticsVerdict verdict = ClassifyTacticsValue(c.kind, c.value, c.target, c.mover, c.decided);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value << " target " << c.target
                                        << " mover " << c.mover << " decided " << c.decided);
        EXPECT_EQ(verdict.message, c.message);
        if (c.message != 0) {
            EXPECT_EQ(verdict.named, c.named);
        }
        EXPECT_EQ(verdict.final, c.final);
    }
}

// A white stone in atari: Black, to play, can capture it; White, moving first, escapes. Two
// variations below the root (after an empty first child), each with the pass's answer.
TEST_F(TacticsProblemCmdTest, CaptureWritesOneVariationPerSideAndNamesTheNode)
{
    Open("(;SZ[9]AB[de][ed][fe]AW[ee]TR[ee]PL[B])");
    ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::Capture));
    const std::vector<Pass> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].caption, "Black can capture.");
    EXPECT_EQ(passes[0].firstMove, "ef");
    EXPECT_GE(passes[0].value, DECIDED_VALUE);
    EXPECT_EQ(passes[1].caption, "White can escape.");
    EXPECT_EQ(passes[1].firstMove, "ef");
    EXPECT_LE(passes[1].value, -DECIDED_VALUE);
    for (const Pass& pass : passes) {
        EXPECT_EQ(pass.triangles, "ee");
        EXPECT_TRUE(pass.dontSave) << "results are left out of saved files unless asked for";
    }
    EXPECT_EQ(RootName(), "<Black can capture. White can escape.>");
    EXPECT_EQ(Ui().DisplayBoard().GetToPlay(), BLACK) << "the colour to play comes back";
    EXPECT_TRUE(Ui().Messages().empty());
}

// Two black stones a knight's move apart... here diagonal, with both cutting points open: Black
// connects whoever moves first. The settled answer of White's pass replaces Black's text; the
// first target block is squared and the other triangled. With results to be saved, no 229.
TEST_F(TacticsProblemCmdTest, ConnectionSettledByOnePassKeepsOnlyThatText)
{
    SetOptionForTest(Opt::SaveTactics, 1);
    InstalledFiles files;
    files.AddFile({Open("(;SZ[9]AB[cc][dd]AW[gg]TR[cc][dd]PL[B])")});
    files.SetModified(0, false);
    ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::Connection));
    EXPECT_TRUE(files.IsModified(0)) << "the answers written into the game are kept at closing";
    const std::vector<Pass> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[1].caption, "Black is connected.");
    EXPECT_EQ(passes[0].squares, "cc");
    EXPECT_EQ(passes[0].triangles, "dd");
    EXPECT_FALSE(passes[0].dontSave);
    EXPECT_EQ(RootName(), "<Black is connected.>");
}

// The ladder check: a white stone with two liberties in a working ladder. Black's pass runs
// (the target is not in atari and Black is not its colour), White's is skipped.
TEST_F(TacticsProblemCmdTest, ALadderThatWorksIsShownForTheAttackerOnly)
{
    Open("(;SZ[9]AB[cd][dc][ee]AW[dd]TR[dd]PL[B])");
    ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::LadderCheck));
    const std::vector<Pass> passes = Passes();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].caption, "Ladder works: White can be captured.");
    EXPECT_GE(passes[0].value, 31232);
    EXPECT_LT(passes[0].value, 31488);
    EXPECT_EQ(RootName(), "<Ladder works: White can be captured.>");
}

// Without triangles the command says what to do and writes nothing; a node with a name of
// its own keeps it; a search out of time still writes its pass, without a message.
TEST_F(TacticsProblemCmdTest, NoTargetsGiveMessage510AndNoTimeGivesResultsWithoutMessages)
{
    Open("(;SZ[9]AB[de][ed][fe]AW[ee]PL[B])");
    EXPECT_FALSE(Run<TacticsProblemCmd>(TacticsKind::Capture));
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages()[0].id, 510);
    EXPECT_FALSE(Ui().GetCurrentGame().Root().FirstChild());

    SetOptionForTest(Opt::MSecTactics, 0);
    Open("(;SZ[9]N[My problem]AB[ee]AW[df][ef][ff][cd][gd]TR[ee]PL[W])");
    ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::Capture));
    // White's attack, read first, stops before it is decided: the node has its value and marks
    // and no text. (Black's escape may be decided before the first look at the clock.)
    const std::vector<Pass> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].caption, "");
    EXPECT_FALSE(IsProvenValue(passes[0].value));
    EXPECT_EQ(passes[0].triangles, "ee");
    EXPECT_EQ(RootName(), "My problem");
}

// Life and death on the corner straight three: Black, to play, kills at B9 and White, to play,
// lives there; through the solver with and without triangles (a local problem, whose targets
// the solver finds), and through the life search.
TEST_F(TacticsProblemCmdTest, LifeAndDeathOfACornerThroughTheSolverAndTheLifeSearch)
{
    struct Case
    {
        const char* what;
        int useSolver;
        const char* marks;
    };
    const Case cases[] = {
        {"the solver on the marked group", 1, "TR[ab]"},
        {"the solver on a local problem without marks", 1, ""},
        {"the life search on the marked group", 0, "TR[ab]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOptionForTest(Opt::UseVeRadiz, c.useSolver);
        const std::string sgf = std::string("(;SZ[9]AW[da][ab][bb][cb][db]AB[ea][eb][ac][bc][cc][dc][ec]") +
                                c.marks + "PL[B])";
        Open(sgf.c_str());
        ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::LifeAndDeath));
        const std::vector<Pass> passes = Passes();
        ASSERT_EQ(passes.size(), 2u);
        EXPECT_EQ(passes[0].caption, "Black can kill.");
        EXPECT_EQ(passes[0].firstMove, "ba");
        EXPECT_EQ(passes[1].caption, "White can live.");
        EXPECT_EQ(passes[1].firstMove, "ba");
        EXPECT_NE(passes[0].triangles, "") << "the target group is marked";
        EXPECT_EQ(RootName(), "<Black can kill. White can live.>");
        for (const auto& message : Ui().Messages())
            EXPECT_NE(message.id, 5976) << "an answered problem needs no word of explanation";
    }
}

// A problem the solver cannot answer (it solves boards from 7 x 7 up) still gets its two
// passes, without text, and the command says in a message that no answer was found.
TEST_F(TacticsProblemCmdTest, ALifeProblemTheSolverCannotAnswerIsReportedInWords)
{
    SetOptionForTest(Opt::UseVeRadiz, 1);
    Open("(;SZ[6]AB[ba][bb][ab]AW[ca][cb][cc][bc][ac]TR[ba]PL[W])");
    ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::LifeAndDeath));
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages()[0].id, 5976);
    const std::vector<Pass> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].caption, "");
    EXPECT_EQ(passes[1].caption, "");
    EXPECT_EQ(RootName(), "<>");
}

// A capture race between marked blocks of both colours goes to the race search, with the
// squared walls safe: Black's four liberties against White's three, Black wins whoever starts,
// and White's settled loss is the node's text.
TEST_F(TacticsProblemCmdTest, BlocksOfBothColoursAreReadAsARace)
{
    Open("(;SZ[9]AB[ae][be][ce][af][ag][ah][ai][bi][df][dg][dh][di]"
         "AW[de][ee][fe][cf][cg][ch][ci][ff][fg][fh][fi]TR[df][cf]SQ[ae][de]PL[B])");
    ASSERT_TRUE(Run<TacticsProblemCmd>(TacticsKind::Capture));
    const std::vector<Pass> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    for (const Pass& pass : passes)
        EXPECT_GE(pass.value, DECIDED_VALUE) << pass.caption;
    EXPECT_EQ(passes[1].caption, "White is captured.");
    EXPECT_EQ(RootName(), "<White is captured.>");
}

// The fixture table: ladders of both colours, ladder checks on a block in atari and on one
// with two liberties, a net, an escape, a race, corner life and death through the solver, a
// local problem and the life search, a bamboo joint and a cut. With the results saved, the
// file written equals the expected one (its search times left out); GNU Go, asked the same
// questions, gives the same answers.
namespace {

struct TacticsFixture
{
    const char* name;
    const char* sgf;
    int kind;
    int useSolver;
    const char* rootName;
    int firstValue; // the first pass's value where it is fixed, else 0
    std::vector<std::pair<const char*, bool>> gnuGo; // question, whether it succeeds for GNU Go
};

const std::vector<TacticsFixture>& TacticsFixtures()
{
    static const std::vector<TacticsFixture> fixtures = {
        {"ladder-white", "(;SZ[9]AB[cg][df][eh]AW[dg]TR[dg]PL[B])", TacticsKind::LadderCheck, 0,
         "<Ladder works: White can be captured.>", 31481, {{"attack D3", true}}},
        {"ladder-black", "(;SZ[9]AW[cg][df][eh]AB[dg]TR[dg]PL[W])", TacticsKind::LadderCheck, 0,
         "<Ladder works: Black can be captured.>", -31481, {{"attack D3", true}}},
        {"ladder-in-atari", "(;SZ[9]AB[de][ed][fe]AW[ee]TR[ee]PL[B])", TacticsKind::LadderCheck, 0,
         "<Not a ladder: White can escape.>", 0, {{"defend E5", true}}},
        {"net", "(;SZ[9]AB[ee]AW[df][ef][ff][cd][gd]TR[ee]PL[W])", TacticsKind::Capture, 0,
         "<White can capture. Black can escape.>", 0, {{"attack E5", true}, {"defend E5", true}}},
        {"escape", "(;SZ[9]AB[fc][ed][gd]AW[fd]TR[fd]PL[B])", TacticsKind::Capture, 0, nullptr, 0,
         {{"attack F6", true}, {"defend F6", true}}},
        {"race", "(;SZ[9]AB[ae][be][ce][af][ag][ah][ai][bi][df][dg][dh][di]"
                 "AW[de][ee][fe][cf][cg][ch][ci][ff][fg][fh][fi]TR[df][cf]SQ[ae][de]PL[B])",
         TacticsKind::Capture, 0, "<White is captured.>", 0, {}},
        {"corner-solver", "(;SZ[9]AW[da][ab][bb][cb][db]AB[ea][eb][ac][bc][cc][dc][ec]TR[ab]PL[B])",
         TacticsKind::LifeAndDeath, 1, "<Black can kill. White can live.>", 0,
         {{"owl_attack A8", true}, {"owl_defend A8", true}}},
        {"corner-local-problem", "(;SZ[9]AW[da][ab][bb][cb][db]AB[ea][eb][ac][bc][cc][dc][ec]PL[B])",
         TacticsKind::LifeAndDeath, 1, "<Black can kill. White can live.>", 0, {}},
        {"corner-life-search", "(;SZ[9]AW[da][ab][bb][cb][db]AB[ea][eb][ac][bc][cc][dc][ec]TR[ab]PL[B])",
         TacticsKind::LifeAndDeath, 0, "<Black can kill. White can live.>", 0, {}},
        {"bamboo-joint", "(;SZ[9]AB[cc][cd][ec][ed]AW[gg]TR[cc][ec]PL[W])", TacticsKind::Connection, 0,
         "<Black is connected.>", 0, {{"connect C7 E7", true}, {"disconnect C7 E7", false}}},
        {"cut", "(;SZ[9]AB[cc][ec]AW[db][dd][gg]TR[cc][ec]PL[W])", TacticsKind::Connection, 0,
         "<White can cut. Black can connect.>", 0,
         {{"connect C7 E7", true}, {"disconnect C7 E7", true}}},
    };
    return fixtures;
}

// The saved file without the search times, which differ from run to run.
std::string WithoutTimes(std::string sgf)
{
    for (size_t at = sgf.find("TU["); at != std::string::npos; at = sgf.find("TU[", at))
        sgf.erase(at, sgf.find(']', at) - at + 1);
    return sgf;
}

std::string ExpectedFile(const std::string& name)
{
    std::ifstream in(std::string(MIVOREL_SOURCE_DIR) + "/tests/engine/players/data/tactics/" + name + ".sgf",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The setup stones of a fixture played on GNU Go's board.
void SetUpGnuGo(GtpTestEngine& gnugo, const std::string& sgf)
{
    bool ok = false;
    gnugo.Send("boardsize 9", ok);
    gnugo.Send("clear_board", ok);
    for (const char colour : {'B', 'W'})
    {
        size_t at = sgf.find(std::string("A") + colour + "[");
        if (at == std::string::npos)
            continue;
        for (at += 2; at + 3 < sgf.size() && sgf[at] == '[' && sgf[at + 3] == ']'; at += 4)
        {
            char column = static_cast<char>('A' + (sgf[at + 1] - 'a'));
            if (column >= 'I')
                ++column;
            const std::string vertex = std::string(1, column) + std::to_string(9 - (sgf[at + 2] - 'a'));
            gnugo.Send(std::string("play ") + colour + " " + vertex, ok);
            EXPECT_TRUE(ok) << vertex;
        }
    }
}

} // namespace

TEST_F(TacticsProblemCmdTest, TheFixtureTableGivesTheExpectedResultsAndGnuGosAnswers)
{
    SetOptionForTest(Opt::SaveTactics, 1);
    for (const TacticsFixture& f : TacticsFixtures())
    {
        SCOPED_TRACE(f.name);
        SetOptionForTest(Opt::UseVeRadiz, f.useSolver);
        Open(f.sgf);
        ASSERT_TRUE(Run<TacticsProblemCmd>(f.kind));
        const std::vector<Pass> passes = Passes();
        ASSERT_FALSE(passes.empty());
        if (f.rootName)
        {
            EXPECT_EQ(RootName(), f.rootName);
        }
        if (f.firstValue != 0)
        {
            EXPECT_EQ(passes[0].value, f.firstValue);
        }
        for (const Pass& pass : passes)
            EXPECT_FALSE(pass.dontSave);
        EXPECT_EQ(WithoutTimes(Ui().SavedSgf()), ExpectedFile(f.name));
    }
}

TEST_F(TacticsProblemCmdTest, GnuGoAnswersTheFixtureTablesQuestionsAsWeDo)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    GtpTestEngine gnugo;
    ASSERT_TRUE(gnugo.Start());
    int compared = 0;
    for (const TacticsFixture& f : TacticsFixtures())
    {
        SCOPED_TRACE(f.name);
        SetUpGnuGo(gnugo, f.sgf);
        for (const auto& [question, succeeds] : f.gnuGo)
        {
            bool ok = false;
            const std::string reply = gnugo.Send(question, ok);
            ASSERT_TRUE(ok) << question << ": " << reply;
            EXPECT_EQ(GtpTestEngine::Words(reply).at(0) != "0", succeeds) << question << ": " << reply;
            ++compared;
        }
    }
    gnugo.Stop();
    EXPECT_GE(compared, 12);
}
