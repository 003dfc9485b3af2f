// The record's sync guard and the option switches of the command unit.
#include "LibraryTestSupport.h"

#include "library/OptionSwitches.h"
#include "records/GameRecord.h"

namespace {

class UtilitiesTest : public LibraryTest
{
};

} // namespace

TEST_F(UtilitiesTest, SyncGuardRestoresTheFlagsAndCatchesUpOnce)
{
    Open("(;SZ[9];B[aa];W[bb];B[cc])");
    GameRecord& record = Ui().Record();
    GoTo("0+1");
    Node target = At("0+3");
    {
        GameRecordSyncGuard guard(record, false, true);
        EXPECT_FALSE(record.IsTracking());
        EXPECT_TRUE(record.IsArraySync());
        record.GoToNode(target, false, -1);
        EXPECT_EQ(record.Games().At(0), At("0+1")) << "the games list does not follow meanwhile";
    }
    EXPECT_TRUE(record.IsTracking());
    EXPECT_EQ(record.Games().At(0), target) << "caught up once at the end";
    {
        GameRecordSyncGuard guard(record, true, false);
        EXPECT_TRUE(record.IsTracking());
        EXPECT_FALSE(record.IsArraySync());
    }
    EXPECT_TRUE(record.IsArraySync());
}

TEST_F(UtilitiesTest, OptionSwitchesAndGuessCounters)
{
    struct Case
    {
        int option;
        bool (*test)();
    };
    const Case cases[] = {
        {Opt::ShowCaption, IsShowCaptionOn},       {Opt::FindAllGames, IsFindAllGamesOn},
        {Opt::LibFollowUpMoves, IsLibFollowUpMovesOn}, {Opt::LibSortByContext, IsLibSortByContextOn},
        {Opt::ShowCapture, IsShowCaptureOn},       {Opt::RandomChoice, IsRandomChoiceOn},
    };
    for (const Case& c : cases)
    {
        SetOptionForTest(c.option, 0);
        EXPECT_FALSE(c.test()) << c.option;
        SetOption(c.option, 2);
        EXPECT_TRUE(c.test()) << c.option;
    }
    SetOptionForTest(Opt::GuessRight, 4);
    SetOptionForTest(Opt::GuessSoon, 0);
    IncrementGuessRight();
    IncrementGuessSoon();
    EXPECT_EQ(GetOption(Opt::GuessRight), 5);
    EXPECT_EQ(GetOption(Opt::GuessSoon), 1);
}
