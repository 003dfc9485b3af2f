/*
 * Puts the diagram properties FG, PM and MN on nodes of the game tree, shifts them along a line
 * and writes the resulting diagrams out. NewDiagramCmd and the step loop of AdjustDiagramCmd send
 * the record to a null node before the tree changes and show a node afterwards under the game
 * index saved beforehand; DiagramCmd steps to the parent instead. DiagramCmd stores its flags and
 * numbering as options, which InsertDiagramNode reads for later diagrams. AdjustDiagramCmd leaves
 * the case of a missing next diagram to a nested NewDiagramCmd. ExportDiagramsCmd gathers node
 * handles first, then visits them one by one for EPS or hands over the whole list for PDF.
 */
#include "commands/DiagramCommands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/FindSettings.h"
#include "records/Property.h"
#include "records/PropertyValues.h"
#include "records/WaitCursor.h"

namespace {

// Takes the record away from its game while a command reshapes the tree, and shows node (or
// the game again) afterwards.
class LeaveGame
{
public:
    // The index is read in the initialiser list, before the body leaves the game with index -1. No
    // destructor brings the game back, so each way out of the command must call Show.
    explicit LeaveGame(GameRecord& record) : m_record(record), m_index(record.GetGameIndex())
    {
        m_record.GoToNode(Node(), false, -1);
    }
    void Show(Node node) { m_record.GoToNode(node, false, m_index); }

private:
    GameRecord& m_record;
    int m_index;
};

// The unique_ptr owns the property until AddProp answers true; after a refusal it deletes it on
// return. The release must therefore follow the successful call.
void SetDiagramProps(Node node, int flags, const WideString& caption)
{
    auto figure = std::make_unique<IntTextProperty>(Prop::FG);
    figure->SetValue(flags);
    figure->SetText(caption);
    if (node.AddProp(figure.get()))
        figure.release();
}

// HasMove is asked apart from the property list, so a node with a move fails here even when number
// is its sole listed property. A node without a list fails too.
bool HoldsOnly(Node node, int number)
{
    return !node.HasMove() && node.HasPropertyList() && node.GetPropertyList().IsOnly(number);
}

// A missing property list and an empty one count alike.
bool HoldsNothing(Node node)
{
    return !node.HasMove() && (!node.HasPropertyList() || node.GetPropertyList().IsEmpty());
}

// The diagram's own properties go from one node to another.
void MoveDiagramProps(Node from, Node to)
{
    // A property that from lacks is skipped, so to keeps its own: with FG and PM but no MN at
    // from, an MN already at to stays.
    for (int number : {Prop::FG, Prop::MN, Prop::PM})
        if (from.HasProp(number))
            to.MoveProp(from, number);
}

// Shows node with its own game's index, so that the games list keeps each game's entry.
void ShowNode(GameRecord& record, Node node)
{
    record.GoToNode(node, false, node ? record.Games().FindGame(node, true, record.GetGameIndex()) : -1);
}

// The nearest node at or above node with FG; null when there is none.
Node NearestDiagram(Node node)
{
    while (node && !node.HasProp(Prop::FG))
        node = node.Parent();
    return node;
}

// Follows first children, so from inside a variation it ends at that variation's last node. A node
// without children is returned itself.
Node LastOfLine(Node node)
{
    while (node.FirstChild())
        node = node.FirstChild();
    return node;
}

} // namespace

// --- DiagramCmd

bool DiagramCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    return current && current.HasProp(Prop::FG);
}

