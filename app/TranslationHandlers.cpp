// The translation tab's handlers.
#include "app/TranslationHandlers.h"

#include "display/TranslationListModel.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "library/GamesTab.h"

#include <map>

namespace {

// Messages.
constexpr int kDeleteQuestion = 564;
constexpr int kAcceptAllQuestion = 581;
constexpr int kRejectAllQuestion = 582;
constexpr int kAddLanguageQuestion = 563;
constexpr int kExportFailed = 565;
constexpr int kWriteFailed = 532;

// Any answer other than Yes, including a closed message box, counts as a refusal.
bool AskYes(UserInterface& ui, int question)
{
    return ui.ShowMessage(question, MsgBox::YesNoQuestion) == MsgBox::Yes;
}

// What a handler works on: the current translation tab's table and the list, when there is one.
struct Target
{
    // Target borrows all three pointers for the length of one command and owns none of them.
    // FindTarget always sets tab and table before a handler runs.
    TranslationTab* tab = nullptr;
    TranslationTable* table = nullptr;
    // May be null even when a tab was found; the methods below then skip the drawing and
    // selection, and the handlers still work on the table.
    TranslationListModel* list = nullptr;

    // The selected row's id; -1 without a selection (or a list).
    int SelectedId() const
    {
        // A row number is not an id: the table translates between them, and the mapping shifts
        // when elements are added or deleted. That is why the handlers hold on to ids and look up
        // the row last.
        const int row = list ? list->GetSelectedIndex() : -1;
        return row >= 0 ? table->GetIdAt(row) : -1;
    }
    // The selected row's id, else row 0's.
    int StartId() const
    {
        // The fallback lets stepping to a conflict and moving an element work without a selection.
        // Handlers that edit or delete use SelectedId instead, so they never act on a row the user
        // did not pick.
        const int row = list ? list->GetSelectedIndex() : -1;
        return table->GetIdAt(row >= 0 ? row : 0);
    }
    void MakeCurrent(int id) const
    {
        if (!list)
            return;
        // An id without a row leaves the selection where it was.
        const int row = list->RowOfId(id);
        if (row < 0)
            return;
        list->SelectOnly(row);
        list->EnsureVisible(row);
    }
    void RedrawSelected() const
    {
        if (list)
            list->RedrawRow(list->GetSelectedIndex());
    }
    void RedrawAll(bool countChanged) const
    {
        if (!list)
            return;
        // The list must learn the new number of rows before it is redrawn, and before MakeCurrent
        // selects a row that was just added.
        if (countChanged)
            list->SetRowCount();
        list->RedrawAll();
    }
};

bool FindTarget(CommandHandlers& handlers, UserInterface& ui, Target& target)
{
    target.tab = CurrentTranslationTab(ui);
    if (!target.tab)
        return false;
    target.table = &target.tab->Table();
    target.list = handlers.TranslationList();
    return true;
}

void OnTranslate(UserInterface& ui)
{
    TmxFileDialogData data(TranslationDialogKind::OpenTmx, true);
    data.path = GetStringOption(Opt::TMXFile);
    if (ui.RunDialog(data) != DialogAnswer::Ok || data.path.IsEmpty())
        return;
    // The path is remembered as soon as it is chosen, so the next dialog starts from it even when
    // no tab can be added below.
    SetStringOption(Opt::TMXFile, data.path);
    SaveChangedOptions();
    auto* tabs = dynamic_cast<GameTabCollection*>(ui.Tabs());
    if (!tabs)
        return;
    const int added = tabs->AddTranslationTab(&ui);
    if (added < 0)
        return;
    // The tab gets its file name before it becomes the current one.
    if (auto* tab = dynamic_cast<TranslationTab*>(tabs->Tab(added)))
        tab->SetFileName(data.path);
    ui.SwitchGamesTab(added);
}

void OnEditTranslation(const Target& target, UserInterface& ui, const CommandStep&)
{
    const int id = target.SelectedId();
    if (id < 0)
        return;
    // Taken before the dialog, which writes to the table itself. A different count afterwards
    // means the rows have shifted and the whole list is redrawn; otherwise the selected row is
    // enough.
    const int count = target.table->GetIdCount();
    EditElementDialogData data(*target.table, id, target.table->GetLanguage());
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    // The dialog may have stored the texts under another id.
    if (target.table->GetIdCount() != count)
        target.RedrawAll(true);
    else
        target.RedrawSelected();
}

void OnNewTextElement(const Target& target, UserInterface& ui, const CommandStep&)
{
    int id = target.SelectedId();
    if (id < 0)
        return;
    // Looks for the first id after the selected one that has no English text. With 10 selected and
    // texts at 11 and 12, it proposes 13 if that is free. The range test comes first so that
    // HasText is not asked about NumIds, and reaching that limit ends the command without a
    // dialog.
    do
        ++id;
    while (id < TranslationTable::NumIds && target.table->HasText(id, Lang::English));
    if (id >= TranslationTable::NumIds)
        return;
    EditElementDialogData data(*target.table, id, target.table->GetLanguage());
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    target.RedrawAll(true);
    // Uses data.id rather than the proposed id, because the dialog may have stored the element
    // under another one.
    target.MakeCurrent(data.id);
}

void OnDeleteTextElement(const Target& target, UserInterface& ui, const CommandStep&)
{
    const int id = target.SelectedId();
    // The question is asked only when there is something selected to delete.
    if (id < 0 || !AskYes(ui, kDeleteQuestion))
        return;
    target.table->DeleteElement(id);
    target.RedrawAll(true);
}

void OnGoToNextConflict(const Target& target, UserInterface&, const CommandStep&)
{
    // Without a further edited element the result is negative and the selection stays put.
    const int next = target.table->FindNextEdited(target.StartId());
    if (next >= 0)
        target.MakeCurrent(next);
}

// Accept (argument 1) takes the pending texts, reject drops them; then the next conflict.
void OnAcceptChange(const Target& target, UserInterface& ui, const CommandStep& step)
{
    const int id = target.SelectedId();
    if (id < 0)
        return;
    // Despite the names, RevertToOriginal is the accepting call and ClearOriginal the rejecting
    // one. The two handlers for all changes pair RevertAll and ClearAllOriginals in the same way.
    if (step.Arg(0) != 0)
        target.table->RevertToOriginal(id);
    else
        target.table->ClearOriginal(id);
    // Must come before the step to the next conflict, since it redraws whichever row is selected
    // at that moment.
    target.RedrawSelected();
    OnGoToNextConflict(target, ui, step);
}

void OnAcceptAllChanges(const Target& target, UserInterface& ui, const CommandStep&)
{
    if (!AskYes(ui, kAcceptAllQuestion))
        return;
    target.table->RevertAll();
    target.RedrawAll(false);
}

void OnRejectAllChanges(const Target& target, UserInterface& ui, const CommandStep&)
{
    if (!AskYes(ui, kRejectAllQuestion))
        return;
    target.table->ClearAllOriginals();
    target.RedrawAll(false);
}

// The edited elements only (kind ExportChanges), or every element in English and the table's
// language (ExportTranslation).
void Export(const Target& target, UserInterface& ui, int kind)
{
    // The kind serves twice: it selects the dialog and, below, decides what is written. A failed
    // export only shows a message, and a successful one leaves the modified mark alone, because
    // the tab's own file was not written.
    TmxFileDialogData data(kind, false);
    if (ui.RunDialog(data) != DialogAnswer::Ok || data.path.IsEmpty())
        return;
    const bool changesOnly = kind == TranslationDialogKind::ExportChanges;
    const int language = changesOnly ? 0 : target.table->GetLanguage();
    if (!target.table->WriteTMX(data.path, true, changesOnly, language))
        ui.ShowMessageParam(kExportFailed, data.path, MsgBox::ErrorIcon);
}

void OnTranslationLanguage(const Target& target, UserInterface& ui, const CommandStep& step)
{
    const int language = step.Arg(0);
    // A language the table lacks is added only after a Yes, starting with a single text, "OK"
    // under id 1. A refusal leaves both the table and the current language unchanged.
    if (!target.table->HasLanguage(language)) {
        if (!AskYes(ui, kAddLanguageQuestion))
            return;
        target.table->SetText(1, WideString(u"OK"), language);
    }
    target.table->SwitchLanguage(language, target.table->GetFileName());
    // Read back from the table instead of copied from the argument, so the tab shows the language
    // the table really switched to.
    target.tab->language = target.table->GetLanguage();
    target.RedrawAll(false);
}

// Argument 1 moves up.
void OnMoveTextElement(const Target& target, UserInterface&, const CommandStep& step)
{
    const int id = target.StartId();
    const int other = target.table->MoveId(id, step.Arg(0) != 0);
    // Getting the same id back means nothing moved, so there is nothing to redraw. Otherwise the
    // selection follows the element to its new id.
    if (other == id)
        return;
    target.RedrawAll(true);
    target.MakeCurrent(other);
}

// Argument 1 searches backwards; an empty text asks for one.
void OnFindText(const Target& target, UserInterface& ui, const CommandStep& step)
{
    WideString text = step.text;
    // A text that comes with the step is searched for directly and leaves the stored option alone;
    // only one entered in the dialog is remembered.
    if (text.IsEmpty()) {
        FindTextDialogData data;
        data.text = GetStringOption(Opt::TransFindText);
        if (ui.RunDialog(data) != DialogAnswer::Ok || data.text.IsEmpty())
            return;
        SetStringOption(Opt::TransFindText, data.text);
        text = data.text;
    }
    const int selected = target.SelectedId();
    // The search starts from the selected id, or from 0 without a selection. A hit becomes the
    // selection, so repeating the command carries on from there.
    const int found = target.table->FindNext(selected < 0 ? 0 : selected, text, false, step.Arg(0) != 0);
    if (found < 0)
        ui.Beep(1);
    else
        target.MakeCurrent(found);
}

void OnSaveTranslation(const Target& target, UserInterface& ui, const CommandStep&)
{
    SaveTranslation(ui, *target.tab);
}

using TargetHandler = void (*)(const Target&, UserInterface&, const CommandStep&);

// The one list of handlers that need a tab; both RunTranslationHandler and IsTranslationHandler
// consult it, so a new entry is enough to add one. OnTranslate is kept out because it must work
// without a translation tab. The two exports are wrapped in lambdas to supply their kind.
const std::map<HandlerKey, TargetHandler>& TabHandlers()
{
    static const std::map<HandlerKey, TargetHandler> handlers = {
        {HandlerKey::OnSaveTranslation, OnSaveTranslation},
        {HandlerKey::OnEditTranslation, OnEditTranslation},
        {HandlerKey::OnNewTextElement, OnNewTextElement},
        {HandlerKey::OnDeleteTextElement, OnDeleteTextElement},
        {HandlerKey::OnAcceptChange, OnAcceptChange},
        {HandlerKey::OnGoToNextConflict, OnGoToNextConflict},
        {HandlerKey::OnAcceptAllChanges, OnAcceptAllChanges},
        {HandlerKey::OnRejectAllChanges, OnRejectAllChanges},
        {HandlerKey::OnExportChanges,
         [](const Target& target, UserInterface& ui, const CommandStep&) {
             Export(target, ui, TranslationDialogKind::ExportChanges);
         }},
        {HandlerKey::OnExportTranslation,
         [](const Target& target, UserInterface& ui, const CommandStep&) {
             Export(target, ui, TranslationDialogKind::ExportTranslation);
         }},
        {HandlerKey::OnTranslationLanguage, OnTranslationLanguage},
        {HandlerKey::OnMoveTextElement, OnMoveTextElement},
        {HandlerKey::OnFindText, OnFindText},
    };
    return handlers;
}

} // namespace

