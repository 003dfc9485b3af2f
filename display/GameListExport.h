// The games list as tab-separated text: a header line with the titles of the columns the list
// shows (in the order the user sees them, columns of width 0 left out), then one line per
// exported row with the texts of those cells. Every line has a field for every shown column,
// empty where the row has no text, so that fields stay under their titles; a tab or a line
// break inside a text becomes a blank. Text is UTF-8, lines end with '\n'.
// GUI thread only (it reads the list's columns).
#pragma once

#include <functional>
#include <string>

#include "foundation/WideString.h"

class ListColumns;

// The text of the cell of a column showing property at row.
using ListCellText = std::function<void(int property, int row, WideString& out)>;

// The header and rows 0 to rows - 1; empty without rows or without a list window behind
// columns.
std::string GameListExportText(const ListColumns& columns, int rows, const ListCellText& cell);
