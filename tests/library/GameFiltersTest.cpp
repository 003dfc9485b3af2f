// Filter expressions over a fixture collection: every operator, the pseudo-properties, tags,
// AND before OR, quick searches, display texts and the settings-file form.
#include "LibraryTestSupport.h"

#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "library/GameFilters.h"
#include "records/Property.h"

namespace {

const char* const kFixture =
    "(;GN[g1]PB[Cho Chikun]PW[Kato Masao]BR[9d]WR[9p]DT[2005-03-12]RE[B+R]EV[Honinbo]KM[6.5]T[Opening:4-4])"
    "(;GN[g2]PB[Kato Masao]PW[Otake Hideo]BR[1k]WR[3d]DT[1998]RE[W+0.5]EV[Meijin Castle]KM[5.5])"
    "(;GN[g3]PB[Lee]PW[Cho Chikun]DT[2010-01-01]KM[0.5]T[Opening:3-4])"
    "(;GN[g4]PB[Otake Hideo]PW[Lee]BR[2d]WR[2d]RE[B+12.5]EV[Kisei])";

class GameFiltersTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        CellList read;
        ReadGamesFromText(kFixture, read);
        for (uint32_t h : read)
            m_games.push_back(Node(h));
    }
    void TearDown() override
    {
        for (Node game : m_games)
            game.DeleteTree();
        LibraryTest::TearDown();
    }
    std::string Passing(const MwGameFilterBase& filter)
    {
        std::string names;
        for (Node game : m_games)
            if (filter.Matches(game))
                names += GameName(game) + " ";
        return names;
    }
    static std::unique_ptr<MwGameFilterBase> Cond(const char* code, const char* op, const char* value)
    {
        auto cond = std::make_unique<MwGameFilterCond>();
        cond->Set(W(std::string("(") + code + ")"), W(op), W(value));
        return cond;
    }
    // A condition, and the names of the games it passes.
    struct ConditionCase
    {
        const char* code;
        const char* op;
        const char* value;
        const char* games;
    };
    void ExpectPassing(const std::vector<ConditionCase>& cases)
    {
        for (const ConditionCase& c : cases)
            EXPECT_EQ(Passing(*Cond(c.code, c.op, c.value)), c.games) << c.code << " " << c.op << " " << c.value;
    }
    std::vector<Node> m_games;
};

} // namespace

TEST_F(GameFiltersTest, ConditionsSelectTheExpectedGames)
{
    ExpectPassing({
        {"PB", "|=", "cho", "g1 "},
        {"PB", "==", "LEE", "g3 "},
        {"PB", "!=", "Lee", "g1 g2 g4 "},
        {"EV", "~~", "castle", "g2 "},
        {"RE", "~~", "+R", "g1 "},
        {"RE", "!~", "+R", "g2 g3 g4 "},
        {"DT", ">=", "2005", "g1 g3 "},
        {"DT", "<=", "2005", "g1 g2 "},
        {"KM", ">=", "5.5", "g1 g2 "},
        {"BR", ">=", "2d", "g1 g4 "},
        {"WR", "<=", "3d", "g2 g4 "},
        {"~P", "==", "Cho Chikun", "g1 g3 "},
        {"~P", "!=", "Cho Chikun", "g2 g4 "},
        {"~R", ">=", "9p", "g1 "},
        {"~I", "~~", "kato", "g1 g2 "},
        {"~I", "!~", "kato", "g3 g4 "},
        {"~I", "==", "Kisei", "g4 "},
        {"T:Opening", "==", "3-4", "g3 "},
        {"T:Opening", "~~", "4", "g1 g3 "},
        {"RE", "==", "", "g3 "},
        {"PB", "??", "x", "g1 g2 g3 g4 "},
    });
}

TEST_F(GameFiltersTest, AnEmptyOrAbsentValueIsComparedAsEmptyText)
{
    for (Node game : m_games)
        game.DeleteTree();
    m_games.clear();
    CellList read;
    ReadGamesFromText("(;GN[e]SO[]RE[])(;GN[s]SO[Go Weekly]RE[B+R])(;GN[m])", read);
    for (uint32_t h : read)
        m_games.push_back(Node(h));
    ExpectPassing({
        // A source that is empty or not given reads as the empty text, which sorts before any
        // other.
        {"SO", ">=", "", "e s m "},
        {"SO", "<=", "Go", "e m "},
        {"SO", "==", "", "e m "},
        {"SO", "!=", "", "s "},
        // A game's result is kept as a text of the game record, where an empty one is no
        // result at all: RE[] is a game without a result.
        {"RE", "~~", "", "s "},
        {"RE", "==", "", "e m "},
    });
}

