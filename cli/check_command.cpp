#include "animation_file.h"
#include "command_io.h"
#include "command_usage.h"
#include "commands.h"
#include "file_io.h"
#include "game_check.h"
#include "game_script.h"
#include "text_encoding.h"

#include <algorithm>
#include <charconv>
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

// Standard input has no name to go by: what it starts with tells.
bool IsGameScript(const std::string& path, std::string_view content) {
    return path == StandardInputPath ? StartsLikeGameScript(content) : IsGameScriptPath(path);
}

std::optional<ScriptVerdict> CheckFile(const std::string& path, GameSetup game, std::istream& in,
                                       std::ostream& err) {
    auto text = ReadInputBytes(path, in, err);
    if (!text) {
        return std::nullopt;
    }
    if (IsGameScript(path, *text)) {
        auto verdict = CheckGameScriptText(*text, game);
        LeaveAtExit(std::move(*text));
        return verdict;
    }
    // Checked as it is read, without making a script of it.
    auto verdict = CheckAnimationFile(*text, game);
    LeaveAtExit(std::move(*text));
    if (!verdict) {
        ReportReadError(path, verdict.error(), err);
        return std::nullopt;
    }
    return std::move(verdict).value();
}

// The report's words in UTF-8. Most findings say one of a few sentences, each held once: one
// found to be ASCII is copied as it stands the next time.
class ReportWords {
  public:
    void Put(std::string& text, std::string_view words) {
        if (words.data() == ascii_.data() && words.size() == ascii_.size()) {
            text.append(words);
            return;
        }
        const size_t before = text.size();
        AppendCp1252AsUtf8(text, words);
        // Every other byte takes two or three in UTF-8.
        if (text.size() - before == words.size()) {
            ascii_ = words;
        }
    }

    void PutFinding(std::string& text, const GameFinding& finding) {
        if (finding.Position > 0) {
            char number[16];
            const auto end = std::to_chars(number, number + sizeof number, finding.Position).ptr;
            text.append("line ").append(number, end);
        } else {
            text.append("script");
        }
        text.append(": ");
        Put(text, finding.Message);
        text += '\n';
    }

  private:
    std::string_view ascii_;
};

// What the player lives through first, then what is wrong, then the sizes.
int WriteReport(const ScriptVerdict& verdict, std::ostream& out, std::ostream& err) {
    OutputPieces report(out);
    ReportWords words;
    for (const GameFinding& note : verdict.Notes) {
        words.Put(report.Text(), note.Message);
        report.Text() += '\n';
    }
    for (const GameFinding& finding : verdict.Findings) {
        words.PutFinding(report.Text(), finding);
        report.Next();
    }
    report.Text().append(SummaryText(verdict)).append(1, '\n');
    return report.Finish(err);
}

} // namespace

// Like diff: 1 for findings, and the trouble code when the file could not be checked at all.
int RunCheck(const Invocation& invocation) {
    const auto game = ChosenGame(invocation);
    if (!game) {
        return ExitUsage;
    }
    auto verdict = CheckFile(invocation.Args.Positionals[0], *game, invocation.In, invocation.Err);
    if (!verdict) {
        return invocation.Command.TroubleExit;
    }
    const int written = WriteReport(*verdict, invocation.Out, invocation.Err);
    const bool clean = verdict->Findings.empty();
    LeaveAtExit(std::move(*verdict));
    if (written != ExitOk) {
        return invocation.Command.TroubleExit;
    }
    return clean ? ExitOk : ExitFailure;
}

} // namespace cmq::cli
