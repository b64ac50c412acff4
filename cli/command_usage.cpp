#include "command_usage.h"

#include "help.h"

#include <ostream>

namespace cmq::cli {

int UsageError(const Invocation& invocation, std::string_view problem) {
    invocation.Err << ProgramName << " " << invocation.Command.Name << ": " << problem << '\n'
                   << UsageLines(invocation.Command);
    return ExitUsage;
}

std::optional<ColorDepth> WantedColors(const Invocation& invocation) {
    const Environment& surroundings = invocation.Surroundings;
    const std::string when = *invocation.Args.Value("--color");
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