TEST_F(GameFiltersTest, AndAndOrStopAtTheFirstDecidingChild)
{
    // PB == Lee OR (KM >= 5.5 AND RE ~~ W+): g3, then g2.
    MwGameFilterComb either(true);
    either.AddChild(Cond("PB", "==", "Lee"));
    auto both = std::make_unique<MwGameFilterComb>(false);
    both->AddChild(Cond("KM", ">=", "5.5"));
    both->AddChild(Cond("RE", "~~", "W+"));
    either.AddChild(std::move(both));
    EXPECT_EQ(Passing(either), "g2 g3 ");
    EXPECT_EQ(either.LeafCount(), 3);
    EXPECT_EQ(either.JoinKind(0), 2);
    EXPECT_EQ(either.JoinKind(1), 1);
    EXPECT_EQ(either.JoinKind(2), 0);
    EXPECT_EQ(either.Leaf(2)->value, W("W+"));
    EXPECT_EQ(Passing(MwGameFilterComb(true)), "") << "an empty OR passes nothing";
    EXPECT_EQ(Passing(MwGameFilterComb(false)), "g1 g2 g3 g4 ");
}

TEST_F(GameFiltersTest, QuickSearchTextsAndDisplayTexts)
{
    MwGameFilter filter;
    filter.active = true;
    filter.SetQuickText(W("kato !castle |g one two"));
    WideString text;
    filter.DisplayText(text);
    EXPECT_EQ(U8(text), "kato !castle |g one") << "at most four words";
    EXPECT_EQ(filter.Root()->LeafCount(), 4);
    filter.SetQuickText(W("kato !castle"));
    std::string passing;
    for (Node game : m_games)
        if (filter.Passes(game))
            passing += GameName(game) + " ";
    EXPECT_EQ(passing, "g1 ");
    filter.active = false;
    EXPECT_TRUE(filter.Passes(m_games[3])) << "an inactive filter passes every game";

    filter.DisplayText(text);
    EXPECT_EQ(U8(text), "kato !castle") << "a quick-search text stays while the filter is off";

    // Any other expression is shown by the filter's name while the filter is on, and not at
    // all while it is off.
    filter.SetRoot(Cond("PW", "==", "Lee"));
    filter.DisplayText(text);
    EXPECT_EQ(U8(text), "");
    filter.active = true;
    filter.DisplayText(text);
    EXPECT_EQ(U8(text), "(custom filter)");
    filter.name = W("Lee as White");
    filter.DisplayText(text);
    EXPECT_EQ(U8(text), "Lee as White");
    filter.active = false;
    filter.DisplayText(text);
    EXPECT_EQ(U8(text), "");
    filter.SetQuickText(WideString());
    EXPECT_EQ(filter.Root(), nullptr);
}

TEST_F(GameFiltersTest, NamedFiltersReadBackFromTheSettings)
{
    std::vector<MwGameFilter> filters;
    DefaultNamedFilters(2, filters);
    ASSERT_EQ(filters.size(), 6u);
    MwGameFilter custom;
    custom.name = W("Tags & <more>");
    custom.active = true;
    auto root = std::make_unique<MwGameFilterComb>(true);
    root->AddChild(Cond("T:Opening", "~~", "4-4 and more"));
    root->AddChild(Cond("~P", "!=", "Lee"));
    custom.SetRoot(std::move(root));
    filters.push_back(custom);

    WideString path = W(m_folder + "/filters.xml");
    {
        XMLWriter writer(path);
        {
            XMLElement top("filters", writer);
            for (const MwGameFilter& filter : filters)
                WriteNamedFilter(writer, filter, &filter == &filters.back());
        }
        ASSERT_TRUE(writer.Close());
    }
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("<filter name=\"Recent Games\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<cond>DT &gt;= 2006</cond>"), std::string::npos) << text;
    XMLReader reader(path);
    ASSERT_TRUE(reader.NextElement(""));
    size_t i = 0;
    while (reader.NextElement("filters"))
    {
        MwGameFilter read;
        bool menu = false;
        ReadNamedFilter(reader, read, menu);
        ASSERT_LT(i, filters.size());
        EXPECT_TRUE(read.Equals(filters[i])) << U8(filters[i].name);
        EXPECT_EQ(read.name, filters[i].name);
        EXPECT_EQ(read.active, filters[i].active);
        EXPECT_EQ(menu, i + 1 == filters.size());
        ++i;
    }
    EXPECT_EQ(i, filters.size());
}

TEST_F(GameFiltersTest, ATagColumnSortsGamesWithoutTheTagFirst)
{
    const int tag = FindDynamicProperty(W("Opening:"));
    ASSERT_NE(tag, 0);
    std::vector<Node> sorted = m_games;
    std::stable_sort(sorted.begin(), sorted.end(), [tag](Node a, Node b) { return a.CompareByProp(b, tag, true) < 0; });
    std::string order;
    for (Node game : sorted)
        order += GameName(game) + " ";
    EXPECT_EQ(order, "g2 g4 g3 g1 ");
    std::stable_sort(sorted.begin(), sorted.end(), [tag](Node a, Node b) { return a.CompareByProp(b, tag, false) < 0; });
    EXPECT_EQ(GameName(sorted.front()), "g1");
}
