// A tab's games: following the file notices, duplicate checking, rebuilding, and deleting and
// saving the selected games.
#include "library/GameGroup.h"

#include <algorithm>
#include <unordered_map>

#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/LibrarySearch.h"
#include "library/Progress.h"
#include "records/Property.h"

namespace {

// The name a duplicate mark shows: GN, else the file name, with reserved characters and
// blanks made '_'.
WideString DuplicateName(Node root)
{
    WideString name;
    // The game's own name is preferred; a missing or blank one falls back to the file name.
    if (!root.GetRootFieldText(Prop::GN, name) || name.IsBlank())
        root.GetPropText(Prop::FileName, name);
    name.ReplaceReservedChars();
    name.Replace(u' ', u'_');
    return name;
}

} // namespace

// Registers this object with the file group and gives the games array an order that follows the
// rows of the file list. The players array uses the file array's text pool, so m_fileArray has to
// be initialised before m_players. The games array holds a pointer to m_fileOrder, which must stay
// valid while it is used.
GameGroup::GameGroup(FileGroup& fileGroup)
    : m_fileArray(fileGroup.Files()), m_fileGroup(fileGroup), m_fileOrder(fileGroup), m_games(false),
      m_players(m_fileArray.TextPool())
{
    fileGroup.m_gameGroup = this;
    m_games.SetGameOrder(&m_fileOrder);
}

void GameGroup::FileOrder::Places(const std::vector<Node>& roots, std::vector<uint64_t>& places) const
{
    // A map built in one pass over the file list replaces a search for each root.
    std::unordered_map<NodeHandle, uint64_t> placeOf;
    placeOf.reserve(roots.size());
    // The row goes into the upper 32 bits and the position in the file into the lower ones, so
    // sorting by place sorts by file first. Row 2, game 5 becomes 0x200000005.
    for (int row = 0; row < m_files.Count(); ++row)
        if (const FileInfo* file = m_files.FileAt(row))
            for (size_t game = 0; game < file->games.size(); ++game)
                placeOf.emplace(file->games[game].Handle(), uint64_t(row) << 32 | game);
    places.resize(roots.size());
    for (size_t i = 0; i < roots.size(); ++i)
    {
        // The places match the roots index by index; a game found in no listed file gets
        // UnknownPlace.
        const auto found = placeOf.find(roots[i].Handle());
        places[i] = found == placeOf.end() ? UnknownPlace : found->second;
    }
}

GameGroup::~GameGroup()
{
    // The files are left in the destructor body, while the games and players arrays still exist.
    m_fileGroup.LeaveAll();
    m_duplicateIndex.reset();
}

void GameGroup::SetDuplicateMode(int mode, FileProgressDialog* progress)
{
    // A new mode changes which games are held or marked, so the whole array is rebuilt; setting
    // the same mode again costs nothing.
    if (mode == m_duplicateMode)
        return;
    m_duplicateMode = mode;
    ApplyGameFilter(progress);
}

bool GameGroup::CountsPlayersOf(Node root) const
{
    // Players are counted per game: for each game, or only for those that pass the current filter.
    // Additions and removals both ask here, so the answer must be the same for both or the counts
    // drift.
    if (!m_keepsPlayers)
        return false;
    return !m_playersFollowFilter || !m_games.Filter() || m_games.Filter()->Passes(root);
}

void GameGroup::UpdatePlayers(Node root, bool remove, bool notify)
{
    if (CountsPlayersOf(root))
        m_players.UpdateGame(root, remove, notify);
}

void GameGroup::SetPlayersFollowFilter(bool flag)
{
    if (!m_keepsPlayers)
        return;
    // Recounts from nothing, as the counts do not tell which games they came from. Shown games
    // occupy the entries below ShownCount, so the index alone tells whether a game passes. Players
    // are counted quietly and announced once at the end.
    m_playersFollowFilter = flag;
    m_players.Clear(false);
    for (int i = 0; i < m_games.Count(); ++i)
        if (Node entry = m_games.At(i); entry && (!flag || i < m_games.ShownCount()))
            m_players.UpdateGame(entry.Root(), false, false);
    m_players.NotifyAll();
    m_players.Refresh();
}

