// A strength match of the engine player against GNU Go at a fixed level, played through the
// game contest and the GTP player as the program plays it, both sides on the same sudden-death
// clock and colours alternating. A second GNU Go (Chinese rules) scores every finished game
// as referee. A refused move, a loss on time, a game that does not end and a player failure
// count as losses of the side that caused them and are listed.
//
//   engine-match [--games N] [--level L] [--minutes M] [--engine NAME] [--size S] [--komi K]
//                [--first F] [--sgf DIR] [--option N=V ...]
//
// --first numbers the games from F (colours alternate by that number, so that several
// processes can share one match); on 9 x 9 each pair of games (one with either colour) opens
// with the next two fixed moves of a small table, since both programs otherwise repeat their
// games; --sgf saves every game as DIR/level<L>-game<N>.sgf with the
// engine's values, candidates and territory, the outcome in the game comment; --option sets
// integer option N to V for the match (repeatable), to compare engine settings on equal terms.
//
// Prints one line per game and a summary: wins of the engine out of N with a 95 % interval,
// the mean and longest seconds per move of each side, and every resignation with the
// referee's score at that point. Not run by CI (scripts/strength-match runs it).
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GtpTestEngine.h"
#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "board/BoardContext.h"
#include "board/GoBoard.h"
#include "board/Point.h"
#include "engine/players/MivorelPlayer.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "net/GTPPlayer.h"
#include "platform/Event.h"
#include "records/GameContest.h"
#include "records/GamesArray.h"
#include "records/Property.h"
#include "records/SgfReader.h"
#include "records/SgfWriter.h"

namespace {

struct Settings
{
    int games = 20;
    int level = 1;
    int minutes = 2;
    int size = 9;
    double komi = 7.0;
    std::string engine = "Mivorel";
    int first = 1;
    std::string sgfFolder;
    std::vector<std::pair<int, int>> options; // integer options set for the match
};

struct SideTimes
{
    double total = 0;
    double longest = 0;
    int moves = 0;
    void Add(double seconds)
    {
        total += seconds;
        longest = std::max(longest, seconds);
        ++moves;
    }
};

struct GameOutcome
{
    bool engineWon = false;
    std::string how;    // score, resignation, time, error, no end
    std::string score;  // the referee's
    std::string recorded; // the RE the game contest wrote
    int moves = 0;
};

WideString Wide(const std::string& text)
{
    return WideString(NarrowString(text.c_str()), 65001);
}

std::string Vertex(uint32_t move)
{
    if (IsPassWord(move))
        return "pass";
    NarrowString text;
    PointToText(MovePoint(move), text);
    return text.Data();
}

// The referee's score of the moves, "B+3.0" or "W+10.0"; "refused move n" when it did not
// take a move of the record; empty when it could not score.
std::string RefereeScore(const std::vector<uint32_t>& moves, const Settings& s)
{
    GtpTestEngine referee;
    if (!referee.Start(GtpTestEngine::GnuGoPath, {"--mode", "gtp", "--chinese-rules"}))
        return {};
    bool ok = true;
    referee.Send("boardsize " + std::to_string(s.size), ok);
    referee.Send("clear_board", ok);
    referee.Send("komi " + std::to_string(s.komi), ok);
    int number = 0;
    for (uint32_t move : moves)
    {
        ++number;
        referee.Send(std::string("play ") + (MoveColour(move) == WHITE ? "W " : "B ") + Vertex(move), ok);
        if (!ok)
            return "refused move " + std::to_string(number);
    }
    std::string score = referee.Send("final_score", ok, 120000);
    referee.Stop();
    return ok ? score : std::string();
}

bool ScoreFavours(const std::string& score, int colour)
{
    return !score.empty() && score[0] == (colour == BLACK ? 'B' : 'W');
}

// A result text ("B+3.5", "W+10.0", "0", "B=W") as a margin for Black; false for a text
// without a margin.
bool ResultMargin(const std::string& text, double& margin)
{
    if (text == "0" || text == "B=W")
    {
        margin = 0;
        return true;
    }
    if (text.size() < 3 || (text[0] != 'B' && text[0] != 'W') || text[1] != '+')
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + 2, &end);
    if (end == text.c_str() + 2 || *end != '\0')
        return false;
    margin = text[0] == 'B' ? value : -value;
    return true;
}

