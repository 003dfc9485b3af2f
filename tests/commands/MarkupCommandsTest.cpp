// Markup commands: what a click writes in every board mouse mode, setup stones, dead stones
// and territory, labels, deleting marks and the mode switch.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "board/Point.h"
#include "commands/MarkupCommands.h"
#include "commands/MouseModeCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GameContest.h"
#include "records/PropertyValues.h"

namespace {

// The point of two SGF letters ("dd").
int Pt(const char* letters)
{
    return MakePoint(letters[0] - 'a' + 1, letters[1] - 'a' + 1);
}

std::string Letters(int p)
{
    return {static_cast<char>('a' + PointColumn(p) - 1), static_cast<char>('a' + PointRow(p) - 1)};
}

// The points of a list property in list order ("aa ba"); "-" when the node lacks it.
std::string PointsOf(Node node, int number)
{
    CellList points;
    if (!node.GetListProp(number, points))
        return "-";
    std::string text;
    for (uint32_t p : points)
        text += (text.empty() ? "" : " ") + Letters(static_cast<int>(p));
    return text;
}

// The points of a list property in board order.
std::string SetOf(Node node, int number)
{
    PointSet set;
    node.GetPointSetProp(number, set);
    std::string text;
    for (PointSetIterator it(set); it.NotDone(); ++it)
        text += (text.empty() ? "" : " ") + Letters(*it);
    return text;
}

// A press at p (the add byte decided as the click tracker decides it) in the current mode.
CommandMaker Click(const char* p, bool shift = false, bool ctrl = false, int property = 0)
{
    return [=](UserInterface& ui) -> std::unique_ptr<Command> {
        MarkPointCmd press(&ui, Pt(p), Pt(p), false, shift, ctrl, false, false, property);
        return std::make_unique<MarkPointCmd>(&ui, Pt(p), Pt(p), press.AddsMark(), shift, ctrl, false, false,
                                              property);
    };
}

// One step of a drag whose add byte the press at the start decided.
CommandMaker DragStep(const char* p, bool add)
{
    return Step<MarkPointCmd>(Pt(p), Pt(p), add, false, false, false, false, 0);
}

CommandMaker Mode(int mode)
{
    return Step<SetMouseModeCmd>(mode);
}

CommandMaker ToEnd()
{
    return Step<GoInDirectionCmd>(Direction::EndOfLine);
}

class MarkupTest : public CommandTest
{
protected:
    Node Current() { return Ui().GetCurrentGame(); }
    bool Run(const std::vector<CommandMaker>& steps)
    {
        ScriptResult result = RunScript(Ui(), steps);
        for (bool ok : result.performed)
            if (!ok)
                return false;
        return true;
    }
};

// One mark in each marking mode, then setup stones (which go into a new node after the move)
// and a label: the saved game is compared byte for byte.
TEST_F(MarkupTest, EveryMouseModeWritesItsProperty)
{
    ScriptResult result = RunScriptOn(Ui(), "(;SZ[9]AB[cc]AW[gg];B[cg];W[gc])",
                                      {ToEnd(),
                                       Mode(5), Click("aa"), Mode(6), Click("ba"), Mode(7), Click("ca"),
                                       Mode(8), Click("da"), Mode(9), Click("ea"), Mode(15), Click("fa"),
                                       Mode(16), Click("ha"), Mode(13), Click("ai"), Mode(14), Click("bi"),
                                       Mode(18), Click("ci"), Mode(11), Click("di"), Mode(12), Click("ei"),
                                       Mode(2), Click("ee"), Mode(3), Click("ff"), Mode(4), Click("hh")});
    for (size_t i = 0; i < result.performed.size(); ++i)
        EXPECT_TRUE(result.performed[i]) << "step " << i;
    EXPECT_EQ(result.sgf, DataFile("markup_every_mode.sgf"));
    // The label mode opens the editor instead of writing.
    EXPECT_EQ(Ui().LabelEditorPoints().back(), Pt("hh"));
    EXPECT_EQ(GetOption(Opt::ShowLabels), 1);
    EXPECT_EQ(GetOption(Opt::ShowMarks), 1);
    EXPECT_EQ(GetOption(Opt::ShowTerritory), 1);
    EXPECT_EQ(GetOption(Opt::ShowProperties), 1);
    EXPECT_TRUE(Ui().IsFileModified());
}

// The property written for a mode, with and without Shift.
TEST_F(MarkupTest, MarkPropertyFollowsModeAndShift)
{
    struct Case
    {
        int mode;
        bool shift;
        int expected;
    };
    const Case cases[] = {
        {2, false, Prop::AB}, {2, true, Prop::AW}, {3, true, Prop::AB},  {9, false, Prop::CR},
        {9, true, Prop::TP},  {14, false, Prop::TZ}, {14, true, Prop::TC}, {18, false, Prop::KB},
        {18, true, Prop::KW}, {11, true, Prop::TW},  {5, true, Prop::TR},  {0, false, 0},
        {17, false, 61},
    };
    Ui().OpenSgf("(;SZ[9])");
    for (const Case& c : cases)
    {
        Ui().SetMouseMode(c.mode);
        MarkPointCmd cmd(&Ui(), Pt("aa"), Pt("aa"), true, c.shift, false, false, false);
        EXPECT_EQ(cmd.MarkProperty(), c.expected) << "mode " << c.mode << " shift " << c.shift;
    }
    MarkPointCmd named(&Ui(), Pt("aa"), Pt("aa"), true, true, false, false, false, Prop::TK);
    EXPECT_EQ(named.MarkProperty(), Prop::KW);
}

TEST_F(MarkupTest, ShiftWritesTheOtherColourOrKind)
{
    Ui().OpenSgf("(;SZ[9])");
    ASSERT_TRUE(Run({Mode(2), Click("aa", true), Mode(9), Click("bb", true), Mode(18), Click("cc", true)}));
    EXPECT_EQ(PointsOf(Current(), Prop::AW), "aa");
    EXPECT_EQ(PointsOf(Current(), Prop::AB), "-");
    EXPECT_EQ(PointsOf(Current(), Prop::TP), "bb");
    EXPECT_EQ(PointsOf(Current(), Prop::KW), "cc");
}

// The press decides once: a drag that starts on a mark removes it from every point it
// crosses, and a drag that starts on an empty point adds without toggling marked points off.
TEST_F(MarkupTest, DragFollowsThePress)
{
    Ui().OpenSgf("(;SZ[9]TR[aa][ba][ca])");
    MarkPointCmd press(&Ui(), Pt("aa"), Pt("aa"), false, false, false, false, false, Prop::TR);
    Ui().SetMouseMode(5);
    ASSERT_FALSE(press.AddsMark());
    ASSERT_TRUE(Run({DragStep("aa", false), DragStep("ba", false), DragStep("da", false)}));
    EXPECT_EQ(PointsOf(Current(), Prop::TR), "ca");

    ASSERT_TRUE(Run({DragStep("ea", true), DragStep("ca", true), DragStep("fa", true)}));
    EXPECT_EQ(PointsOf(Current(), Prop::TR), "ca ea fa");
}

// Ctrl marks every stone of the block; a rectangle marks every point it spans.
TEST_F(MarkupTest, BlockAndRectangle)
{
    Ui().OpenSgf("(;SZ[9]AB[cc][cd][dd]AW[ee])");
    ASSERT_TRUE(Run({Mode(8), Click("cd", false, true)}));
    EXPECT_EQ(SetOf(Current(), Prop::SQ), "cc cd dd");
    ASSERT_TRUE(Run({Mode(6), Step<MarkPointCmd>(Pt("hh"), Pt("gg"), true, false, false, false, true, 0)}));
    EXPECT_EQ(PointsOf(Current(), Prop::MA), "gg hg gh hh");
}

TEST_F(MarkupTest, SetupStones)
{
    // A stone set up in an earlier node is taken away by AE; adding it back takes it out of AE.
    Ui().OpenSgf("(;SZ[9]AB[cc];PL[B])");
    ASSERT_TRUE(Run({ToEnd(), Mode(2), Click("cc")}));
    Node node = Current();
    EXPECT_EQ(PointsOf(node, Prop::AE), "cc");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(Pt("cc")), EMPTY);
    ASSERT_TRUE(Run({Click("cc")}));
    EXPECT_EQ(PointsOf(node, Prop::AE), "-");
    EXPECT_EQ(PointsOf(node, Prop::AB), "cc");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(Pt("cc")), BLACK);
    // Taking the stone out of the node's own AB shows the stone set up earlier again.
    ASSERT_TRUE(Run({Click("cc")}));
    EXPECT_EQ(PointsOf(node, Prop::AB), "-");
    EXPECT_EQ(PointsOf(node, Prop::AE), "-");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(Pt("cc")), BLACK);
    // A black stone over a white one replaces it in the node.
    ASSERT_TRUE(Run({Mode(3), Click("dd"), Mode(2), Click("dd")}));
    EXPECT_EQ(PointsOf(node, Prop::AW), "-");
    EXPECT_EQ(PointsOf(node, Prop::AB), "dd");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(Pt("dd")), BLACK);
}

