// The delete properties dialog.

#include "dialogs/DeletePropsDialog.h"

#include "commands/TreeEditCommands.h"
#include "commands/UserInterface.h"
#include "dialogs/DialogText.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Options.h"
#include "platform/gui/ListHeader.h"
#include "records/Property.h"

#include <wx/listctrl.h>
#include <wx/utils.h>

using namespace BoxLayout;

namespace {

// Counts the properties found in a chosen set of nodes, lists them with check boxes and deletes
// the checked ones from those nodes. CollectNodes fills nodes from the search, the shown games or
// the current game; Refresh counts them into m_counts, rebuilds the rows and sets the enabled
// state of the controls. A change of the node choice runs both steps, a change of the display
// choice only Refresh. Both read the fields, so the controls must be saved into them first.
enum : int
{
    kList = 1961, kDelete = 1962, kAllGames = 1963, kAllProps = 1965, kWholeGame = 1966, kFindNext = 1967,
    kSizes = 1968,
};

// The rows shown without "List all properties": the annotation group and its members, then the
// statistics, V and the mark, time and diagram groups.
const int kShortList[] = {Prop::AllAnnotations, Prop::C, Prop::N, Prop::HO, Prop::CH, Prop::AllStatistics,
                          Prop::V, Prop::AllTerritory, Prop::AllMarks, Prop::AllTime, Prop::AllDiagram};

// A row's first column: the property's display name, indented under its group's header row.
WideString RowName(int number)
{
    WideString name;
    if (!(PropertyFlags(number) & PropFlag::Header))
        name = WideString(u"    ");
    name += PropertyName(number);
    return name;
}

} // namespace

// The options are reduced to 0 or 1 because the fields feed check boxes and a two-button radio
// group: nodesKind 0 is kWholeGame, 1 is kFindNext.
DeletePropsDialog::DeletePropsDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), allGames(GetOption(Opt::PropsAllGames) != 0 ? 1 : 0),
      nodesKind(GetOption(Opt::PropsFindNext) != 0 ? 1 : 0), listAllProps(GetOption(Opt::PropsAllProps) != 0 ? 1 : 0),
      listSizes(GetOption(Opt::PropsFileSize) != 0 ? 1 : 0)
{
}

void DeletePropsDialog::Exchange(ExchangeList& list)
{
    list.Radio(kWholeGame, nodesKind);
    list.Check(kAllGames, allGames);
    list.Check(kAllProps, listAllProps);
    list.Check(kSizes, listSizes);
}

void DeletePropsDialog::LayoutDialog()
{
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup frameA(RightEdge), frameB(RightEdge), listTop(TopEdge);
    RowsBox rows(&top);
    ColsBox frames(&rows);
    GroupBox nodesFrame(&frames, 1970, false, &frameA);
    RadioBox wholeGame(&nodesFrame, kWholeGame);
    RadioBox findNext(&nodesFrame, kFindNext);
    HorLineBox line(&nodesFrame, 1971, &frameA);
    CheckBox allGamesBox(&nodesFrame, kAllGames);
    GroupBox propsFrame(&frames, 1969, false, &frameB);
    CheckBox allProps(&propsFrame, kAllProps);
    CheckBox sizes(&propsFrame, kSizes);
    SpaceBox space(&rows, 0);
    ListViewBox list(&rows, kList, 200, 100, &frameB);
    list.JoinGroup(listTop);
    SetUpList();
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox remove(&buttons, kDelete, &listTop);
    top.DoLayout(true);
}

bool DeletePropsDialog::OnInitDialog()
{
    MivorelDialogImpl::OnInitDialog();
    for (wxEventType type : {wxEVT_LIST_ITEM_CHECKED, wxEVT_LIST_ITEM_UNCHECKED, wxEVT_LIST_ITEM_SELECTED,
                             wxEVT_LIST_ITEM_DESELECTED})
        OnCommand(kList, type, "UpdateControls", [this] { UpdateControls(); });
    for (int id : {kAllGames, kWholeGame, kFindNext, kAllProps, kSizes}) {
        // Only these three decide which nodes are looked at. The other two change just the
        // display, so their handler keeps nodes and skips the walk through the games.
        const bool nodesChange = id == kAllGames || id == kWholeGame || id == kFindNext;
        const wxEventType type = (id == kWholeGame || id == kFindNext) ? wxEVT_RADIOBUTTON : wxEVT_CHECKBOX;
        OnCommand(id, type, nodesChange ? "CollectNodes" : "Refresh", [this, nodesChange] {
            DoDataExchange(true);
            if (nodesChange)
                CollectNodes();
            Refresh();
        });
    }
    OnCommand(kDelete, wxEVT_BUTTON, "OnDelete", [this] { OnDelete(); });
    CollectNodes();
    Refresh();
    return true;
}

