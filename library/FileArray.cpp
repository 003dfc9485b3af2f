// The file entries and the process-wide file array: reading, writing, observers and the
// change notices that reach the groups showing a game.
#include "library/FileArray.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "library/DateCounter.h"
#include "library/Progress.h"
#include "records/SgfWriter.h"

namespace {

// What FileArray::Get returns: set by the constructor, null again after the destructor.
FileArray* g_fileArray = nullptr;

// Folds a to z and nothing else, so names that differ in the case of an accented letter stay
// different.
char16_t FoldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool EndsWithNoCase(const WideString& text, const char16_t* suffix)
{
    return text.EndsWith(suffix, false);
}

// The reader's progress and cancel polling, its messages and its count of games, fed into
// a file progress dialog.
class ReadProgress : public GameReadObserver
{
public:
    // quiet: the reader's summary of the file's damage is not shown (it was told before).
    ReadProgress(FileProgressDialog& dialog, bool quiet) : m_dialog(dialog), m_quiet(quiet) {}
    void SetProgress(int percent) override
    {
        // Kept even when the bar is not moved, because AddGameRead draws it again from this value.
        m_percent = percent;
        if (FollowsTheFile())
            m_dialog.ProgressDialog::SetProgress(percent, 100, 0);
    }
    bool IsCancelRequested() override { return m_dialog.PollCancel() || m_dialog.CheckCancel(); }
    // Every game: the window's input is handled (PollCancel paces itself), the memory check
    // stays with the stream's block polls.
    bool IsStopRequested() override { return m_dialog.PollCancel(); }
    void ShowMessage(int stringId, int flags) override { m_dialog.ProgressDialog::ShowMessage(stringId, flags); }
    void ShowMessageText(const WideString& text, int flags) override
    {
        if (!m_quiet)
            m_dialog.ShowMessageText(text, flags);
    }
    void AddGameRead() override
    {
        ++m_dialog.gamesDone;
        m_dialog.Update();
        // Without totals the count's update empties the bar; the part of the file read is
        // what it can show.
        if (FollowsTheFile())
            m_dialog.ProgressDialog::SetProgress(m_percent, 100, 0);
    }

private:
    // One file with no count of games to come: the bar shows how much of the file was read.
    bool FollowsTheFile() const { return m_dialog.filesTotal < 2 && m_dialog.gamesTotal == 0; }