// Setup stones never go into a move node: a leaf gets a new last child, a node with children
// a new node between it and its first child (the other children stay where they are).
TEST_F(MarkupTest, SetupAfterAMoveMakesANewNode)
{
    ScriptResult leaf = RunScriptOn(Ui(), "(;SZ[9];B[aa])", {ToEnd(), Mode(3), Click("bb")});
    EXPECT_EQ(leaf.sgf, "(;GM[1]FF[4]SZ[9]\r\n;B[aa];\r\nAW[bb])\r\n\r\n");
    Node move = Current().Parent();
    EXPECT_EQ(move.GetMove(), MakeMove(Pt("aa"), BLACK));
    // Going to the new node is remembered like any step; editing a node in place is not.
    const GameRecord& record = Ui().Record();
    const int steps = record.BackList().Length();
    EXPECT_EQ(Node(record.BackList().First()), move);
    ASSERT_TRUE(Run({Click("cc")}));
    EXPECT_EQ(record.BackList().Length(), steps);

    ScriptResult inner = RunScriptOn(Ui(), "(;SZ[9];B[aa](;W[cc])(;W[dd]))",
                                     {Step<GoInDirectionCmd>(Direction::FirstChild), Mode(3), Click("bb")});
    EXPECT_EQ(inner.sgf, "(;GM[1]FF[4]SZ[9]\r\n;B[aa]\r\n(;\r\nAW[bb];W[cc])\r\n(;W[dd]))\r\n\r\n");
    EXPECT_EQ(Ui().DisplayBoard().GetColour(Pt("bb")), WHITE);
}

