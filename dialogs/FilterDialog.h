// The "Filter Games" dialog: the current games tab's filter as up to four rows (property,
// comparison, value) joined by AND and OR, and the name under which the tab keeps it in its
// filter menu. The dialog edits texts only; its creator fills the fields from the tab's filter
// and builds the expression from them after OK. It writes option 239 (FilterAllProps) alone.
//
// The drop-down fillers below serve the add-column dialog as well.
#pragma once

#include "dialogs/MivorelDialog.h"
#include "foundation/CellList.h"

class wxItemContainer;

class FilterDialog : public MivorelDialogImpl<FilterDialog>
{
public:
    static constexpr int IDD = 275;
    static constexpr int Rows = 4;
    // Control ids of row i: property, comparison, value; the connector before row i (i >= 1).
    static int PropertyId(int row) { return 2361 + 3 * row; }
    static int ConditionId(int row) { return 2362 + 3 * row; }
    static int ValueId(int row) { return 2363 + 3 * row; }
    static int ConnectorId(int row) { return 2376 + row; }
    static constexpr int ListAllId = 2376;
    static constexpr int NameId = 2382;
    static constexpr int RemoveId = 2383;
    static constexpr int ClearId = 2380;

    explicit FilterDialog(UserInterface& owner);

    WideString properties[Rows];
    WideString conditions[Rows];
    WideString values[Rows];
    // connectors[i] joins row i to row i + 1.
    WideString connectors[Rows - 1];
    int listAll = 0;
    WideString filterName;
    int removeFromMenu = 0;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override { UpdateControls(); }
    bool Apply() override;
    void Exchange(ExchangeList& list) override;

private:
    void FillPropertyCombos();
    // Whether the row takes part: the first does, and each row after a taking part row with a
    // property whose connector joins it. Only these rows are enabled and handed on.
    bool RowJoined(int row) const;
    // Reads every control, then enables each row as far as the rows before it are filled.
    void UpdateControls();
    void OnClear();
};

// The property's display name with its identifier in parentheses ("Black (PB)"); nothing for a
// property without a display name.
void AddPropertyComboItem(wxItemContainer& combo, int number);
// Each tag of the list as its name followed by " (T)", in list order.
void AddTagComboItems(wxItemContainer& combo, const CellList& tags);
// An empty item, the tags, then the 36 properties a filter offers; then text is selected (put
// first when it is not there).
void FillFilterPropertyCombo(wxItemContainer& combo, const WideString& text, const CellList& tags);
// An empty item, then the seven comparisons.
void FillConditionCombo(wxItemContainer& combo);
// The three connectors: none (empty), AND, OR.
void FillConnectorCombo(wxItemContainer& combo);
// The tag properties of the current games tab's games.
CellList CurrentTabTags(UserInterface& ui);
