// Leaving the label mode with numbered labels on the board: the summary offered, and the
// move nodes the conversion makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandScript.h"
#include "commands/LabelConversion.h"
#include "records/Property.h"

namespace {

struct ConversionCase
{
    const char* name;
    const char* sgf;
    bool autoConnect;
    // The summary lines between the heading and the question, joined by "|".
    const char* summary;
    // The new nodes from the top: "B cd", "W -" without a move, a name after " / ".
    std::vector<std::string> nodes;
};

std::string Describe(Node node)
{
    std::string text = MoveColour(node.GetMove()) == WHITE ? "W " : "B ";
    if (node.HasMove() && !IsSpecialMoveWord(node.GetMove()))
    {
        const int p = MovePoint(node.GetMove());
        text += static_cast<char>('a' + PointColumn(p) - 1);
        text += static_cast<char>('a' + PointRow(p) - 1);
    }
    else
        text = "-";
    WideString name;
    if (node.GetTextProp(Prop::N, name))
        text += " / " + U8(name);
    return text;
}

class LabelConversionTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetOptionForTest(Opt::ConvertLabels, 1);
        SetOptionForTest(Opt::ConvertLabelsAuto, 0);
    }

    // Leaves the label mode and runs the idle offer.
    void LeaveLabelMode()
    {
        Ui().SetMouseMode(MouseMode::Labels);
        Ui().SetMouseMode(MouseMode::PlayBlack);
        Ui().OfferLabelConversion();
    }
};

const std::string Heading = "These text labels contain numbers and can be converted to a sequence of moves.";
const std::string Question = "Convert numbers to moves?";

TEST_F(LabelConversionTest, TheSummaryNamesWhatItFoundAndYesMakesTheMoves)
{
    const ConversionCase cases[] = {
        {"a plain sequence", "(;SZ[9]LB[cc:1][dd:2][ee:3])", false,
         "No duplicate numbers.|No illegal moves.|No missing numbers.", {"B cc", "W dd", "B ee"}},
        {"a missing number", "(;SZ[9]LB[cc:1][ee:3])", false,
         "No duplicate numbers.|No illegal moves.|Missing numbers: 2", {"B cc", "- / missing number 2", "B ee"}},
        {"a duplicate keeps the first point in board order", "(;SZ[9]LB[cc:1][gc:2][dd:2][ee:3])", false,
         "Duplicate numbers: 2|No illegal moves.|No missing numbers.", {"B cc", "W gc", "B ee"}},
        {"a number on a stone", "(;SZ[9]AB[dd]LB[cc:1][dd:2][ee:3])", false,
         "No duplicate numbers.|Illegal moves: 2|No missing numbers.", {"B cc", "W dd / illegal move 2", "B ee"}},
        {"letters are no numbers", "(;SZ[9]LB[aa:A][cc:1][dd:2])", false,
         "No duplicate numbers.|No illegal moves.|No missing numbers.", {"B cc", "W dd"}},
        {"White to play starts with White", "(;SZ[9]PL[W]LB[cc:7][dd:8])", false,
         "No duplicate numbers.|No illegal moves.|No missing numbers.", {"W cc", "B dd"}},
        // Black 1 takes the white stone at ba, White 2 puts the corner stone in atari: the
        // missing 3 is Black's connection where the white stone stood.
        {"an obvious connection", "(;SZ[9]AB[aa][ca]AW[ba][ac]LB[bb:1][ab:2][dd:4])", true,
         "No duplicate numbers.|No illegal moves.|Obvious connections: 3|No missing numbers.",
         {"B bb", "W ab", "B ba / connect 3", "W dd"}},
        {"no connection without the option", "(;SZ[9]AB[aa][ca]AW[ba][ac]LB[bb:1][ab:2][dd:4])", false,
         "No duplicate numbers.|No illegal moves.|Missing numbers: 3",
         {"B bb", "W ab", "- / missing number 3", "W dd"}},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetOption(Opt::ConvertLabelsAuto, c.autoConnect);
        Node root = Open(c.sgf);
        const int stonesBefore = Ui().DisplayBoard().StoneCount(BLACK) + Ui().DisplayBoard().StoneCount(WHITE);
        Ui().ClearMessages();
        Ui().QueueAnswer(MsgBox::Yes);
        LeaveLabelMode();
        ASSERT_EQ(Ui().Messages().size(), 1u);
        const HeadlessUserInterface::Message& asked = Ui().Messages()[0];
        EXPECT_EQ(asked.flags, MsgBox::YesNoQuestion);
        std::string expected = Heading + "\n\n";
        std::string lines = c.summary;
        for (size_t start = 0;;)
        {
            const size_t bar = lines.find('|', start);
            expected += lines.substr(start, bar == std::string::npos ? std::string::npos : bar - start) + "\n\n";
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        EXPECT_EQ(U8(asked.text), expected + Question);

        std::vector<std::string> made;
        Node deepest;
        for (Node n = root.LastChild(); n; n = n.LastChild())
        {
            made.push_back(Describe(n));
            deepest = n;
        }
        EXPECT_EQ(made, c.nodes);
        EXPECT_EQ(Ui().GetCurrentGame(), deepest);
        // The examination played nothing for good on the board of the labelled node.
        Ui().Record().GoToNode(root, false, -1);
        EXPECT_EQ(Ui().DisplayBoard().StoneCount(BLACK) + Ui().DisplayBoard().StoneCount(WHITE), stonesBefore);
    }
}

TEST_F(LabelConversionTest, NothingIsOfferedWithoutAUsableSequenceOrWhenSwitchedOff)
{
    const char* const quiet[] = {
        "(;SZ[9]LB[cc:1][dd:A])",  // one number alone
        "(;SZ[9]LB[cc:2][dd:2])",  // no number below another
        "(;SZ[9]TR[cc])",          // no labels
    };
    for (const char* sgf : quiet)
    {
        SCOPED_TRACE(sgf);
        Node root = Open(sgf);
        Ui().ClearMessages();
        LeaveLabelMode();
        EXPECT_TRUE(Ui().Messages().empty());
        EXPECT_FALSE(root.HasChild());
    }

    // Switched off: the departure is forgotten, so a later idle pass with the option on
    // offers nothing either.
    Node root = Open("(;SZ[9]LB[cc:1][dd:2])");
    SetOption(Opt::ConvertLabels, 0);
    LeaveLabelMode();
    SetOption(Opt::ConvertLabels, 1);
    Ui().OfferLabelConversion();
    EXPECT_TRUE(Ui().Messages().empty());

    // No keeps the labels as they are.
    Ui().QueueAnswer(MsgBox::No);
    LeaveLabelMode();
    EXPECT_EQ(Ui().Messages().size(), 1u);
    EXPECT_FALSE(root.HasChild());
    EXPECT_TRUE(root.HasProp(Prop::LB));
}

} // namespace
