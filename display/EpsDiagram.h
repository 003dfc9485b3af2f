// One board diagram as one Encapsulated PostScript file (EPSF 2.0): comments with the
// bounding box, a prolog defining only the procedures the diagram uses, the diagram drawn
// by the diagram painter, and the trailer. GUI thread only.
#pragma once

#include <string>

#include "display/DiagramLayout.h"
#include "display/ViewData.h"

// The sizes come from DiagramLayout::CellOrigin (step 0.0 fits the cell); the caption band
// lies below the board. The file (a UTF-8 path) is saved in one piece: false, with the old
// file kept and the reason in error when given, when that failed.
bool ExportEPSDiagram(const ViewData& view, int cellWidth, int cellHeight, double step, int captionHeight,
                      bool autoCrop, bool coordinates, const std::string& path, std::string* error = nullptr);

// The whole file as ExportEPSDiagram writes it, for a creation date already formatted.
std::string EPSDiagramText(const ViewData& view, int cellWidth, int cellHeight, double step, int captionHeight,
                           bool autoCrop, bool coordinates, const std::string& creationDate);

struct EPSBounds
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// The header comments and the prolog; usedFlags is the OR of the flags of the diagram's
// points.
void WriteEPSHeader(DiagramOutput& out, const WideString& caption, const EPSBounds& bounds, uint64_t usedFlags,
                    const std::string& creationDate);
void WriteEPSTrailer(DiagramOutput& out);
