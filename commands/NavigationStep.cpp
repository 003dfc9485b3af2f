// Navigation within the current game: direction steps, going to a node, the go-to history
// and move numbers.
#include "commands/NavigationCommands.h"

#include "board/Point.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GameContest.h"

namespace {

// The node-seen mark of guess mode: a node counts as one wrong guess only once.
constexpr int GuessSeenProp = 236;

// The library's continuations are labelled with a grave accent before their letter.
bool IsContinuationA(const WideString& label)
{
    // The length test runs first, so both characters exist when they are read. Text after the
    // letter makes no difference.
    return label.Length() >= 2 && label[0] == u'`' && label[1] == u'A';
}

// Accepts A alone, A followed by a colon, or the accented form. A label such as AB fails because
// its second character is not a colon.
bool UsesLetterA(const WideString& label)
{
    if (label.IsEmpty())
        return false;
    if (label[0] == u'A')
        return label.Length() == 1 || label[1] == u':';
    return IsContinuationA(label);
}

} // namespace

// ---- GoInDirectionCmd

GoInDirectionCmd::GoInDirectionCmd(UserInterface* owner, int direction)
    : Command(owner, CmdFlag::None), m_direction(direction)
{
}

bool GoInDirectionCmd::IsEnabled()
{
    GameContest& record = m_owner->Record();
    if (record.CanGoInDirection(m_direction))
        return true;
    // The range test takes in every Direction value between these two, so a value inserted there
    // in the enumeration would count as a find direction too.
    const bool findDirection = m_direction >= Direction::PrevPreorder && m_direction <= Direction::NextVariationsFirst;
    if (findDirection && GetOption(Opt::FindAllGames) && record.Games().ShownCount() >= 2)
        return true;
    Node current = record.GetCurrentNode();
    // At the end of a line, stepping forward stays enabled while matching is shown, because
    // Perform may then play a library continuation. Whether exactly one fits is only found out
    // there, so an enabled command can still return false.
    if (m_direction == Direction::FirstChild && current && !current.HasChild())
        return m_owner->IsMatchingShown();
    return false;
}

bool GoInDirectionCmd::KeepsAutoMode()
{
    return m_direction == Direction::FirstChild || m_direction == Direction::NextPreorder ||
           m_direction == Direction::NextVariationsFirst || m_direction == Direction::Forward10;
}

void GoInDirectionCmd::SetNavigationFlag(uint8_t* flag)
{
    // Stepping to the next move is what the problem trainer expects; any other navigation
    // holds back its automatic answer.
    if (m_direction != Direction::FirstChild)
        *flag = 1;
}

// The problem and guess bookkeeping comes first because it concerns the node being left; after
// GoToNode the current node would be another one.
bool GoInDirectionCmd::Perform()
{
    GameContest& record = m_owner->Record();
    Node current = record.GetCurrentNode();
    if (m_direction == Direction::FirstChild)
    {
        if (m_owner->IsSolvingProblems() && current)
            m_owner->MarkProblemMissed(current);
        if (m_owner->IsGuessing() && current && !current.HasProp(GuessSeenProp))
        {
            // The count rises once per node: with GuessWrong at 3, the first step from a node
            // makes it 4, and a second step from the same node finds the mark and leaves it at 4.
            SetOption(Opt::GuessWrong, GetOption(Opt::GuessWrong) + 1);
            // A property that AddProp refuses still belongs to this code and must be deleted here.
            if (Property* seen = Property::Create(GuessSeenProp); seen && !current.AddProp(seen))
                delete seen;
        }
        // The result is returned as it is, so a continuation that cannot be played ends the
        // command with false and without AfterNavigate.
        if (current && !current.HasChild() && m_owner->IsMatchingShown())
            return PlayLibraryContinuation();
    }
    if (current)
    {
        // With no target, or the current node itself as target, the position stays as it is, but
        // AfterNavigate still runs and the command succeeds.
        Node target = current.GetNodeInDirection(m_direction);
        if (target && target != current)
            record.GoToNode(target, false, -1);
    }
    m_owner->AfterNavigate(false);
    return true;
}

