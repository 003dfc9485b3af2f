#include "app/RecoveryCopies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "foundation/NarrowString.h"
#include "library/FileArray.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

namespace {

// "Recovered copies were written because the program had to end: ..."
constexpr int kRecoveredCopies = 5946;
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

// A free name in the recovery folder after the original's name: its stem, the time, and .sgf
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

std::string NotePath()
{
    return RecoveryFolder() + "/" + kNoteName;
}

} // namespace

std::string RecoveryFolder()
{
    return DataFolder() + "/Recovered";
}

std::vector<RecoveryCopy> WriteRecoveryCopies(FileArray& files)
{
    std::vector<RecoveryCopy> written;
    const std::string folder = RecoveryFolder();
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H-%M-%S", &local);
    std::string note;
    for (int index = 0; index < files.Count(); ++index) {
        FileInfo* file = files.At(index);
        if (!file || !file->modified || !file->AsksToSave() || file->games.empty())
            continue;
        if (written.empty() && !EnsureFolder(folder))
            return written;
        const std::string copy = CopyPath(*file, folder, when);
        if (!files.SaveGamesAs(Wide(copy), file->games, file->GetFileFormat(), file->compressed, nullptr))
            continue;
        written.push_back({file->path, Wide(copy)});
        note += Utf8(file->path) + "\t" + copy + "\n";
    }
    if (!note.empty()) {
        // Copies noted by a run whose next start has not come yet are told with these.
        std::string earlier;
        ReadWholeFile(NotePath(), earlier, kMostNoteBytes);
        SaveFileAtomically(NotePath(), earlier + note, nullptr, 0600);
    }
    return written;
}

std::vector<RecoveryCopy> TakeRecoveryNotes()
{
    std::vector<RecoveryCopy> copies;
    std::string text;
    if (!ReadWholeFile(NotePath(), text, kMostNoteBytes))
        return copies;
    std::remove(NotePath().c_str());
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab + 1 >= line.size())
            continue;
        copies.push_back({Wide(std::string(line.substr(0, tab))), Wide(std::string(line.substr(tab + 1)))});
    }
    return copies;
}

WideString RecoveryMessage(const std::vector<RecoveryCopy>& copies)
{
    WideString list;
    for (const RecoveryCopy& copy : copies) {
        list += copy.original.IsEmpty() ? WideString(kUntitled) : copy.original;
        list += u"\n    ";
        list += copy.copy;
        list += u"\n";
    }
    WideString text(kRecoveredCopies);
    text.FillPlaceholder(u'^', list);
    return text;
}
