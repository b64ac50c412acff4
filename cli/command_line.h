#pragma once

#include "command.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace cmq::cli {

// Runs one command on its arguments (after its name): its help when they ask for it, a usage
// error when they do not parse; a failure that escapes it ends in a message, not a crash.
int RunCommand(const CommandInfo& command, const std::vector<std::string>& args, std::istream& in,
               std::ostream& out, std::ostream& err, const Environment& environment);

// Runs the tool on its arguments (without the program's name); returns the exit code.
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const Environment& environment);

} // namespace cmq::cli
