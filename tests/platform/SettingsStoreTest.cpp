#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/FailureCounter.h"
#include "tests/platform/TemporaryFolders.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>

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
    FailureCounter failures; // the destructor's last try fails too, and tells the user why
    NoticeCounter notices;
    {
        SettingsStore doomed(folder / "plainfile/Registry");
        doomed.SetInt(kSettings, "BoardSize", 9);
    }
    EXPECT_EQ(failures.Count(), 0);
    EXPECT_EQ(notices.Count(), 1);
    EXPECT_EQ(notices.LastMessage(), std::to_string(SettingsStore::kCannotSave) + " " + folder /
                                         "plainfile/Registry" + " Not a directory");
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

// A line of the file with its own check.
std::string Checked(const std::string& line)
{
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(line.data()),
                            static_cast<uInt>(line.size()));
    char check[16];
    std::snprintf(check, sizeof check, "\t%08lx\n", crc);
    return line + check;
}

TEST(SettingsStoreTest, FormatIsSealedWithStandardCrc32)
{
    const std::vector<SettingsStore::Key> keys = {
        {kSettings, {{"BoardSize", SettingType::Integer, 19, ""}}}};
    EXPECT_EQ(SettingsStore::Format(keys),
              Sealed("Mivorel settings 2\n" + Checked("[Software\\Brackwin\\Mivorel2\\Settings]") +
                     Checked("i BoardSize=19")));
}

// One changed bit costs the value line it is in, and nothing in a key line; every other record
// is still read. Two changed bits in a key line cost nothing either; changed more than that, it
// costs its key's values, which never go to the key before it. A file of the first format has
// no line checks: it gives nothing.
TEST(SettingsStoreTest, AlteredFileKeepsEveryLineThatPassesItsCheck)
{
    std::vector<SettingsStore::Key> keys = {{kSettings, {}}, {kRecent, {}}};
    for (int n = 0; n < 201; ++n)
        keys[0].values.push_back({"Value" + std::to_string(n), SettingType::Integer, n, ""});
    keys[1].values.push_back({"File1", SettingType::String, 0, "/home/a b/x.sgf"});
    const std::string file = SettingsStore::Format(keys);
    const size_t valueLine = file.find("i Value100=");
    const size_t keyLine = file.find("[Software\\Brackwin\\Mivorel2\\Recent");
    const struct
    {
        const char* what;
        size_t at;
        size_t values;      // under kSettings
        bool recentKept;
        size_t alsoAt = 0; // a second changed byte
        char bits = 0x01;  // the bits changed in each
    } cases[] = {
        {"a digit of a value", file.find('=', valueLine) + 2, 200, true},
        {"a value line's check", file.find('\t', valueLine) + 3, 200, true},
        {"the key line of the recent files", keyLine + 5, 201, true},
        {"two bits of that key line", keyLine + 5, 201, true, keyLine + 9},
        {"four bits of that key line", keyLine + 5, 201, false, keyLine + 9, 0x03},
        {"the seal", file.size() - 3, 201, true},
    };
    for (const auto& c : cases) {
        std::string changed = file;
        changed[c.at] ^= c.bits;
        if (c.alsoAt != 0)
            changed[c.alsoAt] ^= c.bits;
        std::vector<SettingsStore::Key> kept;
        EXPECT_FALSE(SettingsStore::Parse(changed, kept)) << c.what;
        ASSERT_FALSE(kept.empty()) << c.what;
        EXPECT_EQ(kept[0].values.size(), c.values) << c.what;
        for (const auto& value : kept[0].values)
            EXPECT_EQ("Value" + std::to_string(value.number), value.name) << c.what;
        EXPECT_EQ(kept.size() == 2 && kept[1].values == keys[1].values, c.recentKept) << c.what;
    }
    // Cut anywhere, the whole lines before the cut are kept.
    std::vector<SettingsStore::Key> kept;
    EXPECT_FALSE(SettingsStore::Parse(file.substr(0, valueLine + 3), kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].values.size(), 100u);

    std::string first = Sealed("Mivorel settings 1\n[A]\ni x=1\n");
    first[first.find('x')] ^= 0x01;
    EXPECT_FALSE(SettingsStore::Parse(first, kept));
    EXPECT_TRUE(kept.empty());
}

