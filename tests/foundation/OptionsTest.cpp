/*
 * Tests how options load, change, save and reset, and how structured texts such as time controls,
 * engines and servers are packed into single options. A typical test may put raw values into the
 * store with Prepare, calls Start to load them, works through the free functions that act on the
 * started options object, and ends with SaveChanged. A second Start stands for the next run of the
 * program and shows what really reached the store. Failure reports gather in a shared queue that
 * DrainFailures empties, so a test drains it before a step whose own reports it wants to see.
 * Server passwords take a separate path to a secret store.
 */
#include "OptionsTest.h"
#include "foundation/OptionRanges.h"

#include "tests/platform/FailureCounter.h"

#include <sys/stat.h>

#include <climits>

#include <map>
#include <vector>

namespace {

// The store accepts every write but refuses the keys it is told to, as a full disk might.
class RefusingOptions : public MivorelOptions
{
public:
    using MivorelOptions::MivorelOptions;

    // A refused key returns false before the base class is called, so nothing of it reaches the
    // store and SaveChanged sees a failed write for that option alone.
    bool WriteInt(const NarrowString& key, int value) override
    {
        return !IsRefused(key) && MivorelOptions::WriteInt(key, value);
    }
    bool WriteString(const NarrowString& key, const WideString& value) override
    {
        return !IsRefused(key) && MivorelOptions::WriteString(key, value);
    }

    // Keys are compared with exact case. The list is public so that a test can fill it for one
    // save and clear it before the next.
    std::vector<std::string> refused;

private:
    bool IsRefused(const NarrowString& key) const
    {
        for (const std::string& name : refused)
        {
            if (name == key.Data())
                return true;
        }
        return false;
    }
};

// A secret store that keeps nothing.
class BrokenSecretStore : public SecretStore
{
public:
    bool Store(const std::string&, const std::string&) override { return false; }
    bool Lookup(const std::string&, std::string& secret) override
    {
        // Clears the result as well, so that no caller can mistake an old value in it for a found
        // secret.
        secret.clear();
        return false;
    }
    bool Remove(const std::string&) override { return false; }
};

// ---- Registration and saving

TEST_F(OptionsTest, AbsentValuesGiveDefaultsAndSavingWritesNothing)
{
    Options& options = Start();
    EXPECT_EQ(GetOption(Opt::MSecAnalysis), 5000);
    EXPECT_EQ(U8(GetStringOption(Opt::Komi)), "6.5");
    EXPECT_TRUE(options.SaveChanged());
    EXPECT_TRUE(Store().EnumerateValues(SettingsKey).empty());
    // The free functions such as GetOption work on this registered object, so it has to be the one
    // Start has just made.
    EXPECT_EQ(GetOptionsObject(), &options);
}

TEST_F(OptionsTest, SavingWritesOnlyChangedOptions)
{
    Options& options = Start();
    SetOption(Opt::MSecAnalysis, 5000);  // its value already: stays clean
    // The same text as the default, so setting it counts as no change, just as for the integer
    // above.
    SetStringOption(Opt::Komi, u"6.5");
    EXPECT_TRUE(options.SaveChanged());
    EXPECT_TRUE(Store().EnumerateValues(SettingsKey).empty());

    SetOption(Opt::MSecAnalysis, 6000);
    SetStringOption(Opt::BlackPlayer, u"Me");
    // One decimal place is asked for, so the option holds the text 0.5.
    SetDoubleOption(Opt::Komi, 1, 0.5);
    EXPECT_TRUE(options.SaveChanged());
    std::vector<SettingValue> values = Store().EnumerateValues(SettingsKey);
    // Three options were changed since the start, and the two earlier calls that set an equal
    // value must not add to them.
    ASSERT_EQ(values.size(), 3u);
    // Sorted by name, so the checks do not depend on the order in which the store lists its
    // values.
    std::map<std::string, SettingValue> byName;
    for (const SettingValue& value : values)
        byName[value.name] = value;
    EXPECT_EQ(byName["MSecAnalysis"].type, SettingType::Integer);
    EXPECT_EQ(byName["MSecAnalysis"].number, 6000);
    EXPECT_EQ(byName["BlackPlayer"].text, "Me");
    EXPECT_EQ(byName["Komi"].text, "0.5");

    // Saved means clean: a value changed behind the options' back is not overwritten.
    Store().SetInt(SettingsKey, "MSecAnalysis", 1);
    // The options still hold 6000 in memory. If the save wrote it again, the 1 put into the store
    // above would be lost.
    EXPECT_TRUE(options.SaveChanged());
    int32_t stored = 0;
    Store().GetInt(SettingsKey, "MSecAnalysis", stored);
    EXPECT_EQ(stored, 1);
}

// One refused key must not keep the other options from being saved, and must not be forgotten
// either.
TEST_F(OptionsTest, FailedWriteIsReportedAndTriedAgain)
{
    RefusingOptions& options = Start<RefusingOptions>();
    options.refused = {"MSecAnalysis"};
    SetOption(Opt::MSecAnalysis, 6000);
    SetOption(Opt::BoardSize, 13);
    // The result is false although BoardSize was written: a single failed write is enough.
    EXPECT_FALSE(options.SaveChanged());
    std::string reports = DrainFailures();
    EXPECT_NE(reports.find("Options::SaveChanged"), std::string::npos) << reports;
    EXPECT_NE(reports.find("MSecAnalysis"), std::string::npos) << reports;

    // The refused option stays dirty and goes out with the next save; the other does not
    // go out twice.
    options.refused.clear();
    // Deleting the saved value makes a second write visible. BoardSize would reappear if the next
    // save sent it out again, and the last check expects it to be missing.
    Store().DeleteValue(SettingsKey, "BoardSize");
    EXPECT_TRUE(options.SaveChanged());
    EXPECT_EQ(DrainFailures(), "");
    int32_t stored = 0;
    EXPECT_EQ(Store().GetInt(SettingsKey, "MSecAnalysis", stored), SettingsStatus::Ok);
    EXPECT_EQ(stored, 6000);
    EXPECT_EQ(Store().GetInt(SettingsKey, "BoardSize", stored), SettingsStatus::NotFound);
}

// A store that cannot be written is the user's to mend: told once, in words, with the path
// and the system's reason, never as a fault of the program; the options stay dirty and go out
// once the store can be written again.
TEST_F(OptionsTest, AStoreThatCannotBeWrittenIsToldOnceInWords)
{
    const struct
    {
        const char* what;
        bool storeIsAFolder; // else a plain file stands where the store's folder should be
        // The number the message has to start with, followed by the path of the store.
        int notice;
        // A part of the reason given in the message. Making a folder below a plain file fails with
        // the system error whose text is Not a directory.
        const char* reason;
    } cases[] = {
        {"no folder can be made for the store", false, SettingsStore::kCannotSave, "Not a directory"},
        {"a folder stands in the store's place", true, SettingsStore::kUnreadable, "folder"},
    };
    for (const auto& c : cases)
    {
        const std::string blocked = m_folder + "/blocked";
        // In the first case the store would lie inside blocked, which is a plain file; in the
        // second blocked is the store's own path and is a folder.
        const std::string storePath = c.storeIsAFolder ? blocked : blocked + "/Registry";
        if (c.storeIsAFolder)
            std::filesystem::create_directory(blocked);
        else
            std::ofstream(blocked) << "not a folder";
        // Made anew for each case and before Start, so that a notice given while the store is
        // opened would be counted too.
        NoticeCounter notices;
        Options& options = Start(storePath);
        SetOption(Opt::MSecAnalysis, 6000);
        SetStringOption(Opt::BlackPlayer, u"Me");
        // Three failing saves in a row, to show that the notice is not repeated with each attempt.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            EXPECT_FALSE(options.SaveChanged()) << c.what;
            EXPECT_EQ(DrainFailures(), "") << c.what << ": no bug report";
            EXPECT_EQ(GetOption(Opt::MSecAnalysis), 6000) << c.what << ": the run goes on with its settings";
        }
        // Ends the test when no notice came, since the checks below need its text.
        ASSERT_EQ(notices.Count(), 1) << c.what << ": told once";
        const std::string told = notices.LastMessage();
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the notice number and the path.
        EXPECT_EQ(told.rfind(std::to_string(c.notice) + " " + storePath + " ", 0), 0u) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;

        // Once the store can be written, the same options go out.
        std::filesystem::remove_all(blocked);
        // Uses the same options object as the failed saves, so the values can only come from
        // options that stayed dirty.
        EXPECT_TRUE(options.SaveChanged()) << c.what;
        SettingsStore reader(storePath);
        int32_t stored = 0;
        std::string text;
        EXPECT_EQ(reader.GetInt(SettingsKey, "MSecAnalysis", stored), SettingsStatus::Ok) << c.what;
        EXPECT_EQ(stored, 6000) << c.what;
        EXPECT_EQ(reader.GetString(SettingsKey, "BlackPlayer", text), SettingsStatus::Ok) << c.what;
        EXPECT_EQ(text, "Me") << c.what;
        // The successful save adds no notice of its own.
        EXPECT_EQ(notices.Count(), 1) << c.what;
        // The options go before the store they were started on, and the path is cleared last, so
        // that the next case can put its own obstacle there.
        m_options.reset();
        m_store.reset();
        std::filesystem::remove_all(blocked);
    }
}

