// The item kinds of the game tree: top item, node and branch items, the current node, labels.
#include "display/InfoTree.h"

#include <string_view>

#include "board/Point.h"
#include "board/SearchValue.h"
#include "commands/NavigationCommands.h"
#include "commands/UserInterface.h"
#include "display/GoBoardView.h"
#include "display/ViewData.h"
#include "foundation/Options.h"
#include "records/GameRecord.h"
#include "records/Property.h"
#include "records/PropertyValues.h"

namespace {

// Image indexes of the tree's image list.
namespace Image {
enum : int
{
    // Indexes 4 and 11 are missing here because RootInfo and TextListPropInfo return them directly
    // from GetImage.
    RootNode = 1, BlackMove = 2, WhiteMove = 3, PlainNode = 5, Territory = 7, Diagram = 13,
    SetupBlack = 14, SetupWhite = 15, SetupBoth = 16, SetupNone = 17,
    FirstBranchMain = 19, LaterBranchMain = 20, FirstBranchOff = 21, LaterBranchOff = 22,
};
}

// Label selection flags: word 1 and word 2 of a point.
constexpr uint32_t LabelClearWord1 = 0x30C00248;
// The two clear masks have to cover each flag that MarkLabelPoints sets, or marks of the previous
// label would stay on the board: 0x30C00248 contains both stone bits and 0x208, and 0xF020
// contains 0x20.
constexpr uint32_t LabelClearWord2 = 0xF020;
constexpr uint32_t LabelPointWord2 = 0x20;
constexpr uint32_t BlackStoneWord1 = 0x10000000;
constexpr uint32_t WhiteStoneWord1 = 0x20000000;
// Contains the 0x8 of later points plus 0x200, so the first named point also counts wherever 0x8
// alone is tested.
constexpr uint32_t FirstNamedWord1 = 0x208;
constexpr uint32_t LaterNamedWord1 = 0x8;
constexpr int LastLabelPoint = 379;

// Null when there is no board view or its home content is not a ViewData, so callers test the
// result before use.
ViewData* OwnerViewData(UserInterface& ui)
{
    GoBoardView* view = ui.GetBoardView();
    return view ? dynamic_cast<ViewData*>(view->GetHomeContent()) : nullptr;
}

bool IsCouponGame(UserInterface& ui)
{
    return ui.DisplayBoard().Settings().coupons.IsCouponGame();
}

void AppendPositionAnnotations(WideString& out, Node node)
{
    static const struct { int number; const char16_t* mark; } Marks[] = {
        {Prop::GB, u"B"}, {Prop::GW, u"W"}, {Prop::DM, u"="}, {Prop::UC, u"~"},
    };
    for (const auto& mark : Marks)
    {
        if (!node.HasProp(mark.number))
            continue;
        out += u'(';
        out += mark.mark;
        // The even and unclear marks double themselves; the good-for marks add a plus.
        bool doubled = node.GetIntProp(mark.number) == 2;
        // Examples: GB with value 1 gives "(B+) " and with 2 "(B++) "; DM with 1 gives "(=) " and
        // with 2 "(==) ".
        if (mark.number == Prop::GB || mark.number == Prop::GW)
            out += doubled ? u"++" : u"+";
        else if (doubled)
            out += mark.mark;
        out += u") ";
    }
}

// From one second on the time is written in seconds, with the higher precision below ten seconds;
// 999 stays in milliseconds as "mSec: 999 ".
void AppendTimeUsed(WideString& out, int milliseconds)
{
    if (milliseconds >= 1000)
    {
        out += u"T=";
        out.AppendDouble(milliseconds / 1000.0, milliseconds < 10000 ? 2 : 1);
    }
    else
    {
        out += u"mSec: ";
        out.AppendInt(milliseconds);
    }
    out += u' ';
}

void AppendProofNumbers(WideString& out, Node node)
{
    bool hasPn = node.HasProp(Prop::PN);
    bool hasDn = node.HasProp(Prop::DN);
    if (!hasPn && !hasDn)
        return;
    int pn = node.GetIntProp(Prop::PN);
    int dn = node.GetIntProp(Prop::DN);
    // A zero counts only when its property is present: a node with just DN 5 is not shown as
    // proven, whatever is read for the absent PN. If both are zero, proven wins because it is
    // tested first.
    if (hasPn && pn == 0)
        out += u" [Proven]";
    else if (hasDn && dn == 0)
        out += u" [Disproven]";
    else
    {
        out += u" [PN: ";
        out.AppendInt(pn);
        out += u", ";
        out.AppendInt(dn);
        out += u']';
    }
}

}  // namespace

