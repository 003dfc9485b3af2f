// Find commands: finding by text and by property, find again, the scope commands, find all
// into the matching tab and the diagram finds.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "OptionTabsFake.h"
#include "board/Point.h"
#include "commands/FindCommands.h"
#include "commands/MarkupCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"

namespace {

// Comments on the main line at moves 1 and 3 and in a variation at move 2; a triangle at
// move 4. Path texts: 0+1 move 1, 0+1#2 the variation's move.
const char* Commented = "(;SZ[9];B[aa]C[a ko fight](;W[ba];B[ca]C[another Ko];W[da]TR[ee])(;W[ea]C[ko again]))";

FindSettings TextFind(const char16_t* text)
{
    FindSettings settings;
    settings.propertyNumber = FindSettings::FindText;
    settings.text = WideString(text);
    return settings;
}

FindSettings PropertyFind(int number)
{
    FindSettings settings;
    settings.propertyNumber = number;
    return settings;
}

SearchScope WholeTree()
{
    SearchScope scope;
    scope.allGames = 0;
    return scope;
}

class FindTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        SetOptionForTest(Opt::FindAllGames, 0);
        SetOptionForTest(Opt::FindOnMainLine, 0);
        SetOptionForTest(Opt::FindInVariations, 0);
        SetOptionForTest(Opt::FindBranchFirst, 0);
        SetOptionForTest(Opt::FindInRange, 0);
        SetOptionForTest(Opt::FindWhereIsMain, 1);
    }

    HeadlessUserInterface& TabUi()
    {
        if (!m_ui)
            m_ui = std::make_unique<HeadlessUserInterface>(&tabs);
        return *m_ui;
    }

    std::string Path()
    {
        WideString text;
        Ui().GetCurrentGame().GetPathText(text);
        return U8(text);
    }

    bool Perform(Command&& command) { return Ui().Perform(command); }

    DisplayTabs tabs;
};

TEST_F(FindTest, FindTextThenNextAndPrevious)
{
    const std::string before = RunScriptOn(Ui(), Commented, {}).sgf;
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"ko"), WholeTree())));
    EXPECT_EQ(Path(), "0+1");
    // After a find the mouse plays for the side to move.
    EXPECT_EQ(Ui().GetMouseMode(), MouseMode::PlayWhite);
    // Case-insensitive by default: "Ko" matches.
    ASSERT_TRUE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Path(), "0+3");
    ASSERT_TRUE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Path(), "0+1#2");
    ASSERT_TRUE(Perform(FindAgainCmd(&Ui(), true)));
    EXPECT_EQ(Path(), "0+3");
    EXPECT_TRUE(Ui().Beeps().empty());
    // The search and its scope are kept in the options.
    EXPECT_EQ(GetOption(Opt::FindPropID), FindSettings::FindText);
    EXPECT_EQ(U8(GetStringOption(Opt::FindString)), "ko");
    EXPECT_EQ(Ui().SavedSgf(), before);
}

// A find for blunders goes to the move after which the stored evaluation jumps.
TEST_F(FindTest, FindBlundersGoesToTheJump)
{
    Ui().OpenSgf("(;SZ[19];B[ba]V[0];W[ca];B[da]V[0];W[ea];B[fa]V[0];W[ga];B[ha]V[0];W[ia];B[ja]V[5];W[ka]"
                 ";B[la]V[5])");
    ASSERT_TRUE(Perform(FindCmd(&Ui(), PropertyFind(FindSettings::FindBlunders), WholeTree())));
    EXPECT_EQ(Path(), "0+7");
    EXPECT_TRUE(Ui().Beeps().empty());
    // The only jump: Find Next beeps and stays.
    Perform(FindAgainCmd(&Ui(), false));
    EXPECT_EQ(Path(), "0+7");
    EXPECT_FALSE(Ui().Beeps().empty());
}

// Finds by text and by property decide where the marks of a script land.
TEST_F(FindTest, ScriptOfFindsAndMarks)
{
    auto mark = [](const char* p, int property) {
        const int point = MakePoint(p[0] - 'a' + 1, p[1] - 'a' + 1);
        return Step<MarkPointCmd>(point, point, true, false, false, false, false, property);
    };
    CommandMaker label = [](UserInterface& ui) -> std::unique_ptr<Command> {
        return std::make_unique<TextLabelCmd>(&ui, MakePoint(4, 4), ui.GetCurrentGame(), WideString(u"A"));
    };
    ScriptResult result = RunScriptOn(Ui(), Commented,
                                      {Step<FindCmd>(TextFind(u"ko"), WholeTree()), mark("cc", Prop::TR),
                                       Step<FindAgainCmd>(false), label, Step<OptionOnOffCmd<194>>(false, false),
                                       Step<FindCmd>(PropertyFind(Prop::TR), WholeTree()), mark("ff", Prop::SQ),
                                       Step<FindAgainCmd>(false), mark("gg", Prop::CR)});
    EXPECT_EQ(result.performed, std::vector<bool>(9, true));
    EXPECT_EQ(result.sgf, DataFile("find_and_mark.sgf"));
}

