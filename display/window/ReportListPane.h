// ReportListPane: the report list under the games, players and files lists. A list control in
// virtual mode whose rows the owner computes on demand and whose columns are a ListColumns
// set; it is the ListColumnControl of that set and the ReportList of the list logic. The
// control of this toolkit keeps its columns in creation order: the header cannot be
// rearranged by dragging, so the displayed order is the creation order.
// GUI thread only.
#pragma once

#include <functional>

#include <wx/listctrl.h>

#include "display/ListColumns.h"
#include "display/ListPanes.h"
#include "display/window/PaneText.h"

class ReportListPane : public wxListCtrl, public ListColumnControl, public ReportList
{
public:
    // style: wxLC_SINGLE_SEL for a list of one selected row.
    ReportListPane(wxWindow* parent, const wxString& name, long style);
    ~ReportListPane() override;

    ListColumns& Columns() { return m_columns; }
    const ListColumns& Columns() const { return m_columns; }
    // Where the caption of the list's band goes.
    void SetCaptionHandler(std::function<void(const WideString&)> handler) { m_captionHandler = std::move(handler); }
    // Letters and digits typed in the list go here (to the comment pane).
    void SetCharHandler(PaneCharHandler handler) { m_charHandler = std::move(handler); }
    // A right click on a row (header false) or a column header (header true): the owner shows
    // the list's menu. A click on no row or column goes nowhere.
    void SetMenuHandler(std::function<void(bool header, int index)> handler) { m_menuHandler = std::move(handler); }
    // Sets the selected state on every row.
    void SelectAllRows();
    // The texts of the selected rows, one line each with tabs between the cells.
    WideString SelectedRowsText() const;
    // The text a cell shows.
    wxString CellText(int row, int column) const;
    // After a change of the interface language: the column headers, the caption and the rows.
    void OnLanguageChanged();

    // ListColumnControl
    int InsertColumn(int position, const WideString& header, int width) override;
    bool DeleteColumn(int index) override;
    void SetColumnHeader(int index, const WideString& header) override;
    std::vector<int> ColumnOrder() const override;
    int ColumnWidth(int index) const override;

    // ReportList
    void SetItemCount(int count) override;
    void RedrawItems(int first, int last) override;
    void SetRowState(int row, bool selected, bool focused) override;
    bool IsRowSelected(int row) const override;
    bool IsRowFocused(int row) const override;
    int SelectedCount() const override;
    void EnsureVisible(int row) override;
    void SetCaption(const WideString& caption) override;

protected:
    // The text of a cell by its column's property.
    virtual void GetRowText(int property, int row, WideString& out) const = 0;
    // The picture in the first column (the node marks); -1 for none.
    virtual int GetRowImage(int row) const { (void)row; return -1; }
    // Rows drawn in the bold font (the selected ones unless told otherwise).
    virtual bool IsRowBold(int row) const { return IsRowSelected(row); }
    // Cells drawn otherwise than their row: friends' names dark blue and bold, ignored players
    // grey (in a server tab).
    virtual CellTone ToneOfCell(int property, int row) const { (void)property; (void)row; return CellTone::Plain; }
    virtual void OnColumnClicked(int property) { (void)property; }
    // A key the list acts on itself; false leaves it to the control.
    virtual bool OnListKey(const wxKeyEvent& event) { (void)event; return false; }
    // The caption and the rows in the new interface language.
    virtual void OnLanguageRows() = 0;

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

    // Set while the program itself changes rows, whose events then do nothing.
    int m_programChange = 0;

private:
    // A row drawn bold widens a column whose text fits in the normal weight but not in the bold.
    void FitBoldRow(int row);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnSized(wxSizeEvent& event);

    ListColumns m_columns;
    std::function<void(const WideString&)> m_captionHandler;
    PaneCharHandler m_charHandler;
    std::function<void(bool header, int index)> m_menuHandler;
    mutable wxItemAttr m_boldAttr;
    mutable wxItemAttr m_friendAttr;
    mutable wxItemAttr m_ignoredAttr;
    // The row to bring into view once the list is shown at its size; -1 for none.
    int m_rowToShow = -1;
};
