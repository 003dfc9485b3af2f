// A tab's files: the file list and its rows, opening, closing, saving and merging files,
// naming games, locators and the "file" elements of the settings file.
#include "library/FileGroup.h"

#include <algorithm>

#include "foundation/Options.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "library/DateCounter.h"
#include "library/FileArray.h"
#include "library/GameGroup.h"
#include "library/Progress.h"

namespace {

// The name cut before its last '.'.
WideString WithoutExtension(const WideString& name)
{
    // Cuts at the last dot only, so "a.b.sgf" gives "a.b". SubString takes an inclusive end, hence
    // dot - 1. With the dot at position 0 neither branch runs and the base stays empty, so ".sgf"
    // yields no name at all.
    int dot = name.ReverseFind(u'.');
    WideString base;
    if (dot > 0)
        name.SubString(0, dot - 1, base);
    else if (dot < 0)
        base = name;
    return base;
}

// The stored prefix counts only while its option is on; otherwise names get an empty prefix.
WideString NamePrefix()
{
    return GetOption(Opt::OpenFolderAddPrefix) ? GetStringOption(Opt::OpenFolderPrefix) : WideString();
}

// Bijective base 26 with 'a' as 1: 1 "a", 26 "z", 27 "aa".
WideString CountLetters(int n)
{
    // Digits come out lowest first and are turned round at the end. For 28: n becomes 27, 27 % 26
    // = 1 gives 'b', n becomes 1, then 0, which gives 'a'; "ba" reversed is "ab". Zero or less
    // gives an empty text.
    WideString reversed;
    while (n > 0)
    {
        // The decrement before the division makes the digits run from 1 to 26 instead of 0 to 25;
        // without it 26 would come out as "ba" rather than "z".
        --n;
        reversed += char16_t(u'a' + n % 26);
        n /= 26;
    }
    WideString letters;
    for (int i = reversed.Length() - 1; i >= 0; --i)
        letters += reversed[i];
    return letters;
}

// A GN field holding only blanks counts as no name, so such a game can still be given one.
bool HasName(Node root)
{
    WideString name;
    return root.GetRootFieldText(Prop::GN, name) && !name.IsBlank();
}

// True only when the root's date can be normalized and the result is not empty; callers may then
// use it as a counting key.
bool GameDate(Node root, WideString& date)
{
    return root.NormalizeDate(date) && !date.IsEmpty();
}

} // namespace

// ---- FileIndexList

int FileIndexList::RowOf(int fileIndex) const
{
    auto it = std::find(m_indexes.begin(), m_indexes.end(), fileIndex);
    return it == m_indexes.end() ? -1 : static_cast<int>(it - m_indexes.begin());
}

// Does not look for duplicates: callers that must not list a file twice ask RowOf first.
void FileIndexList::Append(int fileIndex, bool notify)
{
    // Grows by doubling, but by at least 1000 slots: 0 becomes 1000, 1000 becomes 2000. This keeps
    // long lists from reallocating often while they are filled.
    if (m_indexes.size() == m_indexes.capacity())
        m_indexes.reserve(std::max(m_indexes.capacity() * 2, m_indexes.capacity() + 1000));
    m_indexes.push_back(fileIndex);
    if (!notify)
        return;
    // The new count goes out before the row notice, so that an observer already knows the row when
    // it is told to redraw it.
    int count = Count();
    Tell([count](FileArrayObserver* o) {
        o->OnCountChanged(count);
        o->OnFileChanged(count - 1);
    });
}

// Constant time, but the order is not kept: the last row moves into the gap. From 4, 7, 9,
// removing row 0 leaves 9, 7. Row numbers held across this call may therefore mean another file.
void FileIndexList::RemoveAt(int row, bool notify)
{
    if (row < 0 || row >= Count())
        return;
    m_indexes[row] = m_indexes.back();
    m_indexes.pop_back();
    if (!notify)
        return;
    // Rows from the gap to the end are reported as changed. When the last row was removed, the
    // range is empty, because row is then one more than count - 1.
    int count = Count();
    Tell([count, row](FileArrayObserver* o) {
        o->OnCountChanged(count);
        o->OnFilesChanged(row, count - 1);
    });
}

