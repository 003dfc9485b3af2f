// Diagram export of the open game with the display's writers: the current node's diagram as
// one EPS file, or the diagrams at a list of nodes as one PDF file. What the window user
// interface does for the export command, and what tests do without a window.
#pragma once

#include "foundation/CellList.h"
#include "foundation/WideString.h"

struct DiagramExportLayout;
class GameRecord;

// The diagram of the record's current node in one cell of the layout. False when the file
// could not be written (the old file stays).
bool ExportShownDiagramEps(GameRecord& record, const DiagramExportLayout& layout, const WideString& path);

// The record goes to each node in turn and its diagram fills the next cell of the page; a new
// page starts when the page is full and, with game information, when the game changes (its
// information heads the page). The record comes back to its node. False when the file could
// not be written (the old file stays).
bool ExportDiagramsPdf(GameRecord& record, const CellList& nodes, const DiagramExportLayout& layout,
                       const WideString& path);