// A store with keys whose lines a changed bit may break in two (the '*' and 'J' of the last one
// become line breaks), string values with every byte that is escaped, and a recent-files key
// whose values hold brackets.
std::vector<SettingsStore::Key> FlippedStoreKeys()
{
    std::vector<SettingsStore::Key> keys = {
        {kSettings, {}}, {kRecent, {}}, {"Software\\Brackwin\\Tabs", {}}, {"Software\\Jobs*", {}}};
    for (int n = 0; n < 30; ++n)
        keys[0].values.push_back(n % 3 == 2 ? SettingValue{"Text" + std::to_string(n), SettingType::String, 0,
                                                           kOddTexts[n % std::size(kOddTexts)]}
                                            : SettingValue{"Number" + std::to_string(n), SettingType::Integer,
                                                           n * 977 - 4000, ""});
    for (int n = 0; n < 4; ++n)
        keys[1].values.push_back({"File" + std::to_string(n), SettingType::String, 0, "/home/a/M]x" + std::to_string(n)});
    keys[2].values.push_back({"Count", SettingType::Integer, 3, ""});
    keys[2].values.push_back({"Layout", SettingType::String, 0, "[1]"});
    keys[3].values.push_back({"Next", SettingType::Integer, 1, ""});
    return keys;
}

// What a damaged copy of the keys' file reads back as: every value read must be one of its
// key's own, unchanged (a value under another key is a failure of the test). Counts the values
// kept of each key, by the key's index in keys.
std::vector<size_t> KeptValues(const std::vector<SettingsStore::Key>& keys, const std::string& damaged,
                               const std::string& where)
{
    std::vector<size_t> kept(keys.size(), 0);
    std::vector<SettingsStore::Key> read;
    EXPECT_FALSE(SettingsStore::Parse(damaged, read)) << where;
    for (const auto& key : read) {
        const auto original = std::find_if(keys.begin(), keys.end(),
                                           [&](const SettingsStore::Key& k) { return k.path == key.path; });
        if (original == keys.end()) {
            ADD_FAILURE() << "a key that was not there: " << key.path << ", " << where;
            continue;
        }
        for (const auto& value : key.values) {
            const bool there = std::find(original->values.begin(), original->values.end(), value) !=
                               original->values.end();
            EXPECT_TRUE(there) << value.name << " under " << key.path << ", " << where;
            kept[static_cast<size_t>(original - keys.begin())] += there;
        }
    }
    return kept;
}

// Every single-bit flip of a store costs at most the line it falls in: a value line its value;
// a key line nothing, as one changed bit in it is found and undone (also where it turned a
// byte of the path into a line break, as a 'J' or '*' becomes); a changed line break, header or
// end line costs nothing. No value read comes back changed or under another key.
TEST(SettingsStoreTest, EverySingleBitFlipCostsOnlyTheDamagedLine)
{
    const std::vector<SettingsStore::Key> keys = FlippedStoreKeys();
    const std::string file = SettingsStore::Format(keys);

    // What each line of the file costs at most when it is damaged, by the line's first byte
    // (its line break belongs to it).
    std::vector<size_t> cost(file.size(), 0);
    size_t total = 0;
    {
        size_t at = file.find('\n') + 1; // the header costs nothing
        for (const auto& key : keys) {
            const size_t keyEnd = file.find('\n', at) + 1;
            at = keyEnd;
            for (size_t v = 0; v < key.values.size(); ++v) {
                const size_t end = file.find('\n', at) + 1;
                std::fill(cost.begin() + static_cast<long>(at), cost.begin() + static_cast<long>(end), 1);
                at = end;
            }
            total += key.values.size();
        }
    }
    size_t flips = 0, lostNone = 0, lostOne = 0, lostMore = 0, mostLost = 0;
    for (size_t at = 0; at < file.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = file;
            changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
            const std::string where = "flip at " + std::to_string(at) + " bit " + std::to_string(bit) + " in: " +
                                      file.substr(file.rfind('\n', at) + 1, 40);
            const std::vector<size_t> kept = KeptValues(keys, changed, where);
            const size_t lost = total - std::accumulate(kept.begin(), kept.end(), size_t{0});
            EXPECT_LE(lost, cost[at]) << where;
            ++flips;
            (lost == 0 ? lostNone : lost == 1 ? lostOne : lostMore) += 1;
            mostLost = std::max(mostLost, lost);
        }
    }
    EXPECT_EQ(lostMore, 0u);
    std::printf("%zu single-bit flips of a %zu-value store: %zu lose nothing, %zu one value, at most %zu\n",
                flips, total, lostNone, lostOne, mostLost);
}

