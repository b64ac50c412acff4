/*
 * Builds the table that drives parsing, help and dispatch: each row joins a command's name,
 * operands and options to the function that does its work. CommandTable makes it once and
 * FindCommand looks a name up in it. Options that several commands share are constants or come
 * from EngineOption, and rows copy them in. Those constants are set up at program start, so the
 * table must first be asked for after that, not from another file's static initializer. Some
 * command functions dereference option values unchecked and so rely on the defaults given here.
 */
#include "command.h"
#include "commands.h"
#include "effect_table.h"
#include "engine_profile.h"

#include <algorithm>

namespace cmq::cli {
namespace {

const OptionInfo OutputOption{
    .Name = "-o",
    .ValueName = "OUT",
    .Description = "Write to OUT, replaced as a whole, instead of standard output (- for it)"};

// WantedColors reads this value without a check and treats whatever is neither auto nor always as
// no color, so a new word in Allowed needs a case there.
const OptionInfo ColorOption{.Name = "--color",
                             .ValueName = "WHEN",
                             .Allowed = {"auto", "always", "never"},
                             .Default = "auto",
                             .Description = "Color the name; auto does on a terminal other than "
                                            "TERM=dumb while NO_COLOR is unset or empty, in 24-bit "
                                            "colors where COLORTERM is truecolor or 24bit and in "
                                            "the terminal's eight otherwise"};

// "--engine GAME", its values the engines' keys, the retail game unless another is named.
OptionInfo EngineOption(std::string_view description) {
    // RunEffects and ChosenGame dereference EngineFromKey of this value, so Allowed is filled from
    // the engines' own keys; a new engine in AllEngines then appears by itself. The description is
    // kept as a view, so pass text that lives as long as the table, such as a literal.
    OptionInfo option{.Name = "--engine",
                      .ValueName = "GAME",
                      .Default = ProfileOf(Engine::Retail).Key,
                      .Description = description};
    for (const Engine engine : AllEngines()) {
        option.Allowed.push_back(ProfileOf(engine).Key);
    }
    return option;
}

// "The player's com_maxfps, 1 to 1000: ...; the engine's own (retail 85, ...) unless given",
// kept for the run, as an option's description is a view.
const std::string& MaxFpsDescription() {
    // Built on the first call, which comes from MaxFpsOption below, and then kept to the end of
    // the process.
    static const std::string description = [] {
        std::string text = "The player's com_maxfps, " + std::to_string(LeastMaxFps) + " to " +
                           std::to_string(MostMaxFps) +
                           ": a frame lasts 1000 / N whole milliseconds; the engine's own (";
        for (const Engine engine : AllEngines()) {
            text += (engine == AllEngines().front() ? "" : ", ") +
                    std::string(ProfileOf(engine).Key) + " " +
                    std::to_string(ProfileOf(engine).DefaultMaxFps);
        }
        return text + ") unless given";
    }();
    return description;
}

// "--maxfps N": the player's com_maxfps, checked by the command, which then knows the engine
// whose own it takes when the option is not given.
const OptionInfo MaxFpsOption{
    .Name = "--maxfps", .ValueName = "N", .Description = MaxFpsDescription()};

// Both play and export take this. RunExport passes the value on without a check, so the default
// has to stay.
const OptionInfo PaceOption{.Name = "--pace",
                            .ValueName = "PACE",
                            .Allowed = {"editor", "game"},
                            .Default = "editor",
                            .Description = "How long a frame shows: editor 100 ms; game each "
                                           "line's Time at the player's frame rate"};

// The effects as the effects command takes them: "NAME", "NAME=VALUE" when a value is read,
// "NAME[=VALUE]" when the value may be left out.
std::string EffectForms() {
    const auto effects = Effects();
    std::string forms;
    for (size_t i = 0; i < effects.size(); ++i) {
        if (i > 0) {
            // With three effects A, B and C the list reads "A", "B" or "C", as i + 1 equals the
            // size only at the last.
            forms += i + 1 == effects.size() ? " or " : ", ";
        }
        const ParameterUse& parameter = effects[i].Parameter1;
        forms += '"' + std::string(effects[i].Name);
        // A Placeholder of N gives =N, or [=N] when the value is optional; an empty one leaves the
        // name alone.
        if (!parameter.Placeholder.empty()) {
            const std::string value = "=" + std::string(parameter.Placeholder);
            forms += parameter.Optional ? "[" + value + "]" : value;
        }
        forms += '"';
    }
    return forms;
}

// Rows stand in the order the help lists them. A field left out keeps its default from
// CommandInfo: one operand, no more allowed, no options and ExitFailure as the trouble code.
std::vector<CommandInfo> MakeTable() {
    std::vector<CommandInfo> table;
    table.push_back({
        .Name = "list",
        .Operands = "FILE.cmq",
        .Description = "Prints one line per script line: position, Text, Time and Action, "
                       "separated by tabs. In the fields a tab is written \\t, a backslash \\\\ "
                       "and any other control byte \\xNN (two lowercase hex digits); other "
                       "bytes go out as UTF-8.\n",
        .Run = RunList,
    });
    table.push_back({
        .Name = "generate",
        .Operands = "FILE.cmq",
        .Description = "Writes the game script of the animation: a comment banner, then a set "
                       "name and a wait command for each line.\n",
        .Options = {OutputOption,
                    {.Name = "--stepper",
                     .ValueName = "KEY",
                     .Description = "Write a script without waits that shows the next frame at "
                                    "each press of KEY"},
                    {.Name = "--verbose",
                     .Description = "Tell every line the game will not take as it stands; "
                                    "without it, ten of each kind and a count of the rest"}},
        .Run = RunGenerate,
    });
    table.push_back({
        .Name = "import",
        .Operands = "FILE.cfg",
        .Description = "Writes the animation file made of the set name commands of a game "
                       "script.\n",
        .Options = {OutputOption},
        .Run = RunImport,
    });
    // TroubleExit differs from the other rows because exit 1 already means a finding here; running
    // out of memory must not look like one.
    table.push_back({
        .Name = "check",
        .Operands = "FILE",
        .Description =
            "Shows what the game will do with FILE: names it cuts, refuses or changes, waits too "
            "short to be seen, and scripts too large to run. FILE is read as a game script when "
            "it ends in .cfg, or, read from standard input, when its first line is a // comment "
            "or a set name command; as an animation file otherwise. Exits 1 on any finding and "
            "2 when FILE cannot be checked.\n",
        .Options = {EngineOption("The game whose rules the script is checked against"),
                    MaxFpsOption},
        .Run = RunCheck,
        .TroubleExit = ExitUsage,
    });
    // At least one operand is required, as OperandCount stays 1, and more may follow. The 5 counts
    // --name, --clantag, --reverse, --yes and --engine, which the synopsis shows before EFFECT...,
    // leaving -o for after it; change it when an option is added or moved among them.
    table.push_back({
        .Name = "effects",
        .Operands = "EFFECT...",
        .MoreOperands = true,
        .OptionsBeforeOperands = 5,
        .Description = "Builds an animation from the effects, applied in the order given, and "
                       "writes its animation file.\nEFFECT is " +
                       EffectForms() + ".\n",
        .Options = {{.Name = "--name", .ValueName = "TEXT", .Description = "The name to animate"},
                    {.Name = "--clantag",
                     .ValueName = "TEXT",
                     .Description = "The clan tag, shown before the name"},
                    {.Name = "--reverse", .Description = "Put the clan tag after the name"},
                    {.Name = "--yes",
                     .Description = "Answer yes to the effects' questions; without a terminal "
                                    "the answer is no"},
                    EngineOption("The game whose name bytes the coloring effects' frames fit"),
                    OutputOption},
        .Run = RunEffects,
    });
    table.push_back({
        .Name = "show",
        .Operands = "TEXT",
        .Description = "Prints TEXT with its color codes shown as colors.\n",
        .Options = {ColorOption},
        .Run = RunShow,
    });
    // Takes the same pace, engine and --maxfps options as export, so both commands offer the same
    // choices for timing a frame.
    table.push_back({
        .Name = "play",
        .Operands = "FILE.cmq",
        .Description = "Plays the animation, a frame every 100 milliseconds (or each line's Time "
                       "at the game's pace), each drawn over the last on a terminal and on a line "
                       "of its own otherwise.\n",
        .Options = {ColorOption, PaceOption,
                    EngineOption("The game whose frame rate the game's pace follows"),
                    MaxFpsOption},
        .Run = RunPlay,
    });
    // Has its own -o in place of OutputOption, since here it is required and its extension picks
    // the format. RunExport dereferences -o, --pace, --engine and --scale unchecked, so Required
    // and the three defaults must stay.
    table.push_back({
        .Name = "export",
        .Operands = "FILE.cmq",
        .Description = "Writes the animation as an animated GIF or WebP that loops forever, one "
                       "frame a line as the editor's preview shows it.\n",
        .Options = {{.Name = "-o",
                     .ValueName = "OUT.gif|OUT.webp",
                     .Description = "Write to OUT, whose extension .gif or .webp chooses the "
                                    "format",
                     .Required = true},
                    PaceOption,
                    EngineOption("The game whose frame rate the game's pace follows"),
                    MaxFpsOption,
                    {.Name = "--scale",
                     .ValueName = "N",
                     .Allowed = {"1", "2"},
                     .Default = "1",
                     .Description = "Draw the frames at N times the preview's size"}},
        .Run = RunExport,
    });
    return table;
}

} // namespace

// Made on the first call and not changed afterwards, so pointers and references into it hold for
// the rest of the run.
const std::vector<CommandInfo>& CommandTable() {
    static const std::vector<CommandInfo> table = MakeTable();
    return table;
}

const CommandInfo* FindCommand(std::string_view name) {
    const auto& table = CommandTable();
    // An exact match, case included; a name not in the table gives null, which the caller must
    // check before use.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [name](const CommandInfo& c) { return c.Name == name; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace cmq::cli
