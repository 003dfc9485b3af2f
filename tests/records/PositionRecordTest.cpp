// Records made from the position on the board, and problems appended to a file.
#include "SgfTestSupport.h"

#include <string>

#include "board/GameSettings.h"
#include "board/GoBoard.h"
#include "foundation/Failure.h"
#include "records/PositionRecord.h"

namespace {

// Turns two SGF letters into a point, the column first and then the row, both counted from 1: "dd"
// becomes MakePoint(4, 4). Lower-case letters are required, since the arithmetic subtracts 'a'.
int At(const char* letters) { return MakePoint(letters[0] - 'a' + 1, letters[1] - 'a' + 1); }

class PositionRecordTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        // The game: stones played on the board; the current node has markup, a comment and
        // answers below it.
        m_game = Read("(;SZ[19]PB[Black Player]PW[White Player]BR[5d]"
                      ";B[dd];W[pp]C[Black to play]TR[pq]MA[cc][qq]LB[dc:A][qc:B]HO[1]"
                      "(;B[dc]TE[1])(;B[cd]BM[1])(;B[ee])(;W[ff]TE[1])(;B[]TE[1]))")[0];
        // Two steps below the root is W[pp], the node that carries the markup, the comment and the
        // five answers.
        m_current = m_game.FirstChild().FirstChild();
        // The board is not derived from the node, so the same two moves are played here by hand.
        // If they differ from the record above, the stones built from the board no longer fit the
        // node's markup.
        m_board.Play(At("dd"), BLACK);
        m_board.Play(At("pp"), WHITE);
        // The context keeps a pointer to the fixture's board, so a ko point set later in a test is
        // seen by the next Build().
        m_context.board = &m_board;
        m_context.current = m_current;
        m_context.shown.SetFull(19);
    }

    Node Build(bool includeAnnotations = false, bool includeNextMoves = true)
    {
        Node root = Node::NewRoot();
        Keep(root);
        BuildRecordFromPosition(m_context, u"Problem 1", u"Book", includeAnnotations, includeNextMoves, root);
        return root;
    }

    Node m_game;
    Node m_current;
    GoBoard m_board{GameSettings(19, 0, 0.0, 0)};
    PositionContext m_context;
};

TEST_F(PositionRecordTest, WholeBoardWithoutKo)
{
    Node root = Build();
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 19);
    EXPECT_EQ(Points(root, Prop::AB), "dd");
    EXPECT_EQ(Points(root, Prop::AW), "pp");
    EXPECT_EQ(root.GetIntProp(Prop::PL), BLACK);
    EXPECT_EQ(Text(root, Prop::N), "Problem 1");
    EXPECT_EQ(Text(root, Prop::GN), "Problem 1");
    EXPECT_EQ(Text(root, Prop::SO), "Book");
    EXPECT_EQ(Text(root, Prop::C), "Black to play");
    EXPECT_EQ(Text(root, Prop::PB), "Black Player");
    EXPECT_EQ(Text(root, Prop::BR), "5d");
    EXPECT_FALSE(root.HasProp(Prop::IL));
    EXPECT_FALSE(root.HasProp(Prop::HO));
    EXPECT_TRUE(Build(true).HasProp(Prop::HO));
}

TEST_F(PositionRecordTest, KoPointOfTheColourToPlay)
{
    // White moved last, so Black is to play. A ko point set for Black is written as IL, while the
    // same point set for White leaves the property out.
    m_board.SetKoPoint(At("ab"), BLACK);
    EXPECT_EQ(Points(Build(), Prop::IL), "ab");
    m_board.SetKoPoint(At("ab"), WHITE);
    EXPECT_FALSE(Build().HasProp(Prop::IL));
}

TEST_F(PositionRecordTest, PartialViewCutsStonesAndMarks)
{
    // The lower-left corner: columns a to j, rows j to s.
    m_context.shown = PointRect(At("aj"), At("js"));
    // This corner holds neither stone: dd lies above row j, and pp lies to the right of column j.
    Node root = Build();
    EXPECT_FALSE(root.HasProp(Prop::AB));
    EXPECT_FALSE(root.HasProp(Prop::AW));
    EXPECT_FALSE(root.HasProp(Prop::TR));  // wholly outside
    EXPECT_FALSE(root.HasProp(Prop::MA));
    EXPECT_FALSE(root.HasProp(Prop::LB));

    // Columns and rows a to j take in dd and cc but not pp or qq, so MA[cc][qq] is cut down to cc.
    m_context.shown = PointRect(At("aa"), At("jj"));
    root = Build();
    EXPECT_EQ(Points(root, Prop::AB), "dd");
    EXPECT_FALSE(root.HasProp(Prop::AW));
    EXPECT_EQ(Points(root, Prop::MA), "cc");
}

TEST_F(PositionRecordTest, AnnotatedAnswersOfTheColourToPlayBecomeChildren)
{
    Node root = Build();
    std::vector<std::string> answers;
    // Of the five answers, B[ee] drops out because it has neither TE nor BM, and W[ff] because it
    // is White's move. The other three keep their order, and the empty move reads as "pass".
    for (Node child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        answers.push_back(Letters(child) + (child.HasProp(Prop::TE) ? "+" : "") + (child.HasProp(Prop::BM) ? "-" : ""));
    EXPECT_EQ(answers, (std::vector<std::string>{"dc+", "cd-", "pass+"}));
    EXPECT_FALSE(Build(false, false).HasChild());
}

TEST_F(PositionRecordTest, ProblemsAppendToAFile)
{
    std::string path = TempPath("problems.sgf");
    WideString file(NarrowString(path.c_str()), 65001);
    ASSERT_TRUE(AddProblemToFile(m_context, file, u"One", u"", false, true));
    ASSERT_TRUE(AddProblemToFile(m_context, file, u"Two", u"", false, true));
    std::string text = FileText(path);
    // A record ends with its closing parenthesis, a line end and an empty line. The second record
    // is appended after that, and the file must end with the same five characters.
    size_t first = text.find(")\r\n\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), ")\r\n\r\n");
    std::vector<Node> games = ReadFile(path);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(Text(games[0], Prop::GN), "One");
    EXPECT_EQ(Text(games[1], Prop::GN), "Two");
    // The second record has the answers dc, cd and the pass, so appending does not cost it its
    // continuations.
    EXPECT_EQ(games[1].NumChildren(), 3);

    EXPECT_FALSE(AddProblemToFile(m_context, u"/no/such/folder/problems.sgf", u"Three", u"", false, true));
    // The failed write leaves errors pending. They are taken until none is left, so that they do
    // not outlast this test.
    while (TakePendingError())
    {
    }
}

} // namespace
