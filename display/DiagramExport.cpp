/*
 * Takes a record to the nodes to be exported and hands each position to a writer. Both exports
 * work out the page grid first and give up, with the record unmoved, when no board fits. For each
 * diagram a view is filled from display data rebuilt at the current node, then drawn in the cell
 * the grid gives. The PDF export moves the record as it goes, so it remembers the starting node
 * and returns to it before the document is written.
 */
#include "display/DiagramExport.h"

#include "commands/UserInterface.h"
#include "display/DiagramLayout.h"
#include "display/EpsDiagram.h"
#include "display/PdfDocument.h"
#include "display/RecordView.h"
#include "display/ViewData.h"
#include "foundation/NarrowString.h"
#include "records/GameRecord.h"
#include "records/Property.h"

namespace {

std::string Utf8(const WideString& text)
{
    // 65001 is the code page number of UTF-8.
    NarrowString bytes(text, 65001);
    return std::string(bytes.Data(), static_cast<size_t>(bytes.Length()));
}

DiagramLayout MakeLayout(const DiagramExportLayout& l)
{
    DiagramLayout layout(l.columns, l.rows, l.headerHeight, l.captionHeight, l.cropWidth, l.cropHeight,
                         l.horizontalGap, l.verticalGap);
    layout.Compute();
    return layout;
}

// The view of the record's current node, with the side to play in the caption when asked.
void LoadShownNode(GameRecord& record, const DiagramExportLayout& layout, ViewData& view)
{
    record.BuildDisplayData();
    LoadRecordDisplay(view, record.DisplayData());
    // 4 is the caption mode that adds no side to play; DrawCaption tests for it.
    view.SetCaptionMode(layout.showToPlay ? record.GetColorToPlay() : 4);
}

void ShowNode(GameRecord& record, Node node)
{
    // A null node has no game to look up, so -1 goes in as the game index.
    record.GoToNode(node, false, node ? record.Games().FindGame(node, true, record.GetGameIndex()) : -1);
}

} // namespace

bool ExportShownDiagramEps(GameRecord& record, const DiagramExportLayout& layout, const WideString& path)
{
    const DiagramLayout cells = MakeLayout(layout);
    if (!cells.IsUsable() || !record.GetCurrentNode())
        return false;
    ViewData view(record.DisplayData().size);
    LoadShownNode(record, layout, view);
    PagePoint origin;
    int width = 0, height = 0;
    double step = 0.0;
    cells.CellOrigin(0, origin, width, height, step);
    return ExportEPSDiagram(view, width, height, step, layout.captionHeight, layout.autoCrop, layout.coordinates,
                            Utf8(path));
}

bool ExportDiagramsPdf(GameRecord& record, const CellList& nodes, const DiagramExportLayout& layout,
                       const WideString& path)
{
    const DiagramLayout cells = MakeLayout(layout);
    if (!cells.IsUsable())
        return false;
    const Node back = record.GetCurrentNode();
    PDFExport document;
    bool started = false;
    int index = 0;
    Node shownInfo;
    for (uint32_t handle : nodes)
    {
        Node node(handle);
        ShowNode(record, node);
        // index counts the diagrams of the current page. With 2 columns and 3 rows the seventh
        // diagram finds index 6, 6 % 6 is 0, and it opens a page at cell 0.
        if (!started || (index > 0 && index % cells.CellsPerPage() == 0))
        {
            document.NewPage();
            started = true;
            index = 0;
        }
        if (layout.gameInfo)
        {
            Node info = node.FindUpWithProp(Prop::AllGameInfo);
            if (info != shownInfo)
            {
                // A page opened just above is still empty and takes the heading itself; a second
                // NewPage would leave a blank sheet.
                if (!document.CurrentPageIsEmpty())
                {
                    document.NewPage();
                    index = 0;
                }
                PagePoint header;
                cells.HeaderOrigin(header);
                document.AddGameInfo(info ? info : node.Root(), header.x, header.y, layout.headerHeight);
                shownInfo = info;
            }
        }
        ViewData view(record.DisplayData().size);
        LoadShownNode(record, layout, view);
        PagePoint origin;
        int width = 0, height = 0;
        double step = 0.0;
        cells.CellOrigin(index, origin, width, height, step);
        document.AddDiagram(view, origin.x, origin.y, width, height, step, layout.captionHeight, layout.autoCrop,
                            layout.coordinates);
        ++index;
    }
    ShowNode(record, back);
    return document.WritePDF(Utf8(path));
}