bool FileIndexList::Remove(int fileIndex, bool notify)
{
    int row = RowOf(fileIndex);
    if (row < 0)
        return false;
    RemoveAt(row, notify);
    return true;
}

// Unlike RemoveAt, this keeps the order of the other rows. Either row out of range refuses the
// move, including the -1 that RowOf gives for a file not listed.
bool FileIndexList::Move(int row, int newRow)
{
    if (row < 0 || row >= Count() || newRow < 0 || newRow >= Count())
        return false;
    // The rotation shifts the rows between the two positions by one. With A B C D, moving row 0 to
    // 2 gives B C A D, and moving row 3 to 1 gives A D B C. Equal rows change nothing but are
    // still redrawn.
    const auto from = m_indexes.begin() + row;
    const auto to = m_indexes.begin() + newRow;
    if (row < newRow)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    RedrawRows(std::min(row, newRow), std::max(row, newRow));
    return true;
}

void FileIndexList::RedrawRow(int row)
{
    Tell([row](FileArrayObserver* o) { o->OnFileChanged(row); });
}

void FileIndexList::RedrawRows(int first, int last)
{
    Tell([first, last](FileArrayObserver* o) { o->OnFilesChanged(first, last); });
}

void FileIndexList::RedrawAll()
{
    int count = Count();
    Tell([count](FileArrayObserver* o) {
        o->OnCountChanged(count);
        o->OnFilesChanged(0, count - 1);
    });
}

// Leaving the list here keeps it from holding a pointer to a destroyed observer.
FileArrayObserver::~FileArrayObserver()
{
    Detach();
}

// An observer watches one list at a time, so it leaves the old one first. It is then brought up to
// date at once with the count and all rows, without waiting for the next change. A null list only
// detaches.
void FileArrayObserver::Attach(FileIndexList* list)
{
    Detach();
    m_observed = list;
    if (!list)
        return;
    auto& observers = list->Observers();
    if (std::find(observers.begin(), observers.end(), this) == observers.end())
        observers.push_back(this);
    OnCountChanged(list->Count());
    OnFilesChanged(0, list->Count() - 1);
}

// May be called repeatedly, as the pointer is cleared. While attached, the list must still exist,
// because its observer vector is edited here.
void FileArrayObserver::Detach()
{
    if (!m_observed)
        return;
    auto& observers = m_observed->Observers();
    observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
    m_observed = nullptr;
}

// ---- FileGroup

FileGroup::FileGroup(FileArray& fileArray) : m_fileArray(fileArray) {}

FileGroup::~FileGroup() = default;

// Null for a row out of range and also for a listed index whose entry no longer exists, so callers
// check the result.
FileInfo* FileGroup::FileAt(int row) const
{
    return row >= 0 && row < m_files.Count() ? m_fileArray.At(m_files.At(row)) : nullptr;
}

// Gives up the game group's hold on each file, which destroys entries that no other observer
// holds. The rows stay, but with the group pointer null the later methods no longer register or
// release anything for it. Clear, in contrast, keeps the group and empties the rows.
void FileGroup::LeaveAll()
{
    if (m_gameGroup)
        for (int row = 0; row < m_files.Count(); ++row)
            m_fileArray.RemoveObserver(m_files.At(row), m_gameGroup);
    m_gameGroup = nullptr;
}

void FileGroup::Clear()
{
    if (m_gameGroup)
        for (int row = 0; row < m_files.Count(); ++row)
            m_fileArray.RemoveObserver(m_files.At(row), m_gameGroup);
    m_files.Clear();
    m_files.RedrawAll();
    // Resetting both flags lets LoadFiles run again for the next set of files.
    m_loading = false;
    m_loaded = false;
}

// The row is appended before the group joins, because a file that is already loaded is ready for
// its observer at once and the row should then exist.
void FileGroup::AddFile(int fileIndex, FileProgressDialog* progress, bool notify)
{
    m_files.Append(fileIndex, notify);
    if (m_gameGroup)
        m_fileArray.AddObserverToFile(fileIndex, m_gameGroup, progress);
}

