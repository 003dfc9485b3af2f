// Opening a folder: which files are taken, recursion, limits, the find text, sharing with
// another tab, cancelling, and the games and players of a generated tree of files.
#include "LibraryTestSupport.h"

#include <unistd.h>

#include "GeneratedGames.h"
#include "foundation/Options.h"
#include "records/SgfWriter.h"

namespace {

class FolderScanTest : public LibraryTest
{
protected:
    std::vector<std::string> Scan(FileGroup& group, const std::string& folder, bool recurse, bool doFind,
                                  const char* find, int limit, FileProgressDialog* progress = nullptr)
    {
        std::vector<int> added;
        group.OpenFolder(W(folder), recurse, doFind, W(find), limit, progress, added);
        std::vector<std::string> names;
        for (int index : added)
            names.push_back(U8(m_files->At(index)->path).substr(folder.size() + 1));
        std::sort(names.begin(), names.end());
        return names;
    }
    const std::string game = "(;SZ[9];B[aa])";
};

} // namespace

TEST_F(FolderScanTest, TakesGameFilesOnlyAndEntersRealSubfoldersWhenAsked)
{
    for (const char* name : {"a.SGF", "b.txt", "LV1.dat", "lv.sgx", "sub/c.mgt", ".hidden/d.sgf", "sub/deeper/e.ugi"})
        WriteFile(name, game);
    std::filesystem::create_directory_symlink(m_dir + "/sub", m_dir + "/link");
    std::filesystem::create_symlink(m_dir + "/a.SGF", m_dir + "/f.sgf");

    EXPECT_EQ(Scan(NewGroup(), m_dir, false, false, "", 100), (std::vector<std::string>{"LV1.dat", "a.SGF", "f.sgf"}));
    EXPECT_EQ(Scan(NewGroup(), m_dir, true, false, "", 100),
              (std::vector<std::string>{"LV1.dat", "a.SGF", "f.sgf", "sub/c.mgt", "sub/deeper/e.ugi"}));
    EXPECT_EQ(Scan(NewGroup(), m_dir, true, true, "C.M", 100), (std::vector<std::string>{"sub/c.mgt"}));

    // A real record file of the reader's fixtures is found and read like the others.
    std::filesystem::copy_file(std::string(MIVOREL_SOURCE_DIR) + "/tests/records/data/ff4-features.sgf",
                               m_dir + "/sub/real.sgf");
    FileGroup& group = NewGroup();
    EXPECT_EQ(Scan(group, m_dir + "/sub", false, false, "", 100), (std::vector<std::string>{"c.mgt", "real.sgf"}));
    EXPECT_GE(group.GetGameGroup()->Games().Count(), 2);
    for (int row = 0; row < group.Count(); ++row)
        EXPECT_FALSE(group.FileAt(row)->readFailed);
}

// Game file names that are links in a loop cannot be opened: the scan skips them and says so
// once, naming them; a looping link of another name is no game file and goes unmentioned.
TEST_F(FolderScanTest, LinksInALoopAreSkippedAndNamed)
{
    WriteFile("a.sgf", game);
    WriteFile("sub/b.sgf", game);
    std::filesystem::create_symlink(m_dir + "/loop2.sgf", m_dir + "/loop1.sgf");
    std::filesystem::create_symlink(m_dir + "/loop1.sgf", m_dir + "/loop2.sgf");
    std::filesystem::create_symlink("self.sgf", m_dir + "/sub/self.sgf");
    std::filesystem::create_symlink("notes.txt", m_dir + "/notes.txt");
    RecordingProgress progress;
    EXPECT_EQ(Scan(NewGroup(), m_dir, true, false, "", 100, &progress), (std::vector<std::string>{"a.sgf", "sub/b.sgf"}));
    ASSERT_EQ(progress.messages.size(), 1u);
    const std::string text = U8(progress.messages[0]);
    EXPECT_TRUE(text.starts_with(U8(WideString(5948)) + "\n\n")) << text;
    for (const char* name : {"/loop1.sgf\n", "/loop2.sgf\n", "/sub/self.sgf\n"})
        EXPECT_NE(text.find(m_dir + name), std::string::npos) << name << " in " << text;
    EXPECT_EQ(text.find("notes.txt"), std::string::npos) << text;
}

