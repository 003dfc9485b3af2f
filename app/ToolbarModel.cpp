// The buttons of the tool bands and how the bands are placed.

#include "app/ToolbarModel.h"

#include <algorithm>

namespace {

// The toolbar resources 131-156 (band n uses 130 + n); 0 marks a separator.
const std::vector<int>& ResourceItems(int band)
{
    static const std::vector<int> items[27] = {
        {},
        {4800, 4910, 4911, 4072, 4543},
        {4081, 4607, 4623, 4624},
        {4149},
        {4082, 4608, 4625, 4626},
        {4150},
        {4084},
        {4801, 4910, 4911, 4072},
        {4615, 4617, 0, 4618, 4619, 4620, 0, 4551, 4621, 4553, 4616},
        {4079, 4093, 4095, 4087, 4098, 4089, 4090, 4099, 4092, 0, 4162, 4145, 0, 4044, 4368},
        {4178, 4096, 4097, 4323, 4273, 4274, 4351, 4352, 4353, 4196, 4179, 4180, 4181, 4225, 4243,
         4176, 4177, 4182, 4183, 4184, 4185, 4186, 4187, 4188, 4189, 4190, 4322, 4175, 4246, 4304,
         4321, 4277},
        {4510, 4511, 4513, 4622, 4552, 4610},
        {4199, 4358, 4201, 4200, 4202, 4203},
        {4272, 4271, 4100, 4224, 4156, 4144, 4101, 4103, 4104, 4102, 4105, 4106, 4108, 4107, 4109,
         4110, 4111, 4112, 4143, 4305},
        {4146, 4137, 4169, 4168, 4142, 4262, 4311, 4312, 4327, 4206, 4207, 4208},
        {4545, 4546, 4547, 4555, 4558, 4554, 4557, 4556, 4548},
        {4131, 4134, 4122, 4119, 4125, 4128, 4113, 4116, 4115, 4151, 4152, 4118, 4133, 4136, 4121,
         4124, 4127, 4130, 4132, 4135, 4123, 4120, 4126, 4129, 4114, 4117, 4220, 4221},
        {4230, 4228, 4231, 4232, 4233, 4234, 4236, 4235},
        {4365, 0, 4356, 4357, 4090, 0, 4359, 0, 4355, 4370, 4369, 4364, 4371},
        {4503, 4249, 4504, 4508, 4499, 4500, 4257, 4258, 4490, 4491, 4492, 4493, 4489, 4498},
        {4048, 4047, 4051, 4050, 4053, 4057, 4046},
        {4084, 4629, 4930, 4080, 4083, 4605, 4262},
        {4106, 4108, 4107, 4628, 4627},
        {4160, 4211, 4212, 4214},
        {4827, 4842, 4834, 0, 4828, 4831, 0, 4830, 4840, 4841, 4833, 4832, 4835, 0, 4836, 4837, 4838},
        {4611, 4612, 4614},
        {4391, 0, 4090, 0, 4395, 4398, 4397, 4396},
    };
    static const std::vector<int> none;
    return band >= 1 && band <= 26 ? items[band] : none;
}

ToolItem* Find(std::vector<ToolItem>& items, int id)
{
    for (ToolItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

void Insert(std::vector<ToolItem>& items, size_t position, ToolItem item)
{
    item.hasImage = false;
    items.insert(items.begin() + static_cast<long>(std::min(position, items.size())), item);
}

} // namespace

int ToolBandImageSize(int band)
{
    return band == 2 || band == 4 ? 32 : 20;
}

std::vector<ToolItem> ToolBandItems(int band, bool smallScreen)
{
    std::vector<ToolItem> items;
    for (int id : ResourceItems(band))
        items.push_back({id});
    auto keep = [&](size_t count) {
        if (items.size() > count)
            items.resize(count);
    };
    auto arrows = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            if (ToolItem* item = Find(items, id))
                item->dropDownArrow = true;
    };
    auto text = [&](int id, int textId) {
        if (ToolItem* item = Find(items, id))
            item->textId = textId;
    };
    switch (band) {
    case 1: {
        ToolItem filter{4541};
        filter.placeholder = true;
        Insert(items, 4, filter);
        arrows({4543});
        Find(items, 4543)->autoSize = true;
        break;
    }
    case 2: case 4: {
        keep(2);
        ToolItem player{band == 2 ? 4147 : 4148};
        player.autoSize = true;
        player.dropDownWhole = true;
        Insert(items, 1, player);
        break;
    }
    case 6: {
        ToolItem time{4210};
        time.autoSize = true;
        Insert(items, 0, time);
        ToolItem status{4209};
        status.autoSize = true;
        Insert(items, 2, status);
        break;
    }
    case 7: keep(1); break;
    case 8: keep(10); arrows({4615}); break;
    case 9: keep(14); Insert(items, 6, ToolItem{4173}); arrows({4162}); break;
    case 10: keep(4); arrows({4178, 4323}); break;
    case 13: keep(6); arrows({4156, 4144}); break;
    case 14: keep(6); arrows({4169, 4168, 4142, 4262}); break;
    case 16: keep(8); break;
    case 18: keep(9); arrows({4365}); break;
    case 19: keep(8); Insert(items, 0, ToolItem{4501}); arrows({4504}); break;
    case 21:
        Insert(items, 1, ToolItem{4259});
        arrows({4262});
        text(4930, 3533);
        text(4080, 3064);
        text(4083, 3280);
        text(4605, 3281);
        text(4629, 3282);
        break;
    case 22:
        Insert(items, 0, ToolItem{4260});
        text(4628, 3283);
        text(4627, 3284);
        break;
    case 24: Insert(items, 0, ToolItem{4829}); arrows({4829}); break;
    case 25: Insert(items, 1, ToolItem{4839}); break;
    case 26: arrows({4391}); break;
    default: break;
    }
    for (ToolItem& item : items) {
        if (item.id == 0 || item.placeholder)
            continue;
        const int width = GetToolbarButtonWidth(item.id, smallScreen);
        if (width == 0)
            item.autoSize = true;
        else if (width > 0)
            item.width = width;
        else if (!item.autoSize)
            item.width = DefaultButtonWidth(band, item.dropDownArrow || item.dropDownWhole, smallScreen);
    }
    return items;
}

int ToolsStripWidth(bool smallScreen)
{
    return smallScreen ? 60 : 64;
}

int GetToolbarButtonWidth(int id, bool smallScreen)
{
    switch (id) {
    case 4080: case 4083: case 4147: case 4148: case 4149: case 4150: case 4209: case 4210:
    case 4355: case 4359: case 4395: case 4396: case 4397: case 4398: case 4605: case 4607:
    case 4608: case 4627: case 4628: case 4629: case 4930:
        return 0;
    case 4173: return 80;
    case 4178: return 112;
    case 4259: case 4260: case 4541: case 4829: return 140;
    case 4399: return 170;
    case 4501: case 4508: return ToolsStripWidth(smallScreen) - 4;
    case 4839: return 84;
    default: return -1;
    }
}

int DefaultButtonWidth(int band, bool dropDown, bool smallScreen)
{
    const int adjustment = smallScreen ? -1 : 0;
    return (band == 2 || band == 4 ? 32 : 20) + 10 + 2 * adjustment + (dropDown ? 17 : 0);
}

bool IsWrappingBand(int band)
{
    return band == 12 || band == 13 || band == 14 || band == 16 || band == 17 || band == 19 ||
           band == 20 || band == 23;
}

bool IsRepeatableCommand(int id)
{
    switch (id) {
    case 4088: case 4089: case 4090: case 4091: case 4096: case 4097: case 4098: case 4099:
    case 4145: case 4231: case 4232: case 4233: case 4234: case 4235: case 4236: case 4392:
    case 4393:
        return true;
    default:
        return false;
    }
}

bool FocusesBoardCommand(int id)
{
    switch (id) {
    case 4086: case 4087: case 4092: case 4093: case 4094: case 4095:
        return true;
    default:
        return IsRepeatableCommand(id);
    }
}

const std::vector<BandInsertion>& BandInsertionOrder()
{
    static const std::vector<BandInsertion> order = {
        {0, true, true, false, 0}, {8, true, true, false, 0}, {18, true, true, false, 0},
        {1, true, true, false, 0}, {20, false, false, true, 0}, {4, true, true, false, 0},
        {5, true, true, false, 0}, {2, true, true, false, 0}, {3, true, true, false, 0},
        {6, true, true, false, 3255}, {9, true, false, false, 0}, {10, false, false, false, 0},
        {21, false, false, false, 0}, {22, false, false, false, 0}, {26, false, false, false, 0},
        {14, false, false, true, 0}, {13, false, false, true, 0}, {15, true, true, false, 0},
        {17, false, false, true, 0}, {16, false, false, true, 0}, {19, false, false, true, 0},
        {23, false, false, true, 0}, {12, false, false, true, 0}, {11, true, true, false, 0},
        {7, true, true, false, 0}, {24, true, true, false, 0}, {25, true, false, false, 0},
    };
    return order;
}
