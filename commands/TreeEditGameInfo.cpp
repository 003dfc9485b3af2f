// The game-information record of the selected games and the command that applies it.
#include "commands/TreeEditGameInfo.h"

#include <cmath>

#include "commands/TreeEditSupport.h"
#include "commands/UserInterface.h"
#include "foundation/Translation.h"
#include "records/GameContest.h"
#include "records/Property.h"

namespace {

// The board size a root declares (19 when it says nothing).
int RootBoardSize(Node root)
{
    const int size = root.GetIntProp(Prop::SZ);
    return size > 0 ? size : 19;
}

void SetOrDeleteText(Node root, int number, const WideString& text)
{
    if (text.IsEmpty())
        root.DeleteProp(number, nullptr);
    else
        root.SetTextProp(number, text);
}

} // namespace

const char16_t* const GameInfoRecord::Mixed = u"---";

void GameInfoRecord::Clear()
{
    *this = GameInfoRecord();
}

void GameInfoRecord::MergeText(Node node, int number, WideString& field) const
{
    WideString text;
    if (number == Prop::FilePath)
        node.GetPropText(number, text);
    else
        node.GetTextProp(number, text);
    if (IsTranslatedInfoProperty(number))
        TranslateGameInfo(text, number == Prop::PB || number == Prop::PW);
    if (text == field)
        return;
    if (field.IsEmpty())
        field = text;
    else
        field = Mixed;
}

void GameInfoRecord::AddGame(Node root)
{
    ++gamesCount;
    if (!root)
        return;
    Node info = root.FindUpWithProp(Prop::AllGameInfo);
    if (!info)
        return;
    const std::pair<int, WideString GameInfoRecord::*> merged[] = {
        {Prop::PB, &GameInfoRecord::blackName}, {Prop::PW, &GameInfoRecord::whiteName},
        {Prop::DT, &GameInfoRecord::date}, {Prop::RE, &GameInfoRecord::result},
        {Prop::GN, &GameInfoRecord::gameName}, {Prop::PC, &GameInfoRecord::place},
        {Prop::EV, &GameInfoRecord::event}, {Prop::RO, &GameInfoRecord::round},
        {Prop::OT, &GameInfoRecord::overtime}, {Prop::BR, &GameInfoRecord::blackRank},
        {Prop::WR, &GameInfoRecord::whiteRank}, {Prop::BT, &GameInfoRecord::blackTeam},
        {Prop::WT, &GameInfoRecord::whiteTeam}, {Prop::RU, &GameInfoRecord::rules},
        {Prop::FilePath, &GameInfoRecord::filePath}, {Prop::CA, &GameInfoRecord::charset},
        {Prop::T, &GameInfoRecord::tags}, {Prop::SO, &GameInfoRecord::source},
        {Prop::CP, &GameInfoRecord::copyright}, {Prop::AN, &GameInfoRecord::annotator},
        {Prop::US, &GameInfoRecord::user}, {Prop::GC, &GameInfoRecord::gameComment},
        {Prop::AP, &GameInfoRecord::application}, {Prop::GE, &GameInfoRecord::genre},
        {Prop::DI, &GameInfoRecord::difficulty},
    };
    for (const auto& [number, field] : merged)
        MergeText(info, number, this->*field);

    if (gamesCount == 1)
    {
        handicap = info.GetIntProp(Prop::HA);
        co = info.GetIntProp(Prop::CO);
        if (const int ff = info.GetIntProp(Prop::FF); ff != 0)
        {
            fileFormat = u"FF[";
            fileFormat.AppendInt(ff);
            fileFormat += u"]";
        }
        int tm = 0;
        if (info.QueryIntProp(Prop::TM, tm))
        {
            hours = tm / 1000 / 60 / 60;
            minutes = (tm / 1000 / 60) % 60;
            info.GetTextProp(Prop::TM, freeTime);
        }
        boardSize = info.GetIntProp(Prop::SZ);
        if (boardSize == 0)
            boardSize = root.GetIntProp(Prop::SZ);
        movesText.Clear();
        if (const int moves = info.CountMainLineMoves(); moves != 0)
            movesText.AppendMoveCount(moves);
        komi.Clear();
        if (info.HasProp(Prop::KM))
            info.GetPropText(Prop::KM, komi);
    }
    else if (gamesCount == 2)
    {
        handicap = hours = minutes = boardSize = 0;
        fileFormat.Clear();
        overtime.Clear();
        freeTime.Clear();
        movesText.Clear();
        komi.Clear();
    }
}

void GameInfoRecord::UpdateGamesText()
{
    gamesCountText.Clear();
    gamesCountText.AppendGameCount(gamesCount);
}

void GameInfoRecord::KeepShown()
{
    m_shown.reset();
    m_shown = std::make_shared<const GameInfoRecord>(*this);
}