bool DiagramCmd::Perform()
{
    // These are the diagram's flags: the member hides the private command flags word of the base
    // class.
    SetOption(Opt::DiagramFlags, m_flags);
    SetOption(Opt::PrintNumbers, m_numbered);
    GameRecord& record = m_owner->Record();
    Node node = record.GetCurrentNode();
    // PM and MN act on the numbering of the position shown: the record steps off the node
    // while they change.
    if (Node parent = node.Parent())
        record.GoToNode(parent, false, record.GetGameIndex());
    {
        // The block closes the guard before the record returns to node, so the change is complete
        // and announced by the time the node is shown again.
        GameChangeGuard guard(node);
        SetDiagramProps(node, m_flags, m_caption);
        node.SetIntProp(Prop::PM, m_numbered);
        if (m_moveNumber != 0)
            node.SetIntProp(Prop::MN, m_moveNumber);
        else
            node.DeleteProp(Prop::MN);
    }
    record.GoToNode(node, false, record.GetGameIndex());
    m_owner->SetFileModified(true);
    PerformOptionsCmd(*m_owner);
    return true;
}

// --- NewDiagramCmd

Node NewDiagramCmd::InsertDiagramNode(Node node, bool numbered, bool reuse)
{
    // Keeps a repeated run from stacking diagrams. The move below an inserted diagram node has no
    // FG of its own, but its parent has, so that parent is returned instead of a second one being
    // inserted.
    if (reuse)
    {
        if (node.HasProp(Prop::FG))
            return node;
        Node parent = node.Parent();
        if (parent && parent.HasProp(Prop::FG) && parent.FirstChild() == node)
            return parent;
    }
    Node diagram = node;
    // The root takes the diagram itself whatever it holds, as no node can stand above it. So does
    // a node that has FG already, is empty or holds just N; a node with a move and no FG gets a
    // new parent.
    if (!node.IsRoot() && !node.HasProp(Prop::FG) && !HoldsNothing(node) && !HoldsOnly(node, Prop::N))
        diagram = node.InsertParent();
    WideString caption = m_caption;
    // The fallback name is read from node, not diagram, because a parent inserted just above has
    // no N of its own.
    if (caption.IsEmpty())
        node.GetTextProp(Prop::N, caption);
    GameChangeGuard guard(diagram);
    SetDiagramProps(diagram, GetOption(Opt::DiagramFlags), caption);
    const int printNumbers = GetOption(Opt::PrintNumbers);
    // A numbered diagram never gets PM 0: an option of 2 gives 2, an option of 0 gives 1. An
    // unnumbered one gets 0 whatever the option says.
    diagram.SetIntProp(Prop::PM, numbered ? (printNumbers != 0 ? printNumbers : 1) : 0);
    // Numbering restarts at 1 in a variation. On the main line MN is left alone, so one already
    // there stays.
    if (!diagram.IsOnMainLine())
        diagram.SetIntProp(Prop::MN, 1);
    return diagram;
}

// Starts a diagram at the first child of at, walks on until enough moves have passed and makes the
// last of them the new at. With a plain root, seven moves and 3 per diagram, the stops are moves
// 3, 6 and 7, so diagrams begin before moves 1, 4 and 7.
template <typename MovesOf>
void NewDiagramCmd::InsertAlongLine(Node root, MovesOf movesOf)
{
    Node at = root;
    for (int number = 1; at.FirstChild(); ++number)
    {
        Node walk = InsertDiagramNode(at.FirstChild(), true, true);
        // A count of zero or less is taken as 1, so a figure spans at least one move where the
        // line still has one.
        const int moves = std::max(1, movesOf(number));
        int passed = 0;
        while (true)
        {
            // Nodes without a move, such as the diagram node itself, are passed uncounted. The
            // walk stops on the figure's last move, not after it, because the next diagram goes to
            // that node's first child.
            if (walk.HasMove() && ++passed >= moves)
                break;
            if (!walk.FirstChild())
                break;
            walk = walk.FirstChild();
        }
        at = walk;
    }
}

