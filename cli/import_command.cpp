#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "game_script.h"

namespace cmq::cli {

int RunImport(const Invocation& invocation) {
    auto script =
        ReadInput(invocation.Args.Positionals[0], ParseGameScript, invocation.In, invocation.Err);
    if (!script) {
        return ExitFailure;
    }
    const int written = WriteReadableOutput(
        invocation.Args.Value("-o"), FormatAnimationFile(*script), invocation.Out, invocation.Err);
    LeaveAtExit(std::move(*script));
    return written;
}

} // namespace cmq::cli
