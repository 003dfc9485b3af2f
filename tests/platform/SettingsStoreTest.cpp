#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "tests/platform/FailureCounter.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kSettings = "Software\\Brackwin\\Mivorel2\\Settings";
constexpr const char* kRecent = "Software\\Brackwin\\Mivorel2\\Recent Document List";

const std::string kOddTexts[] = {
    "",
    "plain",
    " leading and trailing ",
    "a=b=c",
    "[section]",
    "100% sure, %41 is not A",
    "line one\nline two\r\nthree",
    "tab\there",
    std::string("nul\0inside", 10),
    "C:\\Program Files\\Mivorel\\x.sgf",
    "\x7f\x01\x1f",
    "\xe7\x9b\xa4 \xe5\x9b\xb2\xe7\xa2\x81 Go",
    "end 12 0000abcd",
};

TEST(SettingsStoreTest, ValuesRoundTripThroughTheFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "config/Registry";
    const int32_t numbers[] = {0, 1, -1, 19, INT32_MIN, INT32_MAX};
    {
        SettingsStore store(path);
        for (size_t i = 0; i < std::size(kOddTexts); ++i) {
            store.SetString(kSettings, "Text" + std::to_string(i), kOddTexts[i]);
            store.SetString(kRecent, kOddTexts[i] + "=name", kOddTexts[i]);
        }
        for (size_t i = 0; i < std::size(numbers); ++i)
            store.SetInt(kSettings, "Number" + std::to_string(i), numbers[i]);
        ASSERT_EQ(store.Flush(), SettingsStatus::Ok);
        EXPECT_FALSE(store.HasPendingChanges());
    }
    FailureCounter failures;
    SettingsStore reread(path);
    for (size_t i = 0; i < std::size(kOddTexts); ++i) {
        std::string text;
        ASSERT_EQ(reread.GetString(kSettings, "Text" + std::to_string(i), text), SettingsStatus::Ok);
        EXPECT_EQ(text, kOddTexts[i]) << i;
        ASSERT_EQ(reread.GetString(kRecent, kOddTexts[i] + "=name", text), SettingsStatus::Ok) << i;
        EXPECT_EQ(text, kOddTexts[i]) << i;
    }
    for (size_t i = 0; i < std::size(numbers); ++i) {
        int32_t number = 7;
        ASSERT_EQ(reread.GetInt(kSettings, "Number" + std::to_string(i), number), SettingsStatus::Ok);
        EXPECT_EQ(number, numbers[i]);
    }
    EXPECT_EQ(failures.Count(), 0);
}

TEST(SettingsStoreTest, NamesIgnoreCaseAndTypesAreKept)
{
    TemporaryFolder folder;
    SettingsStore store(folder / "Registry");
    store.SetInt(kSettings, "BoardSize", 13);
    int32_t number = 0;
    std::string text;
    EXPECT_EQ(store.GetInt("\\software\\BRACKWIN\\\\Mivorel2\\settings\\", "boardsize", number),
              SettingsStatus::Ok);
    EXPECT_EQ(number, 13);
    EXPECT_EQ(store.GetString(kSettings, "BoardSize", text), SettingsStatus::WrongType);
    EXPECT_EQ(store.GetInt(kSettings, "Missing", number), SettingsStatus::NotFound);
    EXPECT_EQ(store.GetInt("Software\\Other", "BoardSize", number), SettingsStatus::NotFound);

    store.SetString(kSettings, "BOARDSIZE", "nineteen"); // replaces, keeping the first spelling
    EXPECT_EQ(store.GetInt(kSettings, "BoardSize", number), SettingsStatus::WrongType);
    const auto values = store.EnumerateValues(kSettings);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "BoardSize");
    EXPECT_EQ(values[0].text, "nineteen");
}

TEST(SettingsStoreTest, EnumerateAndDelete)
{
    TemporaryFolder folder;
    SettingsStore store(folder / "Registry");
    store.SetInt(kRecent, "DocumentCount", 2);
    store.SetString(kRecent, "Document1", "/a.sgf");
    store.SetString(kRecent, "Document0", "/b.sgf");
    store.SetInt(kSettings, "BoardSize", 19);
    store.SetInt("Software\\Brackwin\\Mivorel2\\Settings\\Deeper", "X", 1);

    const auto values = store.EnumerateValues(kRecent);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (SettingValue{"DocumentCount", SettingType::Integer, 2, ""}));
    EXPECT_EQ(values[2], (SettingValue{"Document0", SettingType::String, 0, "/b.sgf"}));
    EXPECT_EQ(store.EnumerateSubKeys("Software\\Brackwin\\Mivorel2"),
              (std::vector<std::string>{"Recent Document List", "Settings"}));
    EXPECT_EQ(store.EnumerateSubKeys("Software"), (std::vector<std::string>{"Brackwin"}));

    EXPECT_EQ(store.DeleteValue(kRecent, "document1"), SettingsStatus::Ok);
    EXPECT_EQ(store.DeleteValue(kRecent, "Document1"), SettingsStatus::NotFound);
    EXPECT_EQ(store.DeleteKey(kSettings), SettingsStatus::Ok);
    EXPECT_EQ(store.DeleteKey(kSettings), SettingsStatus::NotFound);
    ASSERT_EQ(store.Flush(), SettingsStatus::Ok);

    SettingsStore reread(folder / "Registry");
    EXPECT_EQ(reread.EnumerateValues(kRecent).size(), 2u);
    EXPECT_TRUE(reread.EnumerateValues(kSettings).empty());
    EXPECT_TRUE(reread.EnumerateValues(kSettings + std::string("\\Deeper")).empty())
        << "deleting a key deletes the keys below it";
}

