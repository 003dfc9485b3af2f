// Reading SGF: the tree parser, identifiers and values, line breaks, game settings, the
// scanning between games and damaged input.
#include "SgfTestSupport.h"

#include <algorithm>
#include <string>

#include "board/Point.h"
#include "foundation/Failure.h"
#include "records/PropertyValues.h"

namespace {

TEST_F(SgfTest, MovesAreNodeWordsInAChain)
{
    std::vector<Node> games = Read("(;GM[1]FF[4]SZ[9];B[ee];W[dd])");
    ASSERT_EQ(games.size(), 1u);
    Node root = games[0];
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 9);
    Node first = root.FirstChild();
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(MoveColour(first.GetMove()), BLACK);
    EXPECT_EQ(Letters(first), "ee");
    EXPECT_FALSE(first.HasPropertyList());
    Node second = first.FirstChild();
    EXPECT_EQ(MoveColour(second.GetMove()), WHITE);
    EXPECT_EQ(Letters(second), "dd");
    EXPECT_TRUE(second.FirstChild().IsNull());
}

TEST_F(SgfTest, LongNamesOfVersionThreeReadAsShortIdentifiers)
{
    Node root = Read("(;FF[3]AddBlack[aa][bb]Comment[x])")[0];
    EXPECT_EQ(Points(root, Prop::AB), "aabb");
    EXPECT_EQ(Text(root, Prop::C), "x");
}

TEST_F(SgfTest, UnknownPropertiesKeepIdentifierAndValues)
{
    CellList games;
    GameFileReader reader("(;XY[abc][d]ZZ9[e])");
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, false, nullptr);
    ASSERT_EQ(games.Length(), 1);
    Node root(games.First());
    Keep(root);
    std::vector<std::string> ids;
    for (PropertyList::Iterator it(root.GetPropertyList()); it; it.Next())
    {
        ASSERT_EQ((*it)->Number(), Prop::Unknown);
        char id[2];
        (*it)->GetId(id);
        NarrowString value;
        (*it)->ValueToText(value, 4, 19, 0);
        ids.push_back(std::string(id, id[1] ? 2 : 1) + "=" + value.Data());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"XY=abc][d", "ZZ=e"}));
    EXPECT_STREQ(reader.unknownIdentifiers.Data(), "XY ZZ9");
}

TEST_F(SgfTest, SequencePropertyMakesAChainAndParsingGoesOnBelowIt)
{
    Node root = Read("(;SZ[19];S[aabbcc]C[below])")[0];
    Node a = root.FirstChild();
    Node b = a.FirstChild();
    Node c = b.FirstChild();
    ASSERT_FALSE(c.IsNull());
    EXPECT_EQ(Letters(a) + Letters(b) + Letters(c), "aabbcc");
    EXPECT_EQ(MoveColour(a.GetMove()), BLACK);
    EXPECT_EQ(MoveColour(b.GetMove()), WHITE);
    EXPECT_EQ(MoveColour(c.GetMove()), BLACK);
    EXPECT_EQ(Text(c, Prop::C), "below");
    EXPECT_TRUE(c.FirstChild().IsNull());
}

TEST_F(SgfTest, VariationsBecomeChildrenOfTheNodeWhereTheyStart)
{
    Node root = Read("(;B[aa](;W[bb];B[dd])(;W[cc]))")[0];
    EXPECT_EQ(Letters(root), "aa");
    ASSERT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Letters(root.NthChild(1)), "bb");
    EXPECT_EQ(Letters(root.NthChild(1).FirstChild()), "dd");
    EXPECT_EQ(Letters(root.NthChild(2)), "cc");
}

TEST_F(SgfTest, PassesResignationsAndBadMoves)
{
    ReadReport report;
    Node root = Read("(;SZ[9];B[];W[tt];B[pass];RW[];B[zz];W[jj])", &report)[0];
    std::vector<std::string> moves;
    for (Node n = root.FirstChild(); !n.IsNull(); n = n.FirstChild())
        moves.push_back(Letters(n));
    // "zz" and "jj" (off a 9 board) are left out of their nodes, which stay.
    EXPECT_EQ(moves, (std::vector<std::string>{"pass", "pass", "pass", "resign", "", ""}));
    EXPECT_EQ(report.Count(), 2);
    EXPECT_EQ(report.Problems()[0].line, 1);
}

TEST_F(SgfTest, RepeatedSetupAndMarkupPropertiesAddUp)
{
    Node root = Read("(;AB[aa]MA[cc]AB[bb]MA[dd]C[one]C[two])")[0];
    EXPECT_EQ(Points(root, Prop::AB), "aabb");
    EXPECT_EQ(Points(root, Prop::MA), "ccdd");
    EXPECT_EQ(Text(root, Prop::C), "two");
}

