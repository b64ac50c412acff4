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

std::optional<ScriptVerdict> CheckFile(const std::string& path, Engine engine, std::ostream& err) {
    if (IsGameScriptPath(path)) {
        auto text = ReadInputBytes(path, err);
        if (!text) {
            return std::nullopt;
        }
        auto verdict = CheckGameScriptText(*text, engine);
        LeaveAtExit(std::move(*text));
        return verdict;
    }
    // Checked as it is read, without making a script of it.
    auto bytes = ReadInputBytes(path, err);
    if (!bytes) {
        return std::nullopt;
    }
    auto verdict = CheckAnimationFile(*bytes, engine);
    LeaveAtExit(std::move(*bytes));
    if (!verdict) {
        ReportReadError(path, verdict.error(), err);
        return std::nullopt;
    }
    return std::move(verdict).value();
}

// What the player lives through first, then what is wrong, then the sizes.
std::string Report(const ScriptVerdict& verdict) {
    // Sized first: a long script has a finding on most lines.
    constexpr size_t positionAndEnd = 16;
    size_t size = 256;
    for (const auto* list : {&verdict.Notes, &verdict.Findings}) {
        for (const GameFinding& finding : *list) {
            size += finding.Message.size() + positionAndEnd;
        }
    }
    std::string report;
    report.reserve(size);
    for (const GameFinding& note : verdict.Notes) {
        AppendCp1252AsUtf8(report, note.Message);
        report += '\n';
    }
    for (const GameFinding& finding : verdict.Findings) {
        if (finding.Position > 0) {
            report.append("line ").append(std::to_string(finding.Position));
        } else {
            report.append("script");
        }
        report.append(": ");
        AppendCp1252AsUtf8(report, finding.Message);
        report += '\n';
    }
    return report.append(SummaryText(verdict)).append(1, '\n');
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
    auto verdict = CheckFile(parsed->Positionals[0], *engine, err);
    if (!verdict) {
        return ExitFailure;
    }
    const int written = WriteOutput(std::nullopt, Report(*verdict), out, err);
    const bool clean = verdict->Findings.empty();
    LeaveAtExit(std::move(*verdict));
    return written == ExitOk && clean ? ExitOk : ExitFailure;
}

} // namespace cmq::cli
