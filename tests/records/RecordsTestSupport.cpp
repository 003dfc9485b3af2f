/*
 * Starts the record modules before the tests run and gives their memory back afterwards. It also
 * turns short move texts into node trees and back: BuildTree makes nodes from SGF letters, and
 * MoveLetters returns the letters of one node. Trees need the started modules, so build them
 * inside running tests.
 */
#include "RecordsTestSupport.h"

#include <mutex>

#include <gtest/gtest.h>

#include "board/BoardContext.h"
#include "foundation/Random.h"


namespace {

class RecordsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { StartRecordModules(); }
    // Gives the pools and prototypes back, so that leak checkers see only real leaks.
    void TearDown() override
    {
        ReleaseNodePools();
        ReleasePropertyRegistry();
    }
};

// GoogleTest takes ownership of the environment, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new RecordsEnvironment);

} // namespace

Node BuildTree(const char* description)
{
    Node root = Node::NewRoot();
    // Each open variation remembers the node it branches from.
    std::vector<Node> branchPoints;
    Node current = root;
    std::string text(description);
    size_t i = 0;
    while (i < text.size())
    {
        char c = text[i];
        if (c == ' ')
        {
            ++i;
            continue;
        }
        if (c == '(')
        {
            // A variation replaces the last move, so it hangs on that move's parent. In "dd pp (
            // dp ) cc", pp is remembered, dp joins it below dd, and the closing bracket returns to
            // pp for cc.
            branchPoints.push_back(current);
            current = current.Parent();
            ++i;
            continue;
        }
        if (c == ')')
        {
            current = branchPoints.back();
            branchPoints.pop_back();
            ++i;
            continue;
        }
        std::string move = text.substr(i, 2);
        i += 2;
        int colour = current.HasMove() ? 3 - MoveColour(current.GetMove()) : 1;
        if (current.IsRoot())
            colour = 1;
        Node child = current.NewChild(true);
        int point = MakePoint(move[0] - 'a' + 1, move[1] - 'a' + 1);
        child.SetMove(MakeMove(point, colour), false);
        current = child;
    }
    return root;
}

std::string MoveLetters(Node node)
{
    if (!node.HasMove())
        return "";
    int p = MovePoint(node.GetMove());
    std::string text;
    text += static_cast<char>('a' + PointColumn(p) - 1);
    text += static_cast<char>('a' + PointRow(p) - 1);
    return text;
}

WideString W(const char* text)
{
    WideString wide;
    wide.AssignBytes(text, 10000);
    return wide;
}
