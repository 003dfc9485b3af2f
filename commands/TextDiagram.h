// The position on the board as a text diagram, plain or in the wiki diagram form, for
// "Copy as ASCII". Reads the record's display data (stones, marks, labels, the region shown
// and the caption), so what the diagram shows is what the board shows.
#pragma once

#include "foundation/WideString.h"

struct RecordDisplayData;

// Appends the diagram to text; every line ends with CR LF. colourToPlay (2 White, else Black)
// goes into the wiki header; coordinates adds the row numbers and column letters.
void WriteTextDiagram(const RecordDisplayData& view, int colourToPlay, bool wiki, bool coordinates, WideString& text);