TranslationTab* CurrentTranslationTab(UserInterface& ui)
{
    // A dynamic_cast of null gives null, so a missing collection, a missing tab and a tab of
    // another type all end in null.
    auto* tabs = dynamic_cast<GameTabCollection*>(ui.Tabs());
    return tabs ? dynamic_cast<TranslationTab*>(tabs->Tab(ui.GetCurrentTab())) : nullptr;
}

bool SaveTranslation(UserInterface& ui, TranslationTab& tab)
{
    TranslationTable& table = tab.Table();
    // Writes every element, not just the edited ones. The modified mark is cleared only after this
    // succeeds.
    if (!table.WriteTMX(table.GetFileName(), true, false, 0)) {
        ui.ShowMessageParam(kWriteFailed, table.GetFileName(), MsgBox::ErrorIcon);
        return false;
    }
    table.ClearModified();
    // The interface reading this file in this language shows the saved texts at once.
    TranslationTable* running = GetTranslationTable();
    // The reload has to follow the write, as it reads the file again. The table just saved is
    // excluded because it already holds these texts.
    if (running && running != &table && running->GetFileName() == table.GetFileName() &&
        running->GetLanguage() == table.GetLanguage())
        running->Reload();
    return true;
}

bool RunTranslationHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    if (step.handler == HandlerKey::OnTranslate) {
        OnTranslate(ui);
        return true;
    }
    auto found = TabHandlers().find(step.handler);
    if (found == TabHandlers().end())
        return false;
    Target target;
    // Without a current translation tab the command does nothing but still counts as handled.
    // False is returned only for a handler outside this group.
    if (FindTarget(handlers, ui, target))
        found->second(target, ui, step);
    return true;
}

bool IsTranslationHandler(HandlerKey handler)
{
    return handler == HandlerKey::OnTranslate || TabHandlers().count(handler) != 0;
}
