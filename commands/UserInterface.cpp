// UserInterface: construction, command execution, the games-tab switch, the file-modified
// state, the after-navigation step, mouse modes and the small state accessors.
#include "commands/UserInterface.h"

#include <algorithm>

#include "commands/Command.h"
#include "commands/DialogData.h"
#include "commands/IdleCommands.h"
#include "commands/OptionCommands.h"
#include "foundation/Clock.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "records/PropertyValues.h"
#include "records/SgfReader.h"
#include "resources/BuiltInGames.h"

namespace {

UserInterface* g_userInterface = nullptr;

// "Operation" or "Operation.ClassName" for a failure report about command.
NarrowString FailureText(const char* operation, Command& command)
{
    NarrowString text(operation);
    NarrowString name;
    try
    {
        if (command.GetName(name))
        {
            text += ".";
            text += name;
        }
    }
    catch (...)
    {
    }
    return text;
}

void ReportCommandFailure(const char* operation, Command& command)
{
    NarrowString text = FailureText(operation, command);
    ReportFailure(false, text.Data(), "mwcmd", __LINE__);
}

} // namespace

namespace MouseMode {

bool IsBoardMarkMode(int mode)
{
    return (mode >= FirstBoardMark && mode <= LastBoardMark) || mode == MarkPoints15 || mode == SelectPoints;
}

bool IsTerritoryMode(int mode)
{
    return (mode >= Score && mode <= LastTerritory) || mode == Territory18;
}

} // namespace MouseMode

UserInterface::UserInterface(GamesTabs* tabs, std::unique_ptr<GoBoard> board)
    : m_tabs(tabs),
      m_ownBoard(board ? std::move(board)
                       : std::make_unique<GoBoard>(GameSettings(19, 0, 0.0, RULES_SIMPLE))),
      m_board(*m_ownBoard),
      m_games(false),
      m_record(m_board, m_games)
{
    m_boardMarkMode = GetOption(Opt::MarkBoardMode) ? GetOption(Opt::MarkBoardMode) : 5;
    m_territoryMode = GetOption(Opt::MarkTerrMode) ? GetOption(Opt::MarkTerrMode) : 12;
    m_findProperty = GetOption(Opt::FindPropID);
    m_replaySpeed = GetOption(Opt::AutoReplaySetting);
    if (!g_userInterface)
        g_userInterface = this;
    UpdateLookaheadDisplay();
    FindSettings settings;
    settings.Load();
    SearchScope scope;
    scope.Load();
    SetFindCriteria(nullptr, settings, scope);
}

UserInterface::~UserInterface()
{
    if (g_userInterface == this)
        g_userInterface = nullptr;
    m_record.DeletePlayers();
}

UserInterface* UserInterface::Global()
{
    return g_userInterface;
}

// ---- Base versions of the window operations

void UserInterface::ExportGameList(const CellList&, const WideString&) {}
bool UserInterface::LoadGamesTab(int, bool) { return false; }
bool UserInterface::GetDefaultFileName(int, WideString&) { return false; }
int UserInterface::ShowMessageParam(int, const WideString&, int) { return 1; }
int UserInterface::ShowMessage(int, int) { return 1; }
int UserInterface::ShowMessageText(const WideString&, int) { return 1; }
void UserInterface::Beep(int) {}
void UserInterface::UpdateInfoTree(bool) {}
void UserInterface::EditLabel(int, const WideString&, bool) {}
void UserInterface::RefreshBoard(bool) {}
void UserInterface::RefreshViews() {}
void UserInterface::LayoutPanes() {}
void UserInterface::FocusPane(int) {}
bool UserInterface::PaneHasFocus(int) { return false; }
bool UserInterface::PaneExists(int) { return false; }
bool UserInterface::SendEditRequest(int, EditRequest) { return false; }
bool UserInterface::ExportEpsDiagram(const DiagramExportLayout&, const WideString&) { return false; }
bool UserInterface::ExportPdfDiagrams(const DiagramExportLayout&, const CellList&, const WideString&) { return false; }
void UserInterface::ShowPane(int) {}
ServerLink* UserInterface::CreateServerConnection(int) { return nullptr; }
bool UserInterface::SaveGameAs(int) { return false; }