// Two changed bits anywhere in a key line (its line break too): none of its values is ever
// read under another key, and no other key loses a value. The bits are found and undone
// wherever a single key line lies that near (also where one changed the line's own line break,
// which joined it to the next line). Only where one bit made a line break of a path byte and the
// other made another one, or changed the line's own line break, are the line's parts too far
// from any key line: then all the key's values are held back, none given to the key before.
TEST(SettingsStoreTest, EveryTwoBitFlipInAKeyLineKeepsItsValuesFromOtherKeys)
{
    const std::vector<SettingsStore::Key> keys = FlippedStoreKeys();
    const std::string file = SettingsStore::Format(keys);
    size_t at = file.find('\n') + 1;
    for (size_t k = 0; k < keys.size(); ++k) {
        // The key line, with its line break, and where the next one starts.
        const size_t begin = at;
        const size_t end = file.find('\n', begin) + 1;
        for (size_t v = 0; v <= keys[k].values.size(); ++v)
            at = file.find('\n', at) + 1;
        const auto makesLineBreak = [&](size_t bit) {
            return file[bit / 8] != '\n' && static_cast<char>(file[bit / 8] ^ (1 << (bit % 8))) == '\n';
        };
        const auto touchesLineBreak = [&](size_t bit) { return makesLineBreak(bit) || bit / 8 == end - 1; };
        size_t flips = 0, repaired = 0, unexpected = 0;
        std::string firstUnexpected;
        for (size_t first = 8 * begin; first < 8 * end; ++first) {
            for (size_t second = first + 1; second < 8 * end; ++second) {
                std::string changed = file;
                changed[first / 8] = static_cast<char>(changed[first / 8] ^ (1 << (first % 8)));
                changed[second / 8] = static_cast<char>(changed[second / 8] ^ (1 << (second % 8)));
                const std::string where = keys[k].path + ", bits " + std::to_string(first - 8 * begin) + " and " +
                                          std::to_string(second - 8 * begin);
                const std::vector<size_t> kept = KeptValues(keys, changed, where);
                for (size_t other = 0; other < keys.size(); ++other) {
                    if (other != k) {
                        EXPECT_EQ(kept[other], keys[other].values.size()) << keys[other].path << ", " << where;
                    }
                }
                const bool tooFar = (makesLineBreak(first) && touchesLineBreak(second)) ||
                                    (makesLineBreak(second) && touchesLineBreak(first));
                if (kept[k] != (tooFar ? 0 : keys[k].values.size()) && unexpected++ == 0)
                    firstUnexpected = where + ": " + std::to_string(kept[k]) + " values kept";
                ++flips;
                repaired += kept[k] == keys[k].values.size();
            }
        }
        EXPECT_EQ(unexpected, 0u) << "the first: " << firstUnexpected;
        std::printf("%zu two-bit flips of the key line of %s: %zu lose nothing\n", flips, keys[k].path.c_str(),
                    repaired);
    }
}

