/*
 * Points the program's engine entries at test engines and puts the old entries back afterwards.
 * The script and the log are files in the test's temporary place: the test writes the script
 * before the engine starts, then learns what the engine received by reading the log again and
 * again.
 */
#include "NetTestSupport.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/wait.h>

#include "WorkerTestPlayers.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"

WideString Wide(const std::string& text)
{
    return WideString(NarrowString(text.c_str()), 65001);
}

bool IsProcessGone(int pid)
{
    // Zero and negative ids address process groups in kill, so they are answered here without
    // asking.
    if (pid <= 0)
        return true;
    // A zombie still answers kill(pid, 0); a reaped process does not.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

void NetTest::SetUp()
{
    SgfTest::SetUp();
    // Saved in index order before SetEntry below overwrites entry 0; TearDown relies on that
    // order.
    for (int i = 0; i < NumEngineEntries; ++i)
        m_savedEntries.push_back(GetStringOption(Opt::GTPEngine0 + i));
    for (int option : {Opt::GTPSendCommandID, Opt::GTPDebug})
        m_options.push_back(std::make_unique<SgfOptionScope>(option, 0));
    m_options.push_back(std::make_unique<SgfOptionScope>(Opt::GTPTimeout, 5000));
    // GNU Go seeds its choices from the clock unless told otherwise: a fixed seed makes every
    // game against it the same game on every run, so a failure can be replayed.
    SetEntry(0, "GNU Go", "/usr/games/gnugo", "gnugo --mode gtp --level 1 --seed 1");
    TakeFailureReports();
}

void NetTest::TearDown()
{
    for (int i = 0; i < NumEngineEntries; ++i)
        SetStringOption(Opt::GTPEngine0 + i, m_savedEntries[static_cast<size_t>(i)]);
    SgfTest::TearDown();
}

std::string NetTest::ScriptedEngine(const std::string& script)
{
    const std::string path = TempPath("engine.script");
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before any engine can read it.
    std::ofstream(path) << script;
    // Each word is quoted so that a path with spaces stays one argument.
    return "\"scripted engine\" \"" + path + "\" \"" + LogPath() + "\"";
}

std::vector<std::string> NetTest::LoggedCommands()
{
    std::vector<std::string> lines;
    // A log that does not exist yet gives an empty list, not an error.
    std::ifstream in(LogPath());
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool NetTest::WaitForLogged(const std::string& line)
{
    // Compares whole lines and rereads the log from its start, so a command logged before this
    // call counts too.
    return WaitFor([&] {
        for (const std::string& logged : LoggedCommands())
            if (logged == line)
                return true;
        return false;
    });
}

void NetTest::SetEntry(int index, const std::string& name, const std::string& path, const std::string& commandLine)
{
    SetEngineEntry(index, Wide(name), Wide(path), Wide(commandLine));
}

void NetTest::SetScriptedEntry(const std::string& name, const std::string& script)
{
    SetEntry(1, name, SCRIPTED_GTP_ENGINE, ScriptedEngine(script));
}
