// The handlers of the list columns, the find by property, the players filter and the board.

#include "app/ListHandlers.h"

#include "app/HandlerDialogs.h"
#include "commands/FindCommands.h"
#include "commands/GamesListCommands.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "display/ListColumns.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "records/GamesArray.h"
#include "records/Property.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kGamesList = 1;
constexpr int kColumnWidth = 100;

// Switches the column of property on or off in the list (1 games, 11 players, 7 files). item:
// the column whose header was clicked, -1 for none; force: always switch it on.
void ToggleColumn(CommandHandlers& handlers, int property, int listKind, int item, bool force)
{
    ListColumns* columns = handlers.ColumnsOfList(listKind);
    if (!columns || property == 0)
        return;
    if (!force && columns->IndexOf(property) != -1) {
        columns->Remove(property);
        return;
    }
    int position = GetColumnInsertPosition(handlers, property);
    if (item != -1 && position >= columns->Count())
        position = item + 1;
    // An empty title shows the property's name, in the language of the moment.
    columns->Insert(std::min(position, columns->Count()), WideString(), property, kColumnWidth);
}

void OnToggleColumn(CommandHandlers& handlers, UserInterface&, const CommandStep& step)
{
    ToggleColumn(handlers, step.Arg(0), step.Arg(1), step.Arg(2), step.Arg(3) != 0);
}

// Players and Ranks: both columns of the pair go when both are shown; otherwise the missing
// ones come, Black's first.
void TogglePair(CommandHandlers& handlers, int black, int white)
{
    ListColumns* columns = handlers.ColumnsOfList(kGamesList);
    if (!columns)
        return;
    if (columns->IndexOf(black) != -1 && columns->IndexOf(white) != -1) {
        columns->Remove(black);
        columns->Remove(white);
        return;
    }
    for (int property : {black, white})
        if (columns->IndexOf(property) == -1)
            ToggleColumn(handlers, property, kGamesList, -1, false);
}

// A games-list column of a property chosen from the list or of a typed tag, next to the
// clicked column.
void OnAddColumn(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    AddColumnData data;
    data.columnKind = GetOption(Opt::AddColumnTag) != 0 ? 1 : 0;
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    const bool tag = data.columnKind == 1;
    SetOption(Opt::AddColumnTag, tag);
    SaveChangedOptions();
    // The text names the property in parentheses: "Event (EV)", or "(T:name)" for a tag.
    WideString text = tag ? data.tagText : data.propertyText;
    text.TrimLeft();
    text.TrimRight();
    if (tag && text.Find(u"(") < 0) {
        WideString named(u"(T:");
        named += text;
        named += u')';
        text = named;
    }
    WideString name;
    const int property = ColumnPropertyName(text, name);
    if (property != 0)
        ToggleColumn(handlers, property, step.Arg(1), step.Arg(0), true);
}

// The title a column shows without one of the user's: "Tag = name" for a tag, else the
// property's name with its SGF identifier in parentheses.
WideString DefaultColumnTitle(int property)
{
    WideString title;
    if (property >= Prop::FirstDynamic) {
        title = WideString(3198);
        WideString tagName;
        DynamicPropertyName(property, tagName);
        if (tagName.EndsWith(u":"))
            tagName.Delete(tagName.Length() - 1, 1);
        title += tagName;
        return title;
    }
    title = PropertyName(property);
    const WideString identifier = ListColumns::IdentifierOf(property);
    if (!identifier.IsEmpty() && identifier[0] != u'_') {
        title += u" (";
        title += identifier;
        title += u')';
    }
    return title;
}

void OnRenameColumn(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    const int index = step.Arg(0);
    ListColumns* columns = handlers.ColumnsOfList(step.Arg(1));
    if (!columns || index < 0 || index >= columns->Count())
        return;
    RenameColumnData data;
    data.title = columns->TitleAt(index);
    data.defaultTitle = DefaultColumnTitle(columns->ColumnIdAt(index));
    if (ui.RunDialog(data) != DialogAnswer::Ok)
        return;
    columns->SetTitle(index, data.title);
}

