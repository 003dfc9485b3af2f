// GameRecord: construction, navigation by undo and execute, AddMove, history and find walks.
#include "records/GameRecord.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "board/GoBoard.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/Annotator.h"
#include "records/NodeStorage.h"
#include "records/PropertyValues.h"
#include "records/Task.h"

namespace {

// The open game's failure reports name this source and a fixed line per step, so reports
// from every version of the program read alike.
constexpr const char* FailureSource = "mwgame";

// The clock compares nodes by address, so every node it sees must come from one place: a
// table of Node values keyed by the record handle they reach. A node that got a record
// since it was handed out (a compact node that took a property) reaches another record
// handle; the nodes handed out last are recognised by identity and keyed anew, so the
// clock's own node keeps its address.
class RecordClockTree : public GameClockTree
{
public:
    // Looks up by record handle first, then by identity among the recent hand-outs, and makes a
    // new Node only when both fail. The identity check on a key hit matters because a handle can
    // be used again for another node. Returned pointers belong to the table; null gives nullptr.
    Node* Intern(Node node)
    {
        if (node.IsNull())
            return nullptr;
        const NodeHandle key = Key(node);
        auto it = m_nodes.find(key);
        if (it != m_nodes.end() && it->second->IsSame(node))
            return Remember(it->second.get());
        for (Node* recent : m_recent)
            if (recent && recent->IsSame(node))
            {
                // The node is the same but its handle changed. Moving the entry to the new key
                // keeps the object's address, so a pointer the clock already holds stays good.
                Rekey(recent, key);
                return Remember(recent);
            }
        // Pruning comes before the insertion, so the slot about to be made cannot be swept out by
        // it.
        if (m_nodes.size() >= MaxNodes)
            Prune();
        // Whatever still sits under this key is a different node, since the lookup above failed.
        // It is moved aside rather than overwritten, because overwriting would free an object the
        // clock may still point to.
        Retire(key);
        auto& slot = m_nodes[key];
        slot = std::make_unique<Node>(node);
        m_keys[slot.get()] = key;
        return Remember(slot.get());
    }

    Node* GetParent(Node* node) const override
    {
        return node ? InternFound(node->Parent()) : nullptr;
    }

    // The walks go over the game's own nodes and hand out only the node they find, so that
    // the clock's reading at a deep node costs no table entry per node above it.
    Node* FindAtOrAbove(Node* node, ClockProperty property, int& value, bool& atRoot) const override
    {
        // When no node on the way up holds the property the result is nullptr and atRoot is left
        // as the caller set it, so atRoot may be read only after a find.
        if (!node)
            return nullptr;
        const int number = Number(property);
        for (Node x = *node; !x.IsNull(); x = x.Parent())
            if (x.QueryIntProp(number, value))
            {
                // atRoot tells a value set for the whole game from one written at a later node.
                atRoot = x.Parent().IsNull();
                return InternFound(x);
            }
        return nullptr;
    }

    Node* GetRoot(Node* node) const override
    {
        return node ? InternFound(node->Root()) : nullptr;
    }

    // Entries left from a game that was freed can hand out a second object for a node of a
    // later game whose handles were used again; the nodes themselves decide.
    bool IsSameNode(Node* a, Node* b) const override
    {
        if (!a || !b)
            return a == b;
        return a == b || a->IsSame(*b);
    }

    // A null node reads as having no value, the same answer as a node without the property.
    bool GetClockValue(Node* node, ClockProperty property, int& value) const override
    {
        return node && node->QueryIntProp(Number(property), value);
    }

    void SetClockValue(Node* node, ClockProperty property, int value) override
    {
        if (node)
            node->SetIntProp(Number(property), value);
    }

private:
    // A node met on a walk up: not a hand-out, so the recent list keeps the nodes the game
    // itself gave the clock.
    Node* InternFound(Node node) const
    {
        auto* self = const_cast<RecordClockTree*>(this);
        const auto saved = self->m_recent;
        const size_t savedNext = self->m_next;
        Node* found = self->Intern(node);
        self->m_recent = saved;
        self->m_next = savedNext;
        return found;
    }

    // Size at which Intern prunes before adding. It limits the live table, not the graveyard,
    // which keeps its nodes.
    static constexpr size_t MaxNodes = 8192;
    static constexpr size_t Recent = 8;

    static NodeHandle Key(Node node) { return node_detail::RecordHandle(node.Handle()); }

    static int Number(ClockProperty property)
    {
        switch (property)
        {
        case ClockProperty::BlackTimeLeft: return Prop::BL;
        case ClockProperty::WhiteTimeLeft: return Prop::WL;
        case ClockProperty::BlackStonesLeft: return Prop::OB;
        case ClockProperty::WhiteStonesLeft: return Prop::OW;
        case ClockProperty::StonesPerPeriod: return Prop::OM;
        case ClockProperty::PeriodTime: return Prop::OP;
        }
        return Prop::BL;
    }

