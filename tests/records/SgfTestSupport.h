// Shared set-up of the record-file tests: the record modules, the code pages, the save and
// read options at their defaults, games read from texts and freed at the end, and a text
// form of whole trees for comparing them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CellList.h"
#include "tests/support/Utf8Text.h"
#include "foundation/Options.h"
#include "records/Node.h"
#include "records/SgfReader.h"
#include "TreeDump.h"

// Sets an option for one scope.
class SgfOptionScope
{
public:
    SgfOptionScope(int option, int value) : m_option(option), m_old(GetOption(option)) { SetOption(option, value); }
    ~SgfOptionScope() { SetOption(m_option, m_old); }
    SgfOptionScope(const SgfOptionScope&) = delete;
    SgfOptionScope& operator=(const SgfOptionScope&) = delete;

private:
    int m_option;
    int m_old;
};

class SgfTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Reads every game of text; the trees are freed by TearDown.
    std::vector<Node> Read(const std::string& text, ReadReport* report = nullptr);
    // Reads a file of tests/records/data.
    std::vector<Node> ReadFile(const std::string& path, ReadReport* report = nullptr);
    // Frees the tree with the other games at the end of the test.
    void Keep(Node root) { m_games.push_back(root); }
    // The game as SGF text (version 0: the root's own).
    static std::string Write(Node root, int version = 0, bool useSequences = false);

    std::string TempPath(const std::string& name);

    std::vector<Node> m_games;
    std::vector<std::unique_ptr<SgfOptionScope>> m_options;
    std::string m_folder;
};


std::string FileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// UTF-8 of a wide text.

// SGF letters of a node's move, "pass", "resign", or "" without a move.
std::string Letters(Node node);
// A text of the node (a root field on the root), in UTF-8.
std::string Text(Node node, int number);
// The points of a list property in SGF letters, "-" without the property.
std::string Points(Node node, int number);

// Runs a program from its argument vector (no shell), output thrown away; true when it
// exited with 0.
bool RunProgram(const std::vector<std::string>& arguments);