    FileProgressDialog& m_dialog;
    bool m_quiet;
    int m_percent = 0;
};

// The size and time of the last change of the file at path; empty when it cannot be looked at.
std::string FileFingerprint(const WideString& path)
{
    struct stat info;
    if (stat(NarrowString(path, 65001).Data(), &info) != 0)
        return {};
    return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

// The context must be the FileProgressDialog pointer that FileInfo::Save put into the extras, as
// the cast from void* checks nothing.
void AfterGameSaved(void* context)
{
    auto* dialog = static_cast<FileProgressDialog*>(context);
    ++dialog->gamesDone;
    dialog->Update();
}

} // namespace

// Compares the text of the paths without looking at the disk: "/a/B.sgf" equals "/A/b.sgf", but a
// path written with other separators or through a link counts as a different file.
bool SamePath(const WideString& a, const WideString& b)
{
    if (a.Length() != b.Length())
        return false;
    for (int i = 0; i < a.Length(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// ---- FileInfo

FileInfo::FileInfo(const WideString& path, bool ownsGames)
    : path(path), ownsGames(ownsGames), loaded(path.IsEmpty())
{
}

// An entry that does not own its games, such as the temporary one in SaveGamesAs, leaves the trees
// to whoever made them.
FileInfo::~FileInfo()
{
    if (ownsGames)
        DeleteTrees();
}

void FileInfo::DeleteTrees()
{
    for (Node root : games)
        root.DeleteTree();
    games.clear();
}

// The loop runs over a copy of the observer list, because an observer may add or remove observers
// while it is being told, which would invalidate the iterators of the original. One removed during
// the loop is still called, so it must live until the loop ends. The other notices here copy the
// list for the same reason.
void FileInfo::SetModified(bool flag)
{
    if (modified == flag)
        return;
    modified = flag;
    for (FileInfoObserver* observer : std::vector<FileInfoObserver*>(observers))
        observer->OnModifiedChanged(*this, flag);
}

void FileInfo::SetEnabled(bool flag, FileProgressDialog* progress)
{
    if (enabled == flag)
        return;
    enabled = flag;
    for (FileInfoObserver* observer : std::vector<FileInfoObserver*>(observers))
        observer->OnEnabledChanged(*this, flag, progress);
}

bool FileInfo::HasObserver(const FileInfoObserver* observer) const
{
    return std::find(observers.begin(), observers.end(), observer) != observers.end();
}

void FileInfo::AddObserver(FileInfoObserver* observer, FileProgressDialog* progress)
{
    if (!HasObserver(observer))
        observers.push_back(observer);
    // Whoever joins after the file was read gets the ready notice at once, since the one sent by
    // Load has passed. Adding the same observer again does not list it twice, but does repeat this
    // notice.
    if (loaded)
        observer->OnFileReady(*this, progress);
}

bool FileInfo::RemoveObserver(FileInfoObserver* observer)
{
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it == observers.end())
        return false;
    observers.erase(it);
    return true;
}

int FileInfo::GameIndex(Node root) const
{
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i] == root)
            return static_cast<int>(i);
    return -1;
}

// All the roots are in the list before the first notice, so an observer told of one game already
// finds the others there. The observer list is copied anew for each root, so one that leaves
// during the first game is not told of the second.
void FileInfo::AddGames(const std::vector<Node>& roots)
{
    games.insert(games.end(), roots.begin(), roots.end());
    SetModified(true);
    for (Node root : roots)
        for (FileInfoObserver* observer : std::vector<FileInfoObserver*>(observers))
            observer->OnGameAdded(root);
}

// Observers are told first, while the trees can still be read. From BulkDeleteCount roots on they
// get one call for the whole list instead of one per game. The vector passed in must not be the
// games member itself, which shrinks during the second loop.
void FileInfo::DeleteGames(const std::vector<Node>& roots)
{
    std::vector<FileInfoObserver*> told(observers);
    if (static_cast<int>(roots.size()) >= FileArray::BulkDeleteCount)
        for (FileInfoObserver* observer : told)
            observer->OnGamesDeleted(roots);
    else
        for (Node root : roots)
            for (FileInfoObserver* observer : told)
                observer->OnGameRemoved(root);
    for (Node root : roots)
    {
        int i = GameIndex(root);
        // A root that is not in this file, or was listed twice and is already gone, is passed
        // over, so no tree is deleted a second time.
        if (i < 0)
            continue;
        games.erase(games.begin() + i);
        root.DeleteTree();
    }
    SetModified(true);
}

// Leaves the FI field of the new roots alone; LoadFile and ReloadFile stamp it after a successful
// call. False means that the file could not be opened or held no game, and readFailed is then set.
bool FileInfo::Load(FileProgressDialog* progress, bool notify, bool showWarnings)
{
    GameFileReader reader(path, GameFileStream::Read, true);
    if (!reader.IsOpen())
    {
        readFailed = true;
        return false;
    }
    CellList read;
    bool legacy = false;
    NarrowString before;
    std::unique_ptr<ReadProgress> observer;
    // Taken before the reading starts: if the file changes meanwhile, the next fingerprint differs
    // from the one remembered, and its damage is told again.
    const std::string fingerprint = FileFingerprint(path);
    if (progress)
        observer = std::make_unique<ReadProgress>(*progress, !fingerprint.empty() && fingerprint == damageTold);
    ReadGameFile(reader, read, legacy, &before, showWarnings, observer.get(), &readReport);
    // A read without damage clears the memory, so damage found later is shown even if it was shown
    // once before.
    if (progress)
        damageTold = readReport.IsEmpty() ? std::string() : fingerprint;
    // A compressed file is saved compressed again.
    compressed = reader.IsCompressed();
    reader.Close();
    // Empties the list but deletes no tree; a caller that reads a file again must have deleted the
    // old trees, as ReloadFile does.
    games.clear();
    for (uint32_t handle : read)
        games.push_back(Node(handle));
    // Cancelling does not undo the read: the games that came in are kept, and with at least one of
    // them the file still counts as loaded.
    if (progress && progress->PollCancel())
        readCancelled = true;
    if (!before.IsEmpty())
        textBeforeGames = std::make_unique<NarrowString>(before);
    if (games.empty())
    {
        readFailed = true;
        return false;
    }
    SetModified(false);
    readFailed = false;
    isCollection = EndsWithNoCase(path, u".mwc");
    loaded = true;
    if (notify)
        for (FileInfoObserver* observer : std::vector<FileInfoObserver*>(observers))
            if (!observer->IsUpdating())
                observer->OnFileReady(*this, progress);
    return true;
}

bool FileInfo::Save(FileProgressDialog* progress, int* errorCode)
{
    // Cleared first, so a failure without a system error, such as an empty game list, leaves 0
    // with the caller.
    if (errorCode)
        *errorCode = 0;
    if (games.empty())
    {
        if (progress)
            progress->ShowMessageParam(598, path, ProgressDialog::ErrorIcon);
        return false;
    }
    SaveGameFileExtras extras;
    if (GetOption(Opt::KeepTextBeforeSGF) && textBeforeGames && !textBeforeGames->IsEmpty())
        extras.textBefore = textBeforeGames.get();
    extras.applicationOnFirstOnly = isCollection;
    extras.compressed = compressed;
    if (progress)
    {
        progress->SetText(WideString(3047));
        progress->gamesDone = 0;
        progress->gamesTotal = static_cast<int>(games.size());
        extras.afterGame = &AfterGameSaved;
        extras.context = progress;
    }
    // The option wins over the entry's own format, and 0 means no choice: option 3 with fileFormat
    // 4 saves as 3, option 0 with fileFormat 4 saves as 4. GetFileFormat asks in another order.
    int format = GetOption(Opt::FileFormat) != 0 ? GetOption(Opt::FileFormat) : fileFormat;
    CellList list;
    for (Node root : games)
        list.Append(root.Handle());
    if (!SaveGameFile(path, list, format, false, true, extras))
    {
        if (errorCode)
            *errorCode = extras.errorCode;
        if (progress)
        {
            // The path, and under it what the system gave as the reason.
            WideString named = path;
            if (extras.errorCode != 0)
            {
                named += u"\n\n";
                named += WideString(NarrowString(std::strerror(extras.errorCode)), 65001);
            }
            bool readOnly = extras.failure == SaveGameFileExtras::Failure::ReadOnly;
            progress->ShowMessageParam(readOnly ? 531 : 532, named,
                                       readOnly ? ProgressDialog::WarningIcon : ProgressDialog::ErrorIcon);
        }
        return false;
    }
    SetModified(false);
    // Games that were put together in memory now match the file on disk, so LoadFile will not read
    // them in again.
    loaded = true;
    for (FileInfoObserver* observer : std::vector<FileInfoObserver*>(observers))
        if (!observer->IsUpdating())
            observer->OnFileSaved(*this);
    return true;
}

bool FileInfo::SaveAs(const WideString& newPath, FileProgressDialog* progress)
{
    // A file that could not be written under the new name keeps its old one.
    const WideString oldPath = path;
    // Changed before saving, because Save takes the target, the name in its messages and what
    // observers see in OnFileSaved from this member.
    path = newPath;
    if (Save(progress))
        return true;
    path = oldPath;
    return false;
}

WideString FileInfo::GetFileName() const
{
    // The later of the two kinds of separator counts. In "/games/x.sgf" the cut is at 6 and
    // characters 7 to 11, both included, give "x.sgf". Without a separator, or with nothing after
    // it, the name is empty.
    int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    WideString name;
    if (cut >= 0 && cut + 1 < path.Length())
        path.SubString(cut + 1, path.Length() - 1, name);
    return name;
}

// The entry's own format comes first, then the FF property of the first game, and the option last;
// 0 at either of the first two steps passes the question on.
int FileInfo::GetFileFormat() const
{
    if (fileFormat != 0)
        return fileFormat;
    int ff = 0;
    if (!games.empty() && games.front().QueryIntProp(Prop::FF, ff) && ff != 0)
        return ff;
    return GetOption(Opt::FileFormat);
}

bool FileInfo::AsksToSave() const
{
    for (FileInfoObserver* observer : observers)
        if (observer->GetFlag(index))
            return true;
    return false;
}

// ---- FileArray

FileArray::FileArray() : m_textPool(GetGameInfoTranslations())
{
    m_entries.reserve(InitialCapacity);
    g_fileArray = this;
    SetCollectionFiles(this);
    SetGameFileLink(&m_link);
}

FileArray::~FileArray()
{
    // The hooks are cleared only while they still point to this array, so one registered by
    // someone else in the meantime stays in place.
    if (GetCollectionFiles() == this)
        SetCollectionFiles(nullptr);
    if (GetGameFileLink() == &m_link)
        SetGameFileLink(nullptr);
    // Done before the entries go, so that Get already returns null while their trees are being
    // deleted.
    g_fileArray = nullptr;
    m_entries.clear();
}

FileArray* FileArray::Get()
{
    return g_fileArray;
}

DateCounter& FileArray::GetDateCounter()
{
    // Made at first use, because its table of 50,000 slots is allocated in full by the
    // constructor.
    if (!m_dateCounter)
        m_dateCounter = std::make_unique<DateCounter>();
    return *m_dateCounter;
}

// An index must stay the same for as long as its file is open, since roots carry it in FI and
// observers pass it in. Closed entries therefore stay behind as null slots, which are reused once
// the array has reached its capacity. With capacity 8 and slot 3 null, a new file gets 3; with no
// null slot the capacity becomes 16 and the file gets 8.
int FileArray::AddFile(const WideString& path, bool ownsGames)
{
    int index = Count();
    if (Count() == m_capacity)
    {
        auto hole = std::find(m_entries.begin(), m_entries.end(), nullptr);
        if (hole != m_entries.end())
            index = static_cast<int>(hole - m_entries.begin());
        else
            m_capacity *= 2;
    }
    auto entry = std::make_unique<FileInfo>(path, ownsGames);
    entry->index = index;
    if (index == Count())
        m_entries.push_back(std::move(entry));
    else
        m_entries[index] = std::move(entry);
    return index;
}

int FileArray::FindFile(const WideString& path) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_entries[i] && SamePath(m_entries[i]->path, path))
            return i;
    return -1;
}

