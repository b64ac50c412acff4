/*
 * Turns the tool's arguments into one command run and its exit code. RunCommandLine scans the
 * options before the command's name, answers help and version itself, then looks the command up
 * and hands the rest to RunCommand. That scans again with the command's own options plus help, and
 * RunParsed turns the scan into Arguments, checks the operand count and calls Run. Misuse found on
 * the way ends in ExitUsage before the command does any work.
 */
#include "command_line.h"

#include "command_io.h"
#include "command_usage.h"
#include "help.h"
#include "result.h"
#include "text_encoding.h"

#include <algorithm>
#include <new>
#include <ostream>
#include <stdexcept>

#ifndef CMQ_VERSION
#error "CMQ_VERSION must be defined by the build"
#endif

namespace cmq::cli {
namespace {

// As GNU tools tell it after the version.
constexpr std::string_view Licence =
    "Copyright (c) 2026 the Chromamarquee authors\n"
    "License MIT: you may use, copy, change and pass it on, keeping this notice.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

constexpr const char* ShortUsage = "usage: chromamarquee-cli COMMAND [ARGUMENTS] (see --help)";

int ShortUsageError(std::ostream& err, const std::string& problem) {
    err << ProgramName << ": " << problem << '\n' << ShortUsage << '\n';
    return ExitUsage;
}

const OptionInfo ShortHelp{.Name = "-h"};
const OptionInfo LongHelp{.Name = "--help"};
const OptionInfo VersionOption{.Name = "--version"};

// The command's options and the help, which every command takes.
std::vector<OptionInfo> WithHelp(const std::vector<OptionInfo>& options) {
    // Works on a copy, so command.Options stays without the help pair; RunParsed reads the scan
    // against that shorter list, after help has been answered.
    std::vector<OptionInfo> all = options;
    all.insert(all.end(), {ShortHelp, LongHelp});
    return all;
}

bool AsksForHelp(const ScannedArguments& scanned) {
    return scanned.Gave(ShortHelp.Name) || scanned.Gave(LongHelp.Name);
}

// A form no encoder writes would become other characters than the ones it spells.
std::optional<size_t> ForbiddenArgument(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (HoldsForbiddenUtf8(args[i])) {
            return i;
        }
    }
    return std::nullopt;
}

int RunParsed(const CommandInfo& command, const ScannedArguments& scanned, std::istream& in,
              std::ostream& out, std::ostream& err, const Environment& environment) {
    const auto parsed = ArgumentsOf(scanned, command.Options);
    // Invocation holds a reference, so it needs some Arguments even when parsing failed; none
    // serves only the usage message and Run never sees it.
    const Arguments none;
    const Invocation invocation{command, parsed ? parsed.value() : none, in, out, err, environment};
    if (!parsed) {
        return UsageError(invocation, parsed.error().Description);
    }
    const auto& operands = parsed.value().Positionals;
    if (operands.size() < command.OperandCount) {
        return UsageError(invocation, "missing argument");
    }
    if (operands.size() > command.OperandCount && !command.MoreOperands) {
        // OperandCount is also the index of the first surplus operand: with a count of 1 and two
        // given, operands[1] is named.
        return UsageError(invocation, "unexpected argument " + operands[command.OperandCount]);
    }
    return command.Run(invocation);
}

} // namespace

int RunCommand(const CommandInfo& command, const std::vector<std::string>& args, std::istream& in,
               std::ostream& out, std::ostream& err, const Environment& environment) {
    const std::vector<OptionInfo> options = WithHelp(command.Options);
    const ScannedArguments scanned = ScanArguments(args, options);
    // Help wins over a misuse beside it.
    if (AsksForHelp(scanned)) {
        return WriteOutput(std::nullopt, CommandHelp(command), out, err);
    }
    // Running out of memory, or asking a string or vector for more than it can hold, drops out of
    // the empty handlers to the message below. Other exceptions pass through to the caller.
    try {
        return RunParsed(command, scanned, in, out, err, environment);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    err << ProgramName << " " << command.Name << ": " << OutOfMemoryText << '\n';
    return command.TroubleExit;
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const Environment& environment) {
    if (const auto forbidden = ForbiddenArgument(args)) {
        ReportError(err, "argument " + std::to_string(*forbidden + 1) +
                             " is not valid UTF-8: an overlong form, a surrogate or past U+10FFFF");
        return ExitUsage;
    }
    // The tool's own options come before the command, whose arguments are its own.
    const OptionInfo options[] = {ShortHelp, LongHelp, VersionOption};
    // Scanning stops at the first operand, so in play --help the option is left for RunCommand,
    // while --help play is answered here.
    const ScannedArguments scanned = ScanArguments(args, options, OperandsEnd::Options);
    if (AsksForHelp(scanned)) {
        return WriteOutput(std::nullopt, Usage(), out, err);
    }
    if (scanned.Problem) {
        return ShortUsageError(err, *scanned.Problem);
    }
    if (scanned.Gave(VersionOption.Name)) {
        return WriteOutput(
            std::nullopt,
            std::string(ProgramName) + " " + CMQ_VERSION + "\n" + std::string(Licence), out, err);
    }
    const auto& operands = scanned.Operands;
    if (operands.empty()) {
        return ShortUsageError(err, "missing command");
    }
    const CommandInfo* command = FindCommand(operands[0]);
    if (!command) {
        return ShortUsageError(err, "unknown command " + operands[0]);
    }
    // operands is not empty here, so begin() + 1 is at most end(); a lone command name gives an
    // empty list.
    return RunCommand(*command, {operands.begin() + 1, operands.end()}, in, out, err, environment);
}

} // namespace cmq::cli
