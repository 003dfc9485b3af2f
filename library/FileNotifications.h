// How the library keeps its views current: a file entry tells the game groups that show its
// games (FileInfoObserver); a group's file list and a player list tell the panes that show
// their rows (FileArrayObserver, PlayerArrayObserver). Notices go to each observer once, in
// the order the observers joined, synchronously on the GUI thread.
#pragma once

#include <vector>

#include "records/Node.h"

class FileInfo;
class FileIndexList;
class PlayerArray;
class FileProgressDialog;

class FileInfoObserver
{
public:
    virtual ~FileInfoObserver() = default;

    virtual void OnModifiedChanged(FileInfo& file, bool modified) = 0;
    virtual void OnEnabledChanged(FileInfo& file, bool enabled, FileProgressDialog* progress) = 0;
    virtual void OnFileSaved(FileInfo& file) = 0;
    // The file's games are available (after a read, or at once for a loaded file).
    virtual void OnFileReady(FileInfo& file, FileProgressDialog* progress) = 0;
    // The file's games are taken away (closing, re-reading, dropping an unreadable file).
    virtual void OnFileClosing(FileInfo& file) = 0;
    virtual bool IsGameSelected(int gameIndex) = 0;
    virtual void OnMoveAdded(Node node, int arg) = 0;
    virtual void OnGameInfoChanged(int number, Node node) = 0;
    virtual void OnNodeReset(Node node, int arg) = 0;
    // One game is about to be deleted (fewer than 12 at once).
    virtual void OnGameRemoved(Node root) = 0;
    virtual void OnGameAdded(Node root) = 0;
    // These games are about to be deleted (12 or more at once).
    virtual void OnGamesDeleted(const std::vector<Node>& roots) = 0;
    virtual void OnGamesAdded(const std::vector<Node>& roots) = 0;
    virtual void OnNodeNotice(Node node) = 0;
    virtual void OnNodeDeleting(Node node) = 0;
    virtual void OnNodeChanging(Node node) = 0;
    virtual void OnNodeChanged(Node node) = 0;
    // A command changed this one game, or several games.
    virtual void OnCommandDone(Node node) = 0;
    virtual void OnAllGamesChanged() = 0;
    // Rebuilds the observer's games from its enabled files.
    virtual void ApplyGameFilter(FileProgressDialog* progress) = 0;
    virtual void OnBeginUpdate(FileProgressDialog* progress) = 0;
    virtual void OnEndUpdate(FileProgressDialog* progress) = 0;
    // True inside a batch: no OnFileReady or OnFileSaved then; the observer rebuilds at the end.
    virtual bool IsUpdating() = 0;
    // Adds +1 or -1 to the batch depth; answers whether IsUpdating changed.
    virtual bool ChangeUpdateCount(int delta) = 0;
    // Whether the user is asked before this group's modified files are closed.
    virtual bool GetFlag(int fileIndex) = 0;
};

// Brackets a batch of file operations on an observer: begins once, ends once, however deeply
// batches nest. An inactive guard does nothing.
class BatchGuard
{
public:
    BatchGuard(FileInfoObserver* observer, FileProgressDialog* progress, bool active = true);
    ~BatchGuard();
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;

private:
    FileInfoObserver* m_observer;
    FileProgressDialog* m_progress;
};

// A list view of a group's files; rows are positions in the group's file list.
class FileArrayObserver
{
public:
    FileArrayObserver() = default;
    virtual ~FileArrayObserver();
    FileArrayObserver(const FileArrayObserver&) = delete;
    FileArrayObserver& operator=(const FileArrayObserver&) = delete;

    // Leaves the list observed so far, joins list and shows all its rows at once.
    void Attach(FileIndexList* list);
    void Detach();
    FileIndexList* Observed() const { return m_observed; }

    virtual void OnFileChanged(int row) = 0;
    // first > last is nothing to redraw.
    virtual void OnFilesChanged(int first, int last) = 0;
    virtual void OnCountChanged(int count) = 0;
    virtual void OnRowNotice(int row) { (void)row; }
    virtual bool IsSelected(int row) = 0;

private:
    FileIndexList* m_observed = nullptr;
};

// A list view of the players of a group or a server; rows are positions among the shown
// players.
class PlayerArrayObserver
{
public:
    PlayerArrayObserver() = default;
    virtual ~PlayerArrayObserver();
    PlayerArrayObserver(const PlayerArrayObserver&) = delete;
    PlayerArrayObserver& operator=(const PlayerArrayObserver&) = delete;

    void Attach(PlayerArray* players);
    void Detach();
    PlayerArray* Observed() const { return m_observed; }

    virtual void OnPlayerChanged(int row) = 0;
    virtual void OnPlayersChanged(int first, int last) = 0;
    virtual void OnCountChanged(int count) = 0;
    virtual void OnRowNotice(int row) { (void)row; }
    virtual bool IsSelected(int row) = 0;
    // true: remember the selected player before a change; false: select it again after.
    virtual void SaveSelection(bool save) = 0;
    virtual void OnPlayerRemoved(int row) = 0;
    virtual void OnPlayerInserted(int row) = 0;

private:
    PlayerArray* m_observed = nullptr;
};
