// Writing SGF: the layout, the save filter, encodings, sequences, round trips through the
// reader, deep trees and failed saves.
#include "SgfTestSupport.h"
#include "tests/platform/ChildProcess.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/Point.h"
#include "foundation/Failure.h"
#include "records/PropertyValues.h"
#include "records/SgfWriter.h"
#include "resources/ProgramVersion.h"

namespace {

std::string Stamp() { return std::string("AP[Mivorel:") + ProgramVersionText() + "]"; }

std::string DataPath(const char* name) { return std::string(MIVOREL_TEST_DATA) + "/" + name; }

CellList Handles(const std::vector<Node>& games)
{
    CellList list;
    for (Node root : games)
        list.Append(root.Handle());
    return list;
}

TEST_F(SgfTest, FeatureFixtureRoundTripsToAnEqualTreeAndStableBytes)
{
    for (int compressed : {0, 1})
    {
        SgfOptionScope option(Opt::WriteCompressed, compressed);
        std::vector<Node> original = ReadFile(DataPath("ff4-features.sgf"));
        ASSERT_EQ(original.size(), 1u);
        const std::string tree = DumpTree(original[0]);
        // The fixture's features are all there to be compared.
        EXPECT_NE(tree.find("XY[unknown][values]"), std::string::npos) << tree;
        EXPECT_NE(tree.find("LB[ff:A][gg:long label]"), std::string::npos) << tree;

        const std::string first = Write(original[0]);
        std::vector<Node> again = Read(first);
        ASSERT_EQ(again.size(), 1u) << first;
        EXPECT_EQ(DumpTree(again[0]), tree) << first;
        EXPECT_EQ(Write(again[0]), first);
        if (compressed)
            EXPECT_NE(first.find("AB[dd][pd:qe]"), std::string::npos) << first;
        else
            EXPECT_NE(first.find("AB[dd][pd][qd][pe][qe]"), std::string::npos) << first;
        EXPECT_NE(first.find("CA[UTF-8]"), std::string::npos) << first;
        EXPECT_NE(first.find("\xe5\x9b\xb4\xe6\xa3\x8b"), std::string::npos) << first;
    }
}

TEST_F(SgfTest, RootLineMovesAndEmptyLineAfterTheGame)
{
    Node root = Read("(;SZ[9];B[ee])")[0];
    EXPECT_EQ(Write(root, 4), "(;GM[1]FF[4]SZ[9]" + Stamp() + "\r\n;B[ee])\r\n\r\n");
    // The root keeps the stamp it was written with.
    EXPECT_EQ(root.GetRootIntField(Prop::FF), 4);
    WideString application;
    EXPECT_TRUE(root.GetRootFieldText(Prop::AP, application));
}

TEST_F(SgfTest, PassesAreEmptyInVersionFourAndTtInVersionThree)
{
    Node root = Read("(;SZ[19];B[];W[tt])")[0];
    std::string v4 = Write(root, 4);
    EXPECT_NE(v4.find(";B[];W[])"), std::string::npos) << v4;
    std::string v3 = Write(root, 3);
    EXPECT_NE(v3.find(";B[tt];W[tt])"), std::string::npos) << v3;
}

TEST_F(SgfTest, VersionThreeWritesSquaresAsScAndLeavesOutNewerProperties)
{
    Node root = Read("(;SZ[19];B[aa]SQ[bb]IL[cc]OB[3]C[kept])")[0];
    std::string v3 = Write(root, 3);
    EXPECT_NE(v3.find("SC[bb]"), std::string::npos) << v3;
    EXPECT_EQ(v3.find("IL["), std::string::npos) << v3;
    EXPECT_EQ(v3.find("OB["), std::string::npos) << v3;
    EXPECT_NE(v3.find("C[kept]"), std::string::npos) << v3;
    std::string v4 = Write(root, 4);
    EXPECT_NE(v4.find("SQ[bb]"), std::string::npos) << v4;
    EXPECT_NE(v4.find("IL[cc]"), std::string::npos) << v4;
}

TEST_F(SgfTest, TerritoryOfEitherColourIsWrittenInEveryVersionAndTheOtherMarksInFour)
{
    SgfOptionScope compressed(Opt::WriteCompressed, 1);
    Node root = Read("(;SZ[9];B[ee]TB[aa:cc]TW[gg][hh]TY[dd]KB[ff]DS[ii])")[0];
    std::string v4 = Write(root, 4);
    EXPECT_NE(v4.find("\r\nTB[aa:cc]"), std::string::npos) << v4;
    EXPECT_NE(v4.find("\r\nTW[gg][hh]"), std::string::npos) << v4;
    for (const char* kept : {"TY[dd]", "KB[ff]", "DS[ii]"})
        EXPECT_NE(v4.find(kept), std::string::npos) << kept << '\n' << v4;

    // Version 3 knows TB and TW, point by point, but none of the newer marks.
    std::string v3 = Write(root, 3);
    EXPECT_NE(v3.find("TB[aa][ba][ca][ab][bb][cb][ac][bc][cc]"), std::string::npos) << v3;
    EXPECT_NE(v3.find("TW[gg][hh]"), std::string::npos) << v3;
    for (const char* left : {"TY[", "KB[", "DS["})
        EXPECT_EQ(v3.find(left), std::string::npos) << left << '\n' << v3;
    Node back = Read(v3)[0];
    EXPECT_EQ(Points(back.FirstChild(), Prop::TB), "aabacaabbbcbacbccc");
    EXPECT_EQ(Points(back.FirstChild(), Prop::TW), "gghh");
}

TEST_F(SgfTest, DontSaveNodesAreLeftOutWithTheirSubtrees)
{
    Node root = Read("(;SZ[19];B[aa](;W[bb];B[cc])(;W[dd];B[ee])(;W[ff]))")[0];
    Node hidden = root.FirstChild().NthChild(2);
    Property* mark = Property::Create(Prop::DontSave);
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(hidden.AddProp(mark));
    std::string text = Write(root, 4);
    EXPECT_NE(text.find(";B[aa]\r\n(;W[bb];B[cc])\r\n(;W[ff]))"), std::string::npos) << text;
    EXPECT_EQ(text.find("dd"), std::string::npos) << text;

    // Hiding the first of two variations leaves one, still in parentheses.
    Node first = root.FirstChild().FirstChild();
    ASSERT_TRUE(first.AddProp(Property::Create(Prop::DontSave)));
    text = Write(root, 4);
    EXPECT_NE(text.find(";B[aa]\r\n(;W[ff]))"), std::string::npos) << text;
}

TEST_F(SgfTest, EscapesAndUtf8WhenTheTextNeedsIt)
{
    Node root = Read("(;C[a ] b]GN[x])")[0];
    root.SetTextProp(Prop::C, u"close ] and \\ back");
    std::string text = Write(root, 4);
    EXPECT_NE(text.find("C[close \\] and \\\\ back]"), std::string::npos) << text;
    EXPECT_EQ(text.find("CA["), std::string::npos) << text;

    root.SetTextProp(Prop::C, u"\u56f4\u68cb");
    text = Write(root, 4);
    EXPECT_NE(text.find("CA[utf-8]"), std::string::npos) << text;
    EXPECT_NE(text.find("C[\xe5\x9b\xb4\xe6\xa3\x8b]"), std::string::npos) << text;

    // Without the option the text goes out in Latin-1, which lacks the characters.
    Node other = Read("(;GN[x])")[0];
    other.SetTextProp(Prop::C, u"\u56f4");
    SgfOptionScope off(Opt::SaveAsUTF8, 0);
    text = Write(other, 4);
    EXPECT_EQ(text.find("CA["), std::string::npos) << text;
    EXPECT_NE(text.find("C[?]"), std::string::npos) << text;
}

// A game keeps its character set while every text fits it; a text with a character the set
// cannot say turns the file into UTF-8, and the text reads back whole.
TEST_F(SgfTest, TextsTheCharacterSetCannotSaySwitchTheFileToUtf8)
{
    const struct
    {
        const char* charset;
        std::u16string comment;
        bool utf8;
    } cases[] = {
        {"Shift_JIS", u"M\u00fcller \u00f1", true},
        {"Big5", u"M\u00fcller \u00f1", true},
        {"EUC-KR", u"M\u00fcller \u00f1", true},
        {"GB2312", u"\u00fc\u00e9 \u00e5\u00f1", true},
        {"Shift_JIS", u"\u56f2\u7881 \u30bd", false},
        {"Big5", u"\u570d\u68cb", false},
        {"EUC-KR", u"\ubc14\ub451", false},
        {"GB2312", u"\u00fc\u00e9 \u56f4\u68cb", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.charset);
        Node root = Read(std::string("(;CA[") + c.charset + "]GN[x])")[0];
        root.SetTextProp(Prop::C, WideString(c.comment.c_str()));
        const std::string text = Write(root, 4);
        EXPECT_EQ(text.find("CA[utf-8]") != std::string::npos, c.utf8) << text;
        EXPECT_EQ(text.find(std::string("CA[") + c.charset + "]") != std::string::npos, !c.utf8) << text;
        EXPECT_EQ(Text(Read(text)[0], Prop::C), U8(WideString(c.comment.c_str()))) << text;
    }
}

TEST_F(SgfTest, ChainsOfPlainMovesWriteAsOneSequence)
{
    Node root = Read("(;SZ[19];B[aa];W[bb];B[cc];W[dd]C[x];B[ee])")[0];
    std::string text = Write(root, 4, true);
    EXPECT_NE(text.find(";S[aabbcc];W[dd]\r\nC[x];B[ee])"), std::string::npos) << text;
    Node back = Read(text)[0];
    EXPECT_EQ(DumpTree(back), DumpTree(root));
}

TEST_F(SgfTest, SaveOptionsFilterCapturedStonesAndUnknownProperties)
{
    Node root = Read("(;SZ[19];B[aa]E[bb]XY[z])")[0];
    std::string text = Write(root, 4);
    EXPECT_EQ(text.find("E[bb]"), std::string::npos) << text;
    EXPECT_NE(text.find("XY[z]"), std::string::npos) << text;
    {
        SgfOptionScope captured(Opt::SaveCapturedStones, 1);
        SgfOptionScope unknown(Opt::SkipUnknownProps, 1);
        text = Write(root, 4);
        EXPECT_NE(text.find("E[bb]"), std::string::npos) << text;
        EXPECT_EQ(text.find("XY["), std::string::npos) << text;
    }
}

TEST_F(SgfTest, LinesBreakAfterSeventyTwoCharacters)
{
    std::string moves;
    for (int i = 0; i < 60; ++i)
    {
        moves += (i % 2 == 0) ? ";B[" : ";W[";
        moves += static_cast<char>('a' + i % 19);
        moves += static_cast<char>('a' + (i / 19) % 19);
        moves += "]";
    }
    std::string longComment(100, 'c');
    Node root = Read("(;SZ[19]" + moves + "C[" + longComment + "];W[aa])")[0];
    std::string text = Write(root, 4);
    size_t start = 0;
    bool sawLongLine = false;
    while (start < text.size())
    {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        if (line.find(longComment) != std::string::npos)
        {
            sawLongLine = true;
            EXPECT_EQ(line.substr(line.size() - 4), "ccc]") << "a long value ends its line";
        }
        else
            EXPECT_LT(line.size(), 72u + 7) << line;
        start = end + 2;
    }
    EXPECT_TRUE(sawLongLine);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

TEST_F(SgfTest, DeepTreesWriteAndReadBackWithoutRecursion)
{
    constexpr int depth = 100000;
    std::string text = "(;SZ[19]";
    for (int i = 0; i < depth; ++i)
        text += i % 2 == 0 ? "(;B[aa]" : "(;W[bb]";
    text += std::string(depth, ')') + ")";
    Node root = Read(text)[0];
    // A second branch at every level on the way down: variations everywhere.
    int level = 0;
    for (Node n = root.FirstChild(); !n.IsNull() && level < 2000; n = n.FirstChild(), ++level)
    {
        Node extra = n.Parent().NewChild(false);
        extra.SetMove(MakeMove(MakePoint(3, 3), MoveColour(n.GetMove())), false);
    }
    std::string written = Write(root, 4);
    std::vector<Node> back = Read(written);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(DumpTree(back[0]), DumpTree(root));
    Node copy = root.CopySubtree();
    Keep(copy);
    EXPECT_EQ(DumpTree(copy), DumpTree(root));
}

TEST_F(SgfTest, CompressedCollectionReadsBack)
{
    std::vector<Node> games = Read("(;SZ[9];B[ee];W[dd](;B[cc])(;B[gg]))(;SZ[13]C[second])(;PB[x];W[aa])");
    ASSERT_EQ(games.size(), 3u);
    std::string path = TempPath("games.sgf");
    ASSERT_TRUE(SaveGameFile(WideString(NarrowString(path.c_str()), 65001), Handles(games), 4, false, true, true));
    std::string bytes = FileText(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);  // a zlib stream
    std::vector<Node> back = ReadFile(path);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(DumpTree(back[i]), DumpTree(games[i]));
}

// A save that cannot be made says whether the file or its folder is read-only. Run by an
// ordinary user in a child process, so that permissions apply under root as well.
TEST_F(SgfTest, ReadOnlyFileAndReadOnlyFolderAreToldApart)
{
    const std::filesystem::path folder = std::filesystem::path(TempPath("x")).parent_path();
    struct Case
    {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        const char* message;
    };
    const Case cases[] = {
        {"locked-file", 0444, 0755, "the file is read-only"},
        {"locked-folder", 0644, 0555, "the folder is read-only"},
    };
    std::vector<Node> games = Read("(;SZ[9]C[new])");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path sub = folder / c.name;
        std::filesystem::create_directory(sub);
        const std::string path = (sub / "games.sgf").string();
        WriteFileText(path, "(;C[old])\r\n");
        chmod(path.c_str(), c.fileMode);
        GiveToUnprivilegedUser(folder.string());
        chmod(sub.c_str(), c.folderMode);
        const int outcome = RunInChild([&] {
            if (!DropRoot())
                return 10;
            if (SaveGameFile(WideString(NarrowString(path.c_str()), 65001), Handles(games), 4, false, true))
                return 1;
            const auto record = TakePendingError();
            if (!record)
                return 2;
            return std::string(NarrowString(record->text, 65001).Data()).find(c.message) !=
                           std::string::npos
                       ? 0
                       : 3;
        });
        EXPECT_EQ(outcome, 0);
        EXPECT_EQ(FileText(path), "(;C[old])\r\n");
        chmod(sub.c_str(), 0755);
    }
}

TEST_F(SgfTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    std::string path = TempPath("games.sgf");
    WriteFileText(path, "(;C[old])\r\n");
    std::string big = "(;SZ[19]C[" + std::string(200000, 'x') + "])";
    std::vector<Node> games = Read(big);

    // The file system refuses to let the file grow past 64 KB, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 65536;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = SaveGameFile(WideString(NarrowString(path.c_str()), 65001), Handles(games), 4, false, true);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(FileText(path), "(;C[old])\r\n");
    EXPECT_TRUE(TakePendingError().has_value());
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename(), "games.sgf") << "no temporary file is left behind";