TEST_F(SgfTest, LineBreaksFollowTheStyleOption)
{
    struct Case
    {
        int style;
        const char* value;
        const char* expected;
    } cases[] = {
        {0, "one\r\ntwo", "one\r\ntwo"},
        {0, "one\n\rtwo", "one\r\ntwo"},
        {0, "one\n\ntwo", "one\r\n\r\ntwo"},
        {2, "one\r\ntwo", "one two"},
        {2, "one\r\n\r\ntwo", "one \r\ntwo"},
        {1, "one \r\ntwo", "one two"},
        {1, "one\ntwo", "one\r\ntwo"},
        {0, "soft\\\r\nbreak", "softbreak"},
        {0, "tab\there", "tab here"},
        {0, "escaped\\\ttab", "escaped tab"},
    };
    for (const Case& c : cases)
    {
        SgfOptionScope style(Opt::LineBreakStyle, c.style);
        Node root = Read(std::string("(;C[") + c.value + "])")[0];
        EXPECT_EQ(Text(root, Prop::C), c.expected) << "style " << c.style << " value " << c.value;
    }
    // Simple texts take a blank for a line break whatever the style.
    Node root = Read("(;N[one\ntwo])")[0];
    EXPECT_EQ(Text(root, Prop::N), "one two");
}

TEST_F(SgfTest, EscapesInValues)
{
    Node root = Read("(;C[a \\] b \\\\ c \\: d]LB[aa:x\\]y])")[0];
    EXPECT_EQ(Text(root, Prop::C), "a ] b \\ c : d");
    auto* labels = dynamic_cast<TextListProperty*>(root.FindProp(Prop::LB));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(U8(labels->LabelAt(0)), "x]y");
}

TEST_F(SgfTest, CharsetSelectsTheCodePageFromWhereItStands)
{
    // The same byte read as Latin-1 before CA and as UTF-8 (not valid there) after it.
    Node root = Read("(;GN[\xe9]CA[UTF-8]PB[\xe9])")[0];
    EXPECT_EQ(Text(root, Prop::GN), "\xc3\xa9");
    EXPECT_EQ(Text(root, Prop::PB), "\xef\xbf\xbd");

    // A game that names its charset is read as it says, even where the bytes could be UTF-8.
    Node latin = Read("(;CA[ISO-8859-1]C[\xe9]GC[\xc3\xa9])")[0];
    EXPECT_EQ(Text(latin, Prop::C), "\xc3\xa9");
    EXPECT_EQ(Text(latin, Prop::GC), "\xc3\x83\xc2\xa9");
}

// Without CA the texts are ISO 8859-1, unless their bytes can only be UTF-8: then they are
// read as UTF-8 and the game takes CA[UTF-8], so that it is saved as it was read.
TEST_F(SgfTest, AGameWithoutCharsetWhoseTextsAreUtf8ReadsAsUtf8)
{
    struct Case
    {
        const char* sgf;
        const char* name;    // PB in UTF-8
        const char* comment; // C in UTF-8
        bool stamped;
    } cases[] = {
        {"(;PB[\xe6\x9d\x8e]C[caf\xc3\xa9];B[aa])", "\xe6\x9d\x8e", "caf\xc3\xa9", true},
        {"(;PB[Lee]C[caf\xe9];B[aa])", "Lee", "caf\xc3\xa9", false},      // Latin-1 bytes
        {"(;PB[Lee]C[plain];B[aa])", "Lee", "plain", false},               // ASCII only
        {"(;PB[\xc0\xaf]C[x])", "\xc3\x80\xc2\xaf", "x", false},       // overlong form
        {"(;PB[\xed\xa0\x80]C[x])", "\xc3\xad\xc2\xa0\xc2\x80", "x", false}, // surrogate
        {"(;PB[ab\xe6\x9d]C[x])", "ab\xc3\xa6\xc2\x9d", "x", false},   // cut short
    };
    for (const Case& c : cases)
    {
        Node root = Read(c.sgf)[0];
        EXPECT_EQ(Text(root, Prop::PB), c.name) << c.sgf;
        EXPECT_EQ(Text(root, Prop::C), c.comment) << c.sgf;
        WideString charset;
        EXPECT_EQ(root.GetRootFieldText(Prop::CA, charset), c.stamped) << c.sgf;
        if (c.stamped)
        {
            EXPECT_EQ(U8(charset), "utf-8");
            // Saved and read again, the texts are the same.
            Node again = Read(Write(root, 4))[0];
            EXPECT_EQ(Text(again, Prop::PB), c.name) << c.sgf;
        }
    }
}

TEST_F(SgfTest, SimplifiedChineseRecordsUnderTheirUsualCharsetNames)
{
    for (const char* charset : {"EUC-CN", "csGB2312", "x-euc-cn", "gb2312", "GBK"})
    {
        ReadReport report;
        Node root = Read(std::string("(;CA[") + charset + "]PB[\xCE\xA7\xC6\xE5]C[\xBA\xDA\xB7\xBD])", &report)[0];
        EXPECT_EQ(Text(root, Prop::PB), "\xe5\x9b\xb4\xe6\xa3\x8b") << charset;
        EXPECT_EQ(Text(root, Prop::C), "\xe9\xbb\x91\xe6\x96\xb9") << charset;
        EXPECT_TRUE(report.IsEmpty()) << charset;
    }
}