bool GoInDirectionCmd::PlayLibraryContinuation()
{
    GameContest& record = m_owner->Record();
    const RecordDisplayData& data = record.DisplayData();
    bool anyA = false;
    // The first pass accepts any form of the letter A at any point and stops at the first one.
    // Index 0 is left out of both passes.
    for (int p = 1; p < POINT_ARRAY_SIZE && !anyA; ++p)
        anyA = UsesLetterA(data.labels[p]);
    if (!anyA)
        return false;
    const int size = record.GetBoard().Size();
    int found = 0;
    int point = 0;
    // The second pass is stricter: only accented labels on the board count. A plain A beside one
    // accented A gives found 1 and the move is played; two accented ones give 2 and nothing is
    // played, since the choice would be arbitrary.
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (IsOnBoardOfSize(p, size) && IsContinuationA(data.labels[p]))
        {
            ++found;
            point = p;
        }
    if (found != 1)
        return false;
    Node node = record.AddMove(MakeMove(point, record.GetColorToPlay()), false, nullptr, nullptr, nullptr);
    if (!node)
        return false;
    record.GoToNode(node, false, -1);
    m_owner->AfterNavigate(false);
    return true;
}

bool GoInDirectionCmd::GetName(NarrowString& out)
{
    out = "GoInDirectionCmd";
    return true;
}

// ---- GoToNodeCmd

GoToNodeCmd::GoToNodeCmd(UserInterface* owner, Node node) : Command(owner, CmdFlag::NoGameNeeded), m_node(node) {}

bool GoToNodeCmd::KeepsAutoMode()
{
    // True only for a direct child of the current node, which is a single step forward. Both nodes
    // are tested before Parent() is called.
    Node current = m_owner->GetCurrentGame();
    return current && m_node && m_node.Parent() == current;
}

bool GoToNodeCmd::Perform()
{
    m_owner->Record().GoToNode(m_node, true, -1);
    m_owner->AfterNavigate(false);
    return true;
}

bool GoToNodeCmd::GetName(NarrowString& out)
{
    out = "GoToNodeCmd";
    return true;
}

// ---- UndoGoToCmd and RedoGoToCmd

UndoGoToCmd::UndoGoToCmd(UserInterface* owner) : Command(owner, CmdFlag::None) {}

bool UndoGoToCmd::IsEnabled()
{
    return m_owner->Record().CanUndoGoTo();
}

bool UndoGoToCmd::Perform()
{
    // AfterNavigate is called only when the history really moved; a failed undo leaves the display
    // alone.
    if (!m_owner->Record().UndoGoTo())
        return false;
    m_owner->AfterNavigate(false);
    return true;
}

bool UndoGoToCmd::GetName(NarrowString& out)
{
    out = "UndoGoToCmd";
    return true;
}

RedoGoToCmd::RedoGoToCmd(UserInterface* owner) : Command(owner, CmdFlag::None) {}

bool RedoGoToCmd::IsEnabled()
{
    return m_owner->Record().CanRedoGoTo();
}

bool RedoGoToCmd::Perform()
{
    if (!m_owner->Record().RedoGoTo())
        return false;
    m_owner->AfterNavigate(false);
    return true;
}

bool RedoGoToCmd::GetName(NarrowString& out)
{
    out = "RedoGoToCmd";
    return true;
}

// ---- GoToMoveNumberCmd

GoToMoveNumberCmd::GoToMoveNumberCmd(UserInterface* owner, int moveNumber)
    : Command(owner, CmdFlag::None), m_moveNumber(moveNumber)
{
}

bool GoToMoveNumberCmd::Perform()
{
    m_owner->GoToMoveNumber(m_moveNumber);
    m_owner->AfterNavigate(false);
    return true;
}

bool GoToMoveNumberCmd::GetName(NarrowString& out)
{
    out = "GoToMoveNumberCmd";
    return true;
}