// "agrees", "differs" or "wrong winner": the recorded result against the referee's count.
std::string RecordedAgainstReferee(const GameOutcome& outcome)
{
    double recorded = 0, referee = 0;
    if (!ResultMargin(outcome.recorded, recorded) || !ResultMargin(outcome.score, referee))
        return "differs";
    if (std::fabs(recorded - referee) < 0.01)
        return "agrees";
    return (recorded > 0) != (referee > 0) || (recorded == 0) != (referee == 0) ? "wrong winner" : "differs";
}

// Saves the game with its outcome in the game comment.
void SaveRecord(Node root, const Settings& s, int number, const GameOutcome& outcome)
{
    if (s.sgfFolder.empty())
        return;
    const std::string comment = std::string(outcome.engineWon ? "engine won" : "engine lost") + " by " + outcome.how
                                + ", referee " + (outcome.score.empty() ? "-" : outcome.score);
    root.SetTextProp(Prop::GC, Wide(comment));
    const std::string path = s.sgfFolder + "/level" + std::to_string(s.level) + "-game" + std::to_string(number)
                             + ".sgf";
    CellList games;
    games.Append(root.Handle());
    if (!SaveGameFile(Wide(path), games, 4, false, true))
        std::fprintf(stderr, "could not save %s\n", path.c_str());
}

// Black's and White's first moves, played for both sides before the clock runs; the pair of
// games numbered 2k - 1 and 2k takes entry k - 1 (taken round), one with either colour.
constexpr const char* Openings[][2] = {
    {"E5", "C3"}, {"E5", "G7"}, {"E5", "D3"}, {"E5", "C5"}, {"C3", "E5"}, {"C3", "G7"}, {"D4", "F6"},
    {"D4", "E6"}, {"F6", "D4"}, {"E4", "E6"}, {"C4", "F5"}, {"G3", "C7"}, {"E5", "G5"}, {"D5", "F5"},
    {"E3", "E6"}, {"F4", "D6"}, {"C7", "E5"}, {"D6", "F4"}, {"E5", "F3"}, {"G5", "C5"},
};

void PlayOpening(GameContest& contest, const Settings& s, int number)
{
    if (s.size != 9)
        return;
    const auto& opening = Openings[((number - 1) / 2) % std::size(Openings)];
    int colour = BLACK;
    for (const char* vertex : opening)
    {
        const int point = TextToPoint(NarrowString(vertex), 0, nullptr, true);
        if (!contest.PlayMove(point, colour, false, false, nullptr, nullptr))
            std::fprintf(stderr, "game %d: opening move %s refused\n", number, vertex);
        colour = Opponent(colour);
    }
}

