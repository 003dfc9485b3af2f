// The desktop entry and MIME package of the record-file types.

#include "app/FileAssociation.h"

#include "platform/AtomicFile.h"
#include "platform/ChildProcess.h"
#include "platform/Folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Turns one list of record-file types into a desktop entry and a MIME package and installs both
// below a data folder. The list is built once per call and feeds both texts, so the entry's
// MimeType key names exactly the types that the package declares. The overload without paths finds
// the data folder and the running program and hands them to the other one, which makes the
// folders, saves the files and then runs the database tools over them. A folder or file that fails
// ends the work with false, while a tool's failure leaves the result true.
struct FileType
{
    // The three texts go into the XML unescaped, so they must hold no markup characters, and the
    // MIME type no semicolon, which separates the entry's list.
    const char* mimeType;
    const char* comment;
    const char* glob;
};

constexpr FileType kAlways[] = {
    {"application/x-go-sgf", "Go game record", "*.sgf"},
    {"application/x-mivorel-collection", "Compressed Go game collection", "*.mwc"},
    {"application/x-mivorel-library", "Go game library", "*.mwd"},
    {"application/x-go-mgt", "Go game record (MGT)", "*.mgt"},
    {"application/x-mivorel-problems", "Go problem collection", "*.prb"},
};
constexpr FileType kGo = {"application/x-go-ishi", "Ishi Go game record", "*.go"};
constexpr FileType kUgf[] = {
    {"application/x-go-ugf", "UGF Go game record", "*.ugf"},
    {"application/x-go-ugi", "UGI Go game record", "*.ugi"},
};

// The order is fixed: five types with both flags off, eight with both on.
std::vector<FileType> Types(bool withGo, bool withUgf)
{
    std::vector<FileType> types(std::begin(kAlways), std::end(kAlways));
    if (withGo)
        types.push_back(kGo);
    if (withUgf)
        types.insert(types.end(), std::begin(kUgf), std::end(kUgf));
    return types;
}

// The program path as one quoted argument of the entry's Exec key, so that no path can add
// arguments or field codes: inside the quotes " ` $ and \ get a backslash before them, every %
// is doubled, and then each backslash is doubled once more, as every value of the file is.
std::string QuotedExec(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        // The path /opt/a$b is written as "/opt/a\\$b": reading the value leaves \$, and unquoting
        // the argument leaves the plain $.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// Runs a database tool on folder when it is installed; its failure only leaves the database
// as it was.
void RunTool(const char* tool, const std::string& folder)
{
    if (access(tool, X_OK) != 0)
        return;
    ChildProcess child;
    int error = 0;
    if (!child.Start(tool, {tool, folder}, error))
        return;
    // The output is dropped; the loop ends at the first status other than Data, and only then is
    // the child stopped.
    char buffer[512];
    size_t got = 0;
    while (child.Read(buffer, sizeof buffer, got, 20000) == ChildProcess::ReadStatus::Data) {
    }
    child.Stop(10000);
}

} // namespace

FileAssociationTexts MakeFileAssociationTexts(const std::string& programPath, bool withGo, bool withUgf)
{
    const std::vector<FileType> types = Types(withGo, withUgf);
    FileAssociationTexts texts;
    std::string mimeTypes;
    for (const FileType& type : types)
        mimeTypes += std::string(type.mimeType) + ";";
    // The %f stands outside the quoted path, where it stays a field code for the one file to open.
    texts.desktopEntry = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Mivorel\n"
                         "Comment=Go game records, problems and play\n"
                         "Exec=" + QuotedExec(programPath) + " %f\n"
                         "Terminal=false\n"
                         "Categories=Game;BoardGame;\n"
                         "MimeType=" + mimeTypes + "\n";
    texts.mimePackage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileType& type : types)
        texts.mimePackage += std::string("  <mime-type type=\"") + type.mimeType + "\">\n    <comment>" + type.comment +
                             "</comment>\n    <glob pattern=\"" + type.glob + "\"/>\n  </mime-type>\n";
    texts.mimePackage += "</mime-info>\n";
    return texts;
}

bool RegisterFileAssociation(const std::string& dataHome, const std::string& programPath, bool withGo,
                             bool withUgf)
{
    const FileAssociationTexts texts = MakeFileAssociationTexts(programPath, withGo, withUgf);
    const std::string applications = dataHome + "/applications";
    const std::string mime = dataHome + "/mime";
    if (!EnsureFolder(applications, 0755) || !EnsureFolder(mime + "/packages", 0755))
        return false;
    if (!SaveFileAtomically(applications + "/mivorel.desktop", texts.desktopEntry) ||
        !SaveFileAtomically(mime + "/packages/mivorel.xml", texts.mimePackage))
        return false;
    // The tool takes the mime folder itself, not its packages subfolder, and must run after the
    // package is saved.
    RunTool("/usr/bin/update-mime-database", mime);
    RunTool("/usr/bin/update-desktop-database", applications);
    return true;
}

bool RegisterFileAssociation(bool withGo, bool withUgf)
{
    // A relative or empty value counts as unset.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string dataHome = xdg && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.local/share";
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    // An unreadable link gives an empty program path, so the error is tested before anything is
    // written.
    return !error && RegisterFileAssociation(dataHome, program, withGo, withUgf);
}
