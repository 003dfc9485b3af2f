/*
 * Answers one tactical question about a few blocks for each side moving first and writes the
 * results into the game tree. Perform collects the targets, runs the search that fits the kind
 * under a time limit, lets ClassifyTacticsValue turn the value into a message, and adds a result
 * node with the principal moves below it. The sign of a value tells who wins: zero or more for
 * Black, below zero for White. Both passes share the board, the targets and an outcome array
 * indexed by colour, from which the texts are merged into the current node's name.
 */
#include "engine/players/TacticsProblemCommand.h"

#include "board/Point.h"
#include "board/PointSet.h"
#include "commands/AnalysisCommands.h"
#include "commands/UserInterface.h"
#include "engine/players/SolverBridge.h"
#include "engine/tactics/BlockAnalysis.h"
#include "engine/tactics/CaptureSearch.h"
#include "engine/tactics/ConnSearch.h"
#include "engine/tactics/LifeProblem.h"
#include "engine/tactics/LifeSearch.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/SearchStatistics.h"
#include "engine/tactics/SearchValue.h"
#include "engine/tactics/SemeaiSearch.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "records/PropertyValues.h"
#include "records/WaitCursor.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Perform sets this bit on the squared blocks and passes the same bit to the semeai search, so
// both uses must change together.
constexpr uint32_t kSafeBlockFlag = 0x80;
// "No answer was found for this life-and-death problem ...": neither pass of the solver
// settled anything, so the user learns why the variations carry no text.
constexpr int kLifeProblemUnanswered = 5976;

// What a colour's pass left: the message, the colour it names, and whether it settled the
// question.
struct PassOutcome
{
    // Zero means the pass has no text, and it then adds nothing to the combined name.
    int message = 0;
    int named = 0;
    bool known = false;
};

// The stones of the blocks of points, in their order.
CellList StonesOf(GoBoard& board, const CellList& points)
{
    CellList stones;
    for (uint32_t p : points) {
        CellList block;
        board.GetStones(static_cast<int>(p), block);
        for (uint32_t stone : block)
            stones.Append(stone);
    }
    return stones;
}

// The view of the board that a search draws into, while the command runs.
class SearchViewScope
{
public:
    // Tying begin and end to a scope also closes the view on the early return inside Perform's
    // loop.
    explicit SearchViewScope(UserInterface& ui) : m_ui(ui), m_display(ui.BeginSearchView()) {}
    ~SearchViewScope() { m_ui.EndSearchView(); }
    // A copy would end the same view a second time.
    SearchViewScope(const SearchViewScope&) = delete;
    SearchViewScope& operator=(const SearchViewScope&) = delete;
    SearchDisplay* Display() const { return m_display; }

private:
    UserInterface& m_ui;
    SearchDisplay* m_display;
};

// One search of a pass under the tactics time limit; its statistics are copied out after it.
template <class Run>
void Timed(SearchProtocol& search, uint32_t milliseconds, SearchStatistics& statistics, Run run)
{
    {
        // The search holds only a pointer to this local control, so it must be detached before the
        // block ends; otherwise the search would keep the address of a dead object.
        TimeSearchControl control(search, milliseconds);
        search.SetSearchControl(&control);
        run();
        search.SetSearchControl(nullptr);
    }
    search.GetStatistics(statistics);
}

// The points of a list, in its order.
std::vector<int> PointsOf(const CellList& list)
{
    std::vector<int> points;
    for (uint32_t p : list)
        points.push_back(static_cast<int>(p));
    return points;
}

} // namespace

