// Numbered labels into moves.
#include "commands/LabelConversion.h"

#include <array>

#include "board/GoBoard.h"
#include "board/PointSet.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// Numbers above this are cut to it; a line never holds more moves.
constexpr int MaxNumber = 380;

// The leading decimal digits of a label (spaces before them skipped); 0 when there are none.
int LabelNumber(const WideString& text)
{
    int i = 0;
    while (i < text.Length() && text[i] == u' ')
        ++i;
    int value = 0;
    for (; i < text.Length() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    {
        value = value * 10 + (text[i] - u'0');
        // Stopping once the value passes 3800 keeps a long digit string from overflowing int:
        // "99999999" ends as 9999, still far above MaxNumber.
        if (value > MaxNumber * 10)
            break;
    }
    return value;
}

void AddEntry(CellList& list, int number)
{
    // Entries past the cap are dropped silently, so a full list means "at least this many".
    if (list.CountUpTo(LabelConversionReport::MaxEntries) < LabelConversionReport::MaxEntries)
        list.Append(static_cast<uint32_t>(number));
}

void NameNode(Node node, int stringId, int number)
{
    WideString name(stringId);
    name.FillPlaceholder(u'^', number);
    node.SetTextProp(Prop::N, name);
}

// The liberty where colour connects after the last move put one of its blocks in atari: the
// last move touches exactly one block in atari, that block ataris nothing itself, and its
// liberty was occupied at the start or is numbered before number. NO_MOVE when there is none.
int ObviousConnection(GoBoard& board, const PointSet& startEmpty, const std::array<int, POINT_ARRAY_SIZE>& numbers,
                      int number)
{
    const int last = MovePoint(board.GetLastMove(1));
    if (last == NO_MOVE || !board.IsOnBoard(last) || !board.IsOccupied(last))
        return NO_MOVE;
    // With two blocks in atari there is no single obvious answer, so exactly one is required; that
    // also makes the First... call below unambiguous.
    if (board.NumAdjacentBlocksMaxLib(last, 1) != 1)
        return NO_MOVE;
    const int block = board.FirstAdjacentBlockMaxLib(last, 1);
    // A block that has a neighbour in atari could capture instead of connecting, so the reply is
    // not obvious.
    if (board.NumAdjacentBlocksMaxLib(block, 1) != 0)
        return NO_MOVE;
    const int liberty = board.TheLiberty(block);
    if (liberty == NO_MOVE)
        return NO_MOVE;
    const bool numberedBefore = numbers[liberty] != 0 && numbers[liberty] < number;
    // The diagram could not show this number if its point already held a stone or an earlier
    // label. With number 7, a liberty labelled 3 qualifies; one empty at the start and unlabelled,
    // or labelled 9, does not.
    return !startEmpty.Contains(liberty) || numberedBefore ? liberty : NO_MOVE;
}

} // namespace

bool ConvertLabelsToMoves(GoBoard& board, Node node, int firstColour, bool apply, bool autoConnect,
                          LabelConversionReport& report, Node* last)
{
    auto* labels = dynamic_cast<TextListProperty*>(node.FindProp(Prop::LB));
    if (!labels)
        return false;
    // Cleared only once labels exist: without an LB property the caller's report keeps its old
    // contents.
    report = LabelConversionReport();

    std::array<int, POINT_ARRAY_SIZE> numbers{};
    int count = 0;
    int low = MaxNumber;
    int high = 0;
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        WideString text;
        if (!board.IsOnBoard(p) || !labels->GetLabel(p, text))
            continue;
        // 0 stands for "no number", so labels such as "A" or "0" are skipped, while "3a" counts as
        // 3.
        numbers[p] = LabelNumber(text);
        if (numbers[p] == 0)
            continue;
        ++count;
        low = std::min(low, numbers[p]);
        high = std::min(std::max(high, numbers[p]), MaxNumber);
    }
    // low starts at MaxNumber and high is cut to it, so labels that all lie at or above 380 also
    // end here.
    if (count < 2 || low >= high)
        return false;

    std::array<int, MaxNumber> pointOf{};
    for (int p = 1; p <= MAX_POINT; ++p)
    {
        const int n = numbers[p];
        // Indexes are relative to low, the smallest number, so they cannot be negative. With
        // labels 1 and 500, high becomes 380 and 500 (index 499) is left out of both line and
        // report.
        if (n == 0 || n - low >= MaxNumber)
            continue;
        if (pointOf[n - low] == 0)
            pointOf[n - low] = p;
        else
            AddEntry(report.duplicates, n);
    }

    // Must be taken before the loop plays moves, because ObviousConnection compares against the
    // starting position.
    const PointSet startEmpty = board.EmptyPoints();
    int played = 0;
    Node below = node;
    int colour = firstColour;
    // XOR with 3 swaps colours 1 and 2. It runs for missing numbers too, so with 1, 2 and 4
    // labelled, 4 still gets the colour opposite to firstColour.
    for (int n = low; n <= high; ++n, colour ^= 3)
    {
        if (apply)
        {
            Node child = below.NewChild(false);
            // On failure the line stays as long as it got; the undo below still runs and the
            // result is still true.
            if (!child)
                break;
            below = child;
        }
        if (const int p = pointOf[n - low])
        {
            const uint32_t move = MakeMove(p, colour);
            if (apply)
                below.SetMove(move, true);
            if (board.PlayMove(move))
                ++played;
            else
            {
                // The refused move stays in its node, which is named to flag it, but it is not
                // counted in played, so the undo loop takes back only accepted moves.
                AddEntry(report.illegal, n);
                if (apply)
                    NameNode(below, 3043, n);
            }
            continue;
        }
        const int connection = autoConnect ? ObviousConnection(board, startEmpty, numbers, n) : NO_MOVE;
        if (connection != NO_MOVE)
        {
            AddEntry(report.connections, n);
            if (apply)
            {
                below.SetMove(MakeMove(connection, colour), true);
                NameNode(below, 3044, n);
            }
        }
        else
        {
            AddEntry(report.missing, n);
            if (apply)
                NameNode(below, 3045, n);
        }
    }
    for (; played > 0; --played)
        board.Undo();
    // When only examining, no node was created and this is node itself.
    if (last)
        *last = below;
    return true;
}