// Every integer option read from the settings file is held to its range: a value outside it,
// as a damaged or hand-edited file may hold, reads as the option's default.
TEST_F(OptionsTest, EveryNumberOptionFromTheFileIsHeldToItsRange)
{
    Start();
    std::vector<int> numbers;
    // Collects the integer options by probing: GetOptionKey gives null for unused numbers, and the
    // text x is refused as not a number only where a number is wanted.
    for (int n = 0; n < NumOptions; ++n)
        if (GetOptionKey(n) && CheckOptionText(n, W("x")) == OptionTextCheck::NotANumber)
            numbers.push_back(n);
    // Guards the probe above. If it stopped finding integer options, the loops below would pass
    // without checking anything.
    ASSERT_GT(numbers.size(), 200u);
    // The two ends of int32_t and two values nearer to zero that are still far outside an ordinary
    // range such as that of a board size.
    for (const int32_t stored : {INT32_MIN, -100000, 100000, INT32_MAX})
    {
        Prepare([&](SettingsStore& store) {
            for (int n : numbers)
                store.SetInt(SettingsKey, GetOptionKey(n), stored);
        });
        Start();
        for (int n : numbers)
        {
            int low = 0, high = 0;
            GetOptionRange(n, low, high);
            // A range that spans the whole of int would mean that nobody has set limits for the
            // option, and the check below could then refuse nothing.
            EXPECT_FALSE(low == INT_MIN && high == INT_MAX) << GetOptionKey(n) << " has a range";
            // A value outside the range is not moved to the nearest end: a BoardSize of 100000
            // gives the default 19, not the largest size allowed. A value inside the range is
            // kept, so options with wide ranges pass as well.
            const int expected = stored >= low && stored <= high ? stored : GetOptionDefault(n);
            EXPECT_EQ(GetOption(n), expected) << GetOptionKey(n) << " stored as " << stored;
        }
    }
    // What users' files held: white stones drawn black, a board of 1000 lines, a window far
    // off every screen.
    Prepare([](SettingsStore& store) {
        store.SetInt(SettingsKey, "StoneFlatness", 100000);
        store.SetInt(SettingsKey, "BoardSize", 1000);
        store.SetInt(SettingsKey, "WindowX", -100000);
        store.SetInt(SettingsKey, "BoardColorHue", 40);
    });
    Start();
    EXPECT_EQ(GetOption(Opt::StoneFlatness), 86);
    EXPECT_EQ(GetOption(Opt::BoardSize), 19);
    EXPECT_EQ(GetOption(Opt::WindowX), 0);
    EXPECT_EQ(GetOption(Opt::BoardColorHue), 40) << "a value in range is kept";
}

