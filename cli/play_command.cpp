#include "animation_file.h"
#include "command_io.h"
#include "command_usage.h"
#include "commands.h"
#include "game_script.h"
#include "terminal_text.h"

namespace cmq::cli {
namespace {

constexpr long EditorFrameMilliseconds = 100;

} // namespace

int RunPlay(const Invocation& invocation) {
    const auto game = ChosenGame(invocation);
    if (!game) {
        return ExitUsage;
    }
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
    const bool gamePace = *invocation.Args.Value("--pace") == "game";
    // A pipe gets each frame as a line of its own: no cursor control may reach it.
    const bool terminal = invocation.Surroundings.OutputIsTerminal;
    // As in the editor's player, line k appears k periods after the start; at the game's pace
    // the first at once, as exec runs it, and each after the wait of the one before.
    long halves = 0;
    bool first = true;
    for (const ScriptLine& line : script->Lines()) {
        const long wait = gamePace ? halves / 2 : EditorFrameMilliseconds;
        if (invocation.Surroundings.WaitFrame && !(gamePace && first)) {
            invocation.Surroundings.WaitFrame(wait);
        }
        first = false;
        // Whole milliseconds are taken from the running sum, so that the waits never drift.
        halves = halves % 2 + WaitHalfMilliseconds(line.Time, game->FrameMilliseconds());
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