// An unproven value gives an empty verdict. Ko is tested first, so a ko is never reported as
// final. A plain result is final when it does not hang on moving first: the target survives though
// its opponent began, falls though it began itself, or no real first move was found. For a Black
// target with a plain positive value, Black starting with a real move gives 3109, not final; White
// starting gives 3115, final.
TacticsVerdict ClassifyTacticsValue(int kind, int value, int targetColour, int mover, bool decidedSequence)
{
    TacticsVerdict verdict;
    if (!IsProvenValue(value))
        return verdict;
    const int t = targetColour;
    const int m = mover;
    const int w = value >= 0 ? BLACK : WHITE;
    const bool ko = IsKoValue(value);
    auto say = [&](int message, int named, bool final) {
        verdict.message = message;
        verdict.named = named;
        verdict.final = final;
        return verdict;
    };
    switch (kind) {
    case TacticsKind::Capture:
        if (ko)
            return say(m == t ? 3113 : 3112, m, false);
        if (IsSekiValue(value))
            return say(3103, m, false);
        // Targets of both colours make t 3, which never equals w, so a race always falls through
        // to the cases below.
        if (w == t) {
            if (IsLadderValue(value))
                return say(3110, m, false);
            if (decidedSequence && m == t)
                return say(3109, m, false);
            return say(3115, t, true);
        }
        if (IsLadderValue(value))
            return say(3111, m, false);
        // The mover is compared with the winner rather than with t, because in a race t is 3 and
        // differs from either mover.
        if (decidedSequence && m == w)
            return say(3108, m, false);
        // A race names its loser: if Black wins, 1 ^ 3 = 2 names White.
        return say(3114, t == 3 ? (w ^ 3) : t, true);
    case TacticsKind::LifeAndDeath:
    case TacticsKind::Connection: {
        // Life and connection share one decision tree and differ only in their message numbers.
        const bool life = kind == TacticsKind::LifeAndDeath;
        if (w == t) {
            if (ko)
                return say(life ? 3104 : 3120, m, false);
            if (decidedSequence && m == t)
                return say(life ? 3100 : 3118, m, false);
            return say(life ? 3106 : 3116, t, true);
        }
        if (ko)
            return say(life ? 3105 : 3121, m, false);
        if (decidedSequence && m != t)
            return say(life ? 3101 : 3119, m, false);
        return say(life ? 3107 : 3117, t, true);
    }
    // Ladder checks have no case here; Perform chooses their message itself.
    default:
        return verdict;
    }
}

TacticsProblemCmd::TacticsProblemCmd(UserInterface* ui, int kind)
    : Command(ui, CmdFlag::NeedsLegalPosition | CmdFlag::ChangesGame), m_kind(kind)
{
}

bool TacticsProblemCmd::IsEnabled()
{
    return EngineMayAnalyze(*m_owner);
}