void GameInfoRecord::ApplyToRoot(Node root) const
{
    GameChangeGuard guard(root);
    const std::pair<int, const WideString GameInfoRecord::*> applied[] = {
        {Prop::PB, &GameInfoRecord::blackName}, {Prop::PW, &GameInfoRecord::whiteName},
        {Prop::DT, &GameInfoRecord::date}, {Prop::RE, &GameInfoRecord::result},
        {Prop::GN, &GameInfoRecord::gameName}, {Prop::PC, &GameInfoRecord::place},
        {Prop::EV, &GameInfoRecord::event}, {Prop::RO, &GameInfoRecord::round},
        {Prop::BR, &GameInfoRecord::blackRank}, {Prop::WR, &GameInfoRecord::whiteRank},
        {Prop::BT, &GameInfoRecord::blackTeam}, {Prop::WT, &GameInfoRecord::whiteTeam},
        {Prop::RU, &GameInfoRecord::rules}, {Prop::T, &GameInfoRecord::tags},
        {Prop::SO, &GameInfoRecord::source}, {Prop::CP, &GameInfoRecord::copyright},
        {Prop::AN, &GameInfoRecord::annotator}, {Prop::US, &GameInfoRecord::user},
        {Prop::GC, &GameInfoRecord::gameComment}, {Prop::GE, &GameInfoRecord::genre},
        {Prop::DI, &GameInfoRecord::difficulty},
    };
    for (const auto& [number, field] : applied)
        if (this->*field != Mixed && Changed(field))
            SetOrDeleteText(root, number, this->*field);

    if (charset != Mixed && Changed(&GameInfoRecord::charset))
    {
        // "Western European: ISO-8859-1" keeps its charset name only.
        WideString name = charset;
        if (const int colon = name.ReverseFind(u':'); colon >= 0)
            name.DeleteFront(colon + 1);
        name.TrimLeft();
        SetOrDeleteText(root, Prop::CA, name);
    }

    if (gamesCount != 1)
        return;
    if (co != 0 && Changed(&GameInfoRecord::co))
        root.SetIntProp(Prop::CO, co);

    if (Changed(&GameInfoRecord::handicap))
        ApplyHandicap(root);
    if (Changed(&GameInfoRecord::hours) || Changed(&GameInfoRecord::minutes) ||
        Changed(&GameInfoRecord::overtime) || Changed(&GameInfoRecord::freeTime))
        ApplyTime(root);
    if (Changed(&GameInfoRecord::komi))
        root.SetIntProp(Prop::KM, static_cast<int>(std::lround(komi.ParseDouble() * 16.0)));
}

void GameInfoRecord::ApplyHandicap(Node root) const
{
    const int oldHandicap = root.GetIntProp(Prop::HA);
    CellList black;
    root.GetListProp(Prop::AB, black);
    const bool stonesPlaced =
        (oldHandicap >= 2 && !root.HasProp(Prop::AW) && black.Length() == oldHandicap) || rules == u"Japanese";
    if (handicap == 0)
        root.DeleteProp(Prop::HA, nullptr);
    else
        root.SetIntProp(Prop::HA, handicap);
    if (handicap != oldHandicap && stonesPlaced)
        root.PlaceHandicapStones(boardSize > 0 ? boardSize : RootBoardSize(root), handicap);
}

void GameInfoRecord::ApplyTime(Node root) const
{
    if (freeTime.IsEmpty())
    {
        SetOrDeleteText(root, Prop::OT, overtime);
        root.DeleteProp(Prop::TM, nullptr);
        if (const int total = hours * 60 + minutes; total != 0)
            root.SetIntProp(Prop::TM, total * 60 * 1000);
    }
    else
    {
        root.DeleteProp(Prop::OT, nullptr);
        root.DeleteProp(Prop::TM, nullptr);
        root.SetTextProp(Prop::TM, freeTime);
    }
}

// ---- GameInfoCmd

GameInfoCmd::GameInfoCmd(UserInterface* owner) : Command(owner, CmdFlag::RefreshGamesList) {}

GameInfoCmd::GameInfoCmd(UserInterface* owner, const GameInfoRecord& record)
    : Command(owner, CmdFlag::RefreshGamesList), m_record(record)
{
}

bool GameInfoCmd::IsEnabled()
{
    return !m_owner->GetCurrentGame().IsNull();
}

bool GameInfoCmd::Perform()
{
    GamesArray* games = m_owner->GetCurrentTabGames();
    CollectionFiles* files = GetCollectionFiles();
    GameRecordSyncGuard sync(m_owner->Record(), false, true);
    LeaveGameScope leave(sync);
    if (games)
        for (int i = 0; i < games->ShownCount(); ++i)
        {
            if (!games->IsGameSelected(i))
                continue;
            Node root = games->At(i).Root();
            m_record.ApplyToRoot(root);
            if (files)
                if (const int file = files->IndexOfGame(root); file != -1)
                    files->SetModified(file, true);
        }
    return true;
}

bool GameInfoCmd::GetName(NarrowString& out)
{
    out = "GameInfoCmd";
    return true;
}
