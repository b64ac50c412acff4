#include "command_io.h"
#include "command_line.h"

#include <chrono>
#include <iostream>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    cmq::cli::LeaveResultsAtExit();
    const cmq::cli::Environment environment{
        .InputIsTerminal = isatty(STDIN_FILENO) == 1,
        .WaitFrame = [] { std::this_thread::sleep_for(100ms); },
    };
    return cmq::cli::RunCommandLine({argv + 1, argv + argc}, std::cin, std::cout, std::cerr,
                                    environment);
}