Node GameGroup::AddNewGame(const GameSettings& settings, int& fileIndex)
{
    Node root = m_fileGroup.NewGameFile(settings, fileIndex);
    // A failed creation is reported by a null node together with the index -1.
    if (!root)
        fileIndex = -1;
    return root;
}

void GameGroup::ClearGames()
{
    // The duplicate index must go together with the games: a rebuild adds the same roots again,
    // and a kept index would report each as a duplicate of itself.
    m_games.Clear();
    m_players.Clear(true);
    m_duplicateIndex.reset();
    m_rememberedNode = Node();
}

void GameGroup::AddFoundNode(Node node, uint32_t word0, uint32_t word1)
{
    m_games.AddGameWithMatch(node, word0, word1);
    UpdatePlayers(node.Root(), false, true);
}

namespace {

// Word 0 of the library block holds the frame in its low bits; words 1-12 the area.
constexpr uint32_t FrameBits = 0x7FFFFF;

} // namespace

void GameGroup::SetMatchFrame(uint32_t frame, const PointSet& area)
{
    // Replaces the low 23 bits and keeps the upper 9, which do not belong to the frame. The area
    // words are shifted by one because word 0 is taken; MatchShownArea reads them back with the
    // same shift.
    m_games.SetLibraryWord(0, (m_games.LibraryWord(0) & ~FrameBits) | (frame & FrameBits));
    for (int i = 0; i < PointSet::WORDS; ++i)
        m_games.SetLibraryWord(i + 1, area.Word(i));
}

uint32_t GameGroup::MatchFrame() const
{
    return m_games.LibraryWord(0) & FrameBits;
}

PointSet GameGroup::MatchShownArea() const
{
    PointSet area;
    for (int i = 0; i < PointSet::WORDS; ++i)
        area.Word(i) = m_games.LibraryWord(i + 1);
    return area;
}

void GameGroup::FilesOfSelectedGames(std::vector<int>& fileIndexes)
{
    fileIndexes.clear();
    // Only shown games count as selected here. Each file is listed once, in the order of its first
    // selected game: games from files 3, 1 and 3 give 3, 1.
    for (int i = 0; i < m_games.ShownCount(); ++i)
        if (m_games.IsGameSelected(i))
        {
            int fi = m_fileArray.IndexOfGame(m_games.At(i));
            if (std::find(fileIndexes.begin(), fileIndexes.end(), fi) == fileIndexes.end())
                fileIndexes.push_back(fi);
        }
}

bool GameGroup::SaveSelectedGames(const WideString& path, int format, FileProgressDialog* progress)
{
    // The games are written in the order in which the tab shows them, and games hidden by the
    // filter are left out.
    std::vector<Node> roots;
    for (int i = 0; i < m_games.ShownCount(); ++i)
        if (m_games.IsGameSelected(i))
            roots.push_back(m_games.At(i).Root());
    return m_fileArray.SaveGamesAs(path, roots, format, false, progress);
}

