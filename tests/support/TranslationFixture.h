#pragma once
// A small translation memory for the translation tab's tests: five elements at the top of the
// id range, where the string table has no texts, in English and partly in German, one with a
// note; id 5994 has no English text. A German text that a merge brings in beside 5993's own
// makes a pending change.

#include "foundation/TranslationTable.h"
#include "foundation/WideString.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace TranslationFixture {

inline WideString Wide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.data(), static_cast<int>(utf8.size())), 65001);
}

// The folder of the test's files, made empty.
inline std::filesystem::path Folder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mivorel-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline const char* Text()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<header srclang=\"en\"/>\n<body>\n"
           "<tu tuid=\"5990\"><tuv xml:lang=\"en\"><seg>Open the file</seg></tuv>"
           "<tuv xml:lang=\"de\"><seg>Datei \xC3\xB6" "ffnen</seg></tuv><note>menu</note></tu>\n"
           "<tu tuid=\"5991\"><tuv xml:lang=\"en\"><seg>Close</seg></tuv></tu>\n"
           "<tu tuid=\"5992\"><tuv xml:lang=\"en\"><seg>Save</seg></tuv><tuv xml:lang=\"de\"><seg>Speichern</seg></tuv></tu>\n"
           "<tu tuid=\"5993\"><tuv xml:lang=\"en\"><seg>Print</seg></tuv><tuv xml:lang=\"de\"><seg>Drucken</seg></tuv></tu>\n"
           "<tu tuid=\"5995\"><tuv xml:lang=\"en\"><seg>Quit</seg></tuv><tuv xml:lang=\"de\"><seg>Beenden</seg></tuv></tu>\n"
           "</body>\n</tmx>\n";
}

// Writes the memory as folder/name and gives its path.
inline std::string Write(const std::filesystem::path& folder, const std::string& name = "Language.tmx")
{
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << Text();
    return path.string();
}

// A merge of a German text for 5993 that differs from the table's: a pending change.
inline void AddPendingChange(TranslationTable& table, int id = 5993, const char* text = "Ausdrucken")
{
    TranslationTable other{WideString(), Lang::English};
    other.SetText(id, Wide(text), Lang::German);
    table.MergeFrom(other, Lang::German);
}

} // namespace TranslationFixture
