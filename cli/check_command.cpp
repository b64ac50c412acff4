#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "file_io.h"
#include "game_check.h"
#include "text_encoding.h"

#include <algorithm>
#include <ostream>

namespace cmq::cli {
namespace {

bool IsGameScriptPath(std::string_view path) {
    constexpr std::string_view extension = ".cfg";
    return path.size() >= extension.size() &&
           std::equal(
               extension.begin(), extension.end(), path.end() - extension.size(),
               [](char e, char c) { return e == ((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c); });
}

std::optional<ScriptVerdict> CheckFile(const std::string& path, std::ostream& err) {
    if (IsGameScriptPath(path)) {
        const auto text = ReadInputBytes(path, err);
        return text ? std::optional(CheckGameScriptText(*text)) : std::nullopt;
    }
    const auto script = ReadInput(path, ReadAnimationFile, err);
    return script ? std::optional(CheckScript(*script)) : std::nullopt;
}

std::string Report(const ScriptVerdict& verdict) {
    std::string report;
    for (const GameFinding& finding : verdict.Findings) {
        report += finding.Position > 0 ? "line " + std::to_string(finding.Position) : "script";
        report += ": " + Cp1252ToUtf8(finding.Message) + '\n';
    }
    return report + SummaryText(verdict) + '\n';
}

} // namespace

int CheckCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                      std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    const auto verdict = CheckFile(parsed->Positionals[0], err);
    if (!verdict) {
        return ExitFailure;
    }
    if (WriteOutput(std::nullopt, Report(*verdict), out, err) != ExitOk) {
        return ExitFailure;
    }
    return verdict->Findings.empty() ? ExitOk : ExitFailure;
}

} // namespace cmq::cli
