// Games-list, filter and tab commands through the headless games tabs: marking and deleting
// the selected games, player, quick and named filters, matching on the filtered games, and
// adding and closing tabs.
#include <gtest/gtest.h>

#include <algorithm>

#include "CommandScript.h"
#include "commands/GamesListCommands.h"
#include "commands/UserInterface.h"
#include "records/GamesArray.h"
#include "records/Property.h"

namespace {

// Game 0 is Ann against Bob with no mark, game 1 Cid against Ann with CH, game 2 Bob against Cid
// with HO, so Marks() starts out as ".CH". Each player appears in two games.
const char* const ThreeGames = "(;SZ[9]PB[Ann]PW[Bob];B[ee])(;SZ[9]PB[Cid]PW[Ann]CH[1])(;SZ[9]PB[Bob]PW[Cid]HO[1])";

// Run and Checked build a new command on each call, so a toggle or check mark seen across calls
// has to come from state kept outside the command, such as the tab's filter. Tab and Games look up
// the shown tab anew each time and so follow a tab switch.
class GamesListTest : public CommandTest
{
protected:
    HeadlessTab& Tab() { return Ui().HeadlessTabs().Tab(Ui().GetCurrentTab()); }
    GamesArray& Games() { return *Ui().GetCurrentTabGames(); }
    template <typename Cmd, typename... Args>
    bool Run(Args... args)
    {
        Cmd command(&Ui(), args...);
        return Ui().Perform(command);
    }
    template <typename Cmd, typename... Args>
    bool Checked(Args... args)
    {
        Cmd command(&Ui(), args...);
        return Ui().IsChecked(command);
    }
    // "H" for HO, "C" for CH, "." for neither, per game of the list.
    std::string Marks()
    {
        // HO is tested before CH, so a game holding both would read as 'H'.
        std::string marks;
        for (int i = 0; i < Games().Count(); ++i)
        {
            Node root = Games().At(i).Root();
            marks += root.HasProp(Prop::HO) ? 'H' : root.HasProp(Prop::CH) ? 'C' : '.';
        }
        return marks;
    }
};

TEST_F(GamesListTest, MarkingGamesKeepsOneMarkAndToggles)
{
    std::vector<Node> roots = Ui().OpenSgf(ThreeGames);
    InstalledFiles files;
    files.AddFile(roots);
    SelectedGames selection(Games(), {1});
    struct Step
    {
        int property;
        const char* marks;
    };
    // Game 1 starts with CH. HO replaces it, HO again clears it, CH marks it anew and property 0
    // removes the mark whatever it is. The second step also shows that CH went in the first, where
    // the 'H' would have hidden it. Game 2 is not selected and keeps its HO throughout.
    for (const Step& step : {Step{Prop::HO, ".HH"}, Step{Prop::HO, "..H"}, Step{Prop::CH, ".CH"}, Step{0, "..H"}})
    {
        ASSERT_TRUE(Run<MarkGameCmd>(-1, step.property));
        EXPECT_EQ(Marks(), step.marks) << step.property;
    }
    // One game by index.
    ASSERT_TRUE(Run<MarkGameCmd>(0, Prop::CH, false));
    EXPECT_EQ(Marks(), "C.H");
    // The roots were added as the first file, hence index 0.
    EXPECT_TRUE(files.IsModified(0));
}

TEST_F(GamesListTest, DeletingGamesAsksAndSkipsWhatTheTabRefuses)
{
    std::vector<Node> roots = Ui().OpenSgf(ThreeGames);
    SelectedGames selection(Games(), {0, 2});
    Tab().refusedGames = {2};
    Tab().confirmsDelete = true;

    // This command is never performed; it only shows that of the selected games 0 and 2 the
    // refused game 2 is left out.
    DeleteGameCmd command(&Ui());
    std::vector<int> collected;
    command.CollectGames(collected);
    EXPECT_EQ(collected, std::vector<int>({0}));

    // Cancelling makes the command return false with all three games still there. The second run
    // queues no answer and goes through.
    Ui().QueueAnswer(MsgBox::Cancel);
    EXPECT_FALSE(Run<DeleteGameCmd>());
    EXPECT_EQ(Games().Count(), 3);
    EXPECT_EQ(Ui().MessageIds(), std::vector<int>({596}));

    // The shown game goes: the record lets go of it and shows one that is left.
    EXPECT_TRUE(Run<DeleteGameCmd>());
    EXPECT_EQ(Games().Count(), 2);
    EXPECT_EQ(Tab().deletedRoots, std::vector<Node>({roots[0]}));
    // An assertion, because the next line calls Root() on the shown game.
    ASSERT_TRUE(Ui().GetCurrentGame());
    EXPECT_NE(Ui().GetCurrentGame().Root(), roots[0]);
}

TEST_F(GamesListTest, DeleteIsDisabledWithoutAGameTheTabAllows)
{
    Ui().OpenSgf(ThreeGames);
    SelectedGames selection(Games(), {});
    Tab().refusedGames = {0};
    EXPECT_FALSE(Ui().IsEnabled(*std::make_unique<DeleteGameCmd>(&Ui())));
    selection.selected = {1};
    EXPECT_TRUE(Ui().IsEnabled(*std::make_unique<DeleteGameCmd>(&Ui())));
    // Game 1 is still selected and not listed itself, yet -1 among the refused games disables the
    // command.
    Tab().refusedGames = {-1};
    EXPECT_FALSE(Ui().IsEnabled(*std::make_unique<DeleteGameCmd>(&Ui())));
    // By index.
    Tab().refusedGames = {};
    EXPECT_TRUE(Ui().IsEnabled(*std::make_unique<DeleteGameCmd>(&Ui(), 2, false)));
}

TEST_F(GamesListTest, PlayerFiltersToggleAndMatchEitherOrder)
{
    Ui().OpenSgf(ThreeGames);
    const int summaries = Tab().summaryCount;
    ASSERT_TRUE(Run<FilterPlayerCmd>(W("Ann")));
    EXPECT_TRUE(Tab().filterOn);
    EXPECT_TRUE(Checked<FilterPlayerCmd>(W("Ann")));
    EXPECT_FALSE(Checked<FilterPlayerCmd>(W("Bob")));
    EXPECT_GT(Tab().summaryCount, summaries);
    // Another name replaces the filter; the same name again switches it off.
    ASSERT_TRUE(Run<FilterPlayerCmd>(W("Bob")));
    EXPECT_TRUE(Checked<FilterPlayerCmd>(W("Bob")));
    ASSERT_TRUE(Run<FilterPlayerCmd>(W("Bob")));
    EXPECT_FALSE(Tab().filterOn);
    EXPECT_FALSE(Checked<FilterPlayerCmd>(W("Bob")));
    // An empty name only switches the filter off.
    Tab().filterOn = true;
    ASSERT_TRUE(Run<FilterPlayerCmd>(WideString()));
    EXPECT_FALSE(Tab().filterOn);

    ASSERT_TRUE(Run<FilterPlayersCmd>(W("Bob"), W("Ann")));
    EXPECT_EQ(Tab().filter.players, std::vector<WideString>({W("Bob"), W("Ann")}));
    // The filter was set as Bob, Ann; asking for Ann, Bob still finds it checked, while one of the
    // two names alone does not.
    EXPECT_TRUE(Checked<FilterPlayersCmd>(W("Ann"), W("Bob")));
    EXPECT_FALSE(Checked<FilterPlayerCmd>(W("Bob")));
    // The swapped pair counts as the same filter, so it switches off instead of being replaced.
    ASSERT_TRUE(Run<FilterPlayersCmd>(W("Ann"), W("Bob")));
    EXPECT_FALSE(Tab().filterOn);
}

TEST_F(GamesListTest, NamedAndQuickFilters)
{
    HeadlessTab& tab = Tab();
    tab.namedFilters = {HeadlessFilter{W("Ann's games"), {W("Ann")}, {}}, HeadlessFilter{W("Openings"), {}, W("joseki")}};

    ASSERT_TRUE(Run<NamedGameFilterCmd>(1));
    EXPECT_TRUE(tab.filterOn);
    EXPECT_EQ(U8(tab.filter.name), "Openings");
    EXPECT_TRUE(Checked<NamedGameFilterCmd>(1));
    EXPECT_FALSE(Checked<NamedGameFilterCmd>(0));
    // Choosing the same index again switches the filter off, but tab.filter keeps its name, as the
    // checks after the failed index 2 show.
    ASSERT_TRUE(Run<NamedGameFilterCmd>(1));
    EXPECT_FALSE(tab.filterOn);
    // Past the list: false and nothing changes.
    EXPECT_FALSE(Run<NamedGameFilterCmd>(2));
    EXPECT_FALSE(tab.filterOn);
    EXPECT_EQ(U8(tab.filter.name), "Openings");

    ASSERT_TRUE(Run<QuickFilterCmd>(W("Kisei")));
    EXPECT_EQ(U8(tab.filter.quick), "Kisei");

    // Switching the filter on keeps a renamed current filter in the list; forget removes it.
    tab.filter = HeadlessFilter{W("Ann only"), {W("Ann")}, {}};
    ASSERT_TRUE(Run<FilterGamesCmd>(true, false));
    EXPECT_TRUE(Checked<FilterGamesCmd>(true, false));
    // "Ann only" has the same content as entry 0, "Ann's games", so it takes over that entry and
    // the list stays at two.
    ASSERT_EQ(tab.namedFilters.size(), 2u);
    EXPECT_EQ(U8(tab.namedFilters[0].name), "Ann only");
    // No entry filters on Cid, so switching this filter on adds a third; forgetting it brings the
    // list back to two.
    tab.filter = HeadlessFilter{W("Cid"), {W("Cid")}, {}};
    ASSERT_TRUE(Run<FilterGamesCmd>(true, false));
    ASSERT_EQ(tab.namedFilters.size(), 3u);
    ASSERT_TRUE(Run<FilterGamesCmd>(false, true));
    EXPECT_FALSE(tab.filterOn);
    EXPECT_EQ(tab.namedFilters.size(), 2u);
}

TEST_F(GamesListTest, MatchingOnFilteredGamesToggles)
{
    // The toggling below counts on the option being off at the start.
    ASSERT_FALSE(Checked<UseFilteredGamesCmd>());
    ASSERT_TRUE(Run<UseFilteredGamesCmd>());
    EXPECT_TRUE(Tab().matchFilteredOnly);
    EXPECT_TRUE(Checked<UseFilteredGamesCmd>());
    ASSERT_TRUE(Run<UseFilteredGamesCmd>());
    EXPECT_FALSE(Tab().matchFilteredOnly);
}

TEST_F(GamesListTest, AddingAndClosingTabs)
{
    HeadlessGamesTabs& tabs = Ui().HeadlessTabs();
    // The first argument chooses the kind: 1 gives a problems tab, 0 a games tab. The new tab is
    // also shown.
    ASSERT_TRUE(Run<AddTabCmd>(1, W("Tsumego")));
    EXPECT_EQ(Ui().GetCurrentTab(), 1);
    EXPECT_EQ(Ui().GetCurrentTabKind(), TabKind::Problems);
    EXPECT_EQ(U8(tabs.Tab(1).name), "Tsumego");
    ASSERT_TRUE(Run<AddTabCmd>(0, W("More")));
    EXPECT_EQ(Ui().GetCurrentTabKind(), TabKind::Games);

    // Closing the shown tab shows the first plain games tab.
    ASSERT_TRUE(Run<DeleteTabCmd>(2));
    // Tabs 0 and 1 are left. Tab 1 holds problems, so tab 0 is shown although tab 1 was the
    // neighbour of the closed one.
    EXPECT_EQ(tabs.TabCount(), 2);
    EXPECT_EQ(Ui().GetCurrentTab(), 0);

    // A 33rd tab is not added and the shown tab stays.
    while (tabs.TabCount() < HeadlessGamesTabs::MaxTabs)
        tabs.AddTab(TabKind::Games, W("t"));
    // The command still reports success when the limit keeps it from adding a tab, so only the
    // count and the shown tab tell the difference.
    ASSERT_TRUE(Run<AddTabCmd>(0, W("one too many")));
    EXPECT_EQ(tabs.TabCount(), HeadlessGamesTabs::MaxTabs);
    EXPECT_EQ(Ui().GetCurrentTab(), 0);
}

} // namespace