bool NewDiagramCmd::Perform()
{
    GameContest& record = m_owner->Record();
    std::vector<Node> roots;
    if (m_allGames)
    {
        GamesArray& games = record.Games();
        for (int i = 0; i < games.Count(); ++i)
            roots.push_back(games.At(i).Root());
    }
    else
        roots.push_back(m_node.Root());

    LeaveGame away(record);
    Node shownFrom = m_node;
    // The walks over whole games keep the record from following them.
    std::optional<GameRecordSyncGuard> hold;
    if (m_mode >= 3 && m_mode <= 5)
        hold.emplace(record, false, true);
    switch (m_mode)
    {
    // The diagram may land on a new node between m_node and its first child, so the returned node
    // is the one to show.
    case 1:
        shownFrom = InsertDiagramNode(m_node.FirstChild() ? m_node.FirstChild() : m_node.NewFirstChild(false), true, false);
        break;
    case 2:
        shownFrom = InsertDiagramNode(m_node.NewChild(false), true, false);
        break;
    case 3:
        for (Node root : roots)
            InsertAlongLine(root, [this](int) { return m_movesPerDiagram; });
        break;
    case 4:
        for (Node root : roots)
        {
            const int total = root.CountMainLineMoves();
            const int count = std::max(1, static_cast<int>(m_diagramsPerGame));
            // Early diagrams are shorter than late ones: the opening has fewer moves per figure.
            InsertAlongLine(root, [total, count](int number) {
                // With 100 moves and 4 diagrams, the first two cover 80 / 4 + 1 = 21 moves and the
                // later ones 120 / 4 + 1 = 31; the fourth gets the 27 that are left. The + 1 makes
                // up for the integer division, which would otherwise leave moves over for an extra
                // diagram.
                return number <= count / 2 ? (total * 4 / 5) / count + 1 : (total * 6 / 5) / count + 1;
            });
        }
        break;
    case 5:
        for (Node root : roots)
        {
            CellList tree;
            root.CollectNodes(tree);
            std::vector<Node> starts;
            // A variation starts at a node with a previous sibling. The starts are picked before
            // the first insertion, because a new parent takes over the place of its start among
            // the siblings.
            for (uint32_t handle : tree)
                if (Node n(handle); n.Parent() && n.PrevSibling())
                    starts.push_back(n);
            for (Node start : starts)
                InsertDiagramNode(start, true, true);
        }
        break;
    case 6:
        break;
    default:
        InsertDiagramNode(m_node, true, false);
        break;
    }
    // The guard must end before the final Show, which is a real navigation.
    hold.reset();

    // In mode 0 the diagram may be a new parent of m_node, which the upward search finds. If
    // nothing at or above carries FG, as with a plain root in mode 3, the first child is shown
    // instead.
    Node show = NearestDiagram(shownFrom);
    if (!show)
        show = m_node.FirstChild();
    if (!show)
    {
        away.Show(m_node);
        return false;
    }
    away.Show(show);
    m_owner->AfterNavigate(false);
    m_owner->SetFileModified(true);
    return true;
}

// --- AdjustDiagramCmd

Node AdjustDiagramCmd::NextDiagram()
{
    Node current = m_owner->GetCurrentGame();
    for (Node n = current ? current.FirstChild() : Node(); n; n = n.FirstChild())
        if (n.HasProp(Prop::FG))
            return n;
    return Node();
}

Node AdjustDiagramCmd::MoveDiagramLater(Node diagram)
{
    GameChangeGuard guard(diagram);
    // An empty-handed diagram node below the root moves as a whole, with all its properties. A
    // node with a move, or the root, must stay in place, so just FG, MN and PM pass to the child;
    // without a child nothing changes.
    if (!diagram.HasMove() && diagram.Parent())
        return diagram.MoveBelowChild();
    Node child = diagram.FirstChild();
    if (!child)
        return diagram;
    MoveDiagramProps(diagram, child);
    return child;
}

Node AdjustDiagramCmd::MoveDiagramEarlier(Node diagram)
{
    GameChangeGuard guard(diagram);
    // The grandparent is required because a node moved above the root would take the root's place.
    // Directly below the root the properties go to the root instead.
    if (!diagram.HasMove() && diagram.Parent() && diagram.Parent().Parent())
        return diagram.MoveAboveParent();
    Node parent = diagram.Parent();
    if (!parent)
        return diagram;
    MoveDiagramProps(diagram, parent);
    return parent;
}

