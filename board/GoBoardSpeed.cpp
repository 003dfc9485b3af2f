// GoBoard: the board-speed check of the performance check.

#include "board/GoBoard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "foundation/Random.h"

namespace {

constexpr int kRuns = 5;
constexpr int kSequences = 500;

// Plays the sequence with alternating colours and takes back every move that was played.
void PlayAndTakeBack(GoBoard& board, const int* points, int count)
{
    int played = 0;
    int colour = BLACK;
    for (int i = 0; i < count; ++i) {
        if (board.Play(points[i], colour))
            ++played;
        colour = Opponent(colour);
    }
    while (played-- > 0)
        board.Undo();
}

} // namespace

int GoBoard::MeasureMoveSpeed()
{
    if (Size() != 19)
        return 0;
    std::vector<int> empty;
    for (int p = 1; p <= MAX_POINT; ++p)
        if (IsOnBoard(p) && IsEmpty(p))
            empty.push_back(p);
    const int n = std::min(Size() * Size() * 88 / 100, static_cast<int>(empty.size()));
    if (n == 0)
        return 0;
    const bool notified = NotifiesObservers();
    SetNotifyObservers(false);
    SeedRandom(true);
    std::vector<int> sequences(static_cast<size_t>(kSequences) * n);
    std::array<int64_t, kRuns> microseconds{};
    for (int64_t& elapsed : microseconds) {
        for (int s = 0; s < kSequences; ++s) {
            // n distinct empty points in random order.
            std::vector<int> pool = empty;
            for (int i = 0; i < n; ++i) {
                const int pick = i + RandomBelow(static_cast<int>(pool.size()) - i);
                std::swap(pool[i], pool[pick]);
                sequences[static_cast<size_t>(s) * n + i] = pool[i];
            }
            PlayAndTakeBack(*this, &sequences[static_cast<size_t>(s) * n], n);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSequences; ++s)
            PlayAndTakeBack(*this, &sequences[static_cast<size_t>(s) * n], n);
        elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    }
    SetNotifyObservers(notified);
    // The fastest and the slowest run are dropped; the three others played 3 x 500 sequences.
    std::sort(microseconds.begin(), microseconds.end());
    const int64_t middle = std::max<int64_t>(1, microseconds[1] + microseconds[2] + microseconds[3]);
    const int64_t speed = int64_t{n} * 3 * kSequences * 1000000 / middle;
    return static_cast<int>(std::min<int64_t>(speed, 0x7FFFFFFF));
}
