// A games tab: kinds, names, colours, pane layouts and the "tab" element of the settings file.
#include "library/GamesTab.h"

#include <algorithm>
#include <cmath>

#include "board/GoBoard.h"
#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "library/FileArray.h"

namespace {

// One row of per-kind constants. defaultFlags are panes that are forced on and allowedFlags those
// that may appear at all; both are combined with the tab's own flags in GetDisplayFlags.
struct KindInfo
{
    const char* type;
    int nameId;
    int titleId;
    uint32_t colour;
    uint64_t defaultFlags;
    uint64_t allowedFlags;
    const char16_t* gamesColumns;
};

// Indexed by LayoutKind, so the rows must stay in the order of the TabKind values, and
// LayoutKind's upper limit of 6 must follow the row count. As an example of the masks, 0x3FFFEEFFF
// for problems lacks bits 12 and 16, so those panes stay off there whatever the user's flags say.
const KindInfo kKinds[7] = {
    {"games", 3207, 3157, 0xECCCB8, 0x5607, 0x3FFFFFFFF, u",_#,60;,GN,90;,PW,90;,PB,90;,DT,90;,RE,66;,+,90;"},
    {"problems", 3208, 3158, 0x9BB5F6, 0x1004607, 0x3FFFEEFFF, u",_#,60;,GN,90;,GE,100;,DI,70;,CO,70;"},
    {"library", 3209, 3159, 0xCDF4E4, 0x5607, 0x3FFFFFFFF, u",_#,60;,GN,90;,PW,90;,PB,90;,DT,90;,RE,66;,+,90;,NM,40;"},
    {"matching", 3210, 3160, 0xAEF0FF, 0x5617, 0x3FFFFFFF7,
     u",_#,60;,GN,90;,$,90;,~,90;,^,50;,DT,90;,RE,66;,+,90;Mv#,@,40;"},
    {"server", 3211, 3161, 0xA2D9FC, 0x5617, 0x3FFFFFFF7, u",GN,70;,PW,95;,WR,45;,PB,95;,BR,45;,NM,40;,NO,40;"},
    {"tourney", 3212, 3162, 0xA8C3E1, 0x5607, 0x3FFFFFFFF, u",_#,45;,GN,90;,PW,90;,PB,90;,RE,66;,+,90;,NM,40;"},
    {"translate", 3215, 3163, 0xBFF1CF, 0x20000000, 0x20000000,
     u",^T,70;,^E,200;,^X,200;,^J,80;,^K,80;,^Z,80;,^1,80;,^N,150;"},
};

// The names of the panes written to the settings file, by pane index.
const char* PaneName(int index)
{
    // PaneIndex turns these names back into indexes when a tab is read, so changing one makes
    // panes in existing settings files unknown. An index without a name gives null.
    switch (index)
    {
    case Pane::Files: return "files";
    case Pane::Games: return "games";
    case Pane::Players: return "players";
    case Pane::Score: return "score";
    case Pane::Tree: return "tree";
    case Pane::Search: return "search";
    case Pane::Time: return "time";
    case Pane::Tools: return "tools";
    case Pane::Comment: return "comment";
    case Pane::Find: return "find";
    case Pane::View: return "view";
    case Pane::Mark: return "mark";
    case Pane::Annotate: return "annotate";
    case Pane::Diagram: return "diagram";
    case Pane::Library: return "library";
    case Pane::Rotate: return "rotate";
    case Pane::Tactics: return "tactics";
    case Pane::Input: return "input";
    case Pane::Chat: return "chat";
    default: return nullptr;
    }
}

int PaneIndex(const NarrowString& name)
{
    // Indexes without a name are skipped before the comparison. The -1 for an unknown name makes
    // ReadPanesXML pass over the element.
    for (int i = 0; i < Pane::Count; ++i)
        if (const char* n = PaneName(i); n && name == n)
            return i;
    return -1;
}

// The panes that may be written: 3-8, 11, 13, 15-22 and 28.
constexpr uint64_t kWrittenPanes = 0x107FA9F8;

bool HasHeight(int pane)
{
    // A pane with a height or columns gets an element in WriteXML even when it is shown as in a
    // new tab, because those values must be kept too.
    return pane == Pane::Files || pane == Pane::Players || pane == Pane::Tree || pane == Pane::Comment;
}

bool HasColumns(int pane)
{
    return pane == Pane::Files || pane == Pane::Games || pane == Pane::Players;
}

constexpr uint64_t Bit(int i)
{
    // The one is widened to 64 bits before the shift, since flags go beyond bit 31; shifting a
    // plain int by 32 would be undefined.
    return uint64_t(1) << i;
}

// Keeps the hue, scales the saturation down by factor and moves the brightness the same share of
// the way to 1. Red is in the lowest byte. With factor 0.5, pure red 0x0000FF keeps brightness 1
// and drops to saturation 0.5, which gives red 255, green 128, blue 128. Factor 0 leaves the
// colour as it is and 1 gives white.
uint32_t BlendTowardsWhite(uint32_t rgb, double factor)
{
    double r = (rgb & 0xFF) / 255.0;
    double g = ((rgb >> 8) & 0xFF) / 255.0;
    double b = ((rgb >> 16) & 0xFF) / 255.0;
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double v = max;
    // Black has a maximum of 0, so its saturation is set to 0 instead of dividing by zero.
    double s = max > 0 ? (max - min) / max : 0;
    double h = 0;
    // Greys have no hue. h stays 0, which does no harm because their saturation of 0 makes c and x
    // zero below.
    if (max > min)
    {
        if (max == r)
            h = std::fmod((g - b) / (max - min), 6.0);
        else if (max == g)
            h = (b - r) / (max - min) + 2;
        else
            h = (r - g) / (max - min) + 4;
        // fmod keeps the sign of its first argument, so a red with more blue than green comes out
        // negative. For example -0.5 becomes 5.5, which is sector 5; without this the sector could
        // not index the table correctly.
        if (h < 0)
            h += 6;
    }
    s += (0 - s) * factor;
    v += (1 - v) * factor;
    double c = v * s;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double m = v - c;
    double rgbOut[3] = {0, 0, 0};
    int sector = static_cast<int>(h) % 6;
    // Each row gives, for red, green and blue in turn, which entry of parts it receives. In row 3,
    // {2, 1, 0}, red gets nothing, green the middle part x and blue the full c; m then lifts all
    // three.
    const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    double parts[3] = {c, x, 0};
    for (int i = 0; i < 3; ++i)
        rgbOut[i] = parts[order[sector][i]] + m;
    // The clamp absorbs floating-point results slightly outside 0 to 1, which would otherwise
    // spill into the neighbouring colour's byte.
    auto byte = [](double value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    return byte(rgbOut[0]) | (byte(rgbOut[1]) << 8) | (byte(rgbOut[2]) << 16);
}

} // namespace

// ---- GamesTab

GamesTab::GamesTab(UserInterface* owner, FileArray& files, int kind, const WideString& name, bool temporary)
    : m_owner(owner), m_kind(kind), m_temporary(temporary), m_name(name), m_files(files), m_games(m_files)
{
    // The layout kind is used instead of m_kind because it is a valid row number even when the
    // kind passed in is not.
    const int layout = LayoutKind();
    m_colour = kKinds[layout].colour;
    m_displayFlags = NewTabDisplayFlags();
    gamesColumns = kKinds[layout].gamesColumns;
    if (layout == TabKind::Server)
        playersColumns = u",_V,15;,_E,95;,_R,47;,_I,40;,_W,45;,_L,45;,_%,36;,_C,70;,_O,110;,_X,40;,_J,40;";
    else if (layout == TabKind::Tourney)
        playersColumns = u",_E,120;,_G,45;,_W,45;,_L,45;,_%,50;,_A,60;,_S,60;,_B,50;,_H,50;";
    else
        playersColumns = u",_E,120;,_G,45;,_W,45;,_L,45;,_%,50;,_Y,55;";
    filesColumns = u",_N,160;,_M,45;,_D,45;";
    if (layout == TabKind::Library)
        filesColumns += u",_Z,45;,_K,45;";
    playersSort = u"+_E";
    if (layout == TabKind::Problems)
        gamesSort = u"-DI";
    else if (layout == TabKind::Matching)
        gamesSort = u"-DT";
    paneHeights[Pane::Files] = 100;
    paneHeights[Pane::Games] = 100;
    paneHeights[Pane::Players] = layout == TabKind::Tourney ? 100 : 300;
    paneHeights[Pane::Tree] = 50;
    paneHeights[14] = 1000;
    paneHeights[Pane::Comment] = layout == TabKind::Tourney ? 34 : 80;
    paneHeights[Pane::Chat] = 80;
    if (layout == TabKind::Tourney)
        gamesWidth = 528;
    if (layout == TabKind::Problems)
        markup = 2;
    // ReadTabXML uses the same defaults for a server tab when the attributes are missing, so the
    // two places must agree.
    if (layout == TabKind::Server)
        save = deletes = false;
    // The arrays are given the addresses of this tab's own filters, so later changes are made to
    // these objects in place. The destructor takes the addresses back.
    m_games.Games().SetFilter(&m_currentFilter);
    m_games.Players().SetFilter(&m_playerFilter);
}

GamesTab::~GamesTab()
{
    // Runs before any member is destroyed, so that the arrays hold no pointer to a filter that is
    // already gone while the members are torn down.
    m_games.Games().SetFilter(nullptr);
    m_games.Players().SetFilter(nullptr);
}

uint64_t GamesTab::NewTabDisplayFlags() const
{
    // Bits 0-2, 4, 5, 9, 10, 12, 14, 15, 17, 18 and 21. The cases below adjust this set by kind; a
    // problems tab, for instance, loses bit 5 and gets 0x26D617. WriteXML compares against the
    // result and ReadTabXML starts from it, so a change here also changes how saved tabs are read.
    uint64_t flags = 0x26D637;
    switch (LayoutKind())
    {
    case TabKind::Problems: return flags & ~Bit(5);
    case TabKind::Library: return flags | Bit(3);
    case TabKind::Server: return (flags | Bit(11)) & ~Bit(15);
    case TabKind::Tourney: return flags | Bit(6) | Bit(7) | Bit(8) | Bit(11);
    case TabKind::Translation: return 0x20000000;
    default: return flags;
    }
}

int GamesTab::LayoutKind() const
{
    // A kind outside 0 to 6 is treated as an ordinary games tab, which keeps every lookup in
    // kKinds within its seven rows.
    return m_kind >= 0 && m_kind <= 6 ? m_kind : 0;
}

WideString GamesTab::GetName() const
{
    // The fallback is looked up on each call and not stored in m_name, so WriteXML writes no name
    // for such a tab and the text can follow the interface language.
    return m_name.IsEmpty() ? GetUIText(kKinds[LayoutKind()].nameId) : m_name;
}

void GamesTab::GetTexts(WideString& title, WideString& description) const
{
    title = GetUIText(kKinds[LayoutKind()].titleId);
    // The description texts are found by adding the kind to 3167, so their numbers must stay
    // consecutive, 3167 to 3173, in the order of the kinds.
    description = GetUIText(3167 + LayoutKind());
}

uint32_t GamesTab::DefaultColor() const
{
    return kKinds[LayoutKind()].colour;
}

uint32_t GamesTab::LightColor() const
{
    return BlendTowardsWhite(m_colour, 0.5);
}

uint32_t GamesTab::SoftColor() const
{
    // With the games colour 0xECCCB8, which is red 184, green 204, blue 236, the factor 0.15 gives
    // 194, 211, 239.
    return BlendTowardsWhite(m_colour, 0.15);
}

uint64_t GamesTab::DefaultDisplayFlags() const
{
    return kKinds[LayoutKind()].defaultFlags;
}

uint64_t GamesTab::AllowedDisplayFlags() const
{
    return kKinds[LayoutKind()].allowedFlags;
}

uint64_t GamesTab::GetDisplayFlags() const
{
    // Defaults are added after the user's choice, so a default pane cannot be hidden; the allowed
    // mask comes last and wins over both. The play mode then changes the result without touching
    // m_displayFlags, so the user's own layout returns when the mode ends.
    uint64_t flags = (DefaultDisplayFlags() | m_displayFlags) & AllowedDisplayFlags();
    // Modes 1, 2 and 3 show bit 25, 26 or 32 and clear the other two, together with bits 12 and
    // 16. A new games tab has 0x26D637; in mode 1 it loses bit 12 and gains bit 25, giving
    // 0x226C637.
    switch (GetPlayMode())
    {
    case 1: flags = (flags & ~(Bit(12) | Bit(16) | Bit(26) | Bit(32))) | Bit(25); break;
    case 2: flags = (flags & ~(Bit(12) | Bit(16) | Bit(25) | Bit(32))) | Bit(26); break;
    case 3: flags = (flags & ~(Bit(12) | Bit(16) | Bit(25) | Bit(26))) | Bit(32); break;
    default: flags &= ~(Bit(25) | Bit(26) | Bit(30) | Bit(32)); break;
    }
    if (LayoutKind() == TabKind::Server)
    {
        flags |= Bit(Pane::Input);
        // A tab can have the server layout without being a ServerGamesTab object. It then counts
        // as state 3, which hides the chat pane; only states 1 and 2 show it.
        auto* server = dynamic_cast<const ServerGamesTab*>(this);
        int state = server ? server->connectionState : 3;
        if (state == 1 || state == 2)
            flags |= Bit(Pane::Chat);
        else
            flags &= ~Bit(Pane::Chat);
    }
    return flags;
}

void GamesTab::SetDisplayFlags(uint64_t flags)
{
    // Equal flags return early so that the panes are not laid out again for nothing.
    if (flags == m_displayFlags)
        return;
    m_displayFlags = flags;
    if (m_owner)
        m_owner->LayoutPanes();
}

int GamesTab::GetPlayMode() const
{
    // Guessing belongs to the tab and takes precedence over the mode of the owner's record.
    // Without an owner the mode is 0.
    if (guessing)
        return 3;
    return m_owner ? m_owner->Record().GetPlayMode() : 0;
}

bool GamesTab::SavesFileList(bool flag) const
{
    // With flag false the games, library, problems and tourney kinds qualify; with true only games
    // does. WriteXML and ReadPanesXML both pass false, and must go on agreeing or written file
    // entries would be skipped on reading.
    switch (LayoutKind())
    {
    case TabKind::Games: return true;
    case TabKind::Library:
    case TabKind::Problems:
    case TabKind::Tourney: return !flag;
    default: return false;
    }
}

bool GamesTab::CanOpenGame(int) const
{
    return true;
}

MwGameFilter* GamesTab::GetNamedFilter(int i)
{
    // The pointer leads into the vector, so it must not be kept across a call that adds or removes
    // named filters.
    return i >= 0 && i < NamedFilterCount() ? &m_namedFilters[static_cast<size_t>(i)] : nullptr;
}

void GamesTab::StoreCurrentFilter(bool remove)
{
    // The first filter with equal contents or the same name counts as the match. Looking at both
    // keeps one filter from being listed under two names.
    auto found = std::find_if(m_namedFilters.begin(), m_namedFilters.end(), [this](const MwGameFilter& f) {
        return f.Equals(m_currentFilter) || f.name == m_currentFilter.name;
    });
    // Clearing the name is a second way to delete: a nameless current filter removes the stored
    // one with equal contents. If nothing matches, nothing happens.
    if (m_currentFilter.name.IsBlank() || remove)
    {
        if (found != m_namedFilters.end())
            m_namedFilters.erase(found);
        return;
    }
    if (found != m_namedFilters.end())
        found->name = m_currentFilter.name;
    else
        m_namedFilters.push_back(m_currentFilter);
}

void GamesTab::SetCurrentFilter(int i)
{
    if (MwGameFilter* filter = GetNamedFilter(i))
    {
        // Assigning into the same object keeps the address given to the games array in the
        // constructor valid. The array is then told to filter again, as the assignment alone does
        // not do so.
        m_currentFilter = *filter;
        m_games.Games().ApplyFilterAndSort();
    }
}

bool GamesTab::LoadFiles(FileProgressDialog* progress)
{
    std::vector<int> failed;
    bool loaded = m_files.LoadFiles(progress, failed);
    // The saved position can be resolved only once the files are loaded, since the locator is
    // looked up in them. A node that is already remembered takes precedence over it.
    if (!m_games.RememberedNode() && !pos.IsEmpty())
        m_games.SetRememberedNode(ParseGameLocator(m_files, pos));
    return loaded;
}

void GamesTab::WriteXML(XMLWriter& writer)
{
    const int layout = LayoutKind();
    XMLElement tab("tab", writer);
    if (!m_name.IsEmpty())
        writer.WriteAttribute("name", m_name);
    writer.WriteAttribute("type", kKinds[layout].type);
    writer.WriteColorAttribute("color", m_colour);
    // Mode 0 is written by leaving the attribute out, which ReadTabXML turns back into 0.
    if (m_games.GetDuplicateMode() != 0)
        writer.WriteAttribute("dup", m_games.GetDuplicateMode() == 1 ? "discard" : "mark");
    writer.WriteAttribute("save", save);
    writer.WriteAttribute("delete", deletes);
    if (layout != TabKind::Matching && SavesFileList(false))
    {
        WideString locator;
        m_files.GetLocator(m_games.RememberedNode(), locator);
        // A tab whose files were not read yet keeps the position it was given.
        if (locator.IsEmpty() && !m_games.RememberedNode())
            locator = pos;
        if (!locator.IsEmpty())
            writer.WriteAttribute("pos", locator);
    }
    writer.WriteAttribute("games_width", gamesWidth);
    writer.WriteAttribute("max_board", maxBoard);
    // Markup 0 and match area 2 are left out because ReadTabXML assumes them when the attributes
    // are missing. A problems tab starts with markup 2, so there a missing attribute means that it
    // was set to 0.
    if (markup != 0)
        writer.WriteAttribute("markup", markup);
    if (matchArea != 2)
        writer.WriteAttribute("match", matchArea);
    // Built from the stored flags rather than GetDisplayFlags, so panes switched by the play mode
    // or the connection state do not get into the settings file.
    const uint64_t flags = (DefaultDisplayFlags() | m_displayFlags) & AllowedDisplayFlags();
    const uint64_t fresh = (DefaultDisplayFlags() | NewTabDisplayFlags()) & AllowedDisplayFlags();
    for (int i = 0; i < Pane::Count; ++i)
    {
        if (!(AllowedDisplayFlags() & kWrittenPanes & Bit(i)))
            continue;
        // A hidden pane is written as well, with its height and columns where it has them, so that
        // it comes back unchanged when shown again. A visible pane gets no "visible" attribute, as
        // the reader takes its absence for shown.
        bool hidden = !(flags & Bit(i));
        // A pane shown here that a new tab hides is written too, so that reading the tab
        // back shows it again.
        bool shownUnlikeNew = !hidden && !(fresh & Bit(i));
        if (!hidden && !shownUnlikeNew && !HasHeight(i) && !HasColumns(i))
            continue;
        XMLElement pane("pane", writer);
        writer.WriteAttribute("type", PaneName(i));
        if (hidden)
            writer.WriteAttribute("visible", "0");
        if (HasHeight(i))
            writer.WriteAttribute("height", paneHeights[i]);
        if (HasColumns(i))
        {
            writer.WriteAttribute("columns", i == Pane::Files ? filesColumns : i == Pane::Games ? gamesColumns : playersColumns);
            writer.WriteAttribute("sort", i == Pane::Files ? filesSort : i == Pane::Games ? gamesSort : playersSort);
        }
        // The filters are children of the games pane, which has columns and so is not skipped
        // above for being in its usual state. The last argument tells the current filter from the
        // named ones, and the reader sorts them by it.
        if (i == Pane::Games)
        {
            WriteNamedFilter(writer, m_currentFilter, false);
            for (const MwGameFilter& filter : m_namedFilters)
                WriteNamedFilter(writer, filter, true);
        }
    }
    WriteExtraXML(writer);
    if (SavesFileList(false))
        m_files.WriteXML(writer);
}

void GamesTab::ReadTabXML(XMLReader& reader)
{
    m_name = reader.GetAttribute("name");
    // The defaults here depend on the kind, which was fixed at construction; the "type" attribute
    // is not looked at in this method.
    m_colour = reader.GetColorAttribute("color", DefaultColor());
    WideString dup = reader.GetAttribute("dup");
    // Any other text, and a missing attribute, counts as 0.
    int mode = dup == u"discard" ? 1 : dup == u"mark" ? 2 : 0;
    bool server = LayoutKind() == TabKind::Server;
    save = reader.GetBoolAttribute("save", !server);
    deletes = reader.GetBoolAttribute("delete", !server);
    pos = reader.GetAttribute("pos");
    // The present value is the default, so a tourney tab without the attribute keeps its 528.
    gamesWidth = reader.GetIntAttribute("games_width", gamesWidth);
    maxBoard = reader.GetBoolAttribute("max_board", false);
    // Only the lowest three bits are kept: 10 in the file becomes 2.
    markup = reader.GetIntAttribute("markup", 0) & 7;
    matchArea = reader.GetIntAttribute("match", 2);
    if (matchArea < 0 || matchArea > 7)
        matchArea = 2;
    // Panes the file does not name keep the state of a new tab.
    m_displayFlags = NewTabDisplayFlags();
    // Each call must consume its element to the end. Otherwise the children left over would be
    // taken for children of the tab.
    while (reader.NextElement("tab"))
        ReadPanesXML(reader);
    // Applied after the loop, because a "pane" element can set any named pane, also one this kind
    // does not allow.
    m_displayFlags &= AllowedDisplayFlags();
    m_games.SetDuplicateMode(mode, nullptr);
    // Both calls add something only where the file supplied nothing, so they have to follow the
    // loop that reads files and filters.
    LoadDefaultFiles();
    AddDefaultFilters();
}

void GamesTab::ReadPanesXML(XMLReader& reader)
{
    if (reader.IsTag("file"))
    {
        // Kinds that do not keep a file list still read the element through, which leaves the
        // reader at the next child of the tab.
        if (SavesFileList(false))
            m_files.ReadFileXML(reader);
        else
            while (reader.NextElement("file"))
                ;
        return;
    }
    NarrowString tag = reader.GetTagName();
    // 65001 is the UTF-8 code page. An element other than "pane" and a pane of unknown type both
    // give -1 and are skipped with all their contents, so unfamiliar elements do not stop the tab
    // from loading.
    int pane = reader.IsTag("pane") ? PaneIndex(NarrowString(reader.GetAttribute("type"), 65001)) : -1;
    if (pane < 0)
    {
        while (reader.NextElement(tag.Data()))
            ;
        return;
    }
    if (reader.GetBoolAttribute("visible", true))
        m_displayFlags |= Bit(pane);
    else
        m_displayFlags &= ~Bit(pane);
    paneHeights[pane] = reader.GetIntAttribute("height", 0);
    if (HasColumns(pane))
    {
        WideString& columns = pane == Pane::Files ? filesColumns : pane == Pane::Games ? gamesColumns : playersColumns;
        WideString& sort = pane == Pane::Files ? filesSort : pane == Pane::Games ? gamesSort : playersSort;
        columns = reader.GetAttribute("columns");
        sort = reader.GetAttribute("sort");
    }
    while (reader.NextElement("pane"))
    {
        if (pane == Pane::Games && reader.IsTag("filter"))
        {
            MwGameFilter filter;
            bool menu = false;
            ReadNamedFilter(reader, filter, menu);
            // Filters marked for the menu are appended in file order. One without the mark becomes
            // the current filter, and if there are several the last one stays.
            if (menu)
                m_namedFilters.push_back(std::move(filter));
            else
                m_currentFilter = filter;
            continue;
        }
        NarrowString child = reader.GetTagName();
        while (reader.NextElement(child.Data()))
            ;
    }
}

// ---- The kinds

ProblemGamesTab::ProblemGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary)
    : GamesTab(owner, files, TabKind::Problems, name, temporary)
{
    // With TurnOnProblemSolving a problems tab starts solving: a collection opened into it is
    // answered and judged at once, without the user finding the switch first.
    solvingProblems = GetOption(Opt::TurnOnProblemSolving) != 0;
}