// Returns the entry's index, or -1 when the file is already open and pinned or cannot be read. A
// file already listed in this tab is returned as it is, without a second row. Reading comes before
// AddFile, so an unreadable file does not get a row.
int FileGroup::OpenFile(const WideString& path, bool reuse, FileProgressDialog* progress, bool notify)
{
    bool wasOpen = false;
    int index = m_fileArray.OpenFile(path, reuse, wasOpen);
    FileInfo* file = m_fileArray.At(index);
    if (wasOpen && file->pinned)
        return -1;
    if (m_files.RowOf(index) >= 0)
        return index;
    m_fileArray.LoadFile(index, progress, true);
    if (file->readFailed)
    {
        // An entry that could not be read is not kept unless another tab holds it.
        m_fileArray.DropIfUnobserved(index);
        return -1;
    }
    // Naming comes before the group joins in AddFile, so the group meets the games with their
    // names in place.
    NameGames(index, file->GetFileName(), false);
    AddFile(index, progress, notify);
    return index;
}

// Adds to the given file if this tab lists it; otherwise makes a new entry with an empty path,
// which SaveAll passes over until it has a name. Returns the index used.
int FileGroup::NewFile(const std::vector<Node>& roots, int fileIndex, FileProgressDialog* progress)
{
    if (fileIndex >= 0 && m_files.RowOf(fileIndex) >= 0)
    {
        m_fileArray.AddGamesToFile(fileIndex, roots);
        return fileIndex;
    }
    int index = m_fileArray.AddFile(WideString(), true);
    AddFile(index, progress, true);
    // The games are added after the group has joined, since AddGames tells only the observers
    // present at that moment.
    m_fileArray.AddGamesToFile(index, roots);
    return index;
}

// fileIndex goes in as the wanted file (-1 for a new one) and comes back as the file used. When no
// root can be made, a null node is returned and fileIndex is unchanged.
Node FileGroup::NewGameFile(const GameSettings& settings, int& fileIndex)
{
    Node root = Node::NewRoot();
    if (!root)
        return root;
    // The settings are written while the root belongs to no file, so the observers first see a
    // finished game.
    root.ApplyGameSettings(settings);
    fileIndex = NewFile({root}, fileIndex, nullptr);
    return root;
}

void FileGroup::AddGamesToFile(const std::vector<Node>& roots, int fileIndex)
{
    m_fileArray.AddGamesToFile(fileIndex, roots);
}

// The flag lives in the shared entry, so it applies to every tab that holds the file. Enabling
// also has the file loaded, as its games may not have been read yet.
void FileGroup::SetFileEnabled(int row, bool flag, FileProgressDialog* progress)
{
    FileInfo* file = FileAt(row);
    if (!file)
        return;
    file->SetEnabled(flag, progress);
    if (flag)
        m_fileArray.LoadFile(file->index, progress, true);
}

bool FileGroup::IsFileEnabled(int row) const
{
    FileInfo* file = FileAt(row);
    return file && file->enabled;
}

// Sends no list notice while the game group is in a batch update.
void FileGroup::RemoveRow(int row)
{
    bool updating = m_gameGroup && m_gameGroup->IsUpdating();
    m_files.RemoveAt(row, !updating);
}

// False, with nothing changed, for an unknown or pinned file or one this tab does not list.
bool FileGroup::CloseFile(int fileIndex)
{
    FileInfo* file = m_fileArray.At(fileIndex);
    int row = m_files.RowOf(fileIndex);
    if (!file || file->pinned || row < 0)
        return false;
    // The row goes first: when the group is the last observer, leaving destroys the entry, and the
    // row would then point at nothing.
    RemoveRow(row);
    if (m_gameGroup)
        m_fileArray.CloseFile(fileIndex, m_gameGroup);
    return true;
}

bool FileGroup::ReloadFile(int fileIndex, FileProgressDialog* progress)
{
    return m_gameGroup && m_fileArray.ReloadFile(fileIndex, m_gameGroup, progress);
}

