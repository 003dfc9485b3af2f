// The menu bar and context menus of the main window, built from id lists.

#include "app/MenuModel.h"

#include "app/Accelerators.h"
#include "app/CommandDispatcher.h"
#include "foundation/MnemonicAssigner.h"
#include "foundation/NarrowString.h"
#include "foundation/Translation.h"
#include "foundation/TranslationTable.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

// Builds a popup from a list text: ids, "|" for a separator, "S<id>" for a submenu defined in
// the submenu table under that title id.
MenuNode FromList(int title, const std::string& list, const std::map<int, std::string>& submenus)
{
    MenuNode node{title, true, {}};
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
        if (word == "|") {
            node.children.push_back({});
        } else if (word[0] == 'S') {
            const int id = std::atoi(word.c_str() + 1);
            auto found = submenus.find(id);
            node.children.push_back(found == submenus.end() ? MenuNode{id, true, {}}
                                                            : FromList(id, found->second, submenus));
        } else {
            node.children.push_back({std::atoi(word.c_str()), false, {}});
        }
    }
    return node;
}

bool IsLanguageId(int id)
{
    return (id >= CommandRange::FirstLanguage && id <= CommandRange::LastLanguage) ||
           (id >= CommandRange::FirstTranslationLanguage && id <= CommandRange::LastTranslationLanguage);
}

// A language's native name, with its name in the interface language when that is another.
WideString LanguageLabel(int id)
{
    const int n = id >= CommandRange::FirstTranslationLanguage ? id - CommandRange::FirstTranslationLanguage
                                                               : id - CommandRange::FirstLanguage;
    WideString label;
    GetNativeLanguageName(n, label);
    WideString name;
    if (n != GetLanguage() && GetLanguageName(n, name)) {
        label += u" (";
        label += name;
        label += u')';
    }
    return label;
}

// The interface-language ids: English first, then every other language of the loaded table.
std::vector<int> LanguageIds()
{
    std::vector<int> ids;
    TranslationTable* table = GetTranslationTable();
    if (!table)
        return ids;
    std::vector<int> languages;
    for (int n = 0; n <= 30; ++n) {
        NarrowString code;
        if (table->HasLanguage(n) && GetLanguageCode(n, code))
            languages.push_back(n);
    }
    if (languages.size() < 2)
        return ids;
    auto add = [&](int n) {
        WideString name;
        if (GetNativeLanguageName(n, name) && name.Length() > 0 && name[0] != u'-')
            ids.push_back(CommandRange::FirstLanguage + n);
    };
    add(9);
    for (int n : languages)
        if (n != 9)
            add(n);
    return ids;
}

} // namespace