// Gives an index but reads nothing; LoadFile does that. Without reuse a second entry is made even
// for a path that is already open.
int FileArray::OpenFile(const WideString& path, bool reuse, bool& wasOpen)
{
    int index = reuse ? FindFile(path) : -1;
    wasOpen = index >= 0;
    return wasOpen ? index : AddFile(path, true);
}

// Goes from any node to its root and takes the file index stamped there. The result is -1 for a
// null node and for a stamp that IsValid does not accept.
int FileArray::IndexOfGame(Node node)
{
    if (!node)
        return -1;
    Node root = node.IsRoot() ? node : node.Root();
    if (!root || !root.IsRoot())
        return -1;
    int fi = root.GetRootIntField(Prop::FI);
    return IsValid(fi) ? fi : -1;
}

FileInfo* FileArray::FileOfNode(Node node) const
{
    return At(const_cast<FileArray*>(this)->IndexOfGame(node));
}

void FileArray::AddObserverToFile(int index, FileInfoObserver* observer, FileProgressDialog* progress)
{
    if (FileInfo* file = At(index))
        file->AddObserver(observer, progress);
}

void FileArray::RemoveObserver(int index, FileInfoObserver* observer)
{
    FileInfo* file = At(index);
    if (!file)
        return;
    file->RemoveObserver(observer);
    // The last observer to leave destroys the entry, and with it the trees if it owns them. The
    // slot remains as null, so the other indexes keep their meaning. Pointers to the entry must
    // not be used after this.
    if (file->observers.empty())
        m_entries[index].reset();
}