// In Shift-JIS, GBK and Big5 the second byte of a character can be '\' or ']' (Japanese
// "ソ" and "表", Chinese "也" and "功"). Other programs write those bytes as they are; before
// this was read byte by byte, such a value swallowed the rest of the game.
TEST_F(SgfTest, TwoByteCharactersWhoseSecondByteIsABackslashOrBracket)
{
    struct Case
    {
        const char* root;    // root properties after GM
        const char* name;    // PB in UTF-8
        const char* comment; // C in UTF-8
    } cases[] = {
        // As other programs write them: second bytes left alone.
        {"CA[Shift_JIS]PB[\x83\\\x95\\]C[\x83]]", "\xe3\x82\xbd\xe8\xa1\xa8", "\xe3\x82\xbe"},
        {"CA[Big5]PB[\xb3\\]C[\xa4]\xa5\\]", "\xe8\xa8\xb1", "\xe4\xb9\x9f\xe5\x8a\x9f"},
        {"CA[gb2312]PB[\x81\\]C[x\x81\\ y]", "\xe4\xb9\x97", "x\xe4\xb9\x97 y"},
        // Escaped byte by byte, as this program writes them.
        {"CA[Shift_JIS]PB[\x83\\\\]C[\x83\\\\x]", "\xe3\x82\xbd", "\xe3\x82\xbd" "x"},
        {"AP[Mivorel:2.0]CA[Shift_JIS]PB[\x83\\\\]C[\x83\\]x]", "\xe3\x82\xbd", "\xe3\x82\xbe" "x"},
        // Escapes and brackets of one-byte text are as before.
        {"CA[Shift_JIS]PB[a\\]b]C[\\\\]", "a]b", "\\"},
    };
    for (const Case& c : cases)
    {
        ReadReport report;
        const std::string sgf = std::string("(;GM[1]") + c.root + ";B[pd];W[dd])";
        std::vector<Node> games = Read(sgf, &report);
        ASSERT_EQ(games.size(), 1u) << c.root;
        EXPECT_EQ(Text(games[0], Prop::PB), c.name) << c.root;
        EXPECT_EQ(Text(games[0], Prop::C), c.comment) << c.root;
        Node first = games[0].FirstChild();
        ASSERT_FALSE(first.IsNull()) << c.root;
        EXPECT_EQ(Letters(first), "pd") << c.root;
        EXPECT_EQ(Letters(first.FirstChild()), "dd") << c.root;
        EXPECT_TRUE(report.IsEmpty()) << c.root << ": " << U8(report.Summary(WideString(u"f")));
    }

    // Saved in the game's own code page, such a game reads back as it was.
    SgfOptionScope noUtf8(Opt::SaveAsUTF8, 0);
    Node root = Read("(;GM[1]CA[Shift_JIS]PB[\x83\\\x83]]C[\x83]\x95\\]N[\x83\\];B[pd])")[0];
    const std::string saved = Write(root);
    EXPECT_NE(saved.find("CA[Shift_JIS]"), std::string::npos) << saved;
    Node again = Read(saved)[0];
    EXPECT_EQ(Text(again, Prop::PB), "\xe3\x82\xbd\xe3\x82\xbe");
    EXPECT_EQ(Text(again, Prop::C), "\xe3\x82\xbe\xe8\xa1\xa8");
    EXPECT_EQ(DumpTree(again), DumpTree(root));
}