bool AdjustDiagramCmd::IsEnabled()
{
    Node current = m_owner->GetCurrentGame();
    if (!current || !current.HasProp(Prop::FG))
        return false;
    // A start cannot move up from the root, nor from a later sibling, where the parent belongs to
    // another line as well.
    if (m_start && m_delta < 0 && (!current.Parent() || current.PrevSibling()))
        return false;
    int moves = 0;
    // Counts up to two moves from the current node, its own included, and stops at the next
    // diagram. An empty diagram node, one move and then another diagram give 1, so neither end may
    // shrink and the figure keeps a move.
    for (Node n = current; n && moves < 2; n = n.FirstChild())
    {
        if (n != current && n.HasProp(Prop::FG))
            break;
        if (n.HasMove())
            ++moves;
    }
    const bool shrinks = (m_start && m_delta > 0) || (!m_start && m_delta < 0);
    if (moves < 2 && shrinks)
        return false;
    // Moving the end later needs a next diagram to push. Moving it earlier does not, as Perform
    // then inserts one.
    return m_start || NextDiagram() || m_delta < 0;
}

bool AdjustDiagramCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    const int gameIndex = record.GetGameIndex();
    Node diagram = m_start ? current : NextDiagram();
    auto finish = [&](Node show) {
        record.GoToNode(show, false, gameIndex);
        m_owner->SetFileModified(true);
        m_owner->AfterNavigate(false);
        return true;
    };

    if (!diagram)
    {
        if (m_start || m_delta >= 0)
            return false;
        // When the last node holds a move, mode 0 puts the new diagram just above it, so the
        // current figure loses exactly that move. The nested command navigates by itself, hence
        // the return to current.
        NewDiagramCmd end(m_owner, LastOfLine(current), 0, 0, 0, false, WideString());
        m_owner->Perform(end);
        return finish(current);
    }
    if (!m_start && m_delta > 0 && !diagram.HasChild() && diagram != current)
    {
        // The next diagram is the last node of the line: the current diagram then runs to the
        // end. A node that holds more than the diagram keeps it.
        GameChangeGuard guard(diagram);
        // The iterator can rely on a property list here, since NextDiagram found FG on this node.
        const bool onlyDiagram = !diagram.HasMove() && [&] {
            for (PropertyList::Iterator it(diagram.GetPropertyList()); it; it.Next())
                if ((*it)->Number() != Prop::FG && (*it)->Number() != Prop::PM && (*it)->Number() != Prop::MN)
                    return false;
            return true;
        }();
        if (onlyDiagram)
        {
            // The user interface is told while the node still exists, so that it can drop its
            // references before the deletion.
            m_owner->OnNodesDeleting(diagram);
            diagram.DeleteNode();
        }
        else
            for (int number : {Prop::FG, Prop::PM, Prop::MN})
                diagram.DeleteProp(number);
        return finish(current);
    }
    if (!diagram.HasProp(Prop::FG))
        return false;

    // The moves may delete the current node: the record and the games list let go of it first.
    GamesArray& games = record.Games();
    record.GoToNode(Node(), false, -1);
    m_owner->OnNodesDeleting(current);
    // The root stands in for the game's entry while nodes move; the entry is set to the final
    // current node after the loop.
    games.SetAt(gameIndex, current.Root());
    for (int step = 0; step < std::abs(m_delta); ++step)
    {
        // Tested before the shift, which changes who is whose child. If the diagram is the current
        // node or its first child, current follows the node that carries the diagram afterwards,
        // as the old one may be gone.
        const bool atCurrent = diagram == current || diagram == current.FirstChild();
        diagram = m_delta > 0 ? MoveDiagramLater(diagram) : MoveDiagramEarlier(diagram);
        if (atCurrent)
            current = diagram;
    }
    games.SetAt(gameIndex, current);
    return finish(current);
}

// --- ExportDiagramsCmd