void GameGroup::DeleteGames(const std::vector<int>& entries)
{
    // Roots are gathered before anything is deleted, because deletions shift the entry numbers.
    // Entries without a node are skipped.
    std::vector<Node> roots;
    for (int entry : entries)
        if (Node node = m_games.At(entry))
            roots.push_back(node.Root());
    // A few games are deleted one by one through their files. From BulkDeleteCount on, the file
    // lists are rebuilt in one go and each observer refreshes once instead of once per game.
    if (static_cast<int>(roots.size()) < FileArray::BulkDeleteCount)
    {
        for (Node root : roots)
            if (FileInfo* file = m_fileArray.At(m_fileArray.IndexOfGame(root)))
                file->DeleteGames({root});
    }
    else
    {
        std::vector<FileInfo*> files;
        // The marks are cleared on all files first, as an earlier use may have left them set.
        // Afterwards a mark means that the file loses games, which the loop over the array below
        // uses again.
        for (int i = 0; i < m_fileArray.Count(); ++i)
            if (FileInfo* file = m_fileArray.At(i))
                file->visitMark = false;
        for (Node root : roots)
            if (FileInfo* file = m_fileArray.At(m_fileArray.IndexOfGame(root)); file && !file->visitMark)
            {
                file->visitMark = true;
                files.push_back(file);
            }
        // Other tabs that show these files hold entries for the same trees and have to rebuild.
        // Each is collected once, even if it watches several of the files.
        std::vector<FileInfoObserver*> others;
        for (FileInfo* file : files)
            for (FileInfoObserver* observer : file->observers)
                if (observer != this && std::find(others.begin(), others.end(), observer) == others.end())
                    others.push_back(observer);
        for (FileInfo* file : files)
            file->SetModified(true);
        std::vector<int> doomed;
        for (int entry : entries)
            if (m_games.IsValidIndex(entry))
                doomed.push_back(entry);
        // The entries may come in a different order or repeat; the array gets each one once, in
        // ascending order.
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        std::vector<bool> deleted(m_games.Count(), false);
        for (int entry : doomed)
            deleted[entry] = true;
        // The games array frees the trees; each file keeps its other games in the array's
        // order, then the games the array does not hold (discarded duplicates and the like).
        for (FileInfo* file : files)
            file->scratchGames.clear();
        // Collecting the survivors must happen before the trees are freed, because finding a
        // game's file needs its node.
        for (int i = 0; i < m_games.Count(); ++i)
            if (!deleted[i])
                if (Node entry = m_games.At(i))
                    if (FileInfo* file = m_fileArray.At(m_fileArray.IndexOfGame(entry)); file && file->visitMark)
                        file->scratchGames.push_back(entry.Root());
        std::vector<NodeHandle> deletedRoots;
        for (Node root : roots)
            deletedRoots.push_back(root.Handle());
        for (FileInfo* file : files)
        {
            // Say a file holds a, b and c, the array holds c and a in that order, and c is
            // deleted: a is kept from the array, then b is added here because it is neither held
            // nor deleted.
            for (Node game : file->games)
            {
                bool held = std::find(file->scratchGames.begin(), file->scratchGames.end(), game) != file->scratchGames.end();
                bool gone = std::find(deletedRoots.begin(), deletedRoots.end(), game.Handle()) != deletedRoots.end();
                if (!held && !gone)
                    file->scratchGames.push_back(game);
            }
        }
        m_games.DeleteGames(doomed, false, true);
        // The new lists are swapped in before the filters below run, since those read file->games
        // and must not meet freed roots.
        for (FileInfo* file : files)
        {
            file->games.swap(file->scratchGames);
            file->scratchGames.clear();
        }
        // Rebuilding also renews the players and the duplicate index, so neither is adjusted game
        // by game above.
        ApplyGameFilter(nullptr);
        for (FileInfoObserver* observer : others)
            observer->ApplyGameFilter(nullptr);
    }
    // Files left without games leave the list unless they are pinned or not loaded yet. Going
    // backwards keeps the row numbers still to come valid when a row is removed.
    for (int row = m_fileGroup.Count() - 1; row >= 0; --row)
    {
        FileInfo* file = m_fileGroup.FileAt(row);
        if (file && file->loaded && file->games.empty() && !file->pinned)
        {
            // The index is read before the row goes, because RemoveObserver still needs it
            // afterwards.
            int index = file->index;
            m_fileGroup.RemoveRow(row);
            m_fileArray.RemoveObserver(index, this);
        }
    }
}

void GameGroup::SetUpDuplicateIndex()
{
    // An index that exists is kept, so games of a file added later are compared with those added
    // before. In KeepDuplicates mode there is none, and AddGames does not use it.
    if (m_duplicateMode == KeepDuplicates)
        m_duplicateIndex.reset();
    else if (!m_duplicateIndex)
        m_duplicateIndex = std::make_unique<GameKeyIndex>();
}