    // The recent list is a ring of eight. The slot before m_next is the last one written: with
    // m_next 0 that is (0 + 7) % 8 = 7. A node handed out twice running is stored once, so
    // repeated requests for one node don't push out the others.
    Node* Remember(Node* node)
    {
        if (m_recent[(m_next + Recent - 1) % Recent] != node)
        {
            m_recent[m_next] = node;
            m_next = (m_next + 1) % Recent;
        }
        return node;
    }

    // Moves a live entry to another key without reallocating the Node. It does nothing for a node
    // that has no entry or already has this key.
    void Rekey(Node* node, NodeHandle key)
    {
        auto old = m_keys.find(node);
        if (old == m_keys.end() || old->second == key)
            return;
        auto entry = m_nodes.find(old->second);
        if (entry == m_nodes.end())
            return;
        std::unique_ptr<Node> held = std::move(entry->second);
        m_nodes.erase(entry);
        // Must run before the assignment below, which would otherwise destroy the Node held under
        // key. The iterator old stays valid, since erasing another element of an unordered_map
        // doesn't disturb it.
        Retire(key);
        m_nodes[key] = std::move(held);
        old->second = key;
    }

    // An entry under key whose node is gone (the handle was used again) is retired.
    void Retire(NodeHandle key)
    {
        auto it = m_nodes.find(key);
        if (it == m_nodes.end())
            return;
        m_keys.erase(it->second.get());
        m_graveyard.push_back(std::move(it->second));
        m_nodes.erase(it);
    }

    bool IsRecent(const Node* node) const
    {
        for (const Node* r : m_recent)
            if (r == node)
                return true;
        return false;
    }

    // Dropped nodes stay allocated, so a clock copy never reads freed memory.
    void Prune()
    {
        for (auto it = m_nodes.begin(); it != m_nodes.end();)
        {
            if (!IsRecent(it->second.get()))
            {
                m_keys.erase(it->second.get());
                m_graveyard.push_back(std::move(it->second));
                it = m_nodes.erase(it);
            }
            else
                ++it;
        }
    }

    std::unordered_map<NodeHandle, std::unique_ptr<Node>> m_nodes;
    // The reverse of m_nodes: the key each live object is filed under. The two maps must change
    // together, or Rekey would look under an outdated handle.
    std::unordered_map<const Node*, NodeHandle> m_keys;
    std::vector<std::unique_ptr<Node>> m_graveyard;
    std::array<Node*, Recent> m_recent{};
    size_t m_next = 0;
};

// One table serves all records and lives until the program ends, so the node pointers held by a
// clock don't depend on the lifetime of a record.
RecordClockTree& ClockTree()
{
    static RecordClockTree tree;
    return tree;
}

bool SameNode(uint32_t handle, Node node)
{
    return Node(handle).IsSame(node);
}

// White only when the white bit is set and the black bit is not; a move with both bits or neither
// counts as Black's.
uint32_t MovePropertyNumber(uint32_t move)
{
    return (move & MOVE_WHITE) && !(move & MOVE_BLACK) ? Prop::W : Prop::B;
}

} // namespace

// --- Rules text and settings

int RulesKindFromText(const WideString& text)
{
    struct Entry
    {
        const char16_t* part;
        int kind;
    };
    static const Entry entries[] = {
        {u"SIM", RULES_SIMPLE}, {u"JAP", RULES_JAPANESE}, {u"CHI", RULES_CHINESE}, {u"AGA", RULES_AGA},
        {u"GOE", RULES_GOE},    {u"ING", RULES_GOE},      {u"IGS", RULES_IGS},     {u"NZ", RULES_NEW_ZEALAND},
    };
    // The table order decides when several parts occur: a text with both JAP and AGA gives
    // RULES_JAPANESE. AGA has a second form, chosen when AREA also occurs in the text. A text with
    // no known part falls back to RULES_SIMPLE.
    for (const Entry& e : entries)
        if (text.Contains(e.part, false))
        {
            if (e.kind == RULES_AGA && text.Contains(u"AREA", false))
                return RULES_AGA_AREA;
            return e.kind;
        }
    return RULES_SIMPLE;
}

GameSettings ReadGameSettings(Node root)
{
    int size = root.GetIntProp(Prop::SZ);
    if (size == 0)
        size = 19;
    // A missing or zero size becomes 19, the rest is forced into 2 to 19: 1 gives 2 and 25 gives
    // 19.
    size = std::max(2, std::min(19, size));
    // KM is held in sixteenths of a point, so a stored 104 reads as 104 / 16.0 = 6.5.
    const double komi = root.GetIntProp(Prop::KM) / 16.0;
    const int handicap = root.GetIntProp(Prop::HA);
    CouponSettings coupons;
    if (auto* eg = dynamic_cast<CouponProperty*>(root.FindProp(Prop::EG)))
        coupons = CouponSettings(eg->First(), eg->Decrease(), eg->Lowest());
    int kind = RULES_SIMPLE;
    WideString rules;
    if (root.GetTextProp(Prop::RU, rules))
        kind = RulesKindFromText(rules);
    return GameSettings(size, handicap, komi, kind, coupons);
}

