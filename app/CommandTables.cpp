// The fixed command-id tables and the command context.

#include "app/CommandTables.h"

#include "app/CommandIds.h"
#include "app/MenuModel.h"

#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/FindSettings.h"
#include "records/Property.h"

namespace {

// Translates command ids of menus and tool buttons into the numbers other code works with, such as
// directions, mouse modes, property numbers, colours and tool bands. Most lookups are fixed tables
// with a fallback for unlisted ids; a few also ask the user interface or the options, so their
// answer can change between calls. The Find functions build the same menu afresh and match its
// entries by label or by property. The band functions chain: a toggle id gives a band, the band
// gives its pane and bit, and the bit decides whether it can be closed. The context held here is
// the one state that is kept.
CommandContext g_context;

struct IdValue
{
    int id;
    int value;
};

// The first matching row wins. An id without a row gets the fallback, which the caller cannot tell
// from a row holding the same value.
int LookUp(const IdValue* rows, int count, int id, int other)
{
    for (int i = 0; i < count; ++i)
        if (rows[i].id == id)
            return rows[i].value;
    return other;
}

// Takes the row count from the array type, so a row can be added to a table without a count to
// keep in step.
template <int N>
int LookUp(const IdValue (&rows)[N], int id, int other)
{
    return LookUp(rows, N, id, other);
}

} // namespace

// Replaces both values together, unchecked. They stay until the next set or reset, so a later
// command still sees them.
void SetCommandContext(int kind, int item)
{
    g_context.kind = kind;
    g_context.item = item;
}

CommandContext GetCommandContext()
{
    return g_context;
}

void ResetCommandContext()
{
    g_context = CommandContext{};
}

// The sibling display and the branch-first option are read on each call, so the same id can give
// another direction later: BackToPreviousBranch is 19 while sibling variations are shown and 9
// otherwise. An unlisted id gives 16, the same as StartOfGame.
int GetCommandDirection(UserInterface& ui, int id)
{
    const bool siblings = ui.Record().ShowsSiblingVariations();
    const bool branchFirst = GetOption(Opt::FindBranchFirst) != 0;
    switch (id) {
    case CommandId::EndOfMainLineOfPlay: return 18;
    case CommandId::StartOfGame: case CommandId::BackToStartOfProblem: return 16;
    case CommandId::BackToPreviousBranch: return siblings ? 19 : 9;
    case CommandId::PreviousMove: return 0;
    case CommandId::NextMove: return 1;
    case CommandId::ForwardToNextBranch: return siblings ? 20 : 10;
    case CommandId::EndOfCurrentLineOfPlay: return 17;
    case CommandId::MainLineOfPlay: return siblings ? 21 : 15;
    case CommandId::PreviousAlternative: return 13;
    case CommandId::NextAlternative: return 14;
    case CommandId::FindPrevious: return branchFirst ? 5 : 3;
    case CommandId::FindNext: return branchFirst ? 6 : 4;
    case CommandId::BackTenMoves: return 11;
    case CommandId::ForwardTenMoves: return 12;
    default: return 16;
    }
}

// Two ids share mode 16, so a mode does not lead back to a single id. An unlisted id gives 0, the
// mode of BlackToPlay.
int GetCommandMouseMode(int id)
{
    static const IdValue rows[] = {
        {CommandId::BlackToPlay, 0}, {CommandId::WhiteToPlay, 1}, {CommandId::AddRemoveBlackStones, 2},
        {CommandId::AddRemoveWhiteStones, 3}, {CommandId::AddRemoveTextLabels, 4},
        {CommandId::MarkTriangles, 5}, {CommandId::MarkCrosses, 6}, {CommandId::MarkDiamonds, 7},
        {CommandId::MarkSquares, 8}, {CommandId::MarkCircles, 9}, {CommandId::MarkEnclosedTerritory, 10},
        {CommandId::MarkBlackTerritory, 11}, {CommandId::MarkWhiteTerritory, 12},
        {CommandId::MarkMoyoTerritory, 13}, {CommandId::MarkUnsettledArea, 14}, {CommandId::MarkDimmed, 15},
        {CommandId::MarkSelected, 16}, {CommandId::ModifySelectedArea, 16}, {CommandId::MarkKoTerritory, 18},
    };
    return LookUp(rows, id, 0);
}

