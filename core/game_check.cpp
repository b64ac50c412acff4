#include "game_check.h"

#include "blanks.h"
#include "file_io.h"
#include "game_script.h"
#include "palette.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cmq {
namespace {

constexpr std::array<char, 3> RefusedCharacters{';', '\\', '"'};

constexpr const char* LeftOutMessage =
    "The game script leaves out the double quotes and line breaks in the Text";
constexpr const char* LeadingBlanksMessage = "The server drops the blanks at the start of the name";
constexpr const char* BlankRunMessage = "The server cuts every run of blanks to 3";
constexpr const char* UnnamedMessage =
    "The name has no visible character: the player shows as \"UnnamedPlayer\"";
constexpr const char* PercentMessage = "A '%' can crash other players' games in the retail version";
constexpr const char* ShortWaitMessage =
    "A wait below 2 can keep this frame from reaching the other players";

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string RefusedMessage(char c) {
    return std::string("The game refuses a name holding '") + c +
           "': the player shows as \"UnnamedPlayer\"";
}

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The game's color index of a code character: the digit's value modulo 8, black at 0.
bool IsBlackCode(char c) {
    return ((c - '0') & 7) == 0;
}

GameFinding Finding(GameFindingKind kind, std::string message) {
    return {0, kind, std::move(message)};
}

// The server's cleaning, step by step as it walks the name, and what it took away.
struct CleanedName {
    std::string Kept;
    int Visible = 0;
    bool DroppedLeadingBlanks = false;
    bool CutBlankRun = false;
    std::string BlackCodes; // each quoted, comma separated
    bool Cut = false;
};

// The 35-byte limit applies to the cleaned name, as the server cuts while it cleans.
CleanedName CleanOnServer(std::string_view name) {
    CleanedName out;
    int blanks = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (out.Kept.empty() && c == ' ') {
            out.DroppedLeadingBlanks = true;
            continue;
        }
        if (c == '^' && i + 1 < name.size() && IsLetterOrDigit(name[i + 1])) {
            const std::string code(name.substr(i, 2));
            ++i;
            if (IsBlackCode(code[1])) {
                const std::string item = Quoted(code);
                if (out.BlackCodes.find(item) == std::string::npos) {
                    out.BlackCodes += (out.BlackCodes.empty() ? "" : ", ") + item;
                }
                continue;
            }
            if (out.Kept.size() + 2 > NameByteLimit) {
                out.Cut = true;
                break;
            }
            out.Kept += code;
            continue;
        }
        blanks = (c == ' ') ? blanks + 1 : 0;
        if (blanks > 3) {
            out.CutBlankRun = true;
            continue;
        }
        if (out.Kept.size() + 1 > NameByteLimit) {
            out.Cut = true;
            break;
        }
        out.Kept += c;
        out.Visible += (c != ' ') ? 1 : 0;
    }
    return out;
}

void AppendNameFindings(NameVerdict& verdict, std::string_view sent) {
    std::string deleted;
    std::string sendable;
    for (char c : sent) {
        if (static_cast<unsigned char>(c) < 0x80) {
            sendable += c;
        } else if (deleted.find(c) == std::string::npos) {
            deleted += c;
        }
    }
    if (!deleted.empty()) {
        verdict.Findings.push_back(
            Finding(GameFindingKind::Deleted,
                    "The game deletes every character above 127 (" + Quoted(deleted) + ")"));
    }
    const CleanedName cleaned = CleanOnServer(sendable);
    if (cleaned.DroppedLeadingBlanks) {
        verdict.Findings.push_back(Finding(GameFindingKind::LeadingBlanks, LeadingBlanksMessage));
    }
    if (cleaned.CutBlankRun) {
        verdict.Findings.push_back(Finding(GameFindingKind::BlankRun, BlankRunMessage));
    }
    if (!cleaned.BlackCodes.empty()) {
        verdict.Findings.push_back(
            Finding(GameFindingKind::BlackCode,
                    "The server removes black color codes: " + cleaned.BlackCodes));
    }
    if (cleaned.Cut) {
        verdict.Findings.push_back(
            Finding(GameFindingKind::Cut, "The server keeps only the first " +
                                              std::to_string(NameByteLimit) +
                                              " bytes: " + Quoted(cleaned.Kept)));
    }
    if (cleaned.Visible == 0) {
        verdict.ServerName = UnnamedPlayer;
        verdict.Findings.push_back(Finding(GameFindingKind::Unnamed, UnnamedMessage));
        return;
    }
    verdict.ServerName = cleaned.Kept;
    if (verdict.ServerName.find('%') != std::string::npos) {
        verdict.Findings.push_back(Finding(GameFindingKind::Percent, PercentMessage));
    }
}

