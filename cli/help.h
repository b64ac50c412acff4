#pragma once

#include "command.h"

#include <string>

namespace cmq::cli {

// The first line of the help: what the tool is for.
inline constexpr std::string_view ToolDescription =
    "Makes, checks and plays animated RtCW player names without a window.";

// "usage: chromamarquee-cli NAME OPERANDS-AND-OPTIONS", from the command's row of the table,
// broken into lines that fit a terminal.
std::string UsageLines(const CommandInfo& command);

// What "COMMAND --help" prints: the usage line, the description and every option.
std::string CommandHelp(const CommandInfo& command);

// What "--help" prints: every command's usage line, then each command as its own help does.
std::string Usage();

} // namespace cmq::cli
