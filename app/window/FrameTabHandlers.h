// Handlers of the main frame for the games tabs and the board windows.
#pragma once

class MainFrame;

// Close Tab (from the tab's context menu): an original tab is refused with message 544; any
// other tab closes once each changed file of it has been offered for saving.
void CloseGamesTab(MainFrame& frame, int tab);

// Assign Unique Game IDs: the games of the current tab without a name get one made of their
// date and a letter; a file whose games got names counts as changed.
void AssignUniqueGameIds(MainFrame& frame);