namespace {

// Library and problems tabs without files get the default collection of their kind.
void AddDefaultFile(GamesTab& tab, int which)
{
    WideString path;
    // The test on the owner comes before its use, as a tab may have none. A tab that already lists
    // a file is left alone.
    if (tab.Files().Count() != 0 || !tab.Owner() || !tab.Owner()->GetDefaultFileName(which, path) || path.IsEmpty())
        return;
    FileArray& files = tab.Files().Files();
    // Looking the path up first avoids a second entry for a file the array already holds. The tab
    // is then given the index of that entry, not the path.
    int index = files.FindFile(path);
    if (index < 0)
        index = files.AddFile(path, true);
    tab.Files().AddFile(index, nullptr, false);
}

void AddDefaults(GamesTab& tab, int kind)
{
    // Existing named filters are never topped up. A tab saved after its last named filter was
    // deleted gets the defaults again when it is read.
    if (tab.NamedFilterCount() == 0)
        DefaultNamedFilters(kind, tab.NamedFilters());
}

} // namespace

void ProblemGamesTab::LoadDefaultFiles()
{
    AddDefaultFile(*this, 1);
}

void ProblemGamesTab::AddDefaultFilters()
{
    AddDefaults(*this, TabKind::Problems);
}

LibraryGamesTab::LibraryGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary)
    : GamesTab(owner, files, TabKind::Library, name, temporary)
{
}

