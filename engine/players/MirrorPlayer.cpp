/*
 * Chooses moves for two players that do no search of their own and makes those players for their
 * kind numbers. Each player builds a board copy when its worker thread starts, hands it to the
 * synchronizer as the target, and reads that copy when a move is asked for. The mirror player
 * works from the last move alone; the library player asks a continuations object for counts, cuts
 * them to the frequent points and draws one. Both send their point through the same legality
 * check, which turns an unusable point into a pass.
 */
#include "engine/players/MirrorPlayer.h"

#include <algorithm>

#include "foundation/Options.h"
#include "foundation/Random.h"
#include "library/LibraryMatcher.h"

namespace {

// The kind name of a factory that makes only kind, found in any name that contains it.
bool NameKind(int kind, int wanted, const char16_t* kindName, WideString& out)
{
    if (kind != wanted)
        return false;
    // Written only on a match; for another kind the caller's string stays as it was.
    out = WideString(kindName);
    return true;
}

bool FindNamedKind(const WideString& name, const char16_t* kindName, int kindNumber, int& kind)
{
    if (!name.Contains(kindName, false))
        return false;
    kind = kindNumber;
    return true;
}

// A library without games.
class NoLibrary : public LibraryContinuations
{
public:
    // Reporting no match leads the library player to pass, so a player without a maker needs no
    // special case.
    bool Find(const GoBoard&, int, const LibrarySearchLimits&, Counts&) override { return false; }
};

class MatcherContinuations : public LibraryContinuations
{
public:
    explicit MatcherContinuations(std::function<GamesArray*()> gamesOf) : m_gamesOf(std::move(gamesOf)) {}

    bool Find(const GoBoard& board, int colour, const LibrarySearchLimits& limits, Counts& out) override
    {
        // The games are asked for anew at each search, so a change of the source shows at the next
        // move. An empty function and a null result both count as no match.
        GamesArray* games = m_gamesOf ? m_gamesOf() : nullptr;
        if (!games)
            return false;
        PointSetPair stones;
        stones[BLACK] = board.Stones(BLACK);
        stones[WHITE] = board.Stones(WHITE);
        LibraryMatcher matcher;
        // The filter option goes in negated. When the run fails, out is left untouched.
        if (!matcher.Run(*games, PositionPattern::FromBoard(board.ColourSets()), stones, colour, false, false, false,
                         !limits.useFilter, limits.minRank, limits.maxTimeMs, nullptr))
            return false;
        out.total = matcher.matchCount;
        // Bounded by both arrays, so a shorter result from the matcher leaves the remaining counts
        // as they were.
        for (size_t p = 0; p < out.atPoint.size() && p < matcher.followUpCounts.size(); ++p)
            out.atPoint[p] = matcher.followUpCounts[p];
        return true;
    }

private:
    std::function<GamesArray*()> m_gamesOf;
};

// The size test comes first, so IsLegal is asked only about points on the board. NO_MOVE ends as a
// pass here too.
int LegalOrPass(GoBoard& board, int point, int colour)
{
    return IsOnBoardOfSize(point, board.Size()) && board.IsLegal(point, colour) ? point : PASS_MOVE;
}

} // namespace

// ---- MirrorPlayer

MirrorPlayer::MirrorPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name, GoBoardView* view)
    : Player(board, owner, colour, Kind, name, view)
{
}

MirrorPlayer::~MirrorPlayer() = default;

void MirrorPlayer::OnThreadStart()
{
    Player::OnThreadStart();
    m_board = std::make_unique<GoBoard>(Settings());
    Synchronizer().SetTarget(m_board.get());
}

void MirrorPlayer::OnThreadEnd()
{
    // The target is cleared before the board goes, so the synchronizer is not left pointing at a
    // destroyed board.
    Synchronizer().SetTarget(nullptr);
    m_board.reset();
    Player::OnThreadEnd();
}

int MirrorPlayer::MirrorMove(GoBoard& board, int colour)
{
    // A point is 20 * (row - 1) + column. On size 19 the centre is 10 * 21 - 20 = 190, and an
    // answer to 64 (column 4, row 4) is 420 - 64 - 40 = 316 (column 16, row 16). A last move at
    // 190 mirrors onto itself, which is occupied, so the answer is a pass.
    const int size = board.Size();
    const int last = MovePoint(board.GetLastMove(1));
    // Through the centre: column c, row r go to size + 1 - c, size + 1 - r. A pass gives a
    // point off the board, so the answer to a pass is a pass.
    const int point = last == NO_MOVE ? (size + 1) / 2 * 21 - 20 : (size + 1) * 21 - last - 40;
    return LegalOrPass(board, point, colour);
}

void MirrorPlayer::GenerateMove(GameClock&, PlayerMoveTask& task)
{
    task.SetMove(MirrorMove(*m_board, task.GetColour()));
}

// ---- LibraryPlayer

LibraryContinuationsMaker LibraryMatcherContinuations(std::function<GamesArray*()> gamesOf)
{
    return [gamesOf] { return std::make_unique<MatcherContinuations>(gamesOf); };
}

