// The player factories the program offers: which kind a chosen name makes, and the kind names
// the play dialogs list.
#include <gtest/gtest.h>

#include "CommandScript.h"
#include "GtpTestEngine.h"
#include "app/PlayerFactories.h"
#include "commands/PlayCommands.h"
#include "foundation/Options.h"

namespace {

class PlayerFactoriesTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        SetEngineEntry(0, W("GNU Go"), W("/usr/games/gnugo"), W("gnugo --mode gtp"));
        AddPlayerFactories(Ui());
    }
};

TEST_F(PlayerFactoriesTest, ANameChoosesItsKind)
{
    const struct
    {
        const char* name;
        int kind;
    } cases[] = {
        {"Modem 2", 2},      {"GNU Go", 3},          {"gnu go", 3},  // engine names in any case
        {"my mirror", 19},   {"LIBRARY games", 20},  {"Nobody", 0},
        {"mivorel L=1", 1},  {"Brackwin", 1},        {"Mirror of Mivorel", 1}, // the engine's factory comes first
        // A program recorded by its engine's own name and version is found by its entry.
        {"GNU Go 3.8", 3},   {"GNU Go v3.8 beta", 0}, {"gnu go V3", 3}, {"GNU Go Champion", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui().FindPlayerKind(W(c.name)), c.kind) << c.name;
}

TEST_F(PlayerFactoriesTest, KindsAreNamedAndOnlyTheEnginesAreOfferedAsCapable)
{
    const struct
    {
        int kind;
        const char* name;  // null: no factory names it
    } cases[] = {{1, "Mivorel"}, {2, "Modem"}, {3, nullptr}, {19, "Mirror"}, {20, "Library"}, {7, nullptr}};
    for (const auto& c : cases)
    {
        WideString name;
        ASSERT_EQ(Ui().GetPlayerKindName(c.kind, false, name), c.name != nullptr) << c.kind;
        if (c.name)
        {
            EXPECT_EQ(U8(name), c.name);
        }
    }
    WideString name;
    EXPECT_FALSE(Ui().GetPlayerKindName(19, true, name));
    EXPECT_FALSE(Ui().GetPlayerKindName(2, true, name));
    ASSERT_TRUE(Ui().GetPlayerKindName(1, true, name));
    EXPECT_EQ(U8(name), "Mivorel");
}

TEST_F(PlayerFactoriesTest, ComputerPlaysWhiteSeatsTheEngineTheGameNamesAsWhite)
{
    GTP_ENGINE_OR_SKIP(GtpTestEngine::GnuGoPath);
    Open("(;SZ[9]PB[Me]PW[GNU Go])");
    ToggleComputerPlayerCmd white(&Ui(), WHITE);
    ASSERT_TRUE(Ui().Perform(white));
    EXPECT_EQ(Ui().Record().GetPlayerType(WHITE), 3);
    EXPECT_FALSE(Ui().Record().HasPlayer(BLACK));
    Ui().Record().DeletePlayers();
}

} // namespace
