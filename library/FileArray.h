// The files the library holds open. Every game-record file is one FileInfo in the single
// process-wide FileArray; a file's game roots carry the index of their entry in FI (87), so
// that code holding only a node finds the file, marks it modified and reaches the groups that
// show it. An entry lives as long as some observer (a tab's game group) holds it; slots are
// never shifted, because FI refers to them.
//
// The FileArray is also the program's collection files (the command layer's link) and the
// record layer's game-file link. GUI thread only; nothing here locks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/Command.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"
#include "library/FileNotifications.h"
#include "records/Node.h"
#include "records/SgfReader.h"

class DateCounter;
class FileProgressDialog;
class GameInfoTranslations;

class FileInfo
{
public:
    FileInfo(const WideString& path, bool ownsGames);
    ~FileInfo();
    FileInfo(const FileInfo&) = delete;
    FileInfo& operator=(const FileInfo&) = delete;

    int index = -1;
    WideString path;
    // FF to write; 0 takes the first game's FF, else option FileFormat.
    int fileFormat = 0;
    bool ownsGames;
    bool modified = false;
    bool enabled = true;
    bool isCollection = false;
    // Written as one zlib stream.
    bool compressed = false;
    bool loaded;
    bool readFailed = false;
    bool readCancelled = false;
    bool visitMark = false;
    bool pinned = false;
    bool foundByScan = false;
    // Opened by name in an earlier run: a single game without a name is named after the file
    // when it is read, as opening it names it.
    bool namedOnLoad = false;
    std::vector<FileInfoObserver*> observers;
    std::vector<Node> games;
    std::vector<Node> scratchGames;
    std::unique_ptr<NarrowString> textBeforeGames;
    // What the last read could not use.
    ReadReport readReport;
    // The file (its size and time of change) whose damage the user has been told of: read
    // again as it was, at the next start of the program too, it is not told again.
    std::string damageTold;

    void SetModified(bool flag);
    void SetEnabled(bool flag, FileProgressDialog* progress);
    // Adds the observer once; a loaded file is ready for it at once.
    void AddObserver(FileInfoObserver* observer, FileProgressDialog* progress);
    bool RemoveObserver(FileInfoObserver* observer);
    bool HasObserver(const FileInfoObserver* observer) const;
    // Appends the roots (the file becomes modified) and tells every observer of each.
    void AddGames(const std::vector<Node>& roots);
    // Tells the observers, then deletes the trees and takes them out of the file.
    void DeleteGames(const std::vector<Node>& roots);
    // Reads the file's games; false when it cannot be opened or holds no game.
    bool Load(FileProgressDialog* progress, bool notify, bool showWarnings = false);
    // Writes every game; false (with a message through the progress dialog) when it fails,
    // and then errorCode (when given) gets the system's error number (0 without one).
    bool Save(FileProgressDialog* progress, int* errorCode = nullptr);
    // Save under newPath; the file keeps its old path when that fails.
    bool SaveAs(const WideString& newPath, FileProgressDialog* progress);
    // The name after the last separator ('/' or '\'); empty without one or at the end.
    WideString GetFileName() const;
    int GetFileFormat() const;
    bool AsksToSave() const;
    int GameIndex(Node root) const;

private:
    void DeleteTrees();
};

class FileArray : public CollectionFiles
{
public:
    static constexpr int InitialCapacity = 128;
    // Deleting this many games at once sends one bulk notice instead of one per game.
    static constexpr int BulkDeleteCount = 12;

    // Installs itself as the process-wide file array, the collection files and the game-file
    // link; the destructor takes all three back.
    FileArray();
    ~FileArray() override;
    FileArray(const FileArray&) = delete;
    FileArray& operator=(const FileArray&) = delete;

    // Null when there is none.
    static FileArray* Get();

