// What the open game shows for its current node: flags, labels, move numbers, variation
// letters, diagram numbering, territory marks and the comment exchange.
#include "GameRecordTestSupport.h"

#include <gtest/gtest.h>

#include "foundation/Translation.h"
#include "records/PropertyValues.h"

#include <filesystem>
#include <fstream>

namespace {

int SgfPt(const char* sgf)
{
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

class GameRecordDisplayTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        const int defaults[][2] = {
            {Opt::ShowProperties, 1}, {Opt::ShowMarks, 1},        {Opt::ShowLabels, 1},
            {Opt::ShowTerritory, 1},  {Opt::ShowKoPoint, 0},      {Opt::ShowMoveNumber, 0},
            {Opt::MoveNumbersToShow, 1}, {Opt::StartBranchesAt1, 0}, {Opt::MarkNotNumber, 0},
            {Opt::HideRedDots, 0},    {Opt::CommentCleanup, 0},   {Opt::CommentTranslate, 0},
            {Opt::ShowZeroLibBlocks, 0}, {Opt::ResizePartialBoard, 0}, {Opt::ShowAnnotators, 0},
            {Opt::ShowPrisoners, 0},  {Opt::MoyoValue, 0},        {Opt::SkipUnknownProps, 0},
        };
        for (const auto& entry : defaults)
            options.push_back(std::make_unique<OptionScope>(entry[0], entry[1]));
        savedAt = GetStringOption(Opt::MoveNAtM);
        SetStringOption(Opt::MoveNAtM, WideString(u" at "));
        game = std::make_unique<OpenGame>();
    }
    void TearDown() override
    {
        game.reset();
        SetStringOption(Opt::MoveNAtM, savedAt);
        options.clear();
        SgfTest::TearDown();
    }

    Node Load(const char* text)
    {
        std::vector<Node> roots = Read(text);
        EXPECT_EQ(roots.size(), 1u);
        game->record.AddGames(roots, false, false);
        return roots.front();
    }

    void Show(Node node)
    {
        Record().GoToNode(node);
        Record().BuildDisplayData();
    }

    GameRecord& Record() { return game->record; }
    const RecordDisplayData& Data() { return game->record.DisplayData(); }
    std::string Label(const char* sgf)
    {
        const WideString& label = Data().labels[SgfPt(sgf)];
        std::string out;
        for (int i = 0; i < label.Length(); ++i)
            out += static_cast<char>(label[i]);
        return out;
    }
    std::string Caption()
    {
        std::string out;
        for (int i = 0; i < Data().caption.Length(); ++i)
            out += static_cast<char>(Data().caption[i]);
        return out;
    }

    std::unique_ptr<OpenGame> game;
    std::vector<std::unique_ptr<OptionScope>> options;
    WideString savedAt;
};

