/*
 * Prepares the board modules for a test program and turns ASCII diagrams into positions. Start-up
 * splits into a part run once per process and a part run for each calling thread, and registers
 * the matching release for exit. The diagram functions share one parser, DiagramRows, so blanks
 * and indentation do not shift a stone's coordinates.
 */
#include "BoardSetUp.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "board/BoardContext.h"
#include "foundation/CellList.h"
#include "foundation/Random.h"

namespace {

// Undoes start-up in reverse: thread context first, then the process-wide tables.
void ReleaseBoardModules()
{
    CellPool::ReleaseAll();
    ExitBoardThreadModules();
    ExitBoardModules();
}

} // namespace

void ReleaseBoardModulesAtExit()
{
    static std::once_flag once;
    // A second registration would run the release twice at exit.
    std::call_once(once, [] { std::atexit(&ReleaseBoardModules); });
}

void StartBoardModules()
{
    static std::once_flag once;
    // Other threads wait here until the tables are filled, so the thread part below never runs
    // ahead of them.
    std::call_once(once, [] {
        InitAllPointsSets();
        SeedRandom(true);
        InitHashTables();
        InitDirectionTables();
    });
    InitBoardThreadModules();
    ReleaseBoardModulesAtExit();
}

std::vector<std::string> DiagramRows(const char* diagram)
{
    std::vector<std::string> rows;
    std::istringstream in(diagram);
    std::string line;
    while (std::getline(in, line))
    {
        std::string row;
        for (char ch : line)
            if (ch == 'X' || ch == 'O' || ch == '.')
                row += ch;
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

// The column letter comes before the row letter, both counted from 'a' at the top left. The rows
// ".X" and "O." give "SZ[2]AB[ba]AW[ab]".
std::string DiagramSgfSetup(const char* diagram)
{
    const std::vector<std::string> rows = DiagramRows(diagram);
    std::string black, white;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
        {
            const std::string point{'[', static_cast<char>('a' + x), static_cast<char>('a' + y), ']'};
            if (rows[y][x] == 'X')
                black += point;
            else if (rows[y][x] == 'O')
                white += point;
        }
    return "SZ[" + std::to_string(rows.size()) + "]" + (black.empty() ? "" : "AB" + black) +
           (white.empty() ? "" : "AW" + white);
}

int DiagramSize(const char* diagram)
{
    return static_cast<int>(DiagramRows(diagram).size());
}

void SetUpDiagram(GoBoard& board, const char* diagram)
{
    std::vector<std::string> rows = DiagramRows(diagram);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
        {
            // Board points count from 1, so the first character of the first row becomes
            // MakePoint(1, 1).
            int p = MakePoint(static_cast<int>(c) + 1, static_cast<int>(r) + 1);
            if (rows[r][c] == 'X')
                board.SetupStone(BLACK, p);
            else if (rows[r][c] == 'O')
                board.SetupStone(WHITE, p);
        }
}

std::string CompactDiagram(const char* diagram)
{
    std::string out;
    for (const char* c = diagram; *c; ++c)
        if (*c != ' ' && *c != '\n')
            out += *c;
    return out;
}
