/*
 * Checks three secret stores through their public calls: a file on disk, a keyring, and a
 * combination that prefers the keyring and falls back to the file. The file tests work in a fresh
 * temporary folder, then look at results both through Lookup and directly on disk, at permissions,
 * raw contents and leftover files. The combined store is given an in-memory keyring whose failures
 * a test can switch on, so each secret can be traced to the place that holds it. The last two
 * tests change environment variables of the whole process, and those changes outlast the test that
 * makes them.
 */
#include "platform/SecretStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Declared first in each test, so that it is destroyed last and removes the folder with all its
// contents after the stores using it are gone.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp writes the unique name over the X's in place, which is why the pattern is a
        // mutable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "mivorel-secrets-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mask drops the file type bits, so folders and plain files compare alike, as 0700 or 0600.
unsigned Mode(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// A keyring stand-in that keeps secrets in memory and can be told to fail.
class MemorySecretStore : public SecretStore
{
public:
    bool Store(const std::string& name, const std::string& secret) override
    {
        if (failing)
            return false;
        secrets[name] = secret;
        return true;
    }
    bool Lookup(const std::string& name, std::string& secret) override
    {
        // Cleared before the search, so a failed lookup never leaves the caller an earlier secret.
        secret.clear();
        auto found = secrets.find(name);
        if (failing || found == secrets.end())
            return false;
        secret = found->second;
        return true;
    }
    bool Remove(const std::string& name) override
    {
        // The secret goes even while failing is set; only the result reports the failure. Removing
        // an unknown name succeeds otherwise.
        secrets.erase(name);
        return !failing;
    }

    bool failing = false;
    std::map<std::string, std::string> secrets;
};

TEST(FileSecretStore, KeepsReplacesAndForgetsSecrets)
{
    TempFolder temp;
    // The Mivorel2 folder does not exist yet: the first Store has to create it.
    FileSecretStore store(temp.Path() + "/Mivorel2/Secrets");
    // Secrets of any bytes survive: tabs, line breaks, non-ASCII, an empty one.
    const std::pair<std::string, std::string> cases[] = {
        {"GoServer0", "guest"},
        {"GoServer1", "tab\there\nand line"},
        {"GoServer2", "p\xC3\xA4ss\xE2\x82\xAC"},
        {"GoServer3", ""},
    };
    for (const auto& [name, secret] : cases)
        EXPECT_TRUE(store.Store(name, secret)) << name;
    for (const auto& [name, secret] : cases)
    {
        // Starts as "stale" so that the empty secret of GoServer3 shows as really written, not
        // just left alone.
        std::string found = "stale";
        EXPECT_TRUE(store.Lookup(name, found)) << name;
        EXPECT_EQ(found, secret) << name;
    }

    EXPECT_TRUE(store.Store("GoServer1", "second"));
    std::string found;
    EXPECT_TRUE(store.Lookup("GoServer1", found));
    EXPECT_EQ(found, "second");

    EXPECT_TRUE(store.Remove("GoServer1"));
    EXPECT_FALSE(store.Lookup("GoServer1", found));
    // found held "second" until here, so this shows that a failed lookup empties it.
    EXPECT_EQ(found, "");
    EXPECT_TRUE(store.Remove("GoServer1"));  // already gone
    EXPECT_TRUE(store.Lookup("GoServer0", found));
    EXPECT_EQ(found, "guest");
}

TEST(FileSecretStore, FileIsTheUsersAloneAndHoldsNoClearText)
{
    TempFolder temp;
    std::string folder = temp.Path() + "/Mivorel2";
    FileSecretStore store(folder + "/Secrets");
    ASSERT_TRUE(store.Store("GoServer4", "VerySecretWord"));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(store.Path()), 0600u);
    EXPECT_EQ(ReadFile(store.Path()).find("VerySecretWord"), std::string::npos);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A file that others may read is closed to them on the next use.
    chmod(store.Path().c_str(), 0644);
    std::string found;
    EXPECT_TRUE(store.Lookup("GoServer4", found));
    EXPECT_EQ(Mode(store.Path()), 0600u);

    // Forgetting the last secret removes the file.
    EXPECT_TRUE(store.Remove("GoServer4"));
    EXPECT_FALSE(fs::exists(store.Path()));
}

TEST(FileSecretStore, DamagedLinesCostOnlyThemselves)
{
    TempFolder temp;
    std::string path = temp.Path() + "/Secrets";
    {
        // The inner block closes the stream, so the whole file is on disk before the store reads
        // it.
        std::ofstream out(path, std::ios::binary);
        // A good line is a name, a tab and two hexadecimal digits per byte: 67 6f 6f 64 gives
        // "good", while 616 leaves a digit without its pair.
        out << "GoServer0\t676f6f64\n"         // "good"
            << "no tab on this line\n"
            << "GoServer1\tzz11\n"             // not hexadecimal
            << "GoServer2\t616\n"              // odd digit count
            << "bad name\t6161\n"
            << "GoServer3\t6f6b";              // last line without a line end: "ok"
    }
    FileSecretStore store(path);
    std::string found;
    EXPECT_TRUE(store.Lookup("GoServer0", found));
    EXPECT_EQ(found, "good");
    EXPECT_TRUE(store.Lookup("GoServer3", found));
    EXPECT_EQ(found, "ok");
    EXPECT_FALSE(store.Lookup("GoServer1", found));
    EXPECT_FALSE(store.Lookup("GoServer2", found));

    // Writing keeps the good secrets and drops the damage.
    EXPECT_TRUE(store.Store("GoServer5", "new"));
    EXPECT_TRUE(store.Lookup("GoServer0", found));
    EXPECT_EQ(found, "good");
    EXPECT_EQ(ReadFile(path).find("no tab"), std::string::npos);
}