int GetMarkModeImage(int mode)
{
    // Not a shift by one: the images of the territory modes stand in their own order.
    static const int images[] = {-1, -1, 1, 0, 2, 6, 7, 8, 9, 10, 11, 13, 12, 14, 15, 16, 17, 19, 18};
    // The bounds test must come before the indexing. The table covers modes 0 to 18; modes 0 and 1
    // hold -1 themselves, so that answer means no image as well as out of range. Mode 11 gives
    // image 13 and mode 12 gives image 12.
    if (mode < 0 || mode >= static_cast<int>(sizeof images / sizeof images[0]))
        return -1;
    return images[mode];
}

int GetFindPropertyOfCommand(UserInterface& ui, int id)
{
    // Kept out of the table because its property depends on how variations are shown at the moment
    // of the call.
    if (id == CommandId::FindBranchPoints)
        return ui.Record().ShowsSiblingVariations() ? 149 : 148;
    static const IdValue rows[] = {
        {CommandId::FindDialog, 147}, {CommandId::FindNodesWithoutMove, 152}, {CommandId::FindBlackMoves, 21},
        {CommandId::FindWhiteMoves, 22}, {CommandId::FindAnnotations, 88}, {CommandId::FindBoardMarks, 50},
        {CommandId::FindGameInfo, 111}, {CommandId::FindGoodMoves, 102}, {CommandId::FindBadMoves, 103},
        {CommandId::FindHotspots, 94}, {CommandId::FindCheckMarks, 92}, {CommandId::FindTriangles, 53},
        {CommandId::FindComments, 90}, {CommandId::FindNodeNames, 91}, {CommandId::FindEndPoints, 150},
        {CommandId::FindUnknownProperty, 1}, {CommandId::FindDiagrams, 107},
        {CommandId::FindPositionSetup, 28}, {CommandId::FindTerritoryMarks, 36},
        {CommandId::FindKoCaptures, 153}, {CommandId::FindBlunders, 154}, {CommandId::FindPassCoupon, 151},
    };
    return LookUp(rows, id, 0);
}

WideString PlainCommandLabel(int id)
{
    WideString label;
    label.LoadString(id);
    // Only the part before the first line feed is kept, so "Name\nHint" becomes "Name". The cut
    // comes before the mnemonic step, which therefore works on the label alone.
    const int lineFeed = label.Find(u'\n');
    if (lineFeed >= 0)
        label.Delete(lineFeed, label.Length() - lineFeed);
    label.ApplyMnemonicSuffix(true);
    return label;
}

namespace {

constexpr int kFindMenu = 4;

} // namespace

// Keeps the menu's order, with an empty string for each separator. FindPropertyCommandOfText
// answers 0 for such an empty string.
std::vector<WideString> FindMenuPropertyLabels()
{
    const MenuNode menu = BuildContextMenuModel(kFindMenu);
    std::vector<WideString> labels;
    for (const MenuNode& item : menu.children)
        if (item.id != CommandId::FindDialog)
            labels.push_back(item.IsSeparator() ? WideString() : PlainCommandLabel(item.id));
    return labels;
}

int FindPropertyCommandOfText(const WideString& text)
{
    if (text.IsEmpty())
        return 0;
    WideString label = text;
    // Drops the first character whatever it is, to undo the space FindChoiceText puts in front. A
    // bare label passed here would lose its first letter and find no entry.
    label.Delete(0, 1);
    const MenuNode menu = BuildContextMenuModel(kFindMenu);
    for (const MenuNode& item : menu.children)
        if (!item.IsSeparator() && !item.submenu && PlainCommandLabel(item.id) == label)
            return item.id;
    return 0;
}