// ---- RootInfo

std::unique_ptr<RootInfo> RootInfo::Create(UserInterface& ui, TreeControl& tree)
{
    auto root = std::make_unique<RootInfo>(ui, tree);
    // Only the top item itself goes in here. Its children are created by the first Update, which
    // finds it expanded because it has no parent.
    root->InsertIntoTree(TreeControl::InsertLast);
    return root;
}

// The null parent ends the chain that Info::GetOwner climbs, which is why this class has to
// override GetOwner.
RootInfo::RootInfo(UserInterface& ui, TreeControl& tree) : Info(tree, nullptr), m_ui(ui)
{
}

bool RootInfo::HasChildren() const
{
    return !m_ui.GetCurrentGame().IsNull();
}

void RootInfo::GetText(WideString& out) const
{
    out.Clear();
    Node current = m_ui.GetCurrentGame();
    if (current.IsNull())
        return;
    current.FindUpWithProp(Prop::GN).GetTextProp(Prop::GN, out);
    // An empty GN text is treated like an absent one: the name of the game's start node is used
    // instead.
    if (out.IsEmpty())
        GetGameStartNode(current.Root()).GetTextProp(Prop::N, out);
}

// Places the branch items first and the current node last. Returning false without a game makes
// Update delete the children that are left from before.
bool RootInfo::CreateChildren(Info*& cursor)
{
    Node current = m_ui.GetCurrentGame();
    if (current.IsNull())
        return false;
    // The branch nodes on the path, gathered in one walk up and placed from the root down.
    std::vector<Node> branches;
    // The walk stops before the root, so each gathered node has a parent and it->Parent() below is
    // a real node.
    for (Node n = current; !n.Parent().IsNull(); n = n.Parent())
        if (n.IsLabelledVariation())
            branches.push_back(n);
    // The walk up met the deepest branch first. With branches leaving at moves 10 and 30 the list
    // holds 30, 10, and reading it backwards shows 10 above 30.
    for (auto it = branches.rbegin(); it != branches.rend(); ++it)
        InsertOrReuse(std::make_unique<NodeInfo>(Tree(), this, it->Parent(), *it), cursor);
    InsertOrReuse(std::make_unique<CurrentNodeInfo>(Tree(), this, current), cursor);
    // The branch items are not bold and have no children, so this selects the current node's item.
    // Its OnSelect finds its node already current and does not navigate.
    SelectFirstBold();
    return true;
}

// ---- NodeInfo

NodeInfo::NodeInfo(TreeControl& tree, Info* parent, Node node, Node branch)
    : Info(tree, parent), m_node(node), m_branch(branch)
{
}

int NodeInfo::GetImage() const
{
    // For a branch item the main-line test looks at the node the variation leaves, while first or
    // later depends on the variation's place among its siblings.
    if (!m_branch.IsNull())
    {
        bool first = m_branch.SiblingIndex() == 0;
        if (m_node.IsOnMainLine())
            return first ? Image::FirstBranchMain : Image::LaterBranchMain;
        return first ? Image::FirstBranchOff : Image::LaterBranchOff;
    }
    // The order of these tests decides which image wins when several apply: a move hides all else,
    // and a diagram shows even on the root.
    if (m_node.HasMove())
        return MoveColour(m_node.GetMove()) == 2 ? Image::WhiteMove : Image::BlackMove;
    if (m_node.HasProp(Prop::FG))
        return Image::Diagram;
    // Tested before the setup properties, so a root with setup stones keeps the root image.
    if (m_node.Parent().IsNull())
        return Image::RootNode;
    if (m_node.HasProp(Prop::AllSetup))
    {
        bool black = m_node.HasProp(Prop::AB);
        bool white = m_node.HasProp(Prop::AW);
        if (black && white)
            return Image::SetupBoth;
        if (black)
            return Image::SetupBlack;
        // SetupNone is for a node whose setup properties include neither AB nor AW.
        return white ? Image::SetupWhite : Image::SetupNone;
    }
    if (m_node.HasProp(Prop::TB) || m_node.HasProp(Prop::TW))
        return Image::Territory;
    return Image::PlainNode;
}