TEST(FileSecretStore, RefusesBadNamesAndUnwritableFolders)
{
    TempFolder temp;
    FileSecretStore store(temp.Path() + "/Secrets");
    // 65 characters is one past the longest accepted name; the check after the loop shows that 64
    // still pass.
    const std::string badNames[] = {"", "with blank", "with\ttab", "line\nbreak",
                                    std::string(65, 'a'), "non\xC3\xA4scii"};
    for (const std::string& name : badNames)
        EXPECT_FALSE(store.Store(name, "x")) << name;
    EXPECT_TRUE(IsValidSecretName(std::string(64, 'a')));

    // A plain file where the folder should be: no user, root included, can write there.
    std::string blocked = temp.Path() + "/blocked";
    std::ofstream(blocked) << "not a folder";
    // The path runs through a plain file, so it fails whatever the permissions are, which root
    // would bypass.
    FileSecretStore unwritable(blocked + "/Secrets");
    EXPECT_FALSE(unwritable.Store("GoServer0", "x"));
    std::string found;
    EXPECT_FALSE(unwritable.Lookup("GoServer0", found));
    EXPECT_EQ(ReadFile(blocked), "not a folder");
}

TEST(UserSecretStore, PrefersTheKeyringAndFallsBackToTheFile)
{
    TempFolder temp;
    auto keyringOwned = std::make_unique<MemorySecretStore>();
    // Taken before ownership moves into the store, so the test can still switch failures on and
    // look inside the keyring.
    MemorySecretStore* keyring = keyringOwned.get();
    std::string path = temp.Path() + "/Secrets";
    // A second object on the same path as the store's own file. It sees what that one writes or
    // removes only because the contents come from disk again.
    FileSecretStore file(path);
    ASSERT_TRUE(file.Store("GoServer1", "kept while no keyring answered"));

    UserSecretStore store(std::move(keyringOwned), std::make_unique<FileSecretStore>(path));
    std::string found;
    // The keyring is still empty, so this answer can only come from the file.
    EXPECT_TRUE(store.Lookup("GoServer1", found));
    EXPECT_EQ(found, "kept while no keyring answered");

    // Storing into the keyring moves the secret out of the file.
    EXPECT_TRUE(store.Store("GoServer1", "in the keyring"));
    EXPECT_EQ(keyring->secrets["GoServer1"], "in the keyring");
    EXPECT_FALSE(file.Lookup("GoServer1", found));

    // A keyring that refuses leaves the secret in the file.
    keyring->failing = true;
    EXPECT_TRUE(store.Store("GoServer2", "fallback"));
    EXPECT_TRUE(file.Lookup("GoServer2", found));
    EXPECT_EQ(found, "fallback");
    EXPECT_TRUE(store.Lookup("GoServer2", found));
    EXPECT_EQ(found, "fallback");
    // Reset before the removals, since a failing keyring reports false from Remove. GoServer1 now
    // lies in the keyring alone and GoServer2 in the file alone, so the two calls cover both
    // places.
    keyring->failing = false;

    EXPECT_TRUE(store.Remove("GoServer1"));
    EXPECT_TRUE(store.Remove("GoServer2"));
    EXPECT_FALSE(store.Lookup("GoServer1", found));
    EXPECT_FALSE(store.Lookup("GoServer2", found));
}

TEST(UserSecretStore, WithoutKeyringUsesTheFileAlone)
{
    TempFolder temp;
    std::string path = temp.Path() + "/Secrets";
    UserSecretStore store(nullptr, std::make_unique<FileSecretStore>(path));
    EXPECT_TRUE(store.Store("GoServer0", "pw"));
    std::string found;
    // A new store object reads the secret back, which shows that it reached the disk.
    EXPECT_TRUE(FileSecretStore(path).Lookup("GoServer0", found));
    EXPECT_EQ(found, "pw");
}

TEST(KeyringSecretStore, NoSessionBusMeansUnreachable)
{
    TempFolder temp;
    setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    // Points at an empty folder, so the session bus socket usually found there does not exist.
    setenv("XDG_RUNTIME_DIR", temp.Path().c_str(), 1);
    EXPECT_FALSE(KeyringSecretStore::IsReachable());
}

TEST(SecretStore, DefaultFileLivesInTheConfigFolder)
{
    TempFolder temp;
    setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(FileSecretStore::DefaultPath(), temp.Path() + "/Mivorel2/Secrets");
    // The XDG rules ignore a relative path, so the default falls back to .config under HOME. The
    // differing second result also shows that the environment is read on each call.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(FileSecretStore::DefaultPath(), "/home/someone/.config/Mivorel2/Secrets");
}

}  // namespace
