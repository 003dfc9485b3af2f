// Connection shapes: the four kinds, their registration and the protected-liberty predicates.
#include "engine/tactics/ConnectionShapes.h"

#include "board/GoBoard.h"
#include "board/GoBoardConst.h"
#include "engine/tactics/PatternObserver.h"
#include "engine/tactics/ShapeTable.h"

namespace {

int Line(const GoBoard& board, int p) { return GoBoardConst::Get(board.Size()).MinLine(p); }

// The distinct blocks of colour c next to p, as anchors; returns their number. out has room
// for four.
int BlocksNextTo(GoBoard& board, int p, int c, int* out)
{
    // The board's NeighbourBlocks, written out here for the shape tests that run after every
    // move: the anchors in neighbour order, each once. Each anchor is compared with the first
    // three places, written out: a place not yet taken holds 0, which anchors no block, or a
    // repeat of an anchor before it.
    board.Touch(p);
    out[0] = out[1] = out[2] = 0;
    int n = 0;
    for (NibbleIterator it(p, board.Masks().DirectNibble(p, c)); it.NotDone(); ++it)
    {
        const int anchor = board.AnchorQuiet(*it);
        const bool known = (anchor == out[0]) | (anchor == out[1]) | (anchor == out[2]);
        out[n] = anchor;
        n += static_cast<int>(!known);
    }
    return n;
}

// The number of neighbours a direct-neighbour nibble names.
int NibbleCount(uint32_t nibble)
{
    static constexpr uint8_t COUNTS[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return COUNTS[nibble];
}

int FirstEmptyNeighbour(const GoBoard& board, int p) { return board.Masks().FirstEmptyNeighbour(p); }

bool SameStone(const GoBoard& board, int p, int q)
{
    return board.IsOnBoard(q) && board.IsOccupied(q) && board.GetColour(q) == board.GetColour(p);
}

bool HasColourAt(GoBoard& board, int p, int c)
{
    if (!board.IsOnBoard(p))
        return false;
    board.Touch(p);
    return board.GetColour(p) == c;
}

bool IsEmptyAt(GoBoard& board, int p)
{
    if (!board.IsOnBoard(p))
        return false;
    board.Touch(p);
    return board.IsEmpty(p);
}

// Steps 2 and 3 shared by the protected-liberty test and the protected-liberty shape:
// false when an opponent block has 3 or more liberties or an own block is in atari; else the
// flag that says whether nothing yet makes the liberty safe, and the own block count.
bool LibertyFlag(GoBoard& board, int c, int p, bool& flag, int& ownCount)
{
    const int o = Opponent(c);
    int opp[5];
    int own[5];
    const int oppCount = BlocksNextTo(board, p, o, opp);
    ownCount = 0;
    flag = true;
    for (int i = 0; i < oppCount; ++i)
    {
        const int libs = board.NumLiberties(opp[i]);
        if (libs >= 3)
            return false;
        if (libs < 2)
            flag = false;
    }
    ownCount = BlocksNextTo(board, p, c, own);
    const int empties = board.NumNeighbours(p, EMPTY);
    for (int i = 0; i < ownCount; ++i)
    {
        const int libs = board.NumLiberties(own[i]);
        if (libs < 2)
            return false;
        if (!flag)
            continue;
        if (libs >= 3)
        {
            flag = false;
            continue;
        }
        bool nextToOpponent = false;
        for (int k = 0; k < oppCount && !nextToOpponent; ++k)
            nextToOpponent = board.AreAdjacentBlocks(own[i], opp[k]);
        bool openBehind = false;
        if (!nextToOpponent && empties == 1 && board.NumNeighbours(p, o) == 0)
        {
            const int e = FirstEmptyNeighbour(board, p);
            board.Touch(e);
            openBehind = board.NumNeighbours(e, EMPTY) >= 2;
        }
        if (nextToOpponent || openBehind)
            flag = false;
    }
    return true;
}

// The answer when p has no opponent neighbour, shared by the test and the shape; needOwn
// refuses an empty neighbour without own stones next to it. Written in place where it is
// called: most points are answered by its first two steps.
inline __attribute__((always_inline)) bool SafeWithoutOpponent(GoBoard& board, int c, int p, bool needOwn)
{
    if (board.NumNeighbours(p, EMPTY) == 0)
        return true;
    const int e = FirstEmptyNeighbour(board, p);
    board.Touch(e);
    if (board.NumNeighbours(e, EMPTY) >= 2)
        return true;
    if (!needOwn && board.NumNeighbours(e, Opponent(c)) > 0)
        return false;
    if (needOwn && board.NumNeighbours(e, c) == 0)
        return false;
    return OwnBlockHasOtherLiberty(board, c, e, p);
}

// The answer with exactly one opponent neighbour.
bool SafeWithOneOpponent(GoBoard& board, int c, int p)
{
    if (board.NumNeighbours(p, EMPTY) == 0)
        return true;
    const int q = board.Masks().FirstNeighbourOfColour(p, Opponent(c));
    if (board.NumLiberties(q) < 2)
        return true;
    const int e = FirstEmptyNeighbour(board, p);
    board.Touch(e);
    return board.IsAdjacentToBlock(e, q);
}

Shape* MakeKind(int kind, const char* name, std::initializer_list<uint32_t> words,
                std::initializer_list<uint32_t> members, int line)
{
    CellList w;
    w.Assign(words.begin(), static_cast<int>(words.size()));
    CellList m;
    m.Assign(members.begin(), static_cast<int>(members.size()));
    switch (kind)
    {
    case ConnShape::KOSUMI:
        return new KosumiShape(name, w, m, line);
    case ConnShape::BAMBOO:
        return new BambooShape(name, w, m, line);
    case ConnShape::JUMP:
        return new JumpShape(name, w, m, line);
    default:
        return new ProtLibShape(name, w, m, line);
    }
}

// ---- the kinds' activity tests; each touches the points it reads

// Kosumi and bamboo: stones p and q, its partner.
bool IsKosumiIntact(GoBoard& board, int p, int q)
{
    const int libsP = board.IsOccupied(p) ? board.NumLiberties(p) : 0;
    if (libsP < 3 && (board.IsOccupied(q) ? board.NumLiberties(q) : 0) < 3)
        return false;
    if (board.IsEmpty(p) || board.IsEmpty(q))
        return true;
    return !board.InSameBlock(p, q);
}

bool IsBambooIntact(const GoBoard& board, int p, int q)
{
    return !(board.IsOccupied(p) && board.IsOccupied(q) && board.InSameBlock(p, q));
}

// Stones p and p + 2d, d and s the two steps of the orientation.
bool IsJumpIntact(GoBoard& board, int p, int d, int s)
{
    const int q = p + 2 * d;
    if (board.IsOccupied(p) && board.IsOnBoard(q) && board.IsOccupied(q) && board.InSameBlock(p, q))
        return false;
    if (!board.IsOnBoard(p + d) || !board.IsOnBoard(p - s))
        return false;
    const int gap = p + d - s;
    return IsEmptyAt(board, gap) && board.NumNeighbours(gap, EMPTY) >= 2;
}

// The protected liberty of colour c at p.
bool IsProtLibIntact(GoBoard& board, int p, int c)
{
    // The steps of LibertyFlag and of the answers after it, written out in one pass: this runs
    // for every protected-liberty shape near every move. It reads and touches the same points
    // in the same cases: each block's liberties are read (and its anchor touched) in neighbour
    // order, up to the first block that decides the answer.
    const int o = Opponent(c);
    // The neighbour nibbles are read once: a touch may write anywhere as far as the compiler
    // knows.
    const uint32_t word = board.Masks().Word(p);
    const uint32_t ownNibble = (word >> (8 * c)) & 15;
    const uint32_t oppNibble = (word >> (8 * o)) & 15;
    const int empties = NibbleCount(word & 15);
    const int oppNeighbours = NibbleCount(oppNibble);
    board.Touch(p);
    if (empties >= 2 || NibbleCount(ownNibble) < 2)
        return false;

    // Two own neighbours and at most one empty one leave at most two opponent neighbours:
    // their blocks are read straight from the steps. A block's liberties are read through
    // the neighbour stone, which spares a lookup through its anchor; the anchor is touched
    // all the same.
    int opp[2];
    int oppCount = 0;
    int oppLibertySum = 0;
    bool flag = true;
    if (oppNibble != 0)
    {
        const int8_t* oppSteps = DIRECT_DIRECTIONS[oppNibble];
        const int q0 = p + oppSteps[0];
        opp[0] = board.AnchorQuiet(q0);
        const int libs = board.NumLibertiesQuiet(q0);
        board.Touch(opp[0]);
        if (libs >= 3)
            return false;
        flag = libs >= 2;
        oppLibertySum = libs;
        oppCount = 1;
        if (oppSteps[1] != 0)
        {
            const int q1 = p + oppSteps[1];
            const int anchor = board.AnchorQuiet(q1);
            if (anchor != opp[0])
            {
                opp[1] = anchor;
                oppCount = 2;
                const int libs1 = board.NumLibertiesQuiet(q1);
                board.Touch(anchor);
                if (libs1 >= 3)
                    return false;
                flag &= libs1 >= 2;
                oppLibertySum += libs1;
            }
        }
    }
    // The own blocks in neighbour order, each once.
    // A neighbour's anchor is compared with the first three places, written out: a place not
    // yet taken holds 0, which anchors no block, or a repeat of an anchor before it.
    const int8_t* ownSteps = DIRECT_DIRECTIONS[ownNibble];
    int own[4] = {0, 0, 0, 0};
    int ownStone[4];
    ownStone[0] = p + ownSteps[0];
    own[0] = board.AnchorQuiet(ownStone[0]);
    int ownCount = 1;
    auto addOwn = [&board, &own, &ownStone, &ownCount](int q) {
        const int anchor = board.AnchorQuiet(q);
        const bool known = (anchor == own[0]) | (anchor == own[1]) | (anchor == own[2]);
        ownStone[ownCount] = q;
        own[ownCount] = anchor;
        ownCount += static_cast<int>(!known);
    };
    addOwn(p + ownSteps[1]);
    if (ownSteps[2] != 0)
    {
        addOwn(p + ownSteps[2]);
        if (ownSteps[3] != 0)
            addOwn(p + ownSteps[3]);
    }
    for (int i = 0; i < ownCount; ++i)
    {
        const int libs = board.NumLibertiesQuiet(ownStone[i]);
        board.Touch(own[i]);
        if (libs < 2)
            return false;
        if (!flag)
            continue;
        if (libs >= 3)
        {
            flag = false;
            continue;
        }
        bool nextToOpponent = false;
        for (int k = 0; k < oppCount && !nextToOpponent; ++k)
            nextToOpponent = board.AreAdjacentBlocks(own[i], opp[k]);
        bool openBehind = false;
        if (!nextToOpponent && empties == 1 && oppNeighbours == 0)
        {
            const int e = FirstEmptyNeighbour(board, p);
            board.Touch(e);
            openBehind = board.NumNeighbours(e, EMPTY) >= 2;
        }
        if (nextToOpponent || openBehind)
            flag = false;
    }
    if (ownCount < 2 || flag)
        return false;
    if (oppNeighbours == 1)
        return SafeWithOneOpponent(board, c, p);
    if (oppNeighbours == 2)
        return oppLibertySum - oppCount < 2;
    if (oppNeighbours > 2)
        return false;
    return SafeWithoutOpponent(board, c, p, true);
}

// The tests as the shape table calls them, from a variant's test record.
bool TestKosumi(GoBoard& board, int p, const ShapeTestRecord& record)
{
    return IsKosumiIntact(board, p, p + record.stepA);
}

bool TestBamboo(GoBoard& board, int p, const ShapeTestRecord& record)
{
    return IsBambooIntact(board, p, p + record.stepA);
}

bool TestJump(GoBoard& board, int p, const ShapeTestRecord& record)
{
    return IsJumpIntact(board, p, record.stepA, record.stepB);
}

bool TestProtLib(GoBoard& board, int p, const ShapeTestRecord& record)
{
    return IsProtLibIntact(board, p, record.colour);
}

} // namespace

// ---- kinds

void ConnShape::Orient(int k, int c)
{
    Shape::Orient(k, c);
    m_partnerStep = PartnerStep();
}

ShapeTestRecord ConnShape::TestRecord() const
{
    static constexpr ShapeTestFunction TESTS[5] = {nullptr, TestKosumi, TestBamboo, TestJump, TestProtLib};
    ShapeTestRecord record;
    record.test = TESTS[ShapeKind()];
    record.colour = static_cast<uint8_t>(Colour());
    record.stepA = static_cast<int16_t>(m_partnerStep);
    return record;
}

int ConnShape::PartnerStep() const
{
    return MemberPoints().Length() >= 2 ? OffsetPoint(0, MemberPoints().Nth(2)) : 0;
}

void ConnShape::Stones(GoBoard& board, int p, CellList& out) const
{
    int points[MAX_POINTS];
    const int n = StonePoints(board, p, points);
    for (int i = 0; i < n; ++i)
        out.Append(static_cast<uint32_t>(points[i]));
}

void ConnShape::KeyPoints(GoBoard& board, int p, CellList& list) const
{
    list.Clear();
    int points[MAX_POINTS];
    const int n = KeyPointArray(board, p, points);
    for (int i = 0; i < n; ++i)
        list.Append(static_cast<uint32_t>(points[i]));
}

bool KosumiShape::IsIntact(GoBoard& board, int p) const
{
    return IsKosumiIntact(board, p, Partner(p));
}

int KosumiShape::StonePoints(GoBoard& /*board*/, int p, int* out) const
{
    out[0] = p;
    out[1] = Partner(p);
    return 2;
}

void KosumiShape::AddInnerPoints(GoBoard& /*board*/, int p, CellList& list) const
{
    const int delta = Partner(p) - p; // 21, 19, -19 or -21
    const int dy = delta > 0 ? 20 : -20;
    list.AddIfAbsent(static_cast<uint32_t>(p + delta - dy));
    list.AddIfAbsent(static_cast<uint32_t>(p + dy));
}

int KosumiShape::KeyPointArray(GoBoard& /*board*/, int p, int* out) const
{
    // The two inner points, as AddInnerPoints gives them.
    const int delta = Partner(p) - p;
    const int dy = delta > 0 ? 20 : -20;
    out[0] = p + delta - dy;
    out[1] = p + dy;
    return 2;
}

bool BambooShape::IsIntact(GoBoard& board, int p) const
{
    return IsBambooIntact(board, p, Partner(p));
}

int BambooShape::StonePoints(GoBoard& /*board*/, int p, int* out) const
{
    out[0] = p;
    out[1] = Partner(p);
    return 2;
}

void BambooShape::AddInnerPoints(GoBoard& /*board*/, int p, CellList& list) const
{
    const int delta = Partner(p) - p; // 2 or 40
    const int across = delta == 2 || delta == -2 ? 20 : 1;
    list.AddIfAbsent(static_cast<uint32_t>(p + delta / 2));
    list.AddIfAbsent(static_cast<uint32_t>(p + delta / 2 + across));
}

int BambooShape::KeyPointArray(GoBoard& /*board*/, int /*p*/, int* /*out*/) const
{
    return 0;
}

int JumpShape::StepD() const { return ORIENTATIONS[Orientation()].a; }
int JumpShape::StepS() const { return ORIENTATIONS[Orientation()].b; }

bool JumpShape::IsIntact(GoBoard& board, int p) const
{
    return IsJumpIntact(board, p, StepD(), StepS());
}

ShapeTestRecord JumpShape::TestRecord() const
{
    ShapeTestRecord record = ConnShape::TestRecord();
    record.stepA = static_cast<int16_t>(StepD());
    record.stepB = static_cast<int16_t>(StepS());
    return record;
}

int JumpShape::StonePoints(GoBoard& /*board*/, int p, int* out) const
{
    out[0] = p;
    out[1] = p + 2 * StepD();
    return 2;
}

void JumpShape::AddInnerPoints(GoBoard& /*board*/, int p, CellList& list) const
{
    const int d = StepD();
    const int s = StepS();
    list.AddIfAbsent(static_cast<uint32_t>(p + d));
    list.AddIfAbsent(static_cast<uint32_t>(p + d + s));
    list.AddIfAbsent(static_cast<uint32_t>(p + 2 * d + s));
}

int JumpShape::KeyPointArray(GoBoard& /*board*/, int p, int* out) const
{
    const int d = StepD();
    const int s = StepS();
    out[0] = p - s + d;
    out[1] = p + d;
    out[2] = p + d + s;
    out[3] = p + 2 * d + s;
    return 4;
}

bool ProtLibShape::IsIntact(GoBoard& board, int p) const
{
    return IsProtLibIntact(board, p, Colour());
}

int ProtLibShape::StonePoints(GoBoard& board, int p, int* out) const
{
    return StonesOf(board, Colour(), p, out);
}

int ProtLibShape::StonesOf(GoBoard& board, int c, int p, int* out)
{
    return BlocksNextTo(board, p, c, out);
}

void ProtLibShape::AddInnerPoints(GoBoard& /*board*/, int /*p*/, CellList& /*list*/) const
{
}

int ProtLibShape::KeyPointArray(GoBoard& board, int p, int* out) const
{
    return KeysOf(board, Colour(), p, out);
}

int ProtLibShape::KeysOf(GoBoard& board, int c, int p, int* out)
{
    board.Touch(p);
    if (board.NumNeighbours(p, EMPTY) != 1)
        return 0;
    const int e = FirstEmptyNeighbour(board, p);
    board.Touch(e);
    int n = 0;
    // e is on the first line when one of its direct neighbours is off the board: neither
    // empty nor a stone.
    const uint32_t word = board.Masks().Word(e);
    const bool firstLine = ((word | word >> 8 | word >> 16) & 15) != 15;
    if (!(firstLine && board.NumNeighbours(e, Opponent(c)) == 0))
        out[n++] = e;
    // The empty neighbours of e are distinct points other than e.
    const int empties = board.NumNeighbours(e, EMPTY);
    if (empties == 1 || empties == 2)
        for (NibbleIterator it(e, board.Masks().DirectNibble(e, EMPTY)); it.NotDone(); ++it)
            if (*it != p)
                out[n++] = *it;
    return n;
}

void DefineConnectionShapes(ShapeTable& table)
{
    using K = ConnShape;
    const std::initializer_list<uint32_t> around = {0xFFFF, 0x1, 0xFFFF0000, 0x10000};
    const Shape* kinds[] = {
        MakeKind(K::KOSUMI, "Kosumi", {0xBE}, {0, 0x10001}, 0),
        MakeKind(K::BAMBOO, "Bamboo", {0xEE, 0x100BB}, {0, 0x2}, 0),
        MakeKind(K::PROT_LIB, "ProtLib", {0xFFFF00EC, 0x2B}, {0xFFFF, 0x1, 0x10000, 0xFFFFFFFF, 0xFFFE0000, 0xFFFF0001}, 0),
        MakeKind(K::PROT_LIB, "ProtLibEye", {0xFFFF00E8, 0x2B}, around, 0),
        MakeKind(K::PROT_LIB, "ProtLibOpp", {0xFFFF00E4, 0x2B}, around, 0),
        MakeKind(K::PROT_LIB, "ProtLibAtari", {0xFFFF00EC, 0x1B}, around, 0),
        MakeKind(K::PROT_LIB, "ProtLibAtariOpp", {0xFFFF00E4, 0x1B}, around, 0),
        MakeKind(K::PROT_LIB, "ProtLibEdgeEye", {0xFF018E, 0x12B}, {0xFFFF, 0x1, 0x10000}, 1),
        MakeKind(K::PROT_LIB, "ProtLibEdgeOpp", {0xFF018E, 0x127}, {0xFFFF, 0x1, 0x10000}, 1),
        MakeKind(K::PROT_LIB, "ProtLibEdge", {0xFF018E, 0x12F}, {0xFFFF, 0x10000, 0x2, 0x10001}, 1),
        MakeKind(K::PROT_LIB, "ProtLibEdgeJump", {0xFF010E, 0x10B}, {0xFFFF, 0x1, 0x10000, 0x2}, 1),
        MakeKind(K::PROT_LIB, "ProtLibShortEmpty", {0xFFFF00F4, 0x6B}, around, 0),
        MakeKind(K::PROT_LIB, "ProtLibShortOpp", {0xFFFF00D4, 0x6B}, around, 0),
        MakeKind(K::JUMP, "JumpShape", {0xEE, 0x100FB}, {0, 0x2, 0xFFFF0001, 0xFFFF0000, 0xFFFE0001, 0xFFFF0002}, 0),
    };
    for (const Shape* kind : kinds)
    {
        table.AddShapeKind(*kind);
        delete kind;
    }
}

// ---- predicates

bool IsProtectedLiberty(GoBoard& board, int c, int p)
{
    board.Touch(p);
    const int empties = board.NumNeighbours(p, EMPTY);
    if (empties >= 2)
        return false;
    const int ownStones = board.NumNeighbours(p, c);
    const int line = Line(board, p);
    if (!(ownStones >= 2 || (line == 1 && ownStones == 1)))
        return false;
    bool flag;
    int ownCount;
    if (!LibertyFlag(board, c, p, flag, ownCount) || flag)
        return false;
    if ((line >= 2 && ownCount < 2) || (line == 1 && ownCount == 0))
        return false;
    const int oppNeighbours = board.NumNeighbours(p, Opponent(c));
    if (oppNeighbours > 1)
        return false;
    if (oppNeighbours == 1)
        return SafeWithOneOpponent(board, c, p);
    return SafeWithoutOpponent(board, c, p, false);
}

bool MakesProtectedLiberty(GoBoard& board, int c, int move, int p)
{
    MoveGuard guard(board, MakeMove(move, c));
    return guard.IsLegal() && IsProtectedLiberty(board, c, p);
}

bool HasNoProtectedLiberty(GoBoard& board, int p)
{
    const int c = board.GetColour(p);
    CellList liberties;
    board.Touch(p);
    board.GetLiberties(p, liberties);
    for (uint32_t lib : liberties)
        if (IsProtectedLiberty(board, c, static_cast<int>(lib)))
            return false;
    return true;
}

bool FindBambooJoint(GoBoard& board, int p, int* colourOut)
{
    board.Touch(p);
    const int empties = board.NumNeighbours(p, EMPTY);
    if (empties < 1 || empties > 2)
        return false;
    int c = 0;
    bool found = false;
    if (board.IsOnBoard(p - 20) && board.IsOccupied(p - 20) && SameStone(board, p - 20, p + 20))
    {
        c = board.GetColour(p - 20);
        if (board.IsOnBoard(p - 1) && HasColourAt(board, p - 21, c) && HasColourAt(board, p + 19, c) &&
            IsEmptyAt(board, p - 1))
            found = true;
        else
            found = board.IsOnBoard(p + 1) && HasColourAt(board, p - 19, c) && HasColourAt(board, p + 21, c) &&
                    IsEmptyAt(board, p + 1);
    }
    else if (board.IsOnBoard(p - 1) && board.IsOccupied(p - 1) && SameStone(board, p - 1, p + 1))
    {
        c = board.GetColour(p - 1);
        if (board.IsOnBoard(p - 20) && HasColourAt(board, p - 21, c) && HasColourAt(board, p - 19, c) &&
            IsEmptyAt(board, p - 20))
            found = true;
        else
            found = board.IsOnBoard(p + 20) && HasColourAt(board, p + 19, c) && HasColourAt(board, p + 21, c) &&
                    IsEmptyAt(board, p + 20);
    }
    if (found && colourOut)
        *colourOut = c;
    return found;
}

bool FindEdgeJump(GoBoard& board, int p, int* colourOut)
{
    board.Touch(p);
    const int empties = board.NumNeighbours(p, EMPTY);
    const GoBoardConst& geometry = GoBoardConst::Get(board.Size());
    if (empties < 1 || empties > 2 || geometry.MinLine(p) != 1 || geometry.MaxLine(p) < 2)
        return false;
    const int d = geometry.TowardsCentre(p);
    const int s = geometry.SideDirection(p, 0);
    const int q = p + d;
    board.Touch(q);
    if (!board.IsOnBoard(q) || !board.IsOccupied(q))
        return false;
    bool found = (IsEmptyAt(board, p + s) && SameStone(board, q, p + s + d)) ||
                 (IsEmptyAt(board, p - s) && SameStone(board, q, p + d - s));
    if (found && colourOut)
        *colourOut = board.GetColour(q);
    return found;
}

bool HasFlaggedBlockNeighbour(GoBoard& board, int p, int colours)
{
    for (NibbleIterator it(p, board.Masks().DirectNibble(p, EITHER_COLOUR)); it.NotDone(); ++it)
    {
        board.Touch(*it);
        if ((board.GetColour(*it) & colours) && board.HasBlockFlags(*it, 0x80))
            return true;
    }
    return false;
}

bool EmptyNeighboursTouchFlaggedBlocks(GoBoard& board, int p, int colours)
{
    int n = 0;
    for (NibbleIterator it(p, board.Masks().DirectNibble(p, EMPTY)); it.NotDone(); ++it)
        if (HasFlaggedBlockNeighbour(board, *it, colours))
            ++n;
    return n >= 2;
}

bool BlockHasOtherLiberty(GoBoard& board, int q, int a, int b)
{
    board.Touch(q);
    // A block with three liberties has one besides any two points.
    if (board.NumLibertiesQuiet(q) >= 3)
        return true;
    bool found = false;
    board.ForEachLiberty(q, [&](int lib) { found |= lib != a && lib != b; });
    return found;
}

bool OwnBlockHasOtherLiberty(GoBoard& board, int c, int e, int p)
{
    int own[5];
    const int n = BlocksNextTo(board, e, c, own);
    for (int i = 0; i < n; ++i)
        if (BlockHasOtherLiberty(board, own[i], e, p))
            return true;
    return false;
}