void UserInterface::SetSelectionTexts(const WideString& path, const WideString& name)
{
    m_selectionPath = path;
    m_selectionName = name;
}

const WideString* UserInterface::GetSelectionField() const
{
    return m_selectionPath.IsEmpty() ? nullptr : &m_selectionName;
}
bool UserInterface::RunModalLoop(bool) { return false; }
int UserInterface::RunDialog(DialogData&) { return DialogAnswer::Missing; }
void UserInterface::KeepAwake() {}
bool UserInterface::GetClipboardText(NarrowString& out) { out = NarrowString(); return false; }
void UserInterface::CopyTextToClipboard(const WideString&) {}

// ---- Command execution

bool UserInterface::IsEnabled(Command& command)
{
    try
    {
        if (!command.HasFlag(CmdFlag::NoGameNeeded) && !GetCurrentGame())
            return false;
        if (command.HasFlag(CmdFlag::NeedsServer) && !IsConnected())
            return false;
        return command.IsEnabled();
    }
    catch (...)
    {
        ReportCommandFailure("UserInterface::IsEnabled", command);
        return false;
    }
}

bool UserInterface::IsChecked(Command& command)
{
    try
    {
        return command.IsChecked();
    }
    catch (...)
    {
        ReportCommandFailure("UserInterface::IsChecked", command);
        return false;
    }
}

bool UserInterface::Perform(Command& command)
{
    bool result = false;
    if (!IsEnabled(command))
        return false;
    try
    {
        RunCommand(command, result);
    }
    catch (...)
    {
        ReportCommandFailure("UserInterface::Perform", command);
    }
    return result;
}

// Steps 3 to 7 of Perform; result is stored as soon as Command::Perform returns, so that an
// exception after it still leaves the caller the command's own answer.
bool UserInterface::RunCommand(Command& command, bool& result)
{
    if (m_autoReplay && !command.KeepsAutoMode())
        StopAutoReplay();
    if (IsSolvingProblems())
        command.SetNavigationFlag(&m_navigationByte);
    if (!command.HasFlag(CmdFlag::NeedsLegalPosition) || m_board.AllBlocksHaveLiberties())
    {
        result = command.Perform();
        if (result && command.HasFlag(CmdFlag::ChangesGame))
            SetFileModified(true);
        if (command.HasFlag(CmdFlag::RefreshGamesList))
            if (GamesArray* games = GetCurrentTabGames())
            {
                games->ApplyFilterAndSort();
                m_tabs->RecomputeSummary(GetCurrentTab());
            }
        KeepCurrentGameShown();
        KeepAwake();
    }
    else
    {
        // Show the blocks without liberties, so the user sees why the command is refused.
        SetOption(Opt::ShowZeroLibBlocks, 1);
        ApplyOptions();
        ShowMessage(501, MsgBox::ErrorIcon);
    }
    command.AfterPerform();
    return result;
}

void UserInterface::KeepCurrentGameShown()
{
    GamesArray& games = m_record.Games();
    Node current = GetCurrentGame();
    if (current && games.FindGame(current.Root(), false, m_record.GetGameIndex()) >= 0)
        return;
    if (games.ShownCount() > 0)
    {
        // The first shown game becomes the current entry as well, so the record's game index
        // never points at an entry that no longer holds its game.
        m_record.GoToNode(games.At(0), false, 0);
        m_record.Refresh();
    }
    else if (current)
    {
        m_record.GoToNode(Node(), false, -1);
        m_record.Refresh();
    }
}

// ---- Games tabs and files

int UserInterface::GetCurrentTab() const
{
    return m_tabs ? m_tabs->CurrentTab() : -1;
}

int UserInterface::GetCurrentTabKind() const
{
    int tab = GetCurrentTab();
    return tab >= 0 ? m_tabs->TabKind(tab) : TabKind::None;
}

GamesArray* UserInterface::GetCurrentTabGames()
{
    int tab = GetCurrentTab();
    return tab >= 0 ? m_tabs->TabGames(tab) : nullptr;
}

ServerLink* UserInterface::GetServerLink()
{
    return m_tabs ? m_tabs->GetServerLink() : nullptr;
}

