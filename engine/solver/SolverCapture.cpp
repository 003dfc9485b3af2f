// Capture reading: can a chain with two liberties be taken by keeping it short of liberties
// (ladders, nets, snapbacks)? Read on a private copy of the position with logged moves.
#include "engine/solver/SolverAttack.h"

#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverUndo.h"
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <memory>

namespace {

using Line = SolverPointList<361>;
using CounterSet = SolverPointList<4>;

constexpr int kHistorySlots = 16;

struct HistorySlot
{
    uint32_t key = 0;
    int stones = -1;
    int koBalance = 0;
};

struct CaptureContext
{
    explicit CaptureContext(SolverMoveList& list) : moves(list) {}

    int target = 0;
    int attacker = 0;
    int defender = 0;
    SolverMoveList& moves;
    int depthLimit = 0;
    int nestingLimit = 0;
    int deepest = 0;
    bool stopEarly = false;
    bool trace = false;
    bool record = false;
    uint32_t nodes = 0;
    HistorySlot history[kHistorySlots];
    Line current;
    Line bestCapture;
    Line bestEscape;
};

// What one liberty of the target offers the defender.
struct EscapeValue
{
    int value = 0;            // how many liberties the defender gains there, saturating around 3
    bool playable = false;
    SolverPoint counter;      // where the attacker answers, or the pass point
    int ataris = 0;           // defender chains in atari next to the liberty
    int twoLiberty = 0;       // the largest attacker chain with two liberties next to it
    bool strongContact = false;  // an attacker chain with more liberties touches it
    int contacts = 0;
};

bool TouchesChain(const SolverPosition& position, SolverPoint p, int chain)
{
    return chain != 0 && NeighbourHasValue(p, position.chainOf, chain);
}

void SetLineAt(Line& line, int index, SolverPoint p)
{
    if (index < 1 || index > line.kCapacity)
        return;
    line[index] = p;
}

void KeepLine(CaptureContext& ctx, bool captured, int length)
{
    if (!ctx.record)
        return;
    length = std::clamp(length, 0, static_cast<int>(ctx.current.kCapacity));
    Line& best = captured ? ctx.bestCapture : ctx.bestEscape;
    if (length > best.count)
    {
        for (int i = 1; i <= length; ++i)
            best[i] = ctx.current[i];
        best.count = static_cast<int16_t>(length);
    }
}

SolverPoint OtherLiberty(const SolverPosition& position, int chain, SolverPoint not_)
{
    SolverLibertyList libs;
    SolverPoint origin = position.chainOrigin[chain];
    ChainLibertiesUpTo(2, origin.x, origin.y, position, libs);
    for (int i = 1; i <= libs.count; ++i)
        if (!SamePoint(libs.points[i], not_))
            return libs.points[i];
    return SolverPass();
}

EscapeValue EvaluateEscape(SolverPoint l, SolverPoint m, CaptureContext& ctx, SolverPosition& position)
{
    const int a = ctx.attacker;
    const int d = ctx.defender;
    EscapeValue e;
    e.counter = SolverPass();
    bool counterFlag = true;
    int contactTotal = 0;
    bool adjacent = false;
    SolverPointList<4> freePoints;
    SolverChainSet8 chains;
    SolverChainSet8 ataris;  // attacker chains in atari already counted

    constexpr int kOrder[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& dir : kOrder)
    {
        SolverPoint n{static_cast<int16_t>(l.x + dir[0]), static_cast<int16_t>(l.y + dir[1])};
        int cell = SolverCell(n.x, n.y);
        int v = position.cells[cell];
        if (v == kSolverEmpty)
        {
            if (SamePoint(n, m))
                adjacent = true;
            else if (freePoints.count < 4)
                AppendPoint(freePoints, n);
        }
        else if (v == a)
        {
            ++e.contacts;
            int g = position.chainOf[cell];
            int libs = position.chainLiberties[g];
            if (libs == 1)
            {
                if (!ByteSetContains(ataris, g))
                {
                    AddToChainSet8(ataris, g);
                    int touching = CountContactStones(g, ctx.target, position);
                    e.value += touching;
                    contactTotal += touching;
                }
            }
            else if (libs == 2)
            {
                if (g != e.twoLiberty)
                {
                    SolverPoint o = OtherLiberty(position, g, l);
                    if (e.twoLiberty == 0)
                    {
                        e.twoLiberty = g;
                        e.counter = o;
                    }
                    else
                    {
                        if (!SamePoint(o, e.counter))
                            counterFlag = false;
                        if (position.chainStones[g] > position.chainStones[e.twoLiberty])
                        {
                            e.twoLiberty = g;
                            e.counter = o;
                        }
                    }
                }
            }
            else
                e.strongContact = true;
        }
        else if (v == d)
        {
            int h = position.chainOf[cell];
            if (h == ctx.target)
                continue;
            AddToChainSet8(chains, h);
            if (position.chainLiberties[h] == 1)
            {
                e.playable = true;
                ++e.ataris;
                if (IsSolverPass(e.counter))
                    e.counter = n;
            }
        }
    }

    if (adjacent || freePoints.count > 0 || e.twoLiberty != 0 || e.strongContact)
        e.playable = true;

    bool koBlocked = position.koActive && position.koX == l.x && position.koY == l.y && position.koBalance * a < 1;
    if (koBlocked)
    {
        e.playable = false;
        counterFlag = false;
    }
    else if (!e.playable)
        counterFlag = false;
    else
    {
        if (counterFlag && e.strongContact)
            counterFlag = false;
        else if (counterFlag && freePoints.count == 0 && !adjacent && e.twoLiberty == 0 && e.ataris == 1)
        {
            PlaySolverStoneEither(true, a, l.x, l.y, position);
            int here = position.chainOf[SolverCell(l.x, l.y)];
            if (here != 0 && position.chainLiberties[here] > 1)
                counterFlag = false;
            UndoSolverMove(position);
        }
        if (counterFlag)
        {
            bool stays;
            if (e.twoLiberty != 0)
                stays = e.ataris == 0 &&
                        ((freePoints.count == 1 && !adjacent && TouchesChain(position, freePoints[1], e.twoLiberty)) ||
                         (freePoints.count == 0 && (!adjacent || TouchesChain(position, m, e.twoLiberty))));
            else
                stays = (freePoints.count == 1 && !adjacent && e.ataris == 0) ||
                        (freePoints.count == 0 && (e.ataris == 0 || (e.ataris == 1 && !adjacent)));
            if (!stays)
                counterFlag = false;
            else
            {
                if (TouchesChain(position, l, ctx.target))
                    ++contactTotal;
                if (e.twoLiberty != 0)
                    contactTotal += CountContactStones(e.twoLiberty, ctx.target, position);
                if (contactTotal >= 3)
                    e.playable = false;
            }
        }
        // The counter point is settled only for a liberty the defender can play.
        if (e.twoLiberty != 0 && freePoints.count >= 2 && !TouchesChain(position, m, e.twoLiberty))
            for (int i = 1; i <= freePoints.count; ++i)
                if (TouchesChain(position, freePoints[i], e.twoLiberty))
                {
                    e.twoLiberty = 0;
                    break;
                }
        if (e.twoLiberty != 0 && !IsSolverPass(e.counter))
        {
            int total = 0;
            int best = 1;
            int kc = SolverCell(e.counter.x, e.counter.y);
            for (int dn : {-kSolverWidth, -1, kSolverWidth, 1})
            {
                int n = kc + dn;
                int v = position.cells[n];
                int id = position.chainOf[n];
                if (v == kSolverEmpty)
                    ++total;
                else if (v == a && (id == e.twoLiberty || position.chainLiberties[id] == 1))
                    ++total;
                else if (v == d && id != ctx.target)
                    best = std::max(best, static_cast<int>(position.chainLiberties[id]));
            }
            if (total + best > 5)
                e.value += 4;
        }
        if (!counterFlag)
            e.counter = SolverPass();
        else if (e.twoLiberty == 0)
        {
            if (freePoints.count == 1)
                e.counter = freePoints[1];
            else if (adjacent)
                e.counter = m;
        }
    }

    for (int i = 1; i <= chains.count; ++i)
    {
        if (freePoints.count >= 3 || e.value >= 3)
            break;
        int h = chains.ids[i];
        int libs = position.chainLiberties[h];
        if (libs >= 5)
            e.value += libs - 1;
        else if (libs >= 2)
        {
            SolverLibertyList hl;
            SolverPoint origin = position.chainOrigin[h];
            ChainLibertiesUpTo(libs, origin.x, origin.y, position, hl);
            for (int j = 1; j <= hl.count && freePoints.count < 3; ++j)
            {
                SolverPoint q = hl.points[j];
                if (!SamePoint(q, l) && !SamePoint(q, m) && !ListContainsPoint(freePoints, q))
                    AppendPoint(freePoints, q);
            }
        }
    }
    e.value += freePoints.count;
    return e;
}

// The defender's answers along a line: at most four points where an attacker chain can be
// taken, plus the other liberty of the current try. The set is handed down the line and kept
// up to date move by move; only the start of the reading looks around the whole target.
void AddCounterPoint(CounterSet& set, SolverPoint p)
{
    if (!IsSolverPass(p) && set.count < set.kCapacity && !ListContainsPoint(set, p))
        AppendPoint(set, p);
}

// Keeps the set's order, so that the replies are still taken from the latest point back.
void DropCounterPoint(CounterSet& set, int index)
{
    for (int i = index; i < set.count; ++i)
        set[i] = set[i + 1];
    --set.count;
}

bool NextToChainInAtari(const SolverPosition& position, SolverPoint p, int colour)
{
    const int cell = SolverCell(p.x, p.y);
    for (int dn : {-1, -kSolverWidth, 1, kSolverWidth})
        if (position.cells[cell + dn] == colour && position.chainLiberties[position.chainOf[cell + dn]] == 1)
            return true;
    return false;
}

// After the attacker's try: the points taken by stones are no counter-captures any more, nor
// are points whose attacker chain has gained liberties; a try that leaves its own chain in atari
// can be taken, and the try's other liberty is always an answer.
void RefreshCounterSet(CounterSet& set, const SolverPosition& position, int attacker, SolverPoint move,
                       SolverPoint other)
{
    for (int i = set.count; i >= 1; --i)
    {
        const SolverPoint p = set[i];
        if (position.cells[SolverCell(p.x, p.y)] != kSolverEmpty || !NextToChainInAtari(position, p, attacker))
            DropCounterPoint(set, i);
    }
    const int tryChain = position.chainOf[SolverCell(move.x, move.y)];
    if (tryChain != 0 && position.chainLiberties[tryChain] == 1)
    {
        SolverLibertyList lib;
        ChainLibertiesUpTo(1, move.x, move.y, position, lib);
        if (lib.count > 0 && !SamePoint(lib.points[1], other))
            AddCounterPoint(set, lib.points[1]);
    }
    // The plain extension must stay among the answers even when four captures fill the set.
    if (!IsSolverPass(other) && set.count == set.kCapacity && !ListContainsPoint(set, other))
        DropCounterPoint(set, 1);
    AddCounterPoint(set, other);
}

// Adds the liberties of the attacker chains in atari next to p, as far as the set has room.
void CollectNearLiberties(const SolverPosition& position, SolverPoint p, int attacker, CounterSet& set)
{
    SolverMoveList near;
    ListAtariLiberties(position, p.x, p.y, near, attacker);
    for (int i = 1; i <= near.count; ++i)
        if (!SamePoint(near[i], p) && position.cells[SolverCell(near[i].x, near[i].y)] == kSolverEmpty)
            AddCounterPoint(set, near[i]);
}

bool ReadCaptureNode(SolverPosition& position, int depth, int level, CaptureContext& ctx, bool forced,
                     const CounterSet& counters);

// The attacker plays try and the defender answers; true when every answer fails.
bool PlayCaptureStep(SolverPosition& position, int depth, int level, CaptureContext& ctx, SolverPoint move,
                     SolverPoint other, CounterSet counters)
{
    const int a = ctx.attacker;
    const int d = ctx.defender;
    char reason;
    if (!IsLegalSolverMoveWithKo(a, move.x, move.y, position, reason))
        return false;
    if (depth == 0 && ctx.moves.count < ctx.moves.kCapacity)
        AppendPoint(ctx.moves, move);
    ++ctx.nodes;
    PlaySolverStoneLoggedCounted(a, move.x, move.y, position);
    SetLineAt(ctx.current, depth + 1, move);
    for (int i = counters.count; i >= 1; --i)
        if (SamePoint(counters[i], move))
            DropCounterPoint(counters, i);

    bool captured = false;
    bool decided = false;
    if (position.chainStones[ctx.target] == 0)
    {
        captured = true;
        decided = true;
        KeepLine(ctx, true, depth + 1);
    }

    if (!decided)
    {
        // A position met again in the same line: the side that gained ko recaptures wins it.
        int slot = (depth / 2) % kHistorySlots;
        int stones = position.chainStones[ctx.target];
        int back = std::min(depth / 2, kHistorySlots - 1);
        for (int i = 1; i <= back; ++i)
        {
            const HistorySlot& h = ctx.history[(slot - i + kHistorySlots) % kHistorySlots];
            if (h.stones != stones)
                break;
            if (h.key == position.hashKey)
            {
                captured = position.koBalance * a < h.koBalance * a;
                decided = true;
                KeepLine(ctx, captured, captured ? depth : depth - 1);
                break;
            }
        }
        if (!decided)
            ctx.history[slot] = HistorySlot{position.hashKey, stones, position.koBalance};
    }

    if (!decided)
    {
        RefreshCounterSet(counters, position, a, move, other);
        const CounterSet& replies = counters;

        int playable = 0;
        for (int i = 1; i <= replies.count; ++i)
            if (IsLegalSolverMoveWithKo(d, replies[i].x, replies[i].y, position, reason))
                ++playable;

        captured = true;
        for (int i = replies.count; i >= 1 && captured; --i)
        {
            SolverPoint r = replies[i];
            if (!IsLegalSolverMoveWithKo(d, r.x, r.y, position, reason))
                continue;
            // The reply may bring attacker chains next to it into reach, before it is played
            // and through the liberties it takes.
            CounterSet next = counters;
            CollectNearLiberties(position, r, a, next);
            ++ctx.nodes;
            SolverMoveEffects effects;
            PlaySolverStoneLogged(d, r.x, r.y, position, ctx.target, effects);
            SetLineAt(ctx.current, depth + 2, r);
            CollectNearLiberties(position, r, a, next);
            bool replyCaptured;
            if (playable == 1)
                replyCaptured = ReadCaptureNode(position, depth + 2, level, ctx, true, next);
            else if (level + 1 >= ctx.nestingLimit)
            {
                replyCaptured = false;
                if (ctx.trace)
                    std::printf("low memory\n");
            }
            else
            {
                replyCaptured = ReadCaptureNode(position, depth + 2, level + 1, ctx, false, next);
                if (ctx.trace)
                    std::printf("%d. Rekursion ", level + 1);
            }
            UndoSolverMove(position);
            if (!replyCaptured)
                captured = false;
        }
    }

    UndoSolverMove(position);
    if (depth == 0 && !captured)
        ctx.moves.Clear();
    return captured;
}

bool ReadCaptureNode(SolverPosition& position, int depth, int level, CaptureContext& ctx, bool forced,
                     const CounterSet& counters)
{
    ctx.deepest = std::max(ctx.deepest, level + 1);
    const int t = ctx.target;
    if (position.chainStones[t] == 0 || position.chainLiberties[t] < 2)
    {
        KeepLine(ctx, true, depth);
        return true;
    }
    if (position.chainLiberties[t] >= 3)
    {
        KeepLine(ctx, false, depth);
        return false;
    }

    SolverLibertyList libs;
    SolverPoint origin = position.chainOrigin[t];
    ChainLibertiesUpTo(2, origin.x, origin.y, position, libs);
    if (libs.count < 2)
        return libs.count < 2;
    SolverPoint pa = libs.points[1];
    SolverPoint pb = libs.points[2];
    EscapeValue ea = EvaluateEscape(pa, pb, ctx, position);
    EscapeValue eb = EvaluateEscape(pb, pa, ctx, position);

    if (!ea.playable && !IsSolverPass(ea.counter) && eb.ataris != 0 && ea.value >= 3)
        ea.value = 2;
    else if (!eb.playable && !IsSolverPass(eb.counter) && ea.ataris != 0 && eb.value >= 3)
        eb.value = 2;

    int nodeValue = ((ea.playable && eb.value < 3) || (eb.playable && ea.value < 3)) ? std::min(ea.value, eb.value) : 3;
    if (nodeValue >= 3)
    {
        KeepLine(ctx, false, depth);
        return false;
    }
    if (depth + 1 >= ctx.depthLimit)
        return ctx.depthLimit % 2 == 0;

    // A capture is immediate only while no attacker chain next to the target is in atari:
    // taking it would give the target liberties back, so such a node is read out instead.
    SolverMoveList counterCaptures;
    if (!forced)
        CaptureMovesAround(t, position, ctx.defender, counterCaptures);
    if (!forced && counterCaptures.count == 0)
    {
        SolverPoint capture = SolverPass();
        if (eb.value <= 1 && ea.playable && IsSolverPass(ea.counter))
            capture = pa;
        else if (ea.value <= 1 && eb.playable && IsSolverPass(eb.counter))
            capture = pb;
        if (!IsSolverPass(capture) && !(depth == 0 && ctx.stopEarly))
        {
            if (depth == 0)
            {
                ctx.moves.Clear();
                AppendPoint(ctx.moves, capture);
            }
            SetLineAt(ctx.current, depth + 1, capture);
            KeepLine(ctx, true, depth + 1);
            return true;
        }
    }

    if (position.koActive && position.koBalance * ctx.attacker <= 0)
    {
        if (position.koX == pa.x && position.koY == pa.y)
            ea.playable = false;
        else if (position.koX == pb.x && position.koY == pb.y)
            eb.playable = false;
    }

    bool tryA = false, tryB = false, bFirst = false;
    if (ea.playable && (ea.value >= 3 || !eb.playable))
        tryA = true;
    else if (eb.playable && (eb.value >= 3 || !ea.playable))
        tryB = true;
    else
    {
        tryA = tryB = true;
        if (!IsSolverPass(ea.counter) && IsSolverPass(eb.counter))
            bFirst = true;
        else if (IsSolverPass(ea.counter) && !IsSolverPass(eb.counter))
            bFirst = false;
        else if (ea.value != eb.value)
            bFirst = ea.value < eb.value;
        else if ((ea.twoLiberty != 0) != (eb.twoLiberty != 0))
            bFirst = eb.twoLiberty != 0;
        else if (ea.strongContact != eb.strongContact)
            bFirst = eb.strongContact;
        else
            bFirst = ea.contacts <= eb.contacts;
    }

    SolverPoint order[2] = {bFirst ? pb : pa, bFirst ? pa : pb};
    bool use[2] = {bFirst ? tryB : tryA, bFirst ? tryA : tryB};
    for (int i = 0; i < 2; ++i)
    {
        if (!use[i])
            continue;
        if (PlayCaptureStep(position, depth, level, ctx, order[i], order[1 - i], counters))
            return true;
    }
    return false;
}

} // namespace