TEST_F(FindTest, NothingFoundBeepsAndStays)
{
    Ui().OpenSgf(Commented);
    FindSettings cased = TextFind(u"Ko");
    cased.caseSensitive = 1;
    ASSERT_TRUE(Perform(FindCmd(&Ui(), cased, WholeTree())));
    EXPECT_EQ(Path(), "0+3");
    EXPECT_FALSE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Path(), "0+3");

    // A property no node holds, and an empty text: a beep, nowhere to go.
    const struct
    {
        FindSettings settings;
        const char* what;
    } misses[] = {{PropertyFind(Prop::SQ), "SQ"}, {TextFind(u"ladder"), "ladder"}, {TextFind(u""), "empty"}};
    for (const auto& miss : misses)
    {
        Ui().ClearMessages();
        const size_t beeps = Ui().Beeps().size();
        EXPECT_FALSE(Perform(FindCmd(&Ui(), miss.settings, WholeTree()))) << miss.what;
        EXPECT_EQ(Ui().Beeps().size(), beeps + 1) << miss.what;
        EXPECT_EQ(Path(), "0+3") << miss.what;
        EXPECT_FALSE(Perform(FindAgainCmd(&Ui(), false))) << miss.what;
        EXPECT_EQ(Path(), "0+3") << miss.what;
    }
    EXPECT_TRUE(TakeFailures().empty());
}

TEST_F(FindTest, FindNextWithoutASearchBeeps)
{
    Ui().OpenSgf(Commented);
    EXPECT_FALSE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Ui().Beeps(), std::vector<int>{0});
    EXPECT_EQ(Path(), "0");
}

TEST_F(FindTest, FindByPropertyAndGoToTargets)
{
    Ui().OpenSgf(Commented);
    ASSERT_TRUE(Perform(FindCmd(&Ui(), PropertyFind(Prop::TR), WholeTree())));
    EXPECT_EQ(Path(), "0+4");
    // A number is a move to go to, once; the search stays the triangle search.
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"2"), WholeTree())));
    EXPECT_EQ(Path(), "0+2");
    ASSERT_TRUE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Path(), "0+4");
    // A node path text goes to that node.
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"0+1#2"), WholeTree())));
    EXPECT_EQ(Path(), "0+1#2");
}

// A game of 102 moves (on every other row, so nothing is captured) with the same comment at
// moves 50 and 101.
std::string LongGame()
{
    std::string sgf = "(;SZ[19]";
    for (int i = 1; i <= 102; ++i)
    {
        const int p = i - 1;
        sgf += i % 2 ? ";B[" : ";W[";
        sgf += static_cast<char>('a' + p % 19);
        sgf += static_cast<char>('a' + 2 * (p / 19));
        sgf += "]";
        if (i == 50 || i == 101)
            sgf += "C[mark]";
    }
    return sgf + ")";
}

TEST_F(FindTest, MoveRangeAndLines)
{
    Ui().OpenSgf(LongGame());
    SearchScope range = WholeTree();
    range.moveRangeOn = 1;
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"mark"), range)));
    EXPECT_EQ(Ui().Record().MovesFromRoot(), 50);
    // Move 101 lies outside 1 to 100.
    EXPECT_FALSE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Ui().Record().MovesFromRoot(), 50);
    SetOption(Opt::FindInRange, 0);
    ASSERT_TRUE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Ui().Record().MovesFromRoot(), 101);

    Ui().OpenSgf(Commented);
    SearchScope variations = WholeTree();
    variations.variationsOnly = 1;
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"ko"), variations)));
    EXPECT_EQ(Path(), "0+1#2");
    SearchScope mainLine = WholeTree();
    mainLine.mainLineOnly = 1;
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"ko"), mainLine)));
    EXPECT_EQ(Path(), "0+1");
}