void LibraryGamesTab::LoadDefaultFiles()
{
    AddDefaultFile(*this, 2);
}

void LibraryGamesTab::AddDefaultFilters()
{
    AddDefaults(*this, TabKind::Library);
}

MatchingGamesTab::MatchingGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary)
    : GamesTab(owner, files, TabKind::Matching, name, temporary)
{
}

MatchingGamesTab::~MatchingGamesTab() = default;

void MatchingGamesTab::ObserveLibrary(GamesArray* library)
{
    // Setting the library already observed keeps the present observer instead of rebuilding it.
    // For another library the old observer is destroyed before the new one is made, and null
    // leaves none.
    if (library == LibraryGames())
        return;
    m_library.reset();
    if (library)
        m_library = std::make_unique<LibraryObserver>(*library);
}

// The position of a server game that the board does not show, played out on a board of its own.
struct ServerGamesTab::Replay
{
    // The root's size sets the board up again when the game is played onto it.
    GoBoard board{GameSettings(19, 0, 0.0, RULES_JAPANESE)};
    GamesArray games{false};
    // The record refers to the board and games above, so it must stay declared after them: members
    // are built in this order and destroyed in reverse.
    GameRecord record{board, games};
};

ServerGamesTab::~ServerGamesTab() = default;

ServerGamesTab::ServerGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary)
    : GamesTab(owner, files, TabKind::Server, name, temporary)
{
    m_games.SetKeepsPlayers(false);
    // The server file is the server's: it is never written, so closing never asks to save it.
    m_games.SetAsksToSave(false);
}

