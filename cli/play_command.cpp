#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "terminal_text.h"

namespace cmq::cli {

int PlayCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                     std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    const auto script = ReadInput(parsed->Positionals[0], ReadAnimationFile, err);
    if (!script) {
        return ExitFailure;
    }
    if (script->LineCount() == 0) {
        err << "There is no animation to play!\n";
        return ExitFailure;
    }
    // As in the editor's player, line k appears k periods after the start.
    for (const ScriptLine& line : script->Lines()) {
        waitFrame_();
        // Back to the line's start, draw, then clear what a longer frame left behind.
        if (WriteOutput(std::nullopt, "\r" + TerminalColoredText(line.Text) + "\x1b[K", out, err) !=
            ExitOk) {
            return ExitFailure;
        }
    }
    return WriteOutput(std::nullopt, "\n", out, err);
}

} // namespace cmq::cli
