// Command states: the ids the window keeps, the rules of the window and the commands' answers.

#include "app/CommandStates.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTables.h"
#include "commands/Command.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Clock.h"
#include "foundation/Options.h"
#include "records/Property.h"
#include "library/PaneIds.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::pair<int, int> kStateIds[] = {
    {4035, 1}, {4036, 1}, {4037, 1}, {4038, 1}, {4039, 1}, {4043, 1}, {4049, 1}, {4050, 9}, {4048, 9},
    {4047, 9}, {4044, 9}, {4046, 9}, {4040, 9}, {4051, 9}, {4057, 9}, {4060, 1}, {4053, 9}, {4197, 1},
    {4800, 9}, {4801, 9}, {4910, 9}, {4320, 9}, {4535, 9}, {4072, 9}, {4919, 1}, {4921, 1}, {4922, 1},
    {4923, 1}, {4924, 1}, {4926, 1}, {4927, 1}, {4081, 9}, {4082, 9}, {4253, 1}, {4254, 1}, {4255, 1},
    {4256, 1}, {4299, 1}, {4302, 1}, {4074, 9}, {4075, 9}, {4271, 9}, {4272, 9}, {4100, 9}, {4101, 9},
    {4104, 9}, {4103, 9}, {4102, 9}, {4105, 9}, {4106, 9}, {4107, 9}, {4108, 9}, {4109, 9}, {4110, 9},
    {4143, 9}, {4111, 9}, {4112, 9}, {4151, 9}, {4152, 9}, {4156, 9}, {4144, 9}, {4171, 9}, {4368, 9},
    {4266, 9}, {4265, 9}, {4178, 9}, {4113, 9}, {4114, 9}, {4115, 9}, {4116, 9}, {4117, 9}, {4118, 9},
    {4119, 9}, {4120, 9}, {4121, 9}, {4122, 9}, {4123, 9}, {4124, 9}, {4125, 9}, {4126, 9}, {4127, 9},
    {4128, 9}, {4129, 9}, {4130, 9}, {4131, 9}, {4132, 9}, {4133, 9}, {4134, 9}, {4135, 9}, {4136, 9},
    {4087, 9}, {4098, 9}, {4089, 9}, {4090, 9}, {4099, 9}, {4092, 9}, {4086, 1}, {4093, 9}, {4094, 9},
    {4095, 9}, {4096, 9}, {4097, 9}, {4088, 1}, {4091, 1}, {4316, 1}, {4317, 1}, {4313, 1}, {4318, 1},
    {4319, 1}, {4314, 1}, {4315, 1}, {4308, 1}, {4153, 9}, {4157, 1}, {4380, 9}, {4331, 9}, {4332, 9},
    {4138, 9}, {4263, 9}, {4363, 9}, {4172, 9}, {4362, 9}, {4139, 9}, {4140, 9}, {4141, 9}, {4292, 9},
    {4545, 9}, {4546, 9}, {4547, 9}, {4554, 9}, {4555, 9}, {4556, 9}, {4557, 9}, {4558, 9}, {4548, 9},
    {4142, 9}, {4262, 9}, {4267, 9}, {4146, 9}, {4137, 9}, {4168, 9}, {4169, 9}, {4310, 1}, {4309, 1},
    {4311, 1}, {4312, 1}, {4337, 1}, {4238, 1}, {4261, 1}, {4264, 1}, {4077, 1}, {4080, 9}, {4083, 9},
    {4605, 9}, {4073, 1}, {4078, 1}, {4084, 9}, {4145, 9}, {4079, 1}, {4224, 9}, {4230, 9}, {4228, 9},
    {4231, 9}, {4232, 9}, {4233, 9}, {4234, 9}, {4162, 9}, {4163, 9}, {4164, 9}, {4165, 9}, {4167, 9},
    {4166, 9}, {4293, 9}, {4294, 9}, {4205, 9}, {4206, 9}, {4207, 9}, {4208, 9}, {4327, 9}, {4193, 9},
    {4323, 9}, {4277, 9}, {4273, 9}, {4274, 9}, {4268, 9}, {4237, 9}, {4244, 9}, {4328, 1}, {4357, 9},
    {4359, 9}, {4356, 9}, {4365, 9}, {4367, 1}, {4373, 1}, {4374, 1}, {4372, 1}, {4377, 1}, {4375, 1},
    {4378, 1}, {4379, 1}, {4388, 1}, {4389, 1}, {4810, 1}, {4811, 1}, {4812, 1}, {4813, 1}, {4814, 1},
    {4450, 1}, {4451, 1}, {4452, 1}, {4463, 1}, {4453, 1}, {4464, 1}, {4454, 1}, {4456, 1}, {4457, 1},
    {4455, 1}, {4460, 1}, {4458, 1}, {4459, 1}, {4461, 1}, {4465, 1}, {4466, 1}, {4467, 1}, {4468, 1},
    {4469, 1}, {4462, 1}, {4470, 1}, {4471, 1}, {4472, 1}, {4473, 1}, {4474, 1}, {4560, 1}, {4561, 1},
    {4586, 1}, {4587, 1}, {4588, 1}, {4589, 1}, {4562, 1}, {4563, 1}, {4564, 1}, {4583, 1}, {4565, 1},
    {4566, 1}, {4567, 1}, {4568, 1}, {4569, 1}, {4570, 1}, {4571, 1}, {4572, 1}, {4573, 1}, {4574, 1},
    {4575, 1}, {4576, 1}, {4577, 1}, {4578, 1}, {4579, 1}, {4580, 1}, {4581, 1}, {4582, 1}, {4584, 1},
    {4585, 1}, {4478, 1}, {4479, 1}, {4475, 1}, {4477, 1}, {4476, 1}, {4701, 1}, {4702, 1}, {4703, 1},
    {4704, 1}, {4705, 1}, {4706, 1}, {4718, 1}, {4707, 1}, {4708, 1}, {4709, 1}, {4710, 1}, {4719, 1},
    {4720, 1}, {4711, 1}, {4712, 1}, {4713, 1}, {4714, 1}, {4715, 1}, {4716, 1}, {4717, 1}, {4503, 9},
    {4504, 9}, {4505, 9}, {4508, 9}, {4257, 9}, {4258, 9}, {4489, 9}, {4490, 9}, {4491, 9}, {4492, 9},
    {4493, 9}, {4498, 9}, {4499, 9}, {4500, 9}, {4543, 9}, {4512, 9}, {4510, 9}, {4511, 9}, {4513, 9},
    {4542, 9}, {4440, 9}, {4615, 9}, {4616, 9}, {4618, 9}, {4620, 9}, {4619, 9}, {4621, 9}, {4551, 9},
    {4553, 9}, {4610, 9}, {4622, 9}, {4552, 9}, {4518, 9}, {4611, 9}, {4612, 9}, {4614, 9}, {4930, 9},
    {4931, 9}, {4629, 9}, {4628, 9}, {4630, 1}, {4631, 1}, {4632, 1}, {4633, 1}, {4634, 1}, {4635, 1},
    {4636, 1}, {4637, 1}, {4638, 1}, {4639, 1}, {4680, 1}, {4681, 1}, {4682, 1}, {4683, 1}, {4684, 1},
    {4685, 1}, {4686, 1}, {4687, 1}, {4688, 1}, {4689, 1}, {4690, 1}, {4691, 1}, {4692, 1}, {4693, 1},
    {4694, 1}, {4695, 1}, {4696, 1}, {4697, 1}, {4698, 1}, {4699, 1}, {4654, 1}, {4673, 1}, {4655, 1},
    {4656, 1}, {4657, 1}, {4658, 1}, {4659, 1}, {4660, 1}, {4661, 1}, {4662, 1}, {4663, 1}, {4664, 1},
    {4666, 1}, {4667, 1}, {4668, 1}, {4669, 1}, {4670, 1}, {4671, 1}, {4672, 1}, {4674, 1}, {4675, 1},
    {4677, 1}, {4679, 1}, {4437, 1}, {4829, 9}, {4832, 9}, {4833, 9}, {4835, 9}, {4841, 9}, {4840, 9},
    {4269, 1}, {4159, 1}, {4251, 1}, {4155, 1}, {4076, 1}, {4252, 1}, {4276, 1}, {4275, 1}, {4215, 1},
    {4226, 1}, {4385, 1}, {4386, 1}, {4509, 9}, {4912, 1}, {4809, 1}, {4154, 1}, {4160, 9}, {4211, 9},
    {4212, 9}, {4214, 9},
};

