/*
 * Gathers what the commands need from the process, namely the standard streams, terminal checks,
 * color variables and a sleeping frame wait, and returns the result of RunCommandLine as the exit
 * status.
 */
#include "command_io.h"
#include "command_line.h"
#include "end_signals.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

// An unset variable gives nothing, while one set to an empty string gives an empty string, so
// callers can tell them apart.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    cmq::cli::LeaveResultsAtExit();
    cmq::cli::EndCleanlyOnSignals();
    const cmq::cli::Environment environment{
        .InputIsTerminal = isatty(STDIN_FILENO) == 1,
        .OutputIsTerminal = isatty(STDOUT_FILENO) == 1,
        .NoColor = Variable("NO_COLOR"),
        .Term = Variable("TERM"),
        .ColorTerm = Variable("COLORTERM"),
        .WaitFrame = [](long milliseconds) { std::this_thread::sleep_for(milliseconds * 1ms); },
    };
    return cmq::cli::RunCommandLine({argv + 1, argv + argc}, std::cin, std::cout, std::cerr,
                                    environment);
}