bool TacticsProblemCmd::Perform()
{
    // The searches work on the displayed board itself, so it has to be the board type that
    // provides them.
    auto* board = dynamic_cast<MivoBoard*>(&m_owner->DisplayBoard());
    Node current = m_owner->GetCurrentGame();
    if (board == nullptr || !current)
        return false;

    // A life question may go on without targets when the position is a local problem; the solver
    // branch can then supply them.
    const bool local = m_kind == TacticsKind::LifeAndDeath && IsLocalProblemPosition(*board);
    CellList targets;
    bool messageShown = false;
    const bool found = m_owner->GetTacticsTargets(m_kind, targets, messageShown);
    if (!found && !local) {
        // The target lookup may already have told the user why it failed, and then this second
        // message is left out.
        if (!messageShown)
            m_owner->ShowMessage(510, 16);
        return false;
    }

    // Blocks on squared points count as safe for the searches that ask.
    CellList squared;
    current.FindInheritedListProp(Prop::SQ, squared);
    for (uint32_t p : squared)
        if (board->IsOnBoard(static_cast<int>(p)) && !board->IsEmpty(static_cast<int>(p)))
            board->SetBlockFlags(static_cast<int>(p), kSafeBlockFlag);

    // Without the lower bound a negative option would wrap: -1 would become 4294967295 ms, about
    // 49 days.
    const uint32_t milliseconds = static_cast<uint32_t>(std::max(0, GetOption(Opt::MSecTactics)));
    SearchStatistics statistics;
    SearchValue value = 0;
    CellList sequence;
    PositionPattern pattern;
    PassOutcome outcome[3];
    WideString caption;
    WideString combined;
    WaitCursor wait;

    SearchViewScope view(*m_owner);
    const int displayFlags = GetOption(Opt::ShowSequence) ? 4 : 0;
    // Or-ing the colours gives 1 or 2 for one side and 1 | 2 = 3 for both, which selects the
    // semeai search below.
    int targetColour = 0;
    for (uint32_t p : targets)
        targetColour |= board->GetColour(static_cast<int>(p));

    // Read once, before a pass puts its own side on the board. The other mover follows by ^ 3,
    // since 1 ^ 3 = 2 and 2 ^ 3 = 1.
    const int firstMover = board->GetToPlay();
    bool solverAnswered = false;
    bool solverAsked = false;
    for (int mover : {firstMover, firstMover ^ 3}) {
        ToPlayGuard toPlay(*board, mover);
        outcome[mover].named = mover;
        switch (m_kind) {
        case TacticsKind::Capture:
            // The race search takes the first two targets in list order. Targets of a single
            // colour go to the capture search as a whole list.
            if (const std::vector<int> blocks = PointsOf(targets); targetColour == 3 && blocks.size() >= 2) {
                SemeaiSearch& semeai = board->GetSemeaiSearch();
                Timed(semeai, milliseconds, statistics, [&] {
                    value = semeai.SearchSemeai(blocks[0], blocks[1], kSafeBlockFlag, &sequence, &pattern);
                });
            } else {
                CaptureSearch& capture = board->GetCaptureSearch();
                Timed(capture, milliseconds, statistics,
                      [&] { capture.SearchBlocks(value, targets, 4, &sequence, &pattern); });
            }
            break;
        case TacticsKind::LifeAndDeath:
            if (GetOption(Opt::UseVeRadiz)) {
                solverAsked = true;
                LifeProblem problem(*board, targets, CellList(), PointSet(), PointSet(), false);
                // An open or too large problem is not handed to the solver; the user hears a beep,
                // and the pass does not count as answered.
                if (!problem.open && !problem.tooLarge) {
                    SolveLifeProblem(problem, value, *board, nullptr, sequence, statistics, milliseconds, false,
                                     false, nullptr);
                    solverAnswered = solverAnswered || IsProvenValue(value);
                } else {
                    m_owner->Beep(0);
                }
                // A local problem starts with no targets and colour 0, so both are taken from the
                // problem. The verdict, the triangles and the second pass rely on them.
                targetColour = problem.defenderColour;
                if (targets.IsEmpty())
                    targets = problem.targets;
            } else {
                // This search takes its safe points as one set per colour instead of reading the
                // block flags. Off-board points get colour 0, so only Black or White ever indexes
                // the pair.
                PointSetPair safe;
                for (uint32_t p : squared) {
                    const int colour = board->IsOnBoard(static_cast<int>(p)) ? board->GetColour(static_cast<int>(p)) : 0;
                    if (colour == BLACK || colour == WHITE)
                        safe[colour].Add(static_cast<int>(p));
                }
                auto life = std::make_unique<PNLifeSearch>(*board);
                Timed(*life, milliseconds, statistics,
                      [&] { value = life->SearchLife(targets, safe, &sequence, &pattern); });
            }
            break;
        case TacticsKind::Connection: {
            auto connection = std::make_unique<ConnSearch>(*board, view.Display(), displayFlags);
            Timed(*connection, milliseconds, statistics,
                  [&] { connection->SearchConnection(value, targets, 3, &sequence, &pattern); });
            break;
        }
        case TacticsKind::LadderCheck: {
            if (targets.IsEmpty())
                continue;
            const int block = static_cast<int>(targets.First());
            const bool inAtari = board->InAtari(block);
            // A block in atari is tested with its owner to move, any other block with the opponent
            // to move. For targets of one colour exactly one pass remains; the skipped one leaves
            // no node.
            if ((mover == targetColour) != inAtari)
                continue;
            const bool captured = BlockCanBeCaptured(*board, block, mover, sequence);
            // A longer ladder scores nearer to zero: five moves give 31483, and an empty sequence
            // counts as one. The sign is then turned towards the winner, so a captured Black block
            // gives -31483.
            value = 31488 - std::max(1, sequence.Length());
            if (captured) {
                outcome[mover].message = 3124;
                if (targetColour == BLACK)
                    value = -value;
            } else {
                outcome[mover].message = 3125;
                if (targetColour == WHITE)
                    value = -value;
            }
            outcome[mover].named = targetColour;
            break;
        }
        default:
            return false;
        }

        // A sequence that opens with a pass offers no real move: it weakens no verdict to "only
        // when moving first", and no moves are written for it.
        const bool decided = !sequence.IsEmpty() && !IsPass(static_cast<int>(sequence.First()));
        if (m_kind != TacticsKind::LadderCheck) {
            const TacticsVerdict verdict = ClassifyTacticsValue(m_kind, value, targetColour, mover, decided);
            outcome[mover].message = verdict.message;
            if (verdict.message != 0)
                outcome[mover].named = verdict.named;
            outcome[mover].known = verdict.final;
        }

        // The pass's result node, always in a variation of its own.
        GameChangeGuard change(current);
        // A node without children first receives an empty one, so that the result does not become
        // its continuation. On a leaf, two passes therefore leave three children.
        if (!current.FirstChild())
            current.NewFirstChild(false);
        Node result = current.NewChild(false);
        statistics.WriteToNode(result);
        result.SetIntProp(Prop::V, value);
        if (!GetOption(Opt::SaveTactics))
            result.AddProp(Property::Create(Prop::DontSave));
        if (outcome[mover].message != 0) {
            WideString text(outcome[mover].message);
            text.FillPlaceholder(u'^', WideString(outcome[mover].named == BLACK ? 3122 : 3123));
            caption = text;
            // Equal texts are kept once. A final text replaces what the first pass wrote and keeps
            // a later open one out; two open texts are joined with a space.
            if (!(text == combined)) {
                if (outcome[mover].known)
                    combined.Clear();
                if (!outcome[mover ^ 3].known) {
                    if (!combined.IsEmpty())
                        combined += u" ";
                    combined += text;
                }
            }
        }
        auto figure = std::make_unique<IntTextProperty>(Prop::FG);
        figure->SetValue(0x5000);
        figure->SetText(caption);
        // A true return means the node has taken the property over, so the pointer lets go;
        // otherwise the property is deleted here.
        if (result.AddProp(figure.get()))
            figure.release();
        result.SetIntProp(Prop::MN, 1);
        result.SetIntProp(Prop::PM, 1);
        if (decided) {
            Node parent = result;
            int colour = mover;
            for (uint32_t move : sequence) {
                parent = parent.NewChild(false);
                // The colour is packed above the ten point bits: point 60 played by White becomes
                // 60 | 2 << 10 = 2108. Each move becomes the child of the one before, with colours
                // alternating from the mover.
                parent.SetMove(move | static_cast<uint32_t>(colour) << 10, false);
                colour ^= 3;
            }
        }
        if (m_kind == TacticsKind::Connection) {
            CellList first;
            CellList others;
            // The first target gets squares and the rest triangles, which shows which block the
            // others are to be connected to.
            for (uint32_t p : targets)
                (first.IsEmpty() ? first : others).Append(p);
            result.SetListProp(Prop::SQ, StonesOf(*board, first));
            result.SetListProp(Prop::TR, StonesOf(*board, others));
        } else {
            result.SetListProp(Prop::TR, StonesOf(*board, targets));
        }
        if (!pattern.IsEmpty()) {
            CellList free;
            pattern.FreePoints().ToList(free);
            result.SetListProp(Prop::DD, free);
        }
    }

    WideString name;
    // Only a missing name, or one starting with '<' as this command writes it, is replaced; a name
    // the user typed stays.
    if (!current.GetTextProp(Prop::N, name) || (!name.IsEmpty() && name[0] == u'<')) {
        WideString marked(u"<");
        marked += combined;
        marked += u">";
        GameChangeGuard change(current);
        current.SetTextProp(Prop::N, marked);
    }
    // Asked after both passes, because one proven value from either side is enough to keep the
    // message away.
    if (solverAsked && !solverAnswered)
        m_owner->ShowMessage(kLifeProblemUnanswered, MsgBox::InformationIcon);
    return true;
}
