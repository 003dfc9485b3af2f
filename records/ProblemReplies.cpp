/*
 * Decides which moves of a problem tree count as right answers and how far the player has got.
 * Marks and words in comments tell whether a line is correct; CollectReplies uses this to sort the
 * replies at a node into correct and other ones, and the acceptance test, the status and the
 * choice of a reply build on those two lists. The tree is only read and nothing is cached, so each
 * query walks it anew.
 */
#include "records/ProblemReplies.h"

#include <algorithm>

#include "board/Point.h"
#include "foundation/Options.h"
#include "foundation/Random.h"
#include "records/Property.h"

namespace {

bool CommentContains(Node node, const char16_t* text, bool caseSensitive)
{
    WideString comment;
    return node.GetTextProp(Prop::C, comment) && comment.Contains(text, caseSensitive);
}

// "correct" in any case at the start of a word: "Correct", "correct!", but not "Incorrect",
// which collections use for the wrong tries.
bool SaysCorrectWord(Node node)
{
    WideString comment;
    if (!node.GetTextProp(Prop::C, comment))
        return false;
    static const char16_t word[] = u"correct";
    const int length = 7;
    // The bound keeps all seven characters inside the comment; a shorter comment never enters the
    // loop.
    for (int i = 0; i + length <= comment.Length(); ++i)
    {
        // In "Incorrect" the match would start at index 2, after the letter n, and is skipped. The
        // end of the word is not tested, so "correctly" counts.
        if (i > 0 && IsAsciiLetter(comment[i - 1]))
            continue;
        int matched = 0;
        while (matched < length)
        {
            char16_t c = comment[i + matched];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != word[matched])
                break;
            ++matched;
        }
        if (matched == length)
            return true;
    }
    return false;
}

// RIGHT must be in capitals, so a remark about the right side does not mark a move as correct.
bool SaysCorrect(Node node)
{
    return CommentContains(node, u"RIGHT", true) || SaysCorrectWord(node);
}

// A triangle on the move's own point marks the move as wrong.
bool HasTriangleOnMove(Node node)
{
    // The node must have a move; CollectReplies checks that before it asks.
    CellList marks;
    if (!node.GetListProp(Prop::TR, marks))
        return false;
    const int point = MovePoint(node.GetMove());
    for (uint32_t p : marks)
        if (static_cast<int>(p) == point)
            return true;
    return false;
}

// True also for a node deeper in the subtree of a list element, not just for the element itself.
bool IsInList(Node node, const std::vector<Node>& list)
{
    return std::any_of(list.begin(), list.end(), [&](Node element) { return node.IsAtOrBelow(element); });
}

} // namespace

// A TE mark counts only on the last node of a line, whereas a comment saying so counts on any
// node.
bool IsCorrectNode(Node node)
{
    if (node.HasProp(Prop::TE) && !node.HasChild())
        return true;
    return SaysCorrect(node);
}

// TE is looked for on this node alone, but the comments are searched along the first children down
// to the end of the line. Side variations are left to LeadsToCorrect.
bool IsCorrectLine(Node node)
{
    if (node.HasProp(Prop::TE))
        return true;
    for (Node n = node; n; n = n.FirstChild())
        if (SaysCorrect(n) || CommentContains(n, u"CHOICE", true))
            return true;
    return false;
}

bool LeadsToCorrect(Node node)
{
    // Depth first in child order, with an explicit stack: problem trees can be deep.
    std::vector<Node> stack{node};
    while (!stack.empty())
    {
        const Node n = stack.back();
        stack.pop_back();
        if (IsCorrectLine(n))
            return true;
        std::vector<Node> children;
        for (Node c = n.FirstChild(); c; c = c.NextSibling())
            children.push_back(c);
        // Pushed in reverse so that the first child is on top and is examined next.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return false;
}

// Results are appended in tree order and the vectors are not cleared, so callers pass empty ones.
// Moves of the other colour, moves marked BM and, with the option set, moves with a triangle on
// their own point go into neither list, and nothing below them is searched.
void CollectReplies(Node node, int colour, std::vector<Node>& correct, std::vector<Node>& other)
{
    const bool triangleIsBad = GetOption(Opt::TriangleIsBad) != 0;
    std::vector<Node> stack;
    for (Node c = node.FirstChild(); c; c = c.NextSibling())
        stack.push_back(c);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty())
    {
        const Node c = stack.back();
        stack.pop_back();
        if (!c.HasMove())
        {
            // Nodes without a move are looked through, their children in order.
            std::vector<Node> children;
            for (Node g = c.FirstChild(); g; g = g.NextSibling())
                children.push_back(g);
            stack.insert(stack.end(), children.rbegin(), children.rend());
            continue;
        }
        if (MoveColour(c.GetMove()) != colour || c.HasProp(Prop::BM))
            continue;
        if (triangleIsBad && HasTriangleOnMove(c))
            continue;
        (LeadsToCorrect(c) ? correct : other).push_back(c);
    }
}

bool HasProblemReplies(Node node)
{
    std::vector<Node> correct, other;
    CollectReplies(node, node.GetColorToPlay(), correct, other);
    return !correct.empty() || !other.empty();
}

// Once one reply is known to be correct, the other replies are refused; without any correct one,
// each of them is accepted. A node without a move and a root always pass.
bool IsAcceptedReply(Node node)
{
    if (!node.HasMove())
        return true;
    const Node parent = node.Parent();
    if (!parent)
        return true;
    std::vector<Node> correct, other;
    CollectReplies(parent, parent.GetColorToPlay(), correct, other);
    if (IsInList(node, correct))
        return true;
    if (correct.empty() && IsInList(node, other))
        return true;
    // At the root, a side with no usable replies has nothing to compare against, so the move is
    // let through. Deeper in the tree the same case is refused.
    return parent.IsRoot() && correct.empty() && other.empty();
}

// The node belongs to a problem when it or an ancestor offers replies. One refused move anywhere
// on the path gives ProblemMissed, even if later moves were accepted; otherwise a node without
// children means the problem is solved.
int GetProblemStatus(Node node)
{
    bool inProblem = false;
    for (Node n = node; n && !inProblem; n = n.Parent())
        inProblem = HasProblemReplies(n);
    if (!inProblem)
        return NotAProblem;
    for (Node n = node; n && !n.IsRoot(); n = n.Parent())
        if (!IsAcceptedReply(n))
            return ProblemMissed;
    return node.HasChild() ? ProblemGoingOn : ProblemSolved;
}

// Sets move in every case, to a pass when there is no reply. A chosen reply that is itself a pass
// also returns false, so the caller cannot tell the two apart.
bool ChooseProblemReply(Node node, int colour, bool random, uint32_t& move)
{
    std::vector<Node> correct, other;
    CollectReplies(node, colour, correct, other);
    const std::vector<Node>& list = correct.empty() ? other : correct;
    int point = PASS_MOVE;
    if (!list.empty())
    {
        // With three candidates the random index is 0, 1 or 2; otherwise the first in tree order
        // is taken. The list is not empty here, so the bound is at least 1.
        const size_t index = random ? static_cast<size_t>(RandomBelow(static_cast<int>(list.size()))) : 0;
        const Node chosen = list[index];
        if (chosen.HasMove())
            point = MovePoint(chosen.GetMove());
    }
    move = MakeMove(point, colour);
    return point != PASS_MOVE;
}