GameFinding LongLineFinding(size_t bytes, int position) {
    return {position, GameFindingKind::LongLine,
            "The game cuts a command line after " + std::to_string(CommandLineLimit) +
                " bytes; this one has " + std::to_string(bytes)};
}

std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

GameFinding ShortWaitFinding(int position) {
    return {position, GameFindingKind::ShortWait, ShortWaitMessage};
}

// The steps a wait value holds: the game reads its whole part, and a negative one waits not.
long StepsOf(std::string_view value) {
    return std::max(0L, FloorOfNumericText(value).value_or(0));
}

void AddScriptFindings(ScriptVerdict& verdict, int framesPerSecond) {
    verdict.RunsInRetail = verdict.ScriptBytes <= RetailScriptLimit;
    verdict.RunsInOpenSource = verdict.ScriptBytes <= OpenSourceScriptLimit;
    verdict.FramesPerSecond = framesPerSecond;
    verdict.Seconds = WaitSeconds(verdict.WaitSteps, framesPerSecond);
    const std::string size = "The script has " + std::to_string(verdict.ScriptBytes) + " bytes: ";
    const std::string retail = std::to_string(RetailScriptLimit);
    if (!verdict.RunsInOpenSource) {
        verdict.Findings.push_back(
            {0, GameFindingKind::ScriptTooLarge,
             size + "too large for the retail game (" + retail + ") and the open-source engine (" +
                 std::to_string(OpenSourceScriptLimit) + "); it does not run"});
    } else if (!verdict.RunsInRetail) {
        verdict.Findings.push_back(
            {0, GameFindingKind::ScriptTooLarge,
             size + "the retail game does not run a script over " + retail + " bytes"});
    }
}

// The game splits commands at a ';' outside quotes only, so such a ';' stays in the name.
bool HoldsSemicolonInQuotes(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        quoted = (c == '"') ? !quoted : quoted;
        if (quoted && c == ';') {
            return true;
        }
    }
    return false;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return out;
}

// The wait commands of one file line, split at ';' as the importer splits; the game reads
// command words in any case, and a wait without a value waits one step.
std::vector<long> WaitsOfLine(std::string_view line) {
    std::vector<long> waits;
    if (TrimBlanks(line).starts_with("//")) {
        return waits;
    }
    size_t start = 0;
    while (start <= line.size()) {
        const size_t end = std::min(line.find(';', start), line.size());
        const std::string_view command = TrimBlanks(line.substr(start, end - start));
        const std::string word = LowerCase(command.substr(0, command.find(' ')));
        if (word == "wait" && command.size() == word.size()) {
            waits.push_back(1);
        } else if (word == "wait") {
            std::string value(TrimBlanks(command.substr(5)));
            std::erase(value, '"');
            waits.push_back(StepsOf(value));
        }
        start = end + 1;
    }
    return waits;
}

void CheckGameScriptLine(ScriptVerdict& verdict, std::string_view line, int position) {
    const auto names = ParseGameScript(line);
    const int nameCount = names ? names.value().LineCount() : 0;
    verdict.Frames += nameCount;
    if (nameCount > 0 && HoldsSemicolonInQuotes(line)) {
        verdict.Findings.push_back({position, GameFindingKind::Refused, RefusedMessage(';')});
    } else if (nameCount > 0) {
        for (const ScriptLine& name : names.value().Lines()) {
            for (GameFinding& finding : CheckSentName(name.Text).Findings) {
                finding.Position = position;
                verdict.Findings.push_back(std::move(finding));
            }
        }
    }
    if (line.size() > CommandLineLimit) {
        verdict.Findings.push_back(LongLineFinding(line.size(), position));
    }
    for (long steps : WaitsOfLine(line)) {
        verdict.WaitSteps += steps;
        if (steps < 2) {
            verdict.Findings.push_back(ShortWaitFinding(position));
        }
    }
}

} // namespace