// Moves one file's games into another and closes the source. Source and target must differ, or the
// file would be closed together with the games just added to it.
bool FileGroup::AddFileGamesTo(int sourceIndex, int targetIndex)
{
    if (!m_fileArray.At(sourceIndex) || !m_fileArray.At(targetIndex) || sourceIndex == targetIndex)
        return false;
    std::vector<Node> roots;
    if (m_gameGroup)
        m_gameGroup->OnFileClosing(*m_fileArray.At(sourceIndex));
    // The group has been told of the closing while the games were still in the source. TakeGames
    // moves them when the group is the only observer and copies them otherwise, so other tabs keep
    // theirs.
    m_fileArray.TakeGames(sourceIndex, m_gameGroup, roots);
    m_fileArray.AddGamesToFile(targetIndex, roots);
    CloseFile(sourceIndex);
    return true;
}

// A file not listed gives row -1, which Move refuses.
bool FileGroup::MoveFile(int fileIndex, int newRow)
{
    return m_files.Move(m_files.RowOf(fileIndex), newRow);
}

// Goes on after a failure, so one bad file does not keep the others from being written; the result
// is true only if no file failed or was left out for a cancelled read.
bool FileGroup::SaveAll(FileProgressDialog* progress)
{
    // Totals for the whole tab are set before the first write, so that the progress display has
    // its full range from the start.
    if (progress)
    {
        progress->filesTotal = m_files.Count();
        progress->gamesTotal = 0;
        for (int row = 0; row < m_files.Count(); ++row)
            if (FileInfo* file = FileAt(row))
                progress->gamesTotal += static_cast<int>(file->games.size());
    }
    bool all = true;
    int gamesBefore = 0;
    for (int row = 0; row < m_files.Count(); ++row)
    {
        FileInfo* file = FileAt(row);
        // A file without a name has nowhere to go: the user interface names it first.
        if (!file || file->path.IsEmpty())
            continue;
        // A cancelled read may have left only part of the games in memory; writing them would lose
        // the rest on disk. The file is left alone and the result becomes false.
        if (file->readCancelled)
        {
            all = false;
            continue;
        }
        // Kept because Save puts its own count into gamesTotal; it is restored after each file,
        // written or not.
        int total = progress ? progress->gamesTotal : 0;
        if (!file->Save(progress))
        {
            all = false;
            if (progress)
                progress->gamesTotal = total;
            continue;
        }
        // With files of 3 and 5 games, gamesTotal goes back to 8 after each, and gamesDone is 3,
        // then 8.
        if (progress)
        {
            // Save counts the file's own games; the dialog keeps counting the whole group.
            gamesBefore += static_cast<int>(file->games.size());
            progress->gamesTotal = total;
            progress->gamesDone = gamesBefore;
            ++progress->filesDone;
            progress->Update();
        }
    }
    return all;
}

bool FileGroup::SaveFileAs(const WideString& path, int fileIndex, int format, bool collection,
                           FileProgressDialog* progress)
{
    FileInfo* file = m_fileArray.At(fileIndex);
    if (!file)
        return false;
    // Another open entry with this path would leave two entries writing the same file, so it is
    // refused with message 562. Saving a file under its own path passes.
    int other = m_fileArray.FindFile(path);
    if (other >= 0 && other != fileIndex)
    {
        if (progress)
            progress->ShowMessageParam(562, path, ProgressDialog::ErrorIcon);
        return false;
    }
    // Writing depends on these three fields, so they must be set before the write; the old values
    // are kept to undo that on failure.
    const int oldFormat = file->fileFormat;
    const bool oldCollection = file->isCollection;
    const bool oldCompressed = file->compressed;
    file->fileFormat = format;
    // One flag drives both fields: a collection is written compressed, and any other file plain.
    file->isCollection = collection;
    file->compressed = collection;
    if (m_fileArray.SaveFileAs(fileIndex, path, progress))
        return true;
    // Not written: the file stays what it was.
    file->fileFormat = oldFormat;
    file->isCollection = oldCollection;
    file->compressed = oldCompressed;
    return false;
}

// Gathers the games in row order, those of disabled files included. Files not yet read add
// nothing, as their game lists are empty. The games remain with their files and no new row
// appears.
bool FileGroup::SaveTabAs(const WideString& path, int format, bool compressed, FileProgressDialog* progress)
{
    std::vector<Node> roots;
    for (int row = 0; row < m_files.Count(); ++row)
        if (FileInfo* file = FileAt(row))
            roots.insert(roots.end(), file->games.begin(), file->games.end());
    return m_fileArray.SaveGamesAs(path, roots, format, compressed, progress);
}