// The ids with a check rule and those with an enable rule, as ranges; the others stay
// unchecked and enabled.
constexpr std::pair<int, int> kCheckRanges[] = {
    {4035, 4060}, {4074, 4075}, {4081, 4082}, {4100, 4144}, {4146, 4146}, {4151, 4153}, {4156, 4156},
    {4162, 4165}, {4168, 4169}, {4172, 4172}, {4193, 4193}, {4205, 4208}, {4224, 4224}, {4237, 4238},
    {4244, 4244}, {4253, 4258}, {4261, 4263}, {4267, 4268}, {4271, 4274}, {4277, 4277}, {4292, 4294},
    {4299, 4299}, {4302, 4302}, {4308, 4319}, {4323, 4323}, {4327, 4327}, {4337, 4337}, {4362, 4363},
    {4365, 4365}, {4367, 4367}, {4372, 4375}, {4377, 4380}, {4388, 4389}, {4440, 4440}, {4450, 4479},
    {4489, 4493}, {4498, 4499}, {4503, 4505}, {4508, 4513}, {4518, 4518}, {4542, 4543}, {4545, 4548},
    {4552, 4558}, {4560, 4589}, {4611, 4612}, {4614, 4615}, {4618, 4621}, {4630, 4639}, {4650, 4680},
    {4701, 4720}, {4810, 4814}, {4931, 4931},
};
constexpr std::pair<int, int> kEnableRanges[] = {
    {4040, 4040}, {4072, 4084}, {4086, 4136}, {4138, 4141}, {4143, 4145}, {4151, 4157}, {4159, 4160},
    {4162, 4167}, {4171, 4172}, {4197, 4197}, {4211, 4212}, {4214, 4215}, {4226, 4226}, {4228, 4228},
    {4230, 4234}, {4237, 4237}, {4251, 4258}, {4262, 4266}, {4269, 4269}, {4271, 4272}, {4275, 4276},
    {4292, 4294}, {4299, 4299}, {4302, 4302}, {4319, 4320}, {4331, 4332}, {4356, 4357}, {4359, 4359},
    {4362, 4363}, {4368, 4368}, {4380, 4380}, {4385, 4386}, {4437, 4437}, {4489, 4493}, {4498, 4500},
    {4503, 4505}, {4508, 4508}, {4518, 4518}, {4535, 4535}, {4545, 4548}, {4551, 4552}, {4554, 4558},
    {4605, 4605}, {4610, 4612}, {4614, 4615}, {4618, 4622}, {4628, 4629}, {4800, 4801}, {4809, 4813},
    {4832, 4833}, {4835, 4835}, {4840, 4841}, {4910, 4910}, {4919, 4919}, {4921, 4924}, {4926, 4927},
    {4930, 4931},
};