void ServerGamesTab::ReadPanesXML(XMLReader& reader)
{
    if (reader.IsTag("friend") || reader.IsTag("ignore"))
    {
        // Both the kind of element and its tag are taken down before the loop, which moves the
        // reader on. The name is fetched once the end of the element has been reached.
        bool isFriend = reader.IsTag("friend");
        NarrowString tag = reader.GetTagName();
        while (reader.NextElement(tag.Data()))
            ;
        if (isFriend)
            AddFriend(reader.GetText());
        else
            AddIgnored(reader.GetText());
        return;
    }
    if (reader.IsTag("server"))
    {
        // An entry number outside 0-9 is kept as written: Connect then finds no entry.
        serverEntry = reader.GetIntAttribute("active", 0);
        while (reader.NextElement("server"))
            ;
        return;
    }
    GamesTab::ReadPanesXML(reader);
}

bool ServerGamesTab::CanOpenGame(int index) const
{
    // Only a game that is on the server while the tab is connected is refused. Index -1, an
    // invalid index and a game without a positive number are all allowed.
    if (index == -1 || !IsConnected())
        return true;
    GameGroup& games = m_gamesConst();
    if (!games.Games().IsValidIndex(index))
        return true;
    return GetServerGameNumber(games.Games().At(index)) < 0;
}