TEST_F(MarkupTest, EmptiedListsLeaveTheNode)
{
    Ui().OpenSgf("(;SZ[9]TR[aa]TB[bb]DD[cc])");
    ASSERT_TRUE(Run({Click("bb", false, false, Prop::TB), Click("aa", false, false, Prop::TR),
                     Click("cc", false, false, Prop::DD)}));
    // Whatever the kind, a list whose last point goes is deleted, never kept empty.
    EXPECT_FALSE(Current().HasProp(Prop::TR));
    EXPECT_FALSE(Current().HasProp(Prop::TB));
    EXPECT_FALSE(Current().HasProp(Prop::DD));
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[9]\r\n)\r\n\r\n");
}

TEST_F(MarkupTest, MarksOfOneKindExcludeEachOther)
{
    Ui().OpenSgf("(;SZ[9]TR[aa]MA[ba]RG[ca]CR[da]SL[ea]DD[aa][ba]LB[ca:x]TW[fa]TY[fa]TK[fa])");
    SetOptionForTest(Opt::EnforceUniqueMarkups, 1);
    ASSERT_TRUE(Run({Mode(8), Click("aa"), Click("ba"), Click("ca"), Click("da"), Click("ea")}));
    Node node = Current();
    EXPECT_EQ(PointsOf(node, Prop::SQ), "aa ba ca da ea");
    for (int other : {Prop::TR, Prop::MA, Prop::RG, Prop::CR, Prop::SL})
        EXPECT_FALSE(node.HasProp(other)) << other;
    EXPECT_EQ(PointsOf(node, Prop::DD), "aa ba");
    EXPECT_TRUE(node.HasProp(Prop::LB));

    // Black territory takes the point from white territory and from the other kinds.
    ASSERT_TRUE(Run({Mode(11), Click("fa")}));
    EXPECT_EQ(PointsOf(node, Prop::TB), "fa");
    EXPECT_FALSE(node.HasProp(Prop::TW));
    EXPECT_FALSE(node.HasProp(Prop::TY));
    EXPECT_FALSE(node.HasProp(Prop::TK));

    // Without the option marks of different kinds share a point.
    SetOption(Opt::EnforceUniqueMarkups, 0);
    ASSERT_TRUE(Run({Mode(5), Click("aa")}));
    EXPECT_EQ(PointsOf(node, Prop::TR), "aa");
    EXPECT_EQ(PointsOf(node, Prop::SQ), "aa ba ca da ea");
}