WideString EpsFileName(const WideString& base, const WideString& extension, const WideString& caption,
                       bool appendCaption, int index, int count)
{
    WideString name = base;
    if (appendCaption && !caption.IsEmpty())
    {
        // No separator is added after a base ending in a space or underscore. Base "game" with
        // caption "Fig 1: end" gives "game Fig 1_ end" before the extension.
        const char16_t last = base.IsEmpty() ? 0 : base[base.Length() - 1];
        if (last != u' ' && last != u'_')
            name += u' ';
        // The searches below end at std::end - 1 to leave out the terminating zero of the literal.
        static const char16_t reserved[] = u"|^]\\[?>=<;:/,+*\"";
        for (int i = 0; i < caption.Length(); ++i)
        {
            const char16_t c = caption[i];
            name += std::find(std::begin(reserved), std::end(reserved) - 1, c) != std::end(reserved) - 1 ? u'_' : c;
        }
    }
    else if (count > 1)
    {
        // A count of 120 gives 3 digits, so index 7 becomes "007". The width stops at 4, but
        // longer numbers are still written whole.
        int digits = 1;
        for (int n = count; n >= 10 && digits < 4; n /= 10)
            ++digits;
        WideString number;
        number.AppendInt(index);
        for (int pad = number.Length(); pad < digits; ++pad)
            name += u'0';
        name += number;
    }
    name += extension;
    return name;
}

namespace {

DiagramExportLayout MakeLayout(const ExportDiagramsCmd::Settings& s, bool pdf)
{
    DiagramExportLayout layout;
    layout.columns = s.columns;
    layout.rows = s.rows;
    // The header and game information apply to PDF alone; a height of 0 reserves no room.
    layout.headerHeight = pdf && s.gameInfo ? GetOption(Opt::ExportHeaderHeight) : 0;
    layout.captionHeight = s.caption ? GetOption(Opt::ExportCaptionHeight) : 0;
    layout.cropWidth = GetOption(Opt::ExportCropWidth);
    layout.cropHeight = GetOption(Opt::ExportCropHeight);
    layout.horizontalGap = GetOption(Opt::ExportHorizGap);
    layout.verticalGap = GetOption(Opt::ExportVertGap);
    layout.autoCrop = s.autoCrop;
    layout.coordinates = GetOption(Opt::ExportCoords) != 0;
    layout.showToPlay = s.showToPlay;
    layout.gameInfo = pdf && s.gameInfo;
    return layout;
}

// The index just past the last '/' (the file name's start).
int FileNameStart(const WideString& path)
{
    for (int i = path.Length() - 1; i >= 0; --i)
        if (path[i] == u'/')
            return i + 1;
    return 0;
}

// The last '.' of the file name; -1 when it has none (a '.' of a folder does not count).
int ExtensionDot(const WideString& path)
{
    for (int i = path.Length() - 1; i >= FileNameStart(path); --i)
        if (path[i] == u'.')
            return i;
    return -1;
}

} // namespace

bool ExportDiagramsCmd::Perform()
{
    WaitCursor wait;
    m_owner->RefreshViews();
    CellList nodes;
    if (m_settings.what == ExportWhat::CurrentNode)
        nodes.Append(m_owner->GetCurrentGame().Handle());
    else
    {
        m_owner->ClearFindTarget();
        SearchScope scope;
        scope.Load();
        // The choice made for this export overrides the one loaded with the saved search scope.
        scope.allGames = m_settings.allGames;
        if (m_settings.what == ExportWhat::AllDiagrams)
            m_owner->CollectFigureNodes(scope, nodes);
        else
            m_owner->CollectMatchingNodes(m_owner->GetFindCriterion(), scope, nodes);
    }
    if (nodes.IsEmpty())
    {
        m_owner->ShowMessage(519, MsgBox::WarningIcon);
        return false;
    }
    // The option is changed just for the duration of the export and put back afterwards, so the
    // user's own display setting survives.
    const int savedCaption = GetOption(Opt::ShowCaption);
    SetOption(Opt::ShowCaption, m_settings.caption);
    if (m_settings.format == 0)
        ExportEps(nodes);
    else
        ExportPdf(nodes);
    SetOption(Opt::ShowCaption, savedCaption);
    return true;
}

