// The recent documents: their order and limits, and their values in the settings store.

#include "app/RecentDocuments.h"
#include "platform/SettingsStore.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kKey = RecentDocuments::kKey;

std::vector<std::string> Entries(const RecentDocuments& recent)
{
    std::vector<std::string> out;
    for (int k = 0; k < recent.Count(); ++k)
        out.push_back(recent.Entry(k));
    return out;
}

TEST(RecentDocumentsTest, NewestFirstWithoutCaseDuplicatesAndTheOldestDroppedWhenFull)
{
    RecentDocuments recent;
    EXPECT_EQ(recent.Maximum(), 4);
    for (const char* path : {"/g/a.sgf", "/g/b.sgf", "/g/c.sgf", "/g/d.sgf"})
        recent.Add(path);
    // The same file in other letters moves to the top instead of standing twice.
    recent.Add("/G/B.SGF");
    EXPECT_EQ(Entries(recent), (std::vector<std::string>{"/G/B.SGF", "/g/d.sgf", "/g/c.sgf", "/g/a.sgf"}));
    // A fifth different file drops the oldest.
    recent.Add("/g/e.sgf");
    EXPECT_EQ(Entries(recent), (std::vector<std::string>{"/g/e.sgf", "/G/B.SGF", "/g/d.sgf", "/g/c.sgf"}));

    // Items count from the newest.
    std::string path;
    ASSERT_TRUE(recent.PathOf(RecentDocuments::kFirstCommand + 2, path));
    EXPECT_EQ(path, "/g/d.sgf");
    EXPECT_FALSE(recent.PathOf(RecentDocuments::kFirstCommand + 4, path));
    EXPECT_FALSE(recent.PathOf(RecentDocuments::kFirstCommand - 1, path));
    EXPECT_TRUE(recent.MoveToNewest(RecentDocuments::kFirstCommand + 2));
    EXPECT_TRUE(recent.Remove(RecentDocuments::kFirstCommand + 3));
    EXPECT_EQ(Entries(recent), (std::vector<std::string>{"/g/d.sgf", "/g/e.sgf", "/G/B.SGF"}));
    EXPECT_FALSE(recent.Remove(RecentDocuments::kFirstCommand + 3));
}

TEST(RecentDocumentsTest, MenuItemsShowThePathsWithTheirNumbersOrOneDisabledItem)
{
    RecentDocuments recent;
    const auto empty = recent.MenuItems("57616");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].id, 57616);
    EXPECT_EQ(empty[0].text, "57616");
    EXPECT_FALSE(empty[0].enabled);

    recent.Add("/g/old.sgf");
    recent.Add("/g/Tom & Jerry.sgf");
    const auto items = recent.MenuItems("57616");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 57616);
    // The path's ampersand is shown, not taken for a mnemonic.
    EXPECT_EQ(items[0].text, "&1 /g/Tom && Jerry.sgf");
    EXPECT_EQ(items[1].id, 57617);
    EXPECT_EQ(items[1].text, "&2 /g/old.sgf");
    EXPECT_TRUE(items[1].enabled);
}

TEST(RecentDocumentsTest, TheStoreKeepsTheMaximumAndTheEntriesNewestFirst)
{
    TemporaryFolder folder;
    SettingsStore store(folder / "Registry");

    // Without "DocumentCount" nothing is read.
    RecentDocuments unread;
    unread.Add("/kept.sgf");
    store.SetString(kKey, "Document1", "/ignored.sgf");
    unread.Read(store);
    EXPECT_EQ(Entries(unread), (std::vector<std::string>{"/kept.sgf"}));

    const struct
    {
        int stored;
        int maximum;
    } limits[] = {{30, 16}, {1, 2}, {-5, 2}, {16, 16}, {6, 6}};
    for (const auto& c : limits) {
        store.SetInt(kKey, "DocumentCount", c.stored);
        RecentDocuments recent;
        recent.Read(store);
        EXPECT_EQ(recent.Maximum(), c.maximum) << c.stored;
    }

    // Document1 is the newest; a missing or overlong value is skipped, one past the maximum
    // is not read.
    store.SetInt(kKey, "DocumentCount", 4);
    store.SetString(kKey, "Document1", "/new.sgf");
    store.SetString(kKey, "Document2", std::string(RecentDocuments::kMaxPathLength + 1, 'x'));
    store.SetString(kKey, "Document4", "/old.sgf");
    store.SetString(kKey, "Document5", "/beyond.sgf");
    RecentDocuments recent;
    recent.Read(store);
    EXPECT_EQ(Entries(recent), (std::vector<std::string>{"/new.sgf", "/old.sgf"}));

    // Writing stores the list and deletes every value past it, so that a removed entry does
    // not come back.
    for (int i = 1; i <= 16; ++i)
        store.SetString(kKey, "Document" + std::to_string(i), "/stale.sgf");
    recent.Add("/newest.sgf");
    ASSERT_TRUE(recent.Write(store));
    SettingsStore reread(folder / "Registry");
    int32_t count = 0;
    EXPECT_EQ(reread.GetInt(kKey, "DocumentCount", count), SettingsStatus::Ok);
    EXPECT_EQ(count, 4);
    std::string value;
    EXPECT_EQ(reread.GetString(kKey, "Document1", value), SettingsStatus::Ok);
    EXPECT_EQ(value, "/newest.sgf");
    EXPECT_EQ(reread.GetString(kKey, "Document3", value), SettingsStatus::Ok);
    EXPECT_EQ(value, "/old.sgf");
    for (int i = 4; i <= 16; ++i)
        EXPECT_EQ(reread.GetString(kKey, "Document" + std::to_string(i), value), SettingsStatus::NotFound) << i;
    RecentDocuments back;
    back.Read(reread);
    EXPECT_EQ(Entries(back), Entries(recent));
}

} // namespace