// A life-and-death problem as a Chinese problem program saves it: GBK text under "gb2312",
// a comment that ends in a character whose second byte is '\', the program's own long
// identifiers, set-up stones and three variations.
TEST_F(SgfTest, AProblemFileOfAnotherProgramReadsAndSavesWhole)
{
    ReadReport report;
    std::vector<Node> games = ReadFile(MIVOREL_TEST_DATA "/multigo-problem.sgf", &report);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(report.IsEmpty()) << U8(report.Summary(WideString(u"f")));
    Node root = games[0];
    EXPECT_EQ(Text(root, Prop::GN), "\xe6\xad\xbb\xe6\xb4\xbb 12");
    EXPECT_EQ(Text(root, Prop::C), "\xe9\xbb\x91\xe5\x85\x88\xe6\xb4\xbb\xe3\x80\x82\xe4\xb9\x97");
    EXPECT_EQ(Points(root, Prop::AB).size(), 2u * 12);
    ASSERT_EQ(root.NumChildren(), 3);
    EXPECT_EQ(Text(root.FirstChild(), Prop::C), "\xe6\xad\xa3\xe8\xa7\xa3");

    // The identifiers this program does not know go out as they came in.
    SgfOptionScope noUtf8(Opt::SaveAsUTF8, 0);
    const std::string saved = Write(root);
    EXPECT_NE(saved.find("MULTIGOGM[1]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("MULTIGOBM[1]"), std::string::npos) << saved;
    Node again = Read(saved)[0];
    EXPECT_EQ(DumpTree(again), DumpTree(root));
}

// Unknown identifiers keep their capitals, however many; lower-case letters of old long names
// drop out as they do for known ones.
TEST_F(SgfTest, UnknownIdentifiersAreWrittenBackWhole)
{
    const struct
    {
        const char* read;
        const char* written;
    } cases[] = {
        {"SBKV[55.3]", "SBKV[55.3]"},
        {"MULTIGOGM[1]MULTIGOBM[0]", "MULTIGOGM[1]MULTIGOBM[0]"},
        {"Komi[5.5]", "K[5.5]"},
        {"XyZw[a][b]", "XZ[a][b]"},
        {"ZZ9[e]", "ZZ[e]"},
    };
    for (const auto& c : cases)
    {
        std::vector<Node> games = Read(std::string("(;GM[1]FF[4];B[pd]") + c.read + ")");
        ASSERT_EQ(games.size(), 1u) << c.read;
        const std::string saved = Write(games[0]);
        EXPECT_NE(saved.find(c.written), std::string::npos) << c.read << " saved as\n" << saved;
        EXPECT_EQ(DumpTree(Read(saved)[0]), DumpTree(games[0])) << c.read;
    }
}

// Windows editors save "Unicode" text as UTF-16 with a byte-order mark. Read byte by byte,
// every identifier broke at its zero byte: the game came out empty, and nothing was reported.
TEST_F(SgfTest, AFileSavedAsUtf16ReadsAsItsText)
{
    // "(;GM[1]SZ[9]CA[ISO-8859-1]PB[Müller 😀];B[ee];W[dd])": the charset it still names
    // no longer holds, and the face needs a surrogate pair.
    const std::u16string text = u"(;GM[1]SZ[9]CA[ISO-8859-1]PB[M\u00fcller \U0001F600];B[ee];W[dd])\r\n";
    for (bool little : {true, false})
    {
        std::string bytes = little ? "\xff\xfe" : "\xfe\xff";
        for (char16_t unit : text)
        {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        const std::string path = TempPath(little ? "le.sgf" : "be.sgf");
        WriteFileText(path, bytes);
        ReadReport report;
        std::vector<Node> games = ReadFile(path, &report);
        ASSERT_EQ(games.size(), 1u) << path;
        EXPECT_TRUE(report.IsEmpty()) << U8(report.Summary(WideString(u"f")));
        EXPECT_EQ(games[0].GetRootIntField(Prop::SZ), 9);
        EXPECT_EQ(Text(games[0], Prop::PB), "M\xc3\xbcller \xf0\x9f\x98\x80");
        EXPECT_EQ(Letters(games[0].FirstChild()), "ee");
        EXPECT_EQ(Letters(games[0].FirstChild().FirstChild()), "dd");
        // Saved, it is an ordinary UTF-8 file that reads the same.
        EXPECT_EQ(DumpTree(Read(Write(games[0]))[0]), DumpTree(games[0]));
    }
}

TEST_F(SgfTest, UnknownCharsetIsReportedAndReadAsUtf8)
{
    ReadReport report;
    Node root = Read("(;CA[no-such-charset]C[\xc3\xa9])", &report)[0];
    EXPECT_EQ(Text(root, Prop::C), "\xc3\xa9");
    ASSERT_EQ(report.Count(), 1);
    EXPECT_NE(U8(report.Problems()[0].text).find("CA"), std::string::npos);
}

// An empty CA names no charset: read like a game without one, without a word, and what is
// written back reads the same; so does a game with an unknown charset.
TEST_F(SgfTest, EmptyOrUnknownCharsetReadsTheSameOnceWrittenBack)
{
    const struct
    {
        const char* text;
        bool charsetTold; // the unknown charset is reported
    } cases[] = {
        {"(;CA[]X[\xc3\xa9", false}, // the fuzz target's case, cut off before its end
        {"(;CA[]C[\xc3\xa9])", false},
        {"(;CA[  ]C[caf\xe9])", false},
        {"(;C[\xc3\xa9]CA[])", false},
        {"(;CA[no-such-charset]C[\xc3\xa9]X[\xc3\xa9])", true},
    };
    for (const auto& c : cases)
    {
        ReadReport report;
        std::vector<Node> games = Read(c.text, &report);
        ASSERT_EQ(games.size(), 1u) << c.text;
        bool told = false;
        for (const auto& problem : report.Problems())
            told = told || U8(problem.text).find("CA") != std::string::npos;
        EXPECT_EQ(told, c.charsetTold) << c.text;
        const std::string written = Write(games[0]);
        std::vector<Node> again = Read(written);
        ASSERT_EQ(again.size(), 1u) << written;
        EXPECT_EQ(DumpTree(again[0]), DumpTree(games[0])) << c.text << " written as " << written;
    }
}

TEST_F(SgfTest, DefaultEncodingIsStampedOnGamesWithoutCharset)
{
    SgfOptionScope encoding(Opt::DefaultEncoding, 65001);
    Node root = Read("(;C[\xc3\xa9])")[0];
    EXPECT_EQ(Text(root, Prop::C), "\xc3\xa9");
    WideString charset;
    ASSERT_TRUE(root.GetRootFieldText(Prop::CA, charset));
    EXPECT_EQ(U8(charset).substr(0, 3), "utf") << U8(charset);
}

TEST_F(SgfTest, GamesOfOtherTypesAreSkipped)
{
    std::vector<Node> games = Read("(;GM[2];B[aa])(;GM[1];B[bb])");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(Letters(games[0].FirstChild()), "bb");
}

// An empty handicap is no handicap, and is not written back as one.
TEST_F(SgfTest, AnEmptyHandicapReadsAsNone)
{
    Node root = Read("(;GM[1]SZ[9]HA[]KM[6.5];B[ee])")[0];
    EXPECT_EQ(root.GetRootIntField(Prop::HA), 0);
    EXPECT_EQ(Write(root, 4).find("HA["), std::string::npos) << Write(root, 4);
    EXPECT_EQ(Read("(;GM[1]SZ[9]HA[2])")[0].GetRootIntField(Prop::HA), 2);
}

TEST_F(SgfTest, RootPropertiesBelowTheRootGoToTheRoot)
{
    Node root = Read("(;B[aa];FF[3]C[x])")[0];
    EXPECT_EQ(root.GetRootIntField(Prop::FF), 3);
    EXPECT_EQ(Text(root.FirstChild(), Prop::C), "x");
    // A root that has the property already keeps its own.
    Node second = Read("(;FF[4];FF[3])")[0];
    EXPECT_EQ(second.GetRootIntField(Prop::FF), 4);
}

TEST_F(SgfTest, GameInformationOfTheOnlyChildMovesUpToAnEmptyRoot)
{
    Node root = Read("(;SZ[19];PB[Someone]EV[Cup]C[stays];B[aa])")[0];
    EXPECT_EQ(Text(root, Prop::PB), "Someone");
    EXPECT_EQ(Text(root, Prop::EV), "Cup");
    Node child = root.FirstChild();
    EXPECT_FALSE(child.HasProp(Prop::PB));
    EXPECT_EQ(Text(child, Prop::C), "stays");
}

class CountingObserver : public GameReadObserver
{
public:
    void SetProgress(int) override {}
    bool IsCancelRequested() override { return false; }
    void ShowMessage(int stringId, int) override { ids.push_back(stringId); }
    void ShowMessageText(const WideString& text, int) override { texts.push_back(U8(text)); }
    void AddGameRead() override { ++games; }

    std::vector<int> ids;
    std::vector<std::string> texts;
    int games = 0;
};

TEST_F(SgfTest, BoardSizeWarningsAppearOncePerRead)
{
    std::string path = TempPath("large.sgf");
    WriteFileText(path, "(;SZ[25];B[ss])(;SZ[25])(;SZ[19];B[aa];SZ[19:19])");
    for (int round = 0; round < 2; ++round)
    {
        GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, false);
        CountingObserver observer;
        CellList games;
        bool legacy = false;
        ReadGameFile(reader, games, legacy, nullptr, true, &observer);
        ASSERT_EQ(games.Length(), 3);
        for (uint32_t handle : games)
            Keep(Node(handle));
        EXPECT_EQ(observer.ids, (std::vector<int>{521, 522}));
        EXPECT_EQ(observer.games, 3);
        Node first(games.First());
        EXPECT_EQ(first.GetRootIntField(Prop::SZ), 25);
        EXPECT_EQ(Letters(first.FirstChild()), "ss");
    }
}

// A skipped game says nothing: neither the problems nor the warnings of its content.
TEST_F(SgfTest, ASkippedGameOfAnotherTypeProducesNoWarnings)
{
    std::string path = TempPath("chess.sgf");
    WriteFileText(path, "(;GM[3]SZ[25];B[zz];W[a])(;GM[1]SZ[9];B[bb])(;GM[1]SZ[25])");
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, false);
    CountingObserver observer;
    ReadReport report;
    CellList games;
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, true, &observer, &report);
    for (uint32_t handle : games)
        Keep(Node(handle));
    ASSERT_EQ(games.Length(), 2);
    EXPECT_EQ(Letters(Node(games.First()).FirstChild()), "bb");
    EXPECT_TRUE(report.IsEmpty()) << U8(report.Summary(u"chess.sgf"));
    EXPECT_TRUE(observer.texts.empty());
    // The large-board warning is still given once, for the game that is kept.
    EXPECT_EQ(observer.ids, std::vector<int>{521});
}