void GameGroup::TakeFileGames(FileInfo& file, FileProgressDialog* progress)
{
    int n = static_cast<int>(file.games.size());
    WideString remembered;
    // The message changes only for 100 games or more; smaller files would just make it flicker.
    bool restore = progress && n >= 100;
    if (restore)
    {
        remembered = progress->GetText();
        progress->SetText(WideString(3030));
        progress->ResetCancel();
        // ResetCounters clears the total too, so the larger of total and done is saved first and
        // put back.
        int total = std::max(progress->gamesTotal, progress->gamesDone);
        progress->ResetCounters();
        progress->gamesTotal = total;
    }
    SetUpDuplicateIndex();
    AddGames(file.games, progress);
    if (restore)
        progress->SetText(remembered);
}

void GameGroup::AddGames(const std::vector<Node>& roots, FileProgressDialog* progress)
{
    // Without a duplicate check the games are appended in one step.
    if (m_duplicateMode == KeepDuplicates)
    {
        if (progress && !roots.empty())
            progress->SetText(WideString(3221));
        m_games.AppendGames(roots);
        AddPlayersOf(roots);
        return;
    }
    SetUpDuplicateIndex();
    std::vector<Node> collected;
    bool checking = true;
    // The tag number is looked up on the first call only. If it is 0, duplicates are still counted
    // but not marked.
    static const int dupTag = FindDynamicProperty(WideString(u"Dup:"));
    for (Node root : roots)
    {
        // 19 is the board size assumed when the root does not give one.
        int size = 19;
        root.QueryIntProp(Prop::SZ, size);
        if (size >= 20)
        {
            // Such games cannot be summarised: they are shown unchecked rather than hidden.
            collected.push_back(root);
            continue;
        }
        if (checking)
        {
            Node existing;
            // The search must come before AddGame, or the game would find itself.
            if (m_duplicateIndex->FindGame(root, existing))
            {
                if (progress)
                    ++progress->duplicates;
                // A discarded game goes into neither the index nor the array, but it remains in
                // its file's own list.
                if (m_duplicateMode == DiscardDuplicates)
                    continue;
                if (dupTag != 0)
                {
                    // Each of the two games is marked with the other's name, so the pair can be
                    // found from either side.
                    root.SetRootTag(dupTag, DuplicateName(existing));
                    existing.SetRootTag(dupTag, DuplicateName(root));
                }
            }
            m_duplicateIndex->AddGame(root);
        }
        collected.push_back(root);
        if (progress)
        {
            ++progress->gamesDone;
            progress->Update();
            // Cancel is polled once every 256 games. It stops only the checking: the remaining
            // games are still added, since leaving them out would hide them from the tab.
            if (progress->gamesDone % 256 == 0 && progress->PollCancel())
                checking = false;
        }
    }
    m_games.AppendGames(collected);
    AddPlayersOf(collected);
}

void GameGroup::AddPlayersOf(const std::vector<Node>& roots)
{
    if (!m_keepsPlayers || roots.empty())
        return;
    // Counted quietly and sorted once: a player put in its sorted place at each new name
    // would cost a pass over the list per name.
    for (Node root : roots)
        UpdatePlayers(root, false, false);
    m_players.Refresh();
    m_players.NotifyAll();
}

void GameGroup::RedrawFile(const FileInfo& file)
{
    // The file may have no row in this tab's list; then there is nothing to redraw.
    int row = m_fileGroup.List().RowOf(file.index);
    if (row >= 0)
        m_fileGroup.List().RedrawRow(row);
}

void GameGroup::RedrawFileOf(Node root)
{
    if (FileInfo* file = m_fileArray.At(m_fileArray.IndexOfGame(root)))
        RedrawFile(*file);
}

