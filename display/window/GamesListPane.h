// GamesListPane: the games list of the current games tab. Its rows are the shown games of the
// array the current game record shows, computed on demand by GamesListModel, which follows
// that array as its observer. Focusing a row opens its game, Enter runs Game Info, the arrow
// keys, Home and End step through the current game, and a header click sorts the games by
// its column (a second click reverses the order).
// GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "display/window/ReportListPane.h"

class UserInterface;

class GamesListPane : public ReportListPane
{
public:
    GamesListPane(wxWindow* parent, UserInterface& ui);
    ~GamesListPane() override;

    GamesListModel& Model() { return *m_model; }
    // Runs a command id as the menus do (Enter and a double click run Game Info).
    void SetCommandRunner(std::function<void(int id)> runner) { m_commandRunner = std::move(runner); }
    // Reads a sort text; a non-empty one sorts the games by it.
    void SetSortText(const WideString& text);
    // Sorts the games array by the column set's sort keys and shows the current game again.
    void SortGames();

protected:
    void GetRowText(int property, int row, WideString& out) const override;
    int GetRowImage(int row) const override;
    bool IsRowBold(int row) const override;
    CellTone ToneOfCell(int property, int row) const override;
    void OnColumnClicked(int property) override;
    bool OnListKey(const wxKeyEvent& event) override;
    void OnLanguageRows() override { m_model->OnLanguageChanged(); }

private:
    void OnItemFocused(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    // Opens the row's game unless the board shows it already.
    void OpenRow(int row);
    void OnActivated(wxListEvent& event);

    UserInterface& m_ui;
    std::unique_ptr<GamesListModel> m_model;
    std::function<void(int id)> m_commandRunner;
};