TEST_F(SgfTest, PointsReadBeforeALaterSizeAreCheckedAgainstIt)
{
    // The root's move, setup, marks and labels come before SZ; two variations of the root
    // are read before it too.
    ReadReport report;
    Node root = Read("(;B[pp]AB[pp][cc]MA[qq]LB[pp:x][dd:y]TB[aa:jj](;W[cc];B[ss])(;W[qq])SZ[9])", &report)[0];
    EXPECT_EQ(root.GetRootIntField(Prop::SZ), 9);
    EXPECT_EQ(Letters(root), "");
    EXPECT_EQ(Points(root, Prop::AB), "cc");
    EXPECT_EQ(Points(root, Prop::MA), "-") << "a list left without points goes";
    EXPECT_EQ(Points(root, Prop::TB).size(), 162u) << "the 9 x 9 part of the rectangle stays";
    auto* labels = dynamic_cast<TextListProperty*>(root.FindProp(Prop::LB));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->Count(), 1);
    WideString label;
    EXPECT_TRUE(labels->GetLabel(MakePoint(4, 4), label));
    ASSERT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Letters(root.FirstChild()), "cc");
    EXPECT_EQ(Letters(root.FirstChild().FirstChild()), "") << "the node stays without its move";
    EXPECT_EQ(Letters(root.NthChild(2)), "");
    ASSERT_EQ(report.Count(), 1);
    EXPECT_NE(U8(report.Problems()[0].text).find("SZ"), std::string::npos);

    // Saved and read again, the game is the same.
    const std::string dump = DumpTree(root);
    ReadReport again;
    std::vector<Node> reread = Read(Write(root, 4), &again);
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(DumpTree(reread[0]), dump);
    EXPECT_TRUE(again.IsEmpty());

    // A size that grows, or stays, drops nothing.
    ReadReport none;
    Node larger = Read("(;SZ[9]AB[cc]SZ[19]AB[pp];B[qq])", &none)[0];
    EXPECT_EQ(Points(larger, Prop::AB), "ccpp");
    EXPECT_EQ(Letters(larger.FirstChild()), "qq");
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(SgfTest, TextBeforeTheFirstGameIsKept)
{
    GameFileReader reader("Some words\r\nabout it (;B[aa])between(;B[bb])");
    CellList games;
    bool legacy = false;
    NarrowString before;
    ReadGameFile(reader, games, legacy, &before, false, nullptr);
    for (uint32_t handle : games)
        Keep(Node(handle));
    EXPECT_EQ(games.Length(), 2);
    EXPECT_STREQ(before.Data(), "Some words\r\nabout it ");
}

