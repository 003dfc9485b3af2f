// A new game in the library's games tab: it goes into the collection file of the game shown,
// or with a separate file asked for, into a new file of the tab.
#include "LibraryTestSupport.h"

#include "commands/PlayCommands.h"
#include "library/GamesTab.h"
#include "library/PlayerArray.h"
#include "foundation/Clock.h"

#include <string>

namespace {

class NewGameInTabTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        SetOptionForTest(Opt::SaveEachMove, 0);
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_tabUi.get(), W("Games"), false));
        ASSERT_TRUE(m_tabUi->SwitchGamesTab(0));
    }
    void TearDown() override
    {
        m_tabUi.reset();
        m_tabs.reset();
        LibraryTest::TearDown();
    }

    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
};

TEST_F(NewGameInTabTest, ANewGameGoesIntoTheShownGamesFileOrAFileOfItsOwn)
{
    GamesTab& tab = *m_tabs->Tab(0);
    const int club = tab.Files().OpenFile(WriteFile("club.sgf", "(;GM[1]FF[4]SZ[19]PB[Ann];B[pd])"), true, nullptr, true);
    ASSERT_GE(club, 0);
    GamesArray& games = tab.Games().Games();
    ASSERT_EQ(games.Count(), 1);
    m_tabUi->Record().GoToNode(games.At(0).FirstChild(), false, -1);

    for (bool separate : {false, true})
    {
        SCOPED_TRACE(separate ? "separate file" : "the shown game's file");
        NewGameCmd newGame(m_tabUi.get(), GameSettings(9, 0, 6.5, 0), W("Ann"), W("Bob"), PlayerTime{}, PlayerTime{},
                           WideString(), false, true, separate);
        ASSERT_TRUE(m_tabUi->Perform(newGame));
        Node root = m_tabUi->GetCurrentGame();
        ASSERT_TRUE(root && root.IsRoot());
        int size = 0;
        EXPECT_TRUE(root.QueryIntProp(Prop::SZ, size) && size == 9);
        EXPECT_EQ(m_files->IndexOfGame(root) == club, !separate);
        EXPECT_EQ(tab.Files().Count(), separate ? 2 : 1);
        EXPECT_EQ(games.Count(), separate ? 3 : 2);
        EXPECT_GE(games.FindGame(root, true, -1), 0);
    }
    EXPECT_TRUE(m_files->IsModified(club));
    EXPECT_TRUE(TakeFailures().empty());
}

// A game started against a player is dated today, and the players list counts it under this
// year at once, not only once the file is read again.
TEST_F(NewGameInTabTest, APlayedGameCountsUnderThisYearInThePlayersList)
{
    GamesTab& tab = *m_tabs->Tab(0);
    NewGameCmd newGame(m_tabUi.get(), GameSettings(9, 0, 6.5, 0), W("Ann"), W("Bob"), PlayerTime{}, PlayerTime{},
                       WideString(), false, false, true);
    ASSERT_TRUE(m_tabUi->Perform(newGame));
    m_tabUi->Record().StopClock();
    WideString today;
    GetTodayText(today);
    const int year = std::stoi(U8(today).substr(0, 4));
    PlayerArray& players = tab.Games().Players();
    for (const char* name : {"Ann", "Bob"}) {
        const int position = players.FindPlayer(W(name));
        ASSERT_GE(position, 0) << name;
        EXPECT_EQ(players.Record(position).ColumnValue(180), year) << name;
    }
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
