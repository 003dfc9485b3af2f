// Shared set-up of the command tests and the script runner: a fixture that starts the record
// modules, points the settings at temporary XDG folders and registers every option there,
// and helpers that open SGF text in a headless user interface, perform a list of commands
// through it and give back the game as saved SGF.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/Command.h"
#include "tests/support/Utf8Text.h"
#include "commands/HeadlessUserInterface.h"
#include "foundation/Options.h"
#include "platform/SettingsStore.h"
#include "records/GamesArray.h"


// One step of a script: builds the command for the user interface it is performed on.
using CommandMaker = std::function<std::unique_ptr<Command>(UserInterface&)>;

// A step from a command class and its arguments (after the owner): Step<GoInDirectionCmd>(1).
template <typename Cmd, typename... Args>
CommandMaker Step(Args... args)
{
    return [=](UserInterface& ui) -> std::unique_ptr<Command> { return std::make_unique<Cmd>(&ui, args...); };
}

// What a script did: the result of UserInterface::Perform for each step, and the current
// game written as SGF afterwards.
struct ScriptResult
{
    std::vector<bool> performed;
    std::string sgf;
};

// Performs each step through ui (UserInterface::Perform) in order.
ScriptResult RunScript(HeadlessUserInterface& ui, const std::vector<CommandMaker>& steps);

// Opens sgf in ui, runs the steps and returns the result.
ScriptResult RunScriptOn(HeadlessUserInterface& ui, const std::string& sgf, const std::vector<CommandMaker>& steps);

// Expects a command's flags word, its KeepsAutoMode answer and the class name its GetName
// gives.
void ExpectCommandBasics(Command& command, uint32_t flags, bool keepsAutoMode, const char* name);

// The text of a file of tests/commands/data.
std::string DataFile(const std::string& name);

// Temporary XDG folders, the options registered over a settings store there, the record
// modules and code pages started, the failure queue drained; a headless user interface made
// after all that.
class CommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The user interface, built on first use (after any option the test set in SetUp).
    HeadlessUserInterface& Ui();
    // Sets an option for the rest of the test (restored afterwards).
    void SetOptionForTest(int option, int value);
    // Failure reports waiting in the queue, taken out of it.
    std::vector<std::string> TakeFailures();
    // An integer option as the settings store holds it (what a restart would read); -1 when
    // it is not stored.
    int StoredOption(const char* key);

    std::string m_folder;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MivorelOptions> m_options;
    std::unique_ptr<HeadlessUserInterface> m_ui;
    std::vector<std::pair<int, int>> m_savedOptions;
};

// UTF-8 of a wide text and back.
WideString W(const std::string& text);

// The point of an SGF coordinate pair ("dd").
int P(const char* sgf);
// The node's text property in UTF-8, "-" when it has none.
std::string Text(Node node, int prop);
// A property's value as the SGF writer gives it; "" when the node has none.
std::string SgfValue(Node node, int prop);

// Reports chosen games of a games array as selected in its list, as a games view does.
struct SelectedGames : GamesArrayObserver
{
    SelectedGames(GamesArray& games, std::vector<int> selected);
    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnCurrentChanged(int) override {}
    bool IsSelected(int index) override;
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodeDeleting(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}

    std::vector<int> selected;
};

// Main line cc gg cg gc ee; at gg a variation gc cg with two answers, ee and ef.
extern const char* const BranchingGame;

// The collection files the command layer tells about changes, installed for one test.
struct InstalledFiles : HeadlessCollectionFiles
{
    InstalledFiles() { SetCollectionFiles(this); }
    ~InstalledFiles() override { SetCollectionFiles(nullptr); }
};

// Command tests that open a game and name its nodes by path text ("0+2#1").
class TreeCommandTest : public CommandTest
{
protected:
    // Opens sgf; the first game's root.
    Node Open(const char* sgf);
    // The node at a path text of the current game; null when there is none.
    Node At(const char* path);
    // Goes to the node at a path text (which must exist).
    void GoTo(const char* path);
    // The current node's path text; "none" without a current node.
    std::string Where();
    // Builds a command of class Cmd with the arguments (after the owner) and performs it, or
    // asks whether it is enabled, through the user interface.
    template <typename Cmd, typename... Args>
    bool Run(Args... args)
    {
        Cmd command(&Ui(), args...);
        return Ui().Perform(command);
    }
    template <typename Cmd, typename... Args>
    bool Enabled(Args... args)
    {
        Cmd command(&Ui(), args...);
        return Ui().IsEnabled(command);
    }
};
