// The filter dialog and the property, comparison and connector lists it offers.

#include "dialogs/FilterDialog.h"
#include "dialogs/DialogText.h"

#include "commands/UserInterface.h"
#include "dialogs/ComboFillers.h"
#include "dialogs/DialogOptions.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "library/GameFilters.h"
#include "records/GamesArray.h"
#include "records/Property.h"

#include <memory>
#include <vector>

#include <wx/choice.h>
#include <wx/ctrlsub.h>

namespace {

// The properties a filter row offers, in list order.
constexpr int kFilterProperties[] = {
    172, 119, 118, 170, 155, 156, 128, 127, 171, 116, 117, 114, 115, 133, 134, 120, 132, 112,
    113, 138, 140, 141, 143, 121, 124, 125, 126, 122, 123, 130, 129, 92, 94, 82, 84, 85,
};

// A cross cast from the window to its item list side. The answer is null when the control is
// missing or holds no items, so each caller tests it before filling.
wxItemContainer* ItemsOf(wxWindow* control)
{
    return dynamic_cast<wxItemContainer*>(control);
}

} // namespace

void AddPropertyComboItem(wxItemContainer& combo, int number)
{
    // Numbers without a name add no item, so the list can be shorter than the numbers passed in.
    WideString item = PropertyName(number);
    if (item.IsEmpty())
        return;
    // Two characters with no room for a terminator, so ident is not a C string and goes through
    // AppendShortCode. A zero first character means there is no identifier, and the name then
    // stands without parentheses.
    char ident[2];
    PropertyIdent(number, ident);
    if (ident[0] != 0) {
        item += u" (";
        AppendShortCode(item, ident);
        item += u')';
    }
    combo.Append(ToWxText(item));
}

void AddTagComboItems(wxItemContainer& combo, const CellList& tags)
{
    for (uint32_t number : tags) {
        WideString item;
        if (PropertyDisplayName(static_cast<int>(number), item))
            combo.Append(ToWxText(item));
    }
}

void FillFilterPropertyCombo(wxItemContainer& combo, const WideString& text, const CellList& tags)
{
    // OnClear fills the same combo again, so the old items must go first or each refill would
    // double the list.
    combo.Clear();
    // The empty item lets the user take the property out of a row again.
    combo.Append(wxString());
    AddTagComboItems(combo, tags);
    for (int number : kFilterProperties)
        AddPropertyComboItem(combo, number);
    // Selecting comes last because it searches the items added above; a text found in none of them
    // is inserted rather than lost.
    SelectOrInsertComboText(combo, text);
}

void FillConditionCombo(wxItemContainer& combo)
{
    combo.Clear();
    combo.Append(wxString());
    // Counts through the operators, so it relies on FilterOp numbering them without gaps from
    // StartsWith to AtMost. An operator numbered outside that range would not be offered.
    for (int op = FilterOp::StartsWith; op <= FilterOp::AtMost; ++op)
        combo.Append(ToWxText(FilterOperatorText(op)));
}

void FillConnectorCombo(wxItemContainer& combo)
{
    combo.Clear();
    // Kind 0 has an empty text and so serves as the blank item. RowJoined depends on that: an
    // empty connector is what ends the filter.
    for (int kind = 0; kind <= 2; ++kind)
        combo.Append(ToWxText(FilterConnectorText(kind)));
}

CellList CurrentTabTags(UserInterface& ui)
{
    CellList tags;
    // Without a current games tab the list stays empty, and the property combos offer just the
    // fixed properties.
    if (GamesArray* games = ui.GetCurrentTabGames())
        games->CollectTagProperties(tags);
    return tags;
}

FilterDialog::FilterDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
    listAll = GetOption(Opt::FilterAllProps) != 0 ? 1 : 0;
}