// Gathers the games of the given files into one new file, lists it and writes it. The sources
// leave this tab; indexes without an entry are skipped. A false result means only that writing
// failed: the merged file is then still open in the tab with its games.
bool FileGroup::MergeFiles(const WideString& path, const std::vector<int>& fileIndexes, bool collection,
                           FileProgressDialog* progress)
{
    BatchGuard batch(m_gameGroup, progress);
    std::vector<Node> combined;
    for (int index : fileIndexes)
    {
        if (!m_fileArray.At(index))
            continue;
        // The games must be taken before the group leaves, because leaving may destroy the entry
        // along with its trees.
        m_fileArray.TakeGames(index, m_gameGroup, combined);
        m_files.Remove(index, !(m_gameGroup && m_gameGroup->IsUpdating()));
        m_fileArray.RemoveObserver(index, m_gameGroup);
    }
    int merged = m_fileArray.AddFile(path, true);
    FileInfo* file = m_fileArray.At(merged);
    // The entry is filled directly and marked loaded before AddFile, so the joining group finds it
    // ready and the path is not read from disk.
    file->games = combined;
    file->fileFormat = 4;
    file->isCollection = collection;
    file->loaded = true;
    // The roots still carry the index of their former files in FI; without a new stamp, notices
    // and the modified mark would go to the wrong entry.
    m_fileArray.StampFileIndex(merged);
    AddFile(merged, progress, true);
    return file->Save(progress);
}

// Reads the listed files once; further calls return false until Clear. After a cancel m_loaded
// stays false, so a later call may take up the work again. Files that could not be read are put
// into failed.
bool FileGroup::LoadFiles(FileProgressDialog* progress, std::vector<int>& failed)
{
    if (m_loading || m_loaded)
        return false;
    m_loading = true;
    {
        // The inner block ends the batch before m_loading is cleared, so the flag covers whatever
        // happens when the batch closes.
        BatchGuard batch(m_gameGroup, progress);
        if (progress)
        {
            progress->ResetCancel();
            progress->ResetCounters();
            progress->SetText(WideString(3041));
            progress->filesTotal = m_files.Count();
        }
        bool cancelled = false;
        for (int row = 0; row < m_files.Count() && !cancelled; ++row)
        {
            int index = m_files.At(row);
            FileInfo* file = m_fileArray.At(index);
            if (!file)
                continue;
            m_fileArray.LoadFile(index, progress, true);
            // Scanned files may have all their nameless games named, by date if the option says
            // so; files opened by name get only the lone-game naming that OpenFile gives.
            if (file->foundByScan && !file->readFailed)
                NameGames(index, file->GetFileName(), GetOption(Opt::OpenFolderDateID) != 0);
            else if (file->namedOnLoad && !file->readFailed)
                NameGames(index, file->GetFileName(), false);
            // Cancel is tested before failure, so an interrupted file is not listed as unreadable
            // and does not lose its row.
            if (file->readCancelled)
                cancelled = true;
            else if (file->readFailed)
                failed.push_back(index);
        }
        if (!cancelled)
        {
            m_loaded = true;
            // The message is built before the entries are dropped, since it takes their paths. It
            // names at most ten files.
            if (!failed.empty() && GetOption(Opt::WarnTempFiles) && progress)
            {
                WideString text(594);
                text += u"\n\n";
                for (size_t i = 0; i < failed.size() && i < 10; ++i)
                {
                    text += m_fileArray.At(failed[i])->path;
                    text += u"\n";
                }
                progress->ShowMessageText(text, ProgressDialog::ErrorIcon);
            }
            // Drops the unreadable files but keeps pinned ones. i advances only past a pinned
            // file, because erasing brings the next one to the same position: from 5, 8, 9 with 8
            // pinned, failed ends as just 8.
            for (size_t i = 0; i < failed.size();)
            {
                FileInfo* file = m_fileArray.At(failed[i]);
                if (file->pinned)
                {
                    ++i;
                    continue;
                }
                // The index is copied, and the group is told of the closing, before
                // RemoveObserver, which may destroy the entry that file points to.
                int index = failed[i];
                RemoveRow(m_files.RowOf(index));
                if (m_gameGroup)
                {
                    m_gameGroup->OnFileClosing(*file);
                    m_fileArray.RemoveObserver(index, m_gameGroup);
                }
                failed.erase(failed.begin() + static_cast<long>(i));
            }
        }
    }
    m_loading = false;
    return true;
}