// A small counted position: a black wall on column d, a white wall on column f, a dead white
// stone at bb inside Black's area and neutral points on column e.
const char* CountPosition = "(;SZ[9]AB[da][db][dc][dd][de][df][dg][dh][di]AW[bb][fa][fb][fc][fd][fe][ff][fg][fh][fi])";

TEST_F(MarkupTest, DeadStonesAndRegions)
{
    Ui().OpenSgf(CountPosition);
    Ui().SetMouseMode(10);
    Node node = Current();
    auto count = [&](int number) {
        PointSet set;
        node.GetPointSetProp(number, set);
        return set.Count();
    };

    // A white stone in Black's area: dead, and the whole area with it is Black's territory;
    // White's area beyond column f is counted as well.
    ASSERT_TRUE(Run({Click("bb")}));
    EXPECT_EQ(PointsOf(node, Prop::DS), "bb");
    EXPECT_EQ(count(Prop::TB), 27) << PointsOf(node, Prop::TB);
    EXPECT_EQ(count(Prop::TW), 27) << PointsOf(node, Prop::TW);

    // A click on the empty region gives it to White, a second one back to Black.
    ASSERT_TRUE(Run({Click("aa")}));
    EXPECT_EQ(PointsOf(node, Prop::TB), "bb");
    EXPECT_EQ(count(Prop::TW), 53);
    ASSERT_TRUE(Run({Click("cc")}));
    EXPECT_EQ(count(Prop::TB), 27);
    EXPECT_EQ(count(Prop::TW), 27);

    // Column e touches both walls: nobody's, and nothing changes.
    const std::string before = Ui().SavedSgf();
    EXPECT_EQ(RunScript(Ui(), {Click("ee")}).performed, std::vector<bool>{false});
    EXPECT_EQ(Ui().SavedSgf(), before);

    // The dead stone clicked again is alive: out of DS, and the area it stands in is nobody's.
    ASSERT_TRUE(Run({Click("bb")}));
    EXPECT_FALSE(node.HasProp(Prop::DS));
    EXPECT_FALSE(node.HasProp(Prop::TB));
    EXPECT_EQ(count(Prop::TW), 27);
}

TEST_F(MarkupTest, DeadBlockListedStoneByStoneComesBackWhole)
{
    Ui().OpenSgf("(;SZ[9]AB[da][db][dc][dd][de][df][dg][dh][di]AW[bb][bc]DS[bb][bc])");
    ASSERT_TRUE(Run({Mode(10), Click("bc")}));
    EXPECT_FALSE(Current().HasProp(Prop::DS));
    EXPECT_EQ(SetOf(Current(), Prop::TB).find("aa"), std::string::npos);
    EXPECT_NE(SetOf(Current(), Prop::TB).find("ea"), std::string::npos);
}

// A click in a moyo, unsettled or ko area clears the connected part of that area only.
TEST_F(MarkupTest, ScoreClickClearsAnArea)
{
    Ui().OpenSgf("(;SZ[9]TY[aa][ab][ba][ii]TZ[ee]KB[ab])");
    ASSERT_TRUE(Run({Mode(10), Click("ab")}));
    EXPECT_EQ(PointsOf(Current(), Prop::TY), "ii");
    EXPECT_FALSE(Current().HasProp(Prop::KB));
    EXPECT_EQ(PointsOf(Current(), Prop::TZ), "ee");
}

TEST_F(MarkupTest, ScoreModeStartsCountingAndTerritoryModesDropDeadStones)
{
    Ui().OpenSgf("(;SZ[9]AB[da][db][dc][dd][de][df][dg][dh][di]AW[fa][fb][fc][fd][fe][ff][fg][fh][fi][bb])");
    ASSERT_TRUE(Run({Mode(10)}));
    Node node = Current();
    EXPECT_EQ(PointsOf(node, Prop::DS), "bb");
    PointSet black, white;
    node.GetPointSetProp(Prop::TB, black);
    node.GetPointSetProp(Prop::TW, white);
    EXPECT_EQ(black.Count(), 27);
    EXPECT_EQ(white.Count(), 27);
    int value = 0;
    EXPECT_TRUE(node.QueryIntProp(Prop::V, value));

    ASSERT_TRUE(Run({Mode(11)}));
    EXPECT_FALSE(node.HasProp(Prop::DS));
    EXPECT_EQ(GetOption(Opt::MarkTerrMode), 11);
}

