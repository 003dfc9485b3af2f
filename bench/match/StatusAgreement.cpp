// The engine's group statuses against GNU Go's dragon statuses on positions of recorded
// games: for every game file given, the positions after moves 20, 30, 40 and 50, analysed
// as the engine player's root analysis does it (its tactics manager and workers, a tactics
// time of 400 ms); each group with stones is classed alive (Vulnerable, Alive), critical
// (Quarter to KoOrAlive) or dead (Dead, Weak) and compared with GNU Go's "dragon_status" of
// its first stone; stones inside a group of the other colour are dead. Prints the share that agrees, by GNU Go's class. Not run by CI.
// With --final, only each game's last position is analysed, and every group GNU Go calls
// critical there is traced: the engine's status, reason and life answers, with GNU Go's owl
// answers for each side to play.
//
//   status-agreement [--tactics-time MS] [--final] game.sgf...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GtpTestEngine.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "board/BoardContext.h"
#include "board/GameSettings.h"
#include "board/Point.h"
#include "engine/analysis/GroupRecord.h"
#include "engine/analysis/GroupStatus.h"
#include "engine/analysis/GroupTable.h"
#include "engine/generation/EvaluationDriver.h"
#include "engine/generation/PlayerContext.h"
#include "engine/players/TacticsManager.h"
#include "engine/tactics/MivoBoard.h"
#include "platform/Event.h"

namespace {

constexpr int Size = 9;
// The positions compared: after these many moves.
constexpr size_t Checkpoints[] = {20, 30, 40, 50};

struct Move
{
    int colour;
    int point; // PASS_MOVE for a pass
};

std::vector<Move> ReadMoves(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string sgf = text.str();
    std::vector<Move> moves;
    const std::regex move(R"(;\s*([BW])\[([a-s]{0,2})\])");
    for (auto it = std::sregex_iterator(sgf.begin(), sgf.end(), move); it != std::sregex_iterator(); ++it)
    {
        const std::string where = (*it)[2];
        Move m{(*it)[1] == "B" ? BLACK : WHITE, PASS_MOVE};
        if (where.size() == 2 && where[0] - 'a' < Size && where[1] - 'a' < Size)
            m.point = MakePoint(where[0] - 'a' + 1, where[1] - 'a' + 1);
        moves.push_back(m);
    }
    return moves;
}

// GTP's vertex of a point on the board.
std::string Vertex(int p)
{
    NarrowString text;
    PointToText(p, text);
    return text.Data();
}

const char* Name(const char* name) { return name ? name : "-"; }

// The records a group was joined from, and theirs, indented by depth.
void TraceMembers(const GroupRecord& group, int indent)
{
    for (const auto& member : group.members)
    {
        std::printf("%*sjoined from %s (%d stones, colour %d): %s %s, dead reason %s, merge %s, escape %d, eyes %.1f/%.1f\n", indent, "",
                    Vertex(member->FirstStone()).c_str(), member->TotalStones(), member->colour,
                    Name(GroupStatusName(member->status)), Name(StatusReasonName(member->reason)),
                    Name(StatusReasonName(member->deadReason)), Name(MergeReasonName(member->mergeReason)), member->escapeResult,
                    member->pessimisticEyes, member->optimisticEyes);
        TraceMembers(*member, indent + 2);
    }
}

// What the engine's record says of a group, beside GNU Go's reading of its first stone.
void Trace(GtpTestEngine& gnu, const GroupRecord& group, int p)
{
    bool ok = true;
    const std::string vertex = Vertex(p);
    const std::string attack = gnu.Send("owl_attack " + vertex, ok);
    const std::string defend = gnu.Send("owl_defend " + vertex, ok);
    std::printf("  %s (%d stones, owner %s): %s %s%s floor %s/%s cap %s; life %d%s, wide %d%s, third %d%s; "
                "escape %d; eyes %.1f/%.1f; interior %d; GNU Go owl_attack [%s] owl_defend [%s]\n",
                vertex.c_str(), group.TotalStones(), group.ownerColour == BLACK ? "B" : "W",
                Name(GroupStatusName(group.status)), Name(StatusReasonName(group.reason)),
                group.isEstimate ? " (estimate)" : "", Name(GroupStatusName(group.statusFloor)),
                Name(StatusReasonName(group.floorReason)), Name(GroupStatusName(group.statusCap)), group.lifeResult,
                group.lifeNotFinal ? "?" : "", group.lifeResult2, group.life2NotFinal ? "?" : "", group.lifeResult3,
                group.life3NotFinal ? "?" : "", group.escapeResult, group.pessimisticEyes, group.optimisticEyes,
                group.interior.Count(), attack.c_str(), defend.c_str());
    TraceMembers(group, 4);
}

const char* ClassOf(int status)
{
    if (status == GroupStatus::Alive || status == GroupStatus::Vulnerable)
        return "alive";
    if (status == GroupStatus::Dead || status == GroupStatus::Weak)
        return "dead";
    return "critical";
}

} // namespace

