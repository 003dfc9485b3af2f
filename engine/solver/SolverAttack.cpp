// Attack tests: the capturing moves against a set of chains, and the single-stone liberty
// estimates they are built on.
#include "engine/solver/SolverAttack.h"

#include "engine/solver/SolverChains.h"
#include "engine/solver/SolverPlay.h"
#include "engine/solver/SolverWalks.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>

namespace {

// Both lists are 1-based. Ten is also the number of points a SolverMoveList holds, so every append
// in this file is guarded against it or goes through a helper that is.
constexpr int kMaxMoves = 10;
constexpr int kMaxRecords = 10;
// FindCaptureMoves raises its own copy of the counter before using it, so a call started with 0
// works at 1 and each nested follow-up call works one higher. The call that works at 5 still lists
// direct captures but no longer reads the defender's replies.
constexpr int kDeepestCall = 5;

// The stored ko coordinates mean something only while koActive is set, so the flag is tested
// first.
inline bool IsKoPoint(const SolverPosition& position, SolverPoint p)
{
    return position.koActive && position.koX == p.x && position.koY == p.y;
}

// Appends to a list of at most 10; a further point overwrites the tenth.
void AppendOrOverwrite(SolverMoveList& list, SolverPoint p)
{
    if (list.count < list.kCapacity)
        AppendPoint(list, p);
    else
        list[list.kCapacity] = p;
}

// Looks the chain up through the point's cell, so it can be asked right after a play without
// knowing the new chain's id. An empty point or a border cell gives 0.
int LibertiesAt(const SolverPosition& position, SolverPoint p)
{
    int cell = SolverCell(p.x, p.y);
    int v = position.cells[cell];
    if (v != kSolverBlack && v != kSolverWhite)
        return 0;
    return position.chainLiberties[position.chainOf[cell]];
}

// The count stops at limit, so a result equal to limit means at least that many liberties. The
// points start at index 1.
SolverLibertyList LibertiesOf(const SolverPosition& position, SolverPoint p, int limit)
{
    SolverLibertyList libs;
    ChainLibertiesUpTo(limit, p.x, p.y, position, libs);
    return libs;
}

// One defender chain with exactly two liberties. The entries at index 0 and 1 of each array
// describe the same liberty, and the other one is reached as 1 - j. TestRecords fills the
// liberties, and TwoLibertyPass fills the neighbour lists just before reading.
struct TwoLibertyRecord
{
    int chain = 0;
    SolverPoint liberty[2];
    uint8_t empty[2] = {};
    SolverChainSet8 friends[2];  // the attacker's chains next to the liberty
    SolverChainSet8 enemies[2];  // the defender's chains next to it
    int estimate[2] = {};        // the defender's extension there after the attacker took the other
};

// A liberty found in two records. later and earlier are indices into the records array, which stay
// valid because TestRecords has finished moving records around before the first shared entry is
// made.
struct SharedRecord
{
    SolverPoint point;
    int later = 0;
    int earlier = 0;
};

// Everything one call of FindCaptureMoves keeps.
struct AttackCall
{
    AttackCall(const SolverChainSet<>& chains, SolverPosition& board, const uint8_t* status, SolverMoveList& list,
               SolverMoveList* liberties, bool all, bool several, bool ko, bool deeper, uint8_t counter)
        : set(chains), position(board), chainStatus(status), moves(list), libertyList(liberties), collectAll(all),
          severalStonesOnly(several), giveKo(ko), deep(deeper), depthCounter(counter)
    {
    }

    // The references bind to the caller's objects, so this state must not outlive the call that
    // builds it. Stones played while reading go onto the caller's own position and have to be
    // undone before the call returns.
    const SolverChainSet<>& set;
    SolverPosition& position;
    const uint8_t* chainStatus;
    SolverMoveList& moves;
    SolverMoveList* libertyList;
    bool collectAll;
    bool severalStonesOnly;
    bool giveKo;
    bool deep;
    uint8_t depthCounter;
    int defender = 0;
    int attacker = 0;
    // Starts as a copy of the border bits, so a border point is refused in the same way as a point
    // that is already listed.
    SolverBitBoard listed;
    // Liberties already read as an attacker move. It is filled and consulted only when there are
    // two or more records, since only then can two records share a liberty.
    SolverBitBoard tried;
    TwoLibertyRecord records[kMaxRecords + 1];
    int recordCount = 0;
    SharedRecord shared[kMaxRecords + 1];
    int sharedCount = 0;
    // Liberty counts before any exchange, indexed by position in the set and not by chain id.
    // DefenderReply measures the reply's liberties against them.
    uint8_t snapshot[kSolverChainSlots + 1] = {};
    bool done = false;  // the call ends: a move is listed without collect-all

