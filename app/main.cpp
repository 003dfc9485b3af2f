// The program's entry point: the single-instance start, then (once it exists) the main window.

#include "foundation/CommandLine.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/SingleInstance.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformFailure.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

void QueuePlatformFailure(const char* message, const char* file, int line)
{
    ReportFailure(false, message, file, line);
}

// TODO: the main frame shows queued reports in its idle phase; until it exists they go to
// stderr before the program ends.
void WriteQueuedFailures()
{
    while (auto record = TakePendingError())
        std::cerr << "Mivorel: " << NarrowString(record->text, 65001) << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    SetPlatformFailureHandler(&QueuePlatformFailure);
    IgnoreFileSizeSignal();
    const CommandLineArguments arguments =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));

    if (!HasCommandLineSwitch(arguments.switches, 'i')) {
        std::unique_ptr<InstanceConnection> runningInstance;
        if (SingleInstanceCheck(runningInstance)) {
            bool handedOver = false;
            if (runningInstance)
                handedOver = HandOverCommandLine(*runningInstance, arguments.filePath);
            else
                std::cerr << "Mivorel: another instance is running but did not answer.\n";
            WriteQueuedFailures();
            return handedOver ? 0 : 1;
        }
    }

    // TODO: build the options, run GoInit and the main frame here; the frame starts the
    // instance listener (StartInstanceListener) once it can open hand-over paths.
    std::puts("Mivorel: the main window is not built yet.");
    WriteQueuedFailures();
    return 0;
}
