#include "command_io.h"
#include "commands.h"
#include "game_script.h"

namespace cmq::cli {

// The animation file is made as the game script is read, with no script between.
int RunImport(const Invocation& invocation) {
    const std::string& path = invocation.Args.Positionals[0];
    const auto content = ReadInputBytes(path, invocation.In, invocation.Err);
    if (!content) {
        return ExitFailure;
    }
    const auto file = ImportedAnimationBytes(*content);
    if (!file) {
        ReportReadError(path, file.error(), invocation.Err);
        return ExitFailure;
    }
    return WriteReadableOutput(invocation.Args.Value("-o"), file.value(), invocation.Out,
                               invocation.Err);
}

} // namespace cmq::cli
