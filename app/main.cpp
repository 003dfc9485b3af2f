// The program's entry point: the single-instance start, the options, the modules, the main
// window and its message loop, then the shut-down in reverse order.

#include "app/GoInit.h"
#include "app/window/WindowApp.h"
#include "dialogs/LanguageFileDialog.h"
#include "foundation/CommandLine.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "foundation/SingleInstance.h"
#include "foundation/Translation.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/PlatformFailure.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>

namespace {

void QueuePlatformFailure(const char* message, const char* file, int line)
{
    ReportFailure(false, message, file, line);
}

// A problem of the user's data is told as an error message, not offered as a bug report.
void QueuePlatformNotice(int stringId, const std::vector<std::string>& texts)
{
    WideString message(stringId);
    for (const std::string& text : texts)
        message.FillPlaceholder(u'^', WideString(NarrowString(text.c_str()), 65001));
    PostError(PendingError(0, message, PendingError::Error), true);
}

// Reports still queued when there is no window to show them.
void WriteQueuedFailures()
{
    while (auto record = TakePendingError())
        std::cerr << "Mivorel: " << NarrowString(record->text, 65001) << '\n';
}

// The user's language from the locale ("de_DE.UTF-8" gives German); English without one.
int LocaleLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX")
            return GetLanguageFromCode(NarrowString(value));
    }
    return 9;
}

// What a start tells the user whose request the running instance could not take (a path too
// long for it, a request it refused).
std::u16string HandOverFailureText(const std::string& path)
{
    constexpr int kNotAnsweredWithFile = 5954;
    constexpr int kNotAnswered = 5955;
    WideString text(path.empty() ? kNotAnswered : kNotAnsweredWithFile);
    if (!path.empty())
        text.FillPlaceholder(u'^', WideString(NarrowString(path.c_str()), 65001));
    return std::u16string(text.Data(), static_cast<size_t>(text.Length()));
}

// What a start tells the user whose running instance did not take its file in time (process
// runningProcess, 0 when unknown): this start opens it in a window of its own, and how the
// other one can be ended.
std::u16string NotAnsweredText(const std::string& path, pid_t runningProcess)
{
    constexpr int kOwnWindowWithFile = 5925;
    constexpr int kOwnWindow = 5926;
    constexpr int kEndTheProcess = 5927;
    constexpr int kEndTheOther = 5928;
    WideString text(path.empty() ? kOwnWindow : kOwnWindowWithFile);
    if (!path.empty())
        text.FillPlaceholder(u'^', WideString(NarrowString(path.c_str()), 65001));
    WideString howToEnd(runningProcess > 0 ? kEndTheProcess : kEndTheOther);
    for (int each = 0; runningProcess > 0 && each < 2; ++each)
        howToEnd.FillPlaceholder(u'^', static_cast<int>(runningProcess));
    text.FillPlaceholder(u'^', howToEnd);
    return std::u16string(text.Data(), static_cast<size_t>(text.Length()));
}

// A running instance that did not take this start's request.
struct UnansweredInstance
{
    pid_t process = 0; // 0 when unknown
};

int RunProgram(int argc, char** argv, const CommandLineArguments& arguments,
               const std::optional<UnansweredInstance>& unanswered)
{
    MivorelOptions options;
    options.RegisterAll();
    if (GetOption(Opt::Language) == 0) {
        SetOption(Opt::Language, LocaleLanguage());
        options.SaveChanged();
    }
    const int language = GetOption(Opt::Language);
    const WideString languageFile = GetLanguageTmxPath(false);
    const WideString gameInfoFile = GetGameInfoTmxPath(false);

    int code = 0;
    if (GoInit(languageFile, gameInfoFile, language)) {
        WindowRunOptions run;
        run.filePath = arguments.filePath;
        run.moveNumber = arguments.n.value_or(0);
        run.takeHandOvers = !HasCommandLineSwitch(arguments.switches, 'i') && !unanswered;
        if (unanswered) {
            // Said on the terminal too, in case no window can show it.
            run.startMessage = NotAnsweredText(arguments.filePath, unanswered->process);
            std::cerr << "Mivorel: " << NarrowString(WideString(run.startMessage.c_str()), 65001) << '\n';
        }
        code = RunMainWindow(argc, argv, run);
        if (code < 0) {
            std::cerr << "Mivorel: the main window could not be made (is there a display?).\n";
            code = 1;
        }
    } else {
        std::cerr << "Mivorel: " << kGoInitFailedMessage << '\n';
    }
    GoExit();
    options.SaveChanged();
    WriteQueuedFailures();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // The start makes and frees many large tables and pictures. A heap that keeps 16 MB spare
    // at its top uses freed memory again instead of handing it back and faulting it in anew,
    // which takes a tenth off the time to the first paint; the spare is never touched, so it
    // costs address space, not memory.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    SetPlatformFailureHandler(&QueuePlatformFailure);
    SetPlatformNoticeHandler(&QueuePlatformNotice);
    IgnoreFileSizeSignal();
    const CommandLineArguments arguments =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Both answer on the terminal before anything else starts, so they need no display.
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "mivorel";
    if (arguments.help) {
        std::cout << CommandLineUsage(program);
        return 0;
    }
    if (!arguments.unknown.empty()) {
        std::cerr << program << ": unknown switch \"" << arguments.unknown.front() << "\"\n"
                  << "Try \"" << program << " --help\" for the switches it knows.\n";
        return 2;
    }

    std::optional<UnansweredInstance> unanswered;
    if (!HasCommandLineSwitch(arguments.switches, 'i')) {
        std::unique_ptr<InstanceConnection> runningInstance;
        if (SingleInstanceCheck(runningInstance)) {
            const HandOverResult handOver = runningInstance
                                                ? HandOverCommandLine(*runningInstance, arguments.filePath)
                                                : HandOverResult::NotAnswered;
            WriteQueuedFailures();
            if (handOver == HandOverResult::Accepted)
                return 0;
            if (handOver == HandOverResult::Refused) {
                // Started from a desktop, nobody reads the line above: it is said in a box too.
                ShowMessageWithoutWindow(1, argv, HandOverFailureText(arguments.filePath));
                return 1;
            }
            // The running instance is stuck or stopped: its window would never open the file,
            // so this start does, in a window of its own, and says how to end the other.
            unanswered = UnansweredInstance{runningInstance ? runningInstance->PeerProcess() : 0};
        } else {
            // Listening from here on, so that a later start is answered while this one is still
            // starting or shows a message: its path waits until the window can open it.
            StartInstanceListener(&HandOverToWindow);
        }
    }
    // Only the program's own name reaches the window toolkit: the arguments are ours.
    return RunProgram(1, argv, arguments, unanswered);
}
