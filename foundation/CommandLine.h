// The program's command line: the switch test, and the split of an argument vector into
// switches (-i independent instance, -n and -g each with a number) and the file to open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True when commandLine begins with '-' or '/' followed by letter, or holds anywhere a space
// followed by '-' or '/' and letter. Case-sensitive; letter may be followed by more text.
bool HasCommandLineSwitch(std::string_view commandLine, char letter);

// The arguments joined with single spaces, as one command line.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

struct CommandLineArguments
{
    // The arguments other than the file path, joined with spaces: the text that switches are
    // looked for in, so that a path such as "/images/game.sgf" never reads as "/i".
    std::string switches;
    // The file to open; empty when none is named.
    std::string filePath;
    std::optional<int> n;
    std::optional<int> g;
    // -h, --help, -? or /? asks for the usage text.
    bool help = false;
    // The switches the program does not know, as typed.
    std::vector<std::string> unknown;
};

// Takes "-X" and "/X" (X one letter) as switches, "-n" and "-g" with the number in the next
// argument or attached ("-n3"), any other argument starting with '-' as an unknown switch,
// and the first remaining argument as the file path.
CommandLineArguments ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints: how to start the program and its switches. program is the name it was
// started by.
std::string CommandLineUsage(const std::string& program);
