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

// The same messages as ReadInput gives for an animation file.
std::optional<std::string> ReadGameScriptText(const std::string& path, std::ostream& err) {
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

std::optional<ScriptVerdict> CheckFile(const std::string& path, Engine engine, std::ostream& err) {
    if (IsGameScriptPath(path)) {
        const auto text = ReadGameScriptText(path, err);
        return text ? std::optional(CheckGameScriptText(*text, engine)) : std::nullopt;
    }
    const auto script = ReadInput(path, ReadAnimationFile, err);
    return script ? std::optional(CheckScript(*script, engine)) : std::nullopt;
}

// What the player lives through first, then what is wrong, then the sizes.
std::string Report(const ScriptVerdict& verdict) {
    std::string report;
    for (const GameFinding& note : verdict.Notes) {
        report += Cp1252ToUtf8(note.Message) + '\n';
    }
    for (const GameFinding& finding : verdict.Findings) {
        report += finding.Position > 0 ? "line " + std::to_string(finding.Position) : "script";
        report += ": " + Cp1252ToUtf8(finding.Message) + '\n';
    }
    return report + SummaryText(verdict) + '\n';
}

} // namespace

int CheckCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                      std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {.WithValue = {"--engine"}}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    const auto engine = EngineFromKey(parsed->Value("--engine").value_or("retail"));
    if (!engine) {
        return UsageError(err, "unknown engine " + *parsed->Value("--engine"), *this);
    }
    const auto verdict = CheckFile(parsed->Positionals[0], *engine, err);
    if (!verdict) {
        return ExitFailure;
    }
    if (WriteOutput(std::nullopt, Report(*verdict), out, err) != ExitOk) {
        return ExitFailure;
    }
    return verdict->Findings.empty() ? ExitOk : ExitFailure;
}

} // namespace cmq::cli