TEST_F(GameRecordDisplayTest, StonesAndMarksSetTheirFlags)
{
    Node root = Load("(;SZ[9];B[cc];W[dd]TR[cc]SQ[ee]CR[ff]MA[gg]SL[hh]LB[dd:x][ee:Y])");
    Node last = root.GetNodeInDirection(Direction::EndOfLine);
    Show(last);
    const struct
    {
        const char* point;
        uint32_t first;
    } cases[] = {
        {"cc", BLACK | 0x40000},
        {"dd", WHITE},
        {"ee", GoBoard::STATE_EMPTY | 0x100000},
        {"ff", GoBoard::STATE_EMPTY | 8},
        {"gg", GoBoard::STATE_EMPTY | 0x80000},
        {"hh", GoBoard::STATE_EMPTY | 0x800000},
        {"aa", GoBoard::STATE_EMPTY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Data().flags[SgfPt(c.point)][0], c.first) << c.point;
    EXPECT_EQ(Label("dd"), "x");
    EXPECT_EQ(Label("ee"), "Y");

    // Without properties shown, only the stones are left.
    OptionScope hide(Opt::ShowProperties, 0);
    Record().BuildDisplayData();
    EXPECT_EQ(Data().flags[SgfPt("cc")][0], static_cast<uint32_t>(BLACK));
    EXPECT_EQ(Label("dd"), "");
}

// A point the view may paint carries the shown bit: every point of a whole board, only the
// points of a partial board (VW) when one is in effect.
TEST_F(GameRecordDisplayTest, ShownPointsAreTheWholeBoardOrThePartialBoard)
{
    Node root = Load("(;SZ[9];B[cc];VW[aa:bb];W[dd];VW[])");
    const uint32_t shown = 16;
    auto shownPoints = [&] {
        std::string grid;
        for (int row = 1; row <= 9; ++row)
            for (int col = 1; col <= 9; ++col)
                grid += (Data().flags[MakePoint(col, row)][1] & shown) ? 'x' : '.';
        return grid;
    };
    const std::string whole(81, 'x');
    std::string partial(81, '.');
    partial[0] = partial[1] = partial[9] = partial[10] = 'x';

    Show(root.FirstChild());
    EXPECT_EQ(shownPoints(), whole);
    Show(root.FirstChild().FirstChild());
    EXPECT_EQ(shownPoints(), partial);
    Show(root.FirstChild().FirstChild().FirstChild());
    EXPECT_EQ(shownPoints(), partial) << "the partial board is inherited";
    Show(root.GetNodeInDirection(Direction::EndOfLine));
    EXPECT_EQ(shownPoints(), whole) << "an empty VW shows the whole board again";
}

TEST_F(GameRecordDisplayTest, VariationLettersInSiblingAndChildStyle)
{
    Node root = Load("(;SZ[9];B[aa](;W[bb])(;W[cc]BM[1])(;W[dd])(;W[ee]))");
    Node first = root.FirstChild();
    Node current = first.NthChild(3);

    Record().SetMarkupFlags(1);
    Show(current);
    EXPECT_EQ(Label("bb"), "@");
    EXPECT_EQ(Label("cc"), "a?");
    EXPECT_EQ(Label("dd"), "");
    EXPECT_EQ(Label("ee"), "c");

    Record().SetMarkupFlags(1 | 4);
    Show(first.NthChild(2));
    EXPECT_EQ(Label("bb"), "@");
    EXPECT_EQ(Label("cc"), "");
    EXPECT_EQ(Label("dd"), "B");

    Record().SetMarkupFlags(0);
    Show(first);
    EXPECT_EQ(Label("bb"), "a");
    EXPECT_EQ(Label("cc"), "b?");
    EXPECT_EQ(Label("ee"), "d");

    Record().SetMarkupFlags(2);
    Show(first);
    EXPECT_EQ(Label("bb"), "");
}

// A letter counts as used alone, before a colon or a good or bad mark, and behind the colour
// character a statistics label starts with.
TEST_F(GameRecordDisplayTest, NextFreeLetterSkipsLettersUsedInEveryLabelForm)
{
    RecordDisplayData display;
    const char16_t* const used[] = {u"A", u"B:text", u"*C", u"-D?", u"`E!:12", u"Fx", u"*G7"};
    int point = 1;
    for (const char16_t* label : used)
        display.labels[point++] = label;
    EXPECT_EQ(display.NextFreeLetter(true), u'F');
}

TEST_F(GameRecordDisplayTest, RecentMovesAreNumberedBackwards)
{
    // The fourth move is played where the second stood (a record may do that).
    Node root = Load("(;SZ[9];B[aa];W[bb];B[cc];W[bb]TE[1];B[dd])");
    OptionScope numbers(Opt::ShowMoveNumber, 1);
    OptionScope count(Opt::MoveNumbersToShow, 4);
    Show(root.GetNodeInDirection(Direction::EndOfLine));
    EXPECT_EQ(Label("dd"), "5");
    EXPECT_EQ(Label("bb"), "4!: 2");
    EXPECT_EQ(Label("cc"), "3");
    EXPECT_EQ(Label("aa"), "");
    EXPECT_TRUE(Data().flags[SgfPt("dd")][0] & 0x80000000u);
    EXPECT_EQ(Caption(), "2 at 4!");

    OptionScope markOnly(Opt::MarkNotNumber, 1);
    Record().BuildDisplayData();
    EXPECT_EQ(Label("dd"), "");
    EXPECT_TRUE(Data().flags[SgfPt("dd")][1] & 0x100);
}

TEST_F(GameRecordDisplayTest, ADiagramNumbersItsMovesAndNamesRepeatedPoints)
{
    Node root = Load("(;SZ[19]PM[1];B[aa]FG[0:];W[bb];B[dp];W[cc];B[ee];W[ff];B[dp])");
    Show(root.FirstChild());
    EXPECT_EQ(Label("dp"), "3: 7");
    EXPECT_EQ(Label("bb"), "2");
    EXPECT_EQ(Label("aa"), "1");
    EXPECT_EQ(Data().flags[SgfPt("bb")][0] & 7u, static_cast<uint32_t>(WHITE)) << "diagram moves are shown as stones";
    EXPECT_EQ(Caption(), "7 at 3");
}

TEST_F(GameRecordDisplayTest, CommentCoordinatesBecomeLetters)
{
    OptionScope cleanup(Opt::CommentCleanup, 1);
    Node root = Load("(;SZ[19];B[aa]LB[dp:A]C[Compare D4 with q16, not D4x or D.])");
    Show(root.FirstChild());
    EXPECT_EQ(Label("dp"), "A");
    EXPECT_EQ(Label("pd"), "B");
    EXPECT_EQ(Caption(), "Compare A with B, not D4x or D.");
}

TEST_F(GameRecordDisplayTest, TerritoryMarksAndBorders)
{
    Node root = Load("(;SZ[5]AB[ba][bb][bc][bd][be]AW[ca][cb][cc][cd][ce];B[];W[]"
                     "TB[aa][ab][ac][ad][ae]TW[da][db][dc][dd][de][ea][eb][ec][ed][ee])");
    Show(root.GetNodeInDirection(Direction::EndOfLine));
    ASSERT_TRUE(Record().IsGameOver());
    const uint32_t a1 = Data().flags[SgfPt("aa")][0];
    EXPECT_TRUE(a1 & 0x8000);
    EXPECT_TRUE(a1 & 128) << "counted black territory at the end of the game";
    EXPECT_TRUE(a1 & 0x4000000) << "border towards the black stone on the right";
    EXPECT_FALSE(a1 & 0x8000000) << "no border towards a point of the same territory";
    const uint32_t d1 = Data().flags[SgfPt("da")][0];
    EXPECT_TRUE(d1 & 0x4000);
    EXPECT_TRUE(d1 & 0x100);
    EXPECT_TRUE(d1 & 0x1000000);
    EXPECT_FALSE(Data().flags[SgfPt("ca")][0] & 0x10000) << "a living stone outside the other's territory";
}

// A dead block shows dead as soon as DS lists it, before (or without) any territory around
// it: one listed stone marks its whole block, and a block DS does not list stays unmarked.
TEST_F(GameRecordDisplayTest, EveryBlockDeadStonesListShowsDeadWithoutTerritory)
{
    Node root = Load("(;SZ[5]AB[bb][bc][dd]AW[cb][cc][cd][ee];B[];W[]DS[bb])");
    Show(root.GetNodeInDirection(Direction::EndOfLine));
    for (const char* point : {"bb", "bc"})
        EXPECT_TRUE(Data().flags[SgfPt(point)][0] & 0x10000) << point;
    for (const char* point : {"dd", "cb", "ee", "aa"})
        EXPECT_FALSE(Data().flags[SgfPt(point)][0] & 0x10000) << point;
}

TEST_F(GameRecordDisplayTest, GameCommentAndCommentAreExchangedWithThePane)
{
    Node root = Load("(;SZ[9]GC[About the game]C[Opening];B[aa])");
    Record().GoToNode(root);
    WideString text;
    bool modified = true;
    Record().UpdateComment(text, modified, true);
    EXPECT_FALSE(modified);
    WideString expected(u"About the game\r\n\r\n");
    expected += WideString(3130);
    expected += u"\r\n\r\nOpening";
    EXPECT_TRUE(text == expected);

    // Handing back the same text changes nothing.
    WideString same = text;
    Record().UpdateComment(same, modified, true);
    EXPECT_FALSE(modified);

    // Text without the marker leaves GC and becomes the whole comment.
    WideString edited(u"Only a comment");
    Record().UpdateComment(edited, modified, true);
    EXPECT_TRUE(modified);
    WideString value;
    ASSERT_TRUE(root.GetTextProp(Prop::C, value));
    EXPECT_TRUE(value == WideString(u"Only a comment"));
    ASSERT_TRUE(root.GetTextProp(Prop::GC, value));
    EXPECT_TRUE(value == WideString(u"About the game"));

    // An empty pane removes the comment.
    WideString empty;
    Record().UpdateComment(empty, modified, true);
    EXPECT_TRUE(modified);
    EXPECT_FALSE(root.HasProp(Prop::C));
}

TEST_F(GameRecordDisplayTest, ColourPlaceholdersFollowTheColourToPlay)
{
    Node root = Load("(;SZ[9];B[aa])");
    Record().GoToNode(root);
    Record().SetCommentFromString(3100);   // "^ can live."
    WideString value;
    ASSERT_TRUE(root.GetTextProp(Prop::C, value));
    EXPECT_TRUE(value == WideString(u"^B can live."));

    OptionScope translate(Opt::CommentTranslate, 1);
    WideString shown;
    bool modified = false;
    Record().UpdateComment(shown, modified, false);
    EXPECT_TRUE(shown == WideString(u"Black can live."));

    Record().GoToNode(root.FirstChild());
    Record().SetCommentFromString(3100);
    ASSERT_TRUE(root.FirstChild().GetTextProp(Prop::C, value));
    EXPECT_TRUE(value == WideString(u"^W can live."));
}

TEST_F(GameRecordDisplayTest, TranslatedCommentsTakeTheCannedTextInTheUserLanguage)
{
    // A German table with two canned comments and the colour names.
    const std::string path = (std::filesystem::temp_directory_path() / "mivorel-comments-de.tmx").string();
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n"
                           "<tu tuid=\"3600\"><tuv xml:lang=\"en\"><seg>Good move.</seg></tuv>"
                           "<tuv xml:lang=\"de\"><seg>Guter Zug.</seg></tuv></tu>\n"
                           "<tu tuid=\"3601\"><tuv xml:lang=\"en\"><seg>^ is alive.</seg></tuv>"
                           "<tuv xml:lang=\"de\"><seg>^ lebt.</seg></tuv></tu>\n"
                           "<tu tuid=\"3122\"><tuv xml:lang=\"de\"><seg>Schwarz</seg></tuv></tu>\n"
                           "</body>\n</tmx>\n";
    const struct
    {
        const char* comment;
        const char* german;
        const char* english;
    } cases[] = {
        {"Good move.", "Guter Zug.", "Good move."},
        {"^B is alive.", "Schwarz lebt.", "Black is alive."},
        {"^w is alive.", "white lebt.", "white is alive."},
        // Own texts stay as they are; only whole canned texts are translated.
        {"Good move. Really.", "Good move. Really.", "Good move. Really."},
        {"^ is alive.", "^ lebt.", "^ is alive."},
    };
    // The comment pane shows the node's comment translated (option CommentTranslate).
    OptionScope translate(Opt::CommentTranslate, 1);
    const Node root = Load("(;SZ[9])");
    Record().GoToNode(root);
    const auto shown = [&](const char* comment) {
        root.SetTextProp(Prop::C, WideString(NarrowString(comment), 65001));
        WideString text;
        bool modified = false;
        Record().UpdateComment(text, modified, false);
        return std::string(NarrowString(text, 65001).Data());
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.comment), c.english) << c.comment;
    LoadLanguageFiles(7, WideString(NarrowString(path.c_str()), 65001), WideString());
    ASSERT_EQ(GetLanguage(), 7);
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.comment), c.german) << c.comment;
    LoadLanguageFiles(9, WideString(), WideString());
    std::filesystem::remove(path);
}