bool UserInterface::SwitchGamesTab(int tab)
{
    try
    {
        if (!m_tabs)
            return false;
        if (tab >= m_tabs->TabCount())
            tab = 0;
        m_record.CancelPlayerTasks(true);
        RefreshViews();
        LoadGamesTab(tab, true);
        if (!m_tabs->SwitchTab(*this, tab, m_record))
            return false;
        RefreshViews();
        // The move tree shows the new tab's game, or none.
        UpdateInfoTree(false);
        SetColorToPlay(m_record.GetColorToPlay());
        return true;
    }
    catch (...)
    {
        ReportFailure(false, "UserInterface::SwitchGamesTab", "mwcmd", __LINE__);
        return false;
    }
}

void UserInterface::SetFileModified(bool modified)
{
    CollectionFiles* files = GetCollectionFiles();
    Node current = GetCurrentGame();
    if (!files || !current)
        return;
    int file = files->IndexOfGame(current);
    if (file != -1)
        files->SetModified(file, modified);
}

bool UserInterface::IsFileModified()
{
    Node current = GetCurrentGame();
    if (!current)
        return false;
    CollectionFiles* files = GetCollectionFiles();
    int file = files ? files->IndexOfGame(m_record.GetCurrentRoot()) : -1;
    if (file == -1)
        return true;
    return files->IsModified(file);
}

bool UserInterface::LoadBuiltInCollection(int kind)
{
    if (kind != 9 || !m_tabs || m_builtInCollectionTried)
        return false;
    GamesArray& games = m_tabs->GlobalGames();
    if (games.Count() != 0)
        return false;
    // Set before the attempt: a collection that failed once fails again, and one message is
    // enough.
    m_builtInCollectionTried = true;
    CellList read;
    ReadReport problems;
    ReadGamesFromText(BuiltInCollectionText(), read, &problems);
    if (read.IsEmpty() || !problems.IsEmpty())
    {
        for (uint32_t root : read)
            Node(root).DeleteTree();
        ShowMessage(530, MsgBox::ErrorIcon);
        return false;
    }
    std::vector<Node> roots;
    for (uint32_t root : read)
        roots.push_back(Node(root));
    games.AppendGames(roots);
    return true;
}

const char* UserInterface::BuiltInCollectionText()
{
    return BuiltInGames9x9Text().data();
}

// ---- Server

bool UserInterface::SetConnected(bool connect)
{
    if (!connect)
    {
        if (!IsConnected())
            return false;
        GetServerLink()->Disconnect();
        return true;
    }
    if (!IsConnected() && m_tabs)
        m_tabs->StartServerConnection();
    return true;
}

bool UserInterface::IsConnected()
{
    ServerLink* link = GetServerLink();
    return link && link->IsConnected();
}

int UserInterface::GetAvailability()
{
    return IsConnected() ? GetServerLink()->GetAvailability() : 0;
}

bool UserInterface::SetAvailability(int kind)
{
    return IsConnected() && GetServerLink()->SendAvailability(kind);
}

// ---- Navigation and modes

void UserInterface::AfterNavigate(bool keepMode)
{
    if (!keepMode)
        SetColorToPlay(m_record.GetColorToPlay());
    if (m_autoReplay)
    {
        Node current = GetCurrentGame();
        if (GetOption(Opt::StopAtComment) && current && current.HasProp(Prop::C))
        {
            StopAutoReplay();
            m_lastPromptedLeaf = Node();
            return;
        }
        StartAutoReplay(m_solutionReplay != 0);
    }
    m_lastPromptedLeaf = Node();
}

void UserInterface::SetColorToPlay(int colour)
{
    if (m_record.SetColorToPlay(colour))
        SetFileModified(true);
    SetMouseMode(colour == BLACK ? MouseMode::PlayBlack : MouseMode::PlayWhite);
}