void DeletePropsDialog::SetUpList()
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    if (!list)
        return;
    // The names column is as wide as the longest name the list can show, so the layout gives
    // the list the room for it before any row is there.
    list->EnableCheckBoxes(true);
    std::vector<wxString> names;
    for (int number = 0; number < Prop::Slots; ++number)
        if (PropertyName(number).Length() > 0)
            names.push_back(ToWxText(RowName(number)));
    InsertFittedColumns(*list, {ToWxText(WideString(3151)), ToWxText(WideString(3152)), ToWxText(WideString(3153))},
                        {160, 60, 80}, {names});
}

void DeletePropsDialog::CollectNodes()
{
    nodes.Clear();
    UserInterface& ui = Owner();
    if (nodesKind == 1) {
        SearchScope scope;
        scope.Load();
        // The dialog's own check box replaces what Load put into the scope, so in a search
        // allGames sets how far it reaches instead of picking the games branch below.
        scope.allGames = allGames != 0 ? 1 : 0;
        // Without a search criterion (or with a board pattern as the search) there is nothing.
        ui.CollectMatchingNodes(ui.GetFindCriterion(), scope, nodes);
    } else if (allGames != 0) {
        GamesArray& games = ui.Record().Games();
        for (int i = 0; i < games.ShownCount(); ++i)
            if (Node root = games.At(i))
                root.CollectNodes(nodes);
    } else if (Node current = ui.GetCurrentGame()) {
        // The walk starts at the root, so the whole game is taken wherever its current node lies.
        current.Root().CollectNodes(nodes);
    }
}

void DeletePropsDialog::Refresh()
{
    wxBusyCursor wait;
    m_counts.Clear();
    m_counts.AddNodes(nodes, listSizes != 0);
    // The group rows are summed once the nodes are counted and before FillList, since AddRow
    // leaves out a row whose count is 0.
    m_counts.SumGroupRows();
    FillList();
    // The rebuilt rows start unchecked, so this turns Delete off until a row is checked again.
    UpdateControls();
}

void DeletePropsDialog::FillList()
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    if (!list)
        return;
    list->DeleteAllItems();
    if (listAllProps != 0) {
        for (int number = 0; number < Prop::Slots; ++number)
            AddRow(number);
    } else {
        for (int number : kShortList)
            AddRow(number);
    }
    FitColumnsToTexts(*list);
}

// Appends one row, or nothing for a property that does not occur. Row positions therefore match
// neither property numbers nor places in kShortList: with counts of 5, 0 and 2 for three numbers
// in turn, the third lands right below the first. RowProperties and OnDelete rely on the number
// stored as item data to find the property again.
void DeletePropsDialog::AddRow(int number)
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    if (!list || number < 0 || number >= Prop::Slots || m_counts.counts[number] == 0)
        return;
    const long row = list->InsertItem(list->GetItemCount(), ToWxText(RowName(number)));
    list->SetItem(row, 1, wxString::Format("%u", m_counts.counts[number]));
    list->SetItem(row, 2, listSizes != 0 ? wxString::Format("%u", m_counts.sizes[number]) : wxString());
    list->SetItemData(row, number);
}

std::vector<int> DeletePropsDialog::RowProperties()
{
    std::vector<int> numbers;
    if (auto* list = dynamic_cast<wxListCtrl*>(Control(kList)))
        for (long row = 0; row < list->GetItemCount(); ++row)
            numbers.push_back(static_cast<int>(list->GetItemData(row)));
    return numbers;
}

void DeletePropsDialog::UpdateControls()
{
    EnableDlgItem(*this, kAllGames, Owner().Record().Games().ShownCount() >= 2);
    bool anyChecked = false;
    if (auto* list = dynamic_cast<wxListCtrl*>(Control(kList)))
        for (long row = 0; row < list->GetItemCount() && !anyChecked; ++row)
            anyChecked = list->IsItemChecked(row);
    EnableDlgItem(*this, kDelete, anyChecked);
}

void DeletePropsDialog::OnDelete()
{
    auto* list = dynamic_cast<wxListCtrl*>(Control(kList));
    if (!list)
        return;
    // The numbers are copied out before the first command runs, so the loop below does not depend
    // on the rows or their check marks staying as they are.
    std::vector<int> checked;
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->IsItemChecked(row))
            checked.push_back(static_cast<int>(list->GetItemData(row)));
    for (int number : checked) {
        DeletePropsCmd command(&Owner());
        command.SetProperty(number);
        // The command gets its own copy of the node list; nodes itself must stay whole for the
        // next checked row and for the recount.
        command.Nodes().CopyFrom(nodes);
        Owner().Perform(command);
    }
    // Recounts the same nodes without collecting them again: a property that is gone drops out of
    // the list, while nodes found by a search stay in the set even if the deletion means they
    // would no longer match.
    Refresh();
}

bool DeletePropsDialog::Apply()
{
    SetOption(Opt::PropsAllGames, allGames == 1 ? 1 : 0);
    SetOption(Opt::PropsFindNext, nodesKind == 1 ? 1 : 0);
    SetOption(Opt::PropsAllProps, listAllProps);
    SetOption(Opt::PropsFileSize, listSizes);
    // Without an options object nothing is saved here, yet the answer is still true.
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    return true;
}