TEST_F(SgfTest, PreambleLinesStartingLikeOlderFormatsDoNotHideTheGame)
{
    const char* texts[] = {
        "Once upon a time (;B[aa])",
        "O (;B[aa])",
        "[not a header] (;B[aa])",
        "[Header (;B[aa])",
        "$ 5 dollars (;B[aa])",
        "$(;B[aa])",
        "Oro20 (;B[aa])",
    };
    for (const char* text : texts)
    {
        std::vector<Node> games = Read(text);
        ASSERT_EQ(games.size(), 1u) << text;
        EXPECT_EQ(Letters(games[0]), "aa") << text;
    }
}

TEST_F(SgfTest, DeepVariationNestingReadsWithoutRecursion)
{
    constexpr int depth = 100000;
    std::string text = "(;SZ[19]";
    for (int i = 0; i < depth; ++i)
        text += "(;B[aa]";
    for (int i = 0; i < depth; ++i)
        text += ")";
    text += ")";
    ReadReport report;
    std::vector<Node> games = Read(text, &report);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(report.IsEmpty());
    int count = 0;
    for (Node n = games[0].FirstChild(); !n.IsNull(); n = n.FirstChild())
        ++count;
    EXPECT_EQ(count, depth);
}

TEST_F(SgfTest, DamagedInputReadsWhatItCanAndSaysWhere)
{
    struct Case
    {
        const char* text;
        int games;
        int line;
    } cases[] = {
        {"(;B[aa];W[bb]", 1, 1},                 // no closing ')'
        {"(;B[aa]C[never closed", 1, 1},         // value not closed
        {"(;B[aa])\n(;W[bb]\n;B[cc", 2, 3},      // second game cut short
        {"))(;B[aa]))(", 1, 0},                  // stray brackets around a game
        {"(;B[aa]XY[[[[]", 1, 0},                // brackets inside a value
        {"(;SZ[abc];B[aa])", 1, 1},              // board size that is no number
    };
    for (const Case& c : cases)
    {
        ReadReport report;
        std::vector<Node> games = Read(c.text, &report);
        EXPECT_EQ(static_cast<int>(games.size()), c.games) << c.text;
        if (c.line > 0)
        {
            ASSERT_FALSE(report.IsEmpty()) << c.text;
            EXPECT_EQ(report.Problems()[0].line, c.line) << c.text;
        }
    }
}

