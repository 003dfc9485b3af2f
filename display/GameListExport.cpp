/*
 * Collects the indices of the visible columns once, then writes the titles and every row in that
 * same order, which keeps cells under their headers.
 */
#include "display/GameListExport.h"

#include <vector>

#include "display/ListColumns.h"
#include "foundation/NarrowString.h"

namespace {

// A text as one field: UTF-8, with the characters that would end a field or a line as blanks.
void AppendField(std::string& out, const WideString& text)
{
    // Blanking starts at this field, so the tabs and line ends already written as separators
    // survive.
    const size_t start = out.size();
    out += NarrowString(text, 65001).Data();
    for (size_t i = start; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n')
            out[i] = ' ';
}

} // namespace

std::string GameListExportText(const ListColumns& columns, int rows, const ListCellText& cell)
{
    std::string out;
    const ListColumnControl* control = columns.Control();
    if (control == nullptr || rows <= 0)
        return out;
    std::vector<int> shown;
    // The order comes from the control, so indices that columns does not hold are skipped.
    for (int index : control->ColumnOrder())
        if (index >= 0 && index < columns.Count() && control->ColumnWidth(index) != 0)
            shown.push_back(index);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0)
            out += '\t';
        AppendField(out, columns.TitleAt(shown[i]));
    }
    out += '\n';
    WideString text;
    for (int row = 0; row < rows; ++row) {
        for (size_t i = 0; i < shown.size(); ++i) {
            if (i > 0)
                out += '\t';
            // Cleared for each cell: a callback that writes nothing must yield an empty field, not
            // the previous text.
            text = WideString();
            cell(columns.ColumnIdAt(shown[i]), row, text);
            AppendField(out, text);
        }
        out += '\n';
    }
    return out;
}