TEST_F(OptionsTest, FaultyValuesReadAsDefaultsAndTheRestIsKept)
{
    Prepare([](SettingsStore& store) {
        // One character more than the longest text accepted. ExportFontNormal below has 32767 and
        // still fits, so the two values mark both sides of the limit.
        store.SetString(SettingsKey, "BoardFontFace", std::string(32768, 'F'));  // too long
        store.SetString(SettingsKey, "MSecAnalysis", "6000");                  // wrong type
        store.SetInt(SettingsKey, "Komi", 7);                                  // wrong type
        store.SetString(SettingsKey, "ExportFontNormal", std::string(32767, 'A'));  // just fits
        store.SetInt(SettingsKey, "BoardSize", 13);
        // The text is written as two literals because f is a hexadecimal digit: in one piece, the
        // escape for the second byte would swallow the letters that follow it.
        store.SetString(SettingsKey, "blackplayer", "\xC3\x84" "ffchen");  // key case differs
        store.SetString(SettingsKey, "NotAnOption", "ignored");
        store.SetInt(SettingsKey, "MoyoValue", 100000000);                  // past its range
        store.SetInt(SettingsKey, "GTPTimeout", -5);                        // below its range
    });
    Start();
    EXPECT_EQ(GetOption(Opt::MoyoValue), 333);
    EXPECT_EQ(GetOption(Opt::GTPTimeout), 5000);
    // The text that is too long is dropped as a whole and not cut, which leaves the empty default.
    EXPECT_EQ(U8(GetStringOption(Opt::BoardFontFace)), "");
    EXPECT_EQ(GetOption(Opt::MSecAnalysis), 5000);
    EXPECT_EQ(U8(GetStringOption(Opt::Komi)), "6.5");
    EXPECT_EQ(GetStringOption(Opt::ExportFontNormal).Length(), 32767);
    EXPECT_EQ(GetOption(Opt::BoardSize), 13);
    EXPECT_EQ(U8(GetStringOption(Opt::BlackPlayer)), "\xC3\x84" "ffchen");
    // Reading fixed nothing behind the user's back: the store is as it was.
    EXPECT_TRUE(m_options->SaveChanged());
    std::string text;
    // The value is still the text that was put there. Reading it as the default did not make the
    // option dirty, so the save had nothing to write over it.
    EXPECT_EQ(Store().GetString(SettingsKey, "MSecAnalysis", text), SettingsStatus::Ok);
}

// A long text (an engine's command line with its model and configuration paths) comes back
// whole at the next start; one past the bound is refused with a report and the old one kept.
TEST_F(OptionsTest, LongTextsAreKeptWholeAndTooLongOnesRefused)
{
    Start();
    std::string commandLine = "/usr/games/engine --model /home/tester/" + std::string(400, 'm') + ".bin.gz";
    // The second text has exactly the longest length allowed, so the limit itself must still
    // survive a save and a restart.
    for (const std::string& text : {commandLine, std::string(32767, 'x')})
    {
        SetStringOption(Opt::BlackPlayer, W(text));
        EXPECT_TRUE(m_options->SaveChanged());
        Start();
        EXPECT_EQ(U8(GetStringOption(Opt::BlackPlayer)), text);
    }

    SetStringOption(Opt::BlackPlayer, W(commandLine));
    EXPECT_TRUE(m_options->SaveChanged());
    // Empties the queue, so that the report found next belongs to the refused text.
    DrainFailures();
    // One character past the limit. The option keeps the command line set before it, both in
    // memory and after the restart below.
    SetStringOption(Opt::BlackPlayer, W(std::string(32768, 'y')));
    EXPECT_NE(DrainFailures().find("BlackPlayer"), std::string::npos);
    EXPECT_EQ(U8(GetStringOption(Opt::BlackPlayer)), commandLine);
    EXPECT_TRUE(m_options->SaveChanged());
    Start();
    EXPECT_EQ(U8(GetStringOption(Opt::BlackPlayer)), commandLine);
}

// A file whose end is missing must not cost the user the settings before the cut, nor stop later
// ones from being saved.
TEST_F(OptionsTest, DamagedStoreKeepsWhatReadsAndLaterSettingsLast)
{
    Prepare([](SettingsStore& store) { store.SetInt(SettingsKey, "BoardSize", 9); });
    {
        // Cut the file short: the store keeps the whole records before the cut.
        std::string text = FileText(StorePath());
        // Writes back all but the last 5 bytes, which leaves the end of the file incomplete while
        // the record of BoardSize stays whole.
        std::ofstream(StorePath(), std::ios::binary | std::ios::trunc)
            << text.substr(0, text.size() - 5);
    }
    Options& options = Start();
    EXPECT_EQ(GetOption(Opt::BoardSize), 9);
    for (int n : {Opt::MSecAnalysis, Opt::ShowCoordSystem})
        EXPECT_TRUE(IsDefaultOption(n)) << n;
    // The damaged file is kept aside, not thrown away.
    EXPECT_TRUE(std::filesystem::exists(StorePath() + ".damaged"));

    // Saving after the damage must produce a store that reads completely again, which the restart
    // below confirms.
    SetOption(Opt::BoardSize, 13);
    SetStringOption(Opt::WhitePlayer, u"Ann");
    EXPECT_TRUE(options.SaveChanged());
    Start();
    EXPECT_EQ(GetOption(Opt::BoardSize), 13);
    EXPECT_EQ(U8(GetStringOption(Opt::WhitePlayer)), "Ann");
}

