// The blunder criterion of the find commands: a jump of the stored evaluation after calm moves.
#include "SgfTestSupport.h"
#include "records/BoardAnnotators.h"

#include <memory>
#include <sstream>

namespace {

using BlunderTest = SgfTest;

// The node of the n-th move (1-based) of the main line.
Node MoveNode(Node root, int n)
{
    Node node = root;
    for (int i = 0; i < n && node; ++i)
        node = node.FirstChild();
    return node;
}

TEST_F(BlunderTest, AJumpAfterCalmMovesIsABlunder)
{
    struct Case
    {
        const char* name;
        const char* values; // V of Black's moves 1, 3, ..., 11; '-' for none
        bool blunder;       // at move 7
    };
    const Case cases[] = {
        {"calm, then a jump of five points", "0 0 0 0 5 5", true},
        {"a jump of two points is too small", "0 0 0 0 2 2", false},
        {"only the next move jumps", "0 0 0 0 5 0", false},
        {"restless before", "0 4 0 0 9 9", false},
        {"a value missing before", "- 0 0 0 5 5", false},
        {"a value missing after", "0 0 0 0 5 -", false},
        {"a decided value", "0 0 0 0 2000 2000", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string sgf = "(;SZ[19]";
        std::istringstream values(c.values);
        for (int move = 1; move <= 11; ++move)
        {
            const char column = static_cast<char>('a' + move);
            sgf += move % 2 ? ";B[" : ";W[";
            sgf += column;
            sgf += "a]";
            std::string v;
            if (move % 2 && values >> v && v != "-")
                sgf += "V[" + v + "]";
        }
        sgf += ")";
        const Node root = Read(sgf).front();
        BlunderSearchCriteria criterion;
        EXPECT_EQ(criterion.MatchesNode(MoveNode(root, 7)), c.blunder);
        EXPECT_FALSE(criterion.MatchesNode(MoveNode(root, 1))); // no values before it
        std::unique_ptr<Annotator> copy(criterion.Clone());
        EXPECT_EQ(copy->Kind(), Annotator::ByNode);
        EXPECT_EQ(copy->MatchesNode(MoveNode(root, 7), nullptr), c.blunder);
    }
}

} // namespace
