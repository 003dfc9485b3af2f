// The record's display data into the view model.

#include "display/RecordView.h"

#include "display/ViewData.h"
#include "records/GameRecord.h"

void LoadRecordDisplay(ViewData& data, const RecordDisplayData& record)
{
    if (data.GetBoardSize() != record.size)
        data.Reset(record.size);
    data.ClearAll();
    const PointRect shown(record.shownFirst, record.shownLast);
    data.SetShownRect(shown);
    data.SetRegionRect(PointRect(record.regionFirst, record.regionLast));
    data.SetCaption(record.captionWanted ? record.caption : WideString());
    // The record marks the points it shows itself: with no game open it marks none, and the
    // board is the window's colour, not an empty wooden board without lines.
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p) {
        if (!IsOnBoardOfSize(p, record.size))
            continue;
        data.SetPointFlags(p, MakeFlags(record.flags[p][0], record.flags[p][1]));
        if (record.labels[p].Length() > 0)
            data.SetLabel(p, record.labels[p]);
        data.SetPointValue(p, record.values[p]);
    }
}
