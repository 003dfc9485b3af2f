// Reading one collection of many small games into the main window's games tab: the progress
// window takes input from its first counts on, its second line counts the games as they are
// read, its bar shows the part of the file read, and a click on its Cancel, sent through the X server, stops the reading at the next
// round of message processing; the games read so far fill the tab and the main window takes
// input again.

#include "ProgressWindowInput.h"
#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "dialogs/FileProgressDialog.h"
#include "foundation/Clock.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/GameGroup.h"
#include "library/GamesTab.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace {

int g_readClockOffset = 0;

int ReadClock()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + g_readClockOffset;
}

// The number that the window's second line starts with ("1200 games").
int CountShown(const wxDialog& window)
{
    const auto* line = dynamic_cast<const wxStaticText*>(window.FindWindow(FileProgressDialogWindow::Text2Id));
    return line ? std::atoi(line->GetLabel().utf8_string().c_str()) : -1;
}

// The progress window of the read, watched: the count it shows is kept at each round of
// message processing; at the third its picture is taken and its Cancel button clicked with the
// pointer, and the next round is watched.
class WatchedReadProgress : public FileProgressDialogImpl
{
public:
    using FileProgressDialogImpl::FileProgressDialogImpl;

    std::string pictureProblem;
    // The games read at the first round of input with the window shown, and the count that the
    // window shows at each round until the click, which comes at the third.
    int gamesAtFirstShownRound = -1;
    std::vector<int> countsBeforeClick;
    int barAtClick = -1;
    bool clicked = false;
    int roundsAfterClick = 0;
    int gamesAtFirstRound = -1;
    int shownAtFirstRound = -1;

protected:
    bool ProcessMessages() override
    {
        if (clicked && ++roundsAfterClick == 1) {
            gamesAtFirstRound = gamesDone;
            shownAtFirstRound = Window() ? CountShown(*Window()) : -1;
        }
        const bool quit = FileProgressDialogImpl::ProcessMessages();
        if (Window() && !clicked) {
            if (gamesAtFirstShownRound < 0)
                gamesAtFirstShownRound = gamesDone;
            countsBeforeClick.push_back(CountShown(*Window()));
            if (countsBeforeClick.size() == 3)
                ClickCancel();
        }
        return quit;
    }

private:
    void ClickCancel()
    {
        FileProgressDialogWindow& window = *Window();
        if (const auto* bar = dynamic_cast<const wxGauge*>(window.FindWindow(FileProgressDialogWindow::BarId)))
            barAtClick = bar->GetValue();
        clicked = ShootAndClickCancel(window, "collection-progress", pictureProblem);
    }
};

// Times a read without a window.
class CollectionReadTimer : public FileProgressDialog
{
public:
    CollectionReadTimer() { Show(); }

protected:
    int ShowBox(const WideString&, int) override { return AnswerOk; }
};

std::string SmallGames(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "(;GM[1]FF[4]SZ[9]GN[g" + std::to_string(i) + "];B[ee];W[cc])\n";
    return text;
}

// How long reading the collection at path takes, without a window.
std::chrono::steady_clock::duration TimeRead(const std::string& path)
{
    FileArray files;
    FileGroup group(files);
    CollectionReadTimer timer;
    const auto started = std::chrono::steady_clock::now();
    group.OpenFile(WideString(NarrowString(path.c_str()), 65001), true, &timer, true);
    return std::chrono::steady_clock::now() - started;
}

// Writes a collection of small games at path whose reading lasts six poll intervals on this
// machine, so that the count is seen rising and a click is followed by more reading. The count
// is scaled from a timed read of 4,000 games, twice what that time asks for and at most 128,000;
// should the collection still read too quickly, it is written once more with twice the games.
// Answers the number of games.
int WriteCollectionForALongRead(const std::string& path)
{
    constexpr int sampleGames = 4000;
    constexpr int mostGames = 128000;
    const std::chrono::steady_clock::duration wanted = std::chrono::milliseconds(6 * ProgressDialog::PollIntervalMs);
    std::ofstream(path) << SmallGames(sampleGames);
    const std::chrono::steady_clock::duration sampleLasted = TimeRead(path);
    if (sampleLasted >= wanted)
        return sampleGames;
    const double scale = 2.0 * static_cast<double>(wanted.count()) /
                         static_cast<double>(std::max(sampleLasted, std::chrono::steady_clock::duration(1)).count());
    int games = static_cast<int>(std::min(static_cast<double>(mostGames), sampleGames * scale));
    std::ofstream(path) << SmallGames(games);
    if (games < mostGames && TimeRead(path) < wanted) {
        games = std::min(mostGames, 2 * games);
        std::ofstream(path) << SmallGames(games);
    }
    return games;
}

class CollectionReadProgressInputTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_frame = new MainFrame(wxRect(0, 0, 800, 600), false);
        m_frame->Show();
        Settle();
        g_readClockOffset = 0;
        SetClockSource(&ReadClock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        MainWindowTest::TearDown();
    }
};

TEST_F(CollectionReadProgressInputTest, TheWindowCountsTheGamesAndCancelStopsTheReadingAtTheNextPoll)
{
    const std::string path = m_xdg.Root() + "/many.mwc";
    const int total = WriteCollectionForALongRead(path);

    GamesTab& tab = *m_frame->Tabs().Tab(m_frame->Ui().GetCurrentTab());
    WatchedReadProgress progress(m_frame->Ui(), WideString(3131));
    // The read has lasted long enough for the window from its first count on.
    g_readClockOffset = FileProgressDialogImpl::ShowAfterMs;
    int index = -1;
    {
        RealInputLock pointer;
        index = tab.Files().OpenFile(WideString(NarrowString(path.c_str()), 65001), true, &progress, true);
    }

    ASSERT_TRUE(progress.clicked) << "the window took no input while the games were read";
    EXPECT_EQ(progress.pictureProblem, "");
    EXPECT_LE(progress.gamesAtFirstShownRound, 200) << "the first round of input came late";
    ASSERT_EQ(progress.countsBeforeClick.size(), 3u);
    EXPECT_GT(progress.countsBeforeClick[1], progress.countsBeforeClick[0]) << "the count did not rise";
    EXPECT_GT(progress.countsBeforeClick[2], progress.countsBeforeClick[1]) << "the count did not rise";
    EXPECT_EQ(progress.roundsAfterClick, 1) << "the click was not seen at the next round";
    EXPECT_EQ(progress.shownAtFirstRound, progress.gamesAtFirstRound / 100 * 100)
        << "the window does not show the games read";
    EXPECT_GT(progress.barAtClick, 0) << "the bar stayed empty with part of the file read";
    EXPECT_LT(progress.barAtClick, 100);
    FileInfo* file = m_frame->Ui().Files().At(index);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->readCancelled);
    EXPECT_EQ(static_cast<int>(file->games.size()), progress.gamesAtFirstRound) << "games were read after Cancel";
    EXPECT_LT(static_cast<int>(file->games.size()), total);
    EXPECT_FALSE(m_frame->IsEnabled()) << "the main window takes no input while the window shows";
    progress.Close();
    Settle();
    EXPECT_TRUE(m_frame->IsEnabled()) << "the main window takes input again";
    EXPECT_EQ(m_frame->Ui().GetCurrentTabGames()->Count(), static_cast<int>(file->games.size()))
        << "the games read fill the list";
}

} // namespace
