// Reading the older formats: UGF/UGI, "Oro2000", '$' problems and Ishi Press files.
#include "SgfTestSupport.h"

#include <string>

#include "foundation/Failure.h"
#include "records/PropertyValues.h"

namespace {

std::string DataPath(const char* name) { return std::string(MIVOREL_TEST_DATA) + "/" + name; }

// The moves of the first line below node, in SGF letters with the colour in front.
std::string MainLine(Node node)
{
    std::string moves;
    for (Node n = node.FirstChild(); !n.IsNull(); n = n.FirstChild())
    {
        if (!moves.empty())
            moves += ' ';
        moves += MoveColour(n.GetMove()) == BLACK ? 'B' : 'W';
        moves += Letters(n);
    }
    return moves;
}

TEST_F(SgfTest, UgfHeaderAndDataGiveTheGame)
{
    std::vector<Node> games = ReadFile(DataPath("game.ugf"));
    ASSERT_EQ(games.size(), 1u);
    Node root = games[0];
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 9);
    EXPECT_EQ(root.GetRootIntField(Prop::HA), 2);
    EXPECT_EQ(root.GetRootIntField(Prop::KM), 8);
    EXPECT_EQ(Text(root, Prop::RE), "W+R");
    EXPECT_EQ(Text(root, Prop::PB), "Name");
    EXPECT_EQ(Text(root, Prop::BR), "3d");
    EXPECT_EQ(Text(root, Prop::BT), "Team");
    EXPECT_EQ(Text(root, Prop::PW), "Other");
    EXPECT_EQ(Text(root, Prop::WT), "White Team");
    EXPECT_EQ(Text(root, Prop::GN), "Test game");
    EXPECT_EQ(Text(root, Prop::PC), "Tokyo");
    EXPECT_EQ(MainLine(root), "Bee Wcg Bgc");
}

TEST_F(SgfTest, UgfRowsCountFromTheBottom)
{
    Node root = Read("[Header]\nSize=19\n[Data]\nAA,B1,1,0\nSS,W2,2,0\nAS,B3,3,0\n")[0];
    EXPECT_EQ(MainLine(root), "Bas Wsa Baa");
    // Without a data section the game has no moves.
    Node empty = Read("[HEADER]\nTitle=Only a header\n")[0];
    EXPECT_EQ(Text(empty, Prop::GN), "Only a header");
    EXPECT_FALSE(empty.HasChild());
}

TEST_F(SgfTest, Oro2000LinesGiveTheGameAndTheRestIsIgnored)
{
    std::vector<Node> games = ReadFile(DataPath("game.oro"));
    ASSERT_EQ(games.size(), 1u);
    Node root = games[0];
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 19);
    EXPECT_EQ(Text(root, Prop::PW), "WhitePlayer");
    EXPECT_EQ(Text(root, Prop::WR), "5d");
    EXPECT_EQ(Text(root, Prop::PB), "BlackPlayer");
    EXPECT_EQ(Text(root, Prop::BR), "3d");
    EXPECT_EQ(Text(root, Prop::SO), "Some Source");
    EXPECT_EQ(root.GetRootIntField(Prop::KM), 104);
    EXPECT_EQ(Text(root, Prop::DT), "2000-12-31");
    EXPECT_EQ(Text(root, Prop::RE), "W+R");
    EXPECT_EQ(MainLine(root), "Bcc Wpo Bpass Wpass");
}

TEST_F(SgfTest, Oro2000KomiAndHandicap)
{
    struct Case
    {
        const char* komi;
        int expected;
    } cases[] = {{"0", 0}, {"6", 104}, {"5", 88}, {"x", 0}, {"-3", -40}, {"999999999", 0}};
    for (const Case& c : cases)
    {
        std::string text = std::string("Oro2000\n9\nW\nB\nS\n2\n-\n") + c.komi + "\n20200101\n-\nResult\n-\n";
        Node root = Read(text)[0];
        EXPECT_EQ(root.GetRootIntField(Prop::KM), c.expected) << c.komi;
        EXPECT_EQ(root.GetRootIntField(Prop::HA), 2);
        EXPECT_EQ(Points(root, Prop::AB).size(), 4u);
    }
}

