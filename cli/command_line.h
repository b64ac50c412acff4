#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cmq::cli {

class Command;

// What the tool takes from its surroundings, so that tests need neither a terminal nor time.
struct Environment {
    bool InputIsTerminal = false;
    std::function<void()> WaitFrame;
};

std::string Usage();

// Runs the tool on its arguments (without the program's name); returns the exit code.
// Runs one command on its arguments; a failure that escapes it ends in a message, not a crash.
int RunCommand(Command& command, const std::vector<std::string>& args, std::istream& in,
               std::ostream& out, std::ostream& err);

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const Environment& environment);

} // namespace cmq::cli