MenuNode BuildMenuBarModel()
{
    const std::map<int, std::string> submenus = {
        {3461, "4800 4910 4320 4535 4250 | 4911 4912 4248 4536 | 4269 4159 | 4913 4914 4915 | 4072 | S3470 | 4917"},
        {3470, std::to_string(kRecentFilesPlaceholder)},
        {3462, "4919 | 4921 4922 4927 4923 4926 | 4073 4265 4266 4251 | 4074 4075 4155 4230 | 4076 4264 4077 | S3471"},
        {3471, "4078 4270"},
        {3463, "S3472 S3473 S3474 | 4170 4335 | 4814 4224 4146 4137 S4169 S4168 S4142 S4262 4228"},
        {3472, "4545 4546 4547 4555 4558 4554 4557 4556 4548"},
        {3473, "4048 4047 4050 4051 4053 4057 4046"},
        {3474, "4313 4318 4314 4315 4316 4317 4319 | 4308"},
        {4169, "4169 | 4810 4811 4812 4813"},
        {4168, "4310 4309 4311 4226 | 4312 | 4337"},
        {4142, "4205 4327 4206 4207 4208 | 4267"},
        {4262, "4262 | 4138 4263 4140 4363 4292 4362"},
        {3464, "4800 | 4084 4079 4252 | 4080 4083 4605 | 4082 4081 4247 4272 4271 | S3475"},
        {3475, "4253 4255 4254 4256"},
        {3465, "4085 4096 4097 S3476 S4162 | 4312 | 4385 4386 | S3477 S3478 S3479"},
        {3476, "4331 4332 | 4087 4088 4098 4089 4090 4099 4091 4092 | 4093 4086 | 4094 4095"},
        {4162, "4162 | 4163 4164 4165 | 4167 4166 | 4293 4294"},
        {3477, "4100 4101 4102 4103 4104 4105 4111 4112 4171 | 4106 4108 4107 4109 4110 4143 4368"},
        {3478, "4275 | 4115 4114 4151 4152 4117 4118"},
        {3479, "4276 | 4132 4133 4135 4136 | 4123 4120 4126 4129 | 4124 4121 4127 4130"},
        {3466, "4931 4153 4154 4930 4380 | 4160 4211 4212 4214 | 4503 4504 | 4215 4158 S3480 | 4219"},
        {3480, "4808 | 4383 4806 | 4826"},
    };
    MenuNode bar = FromList(0, "S3461 S3462 S3463 S3464 S3465 S3466", submenus);

    // Help: the language items, and the outside links of the interface language.
    MenuNode help{3467, true, {}};
    auto add = [&](int id) { help.children.push_back({id, false, {}}); };
    auto separator = [&] { help.children.push_back({}); };
    add(4918);
    separator();
    add(4824);
    for (int id : LanguageIds())
        add(id);
    separator();
    add(4822);
    separator();
    for (int id : {4204, 4821, 4325})
        add(id);
    const int language = GetLanguage();
    if (language == 17) {
        add(4603);
    } else if (language == 18) {
        add(4604);
    } else {
        for (int id : {4602, 4601, 4606})
            add(id);
    }
    separator();
    add(4916);
    bar.children.push_back(std::move(help));
    return bar;
}

MenuNode BuildContextMenuModel(int kind)
{
    static const char* const lists[kContextMenuCount] = {
        "4221 4220 | 4222 4227 4328 | 4505 | 4223",
        "4221 4220 | 4198 4227 | 4505 | 4223 | 4326",
        "4101 4102 4103 4104 4105 | 4111 4112 | 4171",
        "4163 4164 4165 | 4167 4166 | 4293 4294",
        "4085 4196 | 4179 4187 4188 4180 4186 | 4184 4185 4182 4183 | 4181 4225 4246 4243 | "
        "4177 4176 4304 4322 | 4190 4189 | 4321 4175 4191",
        "4197 | 4545 4546 4547 4555 4558 4554 4557 4556 4548 | 4048 4047 4050 4051 4053 4057 4046",
        "4238 4261",
        "4205 4327 4206 4207 4208 | 4267",
        "4262 | 4138 4263 4140 4363 4292 4362",
        "4169 | 4810 4811 4812 4813",
        "4298 | 4299",
        "4301 | 4302",
        "4310 4309 4311 4226 | 4312 | 4337",
        "4221 4220 | 4198 4227 | 4505 | 4223 | 4326 4324",
        "4518 4072 | 4437 | 4517",
        "",
        "4106 4108 4107 4109 4110 4143 | 4368",
        "4480 | 4481 4482 | 4451 4478 4479 4454 4477 4476 4450 4466 4467 4468",
        "4277 4273 4274 | 4244 | 4268 4237 4193",
        "4367 | 4373 4375 4374 4372 4377 4378 4379 | 4376",
        "4438 4439 4443 | 4072 4440 | 4437 4907 | 4517",
        "4480 | 4481 4482 | 4475 4451 4478 4479 4454 4477 4456 4457 4470 4455 4460 4458 4459 4461 "
        "4465 4466 4467 4468 4469",
        "4489 | 4490 4491 4492 4493 | 4498",
        "",
        "4537 4538 | 4701 4709 4705 4710 4703 4720 4711 4719 4702 4707 4715 4716 4717 4712 4713 "
        "4718 4714 4704 4708 4706 | 4539",
        "4483 | 4484 | 4561 4586 4587 4588 4583 4564 4565 4566 4573 4574 4575 4584 4585",
        "4485 | 4486 | 4576 4577 4578 4579 4582",
        "4617 | 4630 4631 4632 4633 4634 4635 4636 4637 4638 4639",
        "4542",
        "4544",
        "4907",
        "4622 4552 4809 4610",
        "",
        "",
        "4483 | 4484 | 4560 4561 4562 4563 4583 4564 4565 4566 4567 4568 4569 4570 4571 4572",
        "4296 | 4299",
        "4297 | 4302",
        "4312 | 4387 | 4388 4389",
    };
    if (kind < 0 || kind >= kContextMenuCount)
        return {};
    MenuNode menu = FromList(0, lists[kind], {});
    if (kind == 32) {
        // The target languages of the translation tools.
        for (int n = 0; n <= 30; ++n) {
            NarrowString code;
            WideString name;
            if (n != 9 && GetLanguageCode(n, code) && GetNativeLanguageName(n, name) &&
                name.Length() > 0 && name[0] != u'-')
                menu.children.push_back({CommandRange::FirstTranslationLanguage + n, false, {}});
        }
    } else if (kind == 33 && GetTranslationTable()) {
        // The canned comments, up to the first id without an English text.
        for (int id = CommandRange::FirstCannedComment; id <= CommandRange::LastCannedComment; ++id) {
            if (GetTranslationTable()->GetText(id, 9).Length() == 0)
                break;
            menu.children.push_back({id, false, {}});
        }
    }
    return menu;
}

