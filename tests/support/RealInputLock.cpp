/*
 * Takes an exclusive flock on a file in the temporary folder; a depth count lets nested objects
 * share one descriptor, which the outermost closes.
 */
#include "RealInputLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int g_lockFile = -1;
int g_lockDepth = 0;

} // namespace

RealInputLock::RealInputLock()
{
    if (g_lockDepth++ > 0)
        return;
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    // Display ":0" becomes "_0", so the file name holds no path separator.
    for (char& c : display)
        if (c == '/' || c == ':')
            c = '_';
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mivorel-real-input" + display + ".lock")).string();
    g_lockFile = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (g_lockFile >= 0)
        flock(g_lockFile, LOCK_EX);
}

RealInputLock::~RealInputLock()
{
    if (--g_lockDepth > 0 || g_lockFile < 0)
        return;
    // Closing the descriptor gives up the flock; the file itself stays.
    close(g_lockFile);
    g_lockFile = -1;
}
