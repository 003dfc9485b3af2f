// The PDF export: the diagrams of one export collected into one PDF 1.4 file. Pages of the
// size the options give hold a grid of cells (DiagramLayout), one diagram per cell, and may
// start with a block of game information. The document is a list of numbered objects built
// in memory while the diagrams are added and written in one pass at the end; stones, star
// points and marks are form XObjects defined once and placed by name from the pages.
// GUI thread only.
#pragma once

#include <memory>
#include <string>

#include "display/DiagramLayout.h"
#include "display/ViewData.h"
#include "records/Node.h"

class PDFDocument;

class PDFExport
{
public:
    // A document of the catalog, outlines, page tree, procedure set, the two fonts and the
    // thirteen symbol forms (objects 1 to 19), sized by the current export options.
    PDFExport();
    ~PDFExport();
    PDFExport(const PDFExport&) = delete;
    PDFExport& operator=(const PDFExport&) = delete;

    // A new page; it becomes the one that diagrams and game information go to.
    void NewPage();
    // A diagram in the box (page points) of the current page, from a copy of the view taken
    // now. Requires: a page has been started.
    void AddDiagram(const ViewData& view, int x, int y, int width, int height, double step, int captionHeight,
                    bool autoCrop, bool coordinates);
    // The game information of the game at root, as text lines from (x, y) down. Requires: a
    // page has been started.
    void AddGameInfo(Node root, int x, int y, int headerHeight);
    // True while the current page holds nothing (or no page was started).
    bool CurrentPageIsEmpty() const;

    // The whole file as it is written.
    std::string ToText() const;
    // Saves the file (a UTF-8 path) in one piece: on any failure the old file stays and false
    // comes back, with the reason in error when given.
    bool WritePDF(const std::string& path, std::string* error = nullptr) const;

private:
    std::unique_ptr<PDFDocument> m_document;
};