bool ExportDiagramsCmd::ExportEps(const CellList& nodes)
{
    GameRecord& record = m_owner->Record();
    const Node back = record.GetCurrentNode();
    const int backIndex = record.GetGameIndex();
    const WideString& path = m_settings.path;
    const int dot = ExtensionDot(path);
    WideString base = path, extension = u".eps";
    if (dot >= 0)
    {
        // The extension keeps its dot and whatever the user typed: "/out/game.ps" splits into
        // "/out/game" and ".ps".
        base = WideString(path.Data(), dot);
        extension = WideString(path.Data() + dot);
    }
    const DiagramExportLayout layout = MakeLayout(m_settings, false);
    const int count = nodes.Length();
    // The visits leave no trace in the history, the clock or the games list.
    GameRecordSyncGuard hold(record, false, true);
    int index = 0;
    for (uint32_t handle : nodes)
    {
        // Counted before the export, so a failed diagram uses up its number and the later names do
        // not shift.
        ++index;
        Node node(handle);
        ShowNode(record, node);
        WideString caption;
        // A node without FG leaves the caption empty, and its file name then falls back to the
        // running number.
        if (auto* figure = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG)))
            caption = figure->Text();
        const WideString name = EpsFileName(base, extension, caption, GetOption(Opt::ExportAppendName) != 0, index, count);
        if (!m_owner->ExportEpsDiagram(layout, name))
        {
            // A lone failure is just reported. Among several the user is asked, and any answer but
            // Yes ends the loop; the record still returns to its old node below.
            if (count == 1)
                m_owner->ShowMessageParam(536, name, MsgBox::ErrorIcon);
            else if (m_owner->ShowMessageParam(535, name, MsgBox::YesNoQuestion) != MsgBox::Yes)
                break;
            continue;
        }
        if (m_settings.openAfterwards && index <= GetOption(Opt::ExportMaxShowFile))
            m_owner->OpenDocument(name);
    }
    record.GoToNode(back, false, backIndex);
    return true;
}

bool ExportDiagramsCmd::ExportPdf(const CellList& nodes)
{
    WideString path = m_settings.path;
    if (ExtensionDot(path) < 0)
        path += u".pdf";
    if (!m_owner->ExportPdfDiagrams(MakeLayout(m_settings, true), nodes, path))
    {
        m_owner->ShowMessageParam(520, path, MsgBox::ErrorIcon);
        return false;
    }
    if (m_settings.openAfterwards)
        m_owner->OpenDocument(path);
    return true;
}

void ReadExportLayout(const WideString& text, int& columns, int& rows)
{
    std::string ascii;
    // Characters outside ASCII become '?', so that a plain cast cannot turn them into a digit or
    // letter that the scans would accept.
    for (int i = 0; i < text.Length(); ++i)
        ascii += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    int first = 0, second = 0;
    // A space in the format also matches no space, so "3x4" is read like "3 x 4". Clamping turns
    // "60 x 0" into 50 by 1.
    if (std::sscanf(ascii.c_str(), "%d x %d", &first, &second) == 2) {
        columns = std::clamp(first, 1, 50);
        rows = std::clamp(second, 1, 50);
        return;
    }
    // Five characters and the terminating zero fill the buffer exactly, so the width in %5s and
    // the array size must change together.
    char unit[6] = {};
    if (std::sscanf(ascii.c_str(), "%d %5s", &first, unit) == 2 && std::string(unit) == "twips") {
        // The size is taken as read, without the 1 to 50 limit of the grid: "400 twips" gives
        // columns 400 and rows -1.
        columns = first;
        rows = -1;
        return;
    }
    columns = 1;
    rows = 1;
}