void GameGroup::ForgetRememberedIn(Node root)
{
    // Must run before the tree is freed, because the remembered node is followed up to its root.
    if (m_rememberedNode && m_rememberedNode.Root() == root)
        m_rememberedNode = Node();
}

void GameGroup::OnModifiedChanged(FileInfo& file, bool)
{
    RedrawFile(file);
}

void GameGroup::OnEnabledChanged(FileInfo& file, bool enabled, FileProgressDialog* progress)
{
    RedrawFile(file);
    // Switching a file off normally removes just its own entries. When duplicates are discarded, a
    // game of another file may have been left out in favour of one in this file and has to come
    // back, which only a full rebuild achieves.
    if (enabled)
        TakeFileGames(file, progress);
    else if (m_duplicateMode == DiscardDuplicates)
        ApplyGameFilter(progress);
    else
        OnFileClosing(file);
}

void GameGroup::OnFileSaved(FileInfo& file)
{
    RedrawFile(file);
}

void GameGroup::OnFileReady(FileInfo& file, FileProgressDialog* progress)
{
    TakeFileGames(file, progress);
}

void GameGroup::OnFileClosing(FileInfo& file)
{
    for (Node root : file.games)
        ForgetRememberedIn(root);
    // During an update the entries are not removed one by one, as OnEndUpdate rebuilds the array.
    // References to nodes of the closing file are still reset here.
    if (IsUpdating())
    {
        for (Node root : file.games)
            m_games.ResetNodesBelow(root);
        return;
    }
    // The index may refer to games that are about to go.
    m_duplicateIndex.reset();
    std::vector<int> entries;
    // A small file is looked up game by game; for a large one, a single pass over the array avoids
    // a search per game.
    if (static_cast<int>(file.games.size()) < FileArray::BulkDeleteCount)
    {
        for (Node root : file.games)
            if (int i = m_games.FindGame(root, true, -1); i >= 0)
                entries.push_back(i);
    }
    else
        for (int i = 0; i < m_games.Count(); ++i)
            if (Node entry = m_games.At(i); entry && m_fileArray.IndexOfGame(entry) == file.index)
                entries.push_back(i);
    // Players are taken off while the entry numbers and roots are still valid; deleting the
    // entries first would shift them.
    for (int i : entries)
        UpdatePlayers(m_games.At(i).Root(), true, true);
    m_games.DeleteGames(entries, false, false);
}

bool GameGroup::IsGameSelected(int gameIndex)
{
    return m_games.IsGameSelected(gameIndex);
}

void GameGroup::OnMoveAdded(Node node, int arg)
{
    m_games.NotifyNodeAdded(node, arg);
}

void GameGroup::OnGameInfoChanged(int number, Node node)
{
    m_games.NotifyGameInfoChanged(node, number);
}

void GameGroup::OnNodeReset(Node node, int arg)
{
    m_games.NotifyNodeReset(node, arg);
}

void GameGroup::OnGameRemoved(Node root)
{
    m_duplicateIndex.reset();
    ForgetRememberedIn(root);
    // A game that the array does not hold, such as a discarded duplicate, was not counted among
    // the players either, so its players are left alone.
    int entry = m_games.FindGame(root, true, -1);
    if (entry >= 0)
    {
        UpdatePlayers(root, true, true);
        m_games.DeleteGames({entry}, false, false);
    }
    RedrawFileOf(root);
}

void GameGroup::OnGameAdded(Node root)
{
    // A single new game is appended without the duplicate check that AddGames makes.
    m_games.AddGame(root);
    UpdatePlayers(root, false, true);
    RedrawFileOf(root);
}