TEST_F(OptionsTest, ResetRestoresDefaultsButKeepsTheProtectedOption)
{
    Prepare([](SettingsStore& store) {
        store.SetString(SettingsKey, "ExecutablePathPlayer", "/opt/mivorel/mivorel");
        store.SetInt(SettingsKey, "Language", 17);
        store.SetInt(SettingsKey, "GenTopLevel", 30);
        store.SetInt(SettingsKey, "MivorelResign", 0);
        store.SetString(SettingsKey, "AddToCollFile", "/tmp/p.sgf");
    });
    Options& options = Start();
    EXPECT_EQ(GetOption(Opt::Language), 17);
    // This option shares the key AddToCollFile with Opt::AddToCollFile, so the one stored value
    // feeds both, and the reset has to clear both.
    EXPECT_EQ(U8(GetStringOption(Opt::AnalyzeAddToCollFile)), "/tmp/p.sgf");
    SetOption(Opt::BoardSize, 9);  // dirty, never saved
    EXPECT_FALSE(OptionsWereReset());

    // Changes the processor count after the start and leaves the other facts as they are. Only a
    // reset that works out the defaults anew can notice it; one that reused the defaults from the
    // start would miss it.
    SetOptionMachineFacts([] {
        OptionMachineFacts facts = GetOptionMachineFacts();
        facts.processorCount = 1;
        return facts;
    }());
    options.ResetAll();
    EXPECT_TRUE(OptionsWereReset());
    EXPECT_EQ(U8(GetStringOption(Opt::ExecutablePathPlayer)), "/opt/mivorel/mivorel");
    // Covers options that were loaded from the store, one that was changed but not saved, and the
    // two that share a key.
    for (int n : {Opt::Language, Opt::GenTopLevel, Opt::MivorelResign, Opt::BoardSize,
                  Opt::AddToCollFile, Opt::AnalyzeAddToCollFile})
        EXPECT_TRUE(IsDefaultOption(n)) << n;
    // The processor count is asked again.
    EXPECT_EQ(GetOption(Opt::MultiThreadTactics), 0);

    // Only the protected value is left in the store, and nothing is dirty.
    EXPECT_TRUE(options.SaveChanged());
    std::vector<SettingValue> values = Store().EnumerateValues(SettingsKey);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "ExecutablePathPlayer");
}

TEST_F(OptionsTest, ProcessorCountDecidesTheTacticsThreadsDefault)
{
    // Two processors are enough to turn the threads on, and more of them change nothing further.
    for (auto [processors, expected] : {std::pair{1, 0}, {2, 1}, {16, 1}})
    {
        OptionMachineFacts facts = GetOptionMachineFacts();
        facts.processorCount = processors;
        // Has to come before Start, which takes the defaults from the facts.
        SetOptionMachineFacts(facts);
        Start();
        EXPECT_EQ(GetOption(Opt::MultiThreadTactics), expected) << processors;
    }
}

// The screen's size, known once the window toolkit runs, becomes the default window size: a
// size the store holds, or one set during the run, stays, and a reset takes the screen's.
TEST_F(OptionsTest, TheScreenSizeIsTheDefaultWindowSizeAndAStoredSizeStays)
{
    Prepare([](SettingsStore& store) { store.SetInt(SettingsKey, "WindowH", 600); });
    Options& options = Start();
    SetOptionScreenSize(1366, 740);
    // WindowW has no stored value, so it follows the screen and still counts as default. WindowH
    // keeps its stored 600, and only its default moves to 740.
    EXPECT_EQ(GetOption(Opt::WindowW), 1366);
    EXPECT_TRUE(IsDefaultOption(Opt::WindowW));
    EXPECT_EQ(GetOption(Opt::WindowH), 600);
    EXPECT_EQ(GetOptionDefault(Opt::WindowH), 740);

    SetOption(Opt::WindowW, 900);
    // A second screen size arrives after WindowW was set by hand: 900 stays, but the defaults
    // become 1280 and 800, and the reset below brings them out.
    SetOptionScreenSize(1280, 800);
    EXPECT_EQ(GetOption(Opt::WindowW), 900);
    options.ResetAll();
    EXPECT_EQ(GetOption(Opt::WindowW), 1280);
    EXPECT_EQ(GetOption(Opt::WindowH), 800);
    EXPECT_EQ(DrainFailures(), "");
}

// ---- Options as text

