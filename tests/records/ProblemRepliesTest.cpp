// The problem-reply rules on a small problem collection: correct and wrong lines, bad-move
// and triangle marks, accepted replies, the problem status and the choice of the reply.
#include <gtest/gtest.h>

#include <set>

#include "SgfTestSupport.h"
#include "board/Point.h"
#include "records/ProblemReplies.h"

namespace {

// Black to play. The continuations of the root:
//   ca  leads to a comment "RIGHT" two moves down    correct
//   ba  bad move (BM)                                left out
//   ea  comment "wrong", answered by fa              other
//   fb  comment "Correct", a triangle on its point   correct, left out with TriangleIsBad
//   ab  comment "right" in small letters             other
//   (no move) then gb with "correct" in small letters   correct, looked through
//   hh  a White move                                 left out
const char* const Collection = R"((;GM[1]FF[4]SZ[9]AB[cc][dc]AW[cd][dd]PL[B]
  (;B[ca];W[cb];B[da]C[RIGHT])
  (;B[ba]BM[1];W[ca])
  (;B[ea]C[wrong];W[fa])
  (;B[fb]TR[fb]C[Correct])
  (;B[ab]C[right];W[bb])
  (;C[a note](;B[gb]C[this is correct]))
  (;W[hh])))";

class ProblemRepliesTest : public SgfTest
{
protected:
    void SetUp() override
    {
        SgfTest::SetUp();
        root = Read(Collection).front();
    }
    // The child of the root that plays the point (SGF letters).
    Node Child(const char* letters)
    {
        for (Node c = root.FirstChild(); c; c = c.NextSibling())
            if (Letters(c) == letters)
                return c;
        return Node();
    }
    static std::set<std::string> LettersOf(const std::vector<Node>& nodes)
    {
        std::set<std::string> out;
        for (Node n : nodes)
            out.insert(Letters(n));
        return out;
    }
    Node root;
};

TEST_F(ProblemRepliesTest, RepliesAreSortedIntoCorrectAndOther)
{
    for (const bool triangleIsBad : {false, true})
    {
        SgfOptionScope option(Opt::TriangleIsBad, triangleIsBad ? 1 : 0);
        std::vector<Node> correct, other;
        CollectReplies(root, BLACK, correct, other);
        const std::set<std::string> expected = triangleIsBad ? std::set<std::string>{"ca", "gb"}
                                                             : std::set<std::string>{"ca", "fb", "gb"};
        EXPECT_EQ(LettersOf(correct), expected) << triangleIsBad;
        EXPECT_EQ(LettersOf(other), (std::set<std::string>{"ea", "ab"})) << triangleIsBad;
    }
    std::vector<Node> correct, other;
    CollectReplies(root, WHITE, correct, other);
    EXPECT_EQ(LettersOf(other), std::set<std::string>{"hh"});
}

TEST_F(ProblemRepliesTest, CorrectNodesAndLines)
{
    EXPECT_TRUE(IsCorrectNode(Child("fb")));
    EXPECT_FALSE(IsCorrectNode(Child("ab"))) << "\"RIGHT\" counts in capitals only";
    EXPECT_FALSE(IsCorrectNode(Child("ca")));
    EXPECT_TRUE(IsCorrectLine(Child("ca")));
    EXPECT_FALSE(IsCorrectLine(Child("ea")));

    std::vector<Node> roots = Read("(;SZ[9](;B[aa]TE[1])(;B[bb]TE[1];W[cc])(;B[dd];W[ee]C[CHOICE])(;B[ff];W[gg]C[choice]))");
    const Node leafTesuji = roots[0].FirstChild();
    const Node innerTesuji = leafTesuji.NextSibling();
    const Node choice = innerTesuji.NextSibling();
    EXPECT_TRUE(IsCorrectNode(leafTesuji));
    EXPECT_FALSE(IsCorrectNode(innerTesuji)) << "a good move with a continuation is not an end";
    EXPECT_TRUE(IsCorrectLine(innerTesuji));
    EXPECT_TRUE(IsCorrectLine(choice));
    EXPECT_FALSE(IsCorrectLine(choice.NextSibling()));
}