// A sealed file with a line that does not read loses that line only (and the values of a key
// line that does not read); a wrong header is a different format and is refused whole.
struct SkipCase
{
    std::string body;
    std::string kept;           // the keys and values read, as "[key] name=value ..."
    std::vector<size_t> skipped; // line numbers, from 1
};

std::string Summary(const std::vector<SettingsStore::Key>& keys)
{
    std::string out;
    for (const auto& key : keys) {
        out += (out.empty() ? "[" : " [") + key.path + "]";
        for (const auto& value : key.values)
            out += " " + value.name + "=" +
                   (value.type == SettingType::Integer ? std::to_string(value.number) : value.text);
    }
    return out;
}

TEST(SettingsStoreTest, ParseSkipsOnlyTheLinesThatDoNotRead)
{
    const std::string header = "Mivorel settings 1\n";
    const std::string key = "[A\\B]\n";
    const std::string good = "i good=1\n";
    const SkipCase cases[] = {
        {header + key + "s =%41\n" + good, "[A\\B] =A good=1", {}},
        {header + "i x=1\n" + key + good, "[A\\B] good=1", {2}}, // value before any key
        {header + key + "q x=1\n" + good, "[A\\B] good=1", {3}}, // unknown type
        {header + key + "i x=\n" + good, "[A\\B] good=1", {3}},  // empty number
        {header + key + "i x=+5\n" + good, "[A\\B] good=1", {3}},
        {header + key + "i x=2147483648\n" + good, "[A\\B] good=1", {3}},
        {header + key + "i x=12abc\n" + good, "[A\\B] good=1", {3}},
        {header + key + "ix=1\n" + good, "[A\\B] good=1", {3}},
        {header + key + "s x\n" + good, "[A\\B] good=1", {3}},     // no equals sign
        {header + key + "s =%4\n" + good, "[A\\B] good=1", {3}},   // cut escape
        {header + key + "s x=%zz\n" + good, "[A\\B] good=1", {3}}, // bad escape
        {header + key + "s x=a\tb\n" + good, "[A\\B] good=1", {3}}, // raw control byte
        {header + key + "s x=1\ns X=2\n", "[A\\B] x=1", {4}},      // same name twice: first kept
        {header + key + "\n" + good, "[A\\B] good=1", {3}},        // empty line
        // A key line that names no key takes its values with it; the next key reads again.
        {header + "[]\ni lost=1\n" + key + good, "[A\\B] good=1", {2, 3}},
        {header + "[\\\\]\ni lost=1\n" + key + good, "[A\\B] good=1", {2, 3}},
        {header + "[%zz]\ni lost=1\n" + key + good, "[A\\B] good=1", {2, 3}},
        {header + key + "i x=1\n" + "[a\\b]\n" + good, "[A\\B] x=1 good=1", {}}, // key twice
    };
    for (const auto& c : cases) {
        std::vector<SettingsStore::Key> keys;
        std::vector<size_t> skipped;
        ASSERT_TRUE(SettingsStore::Parse(Sealed(c.body), keys, &skipped)) << c.body;
        EXPECT_EQ(Summary(keys), c.kept) << c.body;
        EXPECT_EQ(skipped, c.skipped) << c.body;
    }
    std::vector<SettingsStore::Key> keys;
    EXPECT_FALSE(SettingsStore::Parse(Sealed("Mivorel settings 3\n" + key + good), keys));
    EXPECT_TRUE(keys.empty());
}

