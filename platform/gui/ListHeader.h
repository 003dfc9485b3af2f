// Column widths that show a report list's texts whole, its headers and its cells, in whatever
// language they come.
#pragma once

#include <vector>

class wxListCtrl;
class wxString;

// The width a column of list needs to show header whole: measured in the header's own font,
// with the label's margins on either side.
int ListHeaderWidth(const wxListCtrl& list, const wxString& header);

// The width column of list needs to show text whole in a row: measured in the rows' font, bold
// for a row drawn bold, with the cell's margins and, in the first column, the row's check box
// and picture.
int ListCellWidth(const wxListCtrl& list, int column, const wxString& text, bool bold = false);

// The widths of columns planned at widths, where column i needs needs[i] to show its texts and
// never goes below floors[i] (what its header needs; no more than needs[i]). Each column gets
// what it needs; what a widened column takes comes from the columns with room beyond their
// needs, most room first, so that the total stays as planned wherever the needs allow. When
// room is above 0 and the total still exceeds it, the columns with most room above their
// floors give way, down to their floors: their texts are then cut.
std::vector<int> FitColumnWidths(std::vector<int> widths, const std::vector<int>& needs,
                                 const std::vector<int>& floors, int room);

// Inserts the columns of a list laid out with the given widths, each wide enough for its
// header and for the texts it may hold (contents[i], when given), a widened column taking its
// room as FitColumnWidths says; the list's best width then holds them all. A cell whose text
// is cut, once the list is filled, shows the whole text as its tooltip.
void InsertFittedColumns(wxListCtrl& list, const std::vector<wxString>& headers, std::vector<int> widths,
                         const std::vector<std::vector<wxString>>& contents = {});

// After a list inserted so has been filled: each column as wide as its header and its cells
// need, as FitColumnWidths says, within the width the rows are shown in.
void FitColumnsToTexts(wxListCtrl& list);