bool ReadCapture(int target, SolverPosition& position, SolverMoveList& moves, Line* line, int depthLimit,
                 int nestingLimit, int& lineLength, int& escapeLength, int& status, bool stopEarly, bool giveKo,
                 bool trace)
{
    lineLength = 0;
    escapeLength = 0;
    status = 0;
    if (target <= 0 || target > kSolverMaxChainId || position.chainStones[target] == 0)
    {
        moves.Clear();
        return false;
    }
    int libs = position.chainLiberties[target];
    if (libs > 2)
    {
        moves.Clear();
        return false;
    }
    if (libs < 2)
        return true;

    const int defender = position.cells[SolverCell(position.chainOrigin[target].x, position.chainOrigin[target].y)];
    auto copy = std::make_unique<SolverPosition>(position);
    copy->undoStack = nullptr;
    copy->koBalance = static_cast<int8_t>(5 * (giveKo ? defender : -defender));

    CaptureContext ctx(moves);
    ctx.target = target;
    ctx.defender = defender;
    ctx.attacker = -defender;
    ctx.depthLimit = depthLimit;
    ctx.nestingLimit = nestingLimit;
    ctx.stopEarly = stopEarly;
    ctx.trace = trace;
    ctx.record = line != nullptr;
    moves.Clear();

    // The reading starts from the points where the defender can already take an attacker
    // chain next to the target.
    CounterSet counters;
    SolverMoveList around;
    CaptureMovesAround(target, *copy, defender, around);
    for (int i = 1; i <= around.count; ++i)
        AddCounterPoint(counters, around[i]);

    bool captured = ReadCaptureNode(*copy, 0, 0, ctx, false, counters);
    DropSolverUndoFrames(*copy, nullptr);
    status = ctx.deepest;

    if (captured && giveKo && position.chainStones[target] == 1 && moves.count > 0)
    {
        // Taking a lone stone is no capture when the defender can take back at once in a ko.
        SolverPoint first = moves[1];
        bool koBefore = position.koActive != 0;
        char reason;
        if (IsLegalSolverMoveWithKo(-defender, first.x, first.y, position, reason))
        {
            PlaySolverStoneLoggedCounted(-defender, first.x, first.y, position);
            int here = position.chainOf[SolverCell(first.x, first.y)];
            if (!koBefore && here != 0 && position.chainStones[here] == 1 && position.chainLiberties[here] == 1)
                captured = false;
            UndoSolverMove(position);
        }
    }

    if (!captured)
        moves.Clear();
    if (line != nullptr)
    {
        const Line& chosen = captured ? ctx.bestCapture : ctx.bestEscape;
        line->count = chosen.count;
        for (int i = 1; i <= chosen.count; ++i)
            (*line)[i] = chosen[i];
        lineLength = captured ? ctx.bestCapture.count : ctx.bestEscape.count;
    }
    escapeLength = ctx.bestEscape.count;
    return captured;
}