TEST_F(GameRecordDisplayTest, OldMarksAreConverted)
{
    Node root = Load("(;SZ[9];B[aa]M[aa][bb]L[cc][dd])");
    Show(root.FirstChild());
    PointSet tr, ma;
    root.FirstChild().GetPointSetProp(Prop::TR, tr);
    root.FirstChild().GetPointSetProp(Prop::MA, ma);
    EXPECT_TRUE(tr.Contains(SgfPt("aa")));
    EXPECT_TRUE(ma.Contains(SgfPt("bb")));
    EXPECT_EQ(Label("cc"), "A");
    EXPECT_EQ(Label("dd"), "B");
}

TEST_F(GameRecordDisplayTest, NoGameShowsItsCaption)
{
    Record().Refresh();
    EXPECT_TRUE(Data().caption == WideString(3133));
}

TEST_F(GameRecordDisplayTest, OldPictureTextsBecomeViewNumberAndDiagram)
{
    Node root = Load("(;SZ[19];B[aa]WX[Picture=aajj010001]FG[];W[bb]WX[Picture=aass001002])");
    Node first = root.FirstChild();
    Show(first);
    PointSet view;
    ASSERT_TRUE(first.GetPointSetProp(Prop::VW, view));
    EXPECT_EQ(view.Count(), 100);
    EXPECT_TRUE(view.Contains(SgfPt("aa")) && view.Contains(SgfPt("jj")) && !view.Contains(SgfPt("kk")));
    EXPECT_EQ(first.GetIntProp(Prop::MN), 10);
    auto* fg = dynamic_cast<IntTextProperty*>(first.FindProp(Prop::FG));
    ASSERT_NE(fg, nullptr);
    EXPECT_EQ(fg->Value(), 0x1101);
    EXPECT_TRUE(fg->Text() == WideString(u"ZuVerav001"));
    // The converted view is shown from the next display on.
    Record().BuildDisplayData();
    EXPECT_EQ(Data().regionFirst, SgfPt("aa"));
    EXPECT_EQ(Data().regionLast, SgfPt("jj"));

    // The whole board sets a view only below one that is in effect already.
    Node second = first.FirstChild();
    Show(second);
    view.Clear();
    EXPECT_TRUE(second.GetPointSetProp(Prop::VW, view));
    EXPECT_EQ(view.Count(), 361);

    Node plain = Read("(;SZ[19];B[aa];W[bb]WX[Picture=aass001002])").front();
    Record().AddGames({plain}, false, false);
    Show(plain.FirstChild().FirstChild());
    EXPECT_FALSE(plain.FirstChild().FirstChild().HasProp(Prop::VW));
}

} // namespace
