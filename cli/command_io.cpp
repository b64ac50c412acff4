/*
 * Carries out the steps commands share around their own work: reading a file whole or as a script,
 * writing the result, and wording misuses. The parsing and reading functions give back an empty
 * optional once the reason is on err, so a caller has only to return its exit code. The one shared
 * state is a process-wide flag that LeaveAtExit in the header consults.
 */
#include "command_io.h"

#include "file_io.h"

namespace cmq::cli {

namespace {
// Starts off and is only switched on here, with no lock, so turn it on before another thread could
// read it.
bool leaveResultsAtExit = false;
} // namespace

void LeaveResultsAtExit() {
    leaveResultsAtExit = true;
}

bool LeavingResultsAtExit() {
    return leaveResultsAtExit;
}

std::string CommandLineOf(const Command& command) {
    return std::string(ProgramName) + " " + std::string(command.Name()) + " " +
           std::string(command.Synopsis());
}

std::string UsageLine(const Command& command) {
    return "usage: " + CommandLineOf(command);
}

int UsageError(std::ostream& err, std::string_view problem, const Command& command) {
    err << ProgramName << " " << command.Name() << ": " << problem << '\n'
        << UsageLine(command) << '\n';
    return ExitUsage;
}

std::optional<Arguments> ParseOrReport(const Command& command, const std::vector<std::string>& args,
                                       const OptionSet& options, size_t operands, bool moreAllowed,
                                       std::ostream& err) {
    auto parsed = ParseArguments(args, options);
    if (!parsed) {
        UsageError(err, parsed.error().Description, command);
        return std::nullopt;
    }
    const size_t given = parsed.value().Positionals.size();
    if (given < operands) {
        UsageError(err, "missing argument", command);
        return std::nullopt;
    }
    if (given > operands && !moreAllowed) {
        // The index of the first surplus operand equals the number expected: with operands 1 and
        // two given, Positionals[1] is named.
        UsageError(err, "unexpected argument " + parsed.value().Positionals[operands], command);
        return std::nullopt;
    }
    return std::move(parsed).value();
}

void ReportReadError(const std::string& path, const Error& error, std::ostream& err) {
    if (!IsOwnError(error)) {
        err << "File not found!\n";
    }
    err << path << ": " << error.Description << '\n';
}

std::optional<std::string> ReadInputBytes(const std::string& path, std::ostream& err) {
    // A missing path is told apart first, so its message carries no system text; a file that
    // exists but fails to read goes through ReportReadError.
    if (!FileExists(path)) {
        err << "File not found!\n" << path << '\n';
        return std::nullopt;
    }
    auto content = ReadWholeFile(path);
    if (!content) {
        ReportReadError(path, content.error(), err);
        return std::nullopt;
    }
    return std::move(content).value();
}

std::optional<AnimationScript> ReadInput(const std::string& path, const ScriptReader& read,
                                         std::ostream& err) {
    if (!FileExists(path)) {
        err << "File not found!\n" << path << '\n';
        return std::nullopt;
    }
    auto script = read(path);
    if (!script) {
        ReportReadError(path, script.error(), err);
        return std::nullopt;
    }
    return std::move(script).value();
}

int WriteOutput(const std::optional<std::string>& target, std::string_view bytes, std::ostream& out,
                std::ostream& err) {
    if (!target || *target == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when they leave, so the flush decides the exit code;
        // without it a full disk could end as ExitOk.
        if (!out.flush()) {
            err << "Cannot write to standard output\n";
            return ExitFailure;
        }
        return ExitOk;
    }
    const Status written = WriteFileAtomically(*target, bytes);
    if (!written) {
        err << "Cannot write " << *target << ": " << written.error().Description << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace cmq::cli
