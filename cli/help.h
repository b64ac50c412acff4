#pragma once

#include "command.h"

#include <string>

namespace cmq::cli {

// "chromamarquee-cli NAME OPERANDS-AND-OPTIONS", from the command's row of the table.
std::string CommandLineOf(const CommandInfo& command);
std::string UsageLine(const CommandInfo& command);

// What "COMMAND --help" prints: the usage line, the description and every option.
std::string CommandHelp(const CommandInfo& command);

// What "--help" prints: every command's usage line, then each command as its own help does.
std::string Usage();

} // namespace cmq::cli