bool ServerGamesTab::Connect()
{
    WideString name, host, port, user, password, encoding, computer;
    bool accept = false;
    if (!GetServerEntry(serverEntry, name, host, port, user, password, encoding, computer, accept))
        return false;
    // The connection object is made at the first attempt and reused afterwards. Making it needs
    // the owner, so a tab without one cannot connect.
    if (!m_connection)
    {
        if (!m_owner)
            return false;
        m_connection.reset(m_owner->CreateServerConnection(serverEntry));
        if (!m_connection)
            return false;
    }
    computerPlayer = computer;
    acceptsMatches = accept;
    return m_connection->Connect(host, port, user, password, encoding);
}

void ServerGamesTab::AddServerGame(Node root)
{
    // The file may have been removed since the last game was added, so an index that is no longer
    // valid becomes -1 before it is handed to NewFile, whose result is remembered for the next
    // game.
    if (!m_files.Files().IsValid(m_serverFile))
        m_serverFile = -1;
    m_serverFile = m_files.NewFile({root}, m_serverFile, nullptr);
}

void ServerGamesTab::DeleteServerGame(Node root)
{
    // The replay may be standing on a node of this game, so it is dropped before the tree goes.
    // The same holds where a node is deleted or a game reset.
    m_replay.reset();
    FileArray& files = m_files.Files();
    int file = files.IndexOfGame(root);
    // A game held by a file is deleted through the file array. One that no file holds has only its
    // tree to delete.
    if (FileInfo* info = files.At(file); info && info->GameIndex(root) >= 0)
        files.DeleteGames(file, {root});
    else
        root.DeleteTree();
}

