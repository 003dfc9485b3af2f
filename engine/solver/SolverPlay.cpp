// Stone play, captures, ko and legality on the solver position.
#include "engine/solver/SolverPlay.h"

#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverHash.h"
#include "engine/solver/SolverUndo.h"
#include "foundation/Failure.h"

#include <algorithm>
#include <cstring>

namespace {

// Neighbour order of stone play: (x, y + 1), (x, y - 1), (x + 1, y), (x - 1, y).
constexpr int kPlayOrder[4] = {1, -1, kSolverWidth, -kSolverWidth};
// Order of the legality test: (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1).
constexpr int kLegalOrder[4] = {-kSolverWidth, kSolverWidth, -1, 1};

// Counts are stored in one byte, so values outside 0 to 255 stick at the nearer end instead of
// wrapping: 300 is stored as 255, not 44.
inline uint8_t Saturate(int n) { return static_cast<uint8_t>(std::clamp(n, 0, 255)); }

// Applies the changes of one stone play, logging each into frame when there is one.
class StonePlay
{
public:
    // With a null frame the same changes are made but no undo record is written, so the logged and
    // unlogged plays share one code path.
    StonePlay(SolverPosition& position, SolverUndoFrame* frame) : m_p(position), m_frame(frame) {}

    bool Play(int c, int x, int y, int keepChain, SolverMoveEffects& e);

private:
    // Each setter calls this before it writes, because the record has to hold the value that is
    // about to be lost.
    void Log(SolverUndoKind kind, int a, int b, int c)
    {
        if (m_frame != nullptr)
            LogSolverUndo(*m_frame, kind, a, b, c);
    }
    void SetCell(int cell, int value)
    {
        SolverPoint q = SolverPointOfCell(cell);
        // The cell value is narrowed to one byte, so a stone of colour -1 is logged as 255 and
        // must be read back as a signed byte.
        Log(kUndoCell, q.x, q.y, static_cast<uint8_t>(static_cast<int8_t>(m_p.cells[cell])));
        m_p.cells[cell] = static_cast<int16_t>(value);
    }
    void SetChainOf(int cell, int id)
    {
        // Merge walks over stones that may already carry the surviving id; leaving here keeps them
        // from filling the frame with records that change nothing.
        if (m_p.chainOf[cell] == id)
            return;
        SolverPoint q = SolverPointOfCell(cell);
        Log(kUndoChainOf, q.x, q.y, m_p.chainOf[cell]);
        m_p.chainOf[cell] = static_cast<uint8_t>(id);
    }
    void SetLiberties(int id, int liberties)
    {
        Log(kUndoLiberties, id, m_p.chainLiberties[id], 0);
        m_p.chainLiberties[id] = Saturate(liberties);
    }
    void SetLibertiesStones(int id, int liberties, int stones)
    {
        Log(kUndoLibertiesStones, id, m_p.chainLiberties[id], m_p.chainStones[id]);
        m_p.chainLiberties[id] = Saturate(liberties);
        m_p.chainStones[id] = Saturate(stones);
    }
    void SetOrigin(int id, SolverPoint origin)
    {
        Log(kUndoOrigin, id, m_p.chainOrigin[id].x, m_p.chainOrigin[id].y);
        m_p.chainOrigin[id] = origin;
    }
    // Keeps nextChainId at the smallest free id, so freed ids are reused first.
    void UpdateNextChainId()
    {
        int id = SmallestFreeChainId(m_p);
        if (m_p.nextChainId == id)
            return;
        Log(kUndoNextChainId, m_p.nextChainId, 0, 0);
        m_p.nextChainId = static_cast<uint8_t>(id);
    }
    void SetCaptureBalance(int balance)
    {
        // The balance has 16 bits and a record field takes a byte, so it is split into low and
        // high byte. A balance of -3 is 0xFFFD and is logged as 253 and 255.
        uint16_t old = static_cast<uint16_t>(m_p.captureBalance);
        Log(kUndoCaptureBalance, old & 0xFF, old >> 8, 0);
        m_p.captureBalance = static_cast<int16_t>(balance);
    }
    void SetKoActive(bool on)
    {
        // A record is written only when the flag really flips, which is why it carries no old
        // value: the old state is the opposite of the new one.
        if ((m_p.koActive != 0) == on)
            return;
        Log(kUndoKoActive, 0, 0, 0);
        m_p.koActive = on ? 1 : 0;
    }
    void SetKoPoint(SolverPoint q)
    {
        if (m_p.koX == q.x && m_p.koY == q.y)
            return;
        Log(kUndoKoPoint, m_p.koX, m_p.koY, 0);
        m_p.koX = q.x;
        m_p.koY = q.y;
    }
    void SetKoBalance(int balance)
    {
        Log(kUndoKoBalance, static_cast<uint8_t>(m_p.koBalance), 0, 0);
        m_p.koBalance = static_cast<int8_t>(balance);
    }