// The start is the root unless the root is bare (no move, name or setup) and its single child
// carries the setup; then it is that child. The NumChildren test comes before the child is asked,
// so a root without children never reaches the HasProp call on a null node.
Node GetGameStartNode(Node node)
{
    const Node root = node.Root();
    const Node child = root.FirstChild();
    if (root.HasMove() || root.HasProp(Prop::N) || root.HasProp(Prop::AllSetup) || root.NumChildren() != 1
        || !child.HasProp(Prop::AllSetup))
        return root;
    return child;
}

// Looser than GetGameStartNode: a move, a name or further children at the root don't matter here,
// just whether the setup stands on the root or on its first child.
Node GetSetupNode(Node node)
{
    const Node root = node.Root();
    const Node child = root.FirstChild();
    if (!root.HasProp(Prop::AllSetup) && child && child.HasProp(Prop::AllSetup))
        return child;
    return root;
}

// Needs both colours set up on the root and no handicap, so black handicap stones alone don't
// count as a setup position. A setup on the first child is not seen here.
bool IsSetupPosition(Node node)
{
    const Node root = node.Root();
    return root.HasProp(Prop::AB) && root.HasProp(Prop::AW) && root.GetIntProp(Prop::HA) == 0;
}

// Each condition that is set must hold. With mainLineOnly and variationsOnly both set nothing
// passes. The range includes both ends: low 10 and high 20 let moves 10 and 20 through.
bool NodeFilter::Passes(Node node) const
{
    if (mainLineOnly && !node.IsOnMainLine())
        return false;
    if (variationsOnly && node.IsOnMainLine())
        return false;
    if (range)
    {
        const int n = node.GetMoveNumber(false, false);
        if (n < low || n > high)
            return false;
    }
    return true;
}

// --- Construction

GameRecord::GameRecord(GoBoard& board, GamesArray& games)
    : m_switcher(games), m_board(board), m_display(std::make_unique<RecordDisplayData>()),
      m_scoreGraph(std::make_unique<ScoreGraphData>())
{
    // The clock tree is installed before the clock is reset, so the clock has its way of reading
    // nodes from the start.
    SetGameClockTree(&ClockTree());
    m_colorToPlay = board.GetToPlay();
    m_clock.Reset();
    m_display->Reset(board.Settings().size);
    m_markupFlags = ::GetMarkupFlags();
}

GameRecord::~GameRecord()
{
    m_back.Clear();
    m_forward.Clear();
}

// Sets the fields without touching the board. The caller must have walked the record off its tree
// first, as Clear does, or the board would keep stones that no current node accounts for. Dropping
// m_lastNode also keeps the old game's last position from being added to the back list at the next
// move.
void GameRecord::ResetFields()
{
    m_current = Node();
    m_currentRoot = Node();
    m_movesFromRoot = m_movesInVariation = m_variationDepth = m_mnCount = 0;
    m_commentNode = Node();
    m_commentRaw = false;
    m_commentPoints.Clear();
    m_pausedAt = Node();
    m_lastNode = Node();
}

void GameRecord::Clear(bool keepHistory)
{
    // Must come before the games are cleared: the walk to no node undoes each step by reading the
    // nodes, and it saves the position of the game being left in its array entry.
    GoToNode(Node());
    if (!keepHistory)
    {
        Games().Clear();
        m_gameIndex = -1;
        m_back.Clear();
        m_forward.Clear();
    }
    ResetFields();
}

void GameRecord::NewGame(const GameSettings& settings, bool keepHistory)
{
    Clear(keepHistory);
    // Forced, so that the board is initialised even when the new settings equal the old ones. It
    // follows Clear because the old position has to be undone on the board it was played on.
    SetupBoard(settings, true);
    Node root = Node::NewRoot();
    if (root.IsNull())
        return;
    Games().AddGame(root);
    root.ApplyGameSettings(settings);
    m_markupFlags = ::GetMarkupFlags();
    GoToNode(root, false, -1);
}

// This base version ignores the stopPlayers argument. The first root becomes the current game;
// with an empty list a fresh root is made that takes over the present board size. The score graph
// is rebuilt last, when the current node is in place.
void GameRecord::AddGames(const std::vector<Node>& roots, bool, bool keepHistory)
{
    Clear(keepHistory);
    Node target;
    if (!roots.empty())
    {
        Games().AppendGames(roots);
        m_markupFlags = ::GetMarkupFlags();
        SetupBoard(ReadGameSettings(roots.front()), false);
        target = roots.front();
    }
    else
    {
        target = Node::NewRoot();
        if (target.IsNull())
            return;
        Games().AddGame(target);
        target.SetIntProp(Prop::SZ, m_board.Settings().size);
    }
    GoToNode(target, false, -1);
    RebuildScoreGraph();
}

void GameRecord::SetGamesArray(GamesArray& games)
{
    m_switcher.SetTarget(games);
    // The old index means nothing in another array. The current node stays, and StoreCurrentNode
    // can find its entry again by searching.
    m_gameIndex = -1;
}

void GameRecord::SetupBoard(const GameSettings& settings, bool force)
{
    // Equal settings leave the board and display as they are. This lets ExecuteNode call it for a
    // node with SZ without initialising the board again each time.
    if (!force && m_board.Settings() == settings)
        return;
    m_board.Init(settings);
    m_display->Reset(settings.size);
}

