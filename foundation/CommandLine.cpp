/*
 * Sorts program arguments into a file path, numbers, a help request and unknown switches, and
 * searches a joined command line for single-letter switches. ParseCommandLine also gathers the
 * switches, their separate numbers and any further files into one string through JoinCommandLine,
 * in the form HasCommandLineSwitch can search. Joining adds no quotes, so an argument that
 * contains spaces cannot be told from several.
 */
#include "foundation/CommandLine.h"

#include <charconv>

namespace {

bool IsSwitchMark(char c)
{
    return c == '-' || c == '/';
}

bool ParseNumber(std::string_view text, int& value)
{
    if (text.empty())
        return false;
    // The whole text has to be a number: "12x" is refused. from_chars may already have stored 12
    // by then, so value counts only when the result is true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

bool HasCommandLineSwitch(std::string_view commandLine, char letter)
{
    // The start of the line has no space before it, so the loop below would miss a switch there.
    if (commandLine.size() >= 2 && IsSwitchMark(commandLine[0]) && commandLine[1] == letter)
        return true;
    // Written as i + 2 < size because size - 2 would wrap around for a shorter line. Only the
    // letter after the mark is compared, so "-n5" counts as n.
    for (size_t i = 0; i + 2 < commandLine.size(); ++i)
        if (commandLine[i] == ' ' && IsSwitchMark(commandLine[i + 1]) &&
            commandLine[i + 2] == letter)
            return true;
    return false;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments)
{
    std::string joined;
    for (const auto& argument : arguments) {
        if (!joined.empty())
            joined += ' ';
        joined += argument;
    }
    return joined;
}

CommandLineArguments ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLineArguments parsed;
    std::vector<std::string> switches;
    bool havePath = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A slash marks a switch only in two-character arguments, so that a path like
        // "/home/a.sgf" remains a file. A lone "-" is taken as a file too.
        const bool letterSwitch = argument.size() == 2 && IsSwitchMark(argument[0]);
        const bool dashSwitch = argument.size() >= 2 && argument[0] == '-';
        if (!letterSwitch && !dashSwitch) {
            if (havePath)
                switches.push_back(argument); // only the first file is opened
            else
                parsed.filePath = argument;
            havePath = true;
            continue;
        }
        if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "/?") {
            parsed.help = true;
            continue;
        }
        switches.push_back(argument);
        const char letter = argument[1];
        // Only n and g may have text attached to the letter, so "-i5" and "--other" are listed as
        // unknown. They stay in switches all the same.
        if (argument.size() > 2 && letter != 'n' && letter != 'g')
            parsed.unknown.push_back(argument);
        else if (letter != 'i' && letter != 'n' && letter != 'g')
            parsed.unknown.push_back(argument);
        if (letter != 'n' && letter != 'g')
            continue;
        int value = 0;
        std::string_view number = std::string_view(argument).substr(2);
        // Accepts both "-n 12" and "-n12". The next argument is consumed only if all of it is a
        // number, so in "-n game.sgf" the file is still read as the path on the next round.
        if (number.empty() && i + 1 < arguments.size() && ParseNumber(arguments[i + 1], value)) {
            switches.push_back(arguments[++i]);
            (letter == 'n' ? parsed.n : parsed.g) = value;
        } else if (!number.empty() && ParseNumber(number, value)) {
            (letter == 'n' ? parsed.n : parsed.g) = value;
        }
    }
    parsed.switches = JoinCommandLine(switches);
    return parsed;
}

std::string CommandLineUsage(const std::string& program)
{
    return "Usage: " + program + " [-i] [-n MOVE] [-g NUMBER] [FILE]\n"
           "Opens the Go game records of FILE (SGF, UGF/UGI, Ishi Press and line formats) in the\n"
           "Mivorel window; without FILE, the games tabs of the last session come back.\n"
           "\n"
           "  -i          run as an independent instance: do not hand FILE to a running window\n"
           "  -n MOVE     show the game at move number MOVE\n"
           "  -g NUMBER   accepted for the command lines of older versions; has no effect\n"
           "  -h, --help  print this text and exit\n";
}