TEST_F(MarkupTest, ChoosingTheCurrentModeReturnsToPlay)
{
    Ui().OpenSgf("(;SZ[9];B[aa])");
    ASSERT_TRUE(Run({ToEnd(), Mode(6)}));
    EXPECT_EQ(Ui().GetMouseMode(), 6);
    EXPECT_EQ(GetOption(Opt::MarkBoardMode), 6);
    SetMouseModeCmd again(&Ui(), 6);
    EXPECT_TRUE(Ui().IsChecked(again));
    ASSERT_TRUE(Ui().Perform(again));
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);
    EXPECT_FALSE(Ui().IsChecked(again));
}

TEST_F(MarkupTest, TextLabels)
{
    Ui().OpenSgf("(;SZ[9])");
    Node root = Current();
    struct Case
    {
        const char* point;
        const char16_t* text;
        const char* labels;
        int labelStart;
    };
    // MarkLabelStart follows the only label while there is one.
    const Case cases[] = {
        {"aa", u"C", "aa:C", 'C'},
        {"bb", u"12", "aa:C bb:12", 'C'},
        {"aa", u"", "bb:12", 0},
        {"bb", u"x", "bb:x", 'x'},
        {"bb", u"", "", 'x'},
    };
    for (const Case& c : cases)
    {
        TextLabelCmd cmd(&Ui(), Pt(c.point), root, WideString(c.text));
        ASSERT_TRUE(Ui().Perform(cmd));
        std::string text;
        if (auto* labels = dynamic_cast<TextListProperty*>(root.FindProp(Prop::LB)))
            for (int i = 0; i < labels->Count(); ++i)
                text += (i ? " " : "") + Letters(labels->PointAt(i)) + ":" + U8(labels->LabelAt(i));
        EXPECT_EQ(text, c.labels) << c.point;
        EXPECT_EQ(GetOption(Opt::MarkLabelStart), c.labelStart) << c.point;
    }
    EXPECT_FALSE(root.HasProp(Prop::LB));
}

TEST_F(MarkupTest, LabelWithNumber)
{
    Ui().OpenSgf("(;SZ[9]AB[ii];B[aa];W[ba];B[ca];W[da];B[ea];W[fa])");
    ASSERT_TRUE(Run({ToEnd()}));
    EXPECT_FALSE(LabelWithMoveNumber(Ui(), Pt("ii")));
    EXPECT_FALSE(Current().HasProp(Prop::LB));
    EXPECT_FALSE(LabelWithMoveNumber(Ui(), Pt("hh")));
    EXPECT_TRUE(LabelWithMoveNumber(Ui(), Pt("ea")));
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[9]\r\nAB[ii]\r\n;B[aa];W[ba];B[ca];W[da];B[ea];W[fa]LB[ea:5])\r\n\r\n");
}

TEST_F(MarkupTest, ContextMenuMarks)
{
    Ui().OpenSgf("(;SZ[9]AB[cc][cd])");
    // The remembered board-mark mode is the triangle: triangles on stones, crosses elsewhere.
    ASSERT_EQ(Ui().GetBoardMarkMode(), 5);
    ASSERT_TRUE(Run({Step<MarkStonesCmd>(Pt("cc")), Step<MarkStonesCmd>(Pt("hh"))}));
    EXPECT_EQ(SetOf(Current(), Prop::TR), "cc cd");
    EXPECT_EQ(PointsOf(Current(), Prop::MA), "hh");
    // Again on the block: the press finds it marked and takes the marks (and the list) off.
    ASSERT_TRUE(Run({Step<MarkStonesCmd>(Pt("cd"))}));
    EXPECT_EQ(PointsOf(Current(), Prop::TR), "-");
    ASSERT_TRUE(Run({Mode(9), Mode(9), Step<MarkStonesCmd>(Pt("hh"))}));
    EXPECT_EQ(PointsOf(Current(), Prop::CR), "hh");

    ASSERT_TRUE(Run({Step<TextLabelCmd>(Pt("dd"), Current(), WideString(u"Q")), Step<EditLabelCmd>(Pt("dd"))}));
    ASSERT_FALSE(Ui().LabelEditorPoints().empty());
    EXPECT_EQ(Ui().LabelEditorPoints().back(), Pt("dd"));
}