void GameRecord::SetupBoardFromRoot(Node node)
{
    SetupBoard(ReadGameSettings(node), false);
}

// --- State

uint32_t GameRecord::GetCurrentMove() const
{
    return m_current ? m_current.GetMove() : static_cast<uint32_t>(NO_MOVE);
}

// Returns the plain count from the root or variation unless an MN property at or above the current
// node renumbers the moves. fromMN reports which of the two it was.
int GameRecord::GetMoveNumber(bool inVariation, bool* fromMN) const
{
    const int n = inVariation && m_variationDepth >= 1 ? m_movesInVariation : m_movesFromRoot;
    if (fromMN)
        *fromMN = false;
    if (m_mnCount < 1 || !m_current)
        return n;
    Node holder = m_current.FindUpWithProp(Prop::MN);
    if (holder.IsNull())
        return n;
    const int m = holder.GetIntProp(Prop::MN);
    if (m == 0)
        return n;
    // Counts the moves from the current node up to the MN node, both included. With MN 10 on a
    // move and the current node two moves below it, k is 3 and the number is 3 + 10 - 1 = 12. No
    // move in between means MN has nothing to number yet, and the plain count is used.
    int k = 0;
    for (Node x = m_current; !x.IsNull(); x = x.Parent())
    {
        if (x.HasMove())
            ++k;
        if (x == holder)
            break;
    }
    if (k < 1)
        return n;
    if (fromMN)
        *fromMN = true;
    return k + m - 1;
}

bool GameRecord::IsGameOver() const
{
    return m_board.IsGameOver();
}

bool GameRecord::CanGoInDirection(int direction) const
{
    if (!m_current)
        return false;
    // Asked for the buttons at every idle pass: the ways to the start, the main line and the end
    // are answered from what the record keeps, without a walk along the game.
    switch (direction)
    {
    case Direction::Start:
        return GetCurrentRoot() != m_current;
    case Direction::EndOfLine:
        return !m_current.FirstChild().IsNull();
    case Direction::MainLine:
    case Direction::MainLineSibling:
        // Off a variation the game is already on the main line, so there is nowhere to go; inside
        // one, the walk below has to find the target.
        if (m_variationDepth == 0)
            return false;
        break;
    case Direction::EndOfMainLine:
        if (m_variationDepth == 0)
            return !m_current.FirstChild().IsNull();
        break;
    default:
        break;
    }
    Node target = m_current.GetNodeInDirection(direction);
    return !target.IsNull() && target != m_current;
}

void GameRecord::GetPlayerText(int colour, WideString& text) const
{
    text.Clear();
    if (!m_current)
        return;
    const int nameProp = colour == WHITE ? Prop::PW : Prop::PB;
    const int rankProp = colour == WHITE ? Prop::WR : Prop::BR;
    // The walk up is asked again when the current node changed, or when the node found lost
    // the name; a name given to the current node itself is seen at once.
    PlayerHolder& known = m_playerHolders[colour == WHITE ? 1 : 0];
    // A root holder is accepted even without a name, so a game that names no player isn't searched
    // again at each call while the current node stays the same.
    if (known.current != m_current || !known.holder ||
        (known.holder != m_current && m_current.HasProp(nameProp)) ||
        (!known.holder.HasProp(nameProp) && known.holder != GetCurrentRoot()))
        known = PlayerHolder{m_current, m_current.FindUpWithProp(nameProp)};
    Node holder = known.holder;
    if (holder.IsNull())
        return;
    holder.GetTextProp(nameProp, text);
    WideString rank;
    // The rank is taken from the node that holds the name, and is added only if the name doesn't
    // end with it already: "Anna" with rank "3d" gives "Anna 3d", and "Anna 3d" stays as it is.
    if (holder.GetTextProp(rankProp, rank) && !rank.IsEmpty() && !text.EndsWith(rank.Data(), false))
    {
        text += u' ';
        text += rank;
    }
}

// True means that the change went through to the node's PL, the clock and the views' state. False
// covers three cases: the colour was already set, there is no current node (board and field still
// change), or the node's PL already says so.
bool GameRecord::SetColorToPlay(int colour)
{
    if (colour == m_colorToPlay)
        return false;
    m_board.SetToPlay(colour);
    m_colorToPlay = colour;
    if (!m_current)
        return false;
    m_current.DeleteProp(SuggestedMoveProp);
    if (auto* pl = dynamic_cast<PlayerProperty*>(m_current.FindProp(Prop::PL)); pl && pl->Colour() == colour)
        return false;
    auto* pl = dynamic_cast<PlayerProperty*>(Property::Create(Prop::PL));
    if (!pl)
        return false;
    pl->SetColour(colour);
    // The node owns the property once AddProp succeeds; after a refusal it still belongs to this
    // function and is freed here.
    if (!m_current.AddProp(pl))
        delete pl;
    m_clock.SetPosition(ClockTree().Intern(m_current), m_colorToPlay);
    OnPositionChanged();
    return true;
}

// --- Navigation