TEST_F(SgfTest, DollarProblemsReadWithSolutions)
{
    std::vector<Node> games = ReadFile(DataPath("problems.txt"));
    ASSERT_EQ(games.size(), 2u);
    Node root = games[0];
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 19);
    EXPECT_EQ(Text(root, Prop::N), "P1 Black to live");
    EXPECT_EQ(Points(root, Prop::AB), "dpeo");
    EXPECT_EQ(Points(root, Prop::AW), "fngm");
    EXPECT_EQ(Points(root, Prop::TR), "aa");
    EXPECT_EQ(Points(root, Prop::IL), "aq");
    ASSERT_EQ(root.NumChildren(), 2);
    Node right = root.NthChild(1);
    EXPECT_EQ(Letters(right), "ar");
    EXPECT_TRUE(right.HasProp(Prop::TE));
    EXPECT_EQ(MoveColour(right.GetMove()), BLACK);
    EXPECT_EQ(Letters(right.FirstChild()), "aq");
    EXPECT_EQ(MoveColour(right.FirstChild().GetMove()), WHITE);
    Node wrong = root.NthChild(2);
    EXPECT_EQ(Letters(wrong), "ap");
    EXPECT_TRUE(wrong.HasProp(Prop::BM));
    EXPECT_EQ(Letters(wrong.FirstChild()), "pass");

    // The second problem holds only black stones and the third an unknown type: no games.
    Node continued = games[1];
    EXPECT_EQ(Text(continued, Prop::N), "P4 continued line");
    EXPECT_EQ(MoveColour(continued.FirstChild().GetMove()), WHITE);
    EXPECT_EQ(Letters(continued.FirstChild()), "en");
}

// A note between solution lines is skipped; the solutions after it are kept.
TEST_F(SgfTest, DollarProblemNotesBetweenSolutionsAreSkipped)
{
    std::vector<Node> games = Read("$ P5 with notes\r\nADD?EE\r\nA+l#1:AB:\r\nTry this first, then\r\n"
                                   "  (another note)\r\nA-d#2:AC:\r\nlast note$ P6 next\r\nAAA?BB\r\n");
    ASSERT_EQ(games.size(), 2u);
    Node root = games[0];
    ASSERT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Letters(root.NthChild(1)), "ar");
    EXPECT_TRUE(root.NthChild(1).HasProp(Prop::TE));
    EXPECT_EQ(Letters(root.NthChild(2)), "aq");
    EXPECT_TRUE(root.NthChild(2).HasProp(Prop::BM));
    EXPECT_EQ(Text(games[1], Prop::N), "P6 next");
}

TEST_F(SgfTest, IshiPressKeywordsGiveGamesWithVariationsAndComments)
{
    std::vector<Node> games = ReadFile(DataPath("game.ishi"));
    ASSERT_EQ(games.size(), 2u);
    Node root = games[0];
    EXPECT_EQ(Text(root, Prop::PB), "Honinbo");
    EXPECT_EQ(Text(root, Prop::BR), "9d");
    EXPECT_EQ(Text(root, Prop::PW), "Meijin");
    EXPECT_EQ(Text(root, Prop::WR), "8d");
    EXPECT_EQ(root.GetRootIntField(Prop::KM), 88);
    EXPECT_EQ(Text(root, Prop::RE), "W+R");
    EXPECT_EQ(Text(root, Prop::GC), "A note about the game.\n Second paragraph.");
    EXPECT_EQ(Points(root, Prop::AB), "pddp");
    EXPECT_EQ(Points(root, Prop::AW), "dd");
    EXPECT_EQ(MainLine(root), "Bpp Wcq Bpq");
    Node q4 = root.FirstChild();
    ASSERT_EQ(q4.NumChildren(), 2);
    Node variation = q4.NthChild(2);
    EXPECT_EQ(Letters(variation), "qd");
    EXPECT_EQ(Points(variation, Prop::TR), "qd");
    auto* labels = dynamic_cast<TextListProperty*>(variation.FindProp(Prop::LB));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(U8(labels->LabelAt(0)), "A");
    EXPECT_EQ(MainLine(games[1]), "Bdp");
}

class MessageObserver : public GameReadObserver
{
public:
    void SetProgress(int) override {}
    bool IsCancelRequested() override { return false; }
    void ShowMessage(int, int) override {}
    void ShowMessageText(const WideString& text, int flags) override
    {
        texts.push_back(U8(text));
        this->flags = flags;
    }
    void AddGameRead() override {}

    std::vector<std::string> texts;
    int flags = 0;
};

TEST_F(SgfTest, IshiPressErrorKeepsTheGamesAndShowsTheMessage)
{
    std::string path = DataPath("unclosed.ishi");
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, true);
    CellList games;
    bool legacy = false;
    MessageObserver observer;
    ReadReport report;
    ReadGameFile(reader, games, legacy, nullptr, false, &observer, &report);
    for (uint32_t handle : games)
        Keep(Node(handle));
    ASSERT_EQ(games.Length(), 1);
    EXPECT_EQ(MainLine(Node(games.First())), "Bdp");
    ASSERT_GE(observer.texts.size(), 1u);
    EXPECT_NE(observer.texts[0].find("unclosed.ishi\n\nError while reading Ishi Press format."), std::string::npos)
        << observer.texts[0];
    EXPECT_FALSE(report.IsEmpty());
}

TEST_F(SgfTest, IshiPressIsTriedOnlyForFiles)
{
    // An in-memory text never goes to the Ishi Press reader; its letters are skipped text.
    std::vector<Node> games = Read("EVENT\nB 1 D4\n(;B[cc])");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(Letters(games[0]), "cc");
}

} // namespace
