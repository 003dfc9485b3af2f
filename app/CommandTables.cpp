// The fixed command-id tables and the command context.

#include "app/CommandTables.h"

#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/Property.h"

namespace {

CommandContext g_context;

struct IdValue
{
    int id;
    int value;
};

int LookUp(const IdValue* rows, int count, int id, int other)
{
    for (int i = 0; i < count; ++i)
        if (rows[i].id == id)
            return rows[i].value;
    return other;
}

template <int N>
int LookUp(const IdValue (&rows)[N], int id, int other)
{
    return LookUp(rows, N, id, other);
}

} // namespace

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

int GetCommandDirection(UserInterface& ui, int id)
{
    const bool siblings = ui.Record().ShowsSiblingVariations();
    const bool branchFirst = GetOption(Opt::FindBranchFirst) != 0;
    switch (id) {
    case 4086: return 18;
    case 4087: case 4356: return 16;
    case 4088: return siblings ? 19 : 9;
    case 4089: return 0;
    case 4090: return 1;
    case 4091: return siblings ? 20 : 10;
    case 4092: return 17;
    case 4093: return siblings ? 21 : 15;
    case 4094: return 13;
    case 4095: return 14;
    case 4096: return branchFirst ? 5 : 3;
    case 4097: return branchFirst ? 6 : 4;
    case 4098: return 11;
    case 4099: return 12;
    default: return 16;
    }
}

int GetCommandMouseMode(int id)
{
    static const IdValue rows[] = {
        {4081, 0}, {4082, 1}, {4271, 2}, {4272, 3}, {4100, 4}, {4101, 5}, {4103, 6},
        {4104, 7}, {4102, 8}, {4105, 9}, {4106, 10}, {4107, 11}, {4108, 12}, {4109, 13},
        {4110, 14}, {4111, 15}, {4112, 16}, {4499, 16}, {4143, 18},
    };
    return LookUp(rows, id, 0);
}

int GetMarkModeImage(int mode)
{
    // Not a shift by one: the images of the territory modes stand in their own order.
    static const int images[] = {-1, -1, 1, 0, 2, 6, 7, 8, 9, 10, 11, 13, 12, 14, 15, 16, 17, 19, 18};
    if (mode < 0 || mode >= static_cast<int>(sizeof images / sizeof images[0]))
        return -1;
    return images[mode];
}

int GetFindPropertyOfCommand(UserInterface& ui, int id)
{
    if (id == 4190)
        return ui.Record().ShowsSiblingVariations() ? 149 : 148;
    static const IdValue rows[] = {
        {4085, 147}, {4175, 152}, {4176, 21}, {4177, 22}, {4179, 88}, {4180, 50},
        {4181, 111}, {4182, 102}, {4183, 103}, {4184, 94}, {4185, 92}, {4186, 53},
        {4187, 90}, {4188, 91}, {4189, 150}, {4191, 1}, {4225, 107}, {4243, 28},
        {4246, 36}, {4304, 153}, {4321, 154}, {4322, 151},
    };
    return LookUp(rows, id, 0);
}

int GetColumnPropertyOfCommand(int id)
{
    struct IdColumn
    {
        int id;
        char code[3];
    };
    static const IdColumn rows[] = {
        {4450, "OT"}, {4451, "GN"}, {4452, "PB"}, {4453, "PW"}, {4454, "RE"}, {4455, "DT"},
        {4456, "_+"}, {4457, "_-"}, {4458, "EV"}, {4459, "RO"}, {4460, "PC"}, {4461, "TM"},
        {4462, "SO"}, {4463, "BR"}, {4464, "WR"}, {4465, "RU"}, {4466, "HA"}, {4467, "KM"},
        {4468, "SZ"}, {4469, "GC"}, {4470, "_="}, {4471, "_$"}, {4472, "_~"}, {4473, "_^"},
        {4474, "_@"}, {4475, "_#"}, {4476, "NO"}, {4477, "NM"},
        {4560, "_V"}, {4561, "_E"}, {4562, "_R"}, {4563, "_I"}, {4564, "_W"}, {4565, "_L"},
        {4566, "_%"}, {4567, "_C"}, {4568, "_O"}, {4569, "_F"}, {4570, "_T"}, {4571, "_X"},
        {4572, "_J"}, {4573, "_Y"}, {4574, "_A"}, {4575, "_S"}, {4583, "_G"}, {4584, "_B"},
        {4585, "_H"}, {4586, "~J"}, {4587, "~K"}, {4588, "~C"}, {4589, "~T"},
        {4576, "_N"}, {4577, "_P"}, {4578, "_M"}, {4579, "_D"}, {4580, "_Q"}, {4581, "_Z"},
        {4582, "_K"},
    };
    for (const IdColumn& row : rows)
        if (row.id == id)
            return PropertyFromIdent(row.code[0], row.code[1]);
    return 0;
}

int GetTacticsKindOfCommand(int id)
{
    static const IdValue rows[] = {{4160, 16}, {4211, 1}, {4212, 4}, {4214, 2}};
    return LookUp(rows, id, 16);
}

uint32_t GetTabColorOfCommand(int id)
{
    static const uint32_t colours[] = {
        0xECCCB8, 0xAEF0FF, 0xCDF4E4, 0xD6D4FF, 0xF0D2F0, 0xF4D599, 0xA2D9FC, 0xE4C2FA,
        0xE6C08F, 0xCDBAC5, 0xC2E3F1, 0xA9FBF9, 0xBFF1CF, 0xD4D18D, 0x9BB5F6, 0xD6D6D6,
        0xFFFFFF, 0xD9E8BB, 0xA8C3E1, 0xA8C3B0,
    };
    if (id < 4701 || id > 4720)
        return colours[0];
    return colours[id - 4701];
}

namespace {

struct BandPlace
{
    int pane;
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
    return (pane >= 2 && pane <= 8) || pane == 11 || pane >= 13;
}

bool IsClosableToolbar(int band)
{
    return IsClosablePane(GetPaneBitOfToolbar(band));
}

int BandOfToggleCommand(int id)
{
    if (id >= 4035 && id <= 4058)
        return id - 4034;
    if (id == 4059)
        return 26;
    if (id == 4060)
        return 27;
    return 0;
}
