// Opening a folder: every game file below it becomes a file of the tab, counted in a first
// pass and added in a second, then read and named.
#include <algorithm>

#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/GameGroup.h"
#include "library/Progress.h"
#include "platform/FolderListing.h"

// Sends one FolderScan object down a folder tree twice and passes the files it adds on to
// LoadFiles. Scan calls itself for subfolders, and a false return climbs through every level,
// which is how a cancel or a full limit ends a pass. Both passes put names through the same tests,
// so they agree on what a candidate is. Add enters a match in the shared FileArray and the group's
// list, and notes files new to the group in the caller's list, which OpenFolder prunes after the
// reading.
bool IsGameFileName(const WideString& name)
{
    static const char16_t* const kExtensions[] = {u".sgf", u".ugi", u".ugf", u".mwc", u".go", u".mgt", u".prb", u".ngf"};
    for (const char16_t* extension : kExtensions)
        if (name.EndsWith(extension, false))
            return true;
    // A name may also start with "lv" in either case and a digit, whatever follows: "LV3" and
    // "lv7.txt" pass, "lv" does not. The length test keeps name[2] inside the text.
    return name.Length() >= 3 && (name[0] == u'L' || name[0] == u'l') && (name[1] == u'V' || name[1] == u'v') &&
           name[2] >= u'0' && name[2] <= u'9';
}

namespace {

// "The following files were skipped: ..."
constexpr int kLinkLoopsSkipped = 5948;

} // namespace

// One pass of the scan over one folder and, when recursing, the folders below it. The
// counters are shared by every level of a pass.
class FolderScan
{
public:
    FolderScan(FileGroup& group, bool recurse, bool doFind, const WideString& findText, int limit, bool reuse,
               FileProgressDialog* progress, std::vector<int>& added)
        : m_group(group), m_recurse(recurse), m_doFind(doFind), m_findText(findText), m_limit(limit), m_reuse(reuse),
          m_progress(progress), m_out(added)
    {
    }

    int counted = 0;
    int addedCount = 0;
    int games = 0;
    // Game file names that are links leading round in a loop: skipped, and told after the count.
    std::vector<WideString> looping;

    // Returns false when the pass is to stop (cancelled, or the limit reached).
    bool Scan(const WideString& folder, bool counting)
    {
        if (m_progress)
        {
            if (m_progress->PollCancel())
                return false;
            WideString line(counting ? 3035 : 3036);
            line += u": ";
            line += folder;
            m_progress->SetText(line);
            m_progress->filesDone = counting ? counted : addedCount;
            m_progress->Update();
        }
        std::vector<FolderEntry> entries;
        ListFolder(NarrowString(folder, 65001).Data(), entries);
        WideString base = folder;
        if (!base.EndsWith(u"/") && !base.EndsWith(u"\\"))
            base += u'/';
        for (const FolderEntry& entry : entries)
        {
            WideString name(NarrowString(entry.name.c_str()), 65001);
            WideString path = base;
            path += name;
            if (entry.isFolder)
            {
                // Leaving out dot names also rules out "." and "..", and with them an endless
                // descent. The find text is not asked of folders, so a match below a folder
                // without it is still found.
                if (m_recurse && name[0] != u'.' && !Scan(path, counting))
                    return false;
                if (m_progress && m_progress->PollCancel())
                    return false;
                continue;
            }
            if ((!entry.isFile && !entry.linkLoops) || !IsGameFileName(name) ||
                (m_doFind && !name.Contains(m_findText.Data(), false)))
                continue;
            if (entry.linkLoops)
            {
                if (counting)
                    looping.push_back(path);
                continue;
            }
            if (counting)
            {
                ++counted;
                if (m_progress)
                {
                    m_progress->filesDone = counted;
                    m_progress->Update();
                }
                continue;
            }
            if (!Add(path))
                return false;
        }
        return true;
    }

private:
    bool Add(const WideString& path)
    {
        FileArray& files = m_group.Files();
        // The path is looked up only if the array held a file under this folder before the scan;
        // otherwise each path is taken as new without searching.
        int index = m_reuse ? files.FindFile(path) : -1;
        if (index < 0)
            index = files.AddFile(path, true);
        FileInfo* file = files.At(index);
        file->foundByScan = true;
        // A reused file may already have a row here. It then gets no second row and stays out of
        // the out list, yet still counts towards the limit.
        if (m_group.List().RowOf(index) < 0)
        {
            m_group.List().Append(index, false);
            if (GameGroup* gameGroup = m_group.GetGameGroup())
                files.AddObserverToFile(index, gameGroup, m_progress);
            m_out.push_back(index);
            games += static_cast<int>(file->games.size());
        }
        ++addedCount;
        if (m_progress)
        {
            m_progress->filesDone = addedCount;
            m_progress->Update();
            if (addedCount % 64 == 0 && m_progress->PollCancel())
                return false;
        }
        // The file that reaches the limit is kept and ends the pass: with a limit of 2 the first
        // Add returns true and the second false.
        return addedCount < m_limit;
    }

    FileGroup& m_group;
    bool m_recurse;
    bool m_doFind;
    WideString m_findText;
    int m_limit;
    bool m_reuse;
    FileProgressDialog* m_progress;
    std::vector<int>& m_out;
};

void FileGroup::OpenFolder(const WideString& folder, bool recurse, bool doFind, const WideString& findText, int limit,
                           FileProgressDialog* progress, std::vector<int>& added)
{
    // Held until the method returns, so the game group rebuilds once after the reading and not for
    // each added file.
    BatchGuard batch(m_gameGroup, progress);
    added.clear();
    // Asked before the scan adds anything, since the first added file would itself lie under the
    // folder.
    bool reuse = m_fileArray.HasFileUnder(folder);
    FolderScan scan(*this, recurse, doFind, findText, limit, reuse, progress, added);
    scan.Scan(folder, true);
    if (progress && !scan.looping.empty())
    {
        WideString text(kLinkLoopsSkipped);
        text += u"\n\n";
        for (size_t i = 0; i < scan.looping.size() && i < 10; ++i)
        {
            text += scan.looping[i];
            text += u"\n";
        }
        progress->ShowMessageText(text, ProgressDialog::WarningIcon);
    }
    if (progress)
    {
        progress->ResetCancel();
        progress->ResetCounters();
        progress->filesTotal = scan.counted;
    }
    // Add tests the limit only after adding, so without this test a limit of 0 would let one file
    // in.
    if (limit > 0)
        scan.Scan(folder, false);
    // The group may now hold unread files, so its loaded mark is taken back before LoadFiles runs.
    m_loaded = false;
    std::vector<int> failed;
    LoadFiles(progress, failed);
    for (int index : failed)
        added.erase(std::remove(added.begin(), added.end(), index), added.end());
    // Files dropped as unreadable leave the out list too.
    added.erase(std::remove_if(added.begin(), added.end(), [this](int index) { return m_files.RowOf(index) < 0; }),
                added.end());
}
