#include "app/RecoveryCopies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "foundation/NarrowString.h"
#include "library/FileArray.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

namespace {

// "Recovered copies were written because the program had to end: ..."
constexpr int kRecoveredCopies = 5946;
// "... no copy of them could be written ... The changes to these files are lost: ..."
constexpr int kChangesLost = 5944;
// "Untitled"
constexpr int kUntitled = 3038;
constexpr const char* kNoteName = "recovered.txt";
constexpr size_t kMostNoteBytes = 1 << 20;

std::string Utf8(const WideString& text)
{
    const NarrowString narrow(text, 65001);
    return std::string(narrow.Data(), static_cast<size_t>(narrow.Length()));
}

WideString Wide(const std::string& text)
{
    return WideString(NarrowString(text.c_str()), 65001);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A free name in the folder after the original's name: its stem, the time, and .sgf
// (or .mwc for a compressed collection, which stays one).
std::string CopyPath(const FileInfo& file, const std::string& folder, const std::string& when)
{
    std::string name = Utf8(file.GetFileName());
    if (name.empty())
        name = Utf8(WideString(kUntitled));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    const std::string extension = file.compressed ? ".mwc" : ".sgf";
    const std::string stem = folder + "/" + name + " (recovered " + when;
    std::string path = stem + ")" + extension;
    for (int n = 2; Exists(path); ++n)
        path = stem + " " + std::to_string(n) + ")" + extension;
    return path;
}

std::string Reason(int error)
{
    return error != 0 ? std::strerror(error) : "not written";
}

// Where the copies go, in this order. The recovery folder, where the user was told to look.
// When it cannot take them (a data folder left read-only or owned by another user, a full
// disk), the home folder: a file manager and every file chooser open there, and a copy there
// carries its file's name. Last the temporary folder, which is often a disk of its own (in
// memory): it keeps a copy through a logout, though not through a restart.
std::vector<std::string> CopyFolders()
{
    std::vector<std::string> folders = {RecoveryFolder(), HomeFolder()};
    std::error_code error;
    std::string temporary = std::filesystem::temp_directory_path(error).string();
    while (temporary.size() > 1 && temporary.back() == '/')
        temporary.pop_back();
    if (!error && std::find(folders.begin(), folders.end(), temporary) == folders.end())
        folders.push_back(temporary);
    return folders;
}

// The notes for the next start: the one in the recovery folder, else the one in the config
// folder, which lies elsewhere and is read at every start too.
std::vector<std::string> NotePaths()
{
    return {RecoveryFolder() + "/" + kNoteName, ConfigFolder() + "/" + kNoteName};
}

// Adds the lines to the first note that takes them; false, with the reasons, when none does.
bool AddToNote(const std::string& lines, std::vector<std::string>& reasons)
{
    for (const std::string& path : NotePaths()) {
        const std::string folder = path.substr(0, path.rfind('/'));
        if (!EnsureFolder(folder)) {
            reasons.push_back(folder + ": " + Reason(errno));
            continue;
        }
        // Copies noted by a run whose next start has not come yet are told with these.
        std::string earlier;
        ReadWholeFile(path, earlier, kMostNoteBytes);
        std::string why;
        if (SaveFileAtomically(path, earlier + lines, &why, 0600))
            return true;
        reasons.push_back(path + ": " + why);
    }
    return false;
}

} // namespace

std::string RecoveryFolder()
{
    return DataFolder() + "/Recovered";
}

std::vector<RecoveryCopy> WriteRecoveryCopies(FileArray& files, std::ostream& terminal)
{
    std::vector<RecoveryCopy> kept;
    // What did not go the usual way, for the terminal.
    std::vector<std::string> reasons;
    const std::vector<std::string> folders = CopyFolders();
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H-%M-%S", &local);
    std::string note;
    bool elsewhere = false;
    for (int index = 0; index < files.Count(); ++index) {
        FileInfo* file = files.At(index);
        if (!file || !file->modified || !file->AsksToSave() || file->games.empty())
            continue;
        RecoveryCopy entry{file->path, {}};
        for (const std::string& folder : folders) {
            if (!EnsureFolder(folder)) {
                reasons.push_back(folder + ": " + Reason(errno));
                continue;
            }
            const std::string copy = CopyPath(*file, folder, when);
            int error = 0;
            if (files.SaveGamesAs(Wide(copy), file->games, file->GetFileFormat(), file->compressed, nullptr, &error)) {
                entry.copy = Wide(copy);
                elsewhere = elsewhere || folder != folders.front();
                break;
            }
            reasons.push_back(copy + ": " + Reason(error));
        }
        elsewhere = elsewhere || entry.copy.IsEmpty();
        note += Utf8(entry.original) + "\t" + Utf8(entry.copy) + "\n";
        kept.push_back(std::move(entry));
    }
    if (kept.empty())
        return kept;
    const bool noted = AddToNote(note, reasons);
    if (elsewhere || !noted) {
        for (const std::string& reason : reasons)
            terminal << "Mivorel: " << reason << '\n';
        terminal << "Mivorel: " << Utf8(RecoveryMessage(kept)) << '\n';
        if (!noted)
            terminal << "Mivorel: no note of this could be kept for the next start.\n";
        terminal.flush();
    }
    return kept;
}

std::vector<RecoveryCopy> TakeRecoveryNotes()
{
    std::vector<RecoveryCopy> copies;
    for (const std::string& path : NotePaths()) {
        std::string text;
        if (!ReadWholeFile(path, text, kMostNoteBytes))
            continue;
        std::remove(path.c_str());
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            const size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                continue;
            copies.push_back({Wide(std::string(line.substr(0, tab))), Wide(std::string(line.substr(tab + 1)))});
        }
    }
    return copies;
}

WideString RecoveryMessage(const std::vector<RecoveryCopy>& copies)
{
    WideString keptList;
    WideString lostList;
    for (const RecoveryCopy& copy : copies) {
        WideString& list = copy.copy.IsEmpty() ? lostList : keptList;
        list += copy.original.IsEmpty() ? WideString(kUntitled) : copy.original;
        if (!copy.copy.IsEmpty()) {
            list += u"\n    ";
            list += copy.copy;
        }
        list += u"\n";
    }
    WideString text;
    if (!keptList.IsEmpty()) {
        text = WideString(kRecoveredCopies);
        text.FillPlaceholder(u'^', keptList);
    }
    if (!lostList.IsEmpty()) {
        WideString lost(kChangesLost);
        lost.FillPlaceholder(u'^', lostList);
        if (!text.IsEmpty())
            text += u"\n\n";
        text += lost;
    }
    return text;
}