// An empty game tree and nodes without a tree around them are damage like any other: the
// report says where and what, while a semicolon in the text before a real game stays unsaid.
TEST_F(SgfTest, EmptyTreesAndStrayNodesAreToldWithTheirPlace)
{
    struct Case
    {
        const char* text;
        int games;
        int line; // 0: nothing to report
        int column;
        int problem;
    } cases[] = {
        {"()", 0, 1, 1, ReadProblemText::EmptyTree},
        {"\n  ( )\n", 0, 2, 3, ReadProblemText::EmptyTree},
        {"(B[aa]C[no node])", 0, 1, 1, ReadProblemText::EmptyTree},
        {"(;B[aa])\n()", 1, 2, 1, ReadProblemText::EmptyTree},
        {";;;\n;;", 0, 1, 1, ReadProblemText::NodeOutsideTree},
        {"\n\n  ;B[aa];W[bb]\n", 0, 3, 3, ReadProblemText::NodeOutsideTree},
        {"Round 1; board 3\n(;B[aa])", 1, 0, 0, 0},
        {"(;GM[2];B[aa]);", 0, 0, 0, 0},  // another game's record: skipped without a word
    };
    for (const Case& c : cases)
    {
        ReadReport report;
        std::vector<Node> games = Read(c.text, &report);
        EXPECT_EQ(static_cast<int>(games.size()), c.games) << c.text;
        if (c.line == 0)
        {
            EXPECT_TRUE(report.IsEmpty()) << c.text << ": " << U8(report.Summary(u"f.sgf"));
            continue;
        }
        ASSERT_EQ(report.Count(), 1) << c.text;
        const ReadProblem& problem = report.Problems()[0];
        EXPECT_EQ(problem.line, c.line) << c.text;
        EXPECT_EQ(problem.column, c.column) << c.text;
        EXPECT_EQ(U8(problem.text), U8(WideString(c.problem))) << c.text;
    }
}

TEST_F(SgfTest, BinaryGarbageAndHugeValuesDoNotStopTheReader)
{
    std::string garbage;
    // High bytes and control characters: nothing that opens a game or a value.
    for (int i = 1; i < 4096; ++i)
        garbage += static_cast<char>(i % 3 == 0 ? (i * 7919) % 31 + 1 : 128 + (i * 7919) % 128);
    std::string huge(5 * 1024 * 1024, 'x');
    std::string text = garbage + "(;C[" + huge + "];B[aa])" + garbage + "(;B[bb])";
    ReadReport report;
    std::vector<Node> games = Read(text, &report);
    ASSERT_GE(games.size(), 2u);
    Node big = games[games.size() - 2];
    WideString comment;
    big.GetTextProp(Prop::C, comment);
    EXPECT_EQ(comment.Length(), 4 * 1024 * 1024);
    EXPECT_EQ(Letters(big.FirstChild()), "aa");
    EXPECT_EQ(Letters(games.back()), "bb");
    EXPECT_FALSE(report.IsEmpty());
}

TEST_F(SgfTest, ASkippedStretchInsideAGameIsOneProblemAtItsStart)
{
    // A megabyte of junk over many lines between two moves: the moves read, the junk is one
    // problem where it begins (line 2, column 8).
    std::string junk;
    for (int i = 0; i < 1024 * 1024; ++i)
        junk += i % 61 == 60 ? '\n' : static_cast<char>("junk.42#\x01\xe9"[i % 10]);
    const std::string text = "(;SZ[9]\n;B[aa] " + junk + " ;W[bb]\n  \t;B[cc])";
    ReadReport report;
    std::vector<Node> games = Read(text, &report);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(Letters(games[0].FirstChild()), "aa");
    EXPECT_EQ(Letters(games[0].FirstChild().FirstChild()), "bb");
    EXPECT_EQ(Letters(games[0].FirstChild().FirstChild().FirstChild()), "cc");
    ASSERT_EQ(report.Count(), 1);
    EXPECT_EQ(report.Problems()[0].line, 2);
    EXPECT_EQ(report.Problems()[0].column, 8);
    EXPECT_EQ(U8(report.Problems()[0].text), "text that is not part of the game was skipped");
}

TEST_F(SgfTest, ReportSummaryNamesFileAndPlace)
{
    ReadReport report;
    report.Add(3, 14, WideString(u"a value is not closed"));
    report.Add(9, 1, WideString(u"another"));
    EXPECT_EQ(U8(report.Summary(u"/home/me/game.sgf")),
              "/home/me/game.sgf: line 3, column 14: a value is not closed (and 1 more problem)");
}