int NodeInfo::GetStateImage() const
{
    return m_branch.IsNull() ? m_node.GetMarkCode() : 0;
}

// InsertOrReuse calls this only for items of exactly the same class, so the cast cannot mix a
// plain node item with the current-node item there.
bool NodeInfo::TakeOver(Info& other)
{
    auto* item = dynamic_cast<NodeInfo*>(&other);
    if (!item)
        return false;
    m_node = item->m_node;
    m_branch = item->m_branch;
    // A new plain node item is collapsed, so a reused one closes too and the following Update
    // drops its children. A current-node item brings the state it took from the option.
    SetExpanded(item->IsExpanded());
    return true;
}

bool NodeInfo::HasChildren() const
{
    if (!m_branch.IsNull())
        return false;
    // Must use the same conditions as CreateChildren, otherwise the item would offer to expand
    // with nothing below it, or hide children it could show.
    return m_node.HasChild() || (GetOption(Opt::ShowTextLabels) != 0 && m_node.HasProp(Prop::LB));
}

void NodeInfo::OnSelect()
{
    UserInterface& ui = GetOwner();
    // Each rebuild of the top item runs OnSelect on the current node through SelectFirstBold.
    // Without this test every rebuild would perform a navigation command. For a branch item,
    // m_node is where the variation leaves, so selecting it goes there and not into the variation.
    if (m_node == ui.GetCurrentGame())
        return;
    GoToNodeCmd command(&ui, m_node);
    ui.Perform(command);
}