TEST_F(OptionsTest, TextFormEscapesTabs)
{
    // In the text form a tab is written as a backslash and a t, so that an option always fits on
    // one line. Integer options come out as plain digits.
    Start();
    WideString text;
    ASSERT_TRUE(GetOptionText(Opt::Time_9_0, text));
    EXPECT_EQ(U8(text), "3\\t50\\t5");
    ASSERT_TRUE(GetOptionText(Opt::BoardSize, text));
    EXPECT_EQ(U8(text), "19");

    struct Case
    {
        const char* input;
        const char* stored;
    };
    // Both directions are checked: the input must turn into the stored text, and reading it back
    // must give the input again. A backslash followed by a blank is no pair and stays as it is.
    const Case cases[] = {
        {"3\\t50\\t5", "3\t50\t5"},
        {"\\tfront", "\tfront"},
        {"back\\t", "back\t"},
        {"a\\t\\tb", "a\t\tb"},
        {"no pair \\ t", "no pair \\ t"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SetOptionFromText(Opt::Time_9_0, W(c.input));
        EXPECT_EQ(U8(GetStringOption(Opt::Time_9_0)), c.stored) << c.input;
        ASSERT_TRUE(GetOptionText(Opt::Time_9_0, text));
        EXPECT_EQ(U8(text), c.input);
    }

    // Blanks around the number are allowed, unlike the blank inside it in the refused list below.
    EXPECT_TRUE(SetOptionFromText(Opt::BoardSize, u" 13 "));
    EXPECT_EQ(GetOption(Opt::BoardSize), 13);
    EXPECT_TRUE(SetOptionFromText(Opt::LibMinRank, u"-2"));
    EXPECT_EQ(GetOption(Opt::LibMinRank), -2);
    // An integer option refuses a text that is not a whole number in its range and keeps its
    // value.
    for (const char16_t* refused : {u"seven", u"", u"  ", u"-x", u"13x", u"1 3", u"2147483648", u"-2147483649", u"-31"})
    {
        EXPECT_FALSE(SetOptionFromText(Opt::LibMinRank, refused));
        EXPECT_EQ(GetOption(Opt::LibMinRank), -2);
    }

    // Numbers outside the table are refused, not touched.
    for (int n : {-1, 144, 212, NumOptions, 100000})
    {
        text = u"stale";
        EXPECT_FALSE(GetOptionText(n, text)) << n;
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_FALSE(GetOptionDefaultText(n, text)) << n;
        EXPECT_FALSE(SetOptionFromText(n, u"1"));
        WideString described;
        EXPECT_FALSE(DescribeChangedOption(n, described));
    }
}

TEST_F(OptionsTest, FindOptionIgnoresCase)
{
    Start();
    EXPECT_EQ(FindOption("showcaption"), 1);
    EXPECT_EQ(FindOption("SHOWCAPTION"), 1);
    EXPECT_EQ(FindOption("GoServer9"), 337);
    EXPECT_EQ(FindOption("NoSuchKey"), -1);
    EXPECT_EQ(FindOption(""), -1);
    // A key has to match in full; one that lacks its last letter finds nothing.
    EXPECT_EQ(FindOption("ShowCaptio"), -1);
}

TEST_F(OptionsTest, DescribesChangedIntegerOptionsOnly)
{
    Start();
    // Starts with some text to show that a description is appended. The final comparison also
    // proves that the two calls returning false added nothing.
    WideString text = u"> ";
    EXPECT_FALSE(DescribeChangedOption(Opt::BoardSize, text));
    SetOption(Opt::BoardSize, 13);
    SetStringOption(Opt::BlackPlayer, u"Me");
    EXPECT_TRUE(DescribeChangedOption(Opt::BoardSize, text));
    // BlackPlayer has been changed as well, but it is a text option and these are left out.
    EXPECT_FALSE(DescribeChangedOption(Opt::BlackPlayer, text));
    EXPECT_EQ(U8(text), "> BoardSize = 13\r\n");
}

TEST_F(OptionsTest, NumbersInTextOptions)
{
    Start();
    EXPECT_DOUBLE_EQ(GetDoubleOption(Opt::Komi), 6.5);
    EXPECT_DOUBLE_EQ(GetDoubleOption(Opt::TourneyTimeFactor), 1.0);
    SetDoubleOption(Opt::Komi, 1, -0.5);
    EXPECT_EQ(U8(GetStringOption(Opt::Komi)), "-0.5");
    EXPECT_DOUBLE_EQ(GetDoubleOption(Opt::Komi), -0.5);
    // The default is read apart from the current value, so setting Komi to -0.5 leaves it at 6.5.
    EXPECT_DOUBLE_EQ(GetDoubleOptionDefault(Opt::Komi), 6.5);
    // Nine decimals are asked for, but the text gets six.
    SetDoubleOption(Opt::LibMaxTime, 9, 2.25);
    EXPECT_EQ(U8(GetStringOption(Opt::LibMaxTime)), "2.250000");
    WideString copy;
    CopyStringOption(Opt::Komi, copy);
    EXPECT_EQ(U8(copy), "-0.5");
}

TEST_F(OptionsTest, MarkupFlags)
{
    Start();
    struct Case
    {
        int alternate, autoMarkup, uppercase, flags;
    };
    // The flags are a sum: 1 for alternate, 2 when automatic markup is off, 4 for upper case. The
    // last case has alternate on, automatic markup off and upper case on, so 1 + 2 + 4 gives 7.
    const Case cases[] = {{0, 1, 0, 0}, {1, 1, 0, 1}, {0, 0, 0, 2}, {0, 1, 1, 4}, {1, 0, 1, 7}};
    for (const Case& c : cases)
    {
        SetOption(Opt::MarkupAlternate, c.alternate);
        SetOption(Opt::AutoMarkup, c.autoMarkup);
        SetOption(Opt::MarkupUppercase, c.uppercase);
        EXPECT_EQ(GetMarkupFlags(), c.flags) << c.alternate << c.autoMarkup << c.uppercase;
    }
}

TEST_F(OptionsTest, SmallReaders)
{
    Start();
    EXPECT_TRUE(IsMaximized());
    EXPECT_TRUE(PlatformCheck());
    EXPECT_TRUE(PlayerUsesLibrary());
    EXPECT_TRUE(ShowEndOfGame());
    EXPECT_EQ(U8(TourneyProgram()), "Mivorel");
    EXPECT_EQ(U8(TourneyOpponent()), "GNU Go");
    EXPECT_EQ(TourneyNumGames(), 100);
    EXPECT_DOUBLE_EQ(TourneyTimeFactor(), 1.0);
    EXPECT_TRUE(TourneyStartPos().IsEmpty());
    EXPECT_TRUE(TourneyComment().IsEmpty());
    EXPECT_TRUE(TourneySwapColors());
    // Changing two options that were on shows that the readers ask for the current value on each
    // call.
    SetOption(Opt::TourneySwapColors, 0);
    SetOption(Opt::IsMaximized, 0);
    EXPECT_FALSE(TourneySwapColors());
    EXPECT_FALSE(IsMaximized());
}

// ---- Time controls

TEST_F(OptionsTest, TimeOptionIndexBySizeAndLevel)
{
    struct Case
    {
        int level, size, index;
    };
    // The index is the first number of a row plus the level: 153 for boards up to 9, 158 up to 13
    // and 163 above that. Level 2 on 13 lines gives 158 + 2 = 160. A level outside 0 to 4 is moved
    // to the nearest end, so 9 on 19 lines gives 163 + 4 = 167 and -1 on 9 lines gives 153.
    const Case cases[] = {{2, 13, 160}, {4, 19, 167}, {0, 7, 153},  {0, 9, 153},
                          {4, 10, 162}, {0, 14, 163}, {3, 25, 166}, {9, 19, 167},
                          {-1, 9, 153}};
    for (const Case& c : cases)
        EXPECT_EQ(GetTimeOptionIndex(c.level, c.size), c.index) << c.level << "/" << c.size;
}

TEST_F(OptionsTest, TimeOptionsReadAndWrite)
{
    Start();
    int mainMinutes = 0, stones = 0, period = 0;
    // The board size comes first here and the level second, the reverse of GetTimeOptionIndex. The
    // three results are the tab-separated numbers of the option text.
    GetTimeOption(19, 2, mainMinutes, stones, period);
    EXPECT_EQ(std::vector<int>({mainMinutes, stones, period}), std::vector<int>({30, 20, 5}));
    GetTimeOption(9, 0, mainMinutes, stones, period);
    EXPECT_EQ(std::vector<int>({mainMinutes, stones, period}), std::vector<int>({3, 50, 5}));

    SetTimeOption(13, 4, 90, 25, 10);
    EXPECT_EQ(U8(GetStringOption(Opt::Time_13_4)), "90\t25\t10");
    // Size 11 falls into the row for 13 lines, so it reads back what was just written for size 13.
    GetTimeOption(11, 4, mainMinutes, stones, period);
    EXPECT_EQ(std::vector<int>({mainMinutes, stones, period}), std::vector<int>({90, 25, 10}));

    // A short or damaged text gives zeros for what is missing.
    SetStringOption(Opt::Time_19_0, u"12");
    GetTimeOption(19, 0, mainMinutes, stones, period);
    EXPECT_EQ(std::vector<int>({mainMinutes, stones, period}), std::vector<int>({12, 0, 0}));
}

// ---- Engine entries

TEST_F(OptionsTest, EngineEntries)
{
    Start();
    WideString name, path, commandLine;
    ASSERT_TRUE(GetEngineEntry(0, name, path, commandLine));
    EXPECT_EQ(U8(name), "GNU Go");
    EXPECT_EQ(U8(path), "/usr/games/gnugo");
    EXPECT_EQ(U8(commandLine), "gnugo --mode gtp");
    EXPECT_FALSE(GetEngineEntry(1, name, path, commandLine));

    struct Case
    {
        const char* text;
        bool ok;
        const char* name;
        const char* path;
        const char* commandLine;
    };
    // A name and a path that ends with a tab are needed, while the command line may be empty. Only
    // the first two tabs separate fields: in the third case the tab inside the command line stays
    // part of it.
    const Case cases[] = {
        {"Leela\t/usr/bin/leela\tleela --gtp", true, "Leela", "/usr/bin/leela", "leela --gtp"},
        {"Leela\t/usr/bin/leela\t", true, "Leela", "/usr/bin/leela", ""},
        {"Two\tpath\targs\twith tab", true, "Two", "path", "args\twith tab"},
        {"\t/usr/bin/x\targs", false, "", "/usr/bin/x", "args"},
        {"NameOnly", false, "", "", ""},
        {"Name\tPathOnly", false, "Name", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SetStringOption(Opt::GTPEngine3, W(c.text));
        EXPECT_EQ(GetEngineEntry(3, name, path, commandLine), c.ok) << c.text;
        // When the entry is refused, the contents of the three results are not checked, so callers
        // should not rely on them.
        if (c.ok)
        {
            EXPECT_EQ(U8(name), c.name);
            EXPECT_EQ(U8(path), c.path);
            EXPECT_EQ(U8(commandLine), c.commandLine);
        }
    }

    // Writing joins the three parts with tabs, the same form that the cases above take apart.
    SetEngineEntry(2, u"Pachi", u"/usr/games/pachi", u"pachi -t 10");
    EXPECT_EQ(U8(GetStringOption(Opt::GTPEngine2)), "Pachi\t/usr/games/pachi\tpachi -t 10");
    // Without a path only the name is kept, and the slot reads as free.
    SetEngineEntry(2, u"Pachi", u"", u"pachi -t 10");
    EXPECT_EQ(U8(GetStringOption(Opt::GTPEngine2)), "Pachi");
    EXPECT_FALSE(GetEngineEntry(2, name, path, commandLine));

    for (int i : {-1, 10})
        EXPECT_FALSE(GetEngineEntry(i, name, path, commandLine)) << i;
    // Slots run from 0 to 9. Reading outside them just returns false, but writing there files a
    // failure report.
    SetEngineEntry(10, u"x", u"y", u"z");
    EXPECT_NE(DrainFailures().find("SetEngineEntry"), std::string::npos);
}

// ---- Server entries

struct ServerEntry
{
    // The seven texts stand in the order of the stored fields, so the entries below can be read
    // side by side with the tab-separated option text.
    std::string name, host, port, user, password, encoding, field7;
    bool flag = false;
    // Compares every field, so a single check covers a whole entry.
    bool operator==(const ServerEntry&) const = default;
};

// Lets GoogleTest print both entries when a comparison fails, with bars between the fields so that
// empty ones can be seen.
std::ostream& operator<<(std::ostream& out, const ServerEntry& e)
{
    return out << e.name << "|" << e.host << "|" << e.port << "|" << e.user << "|" << e.password
               << "|" << e.encoding << "|" << e.field7 << "|" << e.flag;
}

bool ReadServer(int i, ServerEntry& entry)
{
    WideString f[7];
    bool flag = false;
    bool ok = GetServerEntry(i, f[0], f[1], f[2], f[3], f[4], f[5], f[6], flag);
    // Filled even when the call fails, so tests look at the result before they compare the entry.
    entry = {U8(f[0]), U8(f[1]), U8(f[2]), U8(f[3]), U8(f[4]), U8(f[5]), U8(f[6]), flag};
    return ok;
}

void WriteServer(int i, const ServerEntry& e)
{
    SetServerEntry(i, W(e.name), W(e.host), W(e.port), W(e.user), W(e.password), W(e.encoding),
                   W(e.field7), e.flag);
}

TEST_F(OptionsTest, DefaultServerEntries)
{
    Start();
    ServerEntry entry;
    ASSERT_TRUE(ReadServer(0, entry));
    // The default text of this slot has empty fields between its tabs. They come back as empty
    // strings and do not shift the fields after them.
    EXPECT_EQ(entry, (ServerEntry{"IGS Guest", "igs.joyjoy.net", "7777", "guest", "",
                                  "shift_jis", "", false}));
    ASSERT_TRUE(ReadServer(1, entry));
    EXPECT_EQ(entry,
              (ServerEntry{"IGS", "igs.joyjoy.net", "7777", "", "", "shift_jis", "", false}));
    EXPECT_FALSE(ReadServer(2, entry));
    WideString name;
    EXPECT_TRUE(GetServerName(1, name));
    EXPECT_EQ(U8(name), "IGS");
    // An empty slot has no name to give, and number 10 lies past the last slot.
    EXPECT_FALSE(GetServerName(2, name));
    EXPECT_FALSE(GetServerName(10, name));
    EXPECT_FALSE(ReadServer(10, entry));
    EXPECT_FALSE(ReadServer(-1, entry));
}

TEST_F(OptionsTest, ServerEntryTexts)
{
    Start();
    struct Case
    {
        const char* text;
        bool ok;
        ServerEntry entry;
    };
    // The sixth field has to be closed by a tab; without it the entry is refused. The seventh
    // field and the flag may be missing and then read as empty and false. A flag of 10 counts as
    // set.
    const Case cases[] = {
        {"N\tH\t1\tU\tP\tutf-8\tx\t1", true, {"N", "H", "1", "U", "P", "utf-8", "x", true}},
        {"N\tH\t1\tU\tP\tutf-8\tx\t0", true, {"N", "H", "1", "U", "P", "utf-8", "x", false}},
        {"N\tH\t1\tU\tP\tutf-8\tx\t10", true, {"N", "H", "1", "U", "P", "utf-8", "x", true}},
        // Without a tab after the seventh field it is not taken.
        {"N\tH\t1\tU\tP\tutf-8\tx", true, {"N", "H", "1", "U", "P", "utf-8", "", false}},
        {"N\tH\t1\tU\tP\tutf-8\t", true, {"N", "H", "1", "U", "P", "utf-8", "", false}},
        {"N\tH\t1\tU\tP\tutf-8", false, {}},
        {"N\tH\t1", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases)
    {
        SetStringOption(Opt::GoServer5, W(c.text));
        ServerEntry entry;
        EXPECT_EQ(ReadServer(5, entry), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(entry, c.entry) << c.text;
        }
    }
}

TEST_F(OptionsTest, ServerPasswordsNeverReachTheSettingsInClear)
{
    Options& options = Start();
    // Three kinds of password: a plain one, one with tabs, which also separate the fields of an
    // entry, and one with characters outside ASCII. Each has to come back unchanged.
    const ServerEntry entries[] = {
        {"Home", "go.example.org", "6969", "me", "Hunter2Secret", "utf-8", "", false},
        {"Tabbed", "h", "1", "u", "Kx7\tIn\tPassword", "utf-8", "seven", true},
        {"Wide", "h", "1", "u", "P\xC3\xA4sswort\xE2\x82\xAC", "utf-8", "", false},
    };
    for (int i = 0; i < 3; ++i)
        WriteServer(2 + i, entries[i]);
    for (int i = 0; i < 3; ++i)
    {
        std::string stored = U8(GetStringOption(Opt::GoServer2 + i));
        EXPECT_EQ(stored.find(entries[i].password), std::string::npos) << stored;
        WideString text;
        GetOptionText(Opt::GoServer2 + i, text);
        EXPECT_EQ(U8(text).find("Hunter2"), std::string::npos);
    }
    ASSERT_TRUE(options.SaveChanged());
    std::string settings = FileText(StorePath());
    std::string secrets = FileText(SecretsPath());
    // Looks for pieces of the passwords as well, so that a password would still be found if only
    // its tabs or its characters outside ASCII had been written in another form.
    for (const char* clear : {"Hunter2Secret", "Kx7", "Password", "sswort"})
    {
        EXPECT_EQ(settings.find(clear), std::string::npos) << clear;
        EXPECT_EQ(secrets.find(clear), std::string::npos) << clear;
    }
    struct stat info;
    ASSERT_EQ(stat(SecretsPath().c_str(), &info), 0);
    // Only the owner may read and write the file of secrets, and nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next start gives the passwords back.
    Start();
    for (int i = 0; i < 3; ++i)
    {
        ServerEntry entry;
        ASSERT_TRUE(ReadServer(2 + i, entry));
        // Compares the whole entry, so the other fields must have survived next to the password,
        // the tabs inside it included.
        EXPECT_EQ(entry, entries[i]);
    }
    EXPECT_EQ(DrainFailures(), "");
}

TEST_F(OptionsTest, ClearPasswordsOfOlderVersionsMoveToTheSecretStore)
{
    Prepare([](SettingsStore& store) {
        store.SetString(SettingsKey, "GoServer3", "Old\thost\t7777\tme\tOldClearPw\teuc-kr\t\t0");
    });
    Options& options = Start();
    ServerEntry entry;
    // The move must not be noticed by callers: the password still comes back with the entry,
    // although the option text no longer contains it.
    ASSERT_TRUE(ReadServer(3, entry));
    EXPECT_EQ(entry, (ServerEntry{"Old", "host", "7777", "me", "OldClearPw", "euc-kr", "", false}));
    EXPECT_EQ(U8(GetStringOption(Opt::GoServer3)).find("OldClearPw"), std::string::npos);
    // Saving replaces the clear password in the store.
    ASSERT_TRUE(options.SaveChanged());
    // Nothing was set by hand before this save, so moving the password at start must itself have
    // marked the option as changed.
    EXPECT_EQ(FileText(StorePath()).find("OldClearPw"), std::string::npos);
    Start();
    ASSERT_TRUE(ReadServer(3, entry));
    EXPECT_EQ(entry.password, "OldClearPw");
}

TEST_F(OptionsTest, ServerSecretsFollowTheirEntries)
{
    Start();
    WriteServer(4, {"A", "h", "1", "u", "first", "utf-8", "", false});
    // Writing the same slot twice must replace the secret, so that the next read does not find the
    // first one.
    WriteServer(4, {"A", "h", "1", "u", "second", "utf-8", "", false});
    ServerEntry entry;
    ASSERT_TRUE(ReadServer(4, entry));
    EXPECT_EQ(entry.password, "second");

    // An entry text copied from another slot gets its own copy of the secret.
    SetStringOption(Opt::GoServer6, GetStringOption(Opt::GoServer4));
    WriteServer(4, {"A", "h", "1", "u", "third", "utf-8", "", false});
    ASSERT_TRUE(ReadServer(6, entry));
    EXPECT_EQ(entry.password, "second");

    // An emptied password or entry forgets the secret.
    WriteServer(4, {"A", "h", "1", "u", "", "utf-8", "", false});
    // An entry with every field empty is stored as an empty text and not as a row of tabs.
    WriteServer(6, {"", "", "", "", "", "", "", false});
    EXPECT_EQ(U8(GetStringOption(Opt::GoServer6)), "");
    // Slots 4 and 6 held the only secrets. Once both are gone, the file itself is removed and not
    // left behind empty.
    EXPECT_FALSE(std::filesystem::exists(SecretsPath()));

    // A reset forgets the secrets with the entries.
    WriteServer(7, {"B", "h", "1", "u", "pw", "utf-8", "", false});
    EXPECT_TRUE(std::filesystem::exists(SecretsPath()));
    m_options->ResetAll();
    // The reset has to clear the secret store as well as the option text, or the password would
    // outlive the entry it belongs to.
    EXPECT_FALSE(std::filesystem::exists(SecretsPath()));
    EXPECT_FALSE(ReadServer(7, entry));
}

TEST_F(OptionsTest, LongServerEntriesAreShortenedToFit)
{
    Options& options = Start();
    // The name and the host are far longer than the other fields. When the entry has to be
    // shortened these two give way, while the port, user, password, encoding and flag come back
    // whole.
    ServerEntry written{std::string(200, 'N'), std::string(120, 'h'), "7777",
                        std::string(40, 'u'), "pw", "shift_jis", std::string(30, 's'), true};
    WriteServer(8, written);
    EXPECT_LE(GetStringOption(Opt::GoServer8).Length(), MaxOptionTextLength);
    ASSERT_TRUE(options.SaveChanged());
    Start();
    ServerEntry entry;
    ASSERT_TRUE(ReadServer(8, entry));  // not reset to the empty default
    EXPECT_EQ(entry.password, "pw");
    EXPECT_EQ(entry.port, "7777");
    EXPECT_EQ(entry.encoding, "shift_jis");
    EXPECT_TRUE(entry.flag);
    EXPECT_EQ(entry.user, written.user);  // short fields are left whole
    EXPECT_EQ(entry.field7, written.field7);
    // What remains of the name and the host must be their beginning, so characters are taken from
    // the end only. The name has to have lost some, or the test would not have reached the
    // shortening at all.
    EXPECT_EQ(written.name.substr(0, entry.name.size()), entry.name);
    EXPECT_EQ(written.host.substr(0, entry.host.size()), entry.host);
    EXPECT_LT(entry.name.size(), written.name.size());

    // A name of characters outside the BMP is never cut inside a pair.
    std::string wide;
    // Each character is four bytes in UTF-8 and two units in UTF-16, so the name is 400 units
    // long.
    for (int k = 0; k < 200; ++k)
        wide += "\xF0\x9F\x98\x80";
    WriteServer(8, {wide, "h", "1", "u", "", "utf-8", "", false});
    const WideString& stored = GetStringOption(Opt::GoServer8);
    EXPECT_LE(stored.Length(), MaxOptionTextLength);
    int tab = stored.Find(u'\t');
    ASSERT_GT(tab, 0);
    // The tab stands right after the name, so its position is the length of the name in units. An
    // even number means that only whole pairs were kept.
    EXPECT_EQ(tab % 2, 0);
    // The last unit of the name must be the second half of a pair, which lies between 0xDC00 and
    // 0xDFFF.
    EXPECT_TRUE(stored[tab - 1] >= 0xDC00 && stored[tab - 1] <= 0xDFFF);
}

TEST_F(OptionsTest, PasswordIsDroppedWhenTheSecretStoreFails)
{
    Start();
    // The options take ownership of the new store, and from here on every attempt to keep a secret
    // fails.
    SetSecretStore(std::make_unique<BrokenSecretStore>());
    WriteServer(2, {"S", "h", "1", "u", "CannotKeep", "utf-8", "", false});
    // The loss is reported, and the password does not fall back into the option text. The rest of
    // the entry is kept, so the user only has to enter the password again.
    EXPECT_NE(DrainFailures().find("SetServerEntry"), std::string::npos);
    EXPECT_EQ(U8(GetStringOption(Opt::GoServer2)).find("CannotKeep"), std::string::npos);
    ServerEntry entry;
    ASSERT_TRUE(ReadServer(2, entry));
    EXPECT_EQ(entry, (ServerEntry{"S", "h", "1", "u", "", "utf-8", "", false}));
}

}  // namespace