GameOutcome PlayGame(const Settings& s, int number, int engineColour, SideTimes& engineTimes, SideTimes& gnuTimes)
{
    GoBoard board(GameSettings(19, 0, 0.0, RULES_SIMPLE));
    GamesArray games(false);
    GameOutcome outcome;
    std::vector<uint32_t> moves;
    Node root;
    {
        GameContest contest(board, games);
        const std::string seconds = std::to_string(s.minutes * 60);
        char komi[32];
        std::snprintf(komi, sizeof komi, "%.1f", s.komi);
        const std::string sgf = "(;SZ[" + std::to_string(s.size) + "]KM[" + komi + "]RU[Chinese]BL[" + seconds
                                + "]WL[" + seconds + "])";
        CellList read;
        ReadGamesFromText(sgf.c_str(), read);
        root = Node(read.First());
        contest.AddGames({root}, true, false);
        contest.MarkGameInPlay(root, 0);
        MivorelPlayerFactory engineFactory;
        GTPPlayerFactory gnuFactory;
        contest.SetPlayer(engineColour, engineFactory.CreatePlayer(board, &contest, engineColour, MivorelPlayer::Kind,
                                                                   Wide(s.engine), nullptr));
        const int gnuColour = Opponent(engineColour);
        contest.SetPlayer(gnuColour, gnuFactory.CreatePlayer(board, &contest, gnuColour, GTPPlayer::Kind,
                                                             Wide("GNU Go"), nullptr));
        PlayOpening(contest, s, number);
        contest.RunClock(true);
        auto last = std::chrono::steady_clock::now();
        int errorColour = 0;
        Event tick(true, false);
        // A game that runs past twice both clocks has hung.
        const auto giveUp = last + std::chrono::minutes(2 * s.minutes + 5);
        while (contest.Clock().GetState() == GameClock::Running && std::chrono::steady_clock::now() < giveUp)
        {
            for (int colour : {BLACK, WHITE})
                if (Player* p = contest.GetPlayer(colour); p && p->TakePendingError() != 0)
                    errorColour = colour;
            if (errorColour)
                break;
            if (!contest.PollResults())
            {
                tick.Wait(5);
                continue;
            }
            const int mover = contest.GetColorToPlay();
            bool moved = false, attention = false;
            int move = 0;
            contest.ApplyResult(moved, attention, move);
            if (!moved)
                continue;
            const auto now = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            (mover == engineColour ? engineTimes : gnuTimes).Add(seconds);
        }
        for (Node n = root.FirstChild(); n; n = n.FirstChild())
            if (n.HasMove() && MovePoint(n.GetMove()) != RESIGN_MOVE)
                moves.push_back(n.GetMove());
        outcome.moves = static_cast<int>(moves.size());
        WideString result;
        contest.GameInfoNode().GetTextProp(Prop::RE, result);
        const std::string re = NarrowString(result, 65001).Data();
        outcome.recorded = re;
        const bool stillRunning = contest.Clock().GetState() == GameClock::Running;
        contest.DeletePlayers();
        SetCurrentBoardSize(s.size);
        outcome.score = RefereeScore(moves, s);
        if (errorColour)
        {
            outcome.how = errorColour == engineColour ? "engine failed" : "GNU Go failed";
            outcome.engineWon = errorColour != engineColour;
        }
        else if (stillRunning)
        {
            outcome.how = "no end";
            outcome.engineWon = false;
        }
        else if (re.find("+R") != std::string::npos)
        {
            outcome.how = "resignation";
            outcome.engineWon = ScoreFavours(re, engineColour);
        }
        else if (re.find("+T") != std::string::npos
                 || contest.Clock().GetTimeLeft(engineColour) <= 0 || contest.Clock().GetTimeLeft(gnuColour) <= 0)
        {
            outcome.how = "time";
            outcome.engineWon = contest.Clock().GetTimeLeft(engineColour) > 0;
        }
        else
        {
            // A drawn game ("0") is no win.
            outcome.how = outcome.score == "0" ? "draw" : "score";
            outcome.engineWon = ScoreFavours(outcome.score, engineColour);
        }
    }
    SaveRecord(root, s, number, outcome);
    root.DeleteTree();
    return outcome;
}

// The 95 % Wilson interval of wins out of n, in percent.
void WilsonInterval(int wins, int n, double& low, double& high)
{
    if (n == 0)
    {
        low = 0;
        high = 100;
        return;
    }
    const double z = 1.96;
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z * z / n);
    low = 100 * std::max(0.0, centre - half);
    high = 100 * std::min(1.0, centre + half);
}

const char* const Usage =
    "usage: engine-match [--games N] [--level L] [--minutes M] [--engine NAME] [--size S] [--komi K]\n"
    "                    [--first F] [--sgf DIR] [--option N=V ...]\n"
    "Plays the engine against GNU Go at level L (default: 20 games, level 1, 2 minutes each, 9 x 9,\n"
    "komi 7); --first numbers the games from F, --sgf saves them in DIR, --option sets integer\n"
    "option N to V for the match (repeatable).\n";