bool NodeInfo::CreateChildren(Info*& cursor)
{
    if (!m_branch.IsNull())
        return false;
    // Comes before the moves because InsertOrReuse places children in the order of the calls.
    if (GetOption(Opt::ShowTextLabels) != 0 && m_node.HasProp(Prop::LB))
        InsertOrReuse(std::make_unique<TextListPropInfo>(Tree(), this, m_node), cursor);
    // The null branch makes each child a node item, which can itself be expanded to the next
    // moves.
    for (Node child = m_node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        InsertOrReuse(std::make_unique<NodeInfo>(Tree(), this, child, Node()), cursor);
    return true;
}

void NodeInfo::GetText(WideString& out) const
{
    // AppendNodeText relies on an empty start, since it adds its fallback text only if nothing was
    // written.
    out.Clear();
    if (!m_branch.IsNull())
        AppendBranchText(out);
    else
        AppendNodeText(out);
}

// Example: leaving at move 34, the second variation, named Joseki, gives 34 -> b "Joseki". Index
// 25 is the last letter, z; index 26 is written as #27.
void NodeInfo::AppendBranchText(WideString& out) const
{
    out.AppendInt(m_node.GetMoveNumber(true, true));
    out += u" -> ";
    int index = m_branch.SiblingIndex();
    if (index < 26)
        out += static_cast<char16_t>(u'a' + index);
    else
    {
        out += u'#';
        out.AppendInt(index + 1);
    }
    out += u' ';
    WideString name;
    // The variation's name has priority; the figure text is used only when there is no N.
    if (m_branch.GetTextProp(Prop::N, name))
    {
        out += u'"';
        out += name;
        out += u'"';
    }
    else if (auto* figure = dynamic_cast<IntTextProperty*>(m_branch.FindProp(Prop::FG)); figure && !figure->Text().IsEmpty())
    {
        out += u'<';
        out += figure->Text();
        out += u"> ";
    }
}

// Special moves get a text from the string resources. Only the default case deals with a point on
// the board.
void NodeInfo::AppendMoveText(WideString& out) const
{
    uint32_t move = m_node.GetMove();
    int point = MovePoint(move);
    WideString text;
    int coupon = 0;
    switch (point)
    {
    case PASS_MOVE:
        if (IsCouponGame(GetOwner()) && m_node.GetCouponTaken(coupon))
        {
            WideString value;
            SearchValueToText(coupon, value, 16, false, true);
            text.LoadString(3070);
            // The coupon's value replaces the ^ in the loaded string.
            text.FillPlaceholder(u'^', value);
        }
        else
            text.LoadString(3064);
        break;
    case KO_THREAT_MOVE: text.LoadString(3065); break;
    case RESIGN_MOVE: text.LoadString(MoveColour(move) == 2 ? 3254 : 3253); break;
    case NO_MOVE: text.LoadString(3066); break;
    default:
    {
        // A label that the view has for this point replaces both the coordinates and the move
        // number.
        ViewData* view = OwnerViewData(GetOwner());
        if (view && view->GetLabelText(point, text))
            break;
        WideString pointText;
        PointToDisplayText(point, pointText);
        // MoveNumber is virtual and gives 0 for ordinary node items, so those show only the point.
        // The current node's item overrides it and shows, for example, "57 (D4)".
        int number = MoveNumber();
        if (number != 0)
        {
            text.AppendInt(number);
            text += u" (";
            text += pointText;
            text += u')';
        }
        else
            text = pointText;
        break;
    }
    }
    out += text;
}

// Joins whatever the node has in a fixed order: move, name, position annotations, figure text, MO
// text, search value, time used, NN count and proof numbers. Absent properties leave no trace.
void NodeInfo::AppendNodeText(WideString& out) const
{
    Node node = m_node;
    if (node.HasMove())
    {
        AppendMoveText(out);
        // Move annotations are added only to passes and to moves that carry a diagram. The
        // property list is tested first because it is about to be dereferenced.
        if ((IsPassWord(node.GetMove()) || node.HasProp(Prop::FG)) && node.HasPropertyList())
            node.GetPropertyList().AppendMoveAnnotationText(out);
        out += u' ';
    }
    WideString text;
    if (node.GetTextProp(Prop::N, text))
    {
        out += u'"';
        out += text;
        out += u"\" ";
    }
    if (node.HasProp(Prop::AllPositionAnnotations))
        AppendPositionAnnotations(out, node);
    if (auto* figure = dynamic_cast<IntTextProperty*>(node.FindProp(Prop::FG)); figure && !figure->Text().IsEmpty())
    {
        out += u'<';
        out += figure->Text();
        out += u"> ";
    }
    if (node.GetTextProp(Prop::MO, text))
    {
        out += text;
        out += u' ';
    }
    int value = 0;
    if (node.QueryIntProp(Prop::V, value))
    {
        WideString valueText;
        SearchValueToText(value, valueText, 16, false, false);
        out += valueText;
        out += u' ';
    }
    if (node.QueryIntProp(Prop::TU, value))
        AppendTimeUsed(out, value);
    if (node.QueryIntProp(Prop::NN, value))
    {
        out += u"N=";
        out.AppendInt(value);
        out += u' ';
    }
    AppendProofNumbers(out, node);
    // Reached empty only by nodes without a move, since a move adds at least a space. The root is
    // then shown as "0".
    if (out.IsEmpty())
        out = node.Parent().IsNull() ? u"0" : u"Node";
}

// ---- CurrentNodeInfo

CurrentNodeInfo::CurrentNodeInfo(TreeControl& tree, Info* parent, Node node)
    : NodeInfo(tree, parent, node, Node())
{
    // GetOwner asks the parent here, so this item cannot be created without one. While the user is
    // guessing or solving the item starts collapsed, which keeps the following moves out of sight.
    SetExpanded(GetOption(Opt::ExpandNextMove) != 0 && !GetOwner().IsGuessingOrSolving());
}

bool CurrentNodeInfo::TakeOver(Info& other)
{
    // Refuses a plain node item, so that the bold item only takes values from another current-node
    // item.
    return dynamic_cast<CurrentNodeInfo*>(&other) != nullptr && NodeInfo::TakeOver(other);
}

int CurrentNodeInfo::MoveNumber() const
{
    return GetNode().GetMoveNumber(true, true);
}

bool CurrentNodeInfo::Expand()
{
    // The choice is kept in the option because each rebuild from the top item takes the expanded
    // state from it. If only the item were expanded, it would close again at the next rebuild.
    if (GetOption(Opt::ExpandNextMove) == 0)
        SetOption(Opt::ExpandNextMove, 1);
    return NodeInfo::Expand();
}

void CurrentNodeInfo::Collapse()
{
    // Stored before the base call for the same reason as in Expand; otherwise the next rebuild
    // would open the item again.
    if (GetOption(Opt::ExpandNextMove) != 0)
        SetOption(Opt::ExpandNextMove, 0);
    NodeInfo::Collapse();
}

// ---- TextListPropInfo and TextLabelInfo

TextListPropInfo::TextListPropInfo(TreeControl& tree, Info* parent, Node node)
    : Info(tree, parent), m_node(node)
{
}

void TextListPropInfo::GetText(WideString& out) const
{
    out = u"Text Labels";
}

bool TextListPropInfo::TakeOver(Info& other)
{
    auto* item = dynamic_cast<TextListPropInfo*>(&other);
    if (!item)
        return false;
    // Unlike NodeInfo, this leaves the expanded state alone, so a list the user opened stays open
    // when it is reused for another node.
    m_node = item->m_node;
    return true;
}

bool TextListPropInfo::CreateChildren(Info*& cursor)
{
    auto* labels = dynamic_cast<TextListProperty*>(m_node.FindProp(Prop::LB));
    // True rather than false: Update then deletes the old labels left at the cursor but keeps this
    // item expanded.
    if (!labels)
        return true;
    for (int i = 0; i < labels->Count(); ++i)
    {
        int point = labels->PointAt(i);
        // Labels outside points 1 to 379 get no item.
        if (point >= 1 && point <= LastLabelPoint)
            InsertOrReuse(std::make_unique<TextLabelInfo>(Tree(), this, point, labels->LabelAt(i)), cursor);
    }
    return true;
}

TextLabelInfo::TextLabelInfo(TreeControl& tree, Info* parent, int point, const WideString& label)
    : Info(tree, parent), m_point(point), m_label(label)
{
}

bool TextLabelInfo::TakeOver(Info& other)
{
    auto* item = dynamic_cast<TextLabelInfo*>(&other);
    if (!item)
        return false;
    m_point = item->m_point;
    m_label = item->m_label;
    return true;
}

void TextLabelInfo::OnSelect()
{
    UserInterface& ui = GetOwner();
    if (ViewData* view = OwnerViewData(ui))
        MarkLabelPoints(*view, m_point, m_label);
    // Runs even without view data; when there is some, the marks are already set and the refresh
    // shows them.
    ui.RefreshViews();
}

void MarkLabelPoints(ViewData& view, int point, const WideString& label)
{
    // Clears the marks of the label selected before, so that only one label's points are marked at
    // a time.
    view.ClearPointFlags(LabelClearWord1, LabelClearWord2);
    if (point >= 1 && point <= LastLabelPoint)
    {
        // If a label contains both texts, "(B)" wins. With neither, the point still gets the word
        // 2 flag but no stone flag.
        uint32_t stone = label.Contains(u"(B)") ? BlackStoneWord1 : label.Contains(u"(W)") ? WhiteStoneWord1 : 0;
        view.SetFlags(point, stone, LabelPointWord2);
    }
    bool first = true;
    int length = label.Length();
    // A point text needs two characters, so the scan stops before the last one; this also keeps
    // label[i + 1] inside the text.
    for (int i = 0; i + 1 < length;)
    {
        // A capital A to T followed by a digit 1 to 9 may have a second digit, as in Q16, so three
        // characters are offered.
        bool goPoint = label[i] >= u'A' && label[i] <= u'T' && label[i + 1] >= u'1' && label[i + 1] <= u'9';
        // A point text is read from at most the characters that are left: near the end of
        // the label there may be fewer than three.
        int take = goPoint ? 3 : 2;
        if (take > length - i)
            take = length - i;
        WideString piece(label.Data() + i, take);
        int read = 0;
        int found = TextToPointW(piece, view.GetBoardSize(), &read);
        // Requiring read > 0 guarantees progress: with nothing read, i += read would repeat the
        // same position forever. In "D4 Q16" the scan marks D4, steps over the space one character
        // at a time, then marks Q16 as a later point.
        if (IsOnBoardOfSize(found, view.GetBoardSize()) && read > 0)
        {
            view.SetFlags(found, first ? FirstNamedWord1 : LaterNamedWord1, 0);
            first = false;
            i += read;
        }
        else
            ++i;
    }
}