void ServerGamesTab::ServerGameInfoChanged(Node root, bool ended)
{
    m_files.Files().NotifyGameInfoChanged(ended ? 1 : 0, root);
}

void ServerGamesTab::ServerNodeAdded(Node node, bool show)
{
    m_files.Files().NotifyMoveAdded(node, show ? 1 : 0);
}

void ServerGamesTab::ServerNodeDeleting(Node node)
{
    m_replay.reset();
    m_files.Files().NotifyNodeDeleting(node);
}

void ServerGamesTab::ServerGameReset(Node root, bool before)
{
    m_replay.reset();
    m_files.Files().NotifyNodeReset(root, before ? 1 : 0);
}

void ServerGamesTab::ServerGamesListed()
{
    m_games.Games().ApplyFilterAndSort();
}

int ServerGamesTab::ServerStoneAt(Node node, int point)
{
    if (!node)
        return EMPTY;
    const GameRecord* shown = m_owner ? &m_owner->Record() : nullptr;
    // The owner's board can answer only while it shows exactly this node; otherwise a private
    // replay is used, so the user's view is not moved.
    if (!shown || shown->GetCurrentNode() != node)
    {
        // One step on from where the last question left it; anything else is played from the
        // start, never from a node that may have gone meanwhile.
        const Node at = m_replay ? m_replay->record.GetCurrentNode() : Node();
        // Asking about successive moves reuses the replay and plays one move each time, and asking
        // again about the same node plays none. Going back, or jumping two moves ahead, starts a
        // new one.
        if (!m_replay || (at != node && at != node.Parent()))
            m_replay = std::make_unique<Replay>();
        m_replay->record.GoToNode(node);
        shown = &m_replay->record;
    }
    const GoBoard& board = shown->GetBoard();
    // IsOnBoard is tested first, so a point off the board counts as EMPTY and is not looked up.
    return board.IsOnBoard(point) && !board.IsEmpty(point) ? board.GetColour(point) : EMPTY;
}