void GameRecord::GoToNode(Node node, bool notify, int gameIndex)
{
    GamesArray& games = Games();
    // The index is believed only if the array still finds the current node's game there. The place
    // is saved when the tree changes or another entry is named; a step within the same game is
    // left to StoreCurrentNode after the walk.
    if (m_gameIndex >= 0 && m_current && games.FindGame(m_current, true, m_gameIndex) == m_gameIndex)
    {
        const bool sameTree = node && node.Root() == m_current.Root();
        if (!sameTree || gameIndex != m_gameIndex)
            if (!(sameTree && gameIndex < 0))
                games.SetAt(m_gameIndex, m_current);
    }
    // Stands before the early return for an unchanged node, so that switching to another entry is
    // announced even if the current node stays the same.
    if (gameIndex >= 0 && gameIndex != m_gameIndex)
    {
        m_gameIndex = gameIndex;
        games.NotifyCurrentChanged(gameIndex);
    }
    if (node == m_current)
        return;
    if (m_current)
        m_current.DeleteProp(SuggestedMoveProp);

    // Up to the common ancestor, then down to the target: the cost is the path between the
    // two nodes, whatever the size of the tree.
    int steps = 0;
    CellList path;
    // steps is the number of nodes to undo, path the nodes to execute in order. Between two nodes
    // both come from their common ancestor; from no node there is nothing to undo, and to no node
    // there is nothing to execute.
    if (node && m_current)
        Node::PathBetween(m_current, node, steps, path);
    else if (node)
        node.PathToRoot(path);
    else
        for (Node x = m_current; !x.IsNull(); x = x.Parent())
            ++steps;
    // A long walk (a record opened at its end) leaves the board's block observers out: they
    // would log every move's changes of theirs on the trail, many times the board's own, to be
    // kept as long as the moves. They are rebuilt once where the walk ends.
    const bool longWalk = steps + path.CountUpTo(QuietObserverWalk) > QuietObserverWalk;
    // Paused here only if nobody has paused them yet, so a caller that paused them for a longer
    // stretch keeps control of when they resume.
    const bool pause = longWalk && !m_board.BlockObserversPaused();
    if (pause)
        m_board.PauseBlockObservers();
    for (int i = 0; i < steps && m_current; ++i)
        UndoNode();
    // True when the undo steps left no node, that is, when the walk enters a tree from outside.
    // The array entry is then looked up afresh, even if tracking is off.
    const bool leftTree = !m_current;
    ReplayProgress* progress =
        m_replayProgress && path.CountUpTo(LongReplay) > LongReplay ? m_replayProgress : nullptr;
    if (progress)
        progress->Begin(path.Length());
    // Asked every so many nodes: often enough to answer at once, seldom enough to cost nothing.
    constexpr int ProgressStep = 256;
    int done = 0;
    for (CellListIterator it(path); it; it.Next())
    {
        ExecuteNode(Node(*it));
        // Stopping early is sound because m_current is the last node executed and the board
        // matches it; the rest of this function works from m_current, not from the target. A path
        // of 600 nodes is asked about at 256 and 512.
        if (progress && ++done % ProgressStep == 0 && !progress->Continue(done))
            break;
    }
    if (progress)
        progress->End();
    if (pause)
        m_board.ResumeBlockObservers();
    m_colorToPlay = m_board.GetToPlay();
    if (leftTree && m_current)
        StoreCurrentNode();
    OnCurrentNodeChanged(notify);
}

void GameRecord::StoreCurrentNode()
{
    GamesArray& games = Games();
    if (!m_current)
        return;
    // The known index is tried first, but only if its entry belongs to the current tree; otherwise
    // the whole array is searched and the index follows the entry found. A game that isn't in the
    // array is stored nowhere.
    if (games.IsValidIndex(m_gameIndex))
    {
        Node entry = games.At(m_gameIndex);
        if (entry && entry.Root() == m_current.Root())
        {
            games.SetAt(m_gameIndex, m_current);
            return;
        }
    }
    const int found = games.FindGame(m_current, true, -1);
    if (found >= 0)
    {
        games.SetAt(found, m_current);
        m_gameIndex = found;
        games.NotifyCurrentChanged(found);
    }
}

