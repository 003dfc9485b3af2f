// Reading the older formats: UGF/UGI, "Oro2000", '$' problems and Ishi Press files.
#include "SgfTestSupport.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/Failure.h"
#include "records/PropertyValues.h"

namespace {

// Feeds sample records in several older Go formats to the readers and checks the resulting game
// trees, property by property and move by move. Input comes either from files in the
// MIVOREL_TEST_DATA directory or from text built inside a test. The SgfTest fixture reads and
// writes the trees, and helpers such as MainLine, Points and Letters reduce them to short strings
// for comparison. Expected points are in SGF letters, with rows counted from the top, so they
// often differ from the coordinates in the input. Tests of Ishi Press reader failures call
// ReadGameFile directly, because they need their own observer and report.
std::string DataPath(const char* name) { return std::string(MIVOREL_TEST_DATA) + "/" + name; }

// The moves of the first line below node, in SGF letters with the colour in front.
std::string MainLine(Node node)
{
    std::string moves;
    // Following FirstChild alone leaves variations out, and the root's own move is not listed
    // because the walk starts at its child.
    for (Node n = node.FirstChild(); !n.IsNull(); n = n.FirstChild())
    {
        if (!moves.empty())
            moves += ' ';
        // Anything that is not BLACK is printed as W, so the string is only meaningful when the
        // nodes below the root hold moves.
        moves += MoveColour(n.GetMove()) == BLACK ? 'B' : 'W';
        moves += Letters(n);
    }
    return moves;
}

TEST_F(SgfTest, UgfHeaderAndDataGiveTheGame)
{
    std::vector<Node> games = ReadFile(DataPath("game.ugf"));
    // ASSERT rather than EXPECT, since it leaves the test at once and games[0] must not be reached
    // when nothing was read.
    ASSERT_EQ(games.size(), 1u);
    Node root = games[0];
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 9);
    EXPECT_EQ(root.GetRootIntField(Prop::HA), 2);
    // Komi is held as an integer with 16 units to a point, so 8 is half a point.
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
    // The first letter is the column and the second the row from the bottom. On 19 lines AA is
    // therefore the lowest row, "as" in SGF, SS becomes "sa" and AS becomes "aa".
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
    // A whole komi gains half a point and is scaled by 16: 6 gives 6 * 16 + 8 = 104, and -3 gives
    // -48 + 8 = -40. Zero stays zero without the half point. Text that is no number, or a number
    // too large to scale in an int, also gives 0.
    struct Case
    {
        const char* komi;
        int expected;
    } cases[] = {{"0", 0}, {"6", 104}, {"5", 88}, {"x", 0}, {"-3", -40}, {"999999999", 0}};
    for (const Case& c : cases)
    {
        // The format has no field names, so a value is known by its line alone: here the handicap
        // is the sixth line and the komi the eighth. Adding or dropping a line would shift all
        // that follow.
        std::string text = std::string("Oro2000\n9\nW\nB\nS\n2\n-\n") + c.komi + "\n20200101\n-\nResult\n-\n";
        Node root = Read(text)[0];
        EXPECT_EQ(root.GetRootIntField(Prop::KM), c.expected) << c.komi;
        EXPECT_EQ(root.GetRootIntField(Prop::HA), 2);
        // Points joins two letters per point, so the two handicap stones make four characters.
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
    // NthChild counts from 1, so 1 and 2 are the two solutions in file order.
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
    // The sign after the first letter marks the solution: + leads to TE and - to BM. Rows count
    // from the bottom, so AB is "ar" and AC is "aq". The last note shares its line with the next
    // '$', which must still open problem P6.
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
    // The cast gives null both when LB is absent and when it has another type, so the one
    // assertion below covers both before labels is used.
    auto* labels = dynamic_cast<TextListProperty*>(variation.FindProp(Prop::LB));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(U8(labels->LabelAt(0)), "A");
    EXPECT_EQ(MainLine(games[1]), "Bdp");
}

// Records the messages that arrive as text and ignores those given as numbers. It never asks to
// cancel, so a read that stops early did so for another reason.
class MessageObserver : public GameReadObserver
{
public:
    void SetProgress(int) override {}
    bool IsCancelRequested() override { return false; }
    void ShowMessage(int, int) override {}
    void ShowMessageText(const WideString& text, int flags) override
    {
        texts.push_back(U8(text));
        // The parameter hides the member of the same name, so this-> is needed to store the value.
        this->flags = flags;
    }
    void AddGameRead() override {}

    std::vector<std::string> texts;
    int flags = 0;
};

TEST_F(SgfTest, IshiPressErrorKeepsTheGamesAndShowsTheMessage)
{
    std::string path = DataPath("unclosed.ishi");
    // 65001 is the Windows code page number for UTF-8, used to widen the path.
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, true);
    CellList games;
    bool legacy = false;
    MessageObserver observer;
    ReadReport report;
    ReadGameFile(reader, games, legacy, nullptr, false, &observer, &report);
    // Done before the assertions, because a failing ASSERT returns from the test and would skip
    // it.
    for (uint32_t handle : games)
        Keep(Node(handle));
    ASSERT_EQ(games.Length(), 1);
    EXPECT_EQ(MainLine(Node(games.First())), "Bdp");
    ASSERT_GE(observer.texts.size(), 1u);
    // Searching for a part of the message lets the directory in front of the file name vary
    // between machines.
    EXPECT_NE(observer.texts[0].find("unclosed.ishi\n\nError while reading Ishi Press format."), std::string::npos)
        << observer.texts[0];
    EXPECT_FALSE(report.IsEmpty());
}

