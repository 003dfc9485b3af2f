// New Game and the save after each computer move: the user interface keeps the file texts of
// the game shown, and a new game whose file has no name is not saved after the computer's
// moves (the save would ask for a file every time), while a named one still is.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "ScriptedPlayers.h"
#include "app/CommandDispatcher.h"
#include "app/CommandIds.h"
#include "app/GameDialogHandlers.h"
#include "foundation/Options.h"
#include "records/GameContest.h"

#include <chrono>
#include <thread>

namespace {

class NewGameSavingTest : public TreeCommandTest
{
protected:
    HeadlessTab& Tab() { return Ui().HeadlessTabs().Tab(Ui().GetCurrentTab()); }

    // A fresh user interface showing a game in collection file 0, where new games go too, with
    // the computer player "Beta" that plays 3-3 points.
    void ShowGameInFile()
    {
        m_ui.reset();
        m_files.reset();
        m_files = std::make_unique<InstalledFiles>();
        Node root = Open("(;GM[1]FF[4]SZ[9];B[ee])");
        m_files->AddFile({root});
        Tab().fileCount = 1;
        Tab().newGamesFile = 0;
        auto players = std::make_unique<NamedListPlayers>();
        players->Add(W("Beta"), {P("cc"), P("gg"), P("cg"), P("gc")});
        Ui().AddPlayerFactory(std::move(players));
    }

    // New Game through the dispatcher: Beta (Black) against Ann, ten minutes each.
    void StartGameAgainstBeta()
    {
        Ui().QueueDialog([](DialogData& data) {
            auto* d = DialogDataAs<NewGameDialogData>(data);
            EXPECT_NE(d, nullptr);
            if (!d)
                return DialogAnswer::Cancel;
            d->playGame = 1;
            d->boardSize = 9;
            d->rulesText = W("Japanese");
            d->komi = 6.5;
            d->blackName = W("Beta");
            d->whiteName = W("Ann");
            d->time = PlayerTime{10, 0, 0};
            d->newFile = 0;
            return DialogAnswer::Ok;
        });
        CommandHandlers handlers;
        EXPECT_TRUE(ExecuteCommand(Ui(), handlers, CommandId::NewGame, false, false));
    }

    // Runs idle steps until the computer's first move is on the board (bounded).
    bool WaitForComputerMove()
    {
        for (int i = 0; i < 4000; ++i) {
            Ui().IdleStep();
            Node current = Ui().GetCurrentGame();
            if (current && current.HasMove())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<InstalledFiles> m_files;
};

TEST_F(NewGameSavingTest, TheFileNameCountsOnlyForAFileWithAPath)
{
    struct Row
    {
        const char16_t* path;
        const char16_t* name;
        const char* expected;  // null: no name given
    };
    const Row rows[] = {
        {u"", u" ", nullptr},                     // no game shown
        {u"", u"", nullptr},                      // a file without a name
        {u"/games/a.sgf", u"a.sgf", "a.sgf"},     // a file read or saved
    };
    HeadlessUserInterface& ui = Ui();
    EXPECT_EQ(ui.GetSelectionField(), nullptr) << "nothing recorded yet";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected ? row.expected : "(none)");
        ui.SetSelectionTexts(WideString(row.path), WideString(row.name));
        const WideString* name = ui.GetSelectionField();
        if (!row.expected) {
            EXPECT_EQ(name, nullptr);
            continue;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(U8(*name), row.expected);
    }
}

TEST_F(NewGameSavingTest, AComputerMoveSavesANamedGameAndNeverAsksForAnUnnamedOne)
{
    struct Row
    {
        const char* what;
        int saveEachMove;
        const char16_t* path;
        const char16_t* name;
        bool savedAfterMove;
    };
    const Row rows[] = {
        {"a named file", 1, u"/games/a.sgf", u"a.sgf", true},
        {"a file without a name", 1, u"", u"", false},
        {"saving after moves switched off", 0, u"/games/a.sgf", u"a.sgf", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetOptionForTest(Opt::SaveEachMove, row.saveEachMove);
        ShowGameInFile();
        // A failed save in the game before stops nothing in the new one.
        Ui().SuspendSaveEachMove();
        Ui().SetSelectionTexts(WideString(row.path), WideString(row.name));
        StartGameAgainstBeta();
        ASSERT_EQ(Tab().newGames.size(), 1u);
        ASSERT_EQ(Ui().Record().Clock().GetState(), GameClock::Running);
        EXPECT_EQ(Ui().SaveEachMoveFailed(), row.saveEachMove && !row.savedAfterMove);
        // The new game itself is saved once as it starts, when saving after moves is on.
        const size_t atStart = Ui().SavedFiles().size();
        EXPECT_EQ(atStart, row.saveEachMove ? 1u : 0u);

        ASSERT_TRUE(WaitForComputerMove());
        EXPECT_EQ(Ui().SavedFiles().size() - atStart, row.savedAfterMove ? 1u : 0u);
        if (row.savedAfterMove) {
            EXPECT_EQ(Ui().SavedFiles().back(), -1) << "the current game's file";
        }
        Ui().Record().StopClock();
        Ui().Record().DeletePlayers();
    }
    EXPECT_TRUE(TakeFailures().empty());
}

} // namespace
