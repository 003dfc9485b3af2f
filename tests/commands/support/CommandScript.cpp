/*
 * Runs commands against a headless user interface and turns games, properties and reports into
 * plain strings that tests can compare. The fixture depends on order: environment folders first,
 * then the settings store, the options over it, and the user interface last, on first use.
 * TearDown goes the opposite way, restoring option values while the options object still exists.
 * Environment, options and the error queue outlive a single test, so each one sets them up or
 * drains them anew.
 */
#include "RecordModules.h"
#include "CommandScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "board/BoardContext.h"
#include "board/Point.h"
#include "foundation/CodePageConverter.h"
#include "foundation/Failure.h"
#include "foundation/Random.h"
#include "platform/SettingsStore.h"
#include "records/Node.h"
#include "records/Property.h"

// Each command is built just before it is performed, so its constructor sees what the earlier
// steps left. A step that returns false does not end the script; its result is recorded and the
// next one runs.
ScriptResult RunScript(HeadlessUserInterface& ui, const std::vector<CommandMaker>& steps)
{
    ScriptResult result;
    for (const CommandMaker& make : steps)
    {
        std::unique_ptr<Command> command = make(ui);
        result.performed.push_back(ui.Perform(*command));
    }
    result.sgf = ui.SavedSgf();
    return result;
}

void ExpectCommandBasics(Command& command, uint32_t flags, bool keepsAutoMode, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(command.Flags(), flags);
    EXPECT_EQ(command.KeepsAutoMode(), keepsAutoMode);
    NarrowString written;
    EXPECT_TRUE(command.GetName(written));
    EXPECT_EQ(std::string(written.Data(), static_cast<size_t>(written.Length())), name);
}

ScriptResult RunScriptOn(HeadlessUserInterface& ui, const std::string& sgf, const std::vector<CommandMaker>& steps)
{
    ui.OpenSgf(sgf);
    return RunScript(ui, steps);
}

std::string DataFile(const std::string& name)
{
    std::ifstream in(std::string(MIVOREL_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int P(const char* sgf)
{
    // Letters count from 1, so "dd" becomes column 4, row 4. Lowercase letters are assumed and not
    // checked.
    return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1);
}

std::string Text(Node node, int prop)
{
    WideString text;
    return node.GetTextProp(prop, text) ? U8(text) : "-";
}

std::string SgfValue(Node node, int prop)
{
    Property* property = node.FindProp(prop);
    if (property == nullptr)
        return "";
    NarrowString text;
    // 65001 is the UTF-8 code page.
    property->ValueToText(text, 4, 9, 65001);
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

SelectedGames::SelectedGames(GamesArray& games, std::vector<int> selected)
    : GamesArrayObserver(games), selected(std::move(selected))
{
}

bool SelectedGames::IsSelected(int index)
{
    return std::find(selected.begin(), selected.end(), index) != selected.end();
}

WideString W(const std::string& text)
{
    return WideString(NarrowString(text.data(), static_cast<int>(text.size())), 65001);
}

void CommandTest::SetUpTestSuite()
{
    StartRecordModules();
    // The converter lasts for the whole process, so it is set up only when none exists yet.
    if (!GetCodePageConverter())
        InitLanguageSupport(9, WideString(), WideString());
}

void CommandTest::SetUp()
{
    SetUpTestSuite();
    std::string pattern = (std::filesystem::temp_directory_path() / "mivorel-commands-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    m_folder = mkdtemp(pattern.data());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    {
        std::string folder = m_folder + "/" + name;
        std::filesystem::create_directory(folder);
        setenv(name, folder.c_str(), 1);
    }
    m_store = std::make_unique<SettingsStore>(m_folder + "/Mivorel2/Registry");
    m_options = std::make_unique<MivorelOptions>(*m_store);
    m_options->RegisterAll();
    // The written files do not depend on the user's save settings.
    SetOptionForTest(Opt::SaveAsUTF8, 1);
    SetOptionForTest(Opt::FileFormat, 0);
    // Errors left by earlier tests are dropped, so TakeFailures returns only those of this test.
    while (TakePendingError())
    {
    }
}

void CommandTest::TearDown()
{
    m_ui.reset();
    // Undone backwards, because an option may be set twice: going 0, 1, 2 saves 0 and then 1, and
    // only the reverse order ends at 0.
    for (auto it = m_savedOptions.rbegin(); it != m_savedOptions.rend(); ++it)
        SetOption(it->first, it->second);
    m_options.reset();
    m_store.reset();
    while (TakePendingError())
    {
    }
    std::filesystem::remove_all(m_folder);
}

HeadlessUserInterface& CommandTest::Ui()
{
    if (!m_ui)
        m_ui = std::make_unique<HeadlessUserInterface>();
    return *m_ui;
}

void CommandTest::SetOptionForTest(int option, int value)
{
    m_savedOptions.emplace_back(option, GetOption(option));
    SetOption(option, value);
}

std::vector<std::string> CommandTest::TakeFailures()
{
    std::vector<std::string> texts;
    // Records of other levels are taken out of the queue as well and dropped.
    while (auto record = TakePendingError())
        if (record->level == PendingError::Failure)
            texts.push_back(U8(record->text));
    return texts;
}

int CommandTest::StoredOption(const char* key)
{
    // After the flush a second store reads the files, so the value returned is the written one and
    // not one held in memory.
    m_options->Flush();
    SettingsStore reread(m_folder + "/Mivorel2/Registry");
    int32_t value = -1;
    if (reread.GetInt("Software\\Brackwin\\Mivorel2\\Settings", key, value) != SettingsStatus::Ok)
        return -1;
    return value;
}

const char* const BranchingGame =
    "(;SZ[9];B[cc];W[gg](;B[cg];W[gc];B[ee])(;B[gc]C[var];W[cg](;B[ee])(;B[ef])))";

Node TreeCommandTest::Open(const char* sgf)
{
    std::vector<Node> roots = Ui().OpenSgf(sgf);
    EXPECT_FALSE(roots.empty());
    return roots.empty() ? Node() : roots.front();
}

Node TreeCommandTest::At(const char* path)
{
    return Node::FromPathText(Ui().GetCurrentGame(), W(path));
}

void TreeCommandTest::GoTo(const char* path)
{
    Node node = At(path);
    // A failed ASSERT leaves only this function; the calling test goes on with its current node
    // unchanged.
    ASSERT_TRUE(node) << path;
    Ui().Record().GoToNode(node, false, -1);
}

std::string TreeCommandTest::Where()
{
    Node current = Ui().GetCurrentGame();
    if (!current)
        return "none";
    WideString path;
    current.GetPathText(path);
    return U8(path);
}
