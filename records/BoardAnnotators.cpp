#include "records/BoardAnnotators.h"

#include "board/GoBoard.h"
#include "board/PointSet.h"
#include "board/SearchValue.h"
#include "records/Property.h"

#include <optional>

namespace {

ViewPointMarker g_marker = nullptr;

// The ko mark in the first flag word of a point.
constexpr uint32_t KoMark = 16;

// V at the node 2k moves down the first children (k > 0) or up the parents (k < 0), so that
// it belongs to the same player's k-th next or previous move.
std::optional<int32_t> StoredValue(Node node, int k)
{
    for (int step = 0; step < 2 * (k < 0 ? -k : k) && node; ++step)
        node = k > 0 ? node.FirstChild() : node.Parent();
    int value = 0;
    if (!node || !node.QueryIntProp(Prop::V, value) || IsDecidedValue(value))
        return std::nullopt;
    return value;
}

} // namespace

void SetViewPointMarker(ViewPointMarker marker)
{
    g_marker = marker;
}

bool KoPointAnnotator::AnnotateNode(GoBoard& board, ViewData* data)
{
    PointSet points;
    if (!FindKoIllegalPoints(board, &points))
        return false;
    if (data && g_marker)
        for (PointSetIterator it(points); it.NotDone(); ++it)
            g_marker(*data, *it, KoMark);
    return true;
}

bool BlunderSearchCriteria::MatchesNode(Node node, ViewData*)
{
    // Read in the order a, b, c, d, e, f; any missing value ends the test.
    int32_t values[6];
    const int offsets[6] = {0, 1, 2, -1, -2, -3};
    for (int i = 0; i < 6; ++i)
    {
        const std::optional<int32_t> v = StoredValue(node, offsets[i]);
        if (!v)
            return false;
        values[i] = *v;
    }
    return IsBlunderJump(values[0], values[1], values[2], values[3], values[4], values[5]);
}
