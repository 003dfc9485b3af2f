// The handlers of the games tabs and the library's collections that run a dialog: New Tab, Tab
// Options, Add to Collection and Open Folder (with the folder's games saved as one collection
// file). They act on the library's tab collection behind the user interface and run their
// dialogs through UserInterface::RunDialog (app/HandlerDialogs.h). Platform-neutral; GUI
// thread only.
#pragma once

#include <vector>

#include "app/CommandDispatcher.h"

// Runs step's handler when it is one of this group; false otherwise.
bool RunCollectionHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step);
bool IsCollectionHandler(HandlerKey handler);

// The path a folder's games are saved to as one collection: ".mwc" added when the file name
// has no extension (a dot in a folder's name does not count).
WideString CollectionFilePath(const WideString& path);

// Writes the games of the files (indexes into the tab collection's file array) of the current
// tab as one collection file in their place, under the progress window; message 527 with the
// path when no name is given or the file could not be written.
void SaveFolderGamesAsCollection(CommandHandlers& handlers, UserInterface& ui, const WideString& path,
                                 const std::vector<int>& files);
