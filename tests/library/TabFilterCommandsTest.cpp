// The games-list commands on the library's tabs: player, named and quick filters filter the
// tab's games, matching on the filtered games goes to the tab's game group, and tabs are
// added up to the collection's limit.
#include "LibraryTestSupport.h"

#include "commands/GamesListCommands.h"
#include "library/GameFilters.h"
#include "library/GamesTab.h"

namespace {

// Gives each test one games tab with three games: Ann against Bob, Cid against Ann, and Bob
// against Cid, the last with the event Kisei. Every player is in two games and every pair meets
// once, which is where the expected counts of 2 and 1 come from.
class TabFilterCommandsTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_tabUi.get(), W("Games"), false));
        m_tabUi->SwitchGamesTab(0);
        m_roots = m_tabUi->OpenSgf("(;SZ[9]PB[Ann]PW[Bob])(;SZ[9]PB[Cid]PW[Ann])(;SZ[9]PB[Bob]PW[Cid]EV[Kisei])");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the interface was made on the tab collection,
        // and the collection on the file array, which the base class releases last.
        m_tabUi.reset();
        m_tabs.reset();
        LibraryTest::TearDown();
    }
    // Builds the command on the tab's interface and performs it; the result tells whether it was
    // carried out. Checked builds the command the same way but asks only whether it would show as
    // checked.
    template <typename Cmd, typename... Args>
    bool Run(Args... args)
    {
        Cmd command(m_tabUi.get(), args...);
        return m_tabUi->Perform(command);
    }
    template <typename Cmd, typename... Args>
    bool Checked(Args... args)
    {
        Cmd command(m_tabUi.get(), args...);
        return m_tabUi->IsChecked(command);
    }
    GamesTab& Tab() { return *m_tabs->Tab(0); }
    int Shown() { return Tab().Games().Games().ShownCount(); }

    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    std::vector<Node> m_roots;
};

TEST_F(TabFilterCommandsTest, PlayerFiltersFilterTheTabsGames)
{
    ASSERT_EQ(Shown(), 3);
    ASSERT_TRUE(Run<FilterPlayerCmd>(W("Ann")));
    EXPECT_EQ(Shown(), 2);
    // The cast also gives null if the root is missing or is another sort of node, so this shows
    // that a player filter is a single condition.
    auto* condition = dynamic_cast<const MwGameFilterCond*>(Tab().CurrentFilter().Root());
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->property, FilterProp::EitherPlayer);
    EXPECT_EQ(condition->op, FilterOp::Equals);
    EXPECT_TRUE(Checked<FilterPlayerCmd>(W("Ann")));

    ASSERT_TRUE(Run<FilterPlayersCmd>(W("Bob"), W("Ann")));
    EXPECT_EQ(Shown(), 1);
    // The order of the two names does not matter: the filter set with Bob and Ann is checked for
    // Ann and Bob, and giving the pair in that order turns it off again.
    EXPECT_TRUE(Checked<FilterPlayersCmd>(W("Ann"), W("Bob")));
    EXPECT_FALSE(Checked<FilterPlayerCmd>(W("Ann")));
    ASSERT_TRUE(Run<FilterPlayersCmd>(W("Ann"), W("Bob")));
    EXPECT_FALSE(Tab().CurrentFilter().active);
    EXPECT_EQ(Shown(), 3);

    ASSERT_TRUE(Run<QuickFilterCmd>(W("Kisei")));
    // Passing true switches the filter on and does not toggle it, so the quick filter that is
    // already active stays and shows one game.
    ASSERT_TRUE(Run<FilterGamesCmd>(true, false));
    EXPECT_EQ(Shown(), 1);
}

