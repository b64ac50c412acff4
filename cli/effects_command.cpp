/*
 * Builds an animation from the effects named on the command line and writes its file. RunEffects
 * first checks the effect arguments against the effect table, then sets the hooks through which
 * the effect engine asks, refuses and notes, runs the list and writes the script. Names and
 * effects are turned from UTF-8 to CP1252 on the way in, and the hooks' messages back again on the
 * way out.
 */
#include "animation_file.h"
#include "command_io.h"
#include "command_usage.h"
#include "commands.h"
#include "effect_engine.h"
#include "effect_table.h"
#include "engine_profile.h"
#include "file_io.h"
#include "text_encoding.h"

#include <istream>

namespace cmq::cli {
namespace {

// "NAME=VALUE" names the effect and its Parameter1; "NAME" names the effect alone.
EffectSpec SplitEffect(const std::string& arg) {
    const std::string text = Utf8ToCp1252(arg);
    // Splits at the first equals sign, so NAME=a=b gives a=b as Parameter1; without one, substr
    // takes the whole text. NAME= and NAME come out alike, with an empty parameter.
    const size_t equals = text.find('=');
    EffectSpec effect{text.substr(0, equals), "", ""};
    if (equals != std::string::npos) {
        effect.Parameter1 = text.substr(equals + 1);
    }
    return effect;
}

std::string NeedsParameterText(const EffectInfo& info) {
    const std::string name(info.Name);
    return name + " needs " + std::string(info.Parameter1.Meaning) + ", as in " + name + "=" +
           std::string(info.Parameter1.Example);
}

// A line break from the shell would end the name's field in the animation file.
std::string NameArgument(const Arguments& parsed, std::string_view option) {
    return LineBreaksToBlanks(Utf8ToCp1252(parsed.Value(option).value_or("")));
}

bool IsYes(std::string answer) {
    for (char& c : answer) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return answer == "y" || answer == "yes";
}

} // namespace

int RunEffects(const Invocation& invocation) {
    const Arguments& parsed = invocation.Args;
    std::istream& in = invocation.In;
    std::ostream& out = invocation.Out;
    std::ostream& err = invocation.Err;
    std::vector<EffectSpec> effects;
    for (const std::string& arg : parsed.Positionals) {
        // Checking is done before any effect runs, so a misuse in the last argument leaves no
        // output behind.
        EffectSpec effect = SplitEffect(arg);
        const EffectInfo* info = FindEffect(effect.EffectName);
        if (!info) {
            return UsageError(invocation, "unknown effect " + arg);
        }
        if (!info->Parameter1.Takes(effect.Parameter1)) {
            return UsageError(invocation, NeedsParameterText(*info));
        }
        effects.push_back(std::move(effect));
    }

    const bool yes = parsed.Has("--yes");
    bool refused = false;
    EffectHooks hooks;
    // Answers in order: yes with --yes, then no when nobody can be asked, then by a line from in.
    // End of input counts as no, as getline fails.
    hooks.ConfirmRepeat = [&](const std::string& text, const std::string&) {
        if (yes) {
            return true;
        }
        if (!invocation.Surroundings.InputIsTerminal) {
            err << Cp1252ToUtf8(text)
                << " No: standard input is not a terminal (--yes answers yes).\n";
            return false;
        }
        err << Cp1252ToUtf8(text) << " [y/N] " << std::flush;
        std::string answer;
        return std::getline(in, answer) && IsYes(answer);
    };
    // The refusal does not end the run here; it is remembered and decides below about the file and
    // the exit code.
    hooks.Notify = [&](const std::string& text) {
        ReportError(err, Cp1252ToUtf8(text));
        refused = true;
    };
    hooks.Note = [&err](const std::string& text) { err << Cp1252ToUtf8(text) << '\n'; };
    // The parser takes only the engines' keys.
    hooks.NameEngine = *EngineFromKey(*parsed.Value("--engine"));

    AnimationScript script;
    RunEffectList(NameArgument(parsed, "--name"), NameArgument(parsed, "--clantag"),
                  parsed.Has("--reverse"), effects, script, hooks);
    const auto target = parsed.Value("-o");
    // A failed run never replaces what the user already had.
    if (refused && target && *target != "-" && FileExists(*target)) {
        ReportError(err, *target + " is left as it was.");
        return ExitFailure;
    }
    const int written = WriteReadableOutput(target, FormatAnimationFile(script), out, err);
    // A refused run still writes to standard output or to a new file, yet ends in ExitFailure.
    return written != ExitOk || refused ? ExitFailure : ExitOk;
}

} // namespace cmq::cli
