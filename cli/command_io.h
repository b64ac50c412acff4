#pragma once

#include "arguments.h"
#include "command.h"
#include "result.h"
#include "script_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cmq::cli {

// "chromamarquee-cli NAME SYNOPSIS"
std::string CommandLineOf(const Command& command);
std::string UsageLine(const Command& command);

// Shows the misuse and the command's usage line on err; returns the usage exit code.
int UsageError(std::ostream& err, std::string_view problem, const Command& command);

// The arguments when they parse and hold the operands the command takes (exactly operands, or
// at least that many when more are allowed); otherwise err has been shown the misuse.
std::optional<Arguments> ParseOrReport(const Command& command, const std::vector<std::string>& args,
                                       const OptionSet& options, size_t operands, bool moreAllowed,
                                       std::ostream& err);

// Why path could not be read: our own reasons after the path, the system's after "File not found!".
void ReportReadError(const std::string& path, const Error& error, std::ostream& err);

// The bytes of the file at path, or nothing once err has been told why, with ReadInput's messages.
std::optional<std::string> ReadInputBytes(const std::string& path, std::ostream& err);

// The tool's own process ends right after its command: the large results are left to the
// system then, as freeing them line by line costs more than making them. Off unless turned on,
// so that commands run in-process (the tests) free all they make.
void LeaveResultsAtExit();
bool LeavingResultsAtExit();

// Keeps value alive to the end of the process when that is on; otherwise it is destroyed here.
template <class T> void LeaveAtExit(T&& value) {
    if (LeavingResultsAtExit()) {
        // Reachable from a static, so a leak checker sees it as held, not lost.
        static auto* const kept = new std::vector<std::shared_ptr<void>>;
        kept->push_back(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
    }
}

using ScriptReader = std::function<Result<AnimationScript>(const std::string& path)>;

// The script read from path, or nothing once err has been told why.
std::optional<AnimationScript> ReadInput(const std::string& path, const ScriptReader& read,
                                         std::ostream& err);

// Without a target, or with "-", the bytes go to out unchanged; otherwise they replace the
// target file as a whole, so a failure leaves nothing half written.
int WriteOutput(const std::optional<std::string>& target, std::string_view bytes, std::ostream& out,
                std::ostream& err);

} // namespace cmq::cli