    void Pass(SolverMoveEffects& e);
    void Merge(int c, int cell, int keepChain, SolverMoveEffects& e);
    void Capture(int c, int cell, SolverMoveEffects& e);

    SolverPosition& m_p;
    SolverUndoFrame* m_frame;
};

// A pass places nothing and only lifts an active ko. In e just the captured stones and the gained
// chains are cleared; the other fields keep what an earlier play left there.
void StonePlay::Pass(SolverMoveEffects& e)
{
    e.capturedStones.Clear();
    e.gainedChains.Clear();
    if (m_p.koActive)
    {
        SetKoActive(false);
        // The ko point's key is in the hash only while the ko is active, so it has to leave
        // together with the flag. SetKoActive leaves koX and koY alone, so they still name the
        // right point.
        UpdateSolverHash(0, m_p.koX, m_p.koY, m_p.hashKey);
    }
}

// Works in a fixed order: the neighbours are read while the point is still empty, then the stone
// is set, enemy liberties fall, the own chain is formed, captures are removed, and ko and hash
// follow. Every failing return comes before the first change to the position.
bool StonePlay::Play(int c, int x, int y, int keepChain, SolverMoveEffects& e)
{
    if (x == SolverPassX && y == SolverPassY)
    {
        Pass(e);
        return true;
    }
    int cell = SolverCell(x, y);
    if ((c != kSolverBlack && c != kSolverWhite) || !IsOnSolverBoard(x, y) || m_p.cells[cell] != kSolverEmpty)
    {
        ReportFailure(false, "solver stone on an occupied or off-board point", __FILE__, __LINE__);
        return false;
    }

    SolverPoint here{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    CollectNeighbourChains(c, here, m_p, e.emptyNeighbours, e.friendChains, e.enemyChains);
    e.capturedChains.Clear();
    // A stone that joins an own chain needs no new id, so running out matters only for a lone
    // stone. Ids that this move's captures would free do not count, since captures come later.
    if (e.friendChains.count == 0 && m_p.nextChainId > kSolverMaxChainId)
    {
        ReportFailure(false, "solver chain ids exhausted", __FILE__, __LINE__);
        return false;
    }
    // With a keepChain, the list instead holds that chain's known liberties as the caller filled
    // them in, and Merge builds on them.
    if (keepChain == 0)
        e.mergedLiberties.Clear();

    SetCell(cell, c);

    for (int i = 1; i <= e.enemyChains.count; ++i)
    {
        int id = e.enemyChains.ids[i];
        // A chain with one liberty has it at this very point, so it is captured. Its stored count
        // stays at 1, and Capture later frees the id by setting the stone count to 0.
        if (m_p.chainLiberties[id] == 1)
            AddToByteSet(e.capturedChains, id, 8);
        else
            SetLiberties(id, m_p.chainLiberties[id] - 1);
    }

    if (e.friendChains.count == 0)
    {
        int id = m_p.nextChainId;
        SetChainOf(cell, id);
        // emptyNeighbours was counted before any capture, so it may be 0 here. Capture then adds
        // the points it frees, and none is counted twice.
        SetLibertiesStones(id, e.emptyNeighbours, 1);
        SetOrigin(id, here);
        UpdateNextChainId();
    }
    else if (e.friendChains.count == 1)
    {
        int g = e.friendChains.ids[1];
        // Counted before the stone joins g, so that the stone itself does not count as touching g.
        int shared = CountSharedLiberties(here, m_p, g);
        SetChainOf(cell, g);
        // The chain loses the point played on and gains the empty neighbours it did not already
        // touch. With 6 liberties, 3 empty neighbours and 1 of them shared, the result is 6 + 3 -
        // 1 - 1 = 7.
        SetLibertiesStones(g, m_p.chainLiberties[g] + e.emptyNeighbours - shared - 1, m_p.chainStones[g] + 1);
    }
    else
        Merge(c, cell, keepChain, e);

    // Runs after the own chain has its final id, so that liberties from removed stones are
    // credited to the chain that survives a merge.
    Capture(c, cell, e);

    bool wasKo = m_p.koActive != 0;
    // Playing on the active ko point uses up one unit of koBalance when its sign matches the
    // colour: 2 becomes 1 for colour 1, and -2 becomes -1 for colour -1. IsLegalSolverMoveWithKo
    // admits such moves by the same sign test.
    if (wasKo && m_p.koX == x && m_p.koY == y && m_p.koBalance * c > 0)
        SetKoBalance(m_p.koBalance - c);
    // The old ko key must be taken out before SetKoPoint overwrites the coordinates it is computed
    // from.
    if (wasKo)
        UpdateSolverHash(0, m_p.koX, m_p.koY, m_p.hashKey);
    // A new ko arises when a lone stone, with no own chain beside it and no empty neighbour, takes
    // exactly one stone. Its only liberty is then the point just emptied, and that point becomes
    // the ko point.
    if (e.capturedStones.count == 1 && e.friendChains.count == 0 && e.emptyNeighbours == 0)
    {
        SolverPoint ko = e.capturedStones[1];
        SetKoActive(true);
        SetKoPoint(ko);
        UpdateSolverHash(0, ko.x, ko.y, m_p.hashKey);
    }
    else
        SetKoActive(false);

    // The hash follows the board: the new stone's key goes in, and the key of each removed stone,
    // which had the opposite colour, goes out.
    UpdateSolverHash(c, x, y, m_p.hashKey);
    for (int i = 1; i <= e.capturedStones.count; ++i)
        UpdateSolverHash(-c, e.capturedStones[i].x, e.capturedStones[i].y, m_p.hashKey);
    return true;
}

// Joins two or more own chains through the new stone. One id survives, a walk from the new stone
// gives that id to the others' stones, and the liberties met on the way are collected in
// mergedLiberties.
void StonePlay::Merge(int c, int cell, int keepChain, SolverMoveEffects& e)
{
    int t = 0;
    if (keepChain != 0 && ByteSetContains(e.friendChains, keepChain))
        t = keepChain;
    else
    {
        for (int i = 1; i <= e.friendChains.count; ++i)
        {
            int id = e.friendChains.ids[i];
            // Without a chain to keep, the one with the most stones survives, and on a tie the
            // first in neighbour order.
            if (t == 0 || m_p.chainStones[id] > m_p.chainStones[t])
                t = id;
        }
    }
    bool tracked = t == keepChain;

    NextSolverMark();
    // Marking the known liberties keeps the walk from listing them a second time. They enter the
    // final count as they stand, so the played point must not be among them; PlayAndTrackLiberties
    // removes it first.
    if (tracked)
    {
        // The tracked chain's known liberties stand for its own; its stones are not walked.
        for (int i = 1; i <= e.mergedLiberties.count; ++i)
            MarkSolverVisited(SolverCell(e.mergedLiberties[i].x, e.mergedLiberties[i].y));
    }
    // A cell is marked before it is pushed, so it enters the stack at most once and one slot per
    // cell is enough.
    int16_t stack[kSolverCells];
    int top = 0;
    MarkSolverVisited(cell);
    stack[top++] = static_cast<int16_t>(cell);
    while (top > 0)
    {
        int s = stack[--top];
        SetChainOf(s, t);
        for (int d : kPlayOrder)
        {
            // There is no bounds test, so the walk relies on the cells around the board holding
            // neither the empty value nor a stone colour.
            int n = s + d;
            if (IsSolverVisited(n))
                continue;
            int v = m_p.cells[n];
            if (v == kSolverEmpty)
            {
                MarkSolverVisited(n);
                AppendPoint(e.mergedLiberties, SolverPointOfCell(n));
            }
            else if (v == c && !(tracked && m_p.chainOf[n] == t))
            {
                MarkSolverVisited(n);
                stack[top++] = static_cast<int16_t>(n);
            }
        }
    }

    // The survivor's stones, the new stone and the absorbed chains add up: chains of 5 and 3
    // stones give 5 + 1 + 3 = 9. An absorbed id keeps its old liberty count but has 0 stones.
    int stones = m_p.chainStones[t] + 1;
    for (int i = 1; i <= e.friendChains.count; ++i)
    {
        int id = e.friendChains.ids[i];
        if (id == t)
            continue;
        stones += m_p.chainStones[id];
        SetLibertiesStones(id, m_p.chainLiberties[id], 0);
    }
    SetLibertiesStones(t, e.mergedLiberties.count, stones);
    UpdateNextChainId();
}

// Works in stages: list the stones of the captured chains, count what each own chain gains, then
// empty the cells and release the ids. The lists are cleared even without a capture, because Play
// reads the stone count right afterwards.
void StonePlay::Capture(int c, int cell, SolverMoveEffects& e)
{
    e.capturedStones.Clear();
    e.gainedChains.Clear();
    if (e.capturedChains.count == 0)
        return;

    NextSolverMark();
    int16_t stack[kSolverCells];
    for (int i = 1; i <= e.capturedChains.count; ++i)
    {
        int id = e.capturedChains.ids[i];
        int top = 0;
        // One stone of the chain next to the played point is enough to start from, as the walk
        // reaches the others through their neighbours.
        for (int d : kPlayOrder)
            if (m_p.chainOf[cell + d] == id && m_p.cells[cell + d] == -c && !IsSolverVisited(cell + d))
            {
                MarkSolverVisited(cell + d);
                stack[top++] = static_cast<int16_t>(cell + d);
                break;
            }
        while (top > 0)
        {
            int s = stack[--top];
            AppendPoint(e.capturedStones, SolverPointOfCell(s));
            for (int d : kPlayOrder)
            {
                int n = s + d;
                if (!IsSolverVisited(n) && m_p.cells[n] == -c && m_p.chainOf[n] == id)
                {
                    MarkSolverVisited(n);
                    stack[top++] = static_cast<int16_t>(n);
                }
            }
        }
    }

    // Each removed stone gives one liberty to every distinct own chain it touches.
    for (int i = 1; i <= e.capturedStones.count; ++i)
    {
        // The seen list stops a stone that touches one chain on two sides from counting twice. If
        // its own-coloured neighbours have ids 4, 4 and 7, chains 4 and 7 gain one liberty each.
        // The chain of the stone just played takes part too.
        int s = SolverCell(e.capturedStones[i].x, e.capturedStones[i].y);
        int seen[4];
        int seenCount = 0;
        for (int d : kPlayOrder)
        {
            int n = s + d;
            if (m_p.cells[n] != c)
                continue;
            int id = m_p.chainOf[n];
            if (std::find(seen, seen + seenCount, id) != seen + seenCount)
                continue;
            seen[seenCount++] = id;
            int j = 1;
            while (j <= e.gainedChains.count && e.gainedChains.ids[j] != id)
                ++j;
            if (j > e.gainedChains.count)
            {
                e.gainedChains.ids[j] = static_cast<uint8_t>(id);
                e.gainedChains.count = static_cast<uint8_t>(j);
                e.gains[j] = 0;
            }
            e.gains[j] = Saturate(e.gains[j] + 1);
        }
    }
    for (int j = 1; j <= e.gainedChains.count; ++j)
    {
        int id = e.gainedChains.ids[j];
        SetLiberties(id, m_p.chainLiberties[id] + e.gains[j]);
    }
    for (int i = 1; i <= e.capturedStones.count; ++i)
    {
        int s = SolverCell(e.capturedStones[i].x, e.capturedStones[i].y);
        SetCell(s, kSolverEmpty);
        SetChainOf(s, 0);
    }
    // Captures count in the capturer's sign: from a balance of 2, three stones taken by colour -1
    // give -1.
    SetCaptureBalance(m_p.captureBalance + e.capturedStones.count * c);
    for (int i = 1; i <= e.capturedChains.count; ++i)
    {
        int id = e.capturedChains.ids[i];
        SetLibertiesStones(id, m_p.chainLiberties[id], 0);
    }
    // Comes after the captured chains' stone counts have been set to 0, so that their ids can be
    // found free again.
    UpdateNextChainId();
}

} // namespace

bool PlaySolverStone(int colour, int x, int y, SolverPosition& position, int keepChain, SolverMoveEffects& effects)
{
    return StonePlay(position, nullptr).Play(colour, x, y, keepChain, effects);
}

bool PlaySolverStoneLogged(int colour, int x, int y, SolverPosition& position, int keepChain,
                           SolverMoveEffects& effects)
{
    SolverUndoFrame& frame = PushSolverUndoFrame(position);
    return StonePlay(position, &frame).Play(colour, x, y, keepChain, effects);
}

// A refused play returns 0, just like a play without captures. When logged is set a frame has been
// pushed either way, so the caller owes one undo in both cases.
uint8_t PlaySolverStoneEither(bool logged, int colour, int x, int y, SolverPosition& position)
{
    SolverMoveEffects effects;
    bool played = logged ? PlaySolverStoneLogged(colour, x, y, position, 0, effects)
                         : PlaySolverStone(colour, x, y, position, 0, effects);
    return played ? Saturate(effects.capturedStones.count) : 0;
}

void PlaySolverStoneAt(int colour, uint32_t point, SolverPosition& position)
{
    // A point of 0x00040003 is x = 3, y = 4, and 0 is a pass.
    PlaySolverStoneEither(false, colour, static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>(point >> 16),
                          position);
}

uint8_t PlaySolverStoneCounted(int colour, int x, int y, SolverPosition& position)
{
    return PlaySolverStoneEither(false, colour, x, y, position);
}

uint8_t PlaySolverStoneLoggedCounted(int colour, int x, int y, SolverPosition& position)
{
    return PlaySolverStoneEither(true, colour, x, y, position);
}

// Takes one of two paths. If the stone lands next to trackedChain, the list is updated first and
// handed to the play as its starting liberties. Otherwise the chain can change only by gaining
// points where stones were captured.
bool PlayAndTrackLiberties(int colour, int x, int y, SolverPosition& position, bool logged, SolverMoveEffects& effects,
                           int trackedChain, SolverTrackedLiberties& liberties)
{
    constexpr int kTouchOrder[4] = {-kSolverWidth, -1, kSolverWidth, 1};  // (x-1,y) (x,y-1) (x+1,y) (x,y+1)
    int cell = SolverCell(x, y);
    bool touches = false;
    // A pass or an off-board point skips the neighbour reads, whose indexes could fall outside the
    // arrays, and goes on to the second path.
    if (IsOnSolverBoard(x, y))
        for (int d : kTouchOrder)
            if (position.chainOf[cell + d] == trackedChain && position.cells[cell + d] != kSolverEmpty)
                touches = true;

    if (touches)
    {
        SolverPoint here{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        // Removing the played point first makes room under the limit of four: with four known
        // liberties, a play on one of them leaves a slot for a new neighbour.
        RemovePointFromList(liberties, here);
        for (int d : kLegalOrder)
        {
            if (liberties.count >= 4)
                break;
            SolverPoint n = SolverPointOfCell(cell + d);
            if (position.cells[cell + d] == kSolverEmpty && !ListContainsPoint(liberties, n))
                AppendPoint(liberties, n);
        }
        // Play leaves this list alone only for a nonzero keepChain. If the stone joins a single
        // chain, Merge does not run and the list comes back as it was filled here.
        effects.mergedLiberties.Clear();
        for (int i = 1; i <= liberties.count; ++i)
            AppendPoint(effects.mergedLiberties, liberties[i]);
        bool played = logged ? PlaySolverStoneLogged(colour, x, y, position, trackedChain, effects)
                             : PlaySolverStone(colour, x, y, position, trackedChain, effects);
        // A merge can find more than four liberties; the first four are kept, with the ones known
        // before the play in front.
        liberties.Clear();
        for (int i = 1; i <= effects.mergedLiberties.count && liberties.count < 4; ++i)
            AppendPoint(liberties, effects.mergedLiberties[i]);
        return played;
    }

    bool played = logged ? PlaySolverStoneLogged(colour, x, y, position, 0, effects)
                         : PlaySolverStone(colour, x, y, position, 0, effects);
    // The stone does not touch the tracked chain, so that chain can neither merge nor be captured
    // and its id still holds after the play.
    for (int i = 1; i <= effects.capturedStones.count && liberties.count < 4; ++i)
    {
        SolverPoint s = effects.capturedStones[i];
        int sc = SolverCell(s.x, s.y);
        bool touchesTracked = false;
        for (int d : kPlayOrder)
            if (position.chainOf[sc + d] == trackedChain && position.cells[sc + d] != kSolverEmpty)
                touchesTracked = true;
        if (touchesTracked && !ListContainsPoint(liberties, s))
            AppendPoint(liberties, s);
    }
    return played;
}

bool IsLegalSolverMove(int colour, int x, int y, const SolverPosition& position, char& reason)
{
    reason = ' ';
    if (!IsOnSolverBoard(x, y) || position.cells[SolverCell(x, y)] != kSolverEmpty)
    {
        reason = 'b';
        return false;
    }
    int cell = SolverCell(x, y);
    // One empty neighbour settles it, because the stone then has a liberty of its own. The ko test
    // is reached only when there is none.
    for (int d : kPlayOrder)
        if (position.cells[cell + d] == kSolverEmpty)
            return true;
    bool result = true;
    // The verdict is held back, not returned: if the search below finds neither a capture nor a
    // chain to join, the reason becomes 's' instead of 'k'.
    if (position.koActive && position.koX == x && position.koY == y)
    {
        reason = 'k';
        result = false;
    }
    for (int d : kLegalOrder)
    {
        int n = cell + d;
        int v = position.cells[n];
        int liberties = position.chainLiberties[position.chainOf[n]];
        // An own neighbour needs a second liberty, since this move fills one. An enemy neighbour
        // with a single liberty is captured, which makes room for the stone.
        if ((v == colour && liberties > 1) || (v == -colour && liberties == 1))
            return result;
    }
    reason = 's';
    return false;
}

bool IsLegalSolverMoveWithKo(int colour, int x, int y, const SolverPosition& position, char& reason)
{
    if (x == 0 || y == 0)
    {
        reason = ' ';
        return true;
    }
    if (IsLegalSolverMove(colour, x, y, position, reason))
        return true;
    // With koBalance at -2, colour -1 gets 2 and may retake, while colour 1 gets -2 and may not.
    // Play then takes one unit off the balance.
    return reason == 'k' && position.koBalance * colour >= 1;
}

// The stones are played, not copied, so chains, liberties and hash come from the same code as
// during the search. A stone that takes a chain's last liberty therefore removes stones entered
// before it.
void LoadSolverPosition(const int16_t cells[kSolverCells], SolverPosition& position)
{
    int16_t input[kSolverCells];
    std::memcpy(input, cells, sizeof input);  // cells may be the position's own board
    if (SolverPositionTemplate != nullptr)
        position = *SolverPositionTemplate;
    else
    {
        ReportFailure(false, "solver used before its tables were made", __FILE__, __LINE__);
        ClearSolverState(position);
    }
    SolverMoveEffects effects;
    for (int x = 1; x <= SolverSize; ++x)
        for (int y = 1; y <= SolverSize; ++y)
        {
            int v = input[SolverCell(x, y)];
            char reason;
            if ((v == kSolverBlack || v == kSolverWhite) && IsLegalSolverMove(v, x, y, position, reason))
                PlaySolverStone(v, x, y, position, 0, effects);
        }
}

// Writes the fields directly and adds no undo record. An active ko's key is taken out of the hash
// first, so that at most one ko key is in it.
void SetSolverKoPoint(SolverPosition& position, int x, int y)
{
    if (!IsOnSolverBoard(x, y))
        return;
    if (position.koActive)
        UpdateSolverHash(0, position.koX, position.koY, position.hashKey);
    position.koActive = 1;
    position.koX = static_cast<int16_t>(x);
    position.koY = static_cast<int16_t>(y);
    UpdateSolverHash(0, x, y, position.hashKey);
}

void ChainLibertiesUpTo(int limit, int x, int y, const SolverPosition& position, SolverLibertyList& out)
{
    constexpr int kMaxStones = 30;
    constexpr int kMaxLiberties = 10;
    out.count = 0;
    limit = std::min(limit, kMaxLiberties);
    if (!IsOnSolverBoard(x, y))
        return;
    int start = SolverCell(x, y);
    int colour = position.cells[start];
    if (colour != kSolverBlack && colour != kSolverWhite)
        return;
    NextSolverMark();
    int16_t stones[kMaxStones];
    int stoneCount = 0;
    MarkSolverVisited(start);
    stones[stoneCount++] = static_cast<int16_t>(start);
    // The stones array doubles as the queue of a breadth-first walk. Reaching the limit breaks
    // only the inner loop, and the condition here then ends the outer one. A limit of 0 or less
    // gives an empty list.
    for (int i = 0; i < stoneCount && out.count < limit; ++i)
        for (int d : kPlayOrder)
        {
            int n = stones[i] + d;
            if (IsSolverVisited(n))
                continue;
            MarkSolverVisited(n);
            if (position.cells[n] == colour)
            {
                // Stones beyond the cap are dropped, so for a longer chain a count below the limit
                // does not prove that there are no more liberties.
                if (stoneCount < kMaxStones)
                    stones[stoneCount++] = static_cast<int16_t>(n);
            }
            else if (position.cells[n] == kSolverEmpty)
            {
                out.points[++out.count] = SolverPointOfCell(n);
                if (out.count >= limit)
                    break;
            }
        }
}

int CollectChainAndCountLiberties(int x, int y, const SolverPosition& position, SolverPointList<>& stones)
{
    constexpr int kMaxStones = 160;
    stones.Clear();
    if (!IsOnSolverBoard(x, y))
        return 0;
    int colour = position.cells[SolverCell(x, y)];
    if (colour != kSolverBlack && colour != kSolverWhite)
        return 0;
    NextSolverMark();
    MarkSolverVisited(SolverCell(x, y));
    AppendPoint(stones, SolverPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    int liberties = 0;
    // The result list is also the queue, growing while it is read. Marks make each empty point
    // count once, however many stones touch it, and stones beyond the cap add no liberties of
    // their own.
    for (int i = 1; i <= stones.count; ++i)
    {
        int s = SolverCell(stones[i].x, stones[i].y);
        for (int d : kPlayOrder)
        {
            int n = s + d;
            if (IsSolverVisited(n))
                continue;
            MarkSolverVisited(n);
            if (position.cells[n] == colour)
            {
                if (stones.count < kMaxStones)
                    AppendPoint(stones, SolverPointOfCell(n));
            }
            else if (position.cells[n] == kSolverEmpty)
                ++liberties;
        }
    }
    return liberties;
}
