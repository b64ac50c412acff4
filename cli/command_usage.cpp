#include "command_usage.h"

#include "help.h"

#include <ostream>

namespace cmq::cli {

int UsageError(const Invocation& invocation, std::string_view problem) {
    invocation.Err << ProgramName << " " << invocation.Command.Name << ": " << problem << '\n'
                   << UsageLines(invocation.Command);
    return ExitUsage;
}

bool WantsColors(const Invocation& invocation) {
    const std::string when = *invocation.Args.Value("--color");
    if (when != "auto") {
        return when == "always";
    }
    const Environment& surroundings = invocation.Surroundings;
    return surroundings.OutputIsTerminal &&
           !(surroundings.NoColor && !surroundings.NoColor->empty());
}

} // namespace cmq::cli