    int Count() const { return static_cast<int>(m_entries.size()); }
    int Capacity() const { return m_capacity; }
    bool IsValid(int index) const { return index >= 0 && index < Count() && m_entries[index]; }
    // Null for an invalid index.
    FileInfo* At(int index) const { return IsValid(index) ? m_entries[index].get() : nullptr; }
    GameInfoTranslations& TextPool() const { return *m_textPool; }
    DateCounter& GetDateCounter();

    int AddFile(const WideString& path, bool ownsGames);
    // The first entry of that path, ASCII letters compared without case; -1 when none.
    int FindFile(const WideString& path) const;
    int OpenFile(const WideString& path, bool reuse, bool& wasOpen);
    int IndexOfGame(Node node) override;
    void AddObserverToFile(int index, FileInfoObserver* observer, FileProgressDialog* progress);
    // The last observer to leave destroys the entry.
    void RemoveObserver(int index, FileInfoObserver* observer);
    bool CloseFile(int index, FileInfoObserver* observer);
    // Destroys an entry that no observer holds.
    void DropIfUnobserved(int index);
    bool LoadFile(int index, FileProgressDialog* progress, bool notify);
    bool ReloadFile(int index, FileInfoObserver* observer, FileProgressDialog* progress);
    bool SaveFile(int index, FileProgressDialog* progress);
    bool SaveFileAs(int index, const WideString& path, FileProgressDialog* progress);
    // Writes the roots as one new file at path (compressed: one zlib stream, and only the
    // first game stamped); the games stay with their own files. Refused with message 562
    // when an open file has that path. errorCode as for FileInfo::Save.
    bool SaveGamesAs(const WideString& path, const std::vector<Node>& roots, int format, bool compressed,
                     FileProgressDialog* progress, int* errorCode = nullptr) const;
    void AddGamesToFile(int index, const std::vector<Node>& roots);
    void DeleteGames(int index, const std::vector<Node>& roots);
    // Moves the games out when observer is the file's only observer, else deep copies.
    void TakeGames(int index, FileInfoObserver* observer, std::vector<Node>& roots);
    void StampFileIndex(int index);
    bool HasFileUnder(const WideString& folder) const;
    void NoteChangedRoot(Node root);
    // False when nothing changed; true with a null root when several games changed.
    bool TakeChangedRoot(Node& root);

    // Node notices: each reaches the observers of the file that holds node's game.
    void NotifyMoveAdded(Node node, int arg);
    void NotifyGameInfoChanged(int number, Node node);
    void NotifyNodeReset(Node node, int arg);
    void NotifyNodeDeleting(Node node) override;
    void NotifyNodeChanging(Node node) override;
    void NotifyNodeChanged(Node node) override;
    void NotifyCommandDone(Node root, Node from) override;
    void NotifyAllGamesChanged() override;

    // The command layer's side.
    Notice TakePendingNotice(Node& root) override;
    bool IsModified(int file) override;
    void SetModified(int file, bool modified) override;

private:
    // The record layer's view of the files.
    class Link : public GameFileLink
    {
    public:
        explicit Link(FileArray& files) : m_files(files) {}
        void NoteChangedRoot(Node root) override { m_files.NoteChangedRoot(root); }
        bool FileName(int fi, WideString& name) override;
        bool FilePath(int fi, WideString& path) override;
        int IsModified(int fi) override;

    private:
        FileArray& m_files;
    };

    FileInfo* FileOfNode(Node node) const;
    // Calls call on each observer of the file that holds node's game, in joining order.
    template <typename Call>
    void ForObserversOf(Node node, Call call)
    {
        if (FileInfo* file = FileOfNode(node))
            for (FileInfoObserver* observer : std::vector<FileInfoObserver*>(file->observers))
                call(observer);
    }

    Link m_link{*this};

    std::vector<std::unique_ptr<FileInfo>> m_entries;
    int m_capacity = InitialCapacity;
    std::unique_ptr<DateCounter> m_dateCounter;
    GameInfoTranslations* m_textPool;
    Node m_changedRoot;
    bool m_severalChanged = false;
};

// Paths are compared with ASCII letters folded, as the file system of the original users did.
bool SamePath(const WideString& a, const WideString& b);
