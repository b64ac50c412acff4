#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "effect_engine.h"
#include "file_io.h"
#include "palette.h"
#include "text_encoding.h"

#include <array>
#include <istream>

namespace cmq::cli {
namespace {

constexpr std::array<std::string_view, 3> EffectNames{WaveForward, Wave2, Bounce};

// "Bounce=2" names the effect and its Parameter1; "Wave 2" names the effect alone.
std::optional<EffectSpec> ParseEffect(const std::string& arg) {
    const std::string text = Utf8ToCp1252(arg);
    const size_t equals = text.find('=');
    EffectSpec effect{text.substr(0, equals), "", ""};
    if (equals != std::string::npos) {
        effect.Parameter1 = text.substr(equals + 1);
    }
    for (std::string_view name : EffectNames) {
        if (effect.EffectName == name) {
            return effect;
        }
    }
    return std::nullopt;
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

int EffectsCommand::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err) {
    const OptionSet options{.WithValue = {"--name", "--clantag", "-o"},
                            .Flags = {"--reverse", "--yes"}};
    const auto parsed = ParseOrReport(*this, args, options, 1, true, err);
    if (!parsed) {
        return ExitUsage;
    }
    std::vector<EffectSpec> effects;
    for (const std::string& arg : parsed->Positionals) {
        const auto effect = ParseEffect(arg);
        if (!effect) {
            return UsageError(err, "unknown effect " + arg, *this);
        }
        if (effect->EffectName == Bounce && !IsNumericText(effect->Parameter1)) {
            return UsageError(err, "Bounce needs a repeat count, as in Bounce=2", *this);
        }
        effects.push_back(*effect);
    }

    const bool yes = parsed->Has("--yes");
    bool refused = false;
    EffectHooks hooks;
    hooks.ConfirmRepeat = [&](const std::string& text, const std::string&) {
        if (yes) {
            return true;
        }
        if (!inputIsTerminal_) {
            err << Cp1252ToUtf8(text)
                << " No: standard input is not a terminal (--yes answers yes).\n";
            return false;
        }
        err << Cp1252ToUtf8(text) << " [y/N] " << std::flush;
        std::string answer;
        return std::getline(in, answer) && IsYes(answer);
    };
    hooks.Notify = [&](const std::string& text) {
        err << Cp1252ToUtf8(text) << '\n';
        refused = true;
    };

    AnimationScript script;
    RunEffectList(NameArgument(*parsed, "--name"), NameArgument(*parsed, "--clantag"),
                  parsed->Has("--reverse"), effects, script, hooks);
    const auto target = parsed->Value("-o");
    // A failed run never replaces what the user already had.
    if (refused && target && *target != "-" && FileExists(*target)) {
        err << *target << " is left as it was.\n";
        return ExitFailure;
    }
    const int written = WriteOutput(target, FormatAnimationFile(script), out, err);
    return written != ExitOk || refused ? ExitFailure : ExitOk;
}

} // namespace cmq::cli