WideString FindChoiceText(UserInterface& ui)
{
    const int property = ui.GetFindProperty();
    const WideString& text = ui.GetFindText();
    // A free-text search, or no property at all with no text, has no menu entry to name, so the
    // stored text is returned without a leading space.
    if (property == FindSettings::FindText || (property == 0 && text.IsEmpty()))
        return text;
    // The stored text is the entry's label in the language it was chosen in; the property
    // names the entry in any language.
    const MenuNode menu = BuildContextMenuModel(kFindMenu);
    for (const MenuNode& item : menu.children) {
        if (item.IsSeparator() || item.submenu || item.id == CommandId::FindDialog)
            continue;
        // Accepts both branch properties, since GetFindPropertyOfCommand gives only the one for
        // the current display. A stored 148 is thus still recognised after the display has
        // switched to sibling variations.
        const bool branches = item.id == CommandId::FindBranchPoints && (property == 148 || property == 149);
        if (branches || GetFindPropertyOfCommand(ui, item.id) == property) {
            WideString label(u" ");
            label += PlainCommandLabel(item.id);
            return label;
        }
    }
    return text;
}

int GetColumnPropertyOfCommand(int id)
{
    struct IdColumn
    {
        int id;
        // Two characters and the terminating zero; only the two are passed on, so GamesColumnKomi
        // asks for the property of 'K' and 'M'.
        char code[3];
    };
    static const IdColumn rows[] = {
        {CommandId::GamesColumnOvertime, "OT"}, {CommandId::GamesColumnGameID, "GN"},
        {CommandId::GamesColumnBlack, "PB"}, {CommandId::GamesColumnWhite, "PW"},
        {CommandId::GamesColumnResult, "RE"}, {CommandId::GamesColumnDate, "DT"},
        {CommandId::GamesColumnWinner, "_+"}, {CommandId::GamesColumnLoser, "_-"},
        {CommandId::GamesColumnEvent, "EV"}, {CommandId::GamesColumnRound, "RO"},
        {CommandId::GamesColumnPlace, "PC"}, {CommandId::GamesColumnTime, "TM"},
        {CommandId::GamesColumnSource, "SO"}, {CommandId::GamesColumnBlackRank, "BR"},
        {CommandId::GamesColumnWhiteRank, "WR"}, {CommandId::GamesColumnRules, "RU"},
        {CommandId::GamesColumnHandicap, "HA"}, {CommandId::GamesColumnKomi, "KM"},
        {CommandId::GamesColumnBoardSize, "SZ"}, {CommandId::GamesColumnGameComment, "GC"},
        {CommandId::GamesColumnScore, "_="}, {CommandId::GamesColumnPlayer, "_$"},
        {CommandId::GamesColumnOpponent, "_~"}, {CommandId::GamesColumnNextMove, "_^"},
        {CommandId::GamesColumnMoveNumber, "_@"}, {CommandId::GamesColumnGameNumber, "_#"},
        {CommandId::GamesColumnObservers, "NO"}, {CommandId::GamesColumnNumberOfMoves, "NM"},
        {CommandId::PlayersColumnAvailability, "_V"}, {CommandId::PlayersColumnPlayer, "_E"},
        {CommandId::PlayersColumnRating, "_R"}, {CommandId::PlayersColumnIdle, "_I"},
        {CommandId::PlayersColumnWins, "_W"}, {CommandId::PlayersColumnLosses, "_L"},
        {CommandId::PlayersColumnPercentWins, "_%"}, {CommandId::PlayersColumnCountry, "_C"},
        {CommandId::PlayersColumnInfo, "_O"}, {CommandId::PlayersColumnFlags, "_F"},
        {CommandId::PlayersColumnListening, "_T"}, {CommandId::PlayersColumnPlaying, "_X"},
        {CommandId::PlayersColumnObserving, "_J"}, {CommandId::PlayersColumnYear, "_Y"},
        {CommandId::PlayersColumnAverage, "_A"}, {CommandId::PlayersColumnStdDev, "_S"},
        {CommandId::PlayersColumnGames, "_G"}, {CommandId::PlayersColumnResignationWins, "_B"},
        {CommandId::PlayersColumnResignationLosses, "_H"}, {CommandId::PlayersColumnNameInJapanese, "~J"},
        {CommandId::PlayersColumnNameInKorean, "~K"}, {CommandId::PlayersColumnNameInChineseSimplified, "~C"},
        {CommandId::PlayersColumnNameInChineseTraditional, "~T"}, {CommandId::FilesColumnFileName, "_N"},
        {CommandId::FilesColumnPathName, "_P"}, {CommandId::FilesColumnGames, "_M"},
        {CommandId::FilesColumnChanged, "_D"}, {CommandId::FilesColumnQ, "_Q"},
        {CommandId::FilesColumnZ, "_Z"}, {CommandId::FilesColumnCompressed, "_K"},
    };
    for (const IdColumn& row : rows)
        if (row.id == id)
            return PropertyFromIdent(row.code[0], row.code[1]);
    return 0;
}

