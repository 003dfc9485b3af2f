#include "platform/AtomicFile.h"

#include "tests/platform/ChildProcess.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace {

std::string Contents(const std::string& path)
{
    std::string text;
    ReadWholeFile(path, text, 1 << 20);
    return text;
}

size_t FilesIn(const std::string& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(AtomicFileTest, SavesNewAndReplacesOldContents)
{
    TemporaryFolder folder;
    const std::string path = folder / "file.txt";
    ASSERT_TRUE(SaveFileAtomically(path, "first"));
    EXPECT_EQ(Contents(path), "first");
    AtomicFileWriter writer(path);
    writer.Write("sec");
    writer.Write(std::string("ond\0part", 8));
    EXPECT_EQ(Contents(path), "first") << "nothing changes before Commit";
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    EXPECT_EQ(Contents(path), std::string("second\0part", 11));
    EXPECT_EQ(FilesIn(folder.Path()), 1u) << "no temporary file left";
}

TEST(AtomicFileTest, AbandonedWriteKeepsTheOldFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "file.txt";
    ASSERT_TRUE(SaveFileAtomically(path, "old"));
    {
        AtomicFileWriter writer(path);
        writer.Write("new contents");
    }
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

// A process that dies after writing but before the rename leaves the target untouched.
TEST(AtomicFileTest, CrashBeforeRenameKeepsTheOldFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "file.txt";
    ASSERT_TRUE(SaveFileAtomically(path, "old"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFileWriter writer(path);
        writer.Write("new contents, never renamed");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(Contents(path), "old");
}

TEST(AtomicFileTest, FailedRenameReportsAndKeepsTheTarget)
{
    TemporaryFolder folder;
    const std::string path = folder / "taken";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(path, "data", &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    EXPECT_FALSE(SaveFileAtomically(folder / "missing/file", "data", &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFileTest, PrivateFileStaysPrivate)
{
    TemporaryFolder folder;
    const std::string path = folder / "secret";
    ASSERT_TRUE(SaveFileAtomically(path, "one", nullptr, 0600));
    ASSERT_TRUE(SaveFileAtomically(path, "two"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(AtomicFileTest, ReadWholeFileRefusesOversizedFiles)
{
    TemporaryFolder folder;
    const std::string path = folder / "big";
    ASSERT_TRUE(SaveFileAtomically(path, std::string(100, 'x')));
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text, 100));
    EXPECT_EQ(text.size(), 100u);
    EXPECT_FALSE(ReadWholeFile(path, text, 99));
    EXPECT_TRUE(text.empty());
}

// Saving through a symbolic link writes the file it points to and keeps the link, whether it
// is relative, absolute, a chain, or points to a file not made yet.
TEST(AtomicFileTest, SaveThroughASymbolicLinkKeepsTheLink)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "real");
    ASSERT_TRUE(SaveFileAtomically(folder / "real/settings", "old"));
    struct Case
    {
        const char* link;
        std::string pointsTo;
        std::string target;
    };
    const Case cases[] = {
        {"relative", "real/settings", folder / "real/settings"},
        {"absolute", folder / "real/settings", folder / "real/settings"},
        {"chain", "relative", folder / "real/settings"},
        {"dangling", "real/new", folder / "real/new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = folder / c.link;
        std::filesystem::create_symlink(c.pointsTo, link);
        AtomicFileWriter writer(link);
        EXPECT_EQ(writer.TargetPath(), c.target);
        writer.Write(std::string("saved through ") + c.link);
        ASSERT_TRUE(writer.Commit()) << writer.Error();
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), c.pointsTo);
        EXPECT_EQ(Contents(c.target), std::string("saved through ") + c.link);
    }
    EXPECT_EQ(FilesIn(folder / "real"), 2u) << "no temporary file left";
}

// A chain of links that comes back to itself has no file to save: the save fails with ELOOP
// and leaves every link of the loop as it was.
TEST(AtomicFileTest, SaveThroughALoopOfLinksFailsAndChangesNothing)
{
    TemporaryFolder folder;
    for (const std::vector<std::string>& loop : {std::vector<std::string>{"self"}, {"a", "b"}, {"p", "q", "r"}}) {
        SCOPED_TRACE(loop.front());
        for (size_t i = 0; i < loop.size(); ++i)
            std::filesystem::create_symlink(loop[(i + 1) % loop.size()], folder / loop[i]);
        AtomicFileWriter writer(folder / loop.front());
        EXPECT_FALSE(writer.IsOk());
        writer.Write("lost");
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ(writer.ErrorCode(), ELOOP);
        EXPECT_NE(writer.Error().find("loop"), std::string::npos) << writer.Error();
        for (size_t i = 0; i < loop.size(); ++i) {
            EXPECT_TRUE(std::filesystem::is_symlink(folder / loop[i])) << loop[i];
            EXPECT_EQ(std::filesystem::read_symlink(folder / loop[i]), loop[(i + 1) % loop.size()]);
        }
    }
    EXPECT_EQ(FilesIn(folder.Path()), 6u) << "no temporary file left";
}

// A save killed in the middle leaves its temporary file; the next save into that folder
// removes it, also while the killed process is not yet reaped (a zombie), and so it does a
// leftover whose number now belongs to a process that started after it was written. It never
// removes the temporary file of a save that may still be going on, nor other files.
TEST(AtomicFileTest, NextSaveRemovesTheTemporaryFileOfAKilledSave)
{
    TemporaryFolder folder;
    const std::string path = folder / "games.sgf";
    ASSERT_TRUE(SaveFileAtomically(path, "old"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFileWriter writer(path);
        writer.Write("half of the new contents");
        (void)!write(ready[1], "y", 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    kill(child, SIGKILL);
    // Ended, but left unreaped until the next save has run.
    siginfo_t ended{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT), 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(FilesIn(folder.Path()), 2u) << "the killed save left its temporary file";
    ASSERT_TRUE(SaveFileAtomically(folder / ".other.mivorel-tmp-x", "not ours"));

    // A leftover an hour old named after a process that started just now, and one named after
    // a process that was running before it was written (a save that may still go on).
    const pid_t later = fork();
    ASSERT_GE(later, 0);
    if (later == 0) {
        pause();
        _exit(0);
    }
    const std::string reused = folder / (".games.sgf.mivorel-tmp-" + std::to_string(later) + "-0-1");
    const std::string running = folder / (".games.sgf.mivorel-tmp-" + std::to_string(getppid()) + "-0-2");
    ASSERT_TRUE(SaveFileAtomically(reused, "left by a process long gone"));
    ASSERT_TRUE(SaveFileAtomically(running, "still being written"));
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, reused.c_str(), hourAgo, 0), 0);

    AtomicFileWriter ours(folder / "notes.txt");
    ours.Write("a save of this process, still open");
    ASSERT_TRUE(SaveFileAtomically(path, "new"));
    kill(later, SIGKILL);
    waitpid(later, nullptr, 0);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Contents(path), "new");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], std::filesystem::path(running).filename().string());
    EXPECT_TRUE(names[1].starts_with(".notes.txt.mivorel-tmp-" + std::to_string(getpid()) + "-")) << names[1];
    EXPECT_EQ(names[2], ".other.mivorel-tmp-x");
    EXPECT_EQ(names[3], "games.sgf");
}

// Past the file-size limit a save fails with a write error and leaves nothing behind, once
// the program ignores the signal that would otherwise end it halfway.
TEST(AtomicFileTest, FileSizeLimitIsAReportedWriteError)
{
    TemporaryFolder folder;
    const std::string path = folder / "big";
    ASSERT_TRUE(SaveFileAtomically(path, "old"));
    const auto saveUnderLimit = [&](bool ignoreSignal) {
        return RunInChild([&] {
            if (ignoreSignal)
                IgnoreFileSizeSignal();
            const struct rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const struct rlimit small = {4096, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                return 10;
            std::string error;
            if (SaveFileAtomically(path, std::string(100000, 'x'), &error))
                return 1;
            return error.find("write") != std::string::npos ? 0 : 2;
        });
    };
    EXPECT_EQ(saveUnderLimit(true), 0);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
    EXPECT_EQ(Contents(path), "old");

    EXPECT_EQ(saveUnderLimit(false), 128 + SIGXFSZ) << "without it the signal ends the save";
    EXPECT_EQ(FilesIn(folder.Path()), 2u);
    ASSERT_TRUE(SaveFileAtomically(path, "new"));
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

} // namespace
