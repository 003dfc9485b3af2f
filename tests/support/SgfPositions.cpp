/*
 * Reads positions from one-line SGF games by plain text search, and converts between points and
 * GTP vertices. Rows of the points count from the top, GTP's from the bottom, so both vertex
 * functions flip the row.
 */
#include "SgfPositions.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "board/GoBoard.h"
#include "board/Point.h"

namespace {

void ReadPoints(const std::string& game, const std::string& property, int size, std::vector<int>& out)
{
    const size_t at = game.find(property + "[");
    if (at == std::string::npos)
        return;
    size_t i = at + property.size();
    // Each value takes four characters, so "[dd][pp]" is read in two rounds; the first text of
    // another shape ends the list.
    while (i + 3 < game.size() && game[i] == '[' && game[i + 3] == ']')
    {
        const int column = game[i + 1] - 'a' + 1;
        const int row = game[i + 2] - 'a' + 1;
        // A point outside the board is passed over and the reading goes on.
        if (column >= 1 && column <= size && row >= 1 && row <= size)
            out.push_back(MakePoint(column, row));
        i += 4;
    }
}

} // namespace

std::vector<SgfPosition> ReadSgfPositions(const std::string& path)
{
    std::ifstream in(path);
    std::vector<SgfPosition> positions;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.find("(;") == std::string::npos)
            continue;
        SgfPosition p;
        const size_t sz = line.find("SZ[");
        if (sz != std::string::npos)
            p.size = std::stoi(line.substr(sz + 3));
        p.toPlay = line.find("PL[W]") != std::string::npos ? WHITE : BLACK;
        ReadPoints(line, "AB", p.size, p.black);
        ReadPoints(line, "AW", p.size, p.white);
        positions.push_back(p);
    }
    return positions;
}

std::string GtpVertex(int p, int size)
{
    static const char* const columns = "ABCDEFGHJKLMNOPQRST";
    // Column 3, row 16 on 19 x 19 gives "C4": 19 - 16 + 1 = 4. The letters leave out I, so J is
    // column 9.
    return std::string(1, columns[PointColumn(p) - 1]) + std::to_string(size - PointRow(p) + 1);
}

int GtpPoint(const std::string& vertex, int size)
{
    static const std::string columns = "ABCDEFGHJKLMNOPQRST";
    const int column = static_cast<int>(columns.find(static_cast<char>(std::toupper(vertex[0])))) + 1;
    // "C4" on 19 x 19 gives column 2 + 1 = 3 and row 19 + 1 - 4 = 16.
    return MakePoint(column, size + 1 - std::atoi(vertex.c_str() + 1));
}

void SetUpPosition(GoBoard& board, const SgfPosition& position)
{
    for (int p : position.black)
        board.SetupStone(BLACK, p);
    for (int p : position.white)
        board.SetupStone(WHITE, p);
}
