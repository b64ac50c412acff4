#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "game_script.h"

namespace cmq::cli {

int ImportCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                       std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {.WithValue = {"-o"}}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    auto script = ReadInput(parsed->Positionals[0], ReadGameScript, err);
    if (!script) {
        return ExitFailure;
    }
    const int written = WriteOutput(parsed->Value("-o"), FormatAnimationFile(*script), out, err);
    LeaveAtExit(std::move(*script));
    return written;
}

} // namespace cmq::cli