// A whole number, all of the text.
bool ReadInt(const char* text, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end || n < INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

bool ReadDouble(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && !*end;
}

// Reads the command line into s. Returns -1 to go on with the match, else the exit code: 0 after
// --help, 2 after a word it does not know or a value it cannot read (the usage goes with both).
int ReadArguments(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string key = argv[i];
        if (key == "--help" || key == "-h")
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        const bool known = key == "--games" || key == "--level" || key == "--minutes" || key == "--size"
            || key == "--komi" || key == "--engine" || key == "--first" || key == "--sgf" || key == "--option";
        if (!known)
        {
            std::fprintf(stderr, "engine-match: unknown argument %s\n%s", key.c_str(), Usage);
            return 2;
        }
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "engine-match: %s wants a value\n%s", key.c_str(), Usage);
            return 2;
        }
        const char* value = argv[++i];
        bool read = true;
        if (key == "--games")
            read = ReadInt(value, s.games) && s.games > 0;
        else if (key == "--level")
            read = ReadInt(value, s.level);
        else if (key == "--minutes")
            read = ReadInt(value, s.minutes) && s.minutes > 0;
        else if (key == "--size")
            read = ReadInt(value, s.size) && s.size >= 2 && s.size <= 19;
        else if (key == "--komi")
            read = ReadDouble(value, s.komi);
        else if (key == "--engine")
            s.engine = value;
        else if (key == "--first")
            read = ReadInt(value, s.first) && s.first > 0;
        else if (key == "--sgf")
            s.sgfFolder = value;
        else
        {
            int number = 0, setting = 0;
            char tail = 0;
            read = std::sscanf(value, "%d=%d%c", &number, &setting, &tail) == 2;
            if (read)
                s.options.emplace_back(number, setting);
        }
        if (!read)
        {
            std::fprintf(stderr, "engine-match: %s cannot take %s\n%s", key.c_str(), value, Usage);
            return 2;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    Settings s;
    if (const int code = ReadArguments(argc, argv, s); code >= 0)
        return code;
    if (!GtpTestEngine::IsAvailable())
    {
        std::fprintf(stderr, "%s is missing\n", GtpTestEngine::GnuGoPath);
        return 2;
    }
    TestOptions options;
    StartSolverModules();
    StartRecordModules();
    SetOption(Opt::MainLineComputerMove, 1);
    SetOption(Opt::MivorelResign, 1);
    if (!s.sgfFolder.empty())
    {
        SetOption(Opt::SaveTerritory, 1);
        SetOption(Opt::SaveAllMotives, 1);
    }
    for (const auto& [number, setting] : s.options)
        SetOption(number, setting);
    SetEngineEntry(0, Wide("GNU Go"), Wide(GtpTestEngine::GnuGoPath),
                   Wide("gnugo --mode gtp --level " + std::to_string(s.level)));

    int wins = 0;
    // The engine's margins by the referee's count (resigned games at the point of resignation).
    double marginSum = 0;
    int margins = 0;
    SideTimes engineTimes, gnuTimes;
    std::vector<std::string> incidents;
    for (int game = s.first - 1; game < s.first - 1 + s.games; ++game)
    {
        const int engineColour = game % 2 == 0 ? BLACK : WHITE;
        const GameOutcome outcome = PlayGame(s, game + 1, engineColour, engineTimes, gnuTimes);
        wins += outcome.engineWon ? 1 : 0;
        if (double margin = 0; ResultMargin(outcome.score, margin))
        {
            marginSum += engineColour == BLACK ? margin : -margin;
            ++margins;
        }
        std::printf("game %2d: engine %s, %s %s, %d moves, referee %s", game + 1,
                    engineColour == BLACK ? "Black" : "White",
                    outcome.engineWon ? "won" : outcome.how == "draw" ? "drew" : "lost", outcome.how.c_str(),
                    outcome.moves, outcome.score.empty() ? "-" : outcome.score.c_str());
        // A counted game: the result the program recorded, judged against the referee's count.
        if (outcome.how == "score" || outcome.how == "draw")
            std::printf(", recorded %s (%s)", outcome.recorded.empty() ? "-" : outcome.recorded.c_str(),
                        RecordedAgainstReferee(outcome).c_str());
        std::printf("\n");
        std::fflush(stdout);
        if (outcome.how != "score" && outcome.how != "draw")
            incidents.push_back("game " + std::to_string(game + 1) + ": " + outcome.how + ", referee "
                                + (outcome.score.empty() ? "-" : outcome.score));
        while (TakePendingError())
        {
        }
    }
    double low = 0, high = 0;
    WilsonInterval(wins, s.games, low, high);
    std::printf("\n%s against GNU Go level %d, %dx%d, komi %.1f, %d min sudden death each\n", s.engine.c_str(),
                s.level, s.size, s.size, s.komi, s.minutes);
    for (const auto& [number, setting] : s.options)
        std::printf("option %d = %d\n", number, setting);
    std::printf("engine wins %d of %d (%.0f %%, 95 %% interval %.0f-%.0f %%)\n", wins, s.games,
                s.games ? 100.0 * wins / s.games : 0.0, low, high);
    std::printf("engine margin by the referee: mean %+.1f over %d scored games (sum %.1f)\n",
                margins ? marginSum / margins : 0.0, margins, marginSum);
    std::printf("seconds per move: engine mean %.2f longest %.2f; GNU Go mean %.2f longest %.2f\n",
                engineTimes.moves ? engineTimes.total / engineTimes.moves : 0.0, engineTimes.longest,
                gnuTimes.moves ? gnuTimes.total / gnuTimes.moves : 0.0, gnuTimes.longest);
    // The sums, for joining the summaries of several processes.
    std::printf("moves and seconds: engine %d %.2f; GNU Go %d %.2f\n", engineTimes.moves, engineTimes.total,
                gnuTimes.moves, gnuTimes.total);
    for (const std::string& incident : incidents)
        std::printf("%s\n", incident.c_str());
    return 0;
}
