/*
 * Words misuses and turns the --engine, --maxfps and --color options into values a command can
 * use. An empty result from ChosenGame means the misuse is already told; an empty one from
 * WantedColors just means plain text.
 */
#include "command_usage.h"

#include "help.h"

#include <ostream>

namespace cmq::cli {

int UsageError(const Invocation& invocation, std::string_view problem) {
    invocation.Err << ProgramName << " " << invocation.Command.Name << ": " << problem << '\n'
                   << UsageLines(invocation.Command);
    return ExitUsage;
}

std::optional<GameSetup> ChosenGame(const Invocation& invocation) {
    // The parser takes only the engines' keys.
    const Engine engine = *EngineFromKey(*invocation.Args.Value("--engine"));
    const auto given = invocation.Args.Value("--maxfps");
    if (!given) {
        return GameSetup(engine);
    }
    const auto maxFps = MaxFpsFromText(*given);
    if (!maxFps) {
        // The exit code UsageError returns is dropped here: the caller returns ExitUsage itself on
        // an empty result.
        UsageError(invocation, "--maxfps takes a whole number from " + std::to_string(LeastMaxFps) +
                                   " to " + std::to_string(MostMaxFps) + ": " + *given);
        return std::nullopt;
    }
    return GameSetup(engine, *maxFps);
}

std::optional<ColorDepth> WantedColors(const Invocation& invocation) {
    const Environment& surroundings = invocation.Surroundings;
    const std::string when = *invocation.Args.Value("--color");
    // An unset TERM differs from dumb, so it leaves color on. NO_COLOR set to an empty string does
    // too, while NO_COLOR=1 turns it off; --color always looks at neither these nor the terminal.
    const bool wanted = when == "auto"
                            ? surroundings.OutputIsTerminal && surroundings.Term != "dumb" &&
                                  !(surroundings.NoColor && !surroundings.NoColor->empty())
                            : when == "always";
    if (!wanted) {
        return std::nullopt;
    }
    return DepthOfColorTerm(surroundings.ColorTerm);
}

std::string ShownText(std::string_view codedText, std::optional<ColorDepth> colors) {
    return colors ? TerminalColoredText(codedText, *colors) : TerminalPlainText(codedText);
}

} // namespace cmq::cli
