// A GTP engine (GNU Go by default) run as a child process for tests that compare our results
// with a real peer. Started from an argument vector with posix_spawn, talked to through pipes;
// no shell is involved.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

class GtpTestEngine
{
public:
    static constexpr const char* GnuGoPath = "/usr/games/gnugo";

    GtpTestEngine() = default;
    ~GtpTestEngine();
    GtpTestEngine(const GtpTestEngine&) = delete;
    GtpTestEngine& operator=(const GtpTestEngine&) = delete;

    // True when the program exists and is executable.
    static bool IsAvailable(const std::string& program = GnuGoPath);

    // Starts program with its arguments (GNU Go in GTP mode by default); false when the
    // process could not be started.
    bool Start(const std::string& program = GnuGoPath,
               const std::vector<std::string>& arguments = {"--mode", "gtp"});
    // Sends one command and reads its reply up to the empty line. ok is false for a "?"
    // reply, a dead engine or a reply that does not come within timeoutMs. The text is the
    // reply without its "=" or "?" and the surrounding blanks.
    std::string Send(const std::string& command, bool& ok, int timeoutMs = 20000);
    // Sends "quit" and waits for the process.
    void Stop();

    // Splits a reply into its words (vertex lists, numbers).
    static std::vector<std::string> Words(const std::string& reply);

private:
    bool ReadLine(std::string& line, int timeoutMs);

    int m_pid = -1;
    int m_toEngine = -1;
    int m_fromEngine = -1;
    std::string m_buffer;
};

// The test's answer when the engine is missing: skipped, unless the environment variable CI
// is set, which makes it a failure. Use at the top of a test: GTP_ENGINE_OR_SKIP(path);
#define GTP_ENGINE_OR_SKIP(program)                                                     \
    do                                                                                  \
    {                                                                                   \
        if (!GtpTestEngine::IsAvailable(program))                                      \
        {                                                                               \
            if (std::getenv("CI"))                                                      \
                FAIL() << (program) << " is missing; CI requires it";                  \
            GTEST_SKIP() << (program) << " is missing";                                 \
        }                                                                               \
    } while (false)
