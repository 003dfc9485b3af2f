// The bridge from what the game record builds for its current node (RecordDisplayData, plain
// data on the records level) to the display's view model.
#pragma once

struct RecordDisplayData;
class ViewData;

// Makes data show the record's node: board size, shown and region rectangles, caption, every
// point's flags and label. Without a partial-board region every point of the shown rectangle
// is shown.
void LoadRecordDisplay(ViewData& data, const RecordDisplayData& record);