// The quick-filter box shows the tab's filter text, which says what filters: a player filter
// is "(custom filter)" while it is on and nothing once it is off, also after a restart; a
// quick-search text stays while the filter is off, for the filter button to use.
TEST_F(TabFilterCommandsTest, TheQuickFilterBoxSaysWhatFilters)
{
    const auto boxText = [](GamesTab& tab) {
        WideString text;
        tab.CurrentFilter().DisplayText(text);
        return U8(text);
    };
    // Writes the settings and reads them into a new collection and interface, so the text returned
    // can come only from what was saved. The file array is shared with the running tab.
    const auto afterRestart = [&] {
        const WideString path = W(m_folder + "/Settings.xml");
        EXPECT_TRUE(WriteSettingsFile(path, *m_tabs, *m_tabUi));
        GameTabCollection tabs(*m_files);
        HeadlessUserInterface ui(tabs);
        EXPECT_TRUE(ReadSettingsFile(path, tabs, ui));
        return boxText(*tabs.Tab(0));
    };
    ASSERT_TRUE(Run<FilterPlayerCmd>(W("Ann")));
    EXPECT_EQ(boxText(Tab()), "(custom filter)");
    EXPECT_EQ(afterRestart(), "(custom filter)");
    // Turning the filter off shows all games but keeps its condition, which is why switching it on
    // below brings back the two games of Ann.
    ASSERT_TRUE(Run<FilterGamesCmd>(false, false));
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(boxText(Tab()), "");
    EXPECT_EQ(afterRestart(), "");
    ASSERT_TRUE(Run<FilterGamesCmd>(true, false));
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(boxText(Tab()), "(custom filter)") << "the filter button brings the filter back";

    ASSERT_TRUE(Run<QuickFilterCmd>(W("Kisei")));
    ASSERT_TRUE(Run<FilterGamesCmd>(false, false));
    EXPECT_EQ(boxText(Tab()), "Kisei");
    EXPECT_EQ(afterRestart(), "Kisei");
}

TEST_F(TabFilterCommandsTest, NamedFiltersAndMatchingOnFilteredGames)
{
    MwGameFilter cid;
    cid.name = W("Cid");
    cid.SetRoot(std::make_unique<MwGameFilterCond>(FilterProp::EitherPlayer, FilterOp::Equals, W("Cid")));
    Tab().NamedFilters().push_back(cid);

    // The list holds one filter, so index 1 is out of range and the command must fail without
    // filtering anything.
    EXPECT_FALSE(Run<NamedGameFilterCmd>(1));
    ASSERT_TRUE(Run<NamedGameFilterCmd>(0));
    EXPECT_EQ(Shown(), 2);
    EXPECT_TRUE(Checked<NamedGameFilterCmd>(0));
    // Running the same named filter a second time turns it off.
    ASSERT_TRUE(Run<NamedGameFilterCmd>(0));
    EXPECT_EQ(Shown(), 3);
    EXPECT_FALSE(Checked<NamedGameFilterCmd>(0));

    ASSERT_TRUE(Run<UseFilteredGamesCmd>());
    EXPECT_TRUE(Tab().Games().MatchesFilteredOnly());
    EXPECT_TRUE(Checked<UseFilteredGamesCmd>());
}

TEST_F(TabFilterCommandsTest, TabsAreAddedUpToTheLimit)
{
    // The kind of tab is given by number, and 1 makes a problems tab. The new tab becomes the
    // current one, and deleting it leads back to tab 0.
    ASSERT_TRUE(Run<AddTabCmd>(1, W("Tsumego")));
    EXPECT_EQ(m_tabUi->GetCurrentTab(), 1);
    EXPECT_EQ(m_tabs->TabKind(1), TabKind::Problems);
    EXPECT_EQ(U8(m_tabs->Tab(1)->GetName()), "Tsumego");
    ASSERT_TRUE(Run<DeleteTabCmd>(1));
    EXPECT_EQ(m_tabs->TabCount(), 1);
    EXPECT_EQ(m_tabUi->GetCurrentTab(), 0);

    while (m_tabs->TabCount() < GameTabCollection::MaxTabs)
        m_tabs->AddGamesTab(m_tabUi.get());
    // At the limit the command still reports success, but the number of tabs and the current tab
    // must stay as they were.
    ASSERT_TRUE(Run<AddTabCmd>(0, W("one too many")));
    EXPECT_EQ(m_tabs->TabCount(), GameTabCollection::MaxTabs);
    EXPECT_EQ(m_tabUi->GetCurrentTab(), 0);
}

} // namespace
