#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "terminal_text.h"

namespace cmq::cli {

int RunPlay(const Invocation& invocation) {
    const std::string& path = invocation.Args.Positionals[0];
    const auto script = ReadInput(path, ParseAnimationFile, invocation.In, invocation.Err);
    if (!script) {
        return ExitFailure;
    }
    if (script->LineCount() == 0) {
        ReportError(invocation.Err, InputName(path) + ": There is no animation to play!");
        return ExitFailure;
    }
    const auto colors = WantedColors(invocation);
    // A pipe gets each frame as a line of its own: no cursor control may reach it.
    const bool terminal = invocation.Surroundings.OutputIsTerminal;
    // As in the editor's player, line k appears k periods after the start.
    for (const ScriptLine& line : script->Lines()) {
        if (invocation.Surroundings.WaitFrame) {
            invocation.Surroundings.WaitFrame();
        }
        const std::string shown = ShownText(line.Text, colors);
        // Back to the line's start, draw, then clear what a longer frame left behind.
        const std::string frame = terminal ? "\r" + shown + "\x1b[K" : shown + "\n";
        if (WriteOutput(std::nullopt, frame, invocation.Out, invocation.Err) != ExitOk) {
            return ExitFailure;
        }
    }
    return terminal ? WriteOutput(std::nullopt, "\n", invocation.Out, invocation.Err) : ExitOk;
}

} // namespace cmq::cli
