// The columns of every report list in a window whose header is wider than the column, as the
// list's header window draws it: the header's text and the column's width are both read from
// the control. Each names its list, its header and the two widths; empty when all fit.
#pragma once

#include <string>
#include <vector>

class wxWindow;

std::vector<std::string> CutListHeaders(wxWindow& top);
