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
    const bool wholeRegion = record.regionSet.IsEmpty();
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p) {
        if (!IsOnBoardOfSize(p, record.size))
            continue;
        uint32_t second = record.flags[p][1];
        if (wholeRegion && shown.Contains(p))
            second |= Flag2::Shown;
        data.SetPointFlags(p, MakeFlags(record.flags[p][0], second));
        if (record.labels[p].Length() > 0)
            data.SetLabel(p, record.labels[p]);
    }
}