    // Lists p unless it is listed already; true when it was appended.
    bool List(SolverPoint p)
    {
        if (TestSolverBit(p.x, p.y, listed) || moves.count >= kMaxMoves)
            return false;
        AppendPoint(moves, p);
        SetSolverBit(p.x, p.y, listed, true);
        return true;
    }
};

// With ten records present, a further chain replaces the tenth, so the index never passes the end
// of the array.
void AddRecord(AttackCall& call, int chain)
{
    int i = call.recordCount < kMaxRecords ? ++call.recordCount : kMaxRecords;
    call.records[i] = TwoLibertyRecord{};
    call.records[i].chain = chain;
}

void AddShared(AttackCall& call, SolverPoint p, int later, int earlier)
{
    int i = call.sharedCount < kMaxRecords ? ++call.sharedCount : kMaxRecords;
    call.shared[i] = SharedRecord{p, later, earlier};
}

// False when (x, y) holds a defender chain of the set other than the record's that is strong
// enough to help it: three liberties, or two and part of the core.
bool NeighbourSupportTest(const AttackCall& call, int chain, int x, int y)
{
    // An empty point, an attacker stone, a border cell and the record's own chain all count as no
    // support, so only another defender chain can make this return false.
    int cell = SolverCell(x, y);
    if (call.position.cells[cell] != call.defender)
        return true;
    int k = call.position.chainOf[cell];
    if (k == chain)
        return true;
    int libs = call.position.chainLiberties[k];
    if ((libs == 3 || (libs == 2 && call.chainStatus[k] <= 10)) && ByteSetContains(call.set, k))
        return false;
    return true;
}

// The atari pass's look at the last liberty p of chain g; true when the caller lists p.
bool ExamineAtariLiberty(AttackCall& call, int g, SolverPoint p)
{
    SolverPosition& position = call.position;
    const int a = call.attacker;
    uint8_t e;
    SolverChainSet8 friends, enemies;
    CollectNeighbourChains(a, p, position, e, friends, enemies);
    SolverMoveEstimate est = AnalyseMoveLiberties(p.x, p.y, a, position, e, friends, enemies);
    int l = est.liberties;
    if (l >= 3 || (l == 2 && !call.giveKo))
        return true;
    // Only giveKo calls get here, because two liberties are enough otherwise. The estimate is
    // checked by really playing the stone, and every path below has to take it back before
    // returning.
    if (l == 2)
    {
        PlaySolverStoneEither(true, a, p.x, p.y, position);
        int c = position.chainOf[SolverCell(p.x, p.y)];
        int libs = c != 0 ? position.chainLiberties[c] : 0;
        bool list = true;
        if (libs < 3 && SolverSymClass[SolverCell(p.x, p.y)] < SolverOrbitRowStart[2])
        {
            SolverChainSet<> single;
            AddToByteSet(single, c, kSolverProblemSetCapacity);
            SolverMoveList scratch;
            // Asks whether the chain just played can itself be captured; if it can, p is not
            // listed. The nested call gets severalStonesOnly and giveKo as false, so its atari
            // pass lists last liberties without examining them again.
            FindCaptureMoves(single, position, call.chainStatus, scratch, nullptr, !call.collectAll, false, false,
                             call.deep, call.depthCounter);
            if (scratch.count > 0)
                list = false;
            else if (call.libertyList != nullptr)
                RemoveFirstPoint(*call.libertyList, position.chainOrigin[g]);
        }
        else if (libs == 2 && SolverSymClass[SolverCell(p.x, p.y)] >= SolverOrbitRowStart[2])
        {
            SolverLibertyList cl = LibertiesOf(position, p, 2);
            UndoSolverMove(position);
            if (call.libertyList != nullptr && cl.count > 0)
            {
                // The liberties were gathered with the stone on the board, where captured stones
                // had already left. After the undo such a point may hold a stone again, so the
                // first liberty is preferred only if it is empty now, with the second as the
                // fallback.
                SolverPoint chosen = cl.points[cl.count >= 2 ? 2 : 1];
                if (position.cells[SolverCell(cl.points[1].x, cl.points[1].y)] == kSolverEmpty)
                    chosen = cl.points[1];
                AppendOrOverwrite(*call.libertyList, chosen);
            }
            return true;
        }
        UndoSolverMove(position);
        return list;
    }
    // The move has fewer than two liberties here. Under giveKo that rules it out. Otherwise g is a
    // lone stone in a severalStonesOnly call, and the tests below look for a second reason to take
    // it.
    if (call.giveKo)
        return false;
    // Taking the lone stone is worth listing when p also presses another defender chain that has
    // fewer than three liberties.
    for (int i = 1; i <= enemies.count; ++i)
        if (enemies.ids[i] != g && position.chainLiberties[enemies.ids[i]] < 3)
            return true;
    // g is one stone, so the neighbours of its origin are all the neighbours it has. Two or more
    // attacker chains there mean that the stone stands between them.
    SolverPoint stone = position.chainOrigin[g];
    uint8_t ge;
    SolverChainSet8 gf, gEnemies;
    CollectNeighbourChains(a, stone, position, ge, gf, gEnemies);
    return gf.count >= 2;
}

// Sorts the set by liberties. Chains with one liberty are settled here, chains with two become
// records for TwoLibertyPass, and chains with three or more get no record of their own.
void AtariPass(AttackCall& call)
{
    SolverPosition& position = call.position;
    for (int i = 1; i <= call.set.count && call.moves.count < kMaxMoves && !call.done; ++i)
    {
        int g = call.set.ids[i];
        if (position.chainStones[g] == 0)
            continue;
        int libs = position.chainLiberties[g];
        if (libs == 2)
        {
            AddRecord(call, g);
            continue;
        }
        if (libs != 1)
            continue;
        SolverPoint origin = position.chainOrigin[g];
        bool single = position.chainStones[g] == 1;
        if (call.giveKo && single)
        {
            uint8_t e;
            SolverChainSet8 friends, enemies;
            CollectNeighbourChains(call.defender, origin, position, e, friends, enemies);
            if (enemies.count == 1)
                continue;
        }
        SolverLibertyList lib = LibertiesOf(position, origin, 1);
        if (lib.count == 0)
            continue;
        SolverPoint p = lib.points[1];
        // koBalance times a colour is positive when the balance is on that colour's side. With
        // balance 1 and a white attacker the product is -1, so the ko point is skipped; balance 0
        // skips it too. With giveKo it is skipped whatever the balance.
        if (IsKoPoint(position, p) && (position.koBalance * call.attacker <= 0 || call.giveKo))
            continue;
        bool examine = call.giveKo || (call.severalStonesOnly && single);
        if (examine && !ExamineAtariLiberty(call, g, p))
            continue;
        if (call.List(p) && !call.collectAll)
            call.done = true;
    }
}

// Drops core records whose liberties touch no strong chain of the set: the reading would not
// find anything there that the core cannot answer.
void TestRecords(AttackCall& call)
{
    constexpr int kAround[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    // A dropped record is overwritten by the last one, so i stays put and the record moved in is
    // tested next. The liberties are stored for every record, kept or not, because the later
    // passes read them from here.
    for (int i = 1; i <= call.recordCount;)
    {
        TwoLibertyRecord& r = call.records[i];
        SolverLibertyList libs = LibertiesOf(call.position, call.position.chainOrigin[r.chain], 2);
        r.liberty[0] = libs.count >= 1 ? libs.points[1] : SolverPass();
        r.liberty[1] = libs.count >= 2 ? libs.points[2] : SolverPass();
        if (call.chainStatus[r.chain] == 10)
        {
            bool fails = false;
            for (int j = 0; j < 2 && !fails; ++j)
                for (const auto& d : kAround)
                    if (!NeighbourSupportTest(call, r.chain, r.liberty[j].x + d[0], r.liberty[j].y + d[1]))
                    {
                        fails = true;
                        break;
                    }
            if (!fails)
            {
                call.records[i] = call.records[call.recordCount];
                --call.recordCount;
                continue;
            }
        }
        ++i;
    }
}

// The filtered follow-up set after the exchange: the chains of the set still short of liberties.
void FollowUpSet(const AttackCall& call, const SolverPoint origins[], int capturedByReply, SolverChainSet<>& x)
{
    const SolverPosition& position = call.position;
    SolverPoint pts[kSolverChainSlots + 1];
    int count = 0;
    for (int i = 1; i <= call.set.count; ++i)
    {
        x.ids[i] = call.set.ids[i];
        pts[i] = origins[i];
    }
    x.count = call.set.count;
    count = x.count;
    for (int i = 1; i <= count;)
    {
        int id = x.ids[i];
        SolverPoint o = pts[i];
        int cell = SolverCell(o.x, o.y);
        bool drop = false;
        if (position.cells[cell] == kSolverEmpty)
            drop = true;
        else
        {
            // The saved id no longer owns this cell, for instance because the reply joined two
            // chains of the set. The id is read again from the cell, and an entry that now repeats
            // another one is dropped, so a merged chain is followed once.
            if (position.chainStones[id] == 0 || position.chainOf[cell] != id)
            {
                id = position.chainOf[cell];
                for (int j = 1; j <= count; ++j)
                    if (j != i && x.ids[j] == id)
                        drop = true;
                x.ids[i] = static_cast<uint8_t>(id);
            }
            // Four or more liberties put a chain out of reach. Three are accepted only when the
            // reply captured exactly two stones: a chain with three liberties is dropped after a
            // reply that took nothing and kept after one that took two.
            int libs = position.chainLiberties[id];
            if (libs > 3 || (libs == 3 && capturedByReply != 2))
                drop = true;
        }
        if (drop)
        {
            x.ids[i] = x.ids[count];
            pts[i] = pts[count];
            --count;
            continue;
        }
        ++i;
    }
    x.count = static_cast<uint8_t>(count);
}

// Plays the defender's reply at p; 1 it stands, 0 try the next reply, -1 the attacker's try ends.
int DefenderReply(AttackCall& call, SolverPoint p, int& capturedStones, bool& tookAttackerStone, SolverPoint pj)
{
    SolverPosition& position = call.position;
    const int d = call.defender;
    char reason;
    if (!IsLegalSolverMoveWithKo(d, p.x, p.y, position, reason))
        return 0;
    int attackerChainBefore = position.chainOf[SolverCell(pj.x, pj.y)];
    capturedStones = PlaySolverStoneLoggedCounted(d, p.x, p.y, position);
    tookAttackerStone = attackerChainBefore != 0 && position.cells[SolverCell(pj.x, pj.y)] == kSolverEmpty;
    int libs = LibertiesAt(position, p);
    // A reply left with one liberty or none does not help the defender, so the caller may still
    // try another one.
    if (libs <= 1)
    {
        UndoSolverMove(position);
        return 0;
    }
    // Four liberties refute the attacker's move, so no other reply needs reading.
    if (libs >= 4)
    {
        UndoSolverMove(position);
        return -1;
    }
    // With two or three liberties the reply is read further only if some chain of the set had more
    // before the exchange. A reply with 2 liberties stands against a snapshot of 2 and 3, as 3 >
    // 2, but ends the try against 2 and 2.
    for (int i = 1; i <= call.set.count; ++i)
        if (call.snapshot[i] > libs)
            return 1;
    UndoSolverMove(position);
    return -1;
}

// One liberty Pj of record r (Q the other): does the attacker's move there capture?
void ReadRecordLiberty(AttackCall& call, TwoLibertyRecord& r, int j, int movesBefore, bool adjacent,
                       const SolverPoint origins[])
{
    SolverPosition& position = call.position;
    const int a = call.attacker;
    const int d = call.defender;
    SolverPoint pj = r.liberty[j];
    SolverPoint q = r.liberty[1 - j];
    if (IsSolverPass(pj) || IsSolverPass(q))
        return;

    if (call.recordCount >= 2)
    {
        if (TestSolverBit(pj.x, pj.y, call.tried))
            return;
        SetSolverBit(pj.x, pj.y, call.tried, true);
    }
    SolverMoveEstimate est = AnalyseMoveLiberties(pj.x, pj.y, a, position, r.empty[j], r.friends[j], r.enemies[j]);
    int l = est.liberties;
    // pj was listed by the atari pass, so the other liberty is added as an alternative. Only the
    // first movesBefore entries count, because TwoLibertyPass may have listed pj itself as a
    // shared liberty. The test below then returns without reading pj again.
    if (call.collectAll && TestSolverBit(pj.x, pj.y, call.listed) && !TestSolverBit(q.x, q.y, call.listed))
    {
        bool before = false;
        for (int i = 1; i <= movesBefore && i <= call.moves.count; ++i)
            if (SamePoint(call.moves[i], pj))
                before = true;
        if (before && call.moves.count < kMaxMoves)
        {
            AppendPoint(call.moves, q);
            SetSolverBit(q.x, q.y, call.listed, true);
        }
    }
    // A forbidden ko capture is treated as a move without liberties. Unlike in the atari pass, an
    // even balance rules it out only under giveKo.
    if (IsKoPoint(position, pj) &&
        (position.koBalance * a < 0 || (position.koBalance == 0 && call.giveKo)))
        l = 0;
    if (TestSolverBit(pj.x, pj.y, call.listed) || l == 0)
        return;
    if (call.giveKo && l == 1 && !(r.friends[j].count == 0 && est.captured == 1 && position.koBalance * a <= 0))
        return;
    char reason;
    if (!IsLegalSolverMoveWithKo(a, pj.x, pj.y, position, reason))
        return;

    PlaySolverStoneLoggedCounted(a, pj.x, pj.y, position);
    // Counts the stones of this try that are still on the board. Once pj is played every exit has
    // to go through finish, which takes back exactly that many; the reply is counted only when it
    // is left standing.
    int played = 1;
    auto finish = [&]()
    {
        while (played-- > 0)
            UndoSolverMove(position);
        if (!call.collectAll && call.moves.count > 0)
            call.done = true;
    };
    if (call.giveKo && position.koActive && position.koBalance * a <= 0)
        return finish();

    // The defender's extension at Q with what r kept from before the attacker's move.
    uint8_t eq = r.empty[1 - j];
    // The lists were collected before the attacker moved. If pj touches q, then q has lost one
    // empty neighbour and gained the attacker's new chain: 2 empty neighbours become 1.
    SolverChainSet8 qAttackers = r.friends[1 - j];
    if (adjacent)
    {
        eq = static_cast<uint8_t>(std::max(0, eq - 1));
        AddToChainSet8(qAttackers, position.chainOf[SolverCell(pj.x, pj.y)]);
    }
    // The lists were collected from the attacker's side, so they change places here: the
    // defender's chains are the friends of a defender move at q.
    SolverMoveEstimate eqEst = AnalyseMoveLiberties(q.x, q.y, d, position, eq, r.enemies[1 - j], qAttackers);
    int lq = eqEst.liberties;
    // Kept beyond this try, since FollowSharedLiberties uses it to judge the end of a chain of
    // shared liberties.
    r.estimate[1 - j] = lq;

    SolverCapturePoints cp;
    cp.point = SolverPass();
    if (!(lq < 2 && eqEst.ataris == 0))
        cp = CountCapturePoints(r.chain, position, d);
    int k = cp.count;

    int lPrime = -1;
    // Extending leaves the defender fewer than two liberties and no capture adds one, so the
    // attacker's move works without further reading.
    if (lq < 2 && k == 0)
    {
        if (!call.giveKo)
        {
            call.List(pj);
            return finish();
        }
        // Under giveKo the attacker's next move at q must also come out with at least three
        // liberties. A result of exactly 2 is remembered in lPrime and gives the defender one more
        // reply to try below.
        if (cp.noKo)
        {
            lPrime = AnalyseMoveLiberties(q.x, q.y, a, position, r.empty[1 - j], r.friends[1 - j], r.enemies[1 - j])
                         .liberties;
            if (lPrime >= 3)
            {
                call.List(pj);
                return finish();
            }
        }
    }

    // A capture worth two or more ends the try in the defender's favour, and so does the depth
    // limit: what is not read is not listed.
    if (!call.deep || call.depthCounter >= kDeepestCall || k >= 2 || (call.giveKo && cp.several))
        return finish();
    SolverChainSet<> x;
    // The chain itself is worth following if the extension gets two liberties, or if its liberties
    // plus the capture gain stay within 2, for example 1 + 1. Otherwise pj must have brought
    // another chain of the set down to two liberties.
    bool goOn = lq == 2 || (lq < 2 && position.chainLiberties[r.chain] + k <= 2);
    if (!goOn)
    {
        for (int dn : {-kSolverWidth, kSolverWidth, -1, 1})
        {
            int n = SolverCell(pj.x, pj.y) + dn;
            if (position.cells[n] == d && position.chainLiberties[position.chainOf[n]] == 2 &&
                ByteSetContains(call.set, position.chainOf[n]))
                AddToByteSet(x, position.chainOf[n], kSolverProblemSetCapacity);
        }
        if (x.count == 0)
            return finish();
    }

    // The replies are tried in a fixed order: capture next to the chain, capture the stone at pj,
    // play the liberty of an imagined stone at q, extend at q. A result of 0 moves on to the next,
    // 1 keeps the reply on the board, and -1 ends the try.
    int capturedStones = 0;
    bool tookStone = false;
    int reply = 0;
    bool skipSecond = false;
    if (!IsSolverPass(cp.point) && (k >= 1 || (k == 0 && !cp.noKo && !call.giveKo)) &&
        !(IsKoPoint(position, cp.point) && (call.giveKo || position.koBalance * d <= 0)))
    {
        reply = DefenderReply(call, cp.point, capturedStones, tookStone, pj);
        // If the failed reply had taken the stone at pj, it was played on that chain's last
        // liberty. The next reply would be the same move, so it is left out.
        if (reply == 0)
            skipSecond = tookStone;
    }
    if (reply == 0 && !skipSecond)
    {
        int ac = position.chainOf[SolverCell(pj.x, pj.y)];
        if (position.cells[SolverCell(pj.x, pj.y)] == a && position.chainLiberties[ac] == 1)
        {
            SolverLibertyList al = LibertiesOf(position, pj, 1);
            if (al.count > 0 && !IsKoPoint(position, al.points[1]))
                reply = DefenderReply(call, al.points[1], capturedStones, tookStone, pj);
        }
    }
    if (reply == 0 && lPrime == 2)
    {
        int qc = SolverCell(q.x, q.y);
        // The stone exists only in the cells, just long enough to find its first liberty. No chain
        // data is updated, so the cell has to be emptied again before any move is played.
        position.cells[qc] = static_cast<int16_t>(a);
        SolverLibertyList ql = LibertiesOf(position, q, 1);
        position.cells[qc] = kSolverEmpty;
        if (ql.count > 0)
        {
            SolverSelfAtari sa = CheckSelfAtari(d, ql.points[1].x, ql.points[1].y, position);
            char why;
            if ((sa.safe || sa.koShape) && IsLegalSolverMoveWithKo(d, ql.points[1].x, ql.points[1].y, position, why))
            {
                capturedStones = PlaySolverStoneLoggedCounted(d, ql.points[1].x, ql.points[1].y, position);
                reply = 1;
            }
        }
    }
    if (reply == 0 && !IsKoPoint(position, q))
    {
        if (position.cells[SolverCell(q.x, q.y)] == kSolverEmpty)
        {
            capturedStones = PlaySolverStoneLoggedCounted(d, q.x, q.y, position);
            int qChain = position.chainOf[SolverCell(q.x, q.y)];
            if (LibertiesAt(position, q) == 0)
            {
                UndoSolverMove(position);
                call.List(q);
            }
            else if (call.chainStatus[qChain] == 10 && x.count == 0)
                UndoSolverMove(position);
            else
                reply = 1;
        }
    }
    if (reply != 1)
        return finish();
    // From here two stones are on the board, and finish undoes both, the reply first.
    ++played;

    SolverChainSet<> follow;
    FollowUpSet(call, origins, capturedStones, follow);
    if (follow.count > 0)
    {
        SolverMoveList scratch;
        // The nested call works on the same position with both stones still played. Any capture it
        // finds proves pj. An empty follow-up set proves nothing, so pj is then left out.
        FindCaptureMoves(follow, position, call.chainStatus, scratch, nullptr, call.collectAll, call.severalStonesOnly,
                         call.giveKo, call.deep, call.depthCounter);
        if (scratch.count > 0 && call.moves.count < kMaxMoves && !TestSolverBit(pj.x, pj.y, call.listed))
        {
            AppendPoint(call.moves, pj);
            SetSolverBit(pj.x, pj.y, call.listed, true);
        }
    }
    finish();
}

void TwoLibertyPass(AttackCall& call, const SolverPoint origins[], int movesBefore)
{
    SolverPosition& position = call.position;
    // Each record is first compared with the earlier ones for shared liberties and then read. The
    // neighbour lists of both liberties must be in place before either is read, because reading
    // one uses the lists of the other.
    for (int ri = 1; ri <= call.recordCount && !call.done; ++ri)
    {
        TwoLibertyRecord& r = call.records[ri];
        r.estimate[0] = r.estimate[1] = 0;
        for (int j = 0; j < 2 && !call.done; ++j)
        {
            SolverPoint p = r.liberty[j];
            if (IsSolverPass(p))
                continue;
            int earlier = 0;
            for (int s = 1; s < ri && earlier == 0; ++s)
                if (SamePoint(call.records[s].liberty[0], p) || SamePoint(call.records[s].liberty[1], p))
                    earlier = s;
            if (earlier != 0)
            {
                // One move here puts two chains in atari, so it is listed without reading the
                // replies as long as the attacker's stone passes the self-atari test. The shared
                // entry is stored even when the move fails that test.
                SolverSelfAtari sa = CheckSelfAtari(call.attacker, p.x, p.y, position);
                if ((sa.safe || sa.koShape) && call.List(p) && !call.collectAll)
                    call.done = true;
                AddShared(call, p, ri, earlier);
            }
            else if (call.libertyList != nullptr)
                AppendOrOverwrite(*call.libertyList, p);
        }
        if (call.done)
            break;
        bool adjacent = std::abs(r.liberty[0].x - r.liberty[1].x) + std::abs(r.liberty[0].y - r.liberty[1].y) == 1;
        for (int j = 0; j < 2; ++j)
            CollectNeighbourChains(call.attacker, r.liberty[j], position, r.empty[j], r.friends[j], r.enemies[j]);
        for (int j = 0; j < 2 && !call.done; ++j)
            ReadRecordLiberty(call, r, j, movesBefore, adjacent, origins);
    }
}

// One walk of the shared-liberty pass (see FindCaptureMoves).
void FollowSharedLiberties(AttackCall& call, int start, SolverPoint x, int& s, int movesBefore)
{
    SolverPosition& position = call.position;
    const int d = call.defender;
    const int a = call.attacker;
    // Goes from record to record through shared liberties until the free end. With records {A,B},
    // {B,C}, {C,D} the shared entries are B and C. Starting at record 2 with x = B, the other
    // liberty C leads to record 3, whose other liberty D is shared by no later entry, so e becomes
    // D.
    int c = start;
    int o = 0;
    for (;;)
    {
        const TwoLibertyRecord& rc = call.records[c];
        int m = SamePoint(x, rc.liberty[0]) ? 0 : 1;
        o = 1 - m;
        SolverPoint op = rc.liberty[o];
        int found = 0;
        for (int i = s + 1; i <= call.sharedCount && found == 0; ++i)
            if (SamePoint(call.shared[i].point, op))
                found = i;
        if (found == 0)
            break;
        // The entry used is swapped to the front and s moves past it. Each step uses up one entry,
        // so the walk ends, and as s belongs to the caller its loop does not start again from
        // entries used here.
        ++s;
        std::swap(call.shared[found], call.shared[s]);
        x = op;
        c = call.shared[s].later != c ? call.shared[s].later : call.shared[s].earlier;
    }
    const TwoLibertyRecord& rc = call.records[c];
    SolverPoint e = rc.liberty[o];
    if (IsSolverPass(e) || rc.estimate[o] >= 4 || rc.enemies[o].count == 0)
        return;
    // Upper estimate of the defender's liberties after a move at e: its empty neighbours plus what
    // each adjoining defender chain has left. With 1 empty neighbour and chains of 2 and 3
    // liberties this is 1 + 1 + 2 = 4.
    int sum = rc.empty[o];
    int remembered = 0;
    for (int i = 1; i <= rc.enemies[o].count; ++i)
    {
        int libs = position.chainLiberties[rc.enemies[o].ids[i]];
        sum += libs - 1;
        // A chain with more than three liberties clears the remembered one, and the test after the
        // loop then gives up. Without it the last chain with exactly three liberties is the
        // target.
        if (libs > 3)
        {
            remembered = 0;
            break;
        }
        if (libs == 3)
            remembered = rc.enemies[o].ids[i];
    }
    if (remembered == 0 || sum < 3)
        return;
    // Shared liberties are counted twice in the sum, so above 3 the move is played to get the true
    // number. Only exactly three liberties let the walk go on.
    if (sum > 3)
    {
        char reason;
        if (!IsLegalSolverMove(d, e.x, e.y, position, reason))
            return;
        PlaySolverStoneLoggedCounted(d, e.x, e.y, position);
        int libs = LibertiesAt(position, e);
        UndoSolverMove(position);
        if (libs != 3)
            return;
    }
    SolverLibertyList zl = LibertiesOf(position, position.chainOrigin[remembered], 3);
    if (zl.count < 3)
        return;
    // Leaves the two liberties other than e in the first two places. If e is the third, nothing
    // has to move.
    if (SamePoint(zl.points[1], e))
        zl.points[1] = zl.points[3];
    else if (SamePoint(zl.points[2], e))
        zl.points[2] = zl.points[3];
    SolverPoint z[2] = {zl.points[1], zl.points[2]};
    SolverMoveEstimate li[2], lp[2];
    for (int i = 0; i < 2; ++i)
    {
        uint8_t em;
        SolverChainSet8 friends, enemies;
        CollectNeighbourChains(d, z[i], position, em, friends, enemies);
        // One neighbour collection serves both colours: the second estimate passes the two lists
        // in exchanged order.
        li[i] = AnalyseMoveLiberties(z[i].x, z[i].y, d, position, em, friends, enemies);
        lp[i] = AnalyseMoveLiberties(z[i].x, z[i].y, a, position, em, enemies, friends);
        if (li[i].liberties >= 4 && lp[i].liberties < 2)
            return;
    }
    // A point that belongs to no record gives 0, which passes the limit of 5 below.
    auto estimateAt = [&](SolverPoint p)
    {
        for (int i = 1; i <= call.recordCount; ++i)
            for (int j = 0; j < 2; ++j)
                if (SamePoint(call.records[i].liberty[j], p))
                    return call.records[i].estimate[j];
        return 0;
    };
    for (int i = 0; i < 2; ++i)
        if (call.moves.count < kMaxMoves && lp[i].liberties >= 1 && (lp[i].liberties >= 2 || li[i].captured < 3) &&
            estimateAt(z[1 - i]) < 5)
            AppendPoint(call.moves, z[i]);
    // e is added only as a companion to a move listed by this walk, and it comes after that move
    // in the list.
    if (call.moves.count > movesBefore && call.moves.count < kMaxMoves)
        AppendPoint(call.moves, e);
}

} // namespace

// Estimates the liberties of a stone of colour c at (x, y), mostly without playing it: the larger
// of the empty neighbours and each friend's liberties less one, plus one for each enemy chain in
// atari. With e = 1, a friend with 3 liberties and one enemy chain in atari this is max(1, 2) + 1
// = 3. friends and enemies are seen from c.
SolverMoveEstimate AnalyseMoveLiberties(int x, int y, int c, SolverPosition& position, int e,
                                        const SolverChainSet8& friends, const SolverChainSet8& enemies)
{
    SolverMoveEstimate r;
    r.liberties = e;
    r.libertyPoint = SolverPass();
    for (int i = 1; i <= friends.count; ++i)
        r.liberties = std::max(r.liberties, position.chainLiberties[friends.ids[i]] - 1);
    for (int i = 1; i <= enemies.count; ++i)
        if (position.chainLiberties[enemies.ids[i]] == 1)
        {
            ++r.ataris;
            r.captured += position.chainStones[enemies.ids[i]];
        }
    const int cell = SolverCell(x, y);
    // For a point that is occupied or off the board the plain maximum is returned, without the
    // liberties gained by capturing.
    if (!IsOnSolverBoard(x, y) || position.cells[cell] != kSolverEmpty)
        return r;
    // Here the maximum can be too low, because liberties of different sources may add up: two
    // friends with 2 liberties each give 1, though the joined chain may have 2. The stone is set
    // in the cells only, counted up to 2, and removed again.
    if (r.liberties == 1 && r.ataris == 0 && (friends.count >= 2 || (friends.count == 1 && e >= 1)))
    {
        position.cells[cell] = static_cast<int16_t>(c);
        SolverLibertyList libs = LibertiesOf(position, MakeSolverPoint(x, y), 2);
        position.cells[cell] = kSolverEmpty;
        r.liberties = libs.count;
        if (libs.count > 0)
            r.libertyPoint = libs.points[1];
    }
    else if (r.liberties == 0 && r.captured >= 3 && r.ataris == 1)
    {
        r.ataris = 0;
        // Counts neighbouring cells instead of chains, since a captured chain of three or more
        // stones can touch the point on two sides. Such a chain then gives 2 liberties and not 1.
        for (int dn : {1, -1, kSolverWidth, -kSolverWidth})
        {
            int n = cell + dn;
            int v = position.cells[n];
            if ((v == kSolverBlack || v == kSolverWhite) && position.chainLiberties[position.chainOf[n]] == 1)
            {
                ++r.ataris;
                r.libertyPoint = SolverPointOfCell(n);
            }
        }
        if (r.ataris == 1 && friends.count > 0)
        {
            PlaySolverStoneLoggedCounted(c, x, y, position);
            r.ataris = LibertiesAt(position, MakeSolverPoint(x, y));
            UndoSolverMove(position);
        }
    }
    r.liberties += r.ataris;
    if (r.liberties == 1 && IsSolverPass(r.libertyPoint))
    {
        // When the one liberty is not an empty neighbour, the joined chain has to be walked to
        // find it. Captured stones are still in the cells during that walk, so after a capture the
        // point may remain the pass point.
        if (e != 1)
        {
            position.cells[cell] = static_cast<int16_t>(c);
            SolverLibertyList libs = LibertiesOf(position, MakeSolverPoint(x, y), 1);
            position.cells[cell] = kSolverEmpty;
            if (libs.count > 0)
                r.libertyPoint = libs.points[1];
        }
        else
            r.libertyPoint = FirstEmptyNeighbour(position, MakeSolverPoint(x, y));
    }
    return r;
}

SolverMoveEstimate AnalyseMoveLibertiesAt(int x, int y, int colour, SolverPosition& position)
{
    uint8_t e;
    SolverChainSet8 friends, enemies;
    CollectNeighbourChains(colour, MakeSolverPoint(x, y), position, e, friends, enemies);
    return AnalyseMoveLiberties(x, y, colour, position, e, friends, enemies);
}

// Looks one enemy answer ahead. Two liberties set safe at once, and none leave every flag clear.
// With exactly one, the result depends on what was captured and on how the enemy would fare on
// that last liberty.
SolverSelfAtari CheckSelfAtari(int c, int x, int y, SolverPosition& position)
{
    SolverSelfAtari out;
    uint8_t e;
    SolverChainSet8 friends, enemies;
    CollectNeighbourChains(c, MakeSolverPoint(x, y), position, e, friends, enemies);
    SolverMoveEstimate est = AnalyseMoveLiberties(x, y, c, position, e, friends, enemies);
    out.captured = est.captured;
    if (est.liberties == 0)
        return out;
    if (est.liberties >= 2)
    {
        out.safe = true;
        return out;
    }
    if (est.captured >= 2)
        return out;
    if (est.captured == 1)
    {
        // A stone without friends that takes one stone and is left with one liberty has the shape
        // of a ko. With friends beside it, neither flag is set.
        out.koShape = friends.count == 0;
        return out;
    }
    SolverPoint q = est.libertyPoint;
    if (IsSolverPass(q))
        return out;
    uint8_t qe;
    SolverChainSet8 qf, qEnemies;
    CollectNeighbourChains(-c, q, position, qe, qf, qEnemies);
    // If the enemy's stone on the last liberty would have two liberties or take something already
    // in atari, the move fails. Otherwise the enemy would put itself in atari by answering there.
    SolverMoveEstimate opp = AnalyseMoveLiberties(q.x, q.y, -c, position, qe, qf, qEnemies);
    if (opp.liberties > 1 || opp.captured > 0)
        return out;
    bool koShape = qf.count == 0;
    if (friends.count == 0)
    {
        out.safe = true;
        out.answered = true;
        out.koShape = koShape;
        return out;
    }
    char reason;
    if (!IsLegalSolverMove(c, x, y, position, reason))
        return out;
    PlaySolverStoneLoggedCounted(c, x, y, position);
    // With friends the new stone changes their liberties, so the enemy's answer is estimated again
    // with the move on the board. It may now take at most one stone and must still be left with at
    // most one liberty.
    if (position.cells[SolverCell(q.x, q.y)] == kSolverEmpty)
    {
        SolverMoveEstimate again = AnalyseMoveLibertiesAt(q.x, q.y, -c, position);
        if (again.liberties <= 1 && again.captured <= 1)
        {
            out.safe = true;
            out.answered = true;
            out.koShape = koShape;
        }
    }
    UndoSolverMove(position);
    return out;
}

void CaptureMovesAround(int chain, const SolverPosition& position, int colour, SolverMoveList& moves)
{
    moves.Clear();
    if (chain <= 0 || chain > kSolverMaxChainId || position.chainStones[chain] == 0)
        return;
    SolverPoint origin = position.chainOrigin[chain];
    SolverPointList<> around;
    ListChainNeighbourPoints(position.cells, origin.x, origin.y, around);
    // A chain around the target shows up once for each of its stones met, and two chains can share
    // their last liberty, so a point is checked against the list before it is added. The ko point
    // is taken only with the balance on colour's side.
    for (int i = 1; i <= around.count && moves.count < kMaxMoves; ++i)
    {
        int cell = SolverCell(around[i].x, around[i].y);
        int v = position.cells[cell];
        if ((v != kSolverBlack && v != kSolverWhite) || position.chainLiberties[position.chainOf[cell]] != 1)
            continue;
        SolverLibertyList lib = LibertiesOf(position, around[i], 1);
        if (lib.count == 0)
            continue;
        SolverPoint p = lib.points[1];
        if (IsKoPoint(position, p) && position.koBalance * colour < 1)
            continue;
        if (!ListContainsPoint(moves, p))
            AppendPoint(moves, p);
    }
}

// Estimates what the defender gains by capturing chains in atari around its chain t. point is the
// move to try, noKo turns false when a capture was set aside as a ko, and several says that more
// than one capturing point remains.
SolverCapturePoints CountCapturePoints(int t, SolverPosition& position, int defender)
{
    SolverCapturePoints out;
    out.point = SolverPass();
    if (t <= 0 || t > kSolverMaxChainId || position.chainStones[t] == 0)
        return out;
    uint8_t map[kSolverCells];
    // Starts from the border map, so the walk along t's boundary stays on the board. The same map
    // is read again below to tell which capturing points lie next to t.
    std::memcpy(map, SolverBorderMap, sizeof map);
    SolverPointList<> cells;
    SolverPoint origin = position.chainOrigin[t];
    CollectBoundaryMap(position.cells, origin.x, origin.y, map, cells);

    SolverCountedChainSet counted;
    SolverPoint points[kSolverChainSlots + 1];
    for (int i = 1; i <= cells.count; ++i)
    {
        SolverPoint b = cells[i];
        int cell = SolverCell(b.x, b.y);
        if (position.cells[cell] != -defender)
            continue;
        int g = position.chainOf[cell];
        if (position.chainLiberties[g] != 1)
            continue;
        SolverPoint p;
        if (position.chainStones[g] == 1)
        {
            p = FirstEmptyNeighbour(position, b);
            if (IsKoPoint(position, p))
            {
                out.noKo = false;
                continue;
            }
            uint8_t e;
            SolverChainSet8 friends, enemies;
            CollectNeighbourChains(defender, p, position, e, friends, enemies);
            int inAtari = 0;
            for (int j = 1; j <= enemies.count; ++j)
                if (position.chainLiberties[enemies.ids[j]] == 1)
                    ++inAtari;
            // The capturing stone would have no empty neighbour, no friend and only this one stone
            // to take, which is a ko. A second chain in atari at p would free another point, so
            // the capture then counts.
            if (e == 0 && friends.count == 0 && inAtari < 2)
            {
                out.noKo = false;
                continue;
            }
        }
        else
        {
            SolverLibertyList lib = LibertiesOf(position, b, 1);
            p = lib.count > 0 ? lib.points[1] : SolverPass();
        }
        out.point = p;
        // Asked before the chain is added, because its capturing point is stored only on the first
        // meeting. The index is searched for afterwards, so points runs parallel to the counted
        // set.
        bool present = ByteSetContains(counted.set, g);
        AddCountedToByteSet(counted, g, 0);
        if (!present)
            for (int j = 1; j <= counted.set.count; ++j)
                if (counted.set.ids[j] == g)
                    points[j] = p;
    }
    // The strict comparison keeps the first chain on a tie.
    for (int j = 1; j <= counted.set.count; ++j)
        if (counted.counts[j] > out.count)
        {
            out.count = counted.counts[j];
            out.point = points[j];
        }
    if (out.count == 1)
    {
        SolverPointList<kSolverChainSlots> met;
        bool allNextToT = true;
        for (int j = 1; j <= counted.set.count && out.count < 2; ++j)
        {
            SolverPoint p = points[j];
            if (IsKoPoint(position, p) && position.koBalance * defender <= 0)
                continue;
            // Two chains that each count 1 but share their last liberty fall to the same move, so
            // the gain becomes 2.
            if (ListContainsPoint(met, p))
            {
                out.count = 2;
                break;
            }
            AppendPoint(met, p);
            if (map[SolverCell(p.x, p.y)] != 1 || SolverBorderMap[SolverCell(p.x, p.y)] != 0)
                allNextToT = false;
        }
        // A capturing stone next to t fills one of t's own liberties, which cancels a gain of one.
        // point is kept, and ReadRecordLiberty may still try it as a reply when a ko was set
        // aside.
        if (out.count == 1 && allNextToT && met.count > 0)
            out.count = 0;
        if (met.count > 1)
            out.several = true;
    }
    return out;
}

// Takes one liberty from each weak neighbour chain. Points are not compared, so two chains with a
// common last liberty list it twice.
void ListAtariLiberties(const SolverPosition& position, int x, int y, SolverMoveList& out, int v)
{
    SolverChainSet<15> weak;
    AddWeakNeighbourChains(position, MakeSolverPoint(x, y), v, weak, 15, 2);
    out.Clear();
    for (int i = 1; i <= weak.count && out.count < kMaxMoves; ++i)
    {
        SolverLibertyList lib = LibertiesOf(position, position.chainOrigin[weak.ids[i]], 1);
        if (lib.count > 0)
            AppendPoint(out, lib.points[1]);
    }
}

// Direct captures come first, then chains with two liberties, then walks through their shared
// liberties. Without collectAll the call ends at the first move found. Every stone played on the
// way is undone, so position comes back as it was given.
void FindCaptureMoves(const SolverChainSet<>& set, SolverPosition& position, const uint8_t chainStatus[kSolverChainSlots],
                      SolverMoveList& moves, SolverMoveList* libertyList, bool collectAll, bool severalStonesOnly,
                      bool giveKo, bool deep, uint8_t depthCounter)
{
    // An empty set returns before libertyList is cleared, so that list keeps what the caller had
    // in it.
    if (set.count == 0)
    {
        moves.Clear();
        return;
    }
    ++depthCounter;
    if (libertyList != nullptr)
        libertyList->Clear();
    if (set.count == 1)
    {
        int g = set.ids[1];
        // A lone chain with two liberties goes to the dedicated capture reader, which fills moves
        // itself. libertyList has been cleared and stays empty on this path.
        if (position.chainStones[g] != 0 && position.chainLiberties[g] == 2 &&
            (!severalStonesOnly || position.chainStones[g] >= 2))
        {
            int lineLength, escapeLength, status;
            ReadCapture(g, position, moves, nullptr, 10000, 5, lineLength, escapeLength, status, false, giveKo,
                        SolverCounter != 0);
            return;
        }
    }
    moves.Clear();
    AttackCall call(set, position, chainStatus, moves, libertyList, collectAll, severalStonesOnly, giveKo, deep,
                    depthCounter);
    call.listed = SolverBorderBits;
    SolverPoint first = position.chainOrigin[set.ids[1]];
    // The colour of the first chain is taken for the whole set, so a set must hold chains of one
    // colour. If no stone is found there, the call ends with an empty move list.
    call.defender = position.cells[SolverCell(first.x, first.y)];
    if (call.defender != kSolverBlack && call.defender != kSolverWhite)
        return;
    call.attacker = -call.defender;

    // Origins are saved before any stone is played, since FollowUpSet needs them to find the
    // chains again after an exchange has changed their ids.
    SolverPoint origins[kSolverChainSlots + 1];
    for (int i = 1; i <= set.count; ++i)
        origins[i] = position.chainOrigin[set.ids[i]];

    AtariPass(call);
    if (call.done)
        return;
    if (call.recordCount > 0)
        for (int i = 1; i <= set.count; ++i)
            call.snapshot[i] = position.chainLiberties[set.ids[i]];
    int movesBefore = moves.count;
    if (call.recordCount >= 2)
        call.tried = SolverBorderBits;
    // Must come after AtariPass, which creates the records, and before TwoLibertyPass, which
    // relies on the liberties stored here and on record indices that no longer move.
    TestRecords(call);
    TwoLibertyPass(call, origins, movesBefore);
    if (call.done)
        return;

    if (collectAll && deep && call.sharedCount > 0)
        for (int s = 1; s <= call.sharedCount; ++s)
        {
            // The entry is copied first, because the walk swaps entries and advances s. If the
            // walk from the later record lists nothing, the other direction is tried from the
            // earlier one.
            int before = moves.count;
            SolverPoint p = call.shared[s].point;
            int later = call.shared[s].later;
            int earlier = call.shared[s].earlier;
            FollowSharedLiberties(call, later, p, s, before);
            if (moves.count == before)
                FollowSharedLiberties(call, earlier, p, s, before);
        }
}
