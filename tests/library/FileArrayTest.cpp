// File entries and the file array: slots, paths, reading and writing, notices and the
// change tracking that commands feed.
#include "LibraryTestSupport.h"

#include "commands/TreeEditCommands.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "tests/platform/ChildProcess.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {

const char* const kTwoGames = "(;GM[1]FF[4]SZ[9]GN[one];B[aa];W[bb])(;GM[1]FF[4]SZ[9]GN[two];B[cc])";

class FileArrayTest : public LibraryTest
{
};

} // namespace

TEST_F(FileArrayTest, AFullArrayReusesTheLowestFreeSlotAndOtherwiseAppends)
{
    RecordingObserver holder;
    for (int i = 0; i < FileArray::InitialCapacity - 1; ++i)
        m_files->AddObserverToFile(m_files->AddFile(W("f" + std::to_string(i)), true), &holder, nullptr);
    m_files->RemoveObserver(9, &holder);
    m_files->RemoveObserver(5, &holder);
    EXPECT_EQ(m_files->At(5), nullptr);
    // Room left: the new entry goes at the end although slots 5 and 9 are free.
    EXPECT_EQ(m_files->AddFile(W("last"), true), FileArray::InitialCapacity - 1);
    // Full: the lowest free slot is taken.
    EXPECT_EQ(m_files->AddFile(W("again"), true), 5);
    EXPECT_EQ(m_files->At(5)->index, 5);
    EXPECT_EQ(m_files->AddFile(W("more"), true), 9);
    EXPECT_EQ(m_files->AddFile(W("grown"), true), FileArray::InitialCapacity);
    EXPECT_EQ(m_files->Capacity(), 2 * FileArray::InitialCapacity);
    for (int i = 0; i < m_files->Count(); ++i)
        if (m_files->At(i) && m_files->At(i)->HasObserver(&holder))
            m_files->RemoveObserver(i, &holder);
}

TEST_F(FileArrayTest, PathsMatchWithoutCaseOfAsciiLettersOnly)
{
    int a = m_files->AddFile(W("/x/Game.SGF"), true);
    bool wasOpen = false;
    EXPECT_EQ(m_files->OpenFile(W("/x/game.sgf"), true, wasOpen), a);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(m_files->FindFile(W("/x/GAME.sgf")), a);
    int b = m_files->AddFile(W("/x/\u00e9t\u00e9.sgf"), true);
    EXPECT_EQ(m_files->FindFile(W("/x/\u00c9T\u00c9.sgf")), -1);
    EXPECT_EQ(m_files->FindFile(W("/x/\u00e9T\u00e9.SGF")), b);
    EXPECT_NE(m_files->OpenFile(W("/x/game.sgf"), false, wasOpen), a);
    EXPECT_FALSE(wasOpen);
    EXPECT_TRUE(m_files->HasFileUnder(W("/X")));
    EXPECT_FALSE(m_files->HasFileUnder(W("/y")));
}

TEST_F(FileArrayTest, ReadingAndSavingKeepsTheTextBeforeTheGamesOnlyWhenAsked)
{
    WideString path = WriteFile("before.sgf", std::string("Comment line\r\n") + kTwoGames);
    RecordingObserver observer;
    int index = m_files->AddFile(path, true);
    m_files->At(index)->AddObserver(&observer, nullptr);
    ASSERT_TRUE(m_files->LoadFile(index, nullptr, true));
    FileInfo& file = *m_files->At(index);
    EXPECT_EQ(file.games.size(), 2u);
    EXPECT_EQ(file.games[1].GetRootIntField(Prop::FI), index);
    EXPECT_EQ(observer.log, (std::vector<std::string>{"ready"}));

    SetOptionForTest(Opt::KeepTextBeforeSGF, 1);
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(ReadFile(path).rfind("Comment line\r\n", 0), 0u);
    SetOption(Opt::KeepTextBeforeSGF, 0);
    ASSERT_TRUE(file.Save(nullptr));
    EXPECT_EQ(ReadFile(path).rfind("(;", 0), 0u);
    ASSERT_TRUE(file.textBeforeGames);
    EXPECT_EQ(std::string(file.textBeforeGames->Data()), "Comment line\r\n");
    file.RemoveObserver(&observer);
}

TEST_F(FileArrayTest, ACollectionFileStampsOnlyItsFirstGame)
{
    for (const char* name : {"two.mwc", "two.sgf"})
    {
        WideString path = WriteFile(name, kTwoGames);
        RecordingObserver observer;
        int index = m_files->AddFile(path, true);
        m_files->AddObserverToFile(index, &observer, nullptr);
        ASSERT_TRUE(m_files->LoadFile(index, nullptr, true));
        ASSERT_TRUE(m_files->SaveFile(index, nullptr));
        std::string text = ReadFile(path);
        size_t stamps = 0;
        for (size_t at = text.find("AP["); at != std::string::npos; at = text.find("AP[", at + 1))
            ++stamps;
        EXPECT_EQ(stamps, std::string(name) == "two.mwc" ? 1u : 2u) << name;
        m_files->RemoveObserver(index, &observer);
    }
}