// Puts one node on the board: board setup, then the move, then the properties, and the colour to
// play last. Each call must be for a child of the current node or for a root, since the step
// stacks rely on it.
void GameRecord::ExecuteNode(Node node)
{
    try
    {
        if (node.HasProp(Prop::SZ))
            SetupBoardFromRoot(node);
        if (node.IsVariation())
            ++m_variationDepth;
        m_current = node;
        // Taken before the move and the properties touch the board; UndoNode goes back to exactly
        // this move number.
        m_stepFloors.push_back(m_board.MoveNumber());
        if (node.Parent().IsNull())
        {
            // Starting at a root empties the stack, so an entry's index equals its node's depth.
            // The size passed to ColorToPlayBelow just after is therefore the depth of this node:
            // 0 at the root.
            m_stepColours.clear();
            m_currentRoot = node;
        }
        m_stepColours.push_back(ColorToPlayBelow(node, m_stepColours.size()));
        if (node.HasMove())
        {
            try
            {
                const uint32_t move = node.GetMove();
                // The move is held apart from the property list, so a temporary property carries
                // it out. Its own try block lets the remaining properties run even if the move
                // fails.
                MoveProperty prop(MovePropertyNumber(move), move);
                prop.ExecuteProp(*this);
            }
            catch (...)
            {
                ReportFailure(false, "ExecuteProp(Move)", FailureSource, 2611);
            }
        }
        if (node.HasPropertyList())
            for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
            {
                try
                {
                    (*it)->ExecuteProp(*this);
                }
                catch (...)
                {
                    ReportFailure(false, "ExecuteProp", FailureSource, 2617);
                }
            }
        // Comes last so that it has the final word over what the move and properties did to the
        // turn. While handicap stones are being placed it stays Black's turn.
        m_board.SetToPlay(m_board.IsPlacingHandicap() ? BLACK : m_stepColours.back());
    }
    catch (...)
    {
        ReportFailure(false, "ExecuteNode", FailureSource, 2631);
        // The walk goes on from this node even after a failure; without it, the next step would
        // continue from the wrong parent.
        m_current = node;
    }
}

// Avoids a walk up the tree for each node: the node's own colour wins, else the entry one level up
// is used. A depth of 0 or one beyond the stack falls back to asking the node itself.
int GameRecord::ColorToPlayBelow(Node node, size_t depth) const
{
    if (const int own = node.GetOwnColorToPlay())
        return own;
    // Else the parent's colour, kept for it when it was executed.
    if (depth >= 1 && depth <= m_stepColours.size())
        return m_stepColours[depth - 1];
    return node.GetColorToPlay();
}

// Reverses ExecuteNode: properties first, then the move, then the depth, and finally the board is
// brought to the saved move number. The parent is read at the start and becomes current at the
// end.
void GameRecord::UndoNode()
{
    Node node = m_current;
    Node parent;
    try
    {
        parent = node.Parent();
        if (node.HasPropertyList())
            for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
            {
                try
                {
                    (*it)->UndoProp(*this);
                }
                catch (...)
                {
                    ReportFailure(false, "UndoProp", FailureSource, 2648);
                }
            }
        if (node.HasMove())
        {
            try
            {
                const uint32_t move = node.GetMove();
                MoveProperty prop(MovePropertyNumber(move), move);
                prop.UndoProp(*this);
            }
            catch (...)
            {
                ReportFailure(false, "UndoProp(Move)", FailureSource, 2655);
            }
        }
        if (node.IsVariation())
            --m_variationDepth;
    }
    catch (...)
    {
        ReportFailure(false, "UndoNode", FailureSource, 2675);
    }
    // Whatever the properties did or refused, the board goes back to where it stood before
    // the node was executed (a node changed since it was executed cannot undo more or less).
    if (!m_stepFloors.empty())
    {
        const int floor = m_stepFloors.back();
        m_stepFloors.pop_back();
        while (m_board.MoveNumber() > floor && m_board.MoveNumber() > 0)
            m_board.Undo();
    }
    if (!m_stepColours.empty())
        m_stepColours.pop_back();
    m_current = parent;
    if (!parent)
        m_currentRoot = Node();
    // After the pop, the stack ends with the parent's entry, so size minus 1 is the parent's
    // depth: 4 entries become 3, and the parent is at depth 2. On an empty stack the subtraction
    // wraps to a huge value, which fails ColorToPlayBelow's range test and makes it ask the node.
    if (parent)
        m_board.SetToPlay(m_board.IsPlacingHandicap() ? BLACK : ColorToPlayBelow(parent, m_stepColours.size() - 1));
    else
    {
        m_variationDepth = 0;
        m_movesFromRoot = m_movesInVariation = m_mnCount = 0;
    }
}

Node GameRecord::GetCurrentRoot() const
{
    if (!m_current)
        return Node();
    // A tree changed above the current node (a node put above the root) has a new root.
    if (!m_currentRoot || !m_currentRoot.IsRoot())
        m_currentRoot = m_current.Root();
    return m_currentRoot;
}

void GameRecord::ReadClockFromCurrent()
{
    if (m_current)
        m_clock.ReadFromNode(ClockTree().Intern(m_current));
}

// Brings the clock, the back and forward lists and the games array up to date after a move of the
// current node. With tracking off, these steps are skipped and just OnPositionChanged runs.
void GameRecord::OnCurrentNodeChanged(bool notify)
{
    if (m_current && m_tracking)
    {
        // Read before SetPosition, which may pause the clock. Only a pause that this very change
        // brought on records the node left behind in m_pausedAt.
        const bool wasPaused = m_clock.GetState() == GameClock::Paused;
        m_clock.SetPosition(ClockTree().Intern(m_current), m_colorToPlay);
        if (!wasPaused && m_clock.GetState() == GameClock::Paused && m_lastNode)
            m_pausedAt = m_lastNode;
        if (!m_historySuppress)
        {
            if (m_lastNode && (m_back.IsEmpty() || !SameNode(m_back.First(), m_lastNode)))
                m_back.Prepend(m_lastNode.Handle());
            if (!m_forward.IsEmpty())
            {
                // Going to the first forward node counts as a redo and uses it up; going anywhere
                // else starts a new path, so the forward list no longer applies.
                if (SameNode(m_forward.First(), m_current))
                    m_forward.PopFront();
                else
                    m_forward.Clear();
            }
        }
        // Must follow the pause and history steps, which need the node that was current before.
        m_lastNode = m_current;
        if (m_arraySync)
            StoreCurrentNode();
        if (notify)
            Refresh();
    }
    else if (!m_current)
    {
        m_gameIndex = -1;
        if (notify)
            Refresh();
    }
    OnPositionChanged();
}