bool UserInterface::SetMouseMode(int mode)
{
    if (m_pendingMouseMode && (mode == MouseMode::PlayBlack || mode == MouseMode::PlayWhite))
    {
        mode = m_pendingMouseMode;
        m_pendingMouseMode = 0;
    }
    int previous = m_mouseMode;
    m_mouseMode = mode;
    if (mode != MouseMode::Labels)
    {
        EditLabel(NO_MOVE, WideString(), false);
        if (previous == MouseMode::Labels)
            m_labelEditorClosed = 1;
    }
    if (MouseMode::IsBoardMarkMode(mode))
    {
        m_boardMarkMode = mode;
        SetOption(Opt::MarkBoardMode, mode);
    }
    else if (MouseMode::IsTerritoryMode(mode))
    {
        m_territoryMode = mode;
        SetOption(Opt::MarkTerrMode, mode);
        StoreCountedScore();
    }
    m_record.SetTerritoryMode(MouseMode::IsTerritoryMode(mode));
    bool labels = mode == MouseMode::Labels;
    m_record.SetLabelMode(labels);
    return labels;
}

void UserInterface::StoreCountedScore()
{
    Node current = GetCurrentGame();
    // The user's server game is counted the server's way: the score shown is the one that
    // Done agrees to.
    if (ServerLink* server = GetServerGame(); server && server->CountScore(current, m_record.GetBoard()))
        return;
    int32_t score = 0;
    bool computed = false;
    if (current && m_record.GetScore(true, score, computed) && computed)
        current.SetIntProp(Prop::V, score);
}

void UserInterface::SavePendingMouseMode()
{
    m_pendingMouseMode = IsPlayMode() ? 0 : m_mouseMode;
}

void UserInterface::UpdateLookaheadDisplay()
{
    m_record.SetDisplayMode(LookaheadWordFromOptions());
}

void UserInterface::OnNodesDeleting(Node node)
{
    if (node)
        if (CollectionFiles* files = GetCollectionFiles())
            files->NotifyNodeDeleting(node);
    m_record.ForgetNodes(node);
    if (m_tabs)
        m_tabs->ClearMatchResults();
    StopGameAnalysis();
    EditLabel(NO_MOVE, WideString(), true);
}

// ---- Tab state

int UserInterface::GetPlayMode() const
{
    if (IsGuessing())
        return 3;
    return m_record.GetPlayMode();
}

bool UserInterface::IsGuessing() const
{
    int tab = GetCurrentTab();
    return tab >= 0 && m_tabs->GetTabByte(tab, TabByte::Guessing);
}

void UserInterface::SetGuessing(bool on)
{
    int tab = GetCurrentTab();
    if (tab < 0)
        return;
    m_tabs->SetTabByte(tab, TabByte::Guessing, on);
    if (on)
        ResetNextMoveMarking();
}

bool UserInterface::IsSolvingProblems() const
{
    int tab = GetCurrentTab();
    return tab >= 0 && m_tabs->TabKind(tab) == TabKind::Problems &&
           m_tabs->GetTabByte(tab, TabByte::SolvingProblems);
}

void UserInterface::SetSolvingProblems(bool on)
{
    int tab = GetCurrentTab();
    if (tab >= 0 && m_tabs->TabKind(tab) == TabKind::Problems)
        m_tabs->SetTabByte(tab, TabByte::SolvingProblems, on);
    else if (on)
        ResetNextMoveMarking();
}

void UserInterface::ResetNextMoveMarking()
{
    // Markup flags: 1 alternate style, 2 automatic markup off.
    int flags = m_record.GetMarkupFlags();
    bool autoMarkup = (flags & 2) == 0;
    m_variationLettersShown = autoMarkup;
    m_siblingVariations = autoMarkup && (flags & 1);
    m_replyColor = m_record.GetColorToPlay() ^ 3;
}

int UserInterface::GetProblemReplyColor()
{
    Node current = GetCurrentGame();
    if (!current)
        return m_replyColor;
    Node setup = GetSetupNode(current.Root());
    if (setup.IsRoot() && !setup.HasProp(Prop::AllSetup) && !setup.HasProp(Prop::AB) &&
        !setup.HasProp(Prop::AW) && !setup.HasProp(Prop::AE))
        return m_replyColor;
    int toPlay = setup.GetColorToPlay();
    return (toPlay ? toPlay : BLACK) ^ 3;
}

bool UserInterface::IsMatchingShown() const
{
    int tab = GetCurrentTab();
    return tab >= 0 && m_tabs->GetTabByte(tab, TabByte::MatchingShown);
}