    EXPECT_FALSE(SaveGameFile(u"/no/such/folder/games.sgf", Handles(games), 4, false, true));
    while (TakePendingError())
    {
    }
}

TEST_F(SgfTest, AFileNamedStringIsWrittenToDisk)
{
    std::vector<Node> games = Read("(;SZ[9];B[ee])");
    std::string folder = std::filesystem::path(TempPath("x")).parent_path().string();
    std::string oldFolder = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    bool saved = SaveGameFile(u"STRING", Handles(games), 4, false, true);
    std::string text = FileText(folder + "/STRING");
    ASSERT_EQ(chdir(oldFolder.c_str()), 0);
    EXPECT_TRUE(saved);
    EXPECT_NE(text.find(";B[ee]"), std::string::npos);
}

} // namespace

namespace {

TEST_F(SgfTest, OddValuesWriteTheSameAfterReadingBack)
{
    const char* texts[] = {
        "(;CA[\xe9t\xe9]C[caf\xc3\xa9])",   // a charset name that is no charset
        "(;CA[UTF-8]GN[\xe5\x9b\xb4]C[x\\\ty])",
        "(;C[tab\\\there]N[a\\\tb])",
    };
    for (const char* text : texts)
    {
        std::string first = Write(Read(text)[0], 4);
        std::string second = Write(Read(first)[0], 4);
        EXPECT_EQ(second, first) << text;
    }
}

// What a file reads as is what the saved games read back as.
TEST_F(SgfTest, SavedGamesReadBackAsTheSameTrees)
{
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        // The game's place in its file (FI) and its move count (NM) are the program's own
        // and never saved.
        {"FI in the file", "(;FI[3]SZ[9];B[aa])"},
        {"FI with text", "(;FI[abc]SZ[9];B[aa])"},
        {"move count below the root", "(;SZ[9];B[aa]NM[0];NM[4])"},
        // An empty stone list is not saved, so it is not kept either.
        {"empty AW", "(;SZ[9]AW[]VW[];B[aa]AB[][bb])"},
        // A version 3 game saved in its own version keeps what only version 4 can say.
        {"version 3 with newer properties", "(;FF[3]SZ[9]T[x]IL[aq];B[aa]OB[3])"},
        {"version 3 with a view of two parts", "(;FF[3]SZ[19];B[aa]VW[pd:qe][ae];W[bb]VW[aa][ss])"},
        // Form feeds and tabs in an old format's texts are blanks, as they are in SGF.
        {"form feed", "Oro2000\n9\nWhite\f5d\nBlack\nSource\fpage\t2\n0\n-\n6\n20200101\n-\nResult\n-\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<Node> games = Read(c.text);
        ASSERT_FALSE(games.empty()) << c.name;
        const std::string written = Write(games[0]);
        std::vector<Node> again = Read(written);
        ASSERT_EQ(again.size(), 1u) << c.name;
        EXPECT_EQ(DumpTree(again[0]), DumpTree(games[0])) << c.name << ", written as:\n" << written;
        EXPECT_FALSE(games[0].HasRootField(Prop::FI)) << c.name;
    }
}

// A real value is saved as it was read: komi, values, times and coupons keep their decimals
// through a save, and the saved file reads back as the same values.
TEST_F(SgfTest, RealValuesAreSavedAsTheyWereRead)
{
    const struct
    {
        const char* text;
        const char* saved;
    } cases[] = {
        {"(;KM[3.75])", "KM[3.75]"},
        {"(;KM[6.3])", "KM[6.3]"},
        {"(;KM[6.5])", "KM[6.5]"},
        {"(;KM[-0.75])", "KM[-0.75]"},
        {"(;KM[7])", "KM[7.0]"},
        // Read to its nearest sixteenth (0.375), which 0.4 names.
        {"(;V[.36", "V[0.4]"},
        {"(;SZ[9];B[aa]V[-11.8125])", "V[-11.8]"},
        {"(;BL[12.345]WL[0.3])", "BL[12.345]WL[0.3]"},
        {"(;TM[90.25]OP[-1.5])", "TM[90.25]"},
        {"(;EG[7.3:0.36:-2])", "EG[7.3:0.4:-2.0]"},
        // A further value that is no coupon setting leaves the one read.
        {"(;EG[3:3:0][])", "EG[3.0:3.0:0.0]"},
        // A setting without a decrease is no coupon game: it is not kept (it would be saved as
        // nothing), and a later node's setting goes to the root instead.
        {"(;EG[2:0:0];EG[3:3:0])", "EG[3.0:3.0:0.0]"},
    };
    for (const auto& c : cases)
    {
        std::vector<Node> games = Read(c.text);
        ASSERT_EQ(games.size(), 1u) << c.text;
        const std::string written = Write(games[0]);
        EXPECT_NE(written.find(c.saved), std::string::npos) << c.text << ", written as:\n" << written;
        std::vector<Node> again = Read(written);
        ASSERT_EQ(again.size(), 1u) << c.text;
        EXPECT_EQ(DumpTree(again[0]), DumpTree(games[0])) << c.text << ", written as:\n" << written;
        EXPECT_EQ(Write(again[0]), written) << c.text;
    }
}

} // namespace