bool InRanges(std::span<const std::pair<int, int>> ranges, int id)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [id](const std::pair<int, int>& r) { return id >= r.first && id <= r.second; });
}

CommandStep Step(const char* name, std::vector<int64_t> args = {})
{
    CommandStep step;
    step.name = name;
    step.args = std::move(args);
    return step;
}

// The answers of one command; nothing when its class is not built yet.
bool Ask(UserInterface& ui, const CommandStep& step, CommandState& state)
{
    std::unique_ptr<Command> command = BuildCommand(ui, step);
    if (!command)
        return false;
    state.enabled = ui.IsEnabled(*command);
    state.checked = ui.IsChecked(*command);
    return true;
}

// The answers of the last command the id performs; enabled and unchecked for an id that runs
// a handler or a command not built yet.
CommandState Dispatched(UserInterface& ui, CommandHandlers& handlers, int id)
{
    CommandState state;
    const CommandPlan plan = ResolveCommandId(ui, handlers, id, false, false);
    if (!plan.handled)
        return {false, false};
    for (auto step = plan.steps.rbegin(); step != plan.steps.rend(); ++step) {
        if (step->kind == CommandStep::Kind::Command) {
            Ask(ui, *step, state);
            break;
        }
    }
    return state;
}

// Where the state is taken from another command than the one the dispatcher performs.
bool StateStep(UserInterface& ui, int id, CommandStep& step)
{
    if (id >= CommandRange::FirstTabColor && id <= CommandRange::LastTabColor) {
        step = Step("TabColorCmd", {ui.GetCurrentTab(), GetTabColorOfCommand(id)});
        return true;
    }
    switch (id) {
    case 4072: step = Step("GameInfoCmd"); return true;
    case 4076: step = Step("NodeNameCmd", {0}); return true;
    case 4155: step = Step("InsertNodeCmd", {-1}); return true;
    case 4251: step = Step("DeletePropsCmd"); return true;
    case 4266: step = Step("DeleteNodesCmd", {-1}); return true;
    case 4083: step = Step("ResignCmd"); return true;
    case 4605: step = Step("AdjournCmd"); return true;
    case 4269: step = Step("ExportDiagramsCmd"); return true;
    case 4159: step = Step("WriteStatisticsCmd", {0, 0}); return true;
    case 4252: step = Step("SetTimeLeftCmd"); return true;
    case 4215: step = Step("AddProblemCmd"); return true;
    case 4226: step = Step("MarkupStyleCmd"); return true;
    case 4380: step = Step("AnalyzeGameCmd", {0, 0, 0, 0}); return true;
    case 4253: step = Step("ComputerPlayerCmd", {0, 0}); return true;
    case 4254: step = Step("ComputerPlayerCmd", {1, 0}); return true;
    case 4255: step = Step("ComputerPlayerCmd", {0, 1}); return true;
    case 4256: step = Step("ComputerPlayerCmd", {1, 1}); return true;
    case 4543: step = Step("FilterGamesCmd", {1, 0}); return true;
    case 4611: step = Step("IGSInputModeCmd", {1}); return true;
    case 4814: step = Step("MaximizeBoardCmd", {ui.GetCurrentTab(), 1}); return true;
    case 4096: step = Step("GoInDirectionCmd", {GetCommandDirection(ui, 4096)}); return true;
    case 4356: step = Step("GoInDirectionCmd", {GetCommandDirection(ui, 4087)}); return true;
    case 4365: case 4367: step = Step("SolveProblemsCmd", {0}); return true;
    case 4228: step = Step("DiagramCmd", {0, 0, 0, 0}); return true;
    default: return false;
    }
}

