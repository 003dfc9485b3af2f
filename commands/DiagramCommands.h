// Diagram commands: a diagram is a node with FG (flags and a caption) that starts a printed or
// exported figure running to the next FG node of the line; PM says whether its moves are
// numbered and MN restarts the numbering. These commands set a diagram at the current node,
// insert diagrams in bulk, move the start or end of the current diagram by whole moves, and
// export diagrams to EPS files or one PDF file through the user interface's writers.
// All need a shown game (flags 0).
#pragma once

#include <cstdint>

#include "commands/Command.h"
#include "foundation/CellList.h"
#include "foundation/WideString.h"

// Sets the current node's diagram: its FG (flags and caption), PM and MN (0 removes it). The
// flags and the numbering become the defaults of new diagrams.
class DiagramCmd : public Command
{
public:
    DiagramCmd(UserInterface* ui, const WideString& caption, int flags, int numbered, int moveNumber)
        : Command(ui, CmdFlag::None), m_caption(caption), m_flags(flags), m_numbered(numbered), m_moveNumber(moveNumber)
    {
    }
    bool Perform() override;
    // Only at a diagram node.
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "DiagramCmd"); }

private:
    WideString m_caption;
    int32_t m_flags;
    int32_t m_numbered;
    int32_t m_moveNumber;
};

// Inserts diagrams: mode 0 at the node, 1 at its first child (a new one when it has none), 2
// at a new child, 3 every movesPerDiagram moves, 4 diagramsPerGame diagrams per game (the
// early ones shorter), 5 at the start of every variation, 6 none. Modes 3 to 5 work on every
// game of the list with allGames. Shows the nearest diagram at or above the node.
class NewDiagramCmd : public Command
{
public:
    NewDiagramCmd(UserInterface* ui, Node node, int mode, int movesPerDiagram, int diagramsPerGame, bool allGames,
                  const WideString& caption)
        : Command(ui, CmdFlag::None), m_node(node), m_mode(mode), m_movesPerDiagram(movesPerDiagram),
          m_diagramsPerGame(diagramsPerGame), m_allGames(allGames), m_caption(caption)
    {
    }
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "NewDiagramCmd"); }

    // Puts a diagram at node or, when node holds a move or other properties, at a new empty
    // node just above it; with reuse a diagram already at node, or at its parent when node is
    // the first child, is taken as it is. Returns the diagram node.
    Node InsertDiagramNode(Node node, bool numbered, bool reuse);

private:
    // Diagrams from root down the main line, each covering moves (count) moves.
    template <typename MovesOf>
    void InsertAlongLine(Node root, MovesOf movesOf);

    Node m_node;
    int32_t m_mode;
    int32_t m_movesPerDiagram;
    int32_t m_diagramsPerGame;
    uint8_t m_allGames;
    WideString m_caption;
};

// Moves the start (start) or the end of the current diagram one move earlier (delta -1) or
// later (1). Ending earlier with no diagram after the current one inserts one at the end of
// the line; ending later when the next diagram is an empty node at the end removes it.
class AdjustDiagramCmd : public Command
{
public:
    AdjustDiagramCmd(UserInterface* ui, bool start, int delta) : Command(ui, CmdFlag::None), m_start(start), m_delta(delta) {}
    bool Perform() override;
    bool IsEnabled() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "AdjustDiagramCmd"); }

    // The first node below the current node, along first children, with FG; null when none.
    Node NextDiagram();
    // Shift a diagram by one node; they return the node that carries it afterwards.
    static Node MoveDiagramLater(Node diagram);
    static Node MoveDiagramEarlier(Node diagram);

private:
    uint8_t m_start;
    int32_t m_delta;
};

// What ExportDiagramsCmd exports.
namespace ExportWhat {
enum : int
{
    CurrentNode = 0, AllDiagrams = 1, SearchMatches = 2,
};
}

// Exports diagrams: the current node, every diagram, or every match of the current search, as
// one EPS file each (format 0; numbered, or named after their captions) or as one PDF file
// with columns x rows diagrams a page (rows -1: columns is a diagram size in twips).
class ExportDiagramsCmd : public Command
{
public:
    struct Settings
    {
        WideString path;
        int format = 0;
        int what = ExportWhat::CurrentNode;
        bool openAfterwards = false;
        bool caption = false;
        bool gameInfo = false;
        bool allGames = false;
        bool autoCrop = false;
        bool showToPlay = false;
        int columns = 1;
        int rows = 1;
    };

    ExportDiagramsCmd(UserInterface* ui, const Settings& settings) : Command(ui, CmdFlag::None), m_settings(settings) {}
    // For the enable query only.
    explicit ExportDiagramsCmd(UserInterface* ui) : Command(ui, CmdFlag::None) {}
    bool Perform() override;
    bool GetName(NarrowString& out) override { return WriteName(out, "ExportDiagramsCmd"); }

private:
    bool ExportEps(const CellList& nodes);
    bool ExportPdf(const CellList& nodes);

    Settings m_settings;
};

// The file name of the index-th (from 1) of count EPS files: the base, then the caption with
// the characters that file names cannot hold turned to '_' (appendCaption, a caption given),
// or the running number padded to the digits of count (count above 1); then the extension.
WideString EpsFileName(const WideString& base, const WideString& extension, const WideString& caption,
                       bool appendCaption, int index, int count);

// The layout text of the export: "columns x rows" (each kept to 1 to 50), else a fixed size
// per board point "n twips" (rows -1, columns the size), else 1 x 1.
void ReadExportLayout(const WideString& text, int& columns, int& rows);
