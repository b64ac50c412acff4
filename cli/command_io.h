#pragma once

#include "arguments.h"
#include "command.h"
#include "result.h"
#include "script_model.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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

using ScriptReader = std::function<Result<AnimationScript>(const std::string& path)>;

// The script read from path, or nothing once err has been told why.
std::optional<AnimationScript> ReadInput(const std::string& path, const ScriptReader& read,
                                         std::ostream& err);

// Without a target, or with "-", the bytes go to out unchanged; otherwise they replace the
// target file as a whole, so a failure leaves nothing half written.
int WriteOutput(const std::optional<std::string>& target, std::string_view bytes, std::ostream& out,
                std::ostream& err);

} // namespace cmq::cli