// The pane of a focus command; -1 for the quick-filter box and other ids.
int FocusPaneOfCommand(int id)
{
    switch (id) {
    case 4316: return Pane::Board;
    case 4317: return Pane::Comment;
    case 4313: return Pane::Files;
    case 4318: return Pane::Games;
    case 4319: return Pane::Input;
    case 4314: return Pane::Players;
    case 4315: return Pane::MoveTree;
    default: return -1;
    }
}

bool Checked(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id,
             const CommandState& own)
{
    if (id >= CommandRange::FirstBandToggle && id <= CommandRange::LastBandToggle) {
        const int band = BandOfToggleCommand(id);
        if (band == 27)
            return GetOption(Opt::ShowEngineToolbar) != 0;
        GamesTabDisplay* display = GetGamesTabDisplay(ui);
        return band != 0 && display && ui.GetCurrentTab() >= 0 &&
               (display->GetDisplayFlags(ui.GetCurrentTab()) >> GetPaneBitOfToolbar(band) & 1) != 0;
    }
    if (id == 4308)
        return facts.quickFilterFocused;
    if (const int pane = FocusPaneOfCommand(id); pane >= 0)
        return !facts.quickFilterFocused && facts.focusPane == pane;
    if (id >= CommandRange::FirstServer && id <= CommandRange::LastServer)
        return ui.GetCurrentTabKind() == TabKind::Server && facts.serverIndex == id - CommandRange::FirstServer;
    if (id >= CommandRange::FirstLanguage && id <= 4680)
        return facts.translationLanguage == id - CommandRange::FirstLanguage;
    switch (id) {
    case 4261: return GetOption(Opt::ShowPrisoners) != 0;
    case 4238: return GetOption(Opt::ShowPrisoners) == 0;
    case 4810: case 4811: case 4812: case 4813:
        return GetOption(Opt::ShowProperties) != 0 && own.checked;
    case 4244: return GetOption(Opt::FindInRange) != 0;
    // The board's context menu alone asks about the corner under the cursor.
    case 4505: return GetCommandContext().kind == ContextKind::BoardPoint && own.checked;
    // The lists' context menus: unchecked without the lists.
    case 4440: case 4542: case 4552:
        return handlers.GamesListArray() != nullptr && own.checked;
    // The server window comes with the connections.
    case 4621: return false;
    default: return own.checked;
    }
}