// A value set under a key path that names no key used to be written as "[]", which made the
// next start set the whole file aside.
TEST(SettingsStoreTest, KeyWithoutANameIsRefusedAndTheFileStaysReadable)
{
    TemporaryFolder folder;
    const std::string path = folder / "Registry";
    {
        FailureCounter failures;
        SettingsStore store(path);
        store.SetInt(kSettings, "BoardSize", 13);
        for (const char* nameless : {"", "\\", "\\\\\\"}) {
            store.SetInt(nameless, "Lost", 1);
            store.SetString(nameless, "Lost", "x");
        }
        EXPECT_EQ(failures.Count(), 6);
        EXPECT_NE(failures.LastMessage().find("Lost"), std::string::npos);
        EXPECT_TRUE(store.EnumerateSubKeys("").size() == 1u);
        ASSERT_EQ(store.Flush(), SettingsStatus::Ok);
    }
    // A file that has such a line all the same (as older versions wrote it) keeps the rest.
    std::vector<SettingsStore::Key> keys;
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(path, whole, 1 << 20));
    ASSERT_TRUE(SettingsStore::Parse(whole, keys));
    const std::string body = whole.substr(0, whole.rfind("end "));

    ASSERT_TRUE(SaveFileAtomically(path, Sealed(body + Checked("[]") + Checked("i Lost=1"))));

    FailureCounter failures;
    NoticeCounter notices;
    SettingsStore reread(path);
    int32_t number = 0;
    EXPECT_EQ(reread.GetInt(kSettings, "BoardSize", number), SettingsStatus::Ok);
    EXPECT_EQ(number, 13);
    EXPECT_EQ(notices.Count(), 1) << "the lines left out are told once";
    EXPECT_EQ(notices.LastMessage(), std::to_string(SettingsStore::kLinesLeftOut) + " " + path + " 2 4");
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    reread.SetInt(kSettings, "BoardSize", 9);
    EXPECT_EQ(reread.Flush(), SettingsStatus::Ok);
    EXPECT_EQ(notices.Count(), 1);
    EXPECT_EQ(failures.Count(), 0);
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

TEST(SettingsStoreTest, DamagedFileIsToldOnceMovedAsideAndWhatReadsIsKept)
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
                                   "", whole.substr(0, whole.size() - 1),
                                   "Mivorel settings 1\n", "sixth", "seventh"};
    // Each damaged file is kept; past the last copy the newest copy gives way, so the first
    // ones, most likely the user's real settings, stay.
    const std::string copies[] = {".damaged", ".damaged-2", ".damaged-3", ".damaged-4",
                                  ".damaged-5", ".damaged-5", ".damaged-5"};
    // The values each damaged file still gives (-1: not asked): a file cut in its end line
    // keeps all it held.
    const int keptValues[] = {-1, 0, 0, 2, 0, 0, 0};
    for (size_t n = 0; n < std::size(damaged); ++n) {
        const std::string& contents = damaged[n];
        ASSERT_TRUE(SaveFileAtomically(path, contents));
        FailureCounter failures;
        NoticeCounter notices;
        std::vector<SettingValue> kept;
        {
            SettingsStore store(path);
            kept = store.EnumerateValues(kSettings);
            for (const auto& value : kept)
                EXPECT_TRUE(value.name == "BoardSize" ? value.number == 9
                                                      : value.text == "a long enough value to cut")
                    << "nothing half-read: " << value.name;
            store.SetInt(kSettings, "Other", 1);
            EXPECT_EQ(store.Flush(), SettingsStatus::Ok);
        }
        EXPECT_EQ(failures.Count(), 0) << "no bug report";
        if (keptValues[n] >= 0) {
            EXPECT_EQ(kept.size(), static_cast<size_t>(keptValues[n])) << n;
        }
        EXPECT_EQ(notices.Count(), 1);
        EXPECT_EQ(notices.LastMessage(), std::to_string(SettingsStore::kDamagedSetAside) + " " + path + " " +
                                             std::to_string(kept.size()) + " " + path + copies[n]);
        for (size_t earlier = 0; earlier <= n && earlier < 5; ++earlier) {
            std::string kept;
            ASSERT_TRUE(ReadWholeFile(path + copies[earlier], kept, 1 << 20));
            EXPECT_EQ(kept, damaged[earlier == 4 ? n : earlier]) << n << " " << earlier;
        }
        SettingsStore reread(path); // the new file is whole: no second notice
        int32_t number = 0;
        EXPECT_EQ(reread.GetInt(kSettings, "Other", number), SettingsStatus::Ok);
        EXPECT_EQ(reread.EnumerateValues(kSettings).size(), kept.size() + 1) << "what was kept is saved";
        EXPECT_EQ(notices.Count(), 1);
    }
}