void FileArray::DropIfUnobserved(int index)
{
    if (FileInfo* file = At(index); file && file->observers.empty())
        m_entries[index].reset();
}

bool FileArray::CloseFile(int index, FileInfoObserver* observer)
{
    FileInfo* file = At(index);
    if (!file)
        return false;
    // Told before the removal, because the removal may delete the very trees the observer is still
    // showing.
    observer->OnFileClosing(*file);
    RemoveObserver(index, observer);
    return true;
}

bool FileArray::LoadFile(int index, FileProgressDialog* progress, bool notify)
{
    FileInfo* file = At(index);
    if (!file)
        return false;
    // A disabled file is left unread and counts as success, so a loop over many files goes on past
    // it.
    if (!file->enabled)
        return true;
    if (file->loaded && !file->readFailed)
    {
        if (progress)
        {
            ++progress->filesDone;
            // Games that are already in memory are added to the progress as if they had just been
            // read, so the count can still reach its total.
            progress->gamesDone += static_cast<int>(file->games.size());
            progress->Update();
        }
        return true;
    }
    if (file->Load(progress, notify))
    {
        // Without the stamp IndexOfGame could not lead from a node of these games back to this
        // file.
        StampFileIndex(index);
        if (progress)
            ++progress->filesDone;
    }
    return !file->readFailed;
}