void UserInterface::SetMatchingShown(bool on)
{
    int tab = GetCurrentTab();
    if (tab >= 0)
        m_tabs->SetTabByte(tab, TabByte::MatchingShown, on);
}

int UserInterface::GetMatchArea() const
{
    int tab = GetCurrentTab();
    return tab >= 0 ? m_tabs->GetMatchArea(tab) : 0;
}

void UserInterface::SetMatchArea(int area)
{
    int tab = GetCurrentTab();
    if (tab >= 0)
        m_tabs->SetMatchArea(tab, area);
}

void UserInterface::SetMarkupStyle(int style)
{
    int tab = GetCurrentTab();
    if (tab < 0)
        return;
    m_tabs->SetMarkupStyle(tab, style);
    m_record.SetMarkupFlags(style);
}

// ---- Automatic replay

void UserInterface::StartAutoReplay(bool solution)
{
    m_autoReplay = 1;
    m_solutionReplay = solution;
    int delay = solution ? GetOption(Opt::SolutionSpeed)
                         : GetOption(Opt::AutoReplaySpeedSlow + std::clamp(m_replaySpeed, 0, 2));
    m_nextReplayStep = GetClockMSec() + delay;
}

void UserInterface::StopAutoReplay()
{
    m_autoReplay = 0;
    m_solutionReplay = 0;
}

void UserInterface::SetAutoReplaySpeed(int speed)
{
    m_replaySpeed = speed;
    StartAutoReplay(false);
    SetOption(Opt::AutoReplaySetting, speed);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
}

// ---- Players and game settings

void UserInterface::SetTimeControl(int colour, int mainMinutes, int overtimeStones, int overtimeMinutes)
{
    if (mainMinutes == 0 && overtimeStones == 0)
        return;
    Node current = GetCurrentGame();
    m_record.Clock().SetTimeLeft(current ? &current : nullptr, colour, mainMinutes * 60000);
    if (current)
    {
        Node root = current.Root();
        root.SetIntProp(Prop::OM, overtimeStones);
        root.SetIntProp(Prop::OP, overtimeMinutes * 60000);
    }
}

void UserInterface::AddPlayerFactory(std::unique_ptr<PlayerFactory> factory)
{
    if (factory)
        m_factories.push_back(std::move(factory));
}

bool UserInterface::GetPlayerKindName(int kind, bool capableOnly, WideString& name)
{
    for (auto& factory : m_factories)
    {
        if (capableOnly && !factory->AcceptsKind(kind))
            continue;
        if (factory->GetKindName(kind, name))
            return true;
    }
    return false;
}

int UserInterface::FindPlayerKind(const WideString& name)
{
    // A record may name a GTP program by its engine's own name and version ("GNU Go 3.8"),
    // as older games do: without a player of the whole name, the name without its version
    // words (those that start with a digit, or a "v" and a digit) is tried.
    WideString tried = name;
    for (;;)
    {
        for (auto& factory : m_factories)
        {
            int kind = 0;
            if (factory->FindKind(tried, kind))
                return kind;
        }
        const int blank = tried.ReverseFind(u' ');
        if (blank <= 0 || blank + 1 >= tried.Length())
            return 0;
        const char16_t first = tried[blank + 1];
        const char16_t second = blank + 2 < tried.Length() ? tried[blank + 2] : u' ';
        const bool version = (first >= u'0' && first <= u'9') ||
                             ((first == u'v' || first == u'V') && second >= u'0' && second <= u'9');
        if (!version)
            return 0;
        tried.Delete(blank, tried.Length() - blank);
    }
}

void UserInterface::RetranslateGamesTabs(int previousLanguage)
{
    if (m_tabs)
        m_tabs->Retranslate(previousLanguage);
}

void UserInterface::ResetDisplayBoard()
{
    m_board.OnReset();
}

