// The Edit menu's commands and the text diagram: the diagram of fixture positions character
// for character, the routing of edit requests to the focused pane, and games copied to the
// clipboard and pasted back.
#include <gtest/gtest.h>

#include <algorithm>

#include "CommandScript.h"
#include "commands/EditCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/TextDiagram.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GamesArray.h"
#include "records/Property.h"

namespace {

// Black C3 labelled 1, White D4, the label a on the empty point B2.
const char* const WorkedExample = "(;SZ[5]AB[cc]AW[db]LB[cc:1][bd:a])";

class ClipboardTest : public CommandTest
{
protected:
    std::string Diagram(const std::string& sgf, bool wiki, bool coordinates)
    {
        Ui().OpenSgf(sgf);
        WideString text;
        WriteTextDiagram(Ui().Record().DisplayData(), Ui().DisplayBoard().GetToPlay(), wiki, coordinates, text);
        return U8(text);
    }
};

TEST_F(ClipboardTest, TextDiagramsOfTheWorkedExample)
{
    EXPECT_EQ(Diagram(WorkedExample, false, true),
              "\r\n"
              "     A B C D E\r\n"
              "   +-----------+\r\n"
              " 5 | . . . . . |  5\r\n"
              " 4 | . . . O . |  4\r\n"
              " 3 | . . 1 . . |  3\r\n"
              " 2 | . a . . . |  2\r\n"
              " 1 | . . . . . |  1\r\n"
              "   +-----------+\r\n"
              "     A B C D E\r\n");
    EXPECT_EQ(Diagram(WorkedExample, true, true),
              "$$Bc\r\n"
              "$$ +-----------+\r\n"
              "$$ | . . . . . |\r\n"
              "$$ | . . . O . |\r\n"
              "$$ | . . 1 . . |\r\n"
              "$$ | . a . . . |\r\n"
              "$$ | . . . . . |\r\n"
              "$$ +-----------+\r\n");
    EXPECT_EQ(Diagram(WorkedExample, false, false),
              "\r\n"
              " +-----------+\r\n"
              " | . . . . . |\r\n"
              " | . . . O . |\r\n"
              " | . . 1 . . |\r\n"
              " | . a . . . |\r\n"
              " | . . . . . |\r\n"
              " +-----------+\r\n");
}

// Marks, labels, star points and the caption: each symbol rule in one position. Row 9:
// circled and squared stones of both colours, circle and square marks on empty points;
// row 8: upper- and lower-case labels, a label that starts with '?', stones labelled 10 and
// 12; the star points of the 9 x 9 board.
TEST_F(ClipboardTest, TextDiagramSymbols)
{
    const std::string sgf =
        "(;SZ[9]N[Marks]AB[aa][ba][fb][gb]AW[ca][da]CR[aa][ca][ea]SQ[ba][da][fa]"
        "LB[ab:A][bb:b][cb:?][fb:10][gb:12])";
    EXPECT_EQ(Diagram(sgf, false, false),
              "Marks\r\n"
              " +-------------------+\r\n"
              " | B # W @ C S . . . |\r\n"
              " | A b . . . X X . . |\r\n"
              " | . . , . . . , . . |\r\n"
              " | . . . . . . . . . |\r\n"
              " | . . . . , . . . . |\r\n"
              " | . . . . . . . . . |\r\n"
              " | . . , . . . , . . |\r\n"
              " | . . . . . . . . . |\r\n"
              " | . . . . . . . . . |\r\n"
              " +-------------------+\r\n");
    const std::string wiki = Diagram(sgf, true, false);
    EXPECT_EQ(wiki.substr(0, wiki.find("$$ | . .")),
              "$$B Marks\r\n"
              "$$ +-------------------+\r\n"
              "$$ | B # W @ C S . . . |\r\n"
              "$$ | a b . . . 0 X . . |\r\n");
}

// A counted game's territory, shown as dots on the board, is written as plain points; a
// circle on a territory point is still a circle.
TEST_F(ClipboardTest, TerritoryIsNoMarkInTheTextDiagram)
{
    SetOptionForTest(Opt::ShowTerritory, 1);
    Ui().OpenSgf("(;SZ[5]AB[cb][cc][cd]AW[db][dc][dd];B[];W[]TB[aa][ab][bc]TW[ea][eb]CR[bc])");
    Node end = Ui().GetCurrentGame();
    while (end.FirstChild())
        end = end.FirstChild();
    Ui().Record().GoToNode(end, false, -1);
    Ui().Record().Refresh();
    ASSERT_TRUE(Ui().DisplayBoard().IsGameOver());
    WideString text;
    WriteTextDiagram(Ui().Record().DisplayData(), Ui().DisplayBoard().GetToPlay(), false, false, text);
    EXPECT_EQ(U8(text),
              "\r\n"
              " +-----------+\r\n"
              " | . . . . . |\r\n"
              " | . . X O . |\r\n"
              " | . C X O . |\r\n"
              " | . . X O . |\r\n"
              " | . . . . . |\r\n"
              " +-----------+\r\n");
}

// A partial board: no edge and no border on the sides that are cut off, and the coordinate
// lines start with two blanks only.
TEST_F(ClipboardTest, TextDiagramOfAPartialBoard)
{
    EXPECT_EQ(Diagram("(;SZ[9]AB[ef]AW[fg]VW[dd:fg])", false, true),
              "\r\n"
              "   D E F\r\n"
              " 6 . . .  6\r\n"
              " 5 . , .  5\r\n"
              " 4 . X .  4\r\n"
              " 3 . . O  3\r\n"
              "   D E F\r\n");
    EXPECT_EQ(Diagram("(;SZ[19]AW[sa]VW[pa:sc])", false, true),
              "\r\n"
              "   Q R S T\r\n"
              "  ---------+\r\n"
              "19 . . . O | 19\r\n"
              "18 . . . . | 18\r\n"
              "17 . . . . | 17\r\n"
              "   Q R S T\r\n");
}

TEST_F(ClipboardTest, CopyAsAsciiFollowsTheOptions)
{
    SetOptionForTest(Opt::CopyAsWiki, 1);
    SetOptionForTest(Opt::ShowCoordSystem, 0);
    Ui().OpenSgf("(;SZ[5]AB[cc]PL[W])");
    EditCopyASCIICmd copy(&Ui());
    ASSERT_TRUE(Ui().Perform(copy));
    EXPECT_EQ(U8(Ui().ClipboardOut()).substr(0, 4), "$$W\r");
}

// Undo, cut, paste and clear go to the comment view or the input line when one has the
// focus, else to the quick-filter box; the enabled states follow the focused pane's answers.
TEST_F(ClipboardTest, EditRequestsGoToTheFocusedEdit)
{
    Ui().OpenSgf("(;SZ[9])");
    EditUndoCmd undo(&Ui());
    EditCutCmd cut(&Ui());
    EditClearCmd clear(&Ui());
    EditPasteCmd paste(&Ui());

    Ui().SetFocusedPane(PaneId::Comment);
    EXPECT_FALSE(Ui().IsEnabled(undo));
    EXPECT_FALSE(Ui().IsEnabled(cut));
    Ui().SetEditAnswer(PaneId::Comment, EditRequest::CanUndo, true);
    Ui().SetEditAnswer(PaneId::Comment, EditRequest::HasSelection, true);
    EXPECT_TRUE(Ui().IsEnabled(undo));
    EXPECT_TRUE(Ui().IsEnabled(cut));
    EXPECT_TRUE(Ui().IsEnabled(clear));
    EXPECT_TRUE(Ui().Perform(undo));
    EXPECT_EQ(Ui().EditRequests().back(), std::make_pair(int(PaneId::Comment), EditRequest::Undo));

    // The quick-filter box takes copy and select all; undo and paste are disabled there.
    Ui().SetFocusedPane(PaneId::QuickFilter);
    EXPECT_FALSE(Ui().IsEnabled(undo));
    EXPECT_FALSE(Ui().Perform(paste));
    EditSelectAllCmd selectAll(&Ui());
    EXPECT_TRUE(Ui().Perform(selectAll));
    EXPECT_EQ(Ui().EditRequests().back(), std::make_pair(int(PaneId::QuickFilter), EditRequest::SelectAll));

    // The server input line allows cut only in the server tab.
    Ui().SetFocusedPane(PaneId::Input);
    EXPECT_FALSE(Ui().IsEnabled(cut));
    Ui().HeadlessTabs().AddTab(TabKind::Server, W("Server"));
    Ui().HeadlessTabs().SetCurrentTab(1);
    EXPECT_TRUE(Ui().IsEnabled(cut));
    EXPECT_TRUE(Ui().Perform(clear));
    EXPECT_EQ(Ui().EditRequests().back(), std::make_pair(int(PaneId::Input), EditRequest::Clear));
    Ui().HeadlessTabs().SetCurrentTab(0);

    // Paste on the board reads games from the clipboard; without a games view it is disabled.
    Ui().SetFocusedPane(PaneId::Board);
    EXPECT_TRUE(Ui().IsEnabled(paste));
    Ui().SetPaneMissing(PaneId::Games, true);
    EXPECT_FALSE(Ui().IsEnabled(paste));
}

std::string PlayerBlack(Node root)
{
    WideString name;
    root.GetRootFieldText(Prop::PB, name);
    return U8(name);
}

// The selected games of the list go to the clipboard and paste back as new games with every
// character intact, whether their file was ISO 8859-1 or UTF-8; the games keep their own CA.
TEST_F(ClipboardTest, CopiedGamesPasteBackUnchanged)
{
    std::vector<Node> roots = Ui().OpenSgf("(;CA[ISO-8859-1]SZ[9]PB[J\xe9r\xf4me];B[ee])"
                                           "(;SZ[9]PB[unselected])"
                                           "(;CA[UTF-8]SZ[9]PB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a];B[cc];W[gg])");
    ASSERT_EQ(roots.size(), 3u);
    GamesArray& games = *Ui().GetCurrentTabGames();
    SelectedGames selection(games, {0, 2});

    Ui().SetFocusedPane(PaneId::Games);
    EditCopyCmd copy(&Ui());
    ASSERT_TRUE(Ui().IsEnabled(copy));
    ASSERT_TRUE(Ui().Perform(copy));
    const std::string copied = U8(Ui().ClipboardOut());
    EXPECT_NE(copied.find("PB[J\xc3\xa9r\xc3\xb4me]"), std::string::npos);
    EXPECT_EQ(copied.find("unselected"), std::string::npos);
    WideString charset;
    ASSERT_TRUE(roots[0].GetRootFieldText(Prop::CA, charset));
    EXPECT_EQ(U8(charset), "ISO-8859-1");

    EditPasteCmd paste(&Ui());
    ASSERT_TRUE(Ui().Perform(paste));
    ASSERT_EQ(games.Count(), 5);
    EXPECT_EQ(PlayerBlack(games.At(3).Root()), "J\xc3\xa9r\xc3\xb4me");
    EXPECT_EQ(PlayerBlack(games.At(4).Root()), "\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a");
    EXPECT_EQ(games.At(4).Root().FirstChild().FirstChild().GetMove(), roots[2].FirstChild().FirstChild().GetMove());

    Ui().Record().GoToNode(Node(), false, -1);
    for (int i : {4, 3})
    {
        Node pasted = games.At(i).Root();
        games.DeleteGameAt(i);
        pasted.DeleteTree();
    }
}

// With the board focused the shown position is copied as a one-node game.
TEST_F(ClipboardTest, CopyOnTheBoardCopiesThePosition)
{
    ScriptResult result = RunScriptOn(Ui(), "(;SZ[9]AB[cc];W[ee];B[gg])", {Step<GoInDirectionCmd>(Direction::EndOfLine)});
    Ui().SetFocusedPane(PaneId::Board);
    EditCopyCmd copy(&Ui());
    ASSERT_TRUE(Ui().Perform(copy));
    const std::string copied = U8(Ui().ClipboardOut());
    EXPECT_NE(copied.find("AB[cc][gg]"), std::string::npos) << copied;
    EXPECT_NE(copied.find("AW[ee]"), std::string::npos) << copied;
    EXPECT_EQ(copied.find(";B["), std::string::npos) << copied;
}

} // namespace