// A settings file that cannot be read is no damage: it is reported as what it is, defaults
// serve meanwhile, and no flush replaces it with them. A FIFO must not hang the first read.
TEST(SettingsStoreTest, UnreadableFileIsReportedAndNeverReplaced)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "folder"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "regular"},
        {"huge", [](const std::string& p) {
             ASSERT_TRUE(SaveFileAtomically(p, "Mivorel settings 1\n"));
             ASSERT_EQ(truncate(p.c_str(), 65 << 20), 0);
         }, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const std::string path = folder / "Registry";
        c.make(path);
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        NoticeCounter failures;
        {
            SettingsStore store(path);
            int32_t number = 0;
            EXPECT_EQ(store.GetInt(kSettings, "BoardSize", number), SettingsStatus::NotFound);
            EXPECT_EQ(failures.Count(), 1);
            EXPECT_NE(failures.LastMessage().find(c.reason), std::string::npos)
                << failures.LastMessage();
            store.SetInt(kSettings, "BoardSize", 9);
            EXPECT_EQ(store.Flush(), SettingsStatus::WriteFailed);
            EXPECT_TRUE(store.HasPendingChanges());
            EXPECT_EQ(failures.Count(), 1) << "told once";
            store.DeleteValue(kSettings, "BoardSize");
        }
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left where it was";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    }
}

// A file the user may not read, in a child that runs as an ordinary user.
TEST(SettingsStoreTest, FileWithoutReadPermissionIsLeftAlone)
{
    TemporaryFolder folder;
    const std::string path = folder / "Registry";
    {
        SettingsStore store(path);
        store.SetInt(kSettings, "BoardSize", 19);
    }
    std::string original;
    ASSERT_TRUE(ReadWholeFile(path, original, 1 << 20));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    GiveToUnprivilegedUser(folder.Path());
    const int outcome = RunInChild([&] {
        if (!DropRoot())
            return 10;
        NoticeCounter failures;
        SettingsStore store(path);
        int32_t number = 0;
        if (store.GetInt(kSettings, "BoardSize", number) != SettingsStatus::NotFound)
            return 1;
        if (failures.Count() != 1 || failures.LastMessage().find("ermission") == std::string::npos)
            return 2;
        store.SetInt(kSettings, "BoardSize", 9);
        if (store.Flush() != SettingsStatus::WriteFailed)
            return 3;
        store.DeleteValue(kSettings, "BoardSize");
        return 0;
    });
    EXPECT_EQ(outcome, 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    std::string now;
    ASSERT_TRUE(ReadWholeFile(path, now, 1 << 20));
    EXPECT_EQ(now, original);
}

// Another process that holds the flush lock and does not let go: the flush gives up at its
// deadline, says so, and the changes wait for the next flush.
TEST(SettingsStoreTest, FlushGivesUpOnALockHeldElsewhereAndKeepsTheChanges)
{
    TemporaryFolder folder;
    const std::string path = folder / "Registry";
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(quit[1]);
        const int fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char ignored;
        (void)!read(quit[0], &ignored, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    FailureCounter failures;
    SettingsStore store(path);
    store.SetLockTimeout(50);
    store.SetInt(kSettings, "BoardSize", 9);
    EXPECT_EQ(store.Flush(), SettingsStatus::WriteFailed);
    EXPECT_EQ(failures.Count(), 1);
    EXPECT_NE(failures.LastMessage().find("locked"), std::string::npos);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_FALSE(std::filesystem::exists(path));

    close(quit[1]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(store.Flush(), SettingsStatus::Ok);
    SettingsStore reread(path);
    int32_t number = 0;
    EXPECT_EQ(reread.GetInt(kSettings, "BoardSize", number), SettingsStatus::Ok);
    for (int fd : {ready[0], ready[1], quit[0]})
        close(fd);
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