// A collection of many small games: the window counts the games as they are read, and
// Cancel stops the reading at once, keeping the games read so far in a file marked as cut
// short.
TEST_F(FileArrayTest, CancelStopsReadingAManySmallGamesCollectionWhereTheCountStood)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "(;GM[1]FF[4]SZ[9]GN[g" + std::to_string(i) + "];B[ee];W[cc])\n";
    const WideString path = WriteFile("many.mwc", text);

    RecordingProgress progress;
    progress.cancelAtGames = 1000;
    const int index = m_files->AddFile(path, true);
    ASSERT_TRUE(m_files->LoadFile(index, &progress, false));
    const FileInfo& file = *m_files->At(index);
    EXPECT_TRUE(file.readCancelled);
    EXPECT_TRUE(file.loaded);
    ASSERT_EQ(file.games.size(), 1000u) << "reading stops at the game where Cancel was seen";
    EXPECT_EQ(GameName(file.games.back()), "g999");
    std::vector<std::string> counts;
    for (const WideString& line : progress.texts2)
        if (!line.IsEmpty())
            counts.push_back(U8(line));
    ASSERT_EQ(counts.size(), 10u);
    EXPECT_EQ(counts.front(), "100 games");
    EXPECT_EQ(counts.back(), "1000 games");

    RecordingProgress whole;
    const int again = m_files->AddFile(WriteFile("again.mwc", text), true);
    ASSERT_TRUE(m_files->LoadFile(again, &whole, false));
    EXPECT_FALSE(m_files->At(again)->readCancelled);
    EXPECT_EQ(m_files->At(again)->games.size(), 3000u);
    EXPECT_EQ(U8(whole.texts2.back()), "3000 games");
}