TEST_F(ProblemRepliesTest, WhatACommentSaysAboutItsMove)
{
    const std::pair<const char*, bool> cases[] = {
        {"Correct", true},
        {"correct!", true},
        {"That is CORRECT.", true},
        {"(correct)", true},
        {"RIGHT", true},
        {"right", false},
        {"Wrong", false},
        {"Incorrect", false},
        {"INCORRECT: White lives.", false},
        {"incorrect, try again", false},
    };
    for (const auto& [comment, correct] : cases)
    {
        const Node node = Read(std::string("(;SZ[9];B[aa]C[") + comment + "])")[0].FirstChild();
        EXPECT_EQ(IsCorrectNode(node), correct) << comment;
        EXPECT_EQ(IsCorrectLine(node), correct) << comment;
    }

    // A wrong try marked "Incorrect" beside a "Correct" answer is judged wrong and refuted.
    const Node problem = Read("(;SZ[9]AB[cc]AW[cd]PL[B](;B[ce]C[Incorrect];W[ee])(;B[ee]C[Correct]))")[0];
    const Node incorrect = problem.FirstChild();
    EXPECT_EQ(GetProblemStatus(incorrect), ProblemMissed);
    EXPECT_EQ(GetProblemStatus(incorrect.FirstChild()), ProblemMissed);
    EXPECT_EQ(GetProblemStatus(incorrect.NextSibling()), ProblemSolved);
}

TEST_F(ProblemRepliesTest, StatusAlongRightAndWrongLines)
{
    const Node right = Child("ca");
    const Node wrong = Child("ea");
    const std::pair<Node, int> cases[] = {
        {root, ProblemGoingOn},
        {right, ProblemGoingOn},
        {right.FirstChild(), ProblemGoingOn},
        {right.FirstChild().FirstChild(), ProblemSolved},
        {wrong, ProblemMissed},
        {wrong.FirstChild(), ProblemMissed},
        {Child("ba"), ProblemMissed},
        {Child("ab").FirstChild(), ProblemMissed},
        {Child("fb"), ProblemSolved},
    };
    for (const auto& [node, status] : cases)
        EXPECT_EQ(GetProblemStatus(node), status) << Letters(node);

    // Without correct replies every reply is accepted; below a root without replies, any.
    std::vector<Node> roots = Read("(;SZ[9]AB[aa](;B[bb];W[cc])(;B[dd]))");
    EXPECT_EQ(GetProblemStatus(roots[0].FirstChild()), ProblemGoingOn);
    EXPECT_EQ(GetProblemStatus(roots[0].FirstChild().NextSibling()), ProblemSolved);
    EXPECT_EQ(GetProblemStatus(Read("(;SZ[9]AB[aa])")[0]), NotAProblem);
}

TEST_F(ProblemRepliesTest, TheReplyIsTheFirstOrARandomCorrectOne)
{
    uint32_t move = 0;
    ASSERT_TRUE(ChooseProblemReply(root, BLACK, false, move));
    EXPECT_EQ(move, MakeMove(MakePoint(3, 1), BLACK));
    std::set<uint32_t> chosen;
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(ChooseProblemReply(root, BLACK, true, move));
        chosen.insert(move);
    }
    EXPECT_EQ(chosen, (std::set<uint32_t>{MakeMove(MakePoint(3, 1), BLACK), MakeMove(MakePoint(6, 2), BLACK),
                                          MakeMove(MakePoint(7, 2), BLACK)}));

    // White's answer on the right line leads on to the correct end; on the wrong line the
    // only answer there is.
    ASSERT_TRUE(ChooseProblemReply(Child("ca"), WHITE, false, move));
    EXPECT_EQ(move, MakeMove(MakePoint(3, 2), WHITE));
    ASSERT_TRUE(ChooseProblemReply(Child("ea"), WHITE, false, move));
    EXPECT_EQ(move, MakeMove(MakePoint(6, 1), WHITE));
    // At the end of a line there is nothing to answer: a pass.
    EXPECT_FALSE(ChooseProblemReply(Child("fb"), WHITE, false, move));
    EXPECT_EQ(move, MakeMove(PASS_MOVE, WHITE));
}

} // namespace