TEST(SettingsStoreTest, DestructionSavesPendingChanges)
{
    TemporaryFolder folder;
    {
        SettingsStore store(folder / "Registry");
        store.SetInt(kSettings, "Language", 9);
    }
    int32_t number = 0;
    SettingsStore reread(folder / "Registry");
    EXPECT_EQ(reread.GetInt(kSettings, "Language", number), SettingsStatus::Ok);
    EXPECT_EQ(number, 9);
}

// Two instances with the same file: each flush merges into what the other saved.
TEST(SettingsStoreTest, FlushKeepsChangesSavedMeanwhileByAnotherStore)
{
    TemporaryFolder folder;
    SettingsStore first(folder / "Registry");
    SettingsStore second(folder / "Registry");
    first.SetInt(kSettings, "Shared", 1);
    first.SetInt(kSettings, "FirstOnly", 1);
    second.SetInt(kSettings, "Shared", 2);
    second.SetInt(kSettings, "SecondOnly", 2);
    ASSERT_EQ(first.Flush(), SettingsStatus::Ok);
    ASSERT_EQ(second.Flush(), SettingsStatus::Ok);

    SettingsStore reread(folder / "Registry");
    int32_t number = 0;
    EXPECT_EQ(reread.GetInt(kSettings, "FirstOnly", number), SettingsStatus::Ok);
    EXPECT_EQ(reread.GetInt(kSettings, "SecondOnly", number), SettingsStatus::Ok);
    ASSERT_EQ(reread.GetInt(kSettings, "Shared", number), SettingsStatus::Ok);
    EXPECT_EQ(number, 2) << "the later flush wins";
}

TEST(SettingsStoreTest, FailedFlushKeepsChangesPending)
{
    TemporaryFolder folder;
    ASSERT_TRUE(SaveFileAtomically(folder / "plainfile", "x"));
    SettingsStore store(folder / "plainfile/Registry"); // its folder cannot be created
    store.SetInt(kSettings, "BoardSize", 9);
    EXPECT_EQ(store.Flush(), SettingsStatus::WriteFailed);
    EXPECT_TRUE(store.HasPendingChanges());
    int32_t number = 0;
    EXPECT_EQ(store.GetInt(kSettings, "BoardSize", number), SettingsStatus::Ok);
    FailureCounter failures; // the destructor's last try fails too, and says so
    {
        SettingsStore doomed(folder / "plainfile/Registry");
        doomed.SetInt(kSettings, "BoardSize", 9);
    }
    EXPECT_EQ(failures.Count(), 1);
    store.DeleteValue(kSettings, "BoardSize");
    std::filesystem::remove(folder / "plainfile");
    EXPECT_EQ(store.Flush(), SettingsStatus::Ok);
}

// A save that dies between writing the new file and renaming it leaves the old settings.
TEST(SettingsStoreTest, CrashDuringSaveKeepsTheOldSettings)
{
    TemporaryFolder folder;
    const std::string path = folder / "Registry";
    {
        SettingsStore store(path);
        store.SetString(kSettings, "LanguageFile", "old");
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<SettingsStore::Key> keys = {
            {kSettings, {{"LanguageFile", SettingType::String, 0, "new"}}}};
        AtomicFileWriter writer(path, 0600);
        writer.Write(SettingsStore::Format(keys));
        _exit(0); // dies before the rename
    }
    int status = 0;
    waitpid(child, &status, 0);
    FailureCounter failures;
    SettingsStore store(path);
    std::string text;
    ASSERT_EQ(store.GetString(kSettings, "LanguageFile", text), SettingsStatus::Ok);
    EXPECT_EQ(text, "old");
    EXPECT_EQ(failures.Count(), 0);
}

std::string Sealed(const std::string& body)
{
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                            static_cast<uInt>(body.size()));
    char end[40];
    std::snprintf(end, sizeof end, "end %zu %08lx\n", body.size(), crc);
    return body + end;
}