bool FileArray::ReloadFile(int index, FileInfoObserver* observer, FileProgressDialog* progress)
{
    FileInfo* file = At(index);
    if (!file)
        return false;
    // The observer must let go of its nodes here, as the trees are deleted right after.
    observer->OnFileClosing(*file);
    if (file->ownsGames)
        for (Node root : file->games)
            root.DeleteTree();
    // Needed although Load empties the list too: when the file cannot be opened, Load returns
    // before that point, and the deleted roots would stay listed.
    file->games.clear();
    if (!file->Load(progress, true))
        return false;
    StampFileIndex(index);
    return true;
}

bool FileArray::SaveFile(int index, FileProgressDialog* progress)
{
    FileInfo* file = At(index);
    return file && file->Save(progress);
}

bool FileArray::SaveFileAs(int index, const WideString& path, FileProgressDialog* progress)
{
    FileInfo* file = At(index);
    return file && file->SaveAs(path, progress);
}

bool FileArray::SaveGamesAs(const WideString& path, const std::vector<Node>& roots, int format, bool compressed,
                            FileProgressDialog* progress, int* errorCode) const
{
    if (errorCode)
        *errorCode = 0;
    // A path that is open here is refused, since writing it would leave the open entry out of step
    // with its file.
    if (FindFile(path) >= 0)
    {
        if (progress)
            progress->ShowMessageParam(562, path, ProgressDialog::ErrorIcon);
        return false;
    }
    // A temporary entry outside the array, used to share Save. It does not own the games, so its
    // destructor leaves the caller's trees alone.
    FileInfo file(path, false);
    file.games = roots;
    file.fileFormat = format;
    file.isCollection = compressed;
    file.compressed = compressed;
    return file.Save(progress, errorCode);
}

void FileArray::AddGamesToFile(int index, const std::vector<Node>& roots)
{
    FileInfo* file = At(index);
    if (!file)
        return;
    // Stamped before the entry tells its observers, so that a handler asking for the file of a new
    // game finds this one.
    for (Node root : roots)
        root.SetRootIntField(Prop::FI, index);
    file->AddGames(roots);
}

void FileArray::DeleteGames(int index, const std::vector<Node>& roots)
{
    if (FileInfo* file = At(index))
        file->DeleteGames(roots);
}

void FileArray::TakeGames(int index, FileInfoObserver* observer, std::vector<Node>& roots)
{
    FileInfo* file = At(index);
    if (!file)
        return;
    // A sole observer gets the trees themselves, and the list is emptied so that closing the file
    // afterwards does not delete them. When others still use the file, copies are handed out
    // instead. Either way the trees in roots are the caller's from then on.
    if (file->observers.size() == 1 && file->observers.front() == observer)
    {
        roots.insert(roots.end(), file->games.begin(), file->games.end());
        file->games.clear();
        return;
    }
    for (Node root : file->games)
        roots.push_back(root.CopySubtree());
}

void FileArray::StampFileIndex(int index)
{
    if (FileInfo* file = At(index))
        for (Node root : file->games)
            root.SetRootIntField(Prop::FI, index);
}

bool FileArray::HasFileUnder(const WideString& folder) const
{
    for (const auto& entry : m_entries)
    {
        // The length check keeps SubString inside the path.
        if (!entry || entry->path.Length() < folder.Length())
            continue;
        WideString head;
        // The folder is compared with the first characters of the path: "/a/b/" matches
        // "/a/b/x.sgf". An empty folder matches any open entry and is tested separately, because
        // its last index would be -1.
        if (folder.IsEmpty() || (entry->path.SubString(0, folder.Length() - 1, head) && SamePath(head, folder)))
            return true;
    }
    return false;
}

// Remembers one of three states until it is taken: nothing changed, one game changed, or several.
// Roots A, A leave A remembered; a following B turns this into several, and further roots then
// make no difference.
void FileArray::NoteChangedRoot(Node root)
{
    if (m_severalChanged)
        return;
    if (!m_changedRoot)
        m_changedRoot = root;
    else if (m_changedRoot != root)
    {
        m_severalChanged = true;
        m_changedRoot = Node();
    }
}

