#include "platform/AtomicFile.h"

#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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

} // namespace