bool UserInterface::PasteGames()
{
    NarrowString text;
    if (!GetClipboardText(text) || text.IsEmpty() || !m_tabs)
        return false;
    CellList read;
    ReadGamesFromText(text.Data(), read);
    if (read.IsEmpty())
        return false;
    std::vector<Node> roots;
    for (uint32_t handle : read)
        roots.push_back(Node(handle));
    int target = GetCurrentTab();
    if (target < 0 || !m_tabs->AcceptsGames(target))
        target = m_tabs->FindTabOfKind(TabKind::Games);
    auto freeAll = [&] {
        for (Node root : roots)
            root.DeleteTree();
    };
    if (target < 0)
    {
        freeAll();
        return false;
    }
    if (target != GetCurrentTab())
        SwitchGamesTab(target);
    GamesArray* games = m_tabs->TabGames(target);
    CollectionFiles* files = GetCollectionFiles();
    Node current = GetCurrentGame();
    bool intoFile = games && games->Count() > 0 && files && current && files->IndexOfGame(current) != -1;
    if (!m_tabs->AddGames(target, roots, intoFile))
    {
        freeAll();
        return false;
    }
    games = m_tabs->TabGames(target);
    int index = games ? games->FindGame(roots.front(), true, -1) : -1;
    if (index >= 0)
    {
        auto open = MakeGoToGameCmd(this, games, index, GetOption(Opt::ShowEndOfGame) != 0);
        Perform(*open);
    }
    return true;
}

bool UserInterface::GetTacticsTargets(int kind, CellList& blocks, bool& messageShown)
{
    blocks.Clear();
    messageShown = false;
    Node current = GetCurrentGame();
    if (!current)
        return false;
    Node marked = current.FindUpWithProp(Prop::TR);
    if (!marked)
        return false;
    if (marked != current && !marked.HasProp(Prop::N) && !(marked.HasProp(Prop::V) && marked.HasProp(Prop::FG)))
        return false;
    // One stone per block, in the order of the marks.
    auto blocksOf = [&](int number, std::vector<int>& out) {
        CellList points;
        marked.GetListProp(number, points);
        for (uint32_t p : points)
        {
            int point = static_cast<int>(p);
            if (!m_board.IsOnBoard(point) || m_board.IsEmpty(point))
                continue;
            int anchor = m_board.AnchorQuiet(point);
            if (std::find(out.begin(), out.end(), anchor) == out.end())
                out.push_back(anchor);
        }
    };
    std::vector<int> targets;
    blocksOf(Prop::TR, targets);
    if (kind == 4)
    {
        std::vector<int> squares;
        blocksOf(Prop::SQ, squares);
        if (squares.size() == 1 && std::find(targets.begin(), targets.end(), squares[0]) == targets.end())
            targets.insert(targets.begin(), squares[0]);
        else if (targets.size() != 2)
        {
            ShowMessage(503, MsgBox::ErrorIcon);
            messageShown = true;
            return false;
        }
    }
    for (int anchor : targets)
        blocks.Append(static_cast<uint32_t>(anchor));
    return !blocks.IsEmpty();
}

// ---- Search status

void UserInterface::GetSearchStatusText(WideString& out)
{
    out = WideString();
    SearchStatusFigures figures;
    if (GetSearchFigures(figures))
        FormatSearchStatus(figures, out);
}

void UserInterface::GetSearchSeconds(WideString& out)
{
    out = WideString();
    SearchStatusFigures figures;
    if (GetSearchFigures(figures))
        out = FormatClockTime((static_cast<int64_t>(figures.timeUsed) + 500) / 1000);
}

bool UserInterface::GetSearchFigures(SearchStatusFigures&)
{
    // The command layer sees no engine: the window's user interface reads the running
    // player's search statistics.
    return false;
}

void FormatSearchStatus(const SearchStatusFigures& figures, WideString& out)
{
    uint32_t rate = figures.timeUsed ? static_cast<uint32_t>(uint64_t(figures.evaluations) * 1000 / figures.timeUsed) : 0;
    out = WideString(u" E=");
    out.AppendInt(static_cast<int>(figures.evaluations));
    out += u" (";
    out.AppendInt(static_cast<int>(rate));
    out += u"/s)";
    if (figures.statusFlag)
        out += u" U";
    out += u" D=";
    out.AppendInt(static_cast<int>(figures.maxDepth));
    out += figures.partialDepth <= 9 ? u".0" : u".";
    out.AppendInt(static_cast<int>(figures.partialDepth));
}

bool ClearCheckmarksAlongLine(Node node)
{
    bool any = false;
    for (Node n = node; n; n = n.FirstChild())
        if (n.DeleteProp(Prop::CH))
            any = true;
    return any;
}
