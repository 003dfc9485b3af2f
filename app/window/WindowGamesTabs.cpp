// The main window's games tabs and their part of Settings.xml.

#include "app/window/WindowGamesTabs.h"

#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"

namespace {

WideString Wide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

struct SizeAttribute
{
    const char* name;
    int TabLayoutSizes::*field;
};

constexpr SizeAttribute kSizeAttributes[] = {
    {"side_width", &TabLayoutSizes::sideWidth}, {"square_excess", &TabLayoutSizes::squareExcess},
    {"files_height", &TabLayoutSizes::filesHeight}, {"games_height", &TabLayoutSizes::gamesHeight},
    {"players_height", &TabLayoutSizes::playersHeight}, {"tree_height", &TabLayoutSizes::moveTreeHeight},
    {"board_height", &TabLayoutSizes::boardHeight}, {"comment_height", &TabLayoutSizes::commentHeight},
    {"output_height", &TabLayoutSizes::outputHeight},
};

} // namespace

WindowGamesTabs::WindowGamesTabs()
{
    Tab(0).name = WideString(u"Games");
    AddTab(TabKind::Problems, WideString(u"Problems"));
}

WindowGamesTabs::TabState& WindowGamesTabs::State(int tab)
{
    return m_states[tab];
}

const WindowGamesTabs::TabState* WindowGamesTabs::FindState(int tab) const
{
    auto found = m_states.find(tab);
    return found == m_states.end() ? nullptr : &found->second;
}

TabLayoutSizes& WindowGamesTabs::Sizes(int tab)
{
    return State(tab).sizes;
}

int WindowGamesTabs::EnsureTab(int kind, const WideString& name)
{
    const int found = FindTabOfKind(kind);
    return found >= 0 ? found : AddTab(kind, name);
}

uint64_t WindowGamesTabs::GetDisplayFlags(int tab) const
{
    const TabState* state = FindState(tab);
    return state ? state->flags : kDefaultDisplayFlags;
}

void WindowGamesTabs::SetDisplayFlags(int tab, uint64_t flags)
{
    State(tab).flags = flags;
}

bool WindowGamesTabs::GetMaximizedBoard(int tab) const
{
    const TabState* state = FindState(tab);
    return state && state->sizes.fillBoard;
}

void WindowGamesTabs::SetMaximizedBoard(int tab, bool on)
{
    State(tab).sizes.fillBoard = on;
}

uint32_t WindowGamesTabs::GetTabColor(int tab) const
{
    const TabState* state = FindState(tab);
    return state ? state->colour : kDefaultColour;
}

void WindowGamesTabs::SetTabColor(int tab, uint32_t colour)
{
    State(tab).colour = colour;
}

bool WindowGamesTabs::GetCurrentTabColors(RGBValue& color, RGBValue& softColor) const
{
    const int tab = CurrentTab();
    if (tab < 0)
        return false;
    color = GetTabColor(tab);
    softColor = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = (color >> shift) & 0xFF;
        softColor |= ((channel + 255) / 2) << shift;
    }
    return true;
}

bool WindowGamesTabs::ReadSettings(const std::string& path)
{
    XMLReader reader(Wide(path));
    if (!reader.NextElement("") || !reader.IsTag("mivorel"))
        return false;
    bool read = false;
    while (reader.NextElement("mivorel")) {
        if (!reader.IsTag("tabs"))
            continue;
        const int active = reader.GetIntAttribute("active", 0);
        int tab = 0;
        while (reader.NextElement("tabs")) {
            if (!reader.IsTag("tab"))
                continue;
            const int kind = reader.GetIntAttribute("kind", TabKind::Games);
            if (tab >= TabCount())
                AddTab(kind, reader.GetAttribute("name"));
            TabState& state = State(tab);
            const WideString flags = reader.GetAttribute("flags");
            int position = 0;
            if (flags.Length() > 0)
                state.flags = flags.ParseHex64(position, flags.Length());
            state.colour = reader.GetColorAttribute("color", kDefaultColour);
            state.sizes.fillBoard = reader.GetBoolAttribute("max_board", false);
            for (const SizeAttribute& size : kSizeAttributes)
                state.sizes.*size.field = reader.GetIntAttribute(size.name, state.sizes.*size.field);
            ++tab;
        }
        if (active >= 0 && active < TabCount())
            SetCurrentTab(active);
        read = true;
    }
    return read && !reader.HasError();
}

bool WindowGamesTabs::WriteSettings(const std::string& path) const
{
    XMLWriter writer(Wide(path));
    writer.StartElement("mivorel");
    writer.StartElement("tabs");
    writer.WriteAttribute("active", CurrentTab());
    for (int tab = 0; tab < TabCount(); ++tab) {
        writer.StartElement("tab");
        writer.WriteAttribute("kind", TabKind(tab));
        writer.WriteAttribute("name", const_cast<WindowGamesTabs*>(this)->Tab(tab).name);
        const uint64_t flags = GetDisplayFlags(tab);
        NarrowString hex;
        static const char digits[] = "0123456789ABCDEF";
        for (int shift = 60; shift >= 0; shift -= 4)
            hex += digits[(flags >> shift) & 15];
        writer.WriteAttribute("flags", hex);
        writer.WriteColorAttribute("color", GetTabColor(tab));
        const TabState* state = FindState(tab);
        const TabLayoutSizes sizes = state ? state->sizes : TabLayoutSizes{};
        writer.WriteAttribute("max_board", sizes.fillBoard);
        for (const SizeAttribute& size : kSizeAttributes)
            writer.WriteAttribute(size.name, sizes.*size.field);
        writer.EndElement();
    }
    writer.EndElement();
    writer.EndElement();
    return writer.Close();
}
