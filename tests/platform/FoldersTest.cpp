/*
 * Checks how the configuration, data and runtime folders follow from environment variables, and
 * how private folders are made or refused. The lookup cases run under a replaced environment,
 * which ScopedVariable puts back when it goes out of scope. The environment belongs to the whole
 * process, so these cases must not run beside threads that use it. The file system cases work
 * inside a TemporaryFolder and read the resulting modes back with ModeOf.
 */
#include "platform/Folders.h"

#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

// Sets or clears one environment variable for the life of the object.
class ScopedVariable
{
public:
    // An empty optional removes the variable, whereas an empty string sets it to nothing; the
    // table below tests both.
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // Copied before the change, because setenv and unsetenv may invalidate the text getenv
        // points to.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct FolderCase
{
    const char* variable;
    std::optional<std::string> value;
    std::string (*folder)();
    std::string expected; // "~" stands for the home folder
};

TEST(FoldersTest, XdgVariablesWithFallbacks)
{
    // A relative or empty value gives the same fallback as an unset variable, and a trailing slash
    // is not doubled.
    const FolderCase cases[] = {
        {"XDG_CONFIG_HOME", "/x/conf", &ConfigFolder, "/x/conf/Mivorel2"},
        {"XDG_CONFIG_HOME", "/x/conf/", &ConfigFolder, "/x/conf/Mivorel2"},
        {"XDG_CONFIG_HOME", std::nullopt, &ConfigFolder, "~/.config/Mivorel2"},
        {"XDG_CONFIG_HOME", "relative/conf", &ConfigFolder, "~/.config/Mivorel2"},
        {"XDG_CONFIG_HOME", "", &ConfigFolder, "~/.config/Mivorel2"},
        {"XDG_DATA_HOME", "/x/data", &DataFolder, "/x/data/Mivorel"},
        {"XDG_DATA_HOME", std::nullopt, &DataFolder, "~/.local/share/Mivorel"},
        {"XDG_RUNTIME_DIR", "/run/user/7", &RuntimeFolder, "/run/user/7/Mivorel2"},
        {"XDG_RUNTIME_DIR", std::nullopt, &RuntimeFolder,
         "/tmp/mivorel-" + std::to_string(getuid())},
    };
    ScopedVariable home("HOME", "/home/tester");
    for (const auto& c : cases) {
        ScopedVariable variable(c.variable, c.value);
        std::string expected = c.expected;
        // "~/.config/Mivorel2" becomes "/home/tester/.config/Mivorel2", matching the HOME set
        // above.
        if (expected.starts_with("~"))
            expected = "/home/tester" + expected.substr(1);
        EXPECT_EQ(c.folder(), expected) << c.variable << "=" << c.value.value_or("(unset)");
    }
}

TEST(FoldersTest, ProgramFolderHoldsTheRunningProgram)
{
    const std::string folder = ProgramFolder();
    ASSERT_TRUE(folder.starts_with("/"));
    // Ties the test to a program file named test_platform; renaming that program breaks it.
    EXPECT_EQ(access((folder + "/test_platform").c_str(), X_OK), 0) << folder;
}

// Permission bits of path itself, since lstat does not follow a link; 0 when it cannot be read,
// which fails a comparison with 0700.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(FoldersTest, PrivateFolderIsCreatedWithParentsAndNarrowedToTheUser)
{
    TemporaryFolder root;
    const std::string fresh = root / "a/b/c";
    ASSERT_TRUE(EnsurePrivateFolder(fresh));
    EXPECT_EQ(ModeOf(fresh), 0700u);

    const std::string open = root / "open";
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    // The umask can narrow the mode given to mkdir. Under 077 the folder would start at 0700 and
    // the check below would prove nothing.
    chmod(open.c_str(), 0755);
    ASSERT_TRUE(EnsurePrivateFolder(open));
    EXPECT_EQ(ModeOf(open), 0700u);
}

TEST(FoldersTest, PrivateFolderRefusesLinksAndFiles)
{
    TemporaryFolder root;
    const std::string target = root / "target";
    ASSERT_TRUE(EnsureFolder(target, 0755));
    // The link leads to a real folder, so the refusal must come from its being a link.
    ASSERT_EQ(symlink(target.c_str(), (root / "link").c_str()), 0);
    std::string why;
    EXPECT_FALSE(EnsurePrivateFolder(root / "link", &why));
    EXPECT_NE(why.find("not a folder"), std::string::npos) << why;

    FILE* file = std::fopen((root / "file").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_FALSE(EnsurePrivateFolder(root / "file"));
}

} // namespace
