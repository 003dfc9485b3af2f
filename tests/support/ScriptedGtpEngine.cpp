// A GTP engine for tests that answers from a script, so that slow, broken, silent and dying
// engines can be tried on purpose.
//
//   scripted-gtp-engine SCRIPT [LOG]
//
// Every command line received is appended to LOG. The script has one line per answer:
//   COMMAND: ACTION; ACTION; ...
// The lines of one command name are used in turn, the last one for every later command of
// that name; a command the script does not name gets "=" and an empty answer, "quit" gets
// "=" and ends the engine. Actions:
//   ok TEXT     a success reply "=[id] TEXT" and the empty line
//   err TEXT    an error reply "?[id] TEXT" and the empty line
//   raw TEXT    TEXT as it stands, with \n, \r, \t, \\ and \xNN for those bytes
//   trickle MS TEXT  TEXT as raw does, one byte at a time with a pause of MS milliseconds
//               before each
//   log TEXT    appends the line TEXT to LOG, so that a test can wait for what came before
//   sleep MS    waits MS milliseconds
//   flood N     N bytes of "x" without a line break
//   hang        never answers again
//   exit        ends at once
// [id] is the id the command came with, if any.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 >= text.size())
        {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < text.size() + 1)
        {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += c;
    }
    return out;
}

void Write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::exit(0);
        done += static_cast<size_t>(n);
    }
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::ofstream logFile;

void Trickle(const std::string& argument)
{
    const size_t space = argument.find(' ');
    const int pause = std::atoi(argument.substr(0, space).c_str());
    for (char c : Unescape(space == std::string::npos ? std::string() : argument.substr(space + 1)))
    {
        Sleep(pause);
        Write(std::string(1, c));
    }
}

void Run(const std::string& actions, const std::string& id)
{
    std::stringstream list(actions);
    std::string action;
    while (std::getline(list, action, ';'))
    {
        action = Trim(action);
        const size_t space = action.find(' ');
        const std::string verb = action.substr(0, space);
        const std::string argument = space == std::string::npos ? std::string() : action.substr(space + 1);
        if (verb == "ok")
            Write("=" + id + (argument.empty() ? "" : " " + argument) + "\n\n");
        else if (verb == "err")
            Write("?" + id + " " + argument + "\n\n");
        else if (verb == "raw")
            Write(Unescape(argument));
        else if (verb == "trickle")
            Trickle(argument);
        else if (verb == "log" && logFile.is_open())
            logFile << argument << std::endl;
        else if (verb == "sleep")
            Sleep(std::atoi(argument.c_str()));
        else if (verb == "flood")
            Write(std::string(static_cast<size_t>(std::atol(argument.c_str())), 'x'));
        else if (verb == "hang")
            for (;;)
                Sleep(1000);
        else if (verb == "exit")
            std::exit(0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: scripted-gtp-engine SCRIPT [LOG]\n";
        return 2;
    }
    std::map<std::string, std::vector<std::string>> script;
    std::ifstream in(argv[1]);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        script[Trim(line.substr(0, colon))].push_back(Trim(line.substr(colon + 1)));
    }
    std::map<std::string, size_t> used;
    if (argc > 2)
        logFile.open(argv[2], std::ios::app);

    while (std::getline(std::cin, line))
    {
        if (logFile.is_open())
            logFile << line << std::endl;
        std::string command = Trim(line);
        std::string id;
        size_t digits = 0;
        while (digits < command.size() && std::isdigit(static_cast<unsigned char>(command[digits])))
            ++digits;
        if (digits > 0)
        {
            id = command.substr(0, digits);
            command = Trim(command.substr(digits));
        }
        const std::string name = command.substr(0, command.find(' '));
        auto entry = script.find(name);
        if (entry != script.end())
        {
            size_t& next = used[name];
            Run(entry->second[std::min(next, entry->second.size() - 1)], id);
            ++next;
        }
        else
            Write("=" + id + " \n\n");
        if (name == "quit")
            return 0;
    }
    return 0;
}