int main(int argc, char** argv)
{
    int tacticsTime = 400;
    bool finalOnly = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--tactics-time" && i + 1 < argc)
            tacticsTime = std::atoi(argv[++i]);
        else if (arg == "--final")
            finalOnly = true;
        else
            files.push_back(arg);
    }
    if (!GtpTestEngine::IsAvailable())
    {
        std::fprintf(stderr, "%s is missing\n", GtpTestEngine::GnuGoPath);
        return 2;
    }
    TestOptions options;
    StartSolverModules();
    SetCurrentBoardSize(Size);
    std::map<std::string, std::pair<int, int>> byClass; // GNU Go's class: agreed, compared
    int groups = 0, agreed = 0;
    for (const std::string& file : files)
    {
        const std::vector<Move> moves = ReadMoves(file);
        std::vector<size_t> checkpoints(std::begin(Checkpoints), std::end(Checkpoints));
        if (finalOnly)
        {
            checkpoints = {moves.size()};
            std::printf("%s\n", file.c_str());
        }
        if (moves.empty() || moves.size() < checkpoints.front())
            continue;
        // One GNU Go per game, playing on from one checkpoint to the next; the engine gets a
        // fresh context at every checkpoint, as an analysis leaves its marks on the board.
        GtpTestEngine gnu;
        if (!gnu.Start())
            return 2;
        bool ok = true;
        gnu.Send("boardsize 9", ok);
        gnu.Send("clear_board", ok);
        size_t sent = 0;
        for (const size_t at : checkpoints)
        {
            if (moves.size() < at)
                break;
            for (; sent < at; ++sent)
            {
                const Move& m = moves[sent];
                if (m.point != PASS_MOVE)
                    gnu.Send(std::string("play ") + (m.colour == BLACK ? "B " : "W ") + Vertex(m.point), ok);
            }
            Event abort(true, false);
            PlayerContext context(GameSettings(Size, 0, 7.0, 0), nullptr, [&abort](MivoBoard& board) {
                return std::make_unique<TacticsManager>(board, abort);
            });
            MivoBoard& board = context.Board();
            for (size_t i = 0; i < at; ++i)
                board.Play(moves[i].point, moves[i].colour);
            board.SetToPlay(Opponent(moves[at - 1].colour));
            GenerateCandidates(context.Evaluator(), tacticsTime, 4, 0);
            if (finalOnly)
            {
                // Every dragon GNU Go calls critical, by its own first stone.
                const std::vector<std::string> words = GtpTestEngine::Words(gnu.Send("dragon_status", ok));
                for (size_t w = 0; w + 1 < words.size(); ++w)
                    if (words[w + 1] == "critical" && words[w].back() == ':')
                        for (int p = 1; p <= MAX_POINT; ++p)
                            if (board.IsOnBoard(p) && Vertex(p) + ":" == words[w])
                                if (const GroupRecord* group = context.Groups().GroupAt(p))
                                    Trace(gnu, *group, p);
            }
            std::set<std::pair<const GroupRecord*, int>> seen;
            for (int row = 1; row <= Size; ++row)
                for (int column = 1; column <= Size; ++column)
                {
                    const int p = MakePoint(column, row);
                    if (!board.IsOccupied(p))
                        continue;
                    const GroupRecord* group = context.Groups().GroupAt(p);
                    const int colour = board.GetColour(p);
                    if (!group || !seen.insert({group, colour}).second)
                        continue;
                    const std::string reply = gnu.Send("dragon_status " + Vertex(p), ok);
                    const std::vector<std::string> words = GtpTestEngine::Words(reply);
                    if (!ok || words.empty() || words[0] == "unknown")
                        continue;
                    // Dead stones join the group around them: a group owned by the other
                    // colour counts them dead.
                    const std::string ours = group->ownerColour != colour ? "dead" : ClassOf(group->status);
                    ++groups;
                    auto& entry = byClass[words[0]];
                    ++entry.second;
                    if (ours == words[0])
                    {
                        ++agreed;
                        ++entry.first;
                    }
                }
        }
        gnu.Stop();
    }
    std::printf("groups compared %d, agree %d (%.1f %%)\n", groups, agreed, groups ? 100.0 * agreed / groups : 0.0);
    for (const auto& [name, counts] : byClass)
        std::printf("  GNU Go %s: %d of %d agree\n", name.c_str(), counts.first, counts.second);
    return 0;
}