TEST_F(MarkupTest, DeleteAllMarks)
{
    Ui().OpenSgf("(;SZ[9]TR[aa]LB[bb:x]TB[cc]TW[dd]DS[ee]V[5]C[keep])");
    Node node = Current();
    ASSERT_TRUE(Run({Step<DeleteAllMarksCmd>(false)}));
    EXPECT_FALSE(node.HasProp(Prop::TR));
    EXPECT_FALSE(node.HasProp(Prop::LB));
    EXPECT_TRUE(node.HasProp(Prop::TB));
    ASSERT_TRUE(Run({Step<TextLabelCmd>(Pt("bb"), node, WideString(u"y")), Step<DeleteAllMarksCmd>(true)}));
    EXPECT_EQ(Ui().SavedSgf(), "(;GM[1]FF[4]SZ[9]\r\nC[keep]\r\n)\r\n\r\n");
    // Nothing left to delete: both forms are disabled.
    DeleteAllMarksCmd marks(&Ui(), false), territory(&Ui(), true);
    EXPECT_FALSE(Ui().IsEnabled(marks));
    EXPECT_FALSE(Ui().IsEnabled(territory));
}

TEST_F(MarkupTest, SelectionRectangle)
{
    Ui().OpenSgf("(;SZ[9])");
    ASSERT_TRUE(Run({Step<SelectRectCmd>(Pt("cd"), Pt("bc"), 61)}));
    EXPECT_EQ(PointsOf(Current(), 61), "bc cc bd cd");
}

// Flags, enable and check tests of every class: all need a shown game.
TEST_F(MarkupTest, CommandsNeedAGameAndKeepTheirFlags)
{
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<MarkPointCmd>(&Ui(), Pt("aa"), Pt("aa"), true, false, false, false, false));
    commands.push_back(std::make_unique<SelectRectCmd>(&Ui(), Pt("aa"), Pt("bb"), 61));
    commands.push_back(std::make_unique<DeleteAllMarksCmd>(&Ui(), false));
    commands.push_back(std::make_unique<SetMouseModeCmd>(&Ui(), 5));
    commands.push_back(std::make_unique<TextLabelCmd>(&Ui(), Pt("aa"), Node(), WideString(u"A")));
    commands.push_back(std::make_unique<MarkStonesCmd>(&Ui(), Pt("aa")));
    commands.push_back(std::make_unique<EditLabelCmd>(&Ui(), Pt("aa")));
    const bool keepsAuto[] = {true, true, false, false, false, true, true};
    const char* names[] = {"MarkPointCmd", "SelectRectCmd", "DeleteAllMarksCmd", "SetMouseModeCmd",
                           "TextLabelCmd", "MarkStonesCmd", "EditLabelCmd"};
    for (size_t i = 0; i < commands.size(); ++i)
    {
        Command& c = *commands[i];
        EXPECT_EQ(c.Flags(), 0u) << names[i];
        EXPECT_EQ(c.KeepsAutoMode(), keepsAuto[i]) << names[i];
        NarrowString name;
        EXPECT_TRUE(c.GetName(name));
        EXPECT_STREQ(name.Data(), names[i]);
        EXPECT_FALSE(Ui().IsEnabled(c)) << names[i];
        EXPECT_FALSE(Ui().Perform(c)) << names[i];
    }
    EXPECT_EQ(Ui().GetMouseMode(), 0);

    Ui().OpenSgf("(;SZ[9]TR[aa])");
    for (size_t i = 0; i < commands.size(); ++i)
    {
        EXPECT_TRUE(Ui().IsEnabled(*commands[i])) << names[i];
        EXPECT_EQ(Ui().IsChecked(*commands[i]), false) << names[i];
    }
    // Only the mode switch has a check state: the mode is current.
    Ui().SetMouseMode(5);
    EXPECT_TRUE(Ui().IsChecked(*commands[3]));
}

} // namespace
