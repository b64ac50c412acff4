/*
 * Takes the tool from its raw arguments to an exit code in three stages. RunCommandLine refuses
 * forbidden UTF-8, answers the general help and the version, and looks up the command. RunCommand
 * answers that command's help and turns running out of memory into a message. RunParsed parses the
 * options and checks the operand count, so a command's Run sees only arguments that passed both.
 */
#include "command_line.h"

#include "command_io.h"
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

constexpr const char* ShortUsage = "usage: chromamarquee-cli COMMAND [ARGUMENTS] (see --help)";

int ShortUsageError(std::ostream& err, const std::string& problem) {
    err << ProgramName << ": " << problem << '\n' << ShortUsage << '\n';
    return ExitUsage;
}

bool IsHelp(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

// Asked for anywhere among the options, that is before a "--".
bool AsksForHelp(const std::vector<std::string>& args) {
    // Without a "--" the search gives args.end(), and the whole list is looked through.
    const auto end = std::find(args.begin(), args.end(), "--");
    return std::any_of(args.begin(), end, IsHelp);
}

// A form no encoder writes would become other characters than the ones it spells.
std::optional<size_t> ForbiddenArgument(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        // The index returned counts from 0; RunCommandLine adds 1 for its message.
        if (HoldsForbiddenUtf8(args[i])) {
            return i;
        }
    }
    return std::nullopt;
}

int RunParsed(const CommandInfo& command, const std::vector<std::string>& args, std::istream& in,
              std::ostream& out, std::ostream& err, const Environment& environment) {
    const auto parsed = ParseArguments(args, command.Options);
    // Invocation holds a reference, so it needs some Arguments even after a failed parse;
    // UsageError then reads only the command and the error stream.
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
        // Indexing by OperandCount names the first operand too many: with a count of 1, "a.cmq
        // b.cmq" reports b.cmq.
        return UsageError(invocation, "unexpected argument " + operands[command.OperandCount]);
    }
    return command.Run(invocation);
}

} // namespace

int RunCommand(const CommandInfo& command, const std::vector<std::string>& args, std::istream& in,
               std::ostream& out, std::ostream& err, const Environment& environment) {
    // Comes before parsing, so help is given even when operands are missing or an option is
    // unknown.
    if (AsksForHelp(args)) {
        out << CommandHelp(command);
        return ExitOk;
    }
    try {
        // Returns on success, so the message below is reached only from the two empty handlers.
        // length_error is thrown when a string or vector is asked to grow past its maximum size.
        // Other exceptions pass on to the caller.
        return RunParsed(command, args, in, out, err, environment);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    err << ProgramName << " " << command.Name << ": " << OutOfMemoryText << '\n';
    return command.TroubleExit;
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const Environment& environment) {
    // Done first, before an argument is compared with anything or repeated in a message.
    if (const auto forbidden = ForbiddenArgument(args)) {
        ReportError(err, "argument " + std::to_string(*forbidden + 1) +
                             " is not valid UTF-8: an overlong form, a surrogate or past U+10FFFF");
        return ExitUsage;
    }
    if (args.empty()) {
        return ShortUsageError(err, "missing command");
    }
    if (IsHelp(args[0])) {
        out << Usage();
        return ExitOk;
    }
    if (args[0] == "--version") {
        out << ProgramName << " " << CMQ_VERSION << '\n';
        return ExitOk;
    }
    const CommandInfo* command = FindCommand(args[0]);
    if (!command) {
        return ShortUsageError(err, "unknown command " + args[0]);
    }
    // args is known not to be empty by now, so begin() + 1 is valid. The temporary vector lives
    // until RunCommand returns.
    return RunCommand(*command, {args.begin() + 1, args.end()}, in, out, err, environment);
}

} // namespace cmq::cli