LibraryPlayer::LibraryPlayer(GoBoard& board, GameRecord* owner, int colour, const WideString& name,
                             GoBoardView* view, LibraryContinuationsMaker makeLibrary)
    : Player(board, owner, colour, Kind, name, view), m_makeLibrary(std::move(makeLibrary))
{
}

LibraryPlayer::~LibraryPlayer() = default;

void LibraryPlayer::OnThreadStart()
{
    Player::OnThreadStart();
    m_board = std::make_unique<GoBoard>(Settings());
    Synchronizer().SetTarget(m_board.get());
    // Made on this thread, where it is also used and destroyed.
    m_library = m_makeLibrary ? m_makeLibrary() : std::make_unique<NoLibrary>();
}

void LibraryPlayer::OnThreadEnd()
{
    m_library.reset();
    Synchronizer().SetTarget(nullptr);
    m_board.reset();
    Player::OnThreadEnd();
}

std::vector<int> LibraryPlayer::Candidates(const LibraryContinuations::Counts& counts, int boardSize)
{
    std::vector<int> points;
    for (int p = 1; p <= MAX_POINT; ++p)
        if (IsOnBoardOfSize(p, boardSize) && counts.atPoint[static_cast<size_t>(p)] > 0)
            points.push_back(p);
    // The stable sort keeps equally played points in ascending order, so the list does not depend
    // on the sort's inner workings.
    std::stable_sort(points.begin(), points.end(), [&](int a, int b) {
        return counts.atPoint[static_cast<size_t>(a)] > counts.atPoint[static_cast<size_t>(b)];
    });
    // Integer division: for 23 games the threshold is 4, so counts 9, 4, 3 keep the first two
    // points. Below 5 games it is 0 and each played point stays.
    const int threshold = counts.total / 5;
    // The search starts behind the most played point, which therefore survives any threshold; min
    // keeps the start valid for an empty list. As the counts descend, everything after the first
    // rare point is rare as well.
    auto rare = std::find_if(points.begin() + std::min<size_t>(1, points.size()), points.end(),
                             [&](int p) { return counts.atPoint[static_cast<size_t>(p)] < threshold; });
    points.erase(rare, points.end());
    return points;
}

void LibraryPlayer::GenerateMove(GameClock&, PlayerMoveTask& task)
{
    LibrarySearchLimits limits;
    // The option is in seconds: 2.5 becomes 2500 ms.
    limits.maxTimeMs = static_cast<int>(GetDoubleOption(Opt::LibMaxTime) * 1000);
    limits.minRank = GetOption(Opt::LibMinRank);
    limits.useFilter = GetOption(Opt::LibUseFilter) != 0;
    LibraryContinuations::Counts counts;
    int point = NO_MOVE;
    if (m_library && m_library->Find(*m_board, task.GetColour(), limits, counts))
    {
        const std::vector<int> candidates = Candidates(counts, m_board->Size());
        // The draw is given only the number of candidates, so their counts no longer weigh in it.
        if (!candidates.empty())
            point = candidates[static_cast<size_t>(RandomBelow(static_cast<int>(candidates.size())))];
    }
    task.SetMove(LegalOrPass(*m_board, point, task.GetColour()));
}

// ---- factories

std::shared_ptr<Player> MirrorPlayerFactory::CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                                          const WideString& name, GoBoardView* view)
{
    return kind == MirrorPlayer::Kind ? MakeWorker<MirrorPlayer>(board, record, colour, name, view) : nullptr;
}

bool MirrorPlayerFactory::GetKindName(int kind, WideString& out)
{
    return NameKind(kind, MirrorPlayer::Kind, u"Mirror", out);
}

bool MirrorPlayerFactory::FindKind(const WideString& name, int& kind)
{
    return FindNamedKind(name, u"Mirror", MirrorPlayer::Kind, kind);
}

bool MirrorPlayerFactory::AcceptsKind(int)
{
    return false;
}

bool MirrorPlayerFactory::IsOwnEngineKind(int)
{
    return false;
}

LibraryPlayerFactory::LibraryPlayerFactory(LibraryContinuationsMaker makeLibrary) : m_makeLibrary(std::move(makeLibrary))
{
}

std::shared_ptr<Player> LibraryPlayerFactory::CreatePlayer(GoBoard& board, GameRecord* record, int colour, int kind,
                                                           const WideString& name, GoBoardView* view)
{
    if (kind != LibraryPlayer::Kind)
        return nullptr;
    // The factory keeps its maker, and each player calls it for a library of its own.
    return MakeWorker<LibraryPlayer>(board, record, colour, name, view, m_makeLibrary);
}

bool LibraryPlayerFactory::GetKindName(int kind, WideString& out)
{
    return NameKind(kind, LibraryPlayer::Kind, u"Library", out);
}

bool LibraryPlayerFactory::FindKind(const WideString& name, int& kind)
{
    return FindNamedKind(name, u"Library", LibraryPlayer::Kind, kind);
}

bool LibraryPlayerFactory::AcceptsKind(int)
{
    return false;
}

bool LibraryPlayerFactory::IsOwnEngineKind(int)
{
    return false;
}