TEST_F(FindTest, ScopeCommandsAndWhereToSearch)
{
    FindOnMainLineCmd mainLine(&Ui());
    FindInVariationsCmd variations(&Ui());
    FindInWholeTreeCmd whole(&Ui());
    FindWhereCmd where(&Ui());
    auto checks = [&] {
        return std::vector<bool>{Ui().IsChecked(mainLine), Ui().IsChecked(variations), Ui().IsChecked(whole),
                                 Ui().IsChecked(where)};
    };
    using Checks = std::vector<bool>;
    EXPECT_EQ(checks(), Checks({false, false, true, false}));

    ASSERT_TRUE(Ui().Perform(variations));
    EXPECT_EQ(checks(), Checks({false, true, false, true}));
    EXPECT_EQ(GetOption(Opt::FindWhereIsMain), 0);
    EXPECT_EQ(StoredOption("FindInVariations"), 1);
    // "Where to Search" alternates between the whole tree and the scope chosen last.
    ASSERT_TRUE(Ui().Perform(where));
    EXPECT_EQ(checks(), Checks({false, false, true, false}));
    ASSERT_TRUE(Ui().Perform(where));
    EXPECT_EQ(checks(), Checks({false, true, false, true}));
    ASSERT_TRUE(Ui().Perform(mainLine));
    EXPECT_EQ(checks(), Checks({true, false, false, true}));
    ASSERT_TRUE(Ui().Perform(where));
    ASSERT_TRUE(Ui().Perform(where));
    EXPECT_EQ(checks(), Checks({true, false, false, true}));
    EXPECT_EQ(StoredOption("FindOnMainLine"), 1);
    EXPECT_EQ(StoredOption("FindWhereIsMain"), 1);
}

TEST_F(FindTest, FindInAllGames)
{
    FindAllGamesCmd allGames(&Ui());
    Ui().OpenSgf("(;SZ[9];B[aa])");
    EXPECT_FALSE(Ui().IsEnabled(allGames));
    SetOption(Opt::FindAllGames, 1);
    EXPECT_FALSE(Ui().IsChecked(allGames));

    Ui().OpenSgf("(;SZ[9];B[aa]C[x])(;SZ[9];B[bb]C[x])");
    ASSERT_TRUE(Ui().IsEnabled(allGames));
    EXPECT_TRUE(Ui().IsChecked(allGames));
    ASSERT_TRUE(Ui().Perform(allGames));
    EXPECT_EQ(GetOption(Opt::FindAllGames), 0);
    EXPECT_FALSE(Ui().IsChecked(allGames));

    // Without all games a find stays in its game; with it, it goes on into the next.
    const int game = Ui().Record().GetGameIndex();
    SearchScope scope = WholeTree();
    ASSERT_TRUE(Perform(FindCmd(&Ui(), TextFind(u"x"), scope)));
    EXPECT_FALSE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Ui().Record().GetGameIndex(), game);
    ASSERT_TRUE(Ui().Perform(allGames));
    ASSERT_TRUE(Perform(FindAgainCmd(&Ui(), false)));
    EXPECT_EQ(Ui().Record().GetGameIndex(), game + 1);
}

TEST_F(FindTest, FindAllCollectsIntoTheMatchingTab)
{
    const int matching = tabs.AddTab(TabKind::Matching, WideString(u"Matching"));
    TabUi().OpenSgf("(;SZ[9]C[x];B[aa](;W[bb]C[y])(;W[cc]C[x]))(;SZ[9];B[dd]C[x])");
    FindAllCmd all(&TabUi());
    // No search yet: nothing to collect.
    EXPECT_FALSE(TabUi().Perform(all));

    FindCmd find(&TabUi(), TextFind(u"x"), WholeTree());
    ASSERT_TRUE(TabUi().Perform(find));
    tabs.matches.clear();
    ASSERT_TRUE(TabUi().Perform(all));
    std::vector<std::string> found;
    for (const DisplayTabs::Match& m : tabs.matches)
    {
        WideString path;
        m.node.GetPathText(path);
        found.push_back(std::to_string(m.tab) + ":" + std::to_string(m.game) + ":" + U8(path));
    }
    const std::string t = std::to_string(matching);
    EXPECT_EQ(found, std::vector<std::string>({t + ":0:0", t + ":0:0+1#2"}));

    // All games, variations only: nothing is taken away from the tab first.
    SetOption(Opt::FindAllGames, 1);
    SetOption(Opt::FindInVariations, 1);
    ASSERT_TRUE(TabUi().Perform(all));
    ASSERT_EQ(tabs.matches.size(), 3u);
    EXPECT_EQ(tabs.matches[2].game, 0);
    SetOption(Opt::FindInVariations, 0);
    tabs.matches.clear();
    ASSERT_TRUE(TabUi().Perform(all));
    ASSERT_EQ(tabs.matches.size(), 3u);
    EXPECT_EQ(tabs.matches[2].game, 1);

    // The ko-point finder only marks the board: nothing is collected.
    tabs.matches.clear();
    FindCmd koPoints(&TabUi(), PropertyFind(FindSettings::FindKoPoints), WholeTree());
    TabUi().Perform(koPoints);
    EXPECT_TRUE(TabUi().Perform(all));
    EXPECT_TRUE(tabs.matches.empty());
}

