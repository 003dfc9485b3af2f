// Annotation, move-mark and markup-style commands: what each annotation choice does to the
// node's annotations, the good- and bad-move marks of the board's context menu, the markup
// style and its ST, and the translation check of comments.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "board/Point.h"
#include "commands/AnnotationCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

int Pt(const char* letters)
{
    return MakePoint(letters[0] - 'a' + 1, letters[1] - 'a' + 1);
}

// The node's annotations and marks in a fixed order, with their strengths: "TE2 HO1".
std::string Annotations(Node node)
{
    std::string text;
    for (int number : {Prop::TE, Prop::BM, Prop::IT, Prop::DO, Prop::GB, Prop::GW, Prop::DM, Prop::UC, Prop::HO, Prop::CH})
        if (const Property* object = node.FindProp(number))
        {
            char id[2];
            PropertyIdent(number, id);
            text += (text.empty() ? "" : " ") + std::string(id, id[1] ? 2 : 1);
            if (auto* value = dynamic_cast<const IntProperty*>(object))
                text += std::to_string(value->Value());
        }
    return text;
}

class AnnotationTest : public TreeCommandTest
{
protected:
    // Opens sgf with its game in a collection file, unmodified.
    void OpenInFile(const std::string& sgf)
    {
        Node root = Open(sgf.c_str());
        m_files.AddFile({root});
    }

    InstalledFiles m_files;
};

// Each row: the annotations of a move node, the command chosen, what the node holds after.
TEST_F(AnnotationTest, AnnotationChoicesReplaceToggleAndCycle)
{
    struct Case
    {
        const char* before;
        int number;
        int value;
        const char* after;
    };
    const Case cases[] = {
        {"", Prop::TE, 2, "TE[2]"},
        {"TE[2]", Prop::TE, 2, "IT"},
        {"IT[]", Prop::TE, 2, ""},
        {"BM[2]", Prop::BM, 2, "DO"},
        {"DO[]", Prop::BM, 2, ""},
        {"BM[1]", Prop::TE, 1, "TE1"},
        {"TE[1]", Prop::TE, 0, ""},
        {"TE[1]", Prop::TE, 2, "TE2"},
        {"UC[1]", Prop::GB, 1, "GB1"},
        {"GB[1]", Prop::HO, 1, "GB1 HO1"},
        {"HO[1]", Prop::HO, 2, "HO2"},
        {"HO[2]", Prop::HO, 2, ""},
        {"CH[1]HO[1]", Prop::CH, 2, "HO1 CH2"},
        {"TE[1]", Prop::DO, 0, "DO"},
        {"GW[2]", Prop::GW, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + " then " + std::to_string(c.number) + "/" + std::to_string(c.value));
        OpenInFile(std::string("(;SZ[9];B[ee]") + c.before + ")");
        EXPECT_FALSE(Ui().IsFileModified());
        GoTo("0+1");
        ASSERT_TRUE(Run<AnnotationCmd>(c.number, c.value));
        std::string after = c.after;
        if (after == "TE[2]")
            after = "TE2";
        EXPECT_EQ(Annotations(Ui().GetCurrentGame()), after);
        EXPECT_TRUE(Ui().IsFileModified());
    }
}

TEST_F(AnnotationTest, EnabledAndCheckedStates)
{
    Open("(;SZ[9]GB[1];B[ee]IT[]HO[2])");
    // Move annotations need a move; position annotations do not.
    EXPECT_FALSE(Enabled<AnnotationCmd>(Prop::TE, 1));
    EXPECT_TRUE(Enabled<AnnotationCmd>(Prop::GB, 1));
    AnnotationCmd goodForBlack(&Ui(), Prop::GB, 0);
    EXPECT_TRUE(Ui().IsChecked(goodForBlack));
    AnnotationCmd veryGoodForBlack(&Ui(), Prop::GB, 2);
    EXPECT_FALSE(Ui().IsChecked(veryGoodForBlack));

    GoTo("0+1");
    EXPECT_TRUE(Enabled<AnnotationCmd>(Prop::TE, 1));
    struct Case
    {
        int number;
        int value;
        bool checked;
    };
    for (const Case& c : {Case{Prop::TE, 0, true}, Case{Prop::TE, 1, false}, Case{Prop::IT, 0, true}, Case{Prop::BM, 0, false},
                          Case{Prop::HO, 2, true}, Case{Prop::HO, 1, false}, Case{Prop::HO, 0, true}})
    {
        AnnotationCmd command(&Ui(), c.number, c.value);
        EXPECT_EQ(Ui().IsChecked(command), c.checked) << c.number << "/" << c.value;
    }
}

