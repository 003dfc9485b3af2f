// When the progress window is updated, what its second line says, and cancelling.
#include "LibraryTestSupport.h"

namespace {

// The values of filesDone (or gamesDone) at which Update changed the window.
std::vector<int> UpdatesWhileCounting(int filesTotal, int gamesTotal, bool countGames, int upTo)
{
    // An update is noticed by the growth of texts2, to which a repaint adds the second line only
    // if it differs from the last one kept. A repaint that leaves the text as it was is therefore
    // not counted.
    RecordingProgress dialog;
    dialog.filesTotal = filesTotal;
    dialog.gamesTotal = gamesTotal;
    std::vector<int> shown;
    for (int i = 1; i <= upTo; ++i)
    {
        (countGames ? dialog.gamesDone : dialog.filesDone) = i;
        size_t before = dialog.texts2.size();
        dialog.Update();
        if (dialog.texts2.size() != before)
            shown.push_back(i);
    }
    return shown;
}

} // namespace

TEST(ProgressTest, UpdatesComeAtFileAndGameSteps)
{
    std::vector<int> files = UpdatesWhileCounting(250, 0, false, 250);
    EXPECT_EQ(files.size(), 125u) << "every second file of 250";
    EXPECT_EQ(files.front(), 2);
    EXPECT_EQ(files.back(), 250);
    std::vector<int> games = UpdatesWhileCounting(3, 5000, true, 5000);
    EXPECT_EQ(games.size(), 100u) << "every 50th game of 5,000";
    EXPECT_EQ(games.front(), 50);
    // With no total for the games, the window changes at every 100th game.
    EXPECT_EQ(UpdatesWhileCounting(99, 0, true, 250), (std::vector<int>{100, 200}));
}

TEST(ProgressTest, SummaryLineCountsFilesGamesAndDuplicates)
{
    struct Case
    {
        int filesTotal, filesDone, gamesTotal, gamesDone, duplicates;
        const char* text;
    };
    // The rows cover the parts that may drop out: a total of 0 leaves the bare count, a single
    // file is not mentioned, and one game alone gives an empty line.
    const Case cases[] = {
        {10, 3, 400, 120, 0, "3 / 10 files,  120 / 400 games"},
        {1, 1, 0, 57, 0, "57 games"},
        {0, 0, 0, 1, 0, ""},
        {0, 2, 0, 0, 1, "2 files (1 duplicate games)"},
    };
    for (const Case& c : cases)
    {
        RecordingProgress dialog;
        dialog.filesTotal = c.filesTotal;
        dialog.filesDone = c.filesDone;
        dialog.gamesTotal = c.gamesTotal;
        dialog.gamesDone = c.gamesDone;
        dialog.duplicates = c.duplicates;
        EXPECT_EQ(U8(dialog.SummaryText()), c.text);
    }
}

TEST(ProgressTest, BarIsTruncatedAndCancelIsAnsweredOnlyWhileShown)
{
    RecordingProgress dialog;
    // 1 of 3 is 33.3 percent and is cut to 33. A total of 0 must give 0 percent instead of a
    // division by zero.
    dialog.SetProgress(1, 3, 0);
    EXPECT_EQ(dialog.GetPercent(), 33);
    dialog.SetProgress(5, 0, 7);
    EXPECT_EQ(dialog.GetPercent(), 0);
    dialog.RequestCancel();
    EXPECT_TRUE(dialog.PollCancel());
    dialog.Close();
    // The request has not been reset at this point, so the answer is false because the window is
    // closed.
    EXPECT_FALSE(dialog.PollCancel());
    dialog.Show();
    dialog.ResetCancel();
    EXPECT_FALSE(dialog.PollCancel());
}
