// The files of one games tab: an ordered list of file indexes into the FileArray, shown by
// the tab's file list, whose files the tab's game group observes. The user interface opens,
// creates, enables, closes, re-reads, saves and merges files through it; it also names games
// that have no name, writes the tab's "file" elements and finds nodes by game locators
// ("file:F game:G node:P", F the row in this group).
#pragma once

#include <vector>

#include "board/GameSettings.h"
#include "foundation/WideString.h"
#include "records/Node.h"

class FileArray;
class FileArrayObserver;
class FileInfo;
class FileProgressDialog;
class GameGroup;
class XMLReader;
class XMLWriter;

class FileIndexList
{
public:
    int Count() const { return static_cast<int>(m_indexes.size()); }
    int At(int row) const { return m_indexes[row]; }
    // The row of a file index; -1 when absent.
    int RowOf(int fileIndex) const;
    void Append(int fileIndex, bool notify);
    // The last index moves into the row: order is not kept.
    void RemoveAt(int row, bool notify);
    bool Remove(int fileIndex, bool notify);
    // The entry at row moves to newRow; the rows between close up. False for a row out of range.
    bool Move(int row, int newRow);
    void Clear() { m_indexes.clear(); }
    void RedrawRow(int row);
    void RedrawRows(int first, int last);
    void RedrawAll();
    std::vector<FileArrayObserver*>& Observers() { return m_observers; }

private:
    template <typename Call>
    void Tell(Call call)
    {
        for (FileArrayObserver* observer : std::vector<FileArrayObserver*>(m_observers))
            call(observer);
    }

    std::vector<int> m_indexes;
    std::vector<FileArrayObserver*> m_observers;
};

class FileGroup
{
public:
    explicit FileGroup(FileArray& fileArray);
    virtual ~FileGroup();
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;

    FileArray& Files() const { return m_fileArray; }
    FileIndexList& List() { return m_files; }
    int Count() const { return m_files.Count(); }
    // Null when the row's slot holds no entry any more.
    FileInfo* FileAt(int row) const;
    GameGroup* GetGameGroup() const { return m_gameGroup; }
    bool IsLoaded() const { return m_loaded; }

    // The game group leaves every file; files nobody else observes are destroyed.
    void LeaveAll();
    void Clear();
    void AddFile(int fileIndex, FileProgressDialog* progress, bool notify);
    // -1 when the file cannot be read, or is pinned to another tab.
    int OpenFile(const WideString& path, bool reuse, FileProgressDialog* progress, bool notify);
    int NewFile(const std::vector<Node>& roots, int fileIndex, FileProgressDialog* progress);
    Node NewGameFile(const GameSettings& settings, int& fileIndex);
    void AddGamesToFile(const std::vector<Node>& roots, int fileIndex);
    void SetFileEnabled(int row, bool flag, FileProgressDialog* progress);
    bool IsFileEnabled(int row) const;
    bool CloseFile(int fileIndex);
    bool ReloadFile(int fileIndex, FileProgressDialog* progress);
    bool AddFileGamesTo(int sourceIndex, int targetIndex);
    // Moves a file of the group to another row of its file list. False when the group does not
    // hold the file or the row is out of range.
    bool MoveFile(int fileIndex, int newRow);
    // Writes every file that has a name; false when one could not be written.
    bool SaveAll(FileProgressDialog* progress);
    // collection: the file becomes a compressed collection.
    bool SaveFileAs(const WideString& path, int fileIndex, int format, bool collection, FileProgressDialog* progress);
    // Writes the games of every file of the group, in the list's order, as one new file; the
    // files themselves stay as they are (Save Copy As).
    bool SaveTabAs(const WideString& path, int format, bool compressed, FileProgressDialog* progress);
    bool MergeFiles(const WideString& path, const std::vector<int>& fileIndexes, bool collection,
                    FileProgressDialog* progress);
    // Reads every file once; unreadable files are reported and dropped (into failed first).
    bool LoadFiles(FileProgressDialog* progress, std::vector<int>& failed);
    // Adds every game file below folder (see FolderScan.cpp); added receives the new files.
    void OpenFolder(const WideString& folder, bool recurse, bool doFind, const WideString& findText, int limit,
                    FileProgressDialog* progress, std::vector<int>& added);

    void GetLocator(Node node, WideString& text) const;
    void WriteXML(XMLWriter& writer) const;
    void ReadFileXML(XMLReader& reader);
    bool ColumnText(int property, int row, WideString& text) const;

    // Names the games without GN: a single game from the fallback name (per file), or every
    // game by date and letter (allGames).
    void NameGames(int fileIndex, const WideString& fallbackName, bool allGames);
    void AssignUniqueGameIDs();

private:
    friend class GameGroup;
    friend class FolderScan;
    void RemoveRow(int row);

    FileArray& m_fileArray;
    GameGroup* m_gameGroup = nullptr;
    FileIndexList m_files;
    bool m_loading = false;
    bool m_loaded = false;
};

// The node a locator names in group; null when any part is missing or out of range.
Node ParseGameLocator(const FileGroup& group, const WideString& text);

// Candidate game-file names of the folder scan, compared without case.
bool IsGameFileName(const WideString& name);