void FilterDialog::LayoutDialog()
{
    using namespace BoxLayout;
    // "List all" stays hidden and disabled; only its value goes round.
    if (wxWindow* listAllBox = Control(ListAllId)) {
        listAllBox->Hide();
        listAllBox->Disable();
    }
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    // Each edge is shared by a column's label and that column's control in all rows. This keeps
    // the columns in line although the first row has no connector in front.
    BoxGroup propertyEdge(LeftEdge), conditionEdge(LeftEdge), valueEdge(LeftEdge);
    RowsBox rows(&top);
    ColsBox labels(&rows);
    StaticBox propertyLabel(&labels, 2373, false, &propertyEdge);
    StaticBox conditionLabel(&labels, 2374, false, &conditionEdge);
    StaticBox valueLabel(&labels, 2375, false, &valueEdge);
    // Boxes made in the loop must live until DoLayout has run, so this vector owns them. The raw
    // pointer line is used only as the parent of its row's boxes.
    std::vector<std::unique_ptr<Box>> rowBoxes;
    for (int row = 0; row < Rows; ++row) {
        auto* line = new SequenceBox(&rows);
        rowBoxes.emplace_back(line);
        if (row > 0)
            rowBoxes.push_back(std::make_unique<ComboBox>(line, ConnectorId(row), 40, 3));
        rowBoxes.push_back(std::make_unique<ComboBox>(line, PropertyId(row), 120, 36, &propertyEdge));
        rowBoxes.push_back(std::make_unique<ComboBox>(line, ConditionId(row), 100, 10, &conditionEdge));
        rowBoxes.push_back(std::make_unique<EditBox>(line, ValueId(row), 100, &valueEdge));
    }
    SpaceBox gap(&rows, 0);
    SequenceBox nameRow(&rows);
    StaticBox nameLabel(&nameRow, 2381);
    EditBox nameEdit(&nameRow, NameId, 120);
    CheckBox remove(&nameRow, RemoveId);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    SpaceBox buttonGap(&buttons, 0);
    ButtonBox clear(&buttons, ClearId);
    top.DoLayout(true);

    // Runs from 2361 to 2379: the rows' controls (2361 to 2372), the labels, the hidden check box
    // and the connectors (2377 to 2379). Only the combos matter for a choice event. ClearId, 2380,
    // lies just past the end, so renumbering the controls means checking this range.
    for (int id = PropertyId(0); id <= ConnectorId(Rows - 1); ++id)
        OnCommand(id, wxEVT_CHOICE, "UpdateControls", [this] { UpdateControls(); });
    OnCommand(ClearId, wxEVT_BUTTON, "OnClear", [this] { OnClear(); });
}

void FilterDialog::FillPropertyCombos()
{
    // Collected once and shared by all the rows, since gathering the tags goes through the tab's
    // games.
    const CellList tags = CurrentTabTags(Owner());
    for (int row = 0; row < Rows; ++row)
        if (wxItemContainer* combo = ItemsOf(Control(PropertyId(row))))
            FillFilterPropertyCombo(*combo, properties[row], tags);
}

void FilterDialog::FillControls()
{
    FillPropertyCombos();
    for (int row = 0; row < Rows; ++row)
        if (wxItemContainer* combo = ItemsOf(Control(ConditionId(row))))
            FillConditionCombo(*combo);
    // Starts at 1 because no connector stands before the first row; ConnectorId(0) is the number
    // of ListAllId.
    for (int row = 1; row < Rows; ++row)
        if (wxItemContainer* combo = ItemsOf(Control(ConnectorId(row))))
            FillConnectorCombo(*combo);
}

void FilterDialog::Exchange(ExchangeList& list)
{
    for (int row = 0; row < Rows; ++row)
        list.Text(PropertyId(row), properties[row]);
    for (int row = 0; row < Rows; ++row)
        list.Text(ConditionId(row), conditions[row]);
    for (int row = 0; row < Rows; ++row)
        list.Text(ValueId(row), values[row]);
    // The connector shown before a row is stored one index lower: the one before row 1 is
    // connectors[0].
    for (int row = 1; row < Rows; ++row)
        list.Text(ConnectorId(row), connectors[row - 1]);
    list.Check(ListAllId, listAll);
    list.Text(NameId, filterName);
    list.Check(RemoveId, removeFromMenu);
}