TEST_F(FolderScanTest, TheLimitCountsAddedFilesWhileTheTotalCountsAll)
{
    for (int i = 0; i < 25; ++i)
        WriteFile("g" + std::to_string(i) + ".sgf", game);
    RecordingProgress progress;
    FileGroup& group = NewGroup();
    EXPECT_EQ(Scan(group, m_dir, true, false, "", 10, &progress).size(), 10u);
    EXPECT_EQ(group.Count(), 10);

    // A second tab shares the entries; a file already in the tab is not added twice.
    FileGroup& second = NewGroup();
    int first = group.FileAt(0)->index;
    second.AddFile(first, nullptr, true);
    std::vector<int> added;
    second.OpenFolder(W(m_dir), true, false, WideString(), 100, nullptr, added);
    EXPECT_EQ(second.Count(), 25);
    EXPECT_EQ(added.size(), 24u);
    EXPECT_EQ(std::count(added.begin(), added.end(), first), 0);
    EXPECT_EQ(m_files->At(first)->observers.size(), 2u);
}

TEST_F(FolderScanTest, CancellingStopsAtTheNextPoll)
{
    for (int i = 0; i < 200; ++i)
        WriteFile("d" + std::to_string(i % 4) + "/g" + std::to_string(i) + ".sgf", game);
    RecordingProgress progress;
    progress.cancelWhenReadingFile = 10;
    FileGroup& group = NewGroup();
    std::vector<int> added;
    group.OpenFolder(W(m_dir), true, false, WideString(), 1000, &progress, added);
    // The next check comes at the end of a folder (50 files here) or at the 64th file.
    EXPECT_GE(group.Count(), 10);
    EXPECT_LE(group.Count(), 64);
    EXPECT_EQ(added.size(), static_cast<size_t>(group.Count()));
    EXPECT_EQ(group.GetGameGroup()->Games().Count(), group.Count()) << "the files added are read";
}

TEST_F(FolderScanTest, AGeneratedTreeGivesItsGamesDuplicatesAndPlayers)
{
    GeneratedGamesOptions options;
    options.count = 60;
    options.seed = 11;
    std::vector<Node> games = GenerateGames(options);
    // 20 files of three games in four folders; the last file repeats the first one's games.
    for (int f = 0; f < 20; ++f)
    {
        CellList list;
        for (int g = 0; g < 3; ++g)
            list.Append(games[(f == 19 ? 0 : f) * 3 + g].Handle());
        std::string name = m_dir + "/t" + std::to_string(f % 4) + "/f" + std::to_string(f) + ".sgf";
        std::filesystem::create_directories(m_dir + "/t" + std::to_string(f % 4));
        ASSERT_TRUE(SaveGameFile(W(name), list, 4, false, true));
    }
    int wins = 0;
    for (int g = 0; g < 57; ++g)
    {
        bool resigned = false;
        int winner = games[g].GetResultWinner(resigned);
        WideString black;
        games[g].GetRootFieldText(Prop::PB, black);
        if (U8(black) == "Ann" && winner == 1)
            ++wins;
        WideString white;
        games[g].GetRootFieldText(Prop::PW, white);
        if (U8(white) == "Ann" && winner == 2)
            ++wins;
    }
    DeleteGames(games);

    FileGroup& group = NewGroup();
    GameGroup& gameGroup = *group.GetGameGroup();
    gameGroup.SetDuplicateMode(GameGroup::MarkDuplicates, nullptr);
    RecordingProgress progress;
    EXPECT_EQ(Scan(group, m_dir, true, false, "", 1000, &progress).size(), 20u);
    EXPECT_EQ(gameGroup.Games().Count(), 60);
    int marked = 0;
    int dup = FindDynamicProperty(W("Dup:"));
    for (int i = 0; i < gameGroup.Games().Count(); ++i)
    {
        WideString mark;
        if (gameGroup.Games().At(i).Root().GetPropText(dup, mark) && !mark.IsEmpty())
            ++marked;
    }
    EXPECT_EQ(marked, 6) << "three games and their three copies";
    gameGroup.SetDuplicateMode(GameGroup::DiscardDuplicates, nullptr);
    EXPECT_EQ(gameGroup.Games().Count(), 57);
    PlayerArray& players = gameGroup.Players();
    int ann = players.FindPlayer(W("Ann"));
    ASSERT_GE(ann, 0);
    EXPECT_EQ(players.Record(ann).wins, wins);
}
