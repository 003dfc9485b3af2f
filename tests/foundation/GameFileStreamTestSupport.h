// Temporary folders and failure-report checks shared by the stream and XML tests.
#pragma once

#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace filetest {

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-stream-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a temporary folder";
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Folder() const { return m_path; }
    // The entries of the folder (to see that no temporary file is left behind).
    int EntryCount() const
    {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(m_path),
                                              std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_path;
};

inline WideString Wide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empties the process-wide message queue; returns the texts of the failure reports taken.
inline std::string TakeFailureReports()
{
    std::string reports;
    while (auto record = TakePendingError()) {
        if (record->level == PendingError::Failure) {
            reports += NarrowString(record->text, 65001).Data();
            reports += '\n';
        }
    }
    return reports;
}

} // namespace filetest
