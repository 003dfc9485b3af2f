// What the report lists of a window cut, as the toolkit draws them: the headers and the cells
// whose texts are wider than their columns. Texts and widths are read from the controls and
// measured in the fonts they are drawn in. Each problem names its list, its text and the
// widths; empty when all fit.
#pragma once

#include <string>
#include <vector>

class wxListCtrl;
class wxWindow;

// The columns whose header is wider than the column.
std::vector<std::string> CutListHeaders(wxWindow& top);

// The cells whose text is wider than its column where the list had room to give the column
// (its columns leave part of the rows' width unused, or other columns are wider than their own
// texts need), or where the cell, with the pointer over it, does not show the whole text as its
// tooltip; with tooltipsServe false, every cut cell.
std::vector<std::string> CutListCells(wxWindow& top, bool tooltipsServe = true);

// The cells of row that do not show their texts whole: wider than their column in the font
// the row is drawn in (bold for a bold row; a cell's picture before its text counted), or
// lying past the width the rows are shown in.
std::vector<std::string> CutRowCells(wxListCtrl& list, long row);
