// GoBoard: ko, repetition, ko threats, coupons, game end, undo and the speed test.
#include "board/GoBoard.h"

#include <ctime>
#include <vector>

#include "foundation/Failure.h"
#include "foundation/Random.h"

namespace {

constexpr uint32_t BOUNDARY = 0xFFFFFFFFu;
constexpr uint32_t TO_PLAY_FLIPPED = 0xFFFFFFFEu;
constexpr uint32_t THREAT = 0xFFFFFFFAu;

int64_t ThreadCpuMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

bool GoBoard::KoOrRepetitionRefuses(int p, int c, bool neverPlayed)
{
    const int opp = c ^ 3;
    bool violation = (p == m_koPoint && c == m_koColour) || (!neverPlayed && IsRepetition());
    if (!violation)
        return false;
    if (m_freeKoRetake ||
        (m_koThreatMode && m_barredColour != c && m_threatCount < 3 && m_lastThreatColour != opp))
    {
        RecordThreat(c);
        return false;
    }
    m_moveFlags[FLAG_KO_VIOLATION] = 1;
    return !m_freePlacement;
}

bool GoBoard::IsRepetition() const
{
    // Without superko the walk stops after two moves; with it, the walk would cover the whole
    // game at every move, so the earlier positions' keys are asked first and the walk, which
    // gives the answer, only runs when one of them matches.
    if (!m_superko || m_moveStartKeys.empty())
        return WalkFindsRepetition();
    // The newest start key is that of the current move, which the walk does not compare.
    const size_t earlier = m_moveStartKeys.size() - 1;
    for (; m_countedKeys < earlier; ++m_countedKeys)
        m_earlierKeys.Add(m_moveStartKeys[m_countedKeys]);
    // The walk's "other side to play": an odd number of flips lies between the two positions.
    bool match = m_earlierKeys.Contains(KeyWithFlips(m_flips + 1));
    if (!match && !m_settings.situational)
        match = m_earlierKeys.Contains(KeyWithFlips(m_flips));
    return match && WalkFindsRepetition();
}

bool GoBoard::WalkFindsRepetition() const
{
    const bool positional = m_superko && !m_settings.situational;
    bool otherSide = false;
    int boundaries = 0;
    PointSet changed[2]; // black, white
    int pendingB = 0;    // points held in the two sets, to test emptiness quickly
    int pendingW = 0;
    int i = m_undoTop;
    while (i > 0)
    {
        const uint32_t w = m_undo[i - 1];
        if (w == THREAT)
        {
            i -= 2;
            continue;
        }
        if (w == TO_PLAY_FLIPPED)
        {
            otherSide = !otherSide;
            --i;
            continue;
        }
        if (w == BOUNDARY)
        {
            // The position before a setup stone is one the setup passed through, never one
            // that was played from: it cannot be repeated.
            const int record = m_moveNumber - boundaries;
            const bool beforeSetup = record >= 1
                                     && static_cast<size_t>(record) < m_moveRecord.size()
                                     && (m_moveRecord[static_cast<size_t>(record)] & RECORD_SETUP) != 0;
            if (boundaries > 0 && !beforeSetup && (positional || otherSide) && pendingB == 0 && pendingW == 0)
                return m_superko || boundaries <= 2;
            ++boundaries;
            // Without superko only the last two moves can repeat a position (a ko): an older
            // match would not count, so a long game is not walked back to its start.
            if (!m_superko && boundaries > 2)
                return false;
            --i;
            continue;
        }
        const uint32_t x = w;
        const int p = static_cast<int>(m_undo[i - 2]);
        i -= 2;
        const bool black = (x & 3) == BLACK;
        PointSet& set = changed[black ? 0 : 1];
        int& pending = black ? pendingB : pendingW;
        if (set.Contains(p))
        {
            set.Remove(p);
            --pending;
        }
        else
        {
            // A stone placed on a point never played before: no earlier position can match.
            if (x & STATE_NEVER_PLAYED)
                return false;
            set.Add(p);
            ++pending;
        }
    }
    return false;
}

bool GoBoard::IsKoShape(int p, int q)
{
    if (!IsDirectDirection(q - p) || !IsOnBoard(p) || !IsOnBoard(q))
        return false;
    Touch(p);
    Touch(q);
    if (HasEmptyNeighbour(p) && (!IsEmpty(q) || NumNeighbours(p, EMPTY) > 1))
        return false;
    if (HasEmptyNeighbour(q) && (!IsEmpty(p) || NumNeighbours(q, EMPTY) > 1))
        return false;
    if (IsOccupied(p) && IsOccupied(q))
        return false;
    if ((IsOccupied(p) && !IsSingleStoneQuiet(p)) || (IsOccupied(q) && !IsSingleStoneQuiet(q)))
        return false;
    const bool pBlack = NumNeighbours(p, BLACK) > 0;
    const bool pWhite = NumNeighbours(p, WHITE) > 0;
    const bool qBlack = NumNeighbours(q, BLACK) > 0;
    const bool qWhite = NumNeighbours(q, WHITE) > 0;
    if (pBlack == qBlack || pBlack == pWhite || qBlack == qWhite)
        return false;
    auto weakNeighbours = [this](int a) {
        return NumNeighbourBlocksMaxLib(a, BLACK, 1) + NumNeighbourBlocksMaxLib(a, WHITE, 1);
    };
    if (IsEmpty(p) && weakNeighbours(p) > (IsOccupied(q) ? 1 : 0))
        return false;
    if (IsEmpty(q) && weakNeighbours(q) > (IsOccupied(p) ? 1 : 0))
        return false;
    return true;
}

bool GoBoard::IsRecaptureTrap(int p)
{
    if (p < 1 || p > MAX_POINT || !IsOccupied(p))
        return false;
    Touch(p);
    const int c = GetColour(p);
    const int opp = c ^ 3;
    const int stones = BlockOf(p).Stones();
    if (stones > 2 || NumLibertiesQuiet(p) != 1)
        return false;
    const int L = TheLiberty(p);
    Touch(L);
    if (HasEmptyNeighbour(L) || NumNeighbours(L, opp) == 0)
        return false;
    if (!HasAdjacentBlockMaxLib(p, 1))
        return false;
    int oppBlocks[5];
    const int oppCount = NeighbourBlocks(L, opp, oppBlocks);
    int weakOpp = 0;
    for (int i = 0; i < oppCount; ++i)
    {
        if (NumLibertiesQuiet(oppBlocks[i]) >= 2)
            return false;
        ++weakOpp;
    }
    if (weakOpp == 0 || NumNeighbourBlocksMaxLib(L, c, 1) != 1)
        return false;
    if (stones == 1)
        return true;
    if (NumNeighbourBlocksWithLiberties(L, c, 2) > 0)
        return false;
    int withOuterOpponent = 0;
    int s = p;
    do
    {
        bool outer = false;
        for (NibbleIterator it(s, m_masks.DirectNibble(s, opp)); it.NotDone(); ++it)
        {
            int o = *it;
            bool nextToL = o == L - 20 || o == L - 1 || o == L + 1 || o == L + 20;
            outer |= !nextToL;
        }
        withOuterOpponent += outer ? 1 : 0;
        s = NextStone(s);
    } while (s != p);
    if (withOuterOpponent == 2)
        return false;
    NeighbourBlockList inAtari;
    for (int i = 0; i < oppCount; ++i)
    {
        AdjacentBlocksMaxLib(oppBlocks[i], 1, inAtari);
        for (int k = 0; k < inAtari.count; ++k)
            if (!InSameBlock(inAtari.anchors[k], p))
                return false;
    }
    return true;
}

bool GoBoard::OnlyRecaptureTraps(int p)
{
    NeighbourBlockList inAtari;
    AdjacentBlocksMaxLib(p, 1, inAtari);
    for (int k = 0; k < inAtari.count; ++k)
        if (!IsRecaptureTrap(inAtari.anchors[k]))
            return false;
    return true;
}

void GoBoard::Undo()
{
    if (m_moveNumber <= 0 || m_undoTop <= 0)
    {
        ReportFailure(false, "GoBoard::Undo", __FILE__, __LINE__);
        return;
    }
    --m_moveNumber;
    while (m_undoTop > 0)
    {
        const uint32_t w = m_undo[--m_undoTop];
        if (w == BOUNDARY)
        {
            if (m_countedKeys == m_moveStartKeys.size())
                m_earlierKeys.Remove(m_moveStartKeys[--m_countedKeys]);
            m_moveStartKeys.pop_back();
            break;
        }
        if (w == THREAT)
        {
            --m_undoTop;
            if (--m_threatCount == 0)
                m_lastThreatColour = 4;
            continue;
        }
        if (w == TO_PLAY_FLIPPED)
        {
            m_toPlay ^= 3;
            --m_flips;
            continue;
        }
        const int p = static_cast<int>(m_undo[--m_undoTop]);
        XorStoneKey(p, static_cast<int>(w & 3));
        if (IsOccupied(p))
        {
            if (w & STATE_NEVER_PLAYED)
                m_state[p] |= STATE_NEVER_PLAYED;
            RemoveStone(p);
        }
        else
            AddStone(p, static_cast<int>(w & 3));
    }
    m_trail.Rewind();
    // The block observers logged nothing for the moves below their floor.
    if (m_moveNumber < m_blockObserverFloor && !m_blockObserversPaused)
        RebuildBlockObservers();
    if (m_notify && !m_undoingFailedMove)
        for (MoveObserver* o : m_moveObservers)
            o->OnUndo();
}

bool GoBoard::IsGameOver(bool twoPasses) const
{
    const int n = twoPasses ? 2 : m_settings.passesToEnd;
    if (m_moveNumber >= n && n > 0)
    {
        bool allPasses = true;
        for (int i = 0; i < n && allPasses; ++i)
        {
            uint32_t entry = m_moveRecord[m_moveNumber - i];
            allPasses = (entry & (RECORD_SETUP | RECORD_ERASE | RECORD_KO_POINT)) == 0 && IsPass(MovePoint(entry));
        }
        if (allPasses)
        {
            bool couponLeft = m_settings.coupons.IsCouponGame() && m_couponState.value >= m_settings.coupons.lowest;
            bool whiteLast = MoveColour(m_moveRecord[m_moveNumber]) == WHITE;
            if (!couponLeft && (twoPasses || !m_settings.whitePassesLast || whiteLast))
                return true;
        }
    }
    if (m_moveNumber >= 1)
    {
        uint32_t entry = m_moveRecord[m_moveNumber];
        if ((entry & (RECORD_SETUP | RECORD_ERASE | RECORD_KO_POINT)) == 0 && MovePoint(entry) == RESIGN_MOVE)
            return true;
    }
    return false;
}

uint32_t GoBoard::GetLastMove(int n) const
{
    if (n < 1 || m_moveNumber < n)
        return NO_MOVE;
    uint32_t entry = m_moveRecord[m_moveNumber - n + 1];
    if (entry & (RECORD_SETUP | RECORD_ERASE | RECORD_KO_POINT))
        return NO_MOVE;
    return entry & MOVE_MASK;
}

void GoBoard::GetLastMoves(int n, CellList& out) const
{
    for (int i = n; i >= 1; --i)
        out.Append(GetLastMove(i));
}

int GoBoard::PassStoneBalance() const
{
    int balance = 0;
    for (int i = 1; i <= m_moveNumber; ++i)
    {
        uint32_t entry = m_moveRecord[i];
        if ((entry & (RECORD_SETUP | RECORD_ERASE | RECORD_KO_POINT)) || !IsPass(MovePoint(entry)))
            continue;
        balance += MoveColour(entry) == WHITE ? 1 : -1;
    }
    return balance;
}

void GoBoard::ReplayToObserver(MoveObserver& observer) const
{
    observer.OnNewPosition();
    if (((m_moveRecord[0] >> RECORD_TO_PLAY_SHIFT) & 15) == WHITE)
        observer.OnToPlayChanged();
    for (int i = 1; i <= m_moveNumber; ++i)
        observer.OnMove(m_moveRecord[i]);
}

void GoBoard::SetCoupons(const CouponSettings& coupons)
{
    m_settings.coupons = coupons;
    m_couponState = CouponState{coupons.first, 0, 0};
}

bool TakeCoupon(CouponState& state, int c, const CouponSettings& settings)
{
    if (settings.lowest >= 0 && state.value < settings.lowest)
        return false;
    int worth = state.value >= 16 ? state.value : -16;
    state.count = worth == -16 ? state.count + 1 : 0;
    state.balance += c == BLACK ? worth : -worth;
    state.value -= settings.decrease;
    if (state.value < settings.lowest)
        state.value = settings.lowest < 0 ? settings.lowest : 0;
    return true;
}

bool TakeCoupon(CouponState& state, int c, const CouponSettings& settings, int32_t& balance)
{
    if (settings.lowest >= 0 && state.value < settings.lowest)
        return false;
    balance += c == BLACK ? state.value : -state.value;
    state.value -= settings.decrease;
    if (state.value < settings.lowest)
        state.value = settings.lowest < 0 ? settings.lowest : 0;
    return true;
}

int GoBoard::MeasureSpeed()
{
    // The liberty list of one block record, exercised through the pool and the trail.
    BlockRecord& block = m_blocks[m_blockCapacity - 1];
    m_trail.Mark();
    for (uint32_t v : {5u, 7u, 5u, 9u, 11u})
        m_pool.Include(block.liberties, v);
    for (uint32_t v : {7u, 5u, 13u})
        m_pool.Exclude(block.liberties, v);
    m_trail.Rewind();
    SeedRandom(true);
    m_trail.Mark();
    for (int i = 0; i < 3000; ++i)
    {
        uint32_t v = static_cast<uint32_t>(RandomBelow(100));
        if (RandomBelow(2))
            m_pool.Include(block.liberties, v);
        else
            m_pool.Exclude(block.liberties, v);
    }
    m_trail.Rewind();
    if (m_size != 19)
        return 0;

    const bool notify = m_notify;
    m_notify = false;
    const int n = m_size;
    const int k = n * n * 88 / 100;
    const int games = 500;
    int64_t times[5];
    std::vector<int> recorded(static_cast<size_t>(games) * static_cast<size_t>(k));
    for (int run = 0; run < 5; ++run)
    {
        for (int g = 0; g < games; ++g)
        {
            int played = 0;
            for (int i = 0; i < k; ++i)
            {
                int p;
                do
                {
                    uint32_t r = Random32() % static_cast<uint32_t>(n * n);
                    p = MakePoint(static_cast<int>(r % n) + 1, static_cast<int>(r / n) + 1);
                } while (!IsEmpty(p));
                recorded[static_cast<size_t>(g) * k + i] = p;
                if (Play(p, m_toPlay))
                    ++played;
            }
            while (played-- > 0)
                Undo();
        }
        int64_t start = ThreadCpuMilliseconds();
        for (int g = 0; g < games; ++g)
        {
            int played = 0;
            for (int i = 0; i < k; ++i)
                if (Play(recorded[static_cast<size_t>(g) * k + i], m_toPlay))
                    ++played;
            while (played-- > 0)
                Undo();
        }
        times[run] = ThreadCpuMilliseconds() - start;
    }
    m_notify = notify;
    int64_t sum = 0, largest = times[0], smallest = times[0];
    for (int64_t t : times)
    {
        sum += t;
        largest = t > largest ? t : largest;
        smallest = t < smallest ? t : smallest;
    }
    int64_t middle = sum - largest - smallest;
    if (middle < 1)
        middle = 1;
    return static_cast<int>(static_cast<int64_t>(k) * 1500 * 1000 / middle);
}