// Writes "file:2 game:1 node:" and the node's path for a node in the first game of the second row.
// Numbers count from 1 and follow the present order of rows and games. The text is empty for a
// null node or a game not in this tab.
void FileGroup::GetLocator(Node node, WideString& text) const
{
    text.Clear();
    if (!node)
        return;
    Node root = node.Root();
    int fi = m_fileArray.IndexOfGame(root);
    FileInfo* file = m_fileArray.At(fi);
    int row = m_files.RowOf(fi);
    int game = file ? file->GameIndex(root) : -1;
    if (row < 0 || game < 0)
        return;
    WideString path;
    node.GetPathText(path);
    text += u"file:";
    text.AppendInt(row + 1);
    text += u" game:";
    text.AppendInt(game + 1);
    text += u" node:";
    text += path;
}

// Reads what GetLocator writes. Each part is checked before the next is used, so a wrong word, a
// missing number or one out of range gives a null node.
Node ParseGameLocator(const FileGroup& group, const WideString& text)
{
    int pos = 0;
    auto word = [&](const char16_t* expected) {
        WideString token;
        return text.ReadToken(pos, token) && token == expected && text.SkipPast(pos, u':');
    };
    // ParseInt moves pos past what it reads, so an unmoved pos means there was no number; the
    // value alone could not tell that from 0.
    auto number = [&](int& value) {
        int start = pos;
        value = text.ParseInt(pos);
        return pos > start;
    };
    int f = 0;
    int g = 0;
    if (!word(u"file") || !number(f) || f < 1 || f > group.Count())
        return Node();
    // The file must be found before the game number can be checked, as the upper limit is that
    // file's number of games.
    FileInfo* file = group.FileAt(f - 1);
    if (!file || !word(u"game") || !number(g) || g < 1 || g > static_cast<int>(file->games.size()))
        return Node();
    if (!word(u"node"))
        return Node();
    WideString path;
    if (pos < text.Length())
        text.SubString(pos, text.Length() - 1, path);
    path.TrimLeft();
    if (path.IsEmpty())
        return Node();
    return Node::FromPathText(file->games[g - 1], path);
}

// Unreadable files and files without a path are left out, as there is nothing to open again.
// Attributes are written only when they differ from the defaults ReadFileXML assumes, so the two
// methods must change together.
void FileGroup::WriteXML(XMLWriter& writer) const
{
    for (int row = 0; row < m_files.Count(); ++row)
    {
        FileInfo* file = FileAt(row);
        if (!file || file->readFailed || file->path.IsEmpty())
            continue;
        XMLElement element("file", writer);
        if (!file->enabled)
            writer.WriteAttribute("enabled", false);
        // More than one observer means that several tabs share the entry; the mark lets them share
        // it again after reading.
        if (file->observers.size() > 1)
            writer.WriteAttribute("multiple", true);
        if (file->foundByScan)
            writer.WriteAttribute("scanned", true);
        if (!file->damageTold.empty())
            writer.WriteAttribute("damage-told", file->damageTold.c_str());
        writer.WriteText(file->path);
    }
}