void ServerGamesTab::ServerMovesEnded()
{
    m_replay.reset();
}

int GetServerGameNumber(Node root)
{
    WideString name;
    if (root.IsNull() || !root.GetPropText(Prop::GN, name))
        return -1;
    int number = name.ParseInt();
    // Zero and negative numbers also become -1, so callers need only test the sign.
    return number > 0 ? number : -1;
}

void ServerGamesTab::WriteExtraXML(XMLWriter& writer)
{
    auto writeNames = [&writer](const WideString& list, const char* element) {
        int start = 0;
        // Each name ends with a tab character, and text after the last tab is not written. For
        // "ab", tab, "c", tab the ranges are 0 to 1 and 3 to 3. Two tabs in a row would give a
        // reversed range, hence the test on i.
        for (int i = 0; i < list.Length(); ++i)
            if (list[i] == u'\t')
            {
                WideString name;
                if (i > start)
                    list.SubString(start, i - 1, name);
                XMLElement item(element, writer);
                writer.WriteText(name);
                start = i + 1;
            }
    };
    {
        // The block ends the "server" element before the names are written. Nested inside it, they
        // would be skipped by the loop with which ReadPanesXML passes over "server".
        XMLElement server("server", writer);
        writer.WriteAttribute("active", serverEntry);
    }
    writeNames(m_games.Players().Friends(), "friend");
    writeNames(m_games.Players().Ignored(), "ignore");
}