void GameRecord::GoInDirection(int direction)
{
    if (!m_current)
        return;
    Node target = m_current.GetNodeInDirection(direction);
    if (target && target != m_current)
        GoToNode(target, false, -1);
}

// After visits to A, B and C the back list is B, A. Undo pops B, puts C on the forward list and
// goes to B.
bool GameRecord::UndoGoTo()
{
    if (m_back.IsEmpty())
        return false;
    Node popped(m_back.PopFront());
    if (popped == m_current)
        return false;
    m_forward.Prepend(m_current.Handle());
    if (popped.IsNull())
        return false;
    const bool saved = m_historySuppress;
    // Otherwise the jump back would be recorded as a new visit, and the forward entry just added
    // could be cleared again.
    m_historySuppress = true;
    GoToNode(popped, false, -1);
    m_historySuppress = saved;
    return true;
}

bool GameRecord::RedoGoTo()
{
    if (m_forward.IsEmpty())
        return false;
    // The entry is read but not removed. OnCurrentNodeChanged takes it off when the jump arrives
    // there, and adds the node left to the back list, which makes the redo undoable.
    Node next(m_forward.First());
    if (next.IsNull() || next == m_current)
        return false;
    GoToNode(next, false, -1);
    return true;
}

void GameRecord::DeleteCurrentMove()
{
    if (!m_current)
        return;
    Node parent = m_current.GetNodeInDirection(Direction::Parent);
    if (parent.IsNull() || parent == m_current)
        return;
    Node doomed = m_current;
    // The order matters: leaving the node undoes it from its own properties, ForgetNodes compares
    // places in the tree, and both need the node before DeleteNode removes it. A root has no
    // parent to go to and so is not deleted.
    GoToNode(parent, false, -1);
    ForgetNodes(doomed);
    doomed.DeleteNode();
    Refresh();
}

// Called while the deleted node is still in the tree. A null argument forgets everything.
void GameRecord::ForgetNodes(Node deleted)
{
    auto below = [&](Node n) { return n && n.IsAtOrBelow(deleted); };
    if (deleted.IsNull() || below(m_commentNode) || below(m_pausedAt) || below(m_lastNode))
    {
        m_commentNode = Node();
        m_commentRaw = false;
        m_commentPoints.Clear();
        m_pausedAt = Node();
        m_lastNode = Node();
    }
    // Both lists go entirely, even for a small deletion: they hold bare handles, and a handle may
    // be used again for another node.
    m_back.Clear();
    m_forward.Clear();
}

bool GameRecord::MakeMainLine(bool nearestOnly)
{
    if (!m_current || m_current.IsOnMainLine())
        return true;
    Node node = m_current;
    // The line is promoted with nothing executed. Variation depth and move counts are built up
    // node by node, so going back to the node afterwards recomputes them for the new order of
    // branches.
    GoToNode(Node(), false, -1);
    node.PromoteLine(nearestOnly);
    GoToNode(node, false, -1);
    return true;
}

// --- Moves

Node GameRecord::AddMove(uint32_t move, bool flag, ResultWriter* writer, const TerritorySets* territory,
                         bool* changedOut)
{
    bool localChanged = false;
    bool& changed = changedOut ? *changedOut : localChanged;
    if (!m_current)
    {
        ReportFailure(false, "AddMove", FailureSource, 1513);
        return Node();
    }
    changed = false;
    Node child;
    if (m_current.FindChildWithMove(move, flag, child) && child)
    {
        // A move played again down an existing line (after a take-back) is charged like a
        // new one; otherwise the clock would lose its node and pause at the next move.
        if (m_clock.GetState() != GameClock::Stopped)
            m_clock.AfterMove(ClockTree().Intern(child), MoveColour(move));
        return child;
    }
    child = Node();
    Node first = m_current.FirstChild();
    // While the insert counter runs, the new move is put between the current node and its first
    // child, so the old continuation hangs below it. Each inserted move uses up one count.
    if (first && m_insertCounter >= 1)
    {
        child = first.InsertParent();
        --m_insertCounter;
    }
    else if (first && !first.HasMove())
    {
        // A first child without a move is a placeholder: if it has no properties, or nothing but a
        // name, the move goes into it. With other content it is kept, and the move gets a node of
        // its own.
        const bool hasProps = first.HasPropertyList() && !first.GetPropertyList().IsEmpty();
        if (hasProps && !first.GetPropertyList().IsOnly(Prop::N))
        {
            child = m_current.NewChild(true);
            m_insertCounter = 0;
        }
        else
        {
            child = first;
            WideString name;
            WideString marker(3045);
            marker.Remove(u'^');
            // Only a name that contains the marker text is removed; another name stays with the
            // move.
            if (!marker.IsEmpty() && child.GetTextProp(Prop::N, name) && name.Contains(marker.Data(), true))
                child.DeleteProp(Prop::N);
        }
    }
    else
    {
        child = m_current.NewChild(true);
        m_insertCounter = 0;
    }
    if (child.IsNull())
    {
        Games().NotifyNodeAdded(Node(), 0);
        return Node();
    }
    child.SetMove(move, true);
    changed = true;
    if (writer)
    {
        changed = true;
        // The writer may put the results on a node other than child; the territory goes to the
        // node it returns, and only if it has group points.
        const Node results = writer->WriteToNode(child, true, m_board);
        if (results && territory && territory->HasGroupPoints())
            WriteTerritoryToNode(*territory, results);
    }
    if (m_clock.GetState() != GameClock::Stopped)
    {
        // Interned after the move and the results are written, because a node that takes a
        // property can get another record handle.
        m_clock.AfterMove(ClockTree().Intern(child), MoveColour(move));
        changed = true;
    }
    Games().NotifyNodeAdded(child, 0);
    return child;
}