TEST_F(FileArrayTest, FailedReadsAndSavesSayWhy)
{
    RecordingProgress progress;
    RecordingObserver observer;
    int missing = m_files->AddFile(W(m_dir + "/missing.sgf"), true);
    m_files->AddObserverToFile(missing, &observer, nullptr);
    EXPECT_FALSE(m_files->LoadFile(missing, &progress, true));
    EXPECT_TRUE(m_files->At(missing)->readFailed);
    EXPECT_FALSE(m_files->SaveFile(missing, &progress));
    ASSERT_EQ(progress.messages.size(), 1u);
    EXPECT_NE(U8(progress.messages[0]).find("has no games"), std::string::npos);

    WideString path = WriteFile("locked/one.sgf", kTwoGames);
    int index = m_files->AddFile(path, true);
    m_files->AddObserverToFile(index, &observer, nullptr);
    ASSERT_TRUE(m_files->LoadFile(index, nullptr, true));
    std::filesystem::permissions(m_dir + "/locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    m_files->At(index)->SetModified(true);
    bool saved = m_files->SaveFile(index, &progress);
    std::filesystem::permissions(m_dir + "/locked", std::filesystem::perms::owner_all);
    if (getuid() != 0)
    {
        EXPECT_FALSE(saved);
        EXPECT_TRUE(m_files->At(index)->modified) << "a failed save keeps the file marked";
        EXPECT_EQ(progress.messages.size(), 2u);
    }
    m_files->RemoveObserver(index, &observer);
    m_files->RemoveObserver(missing, &observer);
}

// A save that the system refuses is the user's problem: one message names the file and the
// system's reason, nothing goes to the failure queue, and the old file and the modified mark
// stay. Each case runs in a child process: as an ordinary user, so that permissions apply
// under root too, or under a file-size limit that acts as a full disk.
TEST_F(FileArrayTest, AFailedSaveTellsTheFileAndTheReasonOnce)
{
    enum class Cause { LockedFolder, FullDisk, LinkLoop };
    const struct
    {
        Cause cause;
        const char* name;
        const char* reason;
    } cases[] = {
        {Cause::LockedFolder, "locked/one.sgf", "Permission denied"},
        {Cause::FullDisk, "full/one.sgf", "File too large"},
        {Cause::LinkLoop, "loop/one.sgf", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WideString path = WriteFile(c.name, kTwoGames);
        const std::string file = U8(path);
        const std::string folder = std::filesystem::path(file).parent_path().string();
        RecordingObserver observer;
        int index = m_files->AddFile(path, true);
        m_files->AddObserverToFile(index, &observer, nullptr);
        ASSERT_TRUE(m_files->LoadFile(index, nullptr, true));
        m_files->At(index)->SetModified(true);
        if (c.cause == Cause::LinkLoop)
        {
            std::filesystem::remove(file);
            std::filesystem::create_symlink("two.sgf", file);
            std::filesystem::create_symlink("one.sgf", folder + "/two.sgf");
        }
        const int outcome = RunInChild([&] {
            if (c.cause == Cause::LockedFolder)
            {
                GiveToUnprivilegedUser(folder);
                chmod(folder.c_str(), 0555);
                if (!DropRoot())
                    return 10;
            }
            if (c.cause == Cause::FullDisk)
            {
                signal(SIGXFSZ, SIG_IGN);
                struct rlimit small = {16, 16};
                if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                    return 11;
            }
            RecordingProgress progress;
            if (m_files->SaveFile(index, &progress))
                return 1;
            if (progress.messages.size() != 1)
                return 2;
            const std::string message = U8(progress.messages[0]);
            if (message.find(file) == std::string::npos || message.find(c.reason) == std::string::npos)
                return 3;
            if (TakePendingError())
                return 4;
            return m_files->At(index)->modified ? 0 : 5;
        });
        EXPECT_EQ(outcome, 0);
        chmod(folder.c_str(), 0755);
        if (c.cause == Cause::LinkLoop)
            EXPECT_TRUE(std::filesystem::is_symlink(file)) << "the loop stays as it was";
        else
            EXPECT_EQ(ReadFile(path), kTwoGames) << "the old file stays";
        m_files->RemoveObserver(index, &observer);
    }
}

TEST_F(FileArrayTest, DeletingTwelveGamesAtOnceSendsOneNotice)
{
    std::string text;
    for (int i = 0; i < 24; ++i)
        text += "(;SZ[9];B[aa])";
    int index = m_files->AddFile(WideString(), true);
    RecordingObserver observer;
    m_files->AddObserverToFile(index, &observer, nullptr);
    CellList read;
    ReadGamesFromText(text.c_str(), read);
    std::vector<Node> roots;
    for (uint32_t h : read)
        roots.push_back(Node(h));
    m_files->AddGamesToFile(index, roots);
    EXPECT_EQ(observer.Count("added"), 24);
    observer.log.clear();
    m_files->DeleteGames(index, std::vector<Node>(roots.begin(), roots.begin() + 11));
    EXPECT_EQ(observer.Count("removed"), 11);
    observer.log.clear();
    m_files->DeleteGames(index, std::vector<Node>(roots.begin() + 11, roots.begin() + 23));
    EXPECT_EQ(observer.log, (std::vector<std::string>{"deleted 12"}));
    EXPECT_EQ(m_files->At(index)->games.size(), 1u);
    m_files->RemoveObserver(index, &observer);
}

TEST_F(FileArrayTest, TakingGamesMovesThemFromASoleObserverAndCopiesOtherwise)
{
    WideString path = WriteFile("take.sgf", kTwoGames);
    RecordingObserver first;
    RecordingObserver second;
    int index = m_files->AddFile(path, true);
    m_files->AddObserverToFile(index, &first, nullptr);
    m_files->AddObserverToFile(index, &second, nullptr);
    ASSERT_TRUE(m_files->LoadFile(index, nullptr, true));
    std::vector<Node> copies;
    m_files->TakeGames(index, &first, copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(m_files->At(index)->games.size(), 2u);
    EXPECT_NE(copies[0], m_files->At(index)->games[0]);
    for (Node copy : copies)
        copy.DeleteTree();
    m_files->RemoveObserver(index, &second);
    std::vector<Node> moved;
    m_files->TakeGames(index, &first, moved);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_TRUE(m_files->At(index)->games.empty());
    for (Node game : moved)
        game.DeleteTree();
    m_files->RemoveObserver(index, &first);
}

TEST_F(FileArrayTest, ChangedRootsRefreshOneGameOrAll)
{
    Node a = Node::NewRoot();
    Node b = Node::NewRoot();
    Node root;
    EXPECT_FALSE(m_files->TakeChangedRoot(root));
    m_files->NoteChangedRoot(a);
    m_files->NoteChangedRoot(a);
    EXPECT_TRUE(m_files->TakeChangedRoot(root));
    EXPECT_EQ(root, a);
    m_files->NoteChangedRoot(a);
    m_files->NoteChangedRoot(b);
    m_files->NoteChangedRoot(a);
    EXPECT_EQ(m_files->TakePendingNotice(root), CollectionFiles::Notice::AllGames);
    EXPECT_EQ(m_files->TakePendingNotice(root), CollectionFiles::Notice::None);
    a.DeleteTree();
    b.DeleteTree();
}

TEST_F(FileArrayTest, ACommandThatEditsAGameMarksItsFileAndTellsItsGroupOnce)
{
    WideString path = WriteFile("edit.sgf", "(;SZ[9];B[aa];W[bb];B[cc];W[dd])");
    FileGroup& group = NewGroup();
    int index = group.OpenFile(path, true, nullptr, true);
    ASSERT_GE(index, 0);
    RecordingObserver listener;
    m_files->AddObserverToFile(index, &listener, nullptr);
    listener.log.clear();
    FileInfo& file = *m_files->At(index);
    EXPECT_EQ(group.GetGameGroup()->Games().Count(), 1);
    Ui().OpenGames(file.games);
    GoTo("0+2");
    EXPECT_FALSE(file.modified);
    EXPECT_TRUE(Run<DeleteMoveCmd>());
    EXPECT_TRUE(file.modified);
    EXPECT_EQ(listener.Count("done"), 1);
    EXPECT_EQ(listener.Count("all"), 0);
    EXPECT_EQ(listener.Count("changing"), listener.Count("changed"));
    EXPECT_EQ(listener.Count("modified"), 1);
    m_files->RemoveObserver(index, &listener);
}