TourneyGamesTab::TourneyGamesTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary)
    : GamesTab(owner, files, TabKind::Tourney, name, temporary)
{
}

void TourneyGamesTab::ReadPanesXML(XMLReader& reader)
{
    if (reader.IsTag("tourney"))
        settings.ReadXML(reader);
    else
        GamesTab::ReadPanesXML(reader);
}

void TourneyGamesTab::WriteExtraXML(XMLWriter& writer)
{
    settings.WriteXML(writer);
}

TranslationTab::TranslationTab(UserInterface* owner, FileArray& files, const WideString& name, bool temporary)
    : GamesTab(owner, files, TabKind::Translation, name, temporary)
{
}

TranslationTab::~TranslationTab() = default;

TranslationTable& TranslationTab::Table()
{
    // The table is made on first use from the file name and language of that moment. Later changes
    // to either do not reach a table that exists, so the settings have to be read first.
    if (!m_table)
        m_table = std::make_unique<TranslationTable>(fileName, language);
    return *m_table;
}

void TranslationTab::ReadPanesXML(XMLReader& reader)
{
    if (!reader.IsTag("tmx"))
    {
        GamesTab::ReadPanesXML(reader);
        return;
    }
    WideString code = reader.GetAttribute("lang");
    if (!code.IsEmpty())
    {
        int found = FindLanguageFromCode(NarrowString(code, 65001));
        // An unknown or missing language code leaves the tab's language as it was.
        if (found > 0)
            language = found;
    }
    // The attribute is taken before this loop and the text after it, when the reader has passed
    // the contents of the element.
    while (reader.NextElement("tmx"))
        ;
    fileName = reader.GetText();
}

void TranslationTab::WriteExtraXML(XMLWriter& writer)
{
    XMLElement element("tmx", writer);
    NarrowString code;
    if (GetLanguageCode(language, code))
        writer.WriteAttribute("lang", code);
    writer.WriteText(fileName);
}

WideString GamesTabKindName(int kind)
{
    // Repeats the nameId numbers of kKinds, so both must be changed together. Unlike GetName it
    // needs no tab, and an unknown kind gets the games name.
    switch (kind) {
    case TabKind::Problems: return GetUIText(3208);
    case TabKind::Library: return GetUIText(3209);
    case TabKind::Matching: return GetUIText(3210);
    case TabKind::Server: return GetUIText(3211);
    case TabKind::Tourney: return GetUIText(3212);
    case TabKind::Translation: return GetUIText(3215);
    default: return GetUIText(3207);
    }
}
