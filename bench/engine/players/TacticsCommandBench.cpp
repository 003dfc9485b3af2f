// Time of each Tools-menu tactics command (both passes, the answer written into the tree) on a
// table of small positions, beside GNU Go's time for the same questions in the same run: for
// a capture its attack and defence, for a race its semeai analysis from both sides, for life
// and death its owl attack and defence, for a connection its connect and disconnect, for a
// ladder its ladder attack. GNU Go's rows are skipped when the program is missing; each of
// its rows carries GNU Go's answers as the label, and each of ours the name the command gave
// the node, so the table also shows what each found. The times are wall-clock times: GNU Go
// computes in its own process.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GtpTestEngine.h"
#include "RecordModules.h"
#include "SolverModules.h"
#include "TestOptions.h"
#include "Utf8Text.h"
#include "board/GameSettings.h"
#include "commands/HeadlessUserInterface.h"
#include "engine/players/TacticsProblemCommand.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/CodePageConverter.h"
#include "records/Node.h"
#include "records/Property.h"

namespace {

struct TacticsFixture
{
    const char* name;
    int kind;
    const char* sgf;
    // GNU Go's questions for the same problem; the blocks in GTP coordinates.
    std::vector<std::string> gnugo;
};

// 9 x 9 positions; the targets carry TR (and SQ where the command uses squares).
const std::vector<TacticsFixture>& Fixtures()
{
    static const std::vector<TacticsFixture> fixtures = {
        {"atari_capture_or_escape", TacticsKind::Capture, "(;SZ[9]AB[de][ed][fe]AW[ee]TR[ee]PL[B])",
         {"attack E5", "defend E5"}},
        {"two_liberties", TacticsKind::Capture, "(;SZ[9]AB[cd][dc][ee]AW[dd]TR[dd]PL[B])", {"attack D6", "defend D6"}},
        {"ladder_check_works", TacticsKind::LadderCheck, "(;SZ[9]AB[cd][dc][ee]AW[dd]TR[dd]PL[B])",
         {"ladder_attack D6"}},
        {"ladder_check_in_atari", TacticsKind::LadderCheck, "(;SZ[9]AB[dc][cd][ed][ee]AW[dd]TR[dd]PL[W])",
         {"defend D6"}},
        {"ladder_check_breaker", TacticsKind::LadderCheck, "(;SZ[9]AB[dc][cd][ed][ee]AW[dd][cg]TR[dd]PL[W])",
         {"defend D6"}},
        {"semeai_four_against_three", TacticsKind::Capture,
         "(;SZ[9]AB[ae][be][ce][af][ag][ah][ai][bi][df][dg][dh][di]"
         "AW[de][ee][fe][cf][cg][ch][ci][ff][fg][fh][fi]TR[df][cf]SQ[ae][de]PL[B])",
         {"analyze_semeai D4 C4", "analyze_semeai C4 D4"}},
        {"corner_straight_three", TacticsKind::LifeAndDeath,
         "(;SZ[9]AW[da][ab][bb][cb][db]AB[ea][eb][ac][bc][cc][dc][ec]TR[ab]PL[B])", {"owl_attack A8", "owl_defend A8"}},
        {"diagonal_connection", TacticsKind::Connection, "(;SZ[9]AB[cc][dd]AW[gg]TR[cc][dd]PL[B])",
         {"connect C7 D6", "disconnect C7 D6"}},
        {"cutting_point", TacticsKind::Connection, "(;SZ[9]AB[cc][dd]AW[cd][gg]TR[cc][dd]PL[B])",
         {"connect C7 D6", "disconnect C7 D6"}},
    };
    return fixtures;
}

// What the program needs before the first command, once per process.
void StartModules()
{
    static const bool started = [] {
        StartRecordModules();
        StartSolverModules();
        if (!GetCodePageConverter())
            InitLanguageSupport(9, WideString(), WideString());
        return true;
    }();
    (void)started;
}

// Each iteration starts from a new user interface over a new engine board, so that no search
// finds its answers cached from the iteration before (GNU Go's cache is cleared likewise).
void BM_TacticsCommand(benchmark::State& state, const TacticsFixture& fixture)
{
    StartModules();
    TestOptions options;
    std::unique_ptr<HeadlessUserInterface> ui;
    std::vector<Node> roots;
    for (auto _ : state)
    {
        state.PauseTiming();
        ui.reset();
        ui = std::make_unique<HeadlessUserInterface>(
            std::make_unique<MivoBoard>(GameSettings(19, 0, 0.0, RULES_SIMPLE), true));
        roots = ui->OpenSgf(fixture.sgf);
        state.ResumeTiming();
        TacticsProblemCmd command(ui.get(), fixture.kind);
        if (!ui->Perform(command))
        {
            state.SkipWithError("the command refused the fixture");
            return;
        }
    }
    WideString name;
    if (!roots.empty() && roots.front().GetTextProp(Prop::N, name))
        state.SetLabel(U8(name));
}

// The GTP vertex of an SGF point on a board of the given size ("dd" on 9 x 9 is D6; no I).
std::string Vertex(char column, char row, int size)
{
    char letter = static_cast<char>('A' + (column - 'a'));
    if (letter >= 'I')
        ++letter;
    return std::string(1, letter) + std::to_string(size - (row - 'a'));
}

// The GTP commands that set up the fixture's stones on a cleared 9 x 9 board.
std::vector<std::string> SetUpCommands(const std::string& sgf)
{
    std::vector<std::string> commands = {"boardsize 9", "clear_board"};
    for (const char* tag : {"AB", "AW"})
    {
        const std::string colour = tag[1] == 'B' ? "black" : "white";
        size_t at = sgf.find(tag);
        if (at == std::string::npos)
            continue;
        at += 2;
        while (at + 3 < sgf.size() && sgf[at] == '[')
        {
            commands.push_back("play " + colour + " " + Vertex(sgf[at + 1], sgf[at + 2], 9));
            at += 4;
        }
    }
    return commands;
}

void BM_GnuGo(benchmark::State& state, const TacticsFixture& fixture)
{
    if (!GtpTestEngine::IsAvailable())
    {
        state.SkipWithError("gnugo is missing");
        return;
    }
    GtpTestEngine gnugo;
    if (!gnugo.Start())
    {
        state.SkipWithError("gnugo did not start");
        return;
    }
    bool ok = false;
    for (const std::string& command : SetUpCommands(fixture.sgf))
    {
        gnugo.Send(command, ok);
        if (!ok)
        {
            state.SkipWithError(("gnugo refused: " + command).c_str());
            return;
        }
    }
    std::string answers;
    for (auto _ : state)
    {
        answers.clear();
        for (const std::string& question : fixture.gnugo)
        {
            state.PauseTiming();
            gnugo.Send("clear_cache", ok);
            state.ResumeTiming();
            const std::string reply = gnugo.Send(question, ok, 120000);
            answers += (answers.empty() ? "" : " | ") + question + " = " + (ok ? reply : "?");
        }
    }
    state.SetLabel(answers);
    gnugo.Stop();
}

const bool g_registered = [] {
    for (const TacticsFixture& fixture : Fixtures())
    {
        benchmark::RegisterBenchmark((std::string("BM_TacticsCommand/") + fixture.name).c_str(), BM_TacticsCommand,
                                     fixture)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_GnuGo/") + fixture.name).c_str(), BM_GnuGo, fixture)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