std::vector<WideString> PopupLabels(const MenuNode& popup)
{
    MnemonicAssigner mnemonics(GetLanguage());
    std::vector<int> slots;
    std::vector<WideString> plain;
    for (const MenuNode& entry : popup.children) {
        if (entry.IsSeparator()) {
            slots.push_back(-1);
            plain.emplace_back();
            continue;
        }
        WideString label;
        if (IsLanguageId(entry.id)) {
            label = LanguageLabel(entry.id);
        } else {
            label.LoadString(entry.id);
            const int lineFeed = label.Find(u'\n');
            if (lineFeed >= 0)
                label.Delete(lineFeed, label.Length() - lineFeed);
        }
        if (label.Length() == 0)
            label.AppendInt(entry.id);
        slots.push_back(mnemonics.AddLabel(label));
        plain.push_back(label);
    }
    mnemonics.AssignMissing();
    std::vector<WideString> labels;
    for (size_t i = 0; i < popup.children.size(); ++i) {
        const MenuNode& entry = popup.children[i];
        WideString label;
        if (entry.IsSeparator()) {
            labels.push_back(label);
            continue;
        }
        if (slots[i] < 0 || !mnemonics.GetLabel(slots[i], label))
            label = plain[i];
        if (!entry.submenu)
            AppendShortcutText(entry.id, ShortcutForm::Tab, label);
        labels.push_back(label);
    }
    return labels;
}

int DropDownMenuKind(int buttonId, bool serverTab)
{
    switch (buttonId) {
    case 4142: return 7;
    case 4144: return 16;
    case 4147: return serverTab ? 35 : 10;
    case 4148: return serverTab ? 36 : 11;
    case 4156: return 2;
    case 4162: return 3;
    case 4168: return 12;
    case 4169: return 9;
    case 4178: return 4;
    case 4262: return 8;
    case 4323: return 18;
    case 4365: return 19;
    case 4391: return 37;
    case 4504: return 22;
    case 4543: return 29;
    case 4615: return 27;
    case 4829: return 32;
    default: return 2;
    }
}