// An unlisted id gives 16, the same as LadderTactics.
int GetTacticsKindOfCommand(int id)
{
    static const IdValue rows[] = {{CommandId::LadderTactics, 16}, {CommandId::CaptureTactics, 1},
                                   {CommandId::ConnectionTactics, 4}, {CommandId::LifeAndDeathTactics, 2}};
    return LookUp(rows, id, 16);
}

uint32_t GetTabColorOfCommand(int id)
{
    static const uint32_t colours[] = {
        0xECCCB8, 0xAEF0FF, 0xCDF4E4, 0xD6D4FF, 0xF0D2F0, 0xF4D599, 0xA2D9FC, 0xE4C2FA,
        0xE6C08F, 0xCDBAC5, 0xC2E3F1, 0xA9FBF9, 0xBFF1CF, 0xD4D18D, 0x9BB5F6, 0xD6D6D6,
        0xFFFFFF, 0xD9E8BB, 0xA8C3E1, 0xA8C3B0,
    };
    // The table is indexed by distance from TabColorBlue, so its 20 entries must follow the order
    // of the ids without gaps. Ids outside the range get the first colour.
    if (id < CommandId::TabColorBlue || id > CommandId::TabColorDarkGreen)
        return colours[0];
    return colours[id - CommandId::TabColorBlue];
}

namespace {

struct BandPlace
{
    int pane;
    // May differ from the pane: band 3 sits in pane 9 but has bit 11. Bits are not unique, as band
    // 5 also has 11, and they reach 32, one more than a 32-bit mask can hold.
    int bit;
};

// Host pane and display bit of bands 0 to 27.
constexpr BandPlace kBandPlaces[28] = {
    {0, 0}, {4, 4}, {9, 9}, {9, 11}, {10, 10}, {10, 11}, {8, 8}, {3, 3}, {4, 4}, {12, 12},
    {12, 16}, {5, 5}, {13, 22}, {13, 18}, {13, 17}, {1, 1}, {13, 19}, {13, 20}, {24, 24},
    {13, 21}, {23, 23}, {25, 25}, {26, 26}, {13, 28}, {29, 29}, {30, 30}, {32, 32}, {27, 27},
};

} // namespace

int GetToolbarHostPane(int band)
{
    // Band 0, the answer of BandOfToggleCommand for other ids, and bands outside the table give 0.
    return band >= 1 && band <= 27 ? kBandPlaces[band].pane : 0;
}

int GetPaneBitOfToolbar(int band)
{
    return band >= 1 && band <= 27 ? kBandPlaces[band].bit : 0;
}

bool IsClosablePane(int pane)
{
    if (pane < 0)
        return true;
    // Leaves 0, 1, 9, 10 and 12 as the numbers that cannot be closed; negative ones were answered
    // above.
    return (pane >= 2 && pane <= 8) || pane == 11 || pane >= 13;
}

bool IsClosableToolbar(int band)
{
    // The bit decides, not the host pane: band 10 sits in pane 12, which cannot be closed, but its
    // bit 16 makes the band closable. An unknown band has bit 0 and so is not closable.
    return IsClosablePane(GetPaneBitOfToolbar(band));
}

int BandOfToggleCommand(int id)
{
    // Within this range the band is the distance from FirstBandToggle plus one, so these ids must
    // stay consecutive and in the order of kBandPlaces. Bands 26 and 27 are matched by their own
    // ids below.
    if (id >= CommandId::GamesFileBand && id <= CommandId::TranslationBand)
        return id - CommandId::FirstBandToggle + 1;
    if (id == CommandId::GuessStatisticsBand)
        return 26;
    if (id == CommandId::EngineBand)
        return 27;
    return 0;
}
