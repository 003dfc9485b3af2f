/*
 * Turns the position on a board into a one-node game record and can append that record to a file
 * as a game. BuildRecordFromPosition fills a root the caller owns, first from the board, then from
 * the current node and its game root, and last cuts the point lists to the shown rectangle.
 * AddProblemToFile has it fill a temporary tree, writes the tree and deletes it again. The source
 * game is only read.
 */
#include "records/PositionRecord.h"

#include <vector>

#include "board/GoBoard.h"
#include "foundation/Failure.h"
#include "foundation/GameFileStream.h"
#include "foundation/Options.h"
#include "records/PropertyValues.h"
#include "records/SgfWriter.h"

namespace {

// An empty list sets no property, so a position without white stones gets no AW at all.
void SetPoints(Node root, int number, const CellList& points)
{
    if (!points.IsEmpty())
        root.SetListProp(number, points);
}

// Cuts every point list (and the labels) of the node to the rectangle.
void CutToRegion(Node root, const PointRect& region)
{
    if (!root.HasPropertyList())
        return;
    // Emptied properties are gathered here and removed after the loop, because removing one during
    // the walk would change the list under the iterator.
    std::vector<Property*> emptied;
    for (PropertyList::Iterator it(root.GetPropertyList()); it; it.Next())
    {
        if (auto* list = dynamic_cast<ListProperty*>(*it))
        {
            CellList inside;
            for (uint32_t p : list->Points())
                if (region.Contains(static_cast<int>(p)))
                    inside.Append(p);
            list->SetPoints(inside);
            if (inside.IsEmpty())
                emptied.push_back(list);
        }
        else if (auto* labels = dynamic_cast<TextListProperty*>(*it))
        {
            // Counting down from the last label keeps a removal from shifting the entries still to
            // be visited.
            for (int i = labels->Count() - 1; i >= 0; --i)
                if (!region.Contains(labels->PointAt(i)))
                    labels->RemoveLabel(labels->PointAt(i));
            if (labels->Count() == 0)
                emptied.push_back(labels);
        }
    }
    if (!emptied.empty())
        root.RemovePropertyObjects(emptied);
}

} // namespace

// A null current node is allowed: the record then holds only the board's data and the titles,
// without comment, markup or answers.
void BuildRecordFromPosition(const PositionContext& context, const WideString& title, const WideString& source,
                             bool includeAnnotations, bool includeNextMoves, Node root)
{
    const GoBoard& board = *context.board;
    const Node current = context.current;
    const Node gameRoot = current.IsNull() ? Node() : current.Root();
    const int size = board.Size();
    root.SetRootIntField(Prop::SZ, size);

    // Indexed by colour, 1 for Black and 2 for White, so entry 0 stays unused.
    CellList stones[3];
    for (int row = 1; row <= size; ++row)
    {
        for (int column = 1; column <= size; ++column)
        {
            const int p = MakePoint(column, row);
            const int colour = board.GetColour(p);
            if ((colour == BLACK || colour == WHITE) && context.shown.Contains(p))
                stones[colour].Append(static_cast<uint32_t>(p));
        }
    }
    root.SetTextProp(Prop::N, title);
    root.SetTextProp(Prop::GN, title);
    root.SetTextProp(Prop::SO, source);
    if (!current.IsNull())
        root.CopyProp(current, Prop::C);
    SetPoints(root, Prop::AB, stones[BLACK]);
    SetPoints(root, Prop::AW, stones[WHITE]);
    const int toPlay = board.GetToPlay();
    root.SetIntProp(Prop::PL, toPlay);
    // The ko point is recorded as illegal only when the ban applies to the side to play; a ban on
    // the other colour would say nothing about the next move.
    if (board.KoPoint() != NO_MOVE && board.KoColour() == toPlay)
    {
        CellList ko(static_cast<uint32_t>(board.KoPoint()));
        root.SetListProp(Prop::IL, ko);
    }
    if (!current.IsNull())
    {
        root.CopyProp(current, Prop::VW);
        // Player names, ranks and teams are taken from the game's root, while the comment and
        // markup come from the current node.
        for (int number : {Prop::PW, Prop::PB, Prop::WR, Prop::BR, Prop::WT, Prop::BT})
            if (gameRoot.HasProp(number))
                root.CopyProp(gameRoot, number);
        std::vector<int> copied = {Prop::MA, Prop::TR, Prop::SQ, Prop::RG, Prop::CR, Prop::AllPositionAnnotations,
                                   Prop::LB};
        if (includeAnnotations)
        {
            copied.push_back(Prop::HO);
            copied.push_back(Prop::CH);
        }
        for (int number : {Prop::V, Prop::TB, Prop::TW, Prop::TY, Prop::TZ, Prop::TK, Prop::KB, Prop::KW, Prop::TX,
                           Prop::TH, Prop::TC, Prop::TP})
            copied.push_back(number);
        for (int number : copied)
            root.CopyProp(current, number);
    }
    // This has to follow the copying, since copied markup may lie anywhere on the board. The
    // stones were already filtered, but a ko point outside the shown part is dropped here.
    CutToRegion(root, context.shown);

    if (!includeNextMoves || current.IsNull())
        return;
    // The answers marked right or wrong in the game become the first moves of the problem.
    for (Node child = current.FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        if (!child.HasMove())
            continue;
        const uint32_t move = child.GetMove();
        const int p = MovePoint(move);
        // A special move such as a pass has no point on the board, so it skips the region test.
        // Moves of the side not to play are no answers.
        if (MoveColour(move) != toPlay || !(IsSpecialMove(p) || context.shown.Contains(p)))
            continue;
        Property* annotation = child.FindProp(Prop::AllMoveAnnotations);
        if (!annotation)
            continue;
        // Only the move and its annotation are carried over, not the variation below the child.
        // When no node can be made, the answers added so far stay.
        Node answer = root.NewChild(false);
        if (answer.IsNull())
            return;
        answer.SetMove(move, false);
        // AddProp takes over the clone only when it succeeds; after a refusal it still belongs to
        // this function and must be deleted.
        Property* clone = annotation->Clone();
        if (!answer.AddProp(clone))
            delete clone;
    }
}

bool AddProblemToFile(const PositionContext& context, const WideString& filePath, const WideString& title,
                      const WideString& source, bool includeAnnotations, bool includeNextMoves)
{
    // The tree is not freed by leaving the scope, so each path from here on has to reach
    // DeleteTree.
    Node root = Node::NewRoot();
    if (root.IsNull())
        return false;
    BuildRecordFromPosition(context, title, source, includeAnnotations, includeNextMoves, root);
    bool written = false;
    {
        GameFileReader writer(filePath, GameFileStream::Append, false);
        if (writer.IsOpen())
        {
            writer.SeekToEnd();
            // Success needs both the writing and the closing to succeed, so a failure reported
            // only by Close still gives false.
            if (WriteGames(writer, root, GetOption(Opt::FileFormat), false, true))
                written = writer.Close();
            else
                writer.Close();
        }
        else
            MIVOREL_REPORT_FAILURE(false, "AddProblemToFile: the file cannot be opened for appending");
    }
    root.DeleteTree();
    return written;
}