TEST_F(SgfTest, FileThatCannotBeOpenedReadsNothing)
{
    GameFileReader reader(u"/no/such/folder/game.sgf", GameFileStream::Read, false);
    CellList games;
    games.Append(7);
    bool legacy = true;
    ReadGameFile(reader, games, legacy, nullptr, false, nullptr);
    EXPECT_EQ(games.Length(), 1);  // left as it was
}

TEST_F(SgfTest, FirstFormatMarkupSetsTheLegacyFlag)
{
    GameFileReader reader("(;FF[1];B[aa]M[bb]L[cc])");
    CellList games;
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, false, nullptr);
    for (uint32_t handle : games)
        Keep(Node(handle));
    EXPECT_TRUE(legacy);
}

TEST_F(SgfTest, GzipFileMadeByGzipReads)
{
    std::string path = TempPath("games.sgf");
    WriteFileText(path, "(;GM[1]SZ[9];B[ee];W[dd])\r\n(;GM[1];B[aa])\r\n");
    ASSERT_TRUE(RunProgram({"/bin/gzip", "-9", path}));
    std::vector<Node> games = ReadFile(path + ".gz");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(Letters(games[0].FirstChild().FirstChild()), "dd");
    EXPECT_EQ(Letters(games[1].FirstChild()), "aa");
}

TEST_F(SgfTest, CorruptCompressedDataKeepsTheGamesBeforeTheDamage)
{
    std::string path = TempPath("games.sgf");
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "(;GM[1]SZ[9]C[game " + std::to_string(i) + "];B[ee];W[dd])\r\n";
    WriteFileText(path, text);
    ASSERT_TRUE(RunProgram({"/bin/gzip", "-9", path}));
    std::string packed = FileText(path + ".gz");
    // Overwrite the second half with garbage.
    for (size_t i = packed.size() / 2; i < packed.size(); ++i)
        packed[i] = static_cast<char>(i * 31);
    WriteFileText(path + ".gz", packed);
    while (TakePendingError())
    {
    }
    ReadReport report;
    std::vector<Node> games = ReadFile(path + ".gz", &report);
    EXPECT_GT(games.size(), 10u);
    EXPECT_LT(games.size(), 2000u);
    // The damage is a read problem at the place the reading stopped, not a program failure.
    const std::vector<ReadProblem>& problems = report.Problems();
    auto damage = std::find_if(problems.begin(), problems.end(), [](const ReadProblem& problem) {
        return problem.text == WideString(ReadProblemText::DamagedFile);
    });
    ASSERT_NE(damage, problems.end()) << report.Count() << " problems";
    EXPECT_GT(damage->line, static_cast<int>(games.size()));
    // The summary the user sees names the damage, not what the garbage before it read as.
    const std::string summary = U8(report.Summary(u"games.sgf.gz"));
    EXPECT_NE(summary.find("games.sgf.gz: line " + std::to_string(damage->line)), std::string::npos) << summary;
    EXPECT_NE(summary.find(U8(WideString(ReadProblemText::DamagedFile))), std::string::npos) << summary;
    EXPECT_FALSE(TakePendingError().has_value()) << "nothing for the failure queue";
}

} // namespace

namespace {

class StopAtOnce : public GameReadObserver
{
public:
    void SetProgress(int percent) override { lastPercent = percent; }
    bool IsCancelRequested() override { return true; }
    void ShowMessage(int, int) override {}
    void ShowMessageText(const WideString& text, int) override { texts.push_back(U8(text)); }
    void AddGameRead() override {}

    int lastPercent = -1;
    std::vector<std::string> texts;
};

TEST_F(SgfTest, CancelStopsAfterTheCurrentGameAndKeepsWhatWasRead)
{
    std::string path = TempPath("many.sgf");
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "(;GM[1]SZ[9]C[game number " + std::to_string(i) + "];B[ee];W[dd])\r\n";
    WriteFileText(path, text);
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, false);
    StopAtOnce observer;
    CellList games;
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, false, &observer);
    for (uint32_t handle : games)
        Keep(Node(handle));
    EXPECT_GT(games.Length(), 1000);
    EXPECT_LT(games.Length(), 20000);
    EXPECT_GT(observer.lastPercent, 0);
    EXPECT_TRUE(observer.texts.empty());
}

TEST_F(SgfTest, ProblemsAreShownOnceNamingTheFileAndPlace)
{
    std::string path = TempPath("broken.sgf");
    WriteFileText(path, "(;GM[1];B[aa])\n(;GM[1]\n;B[zz];W[bb]\n;C[open");
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, false);
    StopAtOnce observer;
    CellList games;
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, false, &observer);
    for (uint32_t handle : games)
        Keep(Node(handle));
    EXPECT_EQ(games.Length(), 2);
    ASSERT_EQ(observer.texts.size(), 1u);
    EXPECT_EQ(observer.texts[0], path + ": line 3, column 4: a move is not a point of the board and was left out "
                                        "(and 2 more problems)");
}

} // namespace
