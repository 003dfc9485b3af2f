// The filter dialog's rows as an expression: AND binds tighter than OR, rows that are not
// joined drop out, and a filter's expression goes back into rows.

#include "LibraryTestSupport.h"

#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "library/GameFilters.h"
#include "records/Property.h"

namespace {

const char* const kRowsFixture =
    "(;GN[g1]PB[Cho Chikun]PW[Kato Masao]DT[2005-03-12]RE[B+R]EV[Honinbo])"
    "(;GN[g2]PB[Kato Masao]PW[Otake Hideo]DT[1998]RE[W+0.5]EV[Meijin])"
    "(;GN[g3]PB[Lee]PW[Cho Chikun]DT[2010-01-01]EV[Honinbo])"
    "(;GN[g4]PB[Otake Hideo]PW[Lee]RE[B+12.5]EV[Kisei])";

class FilterRowsTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        CellList read;
        ReadGamesFromText(kRowsFixture, read);
        for (uint32_t h : read)
            m_rowGames.push_back(Node(h));
    }
    void TearDown() override
    {
        for (Node game : m_rowGames)
            game.DeleteTree();
        LibraryTest::TearDown();
    }
    // The games the simplified expression of rows lets pass; "none" without an expression.
    std::string RowsPassing(const FilterRowTexts& rows)
    {
        MwGameFilter filter;
        filter.SetRoot(BuildFilterExpression(rows));
        filter.Simplify();
        if (!filter.Root())
            return "none";
        std::string names;
        for (Node game : m_rowGames)
            if (filter.Root()->Matches(game))
                names += GameName(game) + " ";
        return names;
    }
    std::vector<Node> m_rowGames;
};

WideString RowText(const char* text)
{
    return WideString(NarrowString(text), 65001);
}

// rows: property, comparison and value per row; connectors between them.
FilterRowTexts Rows(std::vector<std::array<const char*, 3>> rows, std::vector<const char*> connectors)
{
    FilterRowTexts texts;
    for (size_t i = 0; i < rows.size(); ++i) {
        texts.properties[i] = RowText(rows[i][0]);
        texts.conditions[i] = RowText(rows[i][1]);
        texts.values[i] = RowText(rows[i][2]);
    }
    for (size_t i = 0; i < connectors.size(); ++i)
        texts.connectors[i] = RowText(connectors[i]);
    return texts;
}

