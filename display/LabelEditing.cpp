// The label editor's suggestion and key steps.

#include "display/LabelEditing.h"

#include "foundation/Options.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// Letters order A < Z < a < z, which is their code order.
char16_t SmallestLetter(const TextListProperty& labels)
{
    char16_t smallest = 0;
    for (int i = 0; i < labels.Count(); ++i) {
        const WideString& text = labels.LabelAt(i);
        // Longer labels and digits are ignored, and 0 stands for none found. Labels "b", "D" and
        // "12" give D, as capitals come first.
        if (text.Length() == 1 && IsAsciiLetter(text[0]) && (smallest == 0 || text[0] < smallest))
            smallest = text[0];
    }
    return smallest;
}

} // namespace

// A label already on the point is offered again. Without any labels on the node the start
// character from the options is used, otherwise the next free letter.
WideString SuggestedLabel(Node node, int point)
{
    WideString text;
    auto* labels = node ? dynamic_cast<TextListProperty*>(node.FindProp(Prop::LB)) : nullptr;
    if (labels && labels->GetLabel(point, text) && !text.IsEmpty())
        return text;
    text = WideString();
    if (!labels) {
        const int start = GetOption(Opt::MarkLabelStart);
        // The limits keep the value within one char16_t; outside them the suggestion is empty.
        if (start > 0 && start < 0x10000)
            text += static_cast<char16_t>(start);
        return text;
    }
    char16_t letter = SmallestLetter(*labels);
    if (letter == 0)
        return text;
    // Counts up from the smallest letter used, so labels B and C lead to D, not to the free A.
    // Stopping at z ends the search.
    while (letter != u'z' && labels->HasLabel(WideString(letter)))
        letter = NextLabelLetter(letter);
    text += letter;
    return text;
}

int StepLabelPoint(int point, LabelStep step, const PointRect& region)
{
    int column = PointColumn(point);
    int row = PointRow(point);
    switch (step) {
    case LabelStep::Left:
        if (column > region.left) {
            --column;
        } else {
            // Stepping left from the first column continues at the end of the row above: in a
            // region of 1 to 9 both ways, column 1 row 3 goes to column 9 row 2, and column 1 row
            // 1 to column 9 row 9.
            column = region.right;
            row = row > region.top ? row - 1 : region.bottom;
        }
        break;
    case LabelStep::Right:
        if (column < region.right) {
            ++column;
        } else {
            column = region.left;
            row = row < region.bottom ? row + 1 : region.top;
        }
        break;
    case LabelStep::Up:
        // Up and Down wrap within the same column, unlike Left and Right, which move on to the
        // neighbouring row.
        row = row > region.top ? row - 1 : region.bottom;
        break;
    case LabelStep::Down:
        row = row < region.bottom ? row + 1 : region.top;
        break;
    }
    return MakePoint(column, row);
}
