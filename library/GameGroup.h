// The games of one games tab: a games array with every game of the tab's enabled files and a
// player list with the statistics of their players. It observes every file of its file group
// and turns the file notices into changes of the games array (whose observers are the games
// lists) and of the player list. It can discard or mark duplicate games while adding them.
#pragma once

#include <memory>
#include <vector>

#include "board/GameSettings.h"
#include "library/FileNotifications.h"
#include "board/PointSet.h"
#include "library/PlayerArray.h"
#include "records/GamesArray.h"

class FileArray;
class FileGroup;
class FileInfo;
class GameKeyIndex;

class GameGroup : public FileInfoObserver
{
public:
    enum DuplicateMode
    {
        KeepDuplicates = 0,
        DiscardDuplicates = 1,
        MarkDuplicates = 2,
    };

    explicit GameGroup(FileGroup& fileGroup);
    ~GameGroup() override;

    GamesArray& Games() { return m_games; }
    PlayerArray& Players() { return m_players; }
    FileGroup& Files() { return m_fileGroup; }
    Node RememberedNode() const { return m_rememberedNode; }
    void SetRememberedNode(Node node) { m_rememberedNode = node; }
    int GetDuplicateMode() const { return m_duplicateMode; }
    void SetDuplicateMode(int mode, FileProgressDialog* progress);
    void SetAsksToSave(bool flag) { m_asksToSave = flag; }
    void SetKeepsPlayers(bool flag) { m_keepsPlayers = flag; }
    void SetPlayersFollowFilter(bool flag);
    // Whether library matching looks at the games that pass the tab's filter only.
    bool MatchesFilteredOnly() const { return m_matchFilteredOnly; }
    void SetMatchFilteredOnly(bool on) { m_matchFilteredOnly = on; }

    // A new game of settings in the collection file fileIndex, or for -1 (or a file this
    // group does not hold) in a new file of its own; fileIndex becomes the file that took it.
    Node AddNewGame(const GameSettings& settings, int& fileIndex);
    void ClearGames();
    void AddFoundNode(Node node, uint32_t word0, uint32_t word1);
    // Where the found positions are shown: the search pattern's frame (a packed point map) and
    // its constrained points. Kept in the games array's library block, so ClearGames resets
    // them to the plain frame of the board and an empty area.
    void SetMatchFrame(uint32_t frame, const PointSet& area);
    uint32_t MatchFrame() const;
    PointSet MatchShownArea() const;
    void FilesOfSelectedGames(std::vector<int>& fileIndexes);
    bool SaveSelectedGames(const WideString& path, int format, FileProgressDialog* progress);
    // Deletes the games of these entries of the games array from their files.
    void DeleteGames(const std::vector<int>& entries);
    void TakeFileGames(FileInfo& file, FileProgressDialog* progress);

    // FileInfoObserver
    void OnModifiedChanged(FileInfo& file, bool modified) override;
    void OnEnabledChanged(FileInfo& file, bool enabled, FileProgressDialog* progress) override;
    void OnFileSaved(FileInfo& file) override;
    void OnFileReady(FileInfo& file, FileProgressDialog* progress) override;
    void OnFileClosing(FileInfo& file) override;
    bool IsGameSelected(int gameIndex) override;
    void OnMoveAdded(Node node, int arg) override;
    void OnGameInfoChanged(int number, Node node) override;
    void OnNodeReset(Node node, int arg) override;
    void OnGameRemoved(Node root) override;
    void OnGameAdded(Node root) override;
    void OnGamesDeleted(const std::vector<Node>& roots) override;
    void OnGamesAdded(const std::vector<Node>& roots) override;
    void OnNodeNotice(Node) override {}
    void OnNodeDeleting(Node node) override;
    void OnNodeChanging(Node node) override;
    void OnNodeChanged(Node node) override;
    void OnCommandDone(Node node) override;
    void OnAllGamesChanged() override;
    void ApplyGameFilter(FileProgressDialog* progress) override;
    void OnBeginUpdate(FileProgressDialog* progress) override;
    void OnEndUpdate(FileProgressDialog* progress) override;
    bool IsUpdating() override { return m_updateCount >= 1; }
    bool ChangeUpdateCount(int delta) override;
    bool GetFlag(int) override { return m_asksToSave; }

private:
    // The games' order in the group's files, file by file in the list's order: games equal
    // under the sort keys come in it, as a fresh start that reads the files shows them.
    class FileOrder : public GameOrder
    {
    public:
        explicit FileOrder(const FileGroup& files) : m_files(files) {}
        void Places(const std::vector<Node>& roots, std::vector<uint64_t>& places) const override;

    private:
        const FileGroup& m_files;
    };

    void AddGames(const std::vector<Node>& roots, FileProgressDialog* progress);
    // Counts the players of games just added and shows the list sorted.
    void AddPlayersOf(const std::vector<Node>& roots);
    void SetUpDuplicateIndex();
    void RedrawFileOf(Node root);
    void RedrawFile(const FileInfo& file);
    bool CountsPlayersOf(Node root) const;
    void UpdatePlayers(Node root, bool remove, bool notify);
    void ForgetRememberedIn(Node root);

    FileArray& m_fileArray;
    FileGroup& m_fileGroup;
    FileOrder m_fileOrder;
    GamesArray m_games;
    PlayerArray m_players;
    Node m_rememberedNode;
    int m_duplicateMode = KeepDuplicates;
    bool m_asksToSave = true;
    bool m_keepsPlayers = true;
    bool m_playersFollowFilter = true;
    std::unique_ptr<GameKeyIndex> m_duplicateIndex;
    int m_updateCount = 0;
    bool m_matchFilteredOnly = false;
};