TEST(SettingsStoreTest, FormatIsSealedWithStandardCrc32)
{
    const std::vector<SettingsStore::Key> keys = {
        {kSettings, {{"BoardSize", SettingType::Integer, 19, ""}}}};
    EXPECT_EQ(SettingsStore::Format(keys),
              Sealed("Mivorel settings 1\n[Software\\Brackwin\\Mivorel2\\Settings]\n"
                     "i BoardSize=19\n"));
}

// Every malformed body is refused whole, even with a matching seal.
TEST(SettingsStoreTest, ParseRefusesMalformedBodies)
{
    const std::string header = "Mivorel settings 1\n";
    const std::string key = "[A\\B]\n";
    const std::string bodies[] = {
        "Mivorel settings 2\n" + key,
        header + "i x=1\n",            // value before any key
        header + key + "q x=1\n",       // unknown type
        header + key + "i x=\n",        // empty number
        header + key + "i x=+5\n",      // sign not written by us
        header + key + "i x=2147483648\n",
        header + key + "i x=12abc\n",
        header + key + "ix=1\n",
        header + key + "s x\n",         // no equals sign
        header + key + "s =%4\n",       // cut escape
        header + key + "s x=%zz\n",     // bad escape
        header + key + "s x=a\tb\n",    // raw control byte
        header + key + "s x=1\ns X=2\n",// same name twice
        header + key + key,             // same key twice
        header + "[]\n",
        header + key + "\n",            // empty line
    };
    std::vector<SettingsStore::Key> keys;
    ASSERT_TRUE(SettingsStore::Parse(Sealed(header + key + "s =%41\n"), keys));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].values[0].text, "A");
    for (const auto& body : bodies) {
        EXPECT_FALSE(SettingsStore::Parse(Sealed(body), keys)) << body;
        EXPECT_TRUE(keys.empty());
    }
}

TEST(SettingsStoreTest, EveryTruncationAndAnyChangedByteIsRefused)
{
    std::vector<SettingsStore::Key> keys = {
        {kSettings, {{"BoardSize", SettingType::Integer, 19, ""},
                     {"Name", SettingType::String, 0, "x=y"}}},
        {kRecent, {{"DocumentCount", SettingType::Integer, 0, ""}}}};
    const std::string file = SettingsStore::Format(keys);
    std::vector<SettingsStore::Key> parsed;
    ASSERT_TRUE(SettingsStore::Parse(file, parsed));
    for (size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(SettingsStore::Parse(file.substr(0, length), parsed)) << length;
    for (size_t at = 0; at < file.size(); ++at) {
        std::string changed = file;
        changed[at] ^= 0x04;
        EXPECT_FALSE(SettingsStore::Parse(changed, parsed)) << at;
    }
    EXPECT_FALSE(SettingsStore::Parse(file + "i extra=1\n", parsed));
}

TEST(SettingsStoreTest, DamagedFileIsReportedOnceMovedAsideAndDefaultsUsed)
{
    TemporaryFolder folder;
    const std::string path = folder / "Registry";
    {
        SettingsStore store(path);
        store.SetInt(kSettings, "BoardSize", 9);
        store.SetString(kSettings, "Name", "a long enough value to cut");
    }
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(path, whole, 1 << 20));
    const std::string damaged[] = {whole.substr(0, whole.size() / 2), "\x89PNG garbage\0\1",
                                   "", whole.substr(0, whole.size() - 1)};
    for (const auto& contents : damaged) {
        ASSERT_TRUE(SaveFileAtomically(path, contents));
        FailureCounter failures;
        {
            SettingsStore store(path);
            int32_t number = 0;
            EXPECT_EQ(store.GetInt(kSettings, "BoardSize", number), SettingsStatus::NotFound);
            EXPECT_TRUE(store.EnumerateValues(kSettings).empty()) << "nothing half-read";
            store.SetInt(kSettings, "Other", 1);
            EXPECT_EQ(store.Flush(), SettingsStatus::Ok);
        }
        EXPECT_EQ(failures.Count(), 1);
        EXPECT_NE(failures.LastMessage().find("damaged"), std::string::npos);
        std::string kept;
        ASSERT_TRUE(ReadWholeFile(path + ".damaged", kept, 1 << 20));
        EXPECT_EQ(kept, contents);
        SettingsStore reread(path); // the new file is whole: no second report
        int32_t number = 0;
        EXPECT_EQ(reread.GetInt(kSettings, "Other", number), SettingsStatus::Ok);
        EXPECT_EQ(failures.Count(), 1);
    }
}

TEST(SettingsStoreTest, UserStoreLivesInTheConfigFolder)
{
    TemporaryXdgFolders xdg;
    SettingsStore::User().SetInt(kSettings, "BoardSize", 13);
    ASSERT_EQ(SettingsStore::User().Flush(), SettingsStatus::Ok);
    EXPECT_EQ(SettingsStore::User().Path(), ConfigFolder() + "/Registry");
    EXPECT_TRUE(std::filesystem::exists(xdg.Root() + "/config/Mivorel2/Registry"));
}

} // namespace
