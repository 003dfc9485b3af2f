/*
 * Checks the two ways of finding switches: HasCommandLineSwitch searches one flat line of text,
 * while ParseCommandLine sorts a list of arguments into switches, file path, numbers, help and
 * unknown ones. JoinCommandLine turns the list back into a line, mostly to name the failing case.
 * The last test ties them together: the search gives the right answer for a path only when it is
 * run on the parsed switches.
 */
#include "foundation/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase
{
    const char* commandLine;
    char letter;
    bool present;
};

TEST(CommandLineTest, SwitchNeedsItsMarkAtTheStartOrAfterASpace)
{
    // A lone mark at the end of the line has no letter after it and must not match, whether or not
    // a space precedes it.
    const SwitchCase cases[] = {
        {"-i", 'i', true},
        {"/i", 'i', true},
        {"x.sgf /i", 'i', true},
        {"x.sgf -i", 'i', true},
        {"-independent", 'i', true}, // more text may follow the letter
        {"a.sgf -n 3", 'n', true},
        {"-I", 'i', false},          // case-sensitive
        {"a-i.sgf", 'i', false},     // no space before the hyphen
        {"a/i.sgf", 'i', false},
        {"x.sgf  -i", 'i', true},
        {"x.sgf\t-i", 'i', false},   // only a space counts
        {"-", 'i', false},
        {"", 'i', false},
        {"x.sgf -", 'i', false},
        {"-g 2", 'i', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasCommandLineSwitch(c.commandLine, c.letter), c.present)
            << "'" << c.commandLine << "' letter " << c.letter;
}

TEST(CommandLineTest, ParseSeparatesSwitchesNumbersAndTheFile)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string switches;
        std::string filePath;
        // Empty means that no number was given, which is different from a given 0.
        std::optional<int> n, g;
    };
    // A number after -n or -g is taken with its switch: "-n", "12", "-g", "3" gives the switches
    // "-n 12 -g 3" and leaves the path, spaces included, as the file. The first plain argument
    // becomes the file, and a second one goes to the switches.
    const Case cases[] = {
        {{}, "", "", {}, {}},
        {{"game.sgf"}, "", "game.sgf", {}, {}},
        {{"-i", "game.sgf"}, "-i", "game.sgf", {}, {}},
        {{"game.sgf", "/i"}, "/i", "game.sgf", {}, {}},
        {{"-n", "12", "-g", "3", "my games/a b.sgf"}, "-n 12 -g 3", "my games/a b.sgf", 12, 3},
        {{"-n7", "x.sgf"}, "-n7", "x.sgf", 7, {}},
        {{"-n", "x.sgf"}, "-n", "x.sgf", {}, {}}, // no number: the file stays the file
        {{"/n", "4"}, "/n 4", "", 4, {}},
        {{"/images/x.sgf"}, "", "/images/x.sgf", {}, {}},
        {{"a.sgf", "b.sgf"}, "b.sgf", "a.sgf", {}, {}},
        {{"--verbose", "a.sgf"}, "--verbose", "a.sgf", {}, {}},
    };
    for (const auto& c : cases) {
        const CommandLineArguments parsed = ParseCommandLine(c.arguments);
        const std::string joined = JoinCommandLine(c.arguments);
        EXPECT_EQ(parsed.switches, c.switches) << joined;
        EXPECT_EQ(parsed.filePath, c.filePath) << joined;
        EXPECT_EQ(parsed.n, c.n) << joined;
        EXPECT_EQ(parsed.g, c.g) << joined;
    }
}

// Help is asked for in the usual spellings and is no switch the window sees; a switch the
// program does not know is named back, never taken for the file to open.
TEST(CommandLineTest, HelpAndUnknownSwitchesAreToldApart)
{
    struct Case
    {
        std::vector<std::string> arguments;
        bool help;
        std::vector<std::string> unknown;
        std::string filePath;
    };
    // An argument must match a known switch as a whole, apart from an attached number as in -g5.
    // So -inline is unknown here, although the search for a letter accepts more text behind it.
    const Case cases[] = {
        {{"--help"}, true, {}, ""},
        {{"-h", "a.sgf"}, true, {}, "a.sgf"},
        {{"/?"}, true, {}, ""},
        {{"-i", "-n", "3", "-g5", "/i", "a.sgf"}, false, {}, "a.sgf"},
        {{"--verbose", "a.sgf"}, false, {"--verbose"}, "a.sgf"},
        {{"-x"}, false, {"-x"}, ""},
        {{"-inline", "/images/a.sgf"}, false, {"-inline"}, "/images/a.sgf"},
    };
    for (const auto& c : cases) {
        const CommandLineArguments parsed = ParseCommandLine(c.arguments);
        const std::string joined = JoinCommandLine(c.arguments);
        EXPECT_EQ(parsed.help, c.help) << joined;
        EXPECT_EQ(parsed.unknown, c.unknown) << joined;
        EXPECT_EQ(parsed.filePath, c.filePath) << joined;
    }
    const std::string usage = CommandLineUsage("mivorel");
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(usage.rfind("Usage: mivorel ", 0), 0u) << usage;
    for (const char* known : {"-i", "-n MOVE", "--help"})
        EXPECT_NE(usage.find(known), std::string::npos) << known;
}

// An absolute path that starts with "/i" must not make the program skip the hand-over.
TEST(CommandLineTest, PathThatLooksLikeASwitchIsNotOne)
{
    const std::vector<std::string> arguments = {"/images/game.sgf"};
    // The joined line is the path itself, and its first two characters look like the switch.
    EXPECT_TRUE(HasCommandLineSwitch(JoinCommandLine(arguments), 'i'));
    // The parser has moved the path to filePath, so the switches hold nothing to match.
    EXPECT_FALSE(HasCommandLineSwitch(ParseCommandLine(arguments).switches, 'i'));
    EXPECT_TRUE(HasCommandLineSwitch(ParseCommandLine({"/images/game.sgf", "-i"}).switches, 'i'));
}

} // namespace
