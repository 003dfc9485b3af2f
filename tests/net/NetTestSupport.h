// Shared pieces of the connection tests: the scripted GTP engine (a test program of ours),
// engine entries pointing at it or at GNU Go, and the command log the engine writes.
#pragma once

#include <string>
#include <vector>

#include "SgfTestSupport.h"
#include "foundation/WideString.h"

// UTF-16 of a UTF-8 text.
WideString Wide(const std::string& text);

class NetTest : public SgfTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the script (lines "command: actions") and returns the command line that runs
    // the scripted engine on it, logging every command line it receives to LogPath().
    std::string ScriptedEngine(const std::string& script);
    std::string LogPath() { return TempPath("engine.log"); }
    // The command lines the scripted engine has received so far.
    std::vector<std::string> LoggedCommands();
    // Waits until the log holds line (at most 20 s).
    bool WaitForLogged(const std::string& line);

    // Engine entry 1 named name runs the scripted engine on script; entry 0 is GNU Go.
    void SetScriptedEntry(const std::string& name, const std::string& script);
    void SetEntry(int index, const std::string& name, const std::string& path, const std::string& commandLine);

private:
    std::vector<WideString> m_savedEntries;
};

// True when no process with this id exists any more (it was reaped).
bool IsProcessGone(int pid);
