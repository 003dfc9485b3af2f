/*
 * Gives the record-file tests a fixture with known options and tracked game trees, plus helpers
 * that turn nodes into short strings for comparison. Before a test, the fixture installs its
 * option values and discards errors left pending. The reading methods return the roots and also
 * list them in m_games, from which TearDown deletes the trees. Options are put back only after
 * that, and the temporary folder goes last.
 */
#include "SgfTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RecordsTestSupport.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Failure.h"
#include "board/Point.h"
#include "records/PropertyValues.h"
#include "records/SgfWriter.h"

namespace {
// The code pages were set up here, not by someone else in the process.
bool g_ownLanguageSupport = false;
}

extern char** environ;

// Runs the program with its arguments, output thrown away; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& arguments)
{
    // These pointers refer to the characters held by copy, so copy must stay unchanged and in
    // scope until the spawn call returns.
    std::vector<char*> argv;
    std::vector<std::string> copy = arguments;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The result is an error number, with 0 for success. argv[0] is used as a path, with no search
    // through PATH.
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A program ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SgfTest::SetUpTestSuite()
{
    StartRecordModules();
    // A converter that already exists is left alone, and the flag stays false so that
    // TearDownTestSuite won't free it.
    if (!GetCodePageConverter())
        g_ownLanguageSupport = InitLanguageSupport(9, WideString(), WideString());
}

void SgfTest::TearDownTestSuite()
{
    if (g_ownLanguageSupport)
        FreeLanguageSupport();
    g_ownLanguageSupport = false;
}

void SgfTest::SetUp()
{
    StartRecordModules();
    const int defaults[][2] = {
        {Opt::FileFormat, 0},      {Opt::SkipUnknownProps, 0},   {Opt::GoCoordsInFile, 0},
        {Opt::SaveAsUTF8, 1},      {Opt::DefaultEncoding, 28591}, {Opt::KeepTextBeforeSGF, 1},
        {Opt::SaveCapturedStones, 0}, {Opt::LineBreakStyle, 0},  {Opt::WriteCompressed, 0},
    };
    // Each scope remembers the value it replaces. No option appears twice in the table, so the
    // order in which the scopes are later destroyed doesn't matter.
    for (const auto& entry : defaults)
        m_options.push_back(std::make_unique<SgfOptionScope>(entry[0], entry[1]));
    while (TakePendingError())
    {
    }
}

void SgfTest::TearDown()
{
    for (Node root : m_games)
        if (!root.IsNull())
            root.DeleteTree();
    m_games.clear();
    m_options.clear();
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

std::vector<Node> SgfTest::Read(const std::string& text, ReadReport* report)
{
    CellList games;
    ReadGamesFromText(text.c_str(), games, report);
    std::vector<Node> roots;
    for (uint32_t handle : games)
    {
        // Both lists name the same tree, so a test that deletes a returned root itself would have
        // it deleted again in TearDown.
        roots.push_back(Node(handle));
        m_games.push_back(Node(handle));
    }
    return roots;
}

std::vector<Node> SgfTest::ReadFile(const std::string& path, ReadReport* report)
{
    GameFileReader reader(WideString(NarrowString(path.c_str()), 65001), GameFileStream::Read, true);
    CellList games;
    bool legacy = false;
    ReadGameFile(reader, games, legacy, nullptr, false, nullptr, report);
    std::vector<Node> roots;
    for (uint32_t handle : games)
    {
        roots.push_back(Node(handle));
        m_games.push_back(Node(handle));
    }
    return roots;
}

std::string SgfTest::Write(Node root, int version, bool useSequences)
{
    CellList games;
    games.Append(root.Handle());
    NarrowString text = WriteGamesToText(games, version, useSequences, true);
    // Taking the length explicitly keeps any zero bytes in the text.
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

std::string SgfTest::TempPath(const std::string& name)
{
    if (m_folder.empty())
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string. Later calls
        // in the same test reuse the folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-sgf-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
    }
    return m_folder + "/" + name;
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps line endings as stored. A file that can't be opened yields an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string Letters(Node node)
{
    if (!node.HasMove())
        return "";
    int p = MovePoint(node.GetMove());
    if (p == PASS_MOVE)
        return "pass";
    if (p == RESIGN_MOVE)
        return "resign";
    // Columns and rows count from 1: column 3, row 4 gives "cd".
    return std::string{static_cast<char>('a' + PointColumn(p) - 1), static_cast<char>('a' + PointRow(p) - 1)};
}

std::string Text(Node node, int number)
{
    WideString text;
    if (node.IsRoot() && Node::IsRootFixedField(number))
        node.GetRootFieldText(number, text);
    else
        node.GetTextProp(number, text);
    return U8(text);
}

std::string Points(Node node, int number)
{
    // The cast also yields null for a property that isn't a list, so that gives "-" too, while an
    // empty list gives "".
    auto* list = dynamic_cast<ListProperty*>(node.FindProp(number));
    if (!list)
        return "-";
    std::string text;
    for (uint32_t p : list->Points())
    {
        text += static_cast<char>('a' + PointColumn(static_cast<int>(p)) - 1);
        text += static_cast<char>('a' + PointRow(static_cast<int>(p)) - 1);
    }
    return text;
}