// Works on the fields, not the controls, so they must have been read in first. The answer passes
// back through the rows: with properties in all rows and connectors AND, empty, OR, row 1 is
// joined, row 2 is not, and row 3 is not either, although its own connector is set.
bool FilterDialog::RowJoined(int row) const
{
    // A row joins the filter only after a row with a property: the connector after an empty
    // row is disabled, and so is everything after it.
    return row == 0 || (RowJoined(row - 1) && !properties[row - 1].IsEmpty() && !connectors[row - 1].IsEmpty());
}

void FilterDialog::UpdateControls()
{
    // RowJoined looks at the fields, so the controls are read before anything is enabled.
    DoDataExchange(true);
    for (int row = 0; row < Rows; ++row) {
        const bool joined = RowJoined(row);
        const bool hasProperty = joined && !properties[row].IsEmpty();
        if (row > 0) {
            // The connector opens as soon as the row before has a property, the row's own property
            // only once a connector is chosen. The user is thus led through the rows in order.
            EnableDlgItem(*this, ConnectorId(row), RowJoined(row - 1) && !properties[row - 1].IsEmpty());
            EnableDlgItem(*this, PropertyId(row), joined);
        }
        EnableDlgItem(*this, ConditionId(row), hasProperty);
        EnableDlgItem(*this, ValueId(row), hasProperty && !conditions[row].IsEmpty());
    }
    EnableDlgItem(*this, RemoveId, !filterName.IsBlank());
}

void FilterDialog::OnClear()
{
    // The check boxes keep what the user set: read them before the rows are emptied.
    DoDataExchange(true);
    for (int row = 0; row < Rows; ++row) {
        properties[row].Clear();
        conditions[row].Clear();
        values[row].Clear();
    }
    for (WideString& connector : connectors)
        connector.Clear();
    filterName.Clear();
    // Refilling also drops a typed property that had been inserted into a list because it was not
    // among the items.
    FillPropertyCombos();
    // Must come before UpdateControls, which reads the controls back: without it the old texts
    // would return to the emptied fields.
    DoDataExchange(false);
    UpdateControls();
}

// Connectors are dropped from the last row up. If row 1 is joined but has no property, rows 3 and
// 2 lose their connectors and row 1 keeps its own. Clearing one changes no later test, as a lower
// row never looks at a higher row's connector.
bool FilterDialog::Apply()
{
    // A property typed with a code that names none ("Black (XY)") would make a condition on
    // nothing: the row is refused and the user told which.
    constexpr int kUnknownProperty = 5986;
    // The rows the dialog shows disabled take no part: their connectors are dropped, so the
    // filter built from the texts is the one the user sees.
    for (int row = Rows - 1; row > 0; --row)
        if (!RowJoined(row))
            connectors[row - 1].Clear();
    for (int row = 0; row < Rows; ++row) {
        if (properties[row].IsBlank() || !RowJoined(row))
            continue;
        WideString display;
        // Both 0 and Prop::Unknown mean that the text names no property.
        const int number = ColumnPropertyName(properties[row], display);
        if (number != 0 && number != Prop::Unknown)
            continue;
        WideString message(kUnknownProperty);
        message.FillPlaceholder(u'^', properties[row]);
        OnDataExchangeError(PropertyId(row), true);
        ShowMessageOverDialog(Owner(), *this, message, MsgBox::WarningIcon);
        return false;
    }
    // Reached only when every row has passed, so a refused filter writes no option.
    SetOption(Opt::FilterAllProps, listAll != 0 ? 1 : 0);
    SaveChangedOptions();
    return true;
}
