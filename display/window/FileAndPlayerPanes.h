// The players and files lists of the current games tab. PlayersListPane shows the tab's
// player array (Enter or a double click runs Player Info, a header click sorts the players);
// FilesListPane shows the tab's files with a check box each that enables or disables the
// file's games, opens the file of a focused row, and sends the arrow keys to the game.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "display/window/ReportListPane.h"

class FileProgressDialog;
class UserInterface;

class PlayersListPane : public ReportListPane
{
public:
    PlayersListPane(wxWindow* parent, UserInterface& ui);
    ~PlayersListPane() override;

    PlayersListModel& Model() { return m_model; }
    void SetCommandRunner(std::function<void(int id)> runner) { m_commandRunner = std::move(runner); }
    // Reads a sort text; a non-empty one sorts the players by it.
    void SetSortText(const WideString& text);

protected:
    void GetRowText(int property, int row, WideString& out) const override;
    CellTone ToneOfCell(int, int row) const override { return m_model.ToneOf(row); }
    void OnColumnClicked(int property) override;
    bool OnListKey(const wxKeyEvent& event) override;
    void OnLanguageRows() override { m_model.OnLanguageChanged(); }

private:
    void SortPlayers();

    UserInterface& m_ui;
    PlayersListModel m_model;
    std::function<void(int id)> m_commandRunner;
};

class FilesListPane : public ReportListPane
{
public:
    FilesListPane(wxWindow* parent, UserInterface& ui);
    ~FilesListPane() override;

    FilesListModel& Model() { return m_model; }
    void SetCommandRunner(std::function<void(int id)> runner) { m_commandRunner = std::move(runner); }
    // Makes the progress window shown while files are opened or closed.
    void SetProgressMaker(std::function<std::unique_ptr<FileProgressDialog>()> maker)
    {
        m_progressMaker = std::move(maker);
    }
    // Enables or disables the file of row (with the other selected rows when it is one).
    void ToggleEnabled(int row);
    // The file entries of the selected rows, at most limit of them.
    void GetSelectedFiles(std::vector<int>& files, int limit) const;
    // After a step in the game: the row of the current game's file becomes the only selected
    // one, unless the list has the focus or the mouse is at work in it.
    void SyncToCurrentGame();

protected:
    void GetRowText(int property, int row, WideString& out) const override;
    bool IsRowBold(int row) const override;
    bool OnListKey(const wxKeyEvent& event) override;
    bool OnGetItemIsChecked(long item) const override;
    void OnLanguageRows() override { m_model.OnLanguageChanged(); }

private:
    void OnChecked(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnItemFocused(wxListEvent& event);

    UserInterface& m_ui;
    FilesListModel m_model;
    std::function<void(int id)> m_commandRunner;
    std::function<std::unique_ptr<FileProgressDialog>()> m_progressMaker;
    // Set while the list has the focus and by a press of a mouse button in it.
    bool m_inUse = false;
};