// --- Find walks

Node GameRecord::FindNodeInGames(Node start, int direction, const NodeFilter& filter, Annotator* predicate,
                                 bool allGames)
{
    if (!predicate && filter.IsEmpty())
        return Node();
    if (direction < Direction::PrevPreorder || direction > Direction::NextVariationsFirst)
        return Node();
    GamesArray& games = Games();
    int startGame = games.FindGame(start, true, m_gameIndex);
    if (startGame < 0)
        startGame = std::max(m_gameIndex, 0);
    const bool byBoard = predicate && predicate->Kind() == Annotator::ByBoard;
    const bool savedTracking = m_tracking;
    const Node before = m_current;
    // Each candidate is replayed on the real board. With tracking off, the clock and the back and
    // forward lists don't see these trial positions.
    if (byBoard)
        m_tracking = false;
    Node found;
    for (GamesNodeIterator it(games, startGame, start, direction, allGames, true); it.More(); it.Next())
    {
        Node node = it.Current();
        // The search may come round to where it began, which ends it; start itself is not tested.
        if (node.IsNull() || node == start)
            break;
        // Filtering first spares rejected nodes the replay on the board.
        if (!filter.Passes(node))
            continue;
        bool passes = true;
        if (predicate)
        {
            if (byBoard)
            {
                GoToNode(node, false, -1);
                passes = predicate->AnnotateNode(m_board, nullptr);
            }
            else
                passes = predicate->MatchesNode(node, nullptr);
        }
        if (passes)
        {
            found = node;
            break;
        }
    }
    if (byBoard)
    {
        // A walk that found nothing leaves the game where it was, not at the last node tried.
        if (found.IsNull())
            GoToNode(before, false, -1);
        m_tracking = savedTracking;
        // Catches up once for the whole walk: the place before the search goes on the back list as
        // a single step, and the views are refreshed.
        if (savedTracking && m_current != before)
            OnCurrentNodeChanged(true);
    }
    return found;
}

// --- Overlays and annotators

void GameRecord::SetFirstOverlay(Annotator* overlay)
{
    // The record owns the overlay. Resetting a unique_ptr to the pointer it already holds would
    // delete the object and keep a dangling pointer, hence the test. Null drops the overlay.
    if (overlay != m_firstOverlay.get())
        m_firstOverlay.reset(overlay);
}

void GameRecord::SetLibraryOverlay(Annotator* overlay)
{
    if (overlay != m_libraryOverlay.get())
        m_libraryOverlay.reset(overlay);
}

void GameRecord::RefreshLibraryOverlay()
{
    if (m_libraryOverlay)
        m_libraryOverlay->Begin();
}

void GameRecord::AddAnnotator(Annotator* annotator)
{
    if (annotator)
        m_annotators.emplace_back(annotator);
}

bool GameRecord::ApplyRecordAnnotator(Annotator*, ViewData*)
{
    return false;
}

// Turns off one of the two flags, array sync or tracking, for the guard's lifetime, and remembers
// both along with the current node.
GameRecordSyncGuard::GameRecordSyncGuard(GameRecord& record, bool arraySyncOff, bool catchUp)
    : m_record(record), m_tracking(record.IsTracking()), m_arraySync(record.IsArraySync()), m_catchUp(catchUp),
      m_node(record.GetCurrentNode())
{
    if (arraySyncOff)
        m_record.SetArraySync(false);
    else
        m_record.SetTracking(false);
}

GameRecordSyncGuard::~GameRecordSyncGuard()
{
    // The flags are restored first, since OnCurrentNodeChanged does its tracked work only with
    // tracking on. The catch-up is skipped if tracking was already off when the guard was made, so
    // that an outer guard does it, or if the node is the same as before.
    m_record.SetTracking(m_tracking);
    m_record.SetArraySync(m_arraySync);
    if (m_catchUp && m_tracking && m_record.GetCurrentNode() != m_node)
        m_record.OnCurrentNodeChanged(true);
}
