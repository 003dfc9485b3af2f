// Column widths that show a report list's header labels whole, in whatever language the
// labels come.
#pragma once

#include <vector>

class wxListCtrl;
class wxString;

// The width a column of list needs to show header whole: measured in the header's own font,
// with the label's margins on either side.
int ListHeaderWidth(const wxListCtrl& list, const wxString& header);

// Inserts the columns of a list laid out with the given widths: a column that would cut its
// header is widened, and what it takes comes from the columns with room beyond their own
// headers, so the list stays as wide as planned wherever the headers allow it.
void InsertFittedColumns(wxListCtrl& list, const std::vector<wxString>& headers, std::vector<int> widths);
