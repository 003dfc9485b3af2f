// TranslationListPane: the list of a translation tab. Its rows are the text elements of the
// current tab's translation table, computed on demand by TranslationListModel; cells are
// coloured by what was changed and what is missing. Enter and a double click edit the
// selected element; a right click shows no menu; a header click sorts nothing but runs the
// column's sort order through the column set, as the other lists do.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "display/TranslationListModel.h"
#include "display/window/ReportListPane.h"

class TranslationListPane : public ReportListPane
{
public:
    // table: the table of the current tab, null when that is no translation tab.
    TranslationListPane(wxWindow* parent, std::function<TranslationTable*()> table);
    ~TranslationListPane() override;

    TranslationListModel& Model() { return *m_model; }
    // Runs a command id as the menus do (Enter and a double click run Edit Translation).
    void SetCommandRunner(std::function<void(int id)> runner) { m_commandRunner = std::move(runner); }

protected:
    void GetRowText(int property, int row, WideString& out) const override;
    bool IsRowBold(int) const override { return false; }
    bool OnListKey(const wxKeyEvent& event) override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

private:
    void EditSelected();

    std::unique_ptr<TranslationListModel> m_model;
    std::function<void(int id)> m_commandRunner;
    mutable wxItemAttr m_colourAttr;
};