TEST_F(FilterRowsTest, AndBindsTighterThanOrAndUnjoinedRowsDropOut)
{
    const std::array<const char*, 3> honinbo = {"Event (EV)", "==  equals", "Honinbo"};
    const std::array<const char*, 3> choBlack = {"Black (PB)", "~~  contains", "Cho"};
    const std::array<const char*, 3> leeWhite = {"White (PW)", "==  equals", "Lee"};
    const std::array<const char*, 3> kisei = {"Event (EV)", "==  equals", "Kisei"};
    const std::array<const char*, 3> meijin = {"Event (EV)", "|=  starts with", "Mei"};
    const struct
    {
        const char* what;
        FilterRowTexts rows;
        const char* passing;
    } cases[] = {
        {"A AND B OR C", Rows({honinbo, choBlack, meijin}, {"AND", "OR"}), "g1 g2 "},
        {"A OR B AND C", Rows({meijin, leeWhite, kisei}, {"OR", "AND"}), "g2 g4 "},
        {"A AND B OR C AND D", Rows({honinbo, choBlack, leeWhite, kisei}, {"AND", "OR", "AND"}), "g1 g4 "},
        {"AND with an empty second row", Rows({honinbo}, {"AND"}), "g1 g3 "},
        {"an empty connector drops the row after it", Rows({meijin, kisei, honinbo, kisei}, {"OR", "", "OR"}),
         "g2 g4 "},
        {"a row without comparison drops out", Rows({{"Event (EV)", "", "Kisei"}, meijin}, {"OR"}), "g2 "},
        {"the symbols alone connect", Rows({honinbo, choBlack}, {"&"}), "g1 "},
        {"no row", Rows({}, {}), "none"},
        // Empty rows contribute nothing, whatever their connectors say.
        {"one row and a connector between empty rows", Rows({{"Black (PB)", "==  equals", "Nobody"}, {"", "", ""},
                                                              {"", "", ""}, {"", "", ""}}, {"", "", "&"}), ""},
        {"AND before empty rows", Rows({{"Black (PB)", "==  equals", "Nobody"}}, {"&", "&", "&"}), ""},
        {"OR past an empty row", Rows({honinbo, {"", "", ""}, kisei}, {"|", "|"}), "g1 g3 g4 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowsPassing(c.rows), c.passing);
    }
}

// What the dialog's rows build is what the settings file gives back at the next start.
TEST_F(FilterRowsTest, TheExpressionIsTheSameAfterTheSettingsFile)
{
    const std::array<const char*, 3> nobody = {"Black (PB)", "==  equals", "Nobody"};
    const std::array<const char*, 3> honinbo = {"Event (EV)", "==  equals", "Honinbo"};
    const std::array<const char*, 3> kisei = {"Event (EV)", "==  equals", "Kisei"};
    const std::array<const char*, 3> empty = {"", "", ""};
    const FilterRowTexts cases[] = {
        Rows({nobody, empty, empty, empty}, {"", "", "&"}),
        Rows({nobody, empty}, {"&"}),
        Rows({honinbo, kisei}, {"|"}),
        Rows({honinbo, kisei, nobody}, {"&", "|"}),
        Rows({honinbo, kisei, nobody, honinbo}, {"|", "&", "&"}),
    };
    const WideString path = RowText((m_folder + "/filter.xml").c_str());
    for (const FilterRowTexts& rows : cases) {
        MwGameFilter built;
        built.SetRoot(BuildFilterExpression(rows));
        ASSERT_NE(built.Root(), nullptr);
        {
            XMLWriter writer(path);
            WriteNamedFilter(writer, built, false);
            ASSERT_TRUE(writer.Close());
        }
        XMLReader reader(path);
        ASSERT_TRUE(reader.NextElement(""));
        MwGameFilter read;
        bool menu = false;
        ReadNamedFilter(reader, read, menu);
        EXPECT_TRUE(read.Equals(built)) << U8(rows.values[0]);
        std::string builtPassing, readPassing;
        for (Node game : m_rowGames) {
            builtPassing += built.Root()->Matches(game) ? "1" : "0";
            readPassing += read.Root() && read.Root()->Matches(game) ? "1" : "0";
        }
        EXPECT_EQ(readPassing, builtPassing);
    }
}

TEST_F(FilterRowsTest, AnExpressionGoesBackIntoRows)
{
    MwGameFilter filter;
    filter.SetRoot(BuildFilterExpression(Rows({{"Event (EV)", "==  equals", "Honinbo"},
                                                {"Black (PB)", "~~  contains", "Cho"},
                                                {"White (PW)", "!=  does not equal", "Lee"}},
                                               {"AND", "OR"})));
    filter.Simplify();
    const FilterRowTexts rows = FilterExpressionTexts(filter.Root());
    EXPECT_EQ(rows.properties[0], RowText("Event (EV)"));
    EXPECT_EQ(rows.conditions[1], RowText("~~  contains"));
    EXPECT_EQ(rows.values[2], RowText("Lee"));
    EXPECT_EQ(rows.connectors[0], RowText("AND"));
    EXPECT_EQ(rows.connectors[1], RowText("OR"));
    EXPECT_TRUE(rows.properties[3].IsEmpty());
    EXPECT_EQ(RowsPassing(rows), RowsPassing(Rows({{"Event (EV)", "==  equals", "Honinbo"},
                                                   {"Black (PB)", "~~  contains", "Cho"},
                                                   {"White (PW)", "!=  does not equal", "Lee"}},
                                                  {"AND", "OR"})));
    EXPECT_TRUE(FilterExpressionTexts(nullptr).properties[0].IsEmpty());
}

} // namespace
