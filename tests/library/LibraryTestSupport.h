// Shared pieces of the library tests: a fixture with temporary folders, the options and a
// process-wide file array; a progress dialog and observers that record what they are told.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CommandScript.h"
#include "library/FileArray.h"
#include "library/FileGroup.h"
#include "library/GameGroup.h"
#include "library/Progress.h"

// Keeps every text and message; cancels when told to, after a number of polls.
class RecordingProgress : public FileProgressDialog
{
public:
    RecordingProgress() { Show(); }
    std::vector<WideString> messages;
    std::vector<WideString> texts2;
    // The user presses cancel once the reading of files has counted this many.
    int cancelWhenReadingFile = -1;
    // The user presses cancel once the window has shown this many games read.
    int cancelAtGames = -1;

protected:
    bool ProcessMessages() override { return false; }
    int ShowBox(const WideString& text, int) override
    {
        messages.push_back(text);
        return AnswerOk;
    }
    void Repaint() override
    {
        if (texts2.empty() || !(texts2.back() == GetText2()))
            texts2.push_back(GetText2());
        if (cancelWhenReadingFile >= 0 && filesDone >= cancelWhenReadingFile && GetText().StartsWith(u"Reading:"))
            RequestCancel();
        if (cancelAtGames >= 0 && gamesDone >= cancelAtGames)
            RequestCancel();
    }
};

// Writes a line per notice it hears.
class RecordingObserver : public FileInfoObserver
{
public:
    std::vector<std::string> log;
    bool updating = false;

    void OnModifiedChanged(FileInfo&, bool modified) override { log.push_back(modified ? "modified" : "saved"); }
    void OnEnabledChanged(FileInfo&, bool, FileProgressDialog*) override { log.push_back("enabled"); }
    void OnFileSaved(FileInfo&) override { log.push_back("file saved"); }
    void OnFileReady(FileInfo&, FileProgressDialog*) override { log.push_back("ready"); }
    void OnFileClosing(FileInfo&) override { log.push_back("closing"); }
    bool IsGameSelected(int) override { return false; }
    void OnMoveAdded(Node, int) override { log.push_back("move added"); }
    void OnGameInfoChanged(int, Node) override { log.push_back("info"); }
    void OnNodeReset(Node, int) override { log.push_back("reset"); }
    void OnGameRemoved(Node) override { log.push_back("removed"); }
    void OnGameAdded(Node) override { log.push_back("added"); }
    void OnGamesDeleted(const std::vector<Node>& roots) override { log.push_back("deleted " + std::to_string(roots.size())); }
    void OnGamesAdded(const std::vector<Node>&) override { log.push_back("games added"); }
    void OnNodeNotice(Node) override {}
    void OnNodeDeleting(Node) override { log.push_back("deleting"); }
    void OnNodeChanging(Node) override { log.push_back("changing"); }
    void OnNodeChanged(Node) override { log.push_back("changed"); }
    void OnCommandDone(Node) override { log.push_back("done"); }
    void OnAllGamesChanged() override { log.push_back("all"); }
    void ApplyGameFilter(FileProgressDialog*) override {}
    void OnBeginUpdate(FileProgressDialog*) override {}
    void OnEndUpdate(FileProgressDialog*) override {}
    bool IsUpdating() override { return updating; }
    bool ChangeUpdateCount(int) override { return false; }
    bool GetFlag(int) override { return true; }
    int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

class LibraryTest : public TreeCommandTest
{
protected:
    void SetUp() override
    {
        TreeCommandTest::SetUp();
        m_files = std::make_unique<FileArray>();
        m_dir = m_folder + "/games";
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        m_ui.reset();
        m_groups.clear();
        m_files.reset();
        TreeCommandTest::TearDown();
    }

    // A file below the test's games folder; its path.
    WideString WriteFile(const std::string& name, const std::string& text)
    {
        std::string path = m_dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return W(path);
    }
    std::string ReadFile(const WideString& path)
    {
        std::ifstream in(U8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A new file group with its game group, kept for the test.
    FileGroup& NewGroup()
    {
        m_groups.push_back(std::make_unique<Group>(*m_files));
        return m_groups.back()->files;
    }

    struct Group
    {
        explicit Group(FileArray& array) : files(array), games(files) {}
        FileGroup files;
        GameGroup games;
    };

    std::unique_ptr<FileArray> m_files;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::string m_dir;
};

inline std::string GameName(Node root)
{
    WideString name;
    root.GetRootFieldText(Prop::GN, name);
    return U8(name);
}