NameVerdict CheckSentName(std::string_view sent) {
    NameVerdict verdict;
    verdict.ByteCount = static_cast<int>(sent.size());
    for (char c : RefusedCharacters) {
        if (sent.find(c) != std::string_view::npos) {
            verdict.Findings.push_back(Finding(GameFindingKind::Refused, RefusedMessage(c)));
        }
    }
    if (!verdict.Findings.empty()) {
        verdict.ServerName = UnnamedPlayer;
        return verdict;
    }
    AppendNameFindings(verdict, sent);
    return verdict;
}

NameVerdict CheckName(std::string_view text) {
    NameVerdict verdict = CheckSentName(QuotedName(text));
    if (SafeNameText(text).size() != text.size()) {
        verdict.Findings.insert(verdict.Findings.begin(),
                                Finding(GameFindingKind::LeftOut, LeftOutMessage));
    }
    return verdict;
}

std::string NameSizeText(int byteCount) {
    return std::to_string(byteCount) + "/" + std::to_string(NameByteLimit) + " bytes";
}

std::vector<GameFinding> CheckLine(const ScriptLine& line, int position) {
    std::vector<GameFinding> findings = CheckName(line.Text).Findings;
    for (GameFinding& finding : findings) {
        finding.Position = position;
    }
    // The generator cuts what would not fit the game's command line.
    if (const auto kept = NameCut(line.Text)) {
        findings.push_back({position, GameFindingKind::LongLine, Sentence(NameCutText(*kept))});
    }
    if (const auto cut = WaitCut(line.Time)) {
        findings.push_back({position, GameFindingKind::LongLine, Sentence(WaitCutText(*cut))});
    }
    const std::string wait = WaitValue(line.Time, nullptr);
    if (StepsOf(wait) < 2) {
        findings.push_back(ShortWaitFinding(position));
    }
    return findings;
}

ScriptVerdict CheckScript(const AnimationScript& script, int framesPerSecond) {
    ScriptVerdict verdict;
    for (int p = 1; p <= script.LineCount(); ++p) {
        const ScriptLine& line = script.LineAt(p);
        for (GameFinding& finding : CheckLine(line, p)) {
            verdict.Findings.push_back(std::move(finding));
        }
        verdict.WaitSteps += StepsOf(WaitValue(line.Time, nullptr));
    }
    verdict.Frames = script.LineCount();
    verdict.ScriptBytes = GameScriptSize(script) + std::string_view(LineEnd).size();
    AddScriptFindings(verdict, framesPerSecond);
    return verdict;
}

ScriptVerdict CheckGameScriptText(std::string_view text, int framesPerSecond) {
    ScriptVerdict verdict;
    verdict.ScriptBytes = text.size();
    LineReader reader(text);
    std::string_view line;
    for (int position = 1; reader.Next(line); ++position) {
        CheckGameScriptLine(verdict, line, position);
    }
    AddScriptFindings(verdict, framesPerSecond);
    return verdict;
}

double WaitSeconds(long waitSteps, int framesPerSecond) {
    return static_cast<double>(waitSteps) / 2.0 / framesPerSecond;
}

std::string SummaryText(const ScriptVerdict& verdict) {
    const auto count = [](long n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", verdict.Seconds);
    return std::to_string(verdict.ScriptBytes) + "/" + std::to_string(RetailScriptLimit) +
           " bytes, " + count(verdict.Frames, "frame", "frames") + ", " +
           count(verdict.WaitSteps, "wait step", "wait steps") + ", " + seconds + " seconds at " +
           std::to_string(verdict.FramesPerSecond) + " frames per second";
}

} // namespace cmq