bool Enabled(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id,
             const CommandState& own)
{
    const int kind = ui.GetCurrentTabKind();
    switch (id) {
    case 4800: case 4801: return kind != TabKind::Problems && kind != TabKind::Matching;
    case 4910: case 4320: case 4535: return kind != TabKind::Matching;
    case 4810: case 4811: case 4812: case 4813: return GetOption(Opt::ShowProperties) != 0;
    case 4040: case 4262: case 4299: case 4302: case 4621: return true;
    case 4197: return IsClosablePane(facts.menuPane);
    case 4319: return facts.hasInputLine && kind == TabKind::Server;
    case 4551: return ui.IsConnected();
    case 4622: case 4809: return ui.IsConnected() && handlers.SelectedPlayer() >= 0;
    // No translation table is edited yet: nothing to store or revert.
    case 4832: case 4833: case 4835: case 4840: case 4841: return false;
    default: return own.enabled;
    }
}

} // namespace

std::span<const std::pair<int, int>> CommandStateIds()
{
    return kStateIds;
}

bool IsCheckCommand(int id)
{
    return InRanges(kCheckRanges, id);
}

CommandState GetCommandState(UserInterface& ui, CommandHandlers& handlers, const CommandStateFacts& facts, int id)
{
    CommandState own;
    CommandStep step;
    if (!StateStep(ui, id, step) || !Ask(ui, step, own))
        own = Dispatched(ui, handlers, id);
    // The mouse-mode group shares the answer of one test.
    if ((id >= 4100 && id <= 4112) || id == 4271 || id == 4272 || id == 4143 || id == 4144 || id == 4156 ||
        id == 4275 || id == 4276) {
        CommandState mode;
        if (Ask(ui, Step("SetMouseModeCmd", {5}), mode))
            own.enabled = mode.enabled;
    }
    CommandState state;
    state.enabled = InRanges(kEnableRanges, id) ? Enabled(ui, handlers, facts, id, own) : true;
    state.checked = InRanges(kCheckRanges, id) && Checked(ui, handlers, facts, id, own);
    return state;
}

bool GetCommandMenuText(UserInterface& ui, int id, WideString& text)
{
    const Node node = ui.GetCurrentGame();
    switch (id) {
    case 4073: {
        int label = 3006;
        if (node && node.HasMove())
            label = 3003;
        else if (node && node.HasProp(Prop::FG))
            label = 3004;
        else if (node && (node.HasProp(Prop::TB) || node.HasProp(Prop::TW)))
            label = 3005;
        text = WideString(label);
        return true;
    }
    case 4078:
        text = WideString(node && node.HasProp(Prop::NN) ? 3017 : 3016);
        return true;
    case 4163: case 4164: case 4165: {
        const int milliseconds = GetOption(Opt::AutoReplaySpeedSlow + (id - 4163));
        text = WideString(id);
        text += u" (";
        text.AppendDouble(milliseconds / 1000.0, 1);
        text += u"s)";
        return true;
    }
    case 4244:
        if (GetOption(Opt::FindInRange) != 0) {
            text = WideString(3018);
            text.AppendInt(GetOption(Opt::FindFromNumber));
            text += u" - ";
            text.AppendInt(GetOption(Opt::FindToNumber));
        } else {
            text = WideString(3019);
        }
        return true;
    default:
        return false;
    }
}

WideString ClockFieldText(int64_t milliseconds, int stones)
{
    WideString text;
    if (milliseconds == -1)
        return text;
    if (milliseconds < 0)
        return WideString(u" (0:00)");
    text = u" ";
    text += FormatClockTime(milliseconds / 1000);
    if (stones > 0) {
        text += u" / ";
        text.AppendInt(stones);
        text += u" (";
        text.AppendInt(static_cast<int>(milliseconds / stones / 1000));
        text += u"s)";
    }
    return text;
}
