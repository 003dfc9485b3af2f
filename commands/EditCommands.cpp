#include "commands/EditCommands.h"

#include "commands/TextDiagram.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/PositionRecord.h"
#include "records/Property.h"
#include "records/SgfWriter.h"

namespace {

constexpr int Utf8CodePage = 65001;

bool Focused(UserInterface& ui, int pane)
{
    return ui.PaneHasFocus(pane);
}

bool BoardFocused(UserInterface& ui)
{
    return Focused(ui, PaneId::Board) || Focused(ui, PaneId::BoardView);
}

bool InServerTab(UserInterface& ui)
{
    return ui.GetCurrentTabKind() == TabKind::Server;
}

// The comment view has the focus and answers yes to the query.
bool CommentAnswers(UserInterface& ui, EditRequest query)
{
    return ui.PaneExists(PaneId::Comment) && Focused(ui, PaneId::Comment) &&
           ui.SendEditRequest(PaneId::Comment, query);
}

// The edit that takes undo, cut, paste and clear: the comment view or the input line when one
// of them has the focus, else the quick-filter box when it has it; 0 when none has.
int FocusedEdit(UserInterface& ui)
{
    if (Focused(ui, PaneId::Comment))
        return PaneId::Comment;
    if (Focused(ui, PaneId::Input))
        return PaneId::Input;
    if (Focused(ui, PaneId::QuickFilter))
        return PaneId::QuickFilter;
    return 0;
}

bool SendToFocusedEdit(UserInterface& ui, EditRequest request)
{
    if (const int pane = FocusedEdit(ui))
        ui.SendEditRequest(pane, request);
    return true;
}

bool CutOrClearEnabled(UserInterface& ui)
{
    return CommentAnswers(ui, EditRequest::HasSelection) || (InServerTab(ui) && Focused(ui, PaneId::Input));
}

void CopyGames(UserInterface& ui, const std::vector<Node>& roots)
{
    if (!roots.empty())
        ui.CopyTextToClipboard(GamesAsClipboardText(roots));
}

void CopySelectedGames(UserInterface& ui)
{
    GamesArray* games = ui.GetCurrentTabGames();
    if (!games)
        return;
    std::vector<Node> roots;
    for (int i = 0; i < games->Count(); ++i)
        if (games->IsGameSelected(i))
            roots.push_back(games->At(i).Root());
    CopyGames(ui, roots);
}

void CopyShownPosition(UserInterface& ui)
{
    Node current = ui.GetCurrentGame();
    if (!current)
        return;
    const RecordDisplayData& shown = ui.Record().DisplayData();
    PositionContext context;
    context.board = &ui.DisplayBoard();
    context.current = current;
    context.shown = PointRect(shown.shownFirst, shown.shownLast);
    Node root = Node::NewRoot();
    BuildRecordFromPosition(context, WideString(), WideString(), false, true, root);
    CopyGames(ui, {root});
    root.DeleteTree();
}

} // namespace

WideString GamesAsClipboardText(const std::vector<Node>& roots)
{
    CellList games;
    std::vector<std::pair<bool, WideString>> charsets;
    for (Node root : roots)
    {
        WideString charset;
        const bool had = root.GetRootFieldText(Prop::CA, charset);
        charsets.emplace_back(had, charset);
        root.SetRootTextField(Prop::CA, u"UTF-8");
        games.Append(root.Handle());
    }
    const NarrowString bytes = WriteGamesToText(games, GetOption(Opt::FileFormat), false, true);
    for (size_t i = 0; i < roots.size(); ++i)
    {
        if (charsets[i].first)
            roots[i].SetRootTextField(Prop::CA, charsets[i].second);
        else
            roots[i].ClearRootField(Prop::CA);
    }
    return WideString(bytes, Utf8CodePage);
}

// --- Undo, cut, clear

bool EditUndoCmd::IsEnabled()
{
    return CommentAnswers(*m_owner, EditRequest::CanUndo);
}

bool EditUndoCmd::Perform()
{
    return SendToFocusedEdit(*m_owner, EditRequest::Undo);
}

bool EditCutCmd::IsEnabled()
{
    return CutOrClearEnabled(*m_owner);
}

bool EditCutCmd::Perform()
{
    return SendToFocusedEdit(*m_owner, EditRequest::Cut);
}

bool EditClearCmd::IsEnabled()
{
    return CutOrClearEnabled(*m_owner);
}

bool EditClearCmd::Perform()
{
    return SendToFocusedEdit(*m_owner, EditRequest::Clear);
}

// --- Copy

bool EditCopyCmd::IsEnabled()
{
    UserInterface& ui = *m_owner;
    if (CommentAnswers(ui, EditRequest::HasSelection))
        return true;
    if (InServerTab(ui) && (ui.PaneExists(PaneId::Output) || Focused(ui, PaneId::Input) || Focused(ui, PaneId::Output)))
        return true;
    return BoardFocused(ui) || (ui.PaneExists(PaneId::Games) && Focused(ui, PaneId::Games));
}

bool EditCopyCmd::Perform()
{
    UserInterface& ui = *m_owner;
    for (int pane : {PaneId::Comment, PaneId::Input, PaneId::Output})
        if (Focused(ui, pane))
        {
            ui.SendEditRequest(pane, EditRequest::Copy);
            return true;
        }
    if (Focused(ui, PaneId::QuickFilter))
        ui.SendEditRequest(PaneId::QuickFilter, EditRequest::Copy);
    else if (Focused(ui, PaneId::Players))
        ui.SendEditRequest(PaneId::Players, EditRequest::Copy);
    else if (Focused(ui, PaneId::Games))
        CopySelectedGames(ui);
    else if (BoardFocused(ui))
        CopyShownPosition(ui);
    else if (InServerTab(ui) && ui.PaneExists(PaneId::Output))
        ui.SendEditRequest(PaneId::Output, EditRequest::CopyAll);
    return true;
}

// --- Paste

bool EditPasteCmd::IsEnabled()
{
    UserInterface& ui = *m_owner;
    if (CommentAnswers(ui, EditRequest::CanPaste))
        return true;
    return ui.PaneExists(PaneId::Games) &&
           (Focused(ui, PaneId::Games) || BoardFocused(ui) || Focused(ui, PaneId::Files));
}

bool EditPasteCmd::Perform()
{
    UserInterface& ui = *m_owner;
    if (FocusedEdit(ui))
        return SendToFocusedEdit(ui, EditRequest::Paste);
    if (Focused(ui, PaneId::Games) || BoardFocused(ui) || Focused(ui, PaneId::Files))
        ui.PasteGames();
    return true;
}

// --- Select all, copy as ASCII

bool EditSelectAllCmd::Perform()
{
    UserInterface& ui = *m_owner;
    for (int pane : {PaneId::Comment, PaneId::Input, PaneId::Output, PaneId::QuickFilter, PaneId::Games, PaneId::Files})
        if (Focused(ui, pane))
        {
            ui.SendEditRequest(pane, EditRequest::SelectAll);
            break;
        }
    return true;
}

bool EditCopyASCIICmd::Perform()
{
    WideString text;
    WriteTextDiagram(m_owner->Record().DisplayData(), m_owner->DisplayBoard().GetToPlay(),
                     GetOption(Opt::CopyAsWiki) != 0, GetOption(Opt::ShowCoordSystem) != 0, text);
    m_owner->CopyTextToClipboard(text);
    return true;
}
