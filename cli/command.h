#pragma once

#include "arguments.h"
#include "command_io.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmq::cli {

// What the tool takes from its surroundings, so that tests need neither a terminal nor time.
struct Environment {
    bool InputIsTerminal = false;
    bool OutputIsTerminal = false;
    // The values of NO_COLOR, TERM and COLORTERM when they are set.
    std::optional<std::string> NoColor = {};
    std::optional<std::string> Term = {};
    std::optional<std::string> ColorTerm = {};
    // Waits the given milliseconds before play shows the next frame.
    std::function<void(long milliseconds)> WaitFrame = {};
    // The program that draws an export; unset means the one installed beside the tool.
    std::optional<std::string> ExportProgram = {};
};

struct Invocation;

// One row of the command table: what the parser takes, what the help says, and the work.
struct CommandInfo {
    std::string_view Name;
    std::string_view Operands = {}; // as the synopsis shows them: "FILE.cmq", "EFFECT..."
    size_t OperandCount = 1;
    bool MoreOperands = false;
    // How many of Options the synopsis shows before the operands.
    size_t OptionsBeforeOperands = 0;
    std::string Description = {}; // paragraphs, each ended by a line feed; the help wraps them
    std::vector<OptionInfo> Options = {};
    std::function<int(const Invocation&)> Run = {};
    // The exit code when the command could not do its work at all.
    int TroubleExit = ExitFailure;
};

// One run of a command on its parsed arguments.
struct Invocation {
    const CommandInfo& Command;
    const Arguments& Args;
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    const Environment& Surroundings;
};

// Every command of the tool, in the order the help lists them.
const std::vector<CommandInfo>& CommandTable();
const CommandInfo* FindCommand(std::string_view name);

} // namespace cmq::cli
