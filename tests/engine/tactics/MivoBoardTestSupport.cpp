/*
 * Turns a board's derived tables into text, so that tests can compare whole states with a plain
 * string comparison. The exact view prints ids and lists as they are stored, while the canonical
 * view sorts lists and drops ids, so it also fits a board that numbered its shapes differently.
 * For the rebuilt view, the stones alone are copied to a second board, whose observers are reset
 * before it goes through the same canonical printing. StartEngineBoard comes first, since it sets
 * up the pattern tables.
 */
#include "MivoBoardTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "engine/tactics/ChainObserver.h"
#include "engine/tactics/LifeArea.h"
#include "engine/tactics/PatternObserver.h"
#include "foundation/Failure.h"

namespace mivotest
{

void StartEngineBoard()
{
    // Stays outside the once-block, so it runs on every call, while the pattern tables and the
    // exit handler are set up a single time.
    StartBoardModules();
    static std::once_flag once;
    std::call_once(once, [] {
        InitPatternTables();
        // The life-area record pools go at exit, before the board's share. They are made now,
        // before their release is registered, so that they are destroyed only after it ran.
        FreeLifeAreaPools();
        // Exit handlers run in reverse order of registration, so this one, registered after
        // StartBoardModules has run, goes before any registered there.
        std::atexit(&FreeLifeAreaPools);
    });
}

namespace {

// Entries 7 and 3 give "[7 3 ]" as stored and "[3 7 ]" sorted; an empty list gives "[]".
// Duplicates stay visible in both forms.
std::string ListText(ShapeObserver& o, const PoolListData& list, bool sorted)
{
    // Sorting works on this copy, so printing leaves the order in the board's pool alone.
    std::vector<uint32_t> v;
    for (int i = 0; i < list.count; ++i)
        v.push_back(o.ListEntry(list, i));
    if (sorted)
        std::sort(v.begin(), v.end());
    std::string text = "[";
    for (uint32_t x : v)
        text += std::to_string(x) + " ";
    return text + "]";
}

} // namespace

// The text depends on how the position was reached, not just on its stones, so it is only
// comparable between states with the same history of moves and chain building.
std::string ExactState(MivoBoard& board)
{
    std::ostringstream out;
    PatternObserver& patterns = board.Patterns();
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
        out << int(patterns.Code(p)) << ',';
    out << '\n';
    ChainObserver& chains = board.Chains();
    const int count = chains.ShapeCount();
    out << "shapes " << count << " free " << ListText(chains, chains.FreeIds(), false) << '\n';
    // Ids start at 1, and there is no Exists check: whatever a freed id still holds is printed and
    // compared too.
    for (int id = 1; id <= count; ++id)
    {
        out << id << ": " << (chains.IsActive(id) ? '+' : '-') << chains.VariantOf(id) << " state "
            << chains.ConnectionState(id) << " joined " << ListText(chains, chains.JoinedBlocks(id), false);
        for (auto t : {ShapeObserver::COVERED, ShapeObserver::BLOCKS, ShapeObserver::MEMBERS})
            out << ' ' << ListText(chains, chains.ShapeList(t, id), false);
        out << '\n';
    }
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (board.IsOnBoard(p))
        {
            out << p << ':';
            for (auto t : {ShapeObserver::COVERED, ShapeObserver::BLOCKS, ShapeObserver::MEMBERS})
                out << ' ' << ListText(chains, chains.PointShapes(t, p), false);
            out << " chain " << chains.RecordedChain(p);
            if (board.IsOccupied(p))
                out << " flags " << board.BlockFlags(p);
            out << '\n';
        }
    out << "chains " << chains.ChainCount() << " free " << ListText(chains, chains.FreeChains(), false) << '\n';
    for (int c = 1; c <= chains.ChainCount(); ++c)
        out << c << ": " << ListText(chains, chains.ChainBlocks(c), false) << ' '
            << ListText(chains, chains.ChainShapes(c), false) << '\n';
    return out.str();
}

// Not a pure read: asking for chain blocks can build chains, which then show in ExactState. Tests
// comparing exact texts must therefore call this at the same points in both runs.
std::string CanonicalState(MivoBoard& board)
{
    std::ostringstream out;
    PatternObserver& patterns = board.Patterns();
    for (int p = 0; p < POINT_ARRAY_SIZE; ++p)
        out << patterns.SquareKey(p) << ',';
    out << '\n';
    ChainObserver& chains = board.Chains();
    // The set orders lines by their text, so the same shape prints alike whether its id is 3 on
    // one board or 8 on the other.
    std::set<std::string> shapes;
    for (int id = 1; id <= chains.ShapeCount(); ++id)
    {
        if (!chains.Exists(id))
            continue;
        std::ostringstream s;
        s << chains.VariantOf(id) << '@' << chains.AnchorOf(id) << (chains.IsActive(id) ? " active" : " inactive")
          << " state " << chains.ConnectionState(id);
        if (chains.IsActive(id))
            s << " joined " << ListText(chains, chains.JoinedBlocks(id), true);
        for (auto t : {ShapeObserver::COVERED, ShapeObserver::BLOCKS, ShapeObserver::MEMBERS})
            s << ' ' << ListText(chains, chains.ShapeList(t, id), true);
        shapes.insert(s.str());
    }
    for (const std::string& s : shapes)
        out << s << '\n';
    std::set<std::string> chainSets;
    // Going by anchors gives each block one line: its chain's blocks, then its own liberties.
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
        if (board.IsOnBoard(p) && board.IsOccupied(p) && board.IsAnchor(p))
        {
            CellList one(static_cast<uint32_t>(p));
            CellList blocks;
            board.ChainBlocksOf(one, blocks);
            blocks.SortUnique();
            std::string s = "chain";
            for (uint32_t b : blocks)
                s += " " + std::to_string(b);
            CellList libs;
            board.GetLiberties(p, libs);
            libs.SortUnique();
            s += " | block " + std::to_string(p) + " libs";
            for (uint32_t l : libs)
                s += " " + std::to_string(l);
            chainSets.insert(s);
        }
    for (const std::string& s : chainSets)
        out << s << '\n';
    return out.str();
}

void SetUpFromStones(MivoBoard& rebuilt, const MivoBoard& board)
{
    {
        // The inner scope ends the silence before the resets below. The tables then come from the
        // finished position, not from stone-by-stone updates, which makes them an independent
        // check.
        ObserverSilenceGuard quiet(rebuilt);
        for (int p = 1; p < POINT_ARRAY_SIZE; ++p)
            if (board.IsOnBoard(p) && board.IsOccupied(p))
                rebuilt.SetupStone(board.GetColour(p), p);
    }
    rebuilt.Patterns().Reset();
    rebuilt.Chains().Reset();
}

std::string RebuiltCanonicalState(const MivoBoard& board)
{
    MivoBoard rebuilt(board.Settings());
    SetUpFromStones(rebuilt, board);
    return CanonicalState(rebuilt);
}

int DropFailureReports()
{
    // Counts while draining, so a test can demand zero reports and the next test starts with none
    // waiting.
    int n = 0;
    while (TakePendingError())
        ++n;
    return n;
}

} // namespace mivotest
