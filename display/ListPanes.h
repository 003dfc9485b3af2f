// The list panes without their windows: the count captions of the games and players lists,
// and GamesListModel, which computes the games list's cells and follows the games array that
// the current game record shows, over an abstract report list.
// GUI thread only.
#pragma once

#include "foundation/WideString.h"
#include "library/FileNotifications.h"
#include "records/GamesArray.h"

class FileGroup;
class FileProgressDialog;
class PlayerArray;

class ServerGamesTab;
class ServerLink;
class UserInterface;

// The words a count caption uses.
enum class CountWord { Games, Problems, Players };

// "s/t games" when the shown count s differs from the total t, else "t games", padded with
// blanks so that the caption keeps a steady width: two per digit that s has fewer than t, or
// two per digit of t and one more when s equals t.
void ListCountCaption(int shown, int total, CountWord word, WideString& out);

// A report list in owner-data mode as the list logic needs it.
class ReportList
{
public:
    virtual ~ReportList() = default;
    virtual void SetItemCount(int count) = 0;
    virtual void RedrawItems(int first, int last) = 0;
    virtual void SetRowState(int row, bool selected, bool focused) = 0;
    virtual bool IsRowSelected(int row) const = 0;
    virtual bool IsRowFocused(int row) const = 0;
    virtual int SelectedCount() const = 0;
    virtual void EnsureVisible(int row) = 0;
    // The caption of the list's band.
    virtual void SetCaption(const WideString& caption) = 0;
};

// The rows of a list as the players and files lists read them back.
int FirstSelectedRow(const ReportList& list, int count);

// How a list draws a cell besides its text: a friend's name dark blue and bold, an ignored
// player grey.
enum class CellTone
{
    Plain,
    Friend,
    Ignored,
};

// The players list: the players of the current tab's player array, one row per shown player.
class PlayersListModel : public PlayerArrayObserver
{
public:
    explicit PlayersListModel(ReportList& list) : m_list(list) {}

    // The text of a cell: the name (translated) for _E, the name in the column's language for
    // ~J, ~K, ~C and ~T, else the player record's column text; false when there is none.
    bool GetCellText(int property, int row, WideString& out) const;
    // Observes players (null: none) and shows all its rows.
    void SetArray(PlayerArray* players);
    // After a change of the interface language: the caption and every row again.
    void OnLanguageChanged();
    // A player on the list's friends or ignore list (a server tab's) is drawn so.
    CellTone ToneOf(int row) const;

    void OnPlayerChanged(int row) override;
    void OnPlayersChanged(int first, int last) override;
    void OnCountChanged(int count) override;
    bool IsSelected(int row) override;
    void SaveSelection(bool save) override;
    void OnPlayerRemoved(int row) override;
    void OnPlayerInserted(int row) override;

private:
    ReportList& m_list;
    // The name id of the player selected before a sort, -1 for none.
    int m_savedPlayer = -1;
};

// The files list: the files of the current tab's file group, with a check box each that
// enables or disables the file's games.
class FilesListModel : public FileArrayObserver
{
public:
    explicit FilesListModel(ReportList& list) : m_list(list) {}

    // Observes the group's file list (null: none) and shows all its rows.
    void SetGroup(FileGroup* group);
    FileGroup* Group() const { return m_group; }
    bool GetCellText(int property, int row, WideString& out) const;
    bool IsEnabled(int row) const;
    // The file of row takes the opposite of its enabled state, and when row is selected, so
    // does every other selected row; the current game is shown again when it changed.
    void ToggleEnabled(UserInterface& ui, int row, FileProgressDialog* progress);
    // After a change of the interface language: the caption and every row again.
    void OnLanguageChanged();

    void OnFileChanged(int row) override;
    void OnFilesChanged(int first, int last) override;
    void OnCountChanged(int count) override;
    bool IsSelected(int row) override;

private:
    ReportList& m_list;
    FileGroup* m_group = nullptr;
};

// The text of a column computed from the match record of a found position (move number,
// point of the continuation, the matched player and the opponent); false for other columns or
// an array without match records.
bool MatchCellText(const GamesArray& games, int row, int property, WideString& out);

class GamesListModel : public GamesArrayObserver
{
public:
    // The row-number column.
    static constexpr int RowNumberProperty = 157;

    // Observes the games array that ui's game record shows.
    GamesListModel(UserInterface& ui, ReportList& list);

    // The text of a cell without the row-number fallback; false when it has none.
    bool GetCellText(int property, int row, WideString& out) const;
    // The text the list shows: the cell text, or the 1-based row number in the row-number
    // column.
    void GetDisplayText(int property, int row, WideString& out) const;
    // The state image of a row: the root's mark code + 1.
    int GetStateImage(int row) const;
    // Whether the cell shows a friend's name: a Black or White cell of a server tab whose
    // name is on the tab's friends list.
    bool IsFriendCell(int property, int row) const;
    int CurrentRow() const { return m_currentRow; }
    // Whether the row is the current row and shows the game on the board.
    bool ShowsCurrentGame(int row) const;
    // After a change of the interface language: the caption and every shown row again.
    void OnLanguageChanged();

    void OnGameChanged(int index) override;
    void OnGamesChanged(int first, int last) override;
    void OnCountChanged(int shownCount) override;
    void OnCurrentChanged(int index) override;
    bool IsSelected(int index) override;
    void OnNodeAdded(Node node, int follow) override;
    void OnGameInfoChanged(Node node, int ended) override;
    void OnNodeReset(Node node, int before) override;
    void OnNodeDeleting(Node node, int index) override;
    void OnNodesDeleted() override;
    void OnNodeChanged(Node node) override;

private:
    // The mouse mode of marking dead stones.
    static constexpr int ScoringMouseMode = 10;
    // The server connection while the current tab is the server tab and connected; else null.
    ServerLink* ConnectedServer() const;
    // The current tab when it is a server tab (of the window's tab collection); else null.
    ServerGamesTab* CurrentServerTab() const;

    UserInterface& m_ui;
    ReportList& m_list;
    int m_currentRow = -1;
    int m_deletedRow = -1;
    Node m_resetNode;
};
