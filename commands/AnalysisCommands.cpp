/*
 * Turns requests for analysis, a move or a hint into engine jobs: Perform gathers the settings,
 * hands over the work and returns without waiting for an answer. The whole-game command passes a
 * list of nodes to the user interface, while the other two first obtain a player slot and then ask
 * the game record with it. Those two are enabled only where EngineMayAnalyze finds a pass allowed.
 */
#include "commands/AnalysisCommands.h"

#include "commands/UserInterface.h"
#include "foundation/CellList.h"
#include "foundation/Options.h"
#include "records/FindSettings.h"
#include "records/GameContest.h"
#include "records/Property.h"
#include "records/SearchCriteria.h"

bool EngineMayAnalyze(UserInterface& ui)
{
    GameContest& record = ui.Record();
    return record.IsMoveAllowed(PASS_MOVE, record.GetColorToPlay(), false);
}

// ---- AnalyzeGameCmd

AnalyzeGameCmd::AnalyzeGameCmd(UserInterface* ui, bool mainLineOnly, bool allGames, int milliseconds, bool repeat)
    : Command(ui, CmdFlag::NeedsLegalPosition), m_mainLineOnly(mainLineOnly), m_allGames(allGames),
      m_milliseconds(milliseconds), m_repeat(repeat)
{
}

bool AnalyzeGameCmd::IsChecked()
{
    return m_owner->IsAnalyzingGame();
}

bool AnalyzeGameCmd::Perform()
{
    SearchScope scope;
    scope.Load();
    scope.allGames = m_allGames ? 1 : 0;
    PropSearchCriteria everyNode(0, false, true, true);
    Annotator* criterion = m_owner->GetFindCriterion();
    // Main-line analysis overrides the loaded scope and the last find's criterion, but the choice
    // of all games still holds. everyNode is a local, so the criterion is valid only until Perform
    // returns.
    if (m_mainLineOnly) {
        scope.mainLineOnly = 1;
        scope.variationsOnly = 0;
        scope.variationsFirst = 0;
        scope.moveRangeOn = 0;
        criterion = &everyNode;
    }
    CellList nodes;
    // Without a find criterion the list stays empty and ends in the same message as a search with
    // no match.
    if (criterion != nullptr)
        m_owner->CollectMatchingNodes(criterion, scope, nodes);
    if (nodes.IsEmpty()) {
        m_owner->ShowMessage(518, 48);
        return false;
    }
    m_owner->StartGameAnalysis(m_milliseconds, m_repeat, nodes);
    return true;
}

// ---- AnalyzePositionCmd

AnalyzePositionCmd::AnalyzePositionCmd(UserInterface* ui, bool wholeBoard)
    : Command(ui, CmdFlag::NeedsLegalPosition), m_wholeBoard(wholeBoard)
{
}

bool AnalyzePositionCmd::IsEnabled()
{
    return EngineMayAnalyze(*m_owner);
}

bool AnalyzePositionCmd::Perform()
{
    // An existing DS is removed before the engine is asked, so the node does not keep it from an
    // earlier time.
    if (Node current = m_owner->GetCurrentGame(); current && current.HasProp(Prop::DS)) {
        GameChangeGuard guard(current);
        current.DeleteProp(Prop::DS);
    }
    const int slot = m_owner->PrepareAnalysisPlayer(WideString());
    m_owner->Record().AnalyzePosition(slot, m_wholeBoard, GetOption(Opt::MSecAnalysis));
    return true;
}

// ---- PlayOneMoveCmd

PlayOneMoveCmd::PlayOneMoveCmd(UserInterface* ui, bool hint) : Command(ui, CmdFlag::NeedsLegalPosition), m_hint(hint)
{
}

bool PlayOneMoveCmd::IsEnabled()
{
    return EngineMayAnalyze(*m_owner);
}

bool PlayOneMoveCmd::Perform()
{
    const int time = GetOption(m_hint ? Opt::MSecHint : Opt::MSecOneMove);
    const int slot = m_owner->PrepareAnalysisPlayer(WideString());
    m_owner->Record().RequestMove(slot, time, false, m_hint);
    return true;
}
