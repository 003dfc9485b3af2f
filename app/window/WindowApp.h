// The window side of the program's run: the wx application, the main frame and the message
// loop, between the start-up and the shut-down of the modules (which main does).
#pragma once

#include <string>

struct WindowRunOptions
{
    // The file named on the command line and the move to show (0: the game's start or end).
    std::string filePath;
    int moveNumber = 0;
    // This is the single instance: paths handed over by later starts are opened in the window.
    bool takeHandOvers = false;
    // Shown in a message box before the window shows (why this start did not hand its file
    // to the running instance); nothing when empty.
    std::u16string startMessage;
};

// Builds the main frame from the stored placement, opens the command-line file, shows the
// window and runs the message loop until the window is closed. Returns the exit code; 0 when
// no window could be made (no display).
int RunMainWindow(int argc, char** argv, const WindowRunOptions& options);

// Hands a path from a later start (empty: just come to the front) to the window and waits, at
// most a few seconds, for the window's loop to take it: true once taken, false when the window
// did not answer in time or is ending (the path is then withdrawn, never opened later). The
// listener takes requests from the start of the run; the window takes them from any of its
// loops, also while a message or dialog waits for an answer, and opens them once it shows and
// none does. Not from the window's thread.
bool HandOverToWindow(const std::string& path);

// Whether the program was asked to end (SIGTERM, SIGINT, SIGHUP), also once its window has been
// told to close: long work in the window's thread stops on it.
bool TerminationRequested();

// Shows text in a message box of its own, for a start that ends without a main window (the
// running instance did not take the file). Nothing when the toolkit cannot start (no display).
void ShowMessageWithoutWindow(int argc, char** argv, const std::u16string& text);
