// TranslationListPane: the list of a translation tab. Its rows are the text elements of the
// current tab's translation table, computed on demand by TranslationListModel. The toolkit's
// list colours whole rows, so a row takes the colour of its first cell (red: a change waits
// for review, green: some text). Enter and a double click edit the selected element; a right
// click shows no menu; a header click makes the column the first key of the column set's sort
// text (the rows keep their id order).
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
    void OnColumnClicked(int property) override { Columns().SortBy(property); }
    wxItemAttr* OnGetItemAttr(long item) const override;
    // The rows hold the table's own texts; only the titles follow the interface language.
    void OnLanguageRows() override { Refresh(); }

private:
    void EditSelected();

    std::unique_ptr<TranslationListModel> m_model;
    std::function<void(int id)> m_commandRunner;
    mutable wxItemAttr m_colourAttr;
};