// Good and bad marks from the board's context menu: on a stone of the line, on the next move
// that the markup names, on an empty point (the move is added first) and on a point where
// the player to move may not play.
TEST_F(AnnotationTest, MoveMarksFindTheMoveOrAddIt)
{
    Open("(;SZ[9]AW[ba][ab];B[ee];W[gg];B[cc](;W[dd])(;W[de]))");
    GoTo("0+3");
    EXPECT_TRUE(Run<MarkMoveCmd>(false, Pt("ee")));
    EXPECT_EQ(Annotations(At("0+1")), "TE1");
    EXPECT_EQ(U8(Ui().Record().DisplayData().labels[Pt("ee")]), "!");
    EXPECT_EQ(Where(), "0+3");
    // Again: the mark goes, and no temporary label is set.
    EXPECT_TRUE(Run<MarkMoveCmd>(false, Pt("ee")));
    EXPECT_EQ(Annotations(At("0+1")), "");
    EXPECT_EQ(U8(Ui().Record().DisplayData().labels[Pt("ee")]), "");

    // The next move shown on the board.
    EXPECT_TRUE(Run<MarkMoveCmd>(true, Pt("dd")));
    EXPECT_EQ(Annotations(At("0+4")), "BM1");
    // dd carries the variation letter, so it gets no temporary label of its own.
    EXPECT_EQ(U8(Ui().Record().DisplayData().labels[Pt("dd")]), "a?");

    // An empty point: White's move there is added and marked.
    EXPECT_TRUE(Run<MarkMoveCmd>(false, Pt("hh")));
    EXPECT_EQ(Where(), "0+3#3");
    EXPECT_EQ(Annotations(Ui().GetCurrentGame()), "TE1");
    EXPECT_EQ(Ui().GetCurrentGame().GetMove(), MakeMove(Pt("hh"), 2));

    // Black to play may not play into the corner between White's stones: a beep.
    EXPECT_FALSE(Run<MarkMoveCmd>(false, Pt("aa")));
    EXPECT_EQ(Ui().Beeps(), std::vector<int>({0}));
}

// The markup style goes into the options, the record and, with SaveMarkup, the root's ST;
// without SaveMarkup the ST goes.
TEST_F(AnnotationTest, MarkupStyleSetsOptionsAndRootStyle)
{
    OpenInFile("(;SZ[9];B[ee])");
    GoTo("0+1");
    ASSERT_TRUE(Run<MarkupStyleCmd>(false, true, true, false, true));
    EXPECT_EQ(Ui().Record().GetMarkupFlags(), 7);
    EXPECT_EQ(GetOption(Opt::AutoMarkup), 0);
    EXPECT_EQ(GetOption(Opt::MarkupAlternate), 1);
    EXPECT_EQ(GetOption(Opt::MarkupUppercase), 1);
    EXPECT_EQ(GetOption(Opt::ReadMarkup), 0);
    EXPECT_EQ(GetOption(Opt::SaveMarkup), 1);
    EXPECT_EQ(StoredOption("SaveMarkup"), 1);
    EXPECT_EQ(At("0").GetIntProp(Prop::ST), 7);
    EXPECT_TRUE(Ui().IsFileModified());

    Ui().SetFileModified(false);
    ASSERT_TRUE(Run<MarkupStyleCmd>(true, false, false, true, false));
    EXPECT_EQ(Ui().Record().GetMarkupFlags(), 0);
    EXPECT_FALSE(At("0").HasProp(Prop::ST));
    EXPECT_TRUE(Ui().IsFileModified());

    MarkupStyleCmd query(&Ui());
    ExpectCommandBasics(query, 0, true, "MarkupStyleCmd");
}

// A script of annotations on a small game; the saved game is compared byte for byte.
TEST_F(AnnotationTest, AnnotationScriptSavesTheExpectedGame)
{
    SetOptionForTest(Opt::SaveMarkup, 1);
    ScriptResult result = RunScriptOn(Ui(), "(;SZ[9]C[start];B[ee];W[gg]BM[1];B[cc];W[dd])",
                                      {Step<GoInDirectionCmd>(Direction::FirstChild), Step<AnnotationCmd>(Prop::TE, 2),
                                       Step<AnnotationCmd>(Prop::GB, 1), Step<AnnotationCmd>(Prop::HO, 2),
                                       Step<GoInDirectionCmd>(Direction::FirstChild), Step<AnnotationCmd>(Prop::TE, 1),
                                       Step<AnnotationCmd>(Prop::UC, 2), Step<MarkMoveCmd>(true, Pt("ee")),
                                       Step<MarkupStyleCmd>(true, true, false, true, true),
                                       Step<GoInDirectionCmd>(Direction::EndOfLine), Step<AnnotationCmd>(Prop::DO, 0),
                                       Step<AnnotationCmd>(Prop::CH, 1)});
    for (size_t i = 0; i < result.performed.size(); ++i)
        EXPECT_TRUE(result.performed[i]) << "step " << i;
    EXPECT_EQ(result.sgf, DataFile("annotation_script.sgf"));
}

// Comments that are none of the translatable texts get a hotspot and are counted in the
// root's RO; a root without comment gets a double hotspot; earlier marks are cleared first.
TEST_F(AnnotationTest, TranslationCheckMarksUnknownComments)
{
    Open("(;SZ[9]HO[1]RO[7];B[ee]C[Not a program text];W[gg]HO[2];B[cc]C[Another one])");
    ASSERT_TRUE(Run<CheckTranslateTextCmd>());
    EXPECT_EQ(Annotations(At("0")), "HO2");
    EXPECT_EQ(Annotations(At("0+1")), "HO1");
    EXPECT_EQ(Annotations(At("0+2")), "");
    EXPECT_EQ(Annotations(At("0+3")), "HO1");
    WideString round;
    ASSERT_TRUE(At("0").GetTextProp(Prop::RO, round));
    EXPECT_EQ(U8(round), "2");
}

} // namespace
