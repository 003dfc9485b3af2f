// A real folder scan of a few thousand files under the main window: the progress window shows
// (its picture is kept), and a click on its Cancel, sent through the X server, stops the
// reading pass at the next round of message processing, so within one poll interval.

#include "ProgressWindowInput.h"
#include "WindowTestSupport.h"

#include "app/window/MainFrame.h"
#include "dialogs/FileProgressDialog.h"
#include "foundation/Clock.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/GameGroup.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <wx/display.h>
#include <wx/uiaction.h>

namespace {

constexpr int kFirstScanFolders = 30;
constexpr int kMostScanFolders = 240;
constexpr int kScanFilesPerFolder = 100;

int g_scanClockOffset = 0;

int ScanClock()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + g_scanClockOffset;
}

// The progress window of the scan, watched: once the reading pass is under way and the window
// shows, its picture is taken and its Cancel button clicked with the pointer; then the rounds
// of message processing of the reading pass are counted.
class WatchedScanProgress : public FileProgressDialogImpl
{
public:
    using FileProgressDialogImpl::FileProgressDialogImpl;

    bool shown = false;
    std::string pictureProblem;
    bool clicked = false;
    // Rounds of the reading pass after the click, and the files added at the first of them.
    int roundsAfterClick = 0;
    int filesAtFirstRound = -1;

protected:
    bool ProcessMessages() override
    {
        const bool reading = GetText().StartsWith(u"Reading:");
        if (clicked && reading && ++roundsAfterClick == 1)
            filesAtFirstRound = filesDone;
        const bool quit = FileProgressDialogImpl::ProcessMessages();
        if (reading && Window() && !clicked)
            ClickCancel();
        return quit;
    }

private:
    void ClickCancel()
    {
        shown = true;
        clicked = ShootAndClickCancel(*Window(), "file-progress", pictureProblem);
    }
};

// Times the reading pass of a scan without a window, and cancels the reading of the files
// after it, which this timing does not need.
class ReadingPassTimer : public FileProgressDialog
{
public:
    ReadingPassTimer() { Show(); }
    std::chrono::steady_clock::time_point started;
    std::chrono::milliseconds lasted{0};

protected:
    int ShowBox(const WideString&, int) override { return AnswerOk; }
    void Repaint() override
    {
        const bool reading = GetText().StartsWith(u"Reading:");
        if (reading && !m_reading)
            started = std::chrono::steady_clock::now();
        if (!reading && m_reading) {
            lasted = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            RequestCancel();
        }
        m_reading = reading;
    }

private:
    bool m_reading = false;
};

void WriteScanFolder(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path);
    for (int file = 0; file < kScanFilesPerFolder; ++file)
        std::ofstream(path / ("g" + std::to_string(file) + ".sgf")) << "(;GM[1]SZ[9];B[aa];W[bb])";
}

// Writes folders of files below root until the reading pass of a scan lasts several poll
// intervals on this machine, so that a click in it is followed by more rounds of message
// processing: 3,000 files, then twice as many each time, up to 24,000. Answers the number.
int WriteFilesForALongScan(const std::filesystem::path& root)
{
    int folders = 0;
    for (int more = kFirstScanFolders; folders < kMostScanFolders; more = folders) {
        for (int folder = folders; folder < folders + more; ++folder)
            WriteScanFolder(root / ("f" + std::to_string(folder)));
        folders += more;
        FileArray files;
        FileGroup group(files);
        GameGroup games(group);
        ReadingPassTimer timer;
        std::vector<int> added;
        group.OpenFolder(WideString(NarrowString(root.c_str()), 65001), true, false, WideString(), 1 << 30, &timer,
                         added);
        if (timer.lasted.count() >= 4 * ProgressDialog::PollIntervalMs)
            break;
    }
    return folders * kScanFilesPerFolder;
}

class FolderScanProgressInputTest : public MainWindowTest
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
        g_scanClockOffset = 0;
        SetClockSource(&ScanClock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        MainWindowTest::TearDown();
    }
};

TEST_F(FolderScanProgressInputTest, TheWindowShowsAndCancelStopsTheReadingPassAtTheNextPoll)
{
    const std::filesystem::path root = std::filesystem::path(m_xdg.Root()) / "games";
    const int total = WriteFilesForALongScan(root);

    FileArray files;
    FileGroup group(files);
    GameGroup games(group);
    WatchedScanProgress progress(m_frame->Ui(), WideString(3127));
    // The scan has lasted long enough for the window from its first step on.
    g_scanClockOffset = FileProgressDialogImpl::ShowAfterMs;
    std::vector<int> added;
    {
        RealInputLock pointer;
        group.OpenFolder(WideString(NarrowString(root.c_str()), 65001), true, false, WideString(), total, &progress,
                         added);
    }

    ASSERT_TRUE(progress.shown) << "the progress window never showed in the reading pass";
    EXPECT_EQ(progress.pictureProblem, "");
    ASSERT_TRUE(progress.clicked);
    EXPECT_EQ(progress.roundsAfterClick, 1) << "the click was not seen at the next round";
    EXPECT_EQ(group.Count(), progress.filesAtFirstRound) << "files were added after Cancel";
    EXPECT_LT(group.Count(), total);
    EXPECT_EQ(static_cast<int>(added.size()), group.Count()) << "the files added are read";
    EXPECT_FALSE(m_frame->IsEnabled()) << "the main window takes no input while the window shows";
    progress.Close();
    EXPECT_TRUE(m_frame->IsEnabled()) << "the main window takes input again";
}

} // namespace