void GameGroup::OnGamesDeleted(const std::vector<Node>& roots)
{
    m_duplicateIndex.reset();
    // Entry numbers are collected first and deleted together, so each lookup sees the same
    // unshifted array. Players are updated quietly and announced once, and each file is redrawn
    // once.
    std::vector<int> entries;
    std::vector<FileInfo*> files;
    for (Node root : roots)
    {
        ForgetRememberedIn(root);
        int entry = m_games.FindGame(root, true, -1);
        if (entry < 0)
            continue;
        UpdatePlayers(root, true, false);
        entries.push_back(entry);
        FileInfo* file = m_fileArray.At(m_fileArray.IndexOfGame(root));
        if (file && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    m_games.DeleteGames(entries, false, false);
    m_players.NotifyAll();
    m_players.Sort();
    for (FileInfo* file : files)
        RedrawFile(*file);
}

void GameGroup::OnGamesAdded(const std::vector<Node>& roots)
{
    for (Node root : roots)
        OnGameAdded(root);
}

void GameGroup::OnNodeDeleting(Node node)
{
    // The deleted node's parent survives, so the remembered position moves up to it instead of
    // being lost.
    if (m_rememberedNode && m_rememberedNode.IsAtOrBelow(node))
        m_rememberedNode = node.Parent();
    m_games.ResetNodesBelow(node);
}

void GameGroup::OnNodeChanging(Node node)
{
    // First half of a pair with OnNodeChanged: the players are taken off under the old values here
    // and counted again under the new ones there. If a player's name changes, the old name loses a
    // game and the new one gains it.
    if (node.IsRoot() && m_games.FindGame(node, true, -1) >= 0)
        UpdatePlayers(node, true, true);
}

void GameGroup::OnNodeChanged(Node node)
{
    // Each changed node is reported to the array; only a root can alter the game's row and its
    // players.
    m_games.NotifyNodeChanged(node);
    if (!node.IsRoot())
        return;
    int entry = m_games.FindGame(node, true, -1);
    if (entry < 0)
        return;
    m_games.NotifyGameChanged(entry);
    UpdatePlayers(node, false, true);
}

void GameGroup::OnCommandDone(Node node)
{
    int entry = m_games.FindGame(node, true, -1);
    if (entry >= 0)
        m_games.NotifyGameChanged(entry);
}

void GameGroup::OnAllGamesChanged()
{
    m_games.NotifyGamesChanged();
}

void GameGroup::ApplyGameFilter(FileProgressDialog* progress)
{
    m_fileGroup.List().RedrawAll();
    // Clearing also drops the duplicate index, so SetUpDuplicateIndex starts an empty one that all
    // enabled files then share.
    ClearGames();
    SetUpDuplicateIndex();
    int total = 0;
    // The total is counted before the first game is added, so the progress shows one run over all
    // files. It is set after ResetCounters, which would clear it.
    for (int row = 0; row < m_fileGroup.Count(); ++row)
        if (FileInfo* file = m_fileGroup.FileAt(row); file && file->enabled)
            total += static_cast<int>(file->games.size());
    if (progress)
    {
        progress->SetText(WideString(3030));
        progress->ResetCancel();
        progress->ResetCounters();
        progress->gamesTotal = total;
    }
    // Updates stay suspended while the files are appended, so filtering and sorting run once in
    // ApplyFilterAndSort at the end instead of after each file.
    m_games.SetUpdatesSuspended(true);
    for (int row = 0; row < m_fileGroup.Count(); ++row)
        if (FileInfo* file = m_fileGroup.FileAt(row); file && file->enabled)
            AddGames(file->games, progress);
    m_games.SetUpdatesSuspended(false);
    m_players.NotifyAll();
    m_players.Refresh();
    m_games.ApplyFilterAndSort();
}

void GameGroup::OnBeginUpdate(FileProgressDialog*)
{
    // The array is empty while files change; OnEndUpdate fills it again from the files that are
    // enabled then.
    ClearGames();
}

void GameGroup::OnEndUpdate(FileProgressDialog* progress)
{
    ApplyGameFilter(progress);
}

bool GameGroup::ChangeUpdateCount(int delta)
{
    // True only when the change switches updating on or off. With nested updates, just the
    // outermost begin and end report it, so a caller can tell when to clear and when to rebuild.
    bool before = IsUpdating();
    m_updateCount += delta;
    return before != IsUpdating();
}
