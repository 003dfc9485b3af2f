// The handlers of the analysis, tourney, export and other tool commands that run a dialog and
// then their command: Analyze Game, Computer Tourney, Export Diagrams, Board Graphics, Fonts,
// More Options, and the Performance Check, which needs none. Their dialogs run through UserInterface::RunDialog
// (app/HandlerDialogs.h). Platform-neutral; GUI thread only.
#pragma once

#include "app/CommandDispatcher.h"

// Runs step's handler when it is one of this group; false otherwise.
bool RunToolHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step);
bool IsToolHandler(HandlerKey handler);

// "Performance check:\n\nExecute/undo moves per second: 1234k" for 1,234,567 moves a second.
WideString PerformanceCheckText(int movesPerSecond);
