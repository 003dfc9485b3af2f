// Start-up and shut-down of the program's modules, and the per-thread engine context.
// GoInit fills the process-wide tables (point sets, hash tables, properties, translations,
// named weights, motives, ...) once, in one fixed order, before any window or worker exists;
// GoExit frees them again. Every thread that runs engine code brackets its work with
// InitThreadModules and ExitThreadModules, since the current board size, its geometry and the
// list-cell pool are kept per thread. Platform-neutral: no window code.
#pragma once

#include "foundation/WideString.h"

#include <functional>
#include <span>

// Shown by the caller, with the product name as caption, when GoInit fails.
inline constexpr char kGoInitFailedMessage[] = "Failed in GoInit.";

// Sets up every module in order; false at the first module that fails, without starting the
// later ones. The paths are the UI translation memory and the game-information translations;
// language is the option Language. Once per process, on the GUI thread, before any worker.
// GoExit must follow whatever the result.
bool GoInit(const WideString& languageFile, const WideString& gameInfoFile, int language);

// Runs the modules' exit hooks in the reverse order of start-up. Each hook frees only what
// exists, so this is safe after a GoInit that failed half-way. An exception in a hook is
// swallowed and the remaining hooks are skipped: shut-down never fails.
void GoExit();

// The calling thread's engine context: its all-points set and the observers that keep the
// set and the geometry record in step with the thread's board size. The cell pool needs no
// set-up. Requires: called once per thread, before any board, list or geometry is used on it.
// Always true.
bool InitThreadModules();

// Frees the calling thread's cell pool and engine context and clears it. Requires: every list
// holding cells of this thread and every engine object of the thread is gone.
void ExitThreadModules();

// The tear-down of a worker thread whose lists outlive it (a worker's board copy lives on
// after its thread): the engine's and the board's share of the context go, the cell pool
// stays with the process, and the cells still in lists go back to whichever thread frees
// those lists.
void ExitWorkerThreadModules();

// --- The module list behind GoInit and GoExit

struct GoInitArguments
{
    WideString languageFile;
    WideString gameInfoFile;
    int language = 0;
};

// One module's share of start-up and shut-down; either hook may be empty.
struct StartupModule
{
    const char* name;
    std::function<bool(const GoInitArguments&)> start;  // false fails start-up
    std::function<void()> exit;
};

// The program's modules in start-up order.
std::span<const StartupModule> StartupModules();

// Starts the modules in order; false at the first start hook that fails, leaving the later
// modules unstarted.
bool StartModules(std::span<const StartupModule> modules, const GoInitArguments& arguments);

// Runs the exit hooks in reverse order; an exception ends the run silently.
void ExitModules(std::span<const StartupModule> modules) noexcept;