TEST_F(FindTest, FindDiagrams)
{
    Ui().OpenSgf("(;SZ[9]FG[];B[aa](;W[bb]FG[1:one];B[cc]FG[])(;W[dd];B[ee]FG[1:two]))(;SZ[9];B[ff]FG[])");
    FindDiagramCmd next(&Ui(), false);
    FindDiagramCmd previous(&Ui(), true);
    // Variations first: the alternative line's diagram comes before the main move's
    // continuation.
    ASSERT_TRUE(Ui().Perform(next));
    EXPECT_EQ(Path(), "0+2");
    ASSERT_TRUE(Ui().Perform(next));
    EXPECT_EQ(Path(), "0+1#2+1");
    ASSERT_TRUE(Ui().Perform(next));
    EXPECT_EQ(Path(), "0+3");
    // Without all games the walk comes round to the start of this game.
    ASSERT_TRUE(Ui().Perform(next));
    EXPECT_EQ(Path(), "0");
    ASSERT_TRUE(Ui().Perform(previous));
    EXPECT_EQ(Path(), "0+3");
    ASSERT_TRUE(Ui().Perform(previous));
    EXPECT_EQ(Path(), "0+1#2+1");

    SetOption(Opt::FindAllGames, 1);
    ASSERT_TRUE(Ui().Perform(next));
    ASSERT_TRUE(Ui().Perform(next));
    EXPECT_EQ(Ui().Record().GetGameIndex(), 1);
    EXPECT_EQ(Path(), "0+1");

    Ui().OpenSgf("(;SZ[9];B[aa])");
    SetOption(Opt::FindAllGames, 0);
    EXPECT_FALSE(Ui().Perform(next));
    EXPECT_EQ(Ui().Beeps(), std::vector<int>{0});
    EXPECT_EQ(Path(), "0");
}

TEST_F(FindTest, FlagsNamesAndChecks)
{
    struct Case
    {
        std::unique_ptr<Command> command;
        uint32_t flags;
        bool keepsAutoMode;
        const char* name;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<FindCmd>(&Ui(), TextFind(u"x"), WholeTree()), 8, true, "FindCmd"});
    cases.push_back({std::make_unique<FindAgainCmd>(&Ui(), false), 8, true, "FindAgainCmd"});
    cases.push_back({std::make_unique<FindAllCmd>(&Ui()), 8, false, "FindAllCmd"});
    cases.push_back({std::make_unique<FindOnMainLineCmd>(&Ui()), 8, true, "FindOnMainLineCmd"});
    cases.push_back({std::make_unique<FindInVariationsCmd>(&Ui()), 8, true, "FindInVariationsCmd"});
    cases.push_back({std::make_unique<FindInWholeTreeCmd>(&Ui()), 8, true, "FindInWholeTreeCmd"});
    cases.push_back({std::make_unique<FindWhereCmd>(&Ui()), 8, true, "FindWhereCmd"});
    cases.push_back({std::make_unique<FindAllGamesCmd>(&Ui()), 8, true, "FindAllGamesCmd"});
    cases.push_back({std::make_unique<FindDiagramCmd>(&Ui(), false), 0, false, "FindDiagramCmd"});
    for (Case& c : cases)
        ExpectCommandBasics(*c.command, c.flags, c.keepsAutoMode, c.name);
    // With no game shown: the find commands run (and find nothing), the diagram find does not,
    // and "Find in All Games" needs two games.
    for (Case& c : cases)
    {
        const bool enabled = c.flags == 8 && std::string(c.name) != "FindAllGamesCmd";
        EXPECT_EQ(Ui().IsEnabled(*c.command), enabled) << c.name;
    }
    EXPECT_FALSE(Ui().Perform(*cases[0].command));
    EXPECT_TRUE(TakeFailures().empty());
}

TEST(ScopeAcceptsTest, LinesAndRange)
{
    SearchScope scope;
    EXPECT_TRUE(ScopeAccepts(scope, false, 500));
    scope.mainLineOnly = 1;
    EXPECT_FALSE(ScopeAccepts(scope, false, 5));
    EXPECT_TRUE(ScopeAccepts(scope, true, 5));
    scope = SearchScope();
    scope.variationsOnly = 1;
    EXPECT_FALSE(ScopeAccepts(scope, true, 5));
    scope = SearchScope();
    scope.moveRangeOn = 1;
    EXPECT_TRUE(ScopeAccepts(scope, true, 1));
    EXPECT_TRUE(ScopeAccepts(scope, false, 100));
    EXPECT_FALSE(ScopeAccepts(scope, true, 101));
    EXPECT_FALSE(ScopeAccepts(scope, true, 0));
}

} // namespace