// True with a null root stands for several games, true with a root for that one game. Taking the
// state resets it, so the same change is not given out twice.
bool FileArray::TakeChangedRoot(Node& root)
{
    root = Node();
    if (m_severalChanged)
    {
        m_severalChanged = false;
        return true;
    }
    if (!m_changedRoot)
        return false;
    root = m_changedRoot;
    m_changedRoot = Node();
    return true;
}

CollectionFiles::Notice FileArray::TakePendingNotice(Node& root)
{
    if (!TakeChangedRoot(root))
        return Notice::None;
    return root ? Notice::OneGame : Notice::AllGames;
}

void FileArray::NotifyMoveAdded(Node node, int arg) { ForObserversOf(node, [&](FileInfoObserver* o) { o->OnMoveAdded(node, arg); }); }
void FileArray::NotifyGameInfoChanged(int number, Node node) { ForObserversOf(node, [&](FileInfoObserver* o) { o->OnGameInfoChanged(number, node); }); }
void FileArray::NotifyNodeReset(Node node, int arg) { ForObserversOf(node, [&](FileInfoObserver* o) { o->OnNodeReset(node, arg); }); }
void FileArray::NotifyNodeDeleting(Node node) { ForObserversOf(node, [&](FileInfoObserver* o) { o->OnNodeDeleting(node); }); }
void FileArray::NotifyNodeChanging(Node node) { ForObserversOf(node, [&](FileInfoObserver* o) { o->OnNodeChanging(node); }); }
void FileArray::NotifyNodeChanged(Node node) { ForObserversOf(node, [&](FileInfoObserver* o) { o->OnNodeChanged(node); }); }

void FileArray::NotifyCommandDone(Node root, Node)
{
    if (root && root.IsRoot())
        ForObserversOf(root, [&](FileInfoObserver* o) { o->OnCommandDone(root); });
}

void FileArray::NotifyAllGamesChanged()
{
    // Collected first and without duplicates: an observer of three files is called once, and a
    // handler that opens or closes files does not disturb the walk over the entries.
    std::vector<FileInfoObserver*> all;
    for (const auto& entry : m_entries)
        if (entry)
            for (FileInfoObserver* observer : entry->observers)
                if (std::find(all.begin(), all.end(), observer) == all.end())
                    all.push_back(observer);
    for (FileInfoObserver* observer : all)
        observer->OnAllGamesChanged();
}

bool FileArray::IsModified(int file)
{
    FileInfo* entry = At(file);
    return entry && entry->modified;
}

void FileArray::SetModified(int file, bool modified)
{
    if (FileInfo* entry = At(file))
        entry->SetModified(modified);
}

// On false the name passed in is left as it was.
bool FileArray::Link::FileName(int fi, WideString& name)
{
    FileInfo* file = m_files.At(fi);
    if (!file)
        return false;
    name = file->GetFileName();
    return true;
}

bool FileArray::Link::FilePath(int fi, WideString& path)
{
    FileInfo* file = m_files.At(fi);
    if (!file)
        return false;
    path = file->path;
    return true;
}

int FileArray::Link::IsModified(int fi)
{
    FileInfo* file = m_files.At(fi);
    // Three answers: 1 for changed, 0 for unchanged and -1 when the index has no file, so callers
    // must not treat the result as a plain truth value.
    return file ? (file->modified ? 1 : 0) : -1;
}

// ---- Notification helpers shared by the observers

BatchGuard::BatchGuard(FileInfoObserver* observer, FileProgressDialog* progress, bool active)
    : m_observer(active ? observer : nullptr), m_progress(progress)
{
    // An inactive guard holds a null observer, which turns both ends into nothing.
    // ChangeUpdateCount decides whether this guard is the one that sends the begin notice, which
    // lets guards be nested.
    if (m_observer && m_observer->ChangeUpdateCount(+1))
        m_observer->OnBeginUpdate(m_progress);
}

BatchGuard::~BatchGuard()
{
    // Runs on early returns as well, so the count raised in the constructor is lowered again. The
    // observer and the dialog must outlive the guard.
    if (m_observer && m_observer->ChangeUpdateCount(-1))
        m_observer->OnEndUpdate(m_progress);
}