// The progress dialog fails while the Ishi Press reader reads its second block: the
// failure stays inside the reader, which reports it and keeps the games read before.
class FailingProgress : public MessageObserver
{
public:
    void SetProgress(int) override
    {
        // Throws on the second call only; later calls succeed, so a reader that went on after the
        // failure would not be stopped again.
        if (++calls == 2)
            throw std::runtime_error("the progress bar is gone");
    }
    int calls = 0;
};

TEST_F(SgfTest, AFailureInsideTheIshiPressReaderStaysInIt)
{
    std::string text;
    // The text must be long enough for a second progress call. At about 37 characters a game,
    // 100000 characters make some 2,660 games.
    for (int game = 0; text.size() < 100000; ++game)
        text += "EVENT\nBlack Player " + std::to_string(game) + "\nB 1 Q4\nW 2 D4\n";
    const std::string path = TempPath("long.ishi");
    WriteFileText(path, text);
    // Empties the queue of errors left by earlier work, so that the one taken after the read
    // belongs to this read.
    while (TakePendingError())
    {
    }
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, true);
    CellList games;
    bool legacy = false;
    FailingProgress observer;
    ReadReport report;
    EXPECT_NO_THROW(ReadGameFile(reader, games, legacy, nullptr, false, &observer, &report));
    for (uint32_t handle : games)
        Keep(Node(handle));
    // The bound is far below the total written, so the test does not depend on the exact block
    // size.
    EXPECT_GT(games.Length(), 100) << "the games of the first block stay";
    EXPECT_FALSE(report.IsEmpty());
    std::optional<PendingError> failure = TakePendingError();
    ASSERT_TRUE(failure.has_value());
    // The text must name the method that caught the exception, which shows that it was handled in
    // the reader and not by a caller further out.
    EXPECT_NE(U8(failure->text).find("IshiPressReader::DoRead"), std::string::npos) << U8(failure->text);
}

// Each older format read, saved as SGF and read again gives the same game, and what the
// first read made of the text is what the file meant.
TEST_F(SgfTest, OlderFormatsReadBackTheSameOnceSaved)
{
    const std::string honinbo = "\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a"; // three kanji in UTF-8
    struct Case
    {
        const char* what;
        std::string text;
        bool file; // the Ishi Press reader reads files only
        int property;
        std::string expected;
    } cases[] = {
        {"problem name with a tab and a form feed", "$ P1\tBlack\fto live\nADD?EE\n", false, Prop::N,
         "P1 Black to live"},
        {"UGF player named in UTF-8", "[Header]\nPlayerB=Jos\xc3\xa9,3d\n[Data]\nAA,B1,1,0\n", false, Prop::PB,
         "Jos\xc3\xa9"},
        {"Oro2000 player named in UTF-8", "Oro2000\n9\n" + honinbo + " 5d\nB 3d\nS\n0\n-\n0\n20200101\n-\n-\n-\n",
         false, Prop::PW, honinbo},
        {"Ishi Press player named in UTF-8", "EVENT\nBlack " + honinbo + ", 9d\nB 1 Q4\n", true, Prop::PB, honinbo},
        {"Oro2000 handicap on a board without handicap points", "Oro2000\n1\nW\nB\nS\n2\n-\n0\n20200101\n-\n-\n-\n",
         false, Prop::AB, "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Node> games;
        if (c.file)
        {
            const std::string path = TempPath("game.ishi");
            WriteFileText(path, c.text);
            games = ReadFile(path);
        }
        else
            games = Read(c.text);
        ASSERT_EQ(games.size(), 1u);
        // Checked apart from the round trip below: a value lost in the first read would be missing
        // from both trees, and they would still compare equal. Stones are compared through Points,
        // which gives "-" for the 1x1 board.
        EXPECT_EQ(c.property == Prop::AB ? Points(games[0], c.property) : Text(games[0], c.property), c.expected);
        const std::string written = Write(games[0]);
        std::vector<Node> again = Read(written);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(DumpTree(again[0], Prop::E), DumpTree(games[0], Prop::E)) << written;
    }
}

TEST_F(SgfTest, AnOlderVersionsViewOfSeveralPartsIsSavedAsVersionFour)
{
    for (const char* version : {"1", "2", "3"})
    {
        SCOPED_TRACE(version);
        Node root = Read(std::string("(;FF[") + version + "]SZ[9]VW[aa:bb][hh:ii];B[cc])")[0];
        // Both rectangles are expanded row by row: aa:bb gives aa, ba, ab, bb and hh:ii gives hh,
        // ih, hi, ii, eight points in sixteen letters.
        ASSERT_EQ(Points(root, Prop::VW), "aabaabbbhhihhiii");
        const std::string written = Write(root);
        EXPECT_NE(written.find("FF[4]"), std::string::npos) << written;
        // Reading the saved text again shows that the points survive the change of version, not
        // just that the FF number was raised.
        EXPECT_EQ(Points(Read(written)[0], Prop::VW), "aabaabbbhhihhiii") << written;
    }
    // One rectangle keeps its version.
    EXPECT_NE(Write(Read("(;FF[1]SZ[9]VW[aa][bb];B[cc])")[0]).find("FF[1]"), std::string::npos);
}

TEST_F(SgfTest, IshiPressIsTriedOnlyForFiles)
{
    // An in-memory text never goes to the Ishi Press reader; its letters are skipped text.
    std::vector<Node> games = Read("EVENT\nB 1 D4\n(;B[cc])");
    ASSERT_EQ(games.size(), 1u);
    // The move sits in the root node itself. Had the Ishi Press lines been read, D4 would have
    // given "dp" instead.
    EXPECT_EQ(Letters(games[0]), "cc");
}

} // namespace