// Lists the file without reading its games; LoadFiles does that later. An element without a path
// adds nothing.
void FileGroup::ReadFileXML(XMLReader& reader)
{
    // The attributes are fetched before the loop below moves the reader on.
    bool enabled = reader.GetBoolAttribute("enabled", true);
    bool multiple = reader.GetBoolAttribute("multiple", false);
    bool scanned = reader.GetBoolAttribute("scanned", false);
    const WideString damageTold = reader.GetAttribute("damage-told");
    while (reader.NextElement("file"))
        ;
    WideString path = reader.GetText();
    if (path.IsEmpty())
        return;
    // For a shared file the first tab finds no entry and makes one; later tabs find that one by
    // its path. Without the mark a new entry is made even if the path is already open.
    int index = multiple ? m_fileArray.FindFile(path) : -1;
    if (index < 0)
        index = m_fileArray.AddFile(path, true);
    FileInfo* file = m_fileArray.At(index);
    file->enabled = enabled;
    // Its games are named on reading as they were when it was first opened or found.
    file->foundByScan = scanned;
    file->namedOnLoad = !scanned;
    const NarrowString told(damageTold, 65001);
    file->damageTold.assign(told.Data(), static_cast<size_t>(told.Length()));
    // No notice goes out for each row here; observers learn of the rows by a later redraw.
    m_files.Append(index, false);
    if (m_gameGroup)
        m_fileArray.AddObserverToFile(index, m_gameGroup, nullptr);
}

// False means no such file or an unknown property; true with an empty text means the cell is
// blank.
bool FileGroup::ColumnText(int property, int row, WideString& text) const
{
    FileInfo* file = FileAt(row);
    text.Clear();
    if (!file)
        return false;
    switch (property)
    {
    case Prop::FileName:
        text = file->GetFileName();
        if (text.IsEmpty())
        {
            text = u"<";
            text += WideString(3038);
            text += u">";
        }
        return true;
    case Prop::FilePath:
        text = file->path;
        return true;
    case 165:
        if (file->modified)
            text = u"*";
        return true;
    case 166:
        // Until the file has been read its game count is unknown, so a question mark stands in
        // place of a misleading 0.
        if (file->loaded)
            text.AppendInt(static_cast<int>(file->games.size()));
        else
            text = u"?";
        return true;
    case 167:
    case 168:
        return true;
    case 169:
        if (file->isCollection)
            text = u"*";
        return true;
    default:
        return false;
    }
}

// Gives names to games without one; existing names are kept. With allGames false only a file's
// single game is named, from the prefix and the file name: "match.sgf" with prefix "X-" gives
// "X-match". With allGames true each nameless game gets its date and a letter, or the fallback
// name when it has no date.
void FileGroup::NameGames(int fileIndex, const WideString& fallbackName, bool allGames)
{
    FileInfo* file = m_fileArray.At(fileIndex);
    if (!file)
        return;
    WideString prefix = NamePrefix();
    WideString fallback = WithoutExtension(fallbackName);
    if (!allGames)
    {
        if (file->games.size() == 1 && !HasName(file->games.front()))
        {
            WideString name = prefix;
            name += fallback;
            file->games.front().SetRootTextField(Prop::GN, name);
        }
        return;
    }
    for (Node root : file->games)
    {
        if (HasName(root))
            continue;
        WideString date;
        WideString name = prefix;
        if (GameDate(root, date))
        {
            // The counter belongs to the file array, so letters run on across files and tabs. A
            // count of 2 adds "b" after the date; a count of 0 leaves the game without a name.
            int n = m_fileArray.GetDateCounter().Increment(date);
            if (n == 0)
                continue;
            name += date;
            name += CountLetters(n);
        }
        else if (!fallback.IsEmpty())
            name += fallback;
        else
            continue;
        root.SetRootTextField(Prop::GN, name);
    }
}

// Works in two passes over all files. The first counts the dated games that already have names;
// only then are the others named, so their letters carry on after that count, whichever file comes
// first.
void FileGroup::AssignUniqueGameIDs()
{
    DateCounter& counter = m_fileArray.GetDateCounter();
    // Earlier counts are dropped, or games counted before would be counted again and the letters
    // would skip ahead.
    counter.Clear();
    for (int row = 0; row < m_files.Count(); ++row)
        if (FileInfo* file = FileAt(row))
            for (Node root : file->games)
            {
                WideString date;
                if (HasName(root) && GameDate(root, date))
                    counter.Increment(date);
            }
    // The empty fallback leaves games without a usable date unnamed here.
    for (int row = 0; row < m_files.Count(); ++row)
        if (FileInfo* file = FileAt(row))
            NameGames(file->index, WideString(), true);
}