void CloseColumn(CommandHandlers& handlers, UserInterface&, const CommandStep& step)
{
    const int index = step.Arg(0);
    ListColumns* columns = handlers.ColumnsOfList(step.Arg(1));
    if (!columns || index < 0 || index >= columns->Count())
        return;
    columns->Remove(columns->ColumnIdAt(index));
}

// A find of the property from the find menu, with the other settings as last used.
void OnFindProperty(CommandHandlers&, UserInterface& ui, const CommandStep& step)
{
    FindSettings settings;
    settings.Load();
    settings.propertyNumber = step.Arg(0);
    settings.text = step.text;
    // From the menu, a property with strengths (a good or bad move, a hotspot) is found at
    // any strength.
    if (PropertyFlags(settings.propertyNumber) & PropFlag::Strength)
        settings.matchEmphasis = 0;
    SearchScope scope;
    scope.Load();
    FindCmd find(&ui, settings, scope);
    ui.Perform(find);
}

// The games between the two players of the clicked games-list row.
void OnFilterByPlayers(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    GamesArray* games = handlers.GamesListArray();
    const int row = step.Arg(0);
    if (!games || row < 0 || row >= games->ShownCount())
        return;
    const Node root = games->At(row).Root();
    if (!root)
        return;
    WideString black, white;
    root.GetTextProp(Prop::PB, black);
    root.GetTextProp(Prop::PW, white);
    TranslateGameInfo(black, true);
    TranslateGameInfo(white, true);
    FilterPlayersCmd filter(&ui, black, white);
    ui.Perform(filter);
}

void OnMaximizeBoard(CommandHandlers&, UserInterface& ui, const CommandStep&)
{
    const int tab = ui.GetCurrentTab();
    MaximizeBoardCmd shown(&ui, tab, true);
    MaximizeBoardCmd toggle(&ui, tab, !shown.IsChecked());
    ui.Perform(toggle);
    ui.LayoutPanes();
}

using ListHandler = void (*)(CommandHandlers&, UserInterface&, const CommandStep&);

const std::map<HandlerKey, ListHandler>& Handlers()
{
    static const std::map<HandlerKey, ListHandler> handlers = {
        {HandlerKey::OnToggleColumn, OnToggleColumn},
        {HandlerKey::OnPlayers, [](CommandHandlers& h, UserInterface&, const CommandStep&) {
             TogglePair(h, Prop::PB, Prop::PW);
         }},
        {HandlerKey::OnRanks, [](CommandHandlers& h, UserInterface&, const CommandStep&) {
             TogglePair(h, Prop::BR, Prop::WR);
         }},
        {HandlerKey::OnCloseColumn, CloseColumn},
        {HandlerKey::OnAddColumn, OnAddColumn},
        {HandlerKey::OnRenameColumn, OnRenameColumn},
        {HandlerKey::OnFindProperty, OnFindProperty},
        {HandlerKey::OnFilterByPlayers, OnFilterByPlayers},
        {HandlerKey::OnMaximizeBoard, OnMaximizeBoard},
    };
    return handlers;
}

} // namespace

bool RunListHandler(CommandHandlers& handlers, UserInterface& ui, const CommandStep& step)
{
    auto found = Handlers().find(step.handler);
    if (found == Handlers().end())
        return false;
    found->second(handlers, ui, step);
    return true;
}

bool IsListHandler(HandlerKey handler)
{
    return Handlers().count(handler) != 0;
}

int GetColumnInsertPosition(CommandHandlers& handlers, int property)
{
    ListColumns* columns = handlers.ColumnsOfList(kGamesList);
    if (!columns)
        return 0;
    static const char16_t* const order[] = {u"_#", u"GN", u"PW", u"WR", u"PB", u"BR", u"RE",
                                            u"_+", u"_-", u"_=", u"DT", u"PC", u"EV", u"RO",
                                            u"TM", u"RU", u"HA", u"KM", u"SZ", u"SO", u"GC"};
    int before = 0;
    for (const char16_t* identifier : order) {
        const int code = ListColumns::PropertyOfIdentifier(WideString(identifier), WideString());
        if (code == property)
            return before;
        if (columns->IndexOf(code) != -1)
            ++before;
    }
    return 100;
}
