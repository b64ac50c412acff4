/*
 * Judges player names, and scripts that animate a name, by how the game and its servers treat
 * them, and reports findings, notes and figures. A name goes through CheckSentName, which tests
 * for refused characters and then follows deletion and cleaning down to the name others see. A
 * script comes either as pairs of text and time, through CheckLines, or as finished script text,
 * which TextCheck reads command by command. Both ways fill a ScriptVerdict and a FrameList and end
 * in Conclude, which needs the byte count, wait steps and line findings in place before it derives
 * times, renames and the final order.
 */
#include "game_check.h"

#include "animation_file.h"
#include "blanks.h"
#include "console_text.h"
#include "file_io.h"
#include "game_script.h"
#include "palette.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace cmq {
namespace {

using K = GameFindingKind;

// Each one present gives its own finding, in this order: a name with both ';' and '"' gets two,
// the ';' first.
constexpr std::array<char, 3> RefusedCharacters{';', '\\', '"'};

constexpr const char* LeftOutMessage =
    "The game script leaves out the double quotes and line breaks in the Text";
constexpr const char* LeadingBlanksMessage = "The server drops the blanks at the start of the name";
constexpr const char* BlankRunMessage = "The server cuts every run of blanks to 3";
constexpr const char* TrailingCaretMessage = "The server drops the '^' at the end of the name";
constexpr const char* UnnamedMessage =
    "The name has no visible character: the player shows as \"UnnamedPlayer\"";
constexpr const char* BlanksOnlyMessage = "The name shows as blanks only";
constexpr const char* PercentLoadingMessage =
    "A '%' in the name can crash other players' games when they load a map (the loading screen "
    "prints names as a format) or when this player voice-chats";
constexpr const char* PercentVoiceChatMessage =
    "A '%' in the name can crash other players' games when this player voice-chats";
constexpr const char* ShortWaitMessage =
    "A wait below 2 can keep this frame from reaching the other players";
constexpr const char* NegativeWaitMessage =
    "A negative wait never ends in the retail game: no later command runs";
constexpr const char* InputOverflowMessage =
    "Keys and console commands pressed while it runs queue up behind it and can overflow the "
    "game's command buffer: a chain of files then stops part way";
constexpr const char* IntermissionMessage =
    "RtcwPro and RtcwPub servers refuse name changes during intermission";

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string RefusedMessage(char c) {
    return std::string("The game refuses a name holding '") + c +
           "': the player shows as \"UnnamedPlayer\"";
}

// Position 0 stands for no particular line. Checks of a script line overwrite it; a name checked
// on its own keeps it.
GameFinding Finding(K kind, std::string message) {
    return {0, kind, std::move(message)};
}

// The bytes the game keeps of a name, and the ones above 127 it deletes (each once).
std::string Sendable(std::string_view sent, std::string& deleted) {
    std::string sendable;
    for (char c : sent) {
        // The cast is needed where char is signed: a byte such as 0xE9 would otherwise be
        // negative, compare below 0x80 and be kept.
        if (static_cast<unsigned char>(c) < 0x80) {
            sendable += c;
        } else if (deleted.find(c) == std::string::npos) {
            // For the bytes 'a', 0xE9, 'b', 0xE9 the result is "ab" and deleted holds 0xE9 once.
            deleted += c;
        }
    }
    return sendable;
}

// One name can give several of these. Must run before cleaned.Kept is moved away, as the message
// about the cut quotes it.
void AppendCleaningFindings(NameVerdict& verdict, const CleanedName& cleaned) {
    const auto add = [&verdict](K kind, std::string message) {
        verdict.Findings.push_back(Finding(kind, std::move(message)));
    };
    if (cleaned.DroppedLeadingBlanks) {
        add(K::LeadingBlanks, LeadingBlanksMessage);
    }
    if (cleaned.CutBlankRun) {
        add(K::BlankRun, BlankRunMessage);
    }
    if (cleaned.DroppedTrailingCaret) {
        add(K::TrailingCaret, TrailingCaretMessage);
    }
    if (!cleaned.BlackCodes.empty()) {
        add(K::BlackCode, "The server removes black color codes: " + cleaned.BlackCodes);
    }
    if (cleaned.Cut) {
        add(K::Cut, "The server keeps only the first " + std::to_string(NameByteLimit) +
                        " bytes: " + Quoted(cleaned.Kept));
    }
}

// Looks at the name left after cleaning, so a '%' that the server cuts off gives no finding.
void AppendPercentFinding(NameVerdict& verdict, Engine engine) {
    const EngineProfile& profile = ProfileOf(engine);
    if (verdict.ServerName.find('%') == std::string::npos) {
        return;
    }
    if (profile.PercentCrashesLoading) {
        // This message covers voice chat too, so a name gets one '%' finding at most.
        verdict.Findings.push_back(Finding(K::Percent, PercentLoadingMessage));
    } else if (profile.PercentCrashesVoiceChat) {
        verdict.Findings.push_back(Finding(K::Percent, PercentVoiceChatMessage));
    }
}

// True for an empty text.
bool IsAscii(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Follows the order of the real steps: the game deletes bytes first, then the server cleans what
// is left, so cleaning findings and byte counts are about the shortened name. Expects a name
// without refused characters.
void AppendNameFindings(NameVerdict& verdict, std::string_view sent, Engine engine) {
    std::string deleted;
    // Nearly every name is plain ASCII, and the game sends it as it is.
    const std::string kept = IsAscii(sent) ? std::string() : Sendable(sent, deleted);
    // Only a view: kept has to stay alive while the name is cleaned. For plain ASCII kept is empty
    // and sent itself is used.
    const std::string_view sendable = deleted.empty() ? sent : std::string_view(kept);
    if (!deleted.empty()) {
        verdict.Findings.push_back(Finding(
            K::Deleted, "The game deletes every character above 127 (" + Quoted(deleted) + ")"));
    }
    CleanedName cleaned = CleanName(engine, sendable);
    AppendCleaningFindings(verdict, cleaned);
    verdict.KeptBytes = static_cast<int>(cleaned.Uncut);
    if (cleaned.Unnamed) {
        verdict.ServerName = UnnamedPlayer;
        verdict.Findings.push_back(Finding(K::Unnamed, UnnamedMessage));
        // The visible name is now the placeholder, so the tests for blanks and '%' no longer
        // apply.
        return;
    }
    verdict.ServerName = std::move(cleaned.Kept);
    if (cleaned.BlanksOnly) {
        verdict.Findings.push_back(Finding(K::BlanksOnly, BlanksOnlyMessage));
    }
    AppendPercentFinding(verdict, engine);
}

std::string Sentence(std::string text) {
    // The plain range test touches ASCII letters only, whatever the locale, and leaves an empty
    // text alone.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

GameFinding ShortWaitFinding(int position) {
    return {position, K::ShortWait, ShortWaitMessage};
}

// One set name command as the game runs it, with the waits that follow it.
struct Frame {
    // Counted from 1: the animation line, or the line of the file when a script text is read.
    int Position = 0;
    // Two steps make one frame of the engine.
    long Steps = 0;
    // Set by any single wait below 2, even when the waits of the frame add up to more.
    bool ShortWaitFound = false;
    bool LooksAsBefore = false; // the other players see the same name as in the frame before
};

// The frames in order, with only what the verdict needs of each; the names are compared as
// they come, and only the last one, which the player keeps, is held.
class FrameList {
  public:
    void Reserve(size_t count) { frames_.reserve(count); }
    // sent is the name as the script sets it, seen the name after deletion and cleaning. Two
    // different sent names can look the same, which is why the comparison uses seen.
    void Add(int position, std::string_view sent, std::string seen, long steps, bool shortWait) {
        // Must come before lastSeen_ is replaced. The test for empty keeps a first frame from
        // matching the initial empty lastSeen_.
        const bool same = !frames_.empty() && seen == lastSeen_;
        frames_.push_back({position, steps, shortWait, same});
        lastSent_.assign(sent);
        lastSeen_ = std::move(seen);
    }
    // Writable so that waits read after a name can still be added to the last frame.
    std::vector<Frame>& Items() { return frames_; }
    const std::vector<Frame>& Items() const { return frames_; }
    const std::string& LastSent() const { return lastSent_; }

  private:
    std::vector<Frame> frames_;
    std::string lastSent_;
    std::string lastSeen_;
};

// A step lasts half a frame, so counting in half milliseconds keeps odd products whole: 3 steps at
// 11 ms are 33 halves, or 16.5 ms.
long HalfMilliseconds(long steps, int frameMilliseconds) {
    return steps * frameMilliseconds;
}

// Cut downwards, so that a frame under the snapshot never reads as long as one.
std::string WholeMilliseconds(long halfMilliseconds) {
    // 99 halves are 49.5 ms and read as 49, not 50.
    return std::to_string(halfMilliseconds / 2);
}

// The last frame is the name left when the script ends: every player sees it.
void AddUnseenFindings(const std::vector<Frame>& frames, int frameMilliseconds,
                       std::vector<GameFinding>& findings) {
    // Written as i + 1 < size() so that an empty list ends at once; size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& frame = frames[i];
        const long half = HalfMilliseconds(frame.Steps, frameMilliseconds);
        // A frame with a short wait already has a finding of its own. The snapshot is doubled to
        // match the half milliseconds, and a frame exactly as long as one passes. The message
        // spells out 50 ms, so it must change along with SnapshotMilliseconds.
        if (!frame.ShortWaitFound && half < 2 * SnapshotMilliseconds) {
            findings.push_back({frame.Position, K::Unseen,
                                "This frame lasts about " + WholeMilliseconds(half) +
                                    " ms: other players get at most one name change per "
                                    "snapshot (every 50 ms) and may never see it"});
        }
    }
}

void AddLooksTheSameFindings(const std::vector<Frame>& frames, std::vector<GameFinding>& findings) {
    for (size_t first = 0; first < frames.size();) {
        size_t last = first;
        while (last + 1 < frames.size() && frames[last + 1].LooksAsBefore) {
            ++last;
        }
        if (last > first) {
            findings.push_back({frames[first].Position, K::LooksTheSame,
                                "lines " + std::to_string(frames[first].Position) + "\x96" +
                                    std::to_string(frames[last].Position) +
                                    " look the same in the game"});
        }
        // Frames already in a run are skipped, so runs never overlap.
        first = last + 1;
    }
}

// When each rename reaches the server, in half milliseconds from the start.
std::vector<long> RenameTimes(const std::vector<Frame>& frames, int frameMilliseconds) {
    // A frame that looks as before adds its time but no rename. Three frames of 4 steps at 10 ms
    // start at 0, 40 and 80; if the second looks like the first, the result is 0 and 80.
    std::vector<long> times;
    long at = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The first frame always counts, as it sets the first name.
        if (i == 0 || !frames[i].LooksAsBefore) {
            times.push_back(at);
        }
        at += HalfMilliseconds(frames[i].Steps, frameMilliseconds);
    }
    return times;
}

// The most renames that start within any one player's map load.
size_t MostRenamesWithinALoad(const std::vector<long>& times) {
    // In half milliseconds, like the times.
    constexpr long window = 2L * 1000 * LoadingSeconds;
    size_t most = 0;
    // A window slides over the times, which must be in ascending order. Both ends only move
    // forward, so the work grows with the number of renames and not with its square.
    for (size_t first = 0, last = 0; last < times.size(); ++last) {
        // Renames exactly one window apart do not count together. first cannot pass last, since
        // the difference is then 0.
        while (times[last] - times[first] >= window) {
            ++first;
        }
        most = std::max(most, last - first + 1);
    }
    return most;
}

// Comparing neighbours is enough, because the times ascend. Fewer than two renames give false.
bool RenamesCloserThanTheFloodHold(const std::vector<long>& times) {
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] < 2L * FloodMilliseconds) {
            return true;
        }
    }
    return false;
}

std::string HeadlineText(const ScriptVerdict& verdict) {
    // Rounds to the nearest second: 0.4 becomes 0 and reads "less than 1 s", 0.5 becomes 1. An
    // endless script ignores the figure.
    const long seconds = static_cast<long>(verdict.Seconds + 0.5);
    const std::string duration = verdict.Endless ? "forever"
                                 : seconds == 0  ? "less than 1 s"
                                                 : "about " + std::to_string(seconds) + " s";
    return "While it runs (" + duration + "), your keys and console commands wait.";
}

// Notes describe the script as a whole, so they carry position 0. Without a frame there is no name
// to speak of, and no notes. Seconds and Endless must be final, as the headline uses them.
void AddNotes(ScriptVerdict& verdict, const FrameList& list, const std::vector<long>& renames) {
    if (list.Items().empty()) {
        return;
    }
    auto& notes = verdict.Notes;
    notes.push_back({0, K::Headline, HeadlineText(verdict)});
    notes.push_back({0, K::Broadcast,
                     "Each change of the name shows \"X renamed to Y\" to every player: this "
                     "script sends " +
                         std::to_string(renames.size()) + " of these lines"});
    // The note spells out 800 ms, so it must change along with FloodMilliseconds.
    if (RenamesCloserThanTheFloodHold(renames)) {
        notes.push_back({0, K::ChatDropped,
                         "On a server with flood protection (the default), your say, vsay, "
                         "callvote and kill are dropped while the name changes less than 800 ms "
                         "apart, and for 800 ms after the last change"});
    }
    notes.push_back({0, K::KeptName,
                     "The name you keep is the last frame's, " + Quoted(list.LastSent()) +
                         ": the game also writes it to your config on every frame"});
    notes.push_back({0, K::Intermission, IntermissionMessage});
}

std::string TooLargeText(const ScriptVerdict& verdict, const EngineProfile& profile) {
    const std::string game =
        profile.Id == Engine::IoRtcw ? std::string("iortcw") : std::string("the retail game");
    return "The script has " + std::to_string(verdict.ScriptBytes) + " bytes: " + game +
           " does not run a script over " + std::to_string(profile.ScriptLimit) + " bytes";
}

// Reads RunsInEngine, which Conclude sets first. What it adds has position 0 and is appended after
// the sort, so it stays last.
void AddScriptFindings(ScriptVerdict& verdict, const std::vector<long>& renames) {
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    if (!verdict.RunsInEngine) {
        verdict.Findings.push_back({0, K::ScriptTooLarge, TooLargeText(verdict, profile)});
        verdict.Findings.push_back({0, K::InputOverflow, InputOverflowMessage});
    }
    const size_t most = MostRenamesWithinALoad(renames);
    // Exactly RenamesWithinALoad renames are still accepted; the finding starts at one more.
    if (profile.DropsLoadingPlayers && most > static_cast<size_t>(RenamesWithinALoad)) {
        verdict.Findings.push_back(
            {0, K::LoadingKick,
             "A player who is loading the map is sent every change and is dropped at 256 "
             "(\"Server command overflow\"): this script changes the name " +
                 std::to_string(most) + " times within " + std::to_string(LoadingSeconds) +
                 " s, more than " + std::to_string(RenamesWithinALoad)});
    }
}

// Line findings in order of their lines, the whole script's last: the findings are runs
// already in that order, ending at the given sizes, and merging them keeps each line's in
// the order they were found.
void SortByPosition(std::vector<GameFinding>& findings, std::array<size_t, 2> runEnds) {
    const auto before = [](const GameFinding& a, const GameFinding& b) {
        // Position 0 sorts as the largest number, behind all the lines.
        const auto key = [](int p) { return p == 0 ? INT_MAX : p; };
        return key(a.Position) < key(b.Position);
    };
    const auto at = [&findings](size_t n) { return findings.begin() + static_cast<long>(n); };
    // inplace_merge is stable, so on the same line the earlier run comes first. Runs with
    // positions 1 3, 1 2 and 2 merge to 1 1 2 2 3, with the line's own findings ahead of those on
    // timing and equal looks.
    std::inplace_merge(findings.begin(), at(runEnds[0]), at(runEnds[1]), before);
    std::inplace_merge(findings.begin(), at(runEnds[1]), findings.end(), before);
}

// The order matters: the limits and seconds are set before the findings and notes that read them,
// and the sort comes before the findings on the whole script.
void Conclude(ScriptVerdict& verdict, const FrameList& list) {
    const std::vector<Frame>& frames = list.Items();
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    verdict.RunsInRetail = verdict.ScriptBytes <= RetailScriptLimit;
    verdict.RunsInOpenSource = verdict.ScriptBytes <= OpenSourceScriptLimit;
    verdict.RunsInEngine = verdict.ScriptBytes <= profile.ScriptLimit;
    verdict.Seconds = WaitSeconds(verdict.WaitSteps, profile.FrameMilliseconds);
    const std::vector<long> renames = RenameTimes(frames, profile.FrameMilliseconds);
    verdict.Renames = static_cast<int>(renames.size());
    // The sizes before and after the unseen findings mark where each sorted run ends, for
    // SortByPosition.
    const size_t lineFindings = verdict.Findings.size();
    AddUnseenFindings(frames, profile.FrameMilliseconds, verdict.Findings);
    const size_t unseenFindings = verdict.Findings.size();
    AddLooksTheSameFindings(frames, verdict.Findings);
    SortByPosition(verdict.Findings, {lineFindings, unseenFindings});
    AddScriptFindings(verdict, renames);
    AddNotes(verdict, list, renames);
}

// CheckName of text, whose QuotedName is sent.
NameVerdict CheckQuotedName(std::string_view text, std::string_view sent, Engine engine) {
    NameVerdict verdict = CheckSentName(sent, engine);
    if (LeavesOutOfName(text)) {
        // Put first, because leaving characters out happens before all that the other findings
        // describe.
        verdict.Findings.insert(verdict.Findings.begin(), Finding(K::LeftOut, LeftOutMessage));
    }
    return verdict;
}

// What the check of one line finds out besides its findings.
struct LineOutcome {
    NameVerdict Name;
    // Can point into Quoted, so an outcome must stay where it is once this is set: a copy or move
    // could leave the view on the old string.
    std::string_view Sent; // the text itself, or Quoted
    std::string Quoted;    // the name as sent, when it differs from the text
    std::string Wait;      // the wait value as generated
    long Steps = 0;
};

// What a line adds to the generated script: its set name and wait lines, each after a line end.
size_t GeneratedBytes(const LineOutcome& line) {
    // These fixed parts are 20 bytes, so the name "Ann" with the wait "10" adds 25.
    constexpr std::string_view around = "\r\nset name \"\"\r\nwait ";
    return around.size() + line.Sent.size() + line.Wait.size();
}

// Appends the findings of one line to findings.
void AddLineFindings(std::string_view text, std::string_view time, int position, Engine engine,
                     LineOutcome& outcome, std::vector<GameFinding>& findings) {
    // Avoids a copy for a text that needs no change.
    if (IsQuotedAsItStands(text)) {
        outcome.Sent = text;
    } else {
        outcome.Quoted = QuotedName(text);
        outcome.Sent = outcome.Quoted;
    }
    outcome.Name = CheckQuotedName(text, outcome.Sent, engine);
    // The name check knows no lines, so the position is filled in here as each finding moves to
    // the shared list.
    for (GameFinding& finding : outcome.Name.Findings) {
        finding.Position = position;
        findings.push_back(std::move(finding));
    }
    // The moved findings are only shells now. ServerName stays, as CheckLines takes it afterwards.
    outcome.Name.Findings.clear();
    // The generator cuts what would not fit the game's command line.
    if (const auto kept = NameCut(text)) {
        findings.push_back({position, K::LongLine, Sentence(NameCutText(*kept))});
    }
    if (const auto cut = WaitCut(time)) {
        findings.push_back({position, K::LongLine, Sentence(WaitCutText(*cut))});
    }
    outcome.Wait = WaitValue(time, nullptr);
    outcome.Steps = StepsOfWait(outcome.Wait);
    // This is the generated wait, not the time as typed, so the finding fits what the script will
    // hold.
    if (outcome.Steps < 2) {
        findings.push_back(ShortWaitFinding(position));
    }
}

// The verdict on the lines that forEach hands to its visitor, as text and time, in order.
template <class ForEachLine> ScriptVerdict CheckLines(Engine engine, ForEachLine forEach) {
    ScriptVerdict verdict;
    verdict.CheckedFor = engine;
    FrameList frames;
    // Starts from the size of a script without lines, then adds each line's share, so the size is
    // known without building the text.
    size_t bytes = GameScriptSize(AnimationScript{});
    int position = 0;
    // Nothing kept after a visit points into text or time, so the caller may reuse its buffers for
    // the next line.
    forEach([&](std::string_view text, std::string_view time) {
        LineOutcome line;
        // Positions start at 1, and the last one is also the number of frames.
        AddLineFindings(text, time, ++position, engine, line, verdict.Findings);
        bytes += GeneratedBytes(line);
        verdict.WaitSteps += line.Steps;
        frames.Add(position, line.Sent, std::move(line.Name.ServerName), line.Steps,
                   line.Steps < 2);
    });
    verdict.Frames = position;
    // The last line ends with a line end of its own; GeneratedBytes counts only those in front.
    verdict.ScriptBytes = bytes + std::string_view(LineEnd).size();
    Conclude(verdict, frames);
    return verdict;
}

// The commands of one file line as the game's console splits them: at a ';' outside double
// quotes, the quotes counted afresh for each command.
std::vector<std::string_view> ConsoleCommands(std::string_view line) {
    std::vector<std::string_view> commands;
    size_t start = 0;
    bool quoted = false;
    // Runs one past the end, so the last command is added as well. An empty line gives one empty
    // command.
    for (size_t i = 0; i <= line.size(); ++i) {
        // The line set name "a;b";wait 5 splits in two, since the first ';' is inside quotes. An
        // unclosed quote keeps the rest of the line in one command.
        if (i < line.size() && (line[i] != ';' || quoted)) {
            quoted = line[i] == '"' ? !quoted : quoted;
            continue;
        }
        commands.push_back(line.substr(start, i - start));
        start = i + 1;
        // Without this a command's quotes would carry over to the next.
        quoted = false;
    }
    return commands;
}

// C's atoi, as the game reads a wait's count.
long WholeNumberPrefix(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    long value = 0;
    // Stops after the digit that brings the value to a million or more, so it cannot overflow:
    // "12345678" gives 1234567. "12ab" gives 12, and a text without leading digits gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The count of a wait command: one step without exactly one argument.
long WaitCount(std::string_view command) {
    // Only for a command that IsWaitCommand accepts: with fewer than 4 characters substr would
    // throw.
    std::string rest(TrimBlanks(command.substr(4)));
    // Quotes go before the second trim, since they may enclose blanks: wait " 5 " gives 5.
    std::erase(rest, '"');
    rest = std::string(TrimBlanks(rest));
    // A blank left inside means more than one argument, so both "wait" and "wait 5 6" give 1.
    if (rest.empty() || rest.find(' ') != std::string::npos) {
        return 1;
    }
    return WholeNumberPrefix(rest);
}

// The character after the word is tested, so "waiter" is not taken for a wait.
bool IsWaitCommand(std::string_view command) {
    return StartsWithIgnoringCase(command, "wait") &&
           (command.size() == 4 || command[4] == ' ' || command[4] == '"');
}

// Reading a game script text command by command, as the console runs it.
class TextCheck {
  public:
    TextCheck(ScriptVerdict& verdict, Engine engine) : verdict_(verdict), engine_(engine) {}

    void Line(std::string_view line, int position) {
        // A comment is not split at ';' and runs nothing, but its length still counts.
        if (TrimBlanks(line).starts_with("//")) {
            LongCommand(line, position);
            return;
        }
        for (std::string_view command : ConsoleCommands(line)) {
            Command(TrimLeadingBlanks(command), position);
            // Measured with its leading blanks, which Command does not get.
            LongCommand(command, position);
        }
    }

    const FrameList& Frames() const { return frames_; }

  private:
    void LongCommand(std::string_view command, int position) {
        // A command of exactly the limit passes.
        if (command.size() > CommandLineLimit) {
            verdict_.Findings.push_back(
                {position, K::LongLine,
                 "The game cuts a command after " + std::to_string(CommandLineLimit) +
                     " bytes and runs the rest as another command; this one has " +
                     std::to_string(command.size())});
        }
    }

    void Command(std::string_view command, int position) {
        // 9 is the length of "set name" and the character after it. A command with nothing behind
        // that is ignored.
        if (StartsWithIgnoringCase(command, "set name") && command.size() > 9) {
            Name(WithoutQuotes(command.substr(9)), position);
        } else if (IsWaitCommand(command)) {
            Wait(WaitCount(command), position);
        }
    }

    void Name(std::string sent, int position) {
        // Frames counts each name in the text, also those after a wait that never ends.
        ++verdict_.Frames;
        NameVerdict name = CheckSentName(sent, engine_);
        for (GameFinding& finding : name.Findings) {
            finding.Position = position;
            verdict_.Findings.push_back(std::move(finding));
        }
        // Once a wait never ends, later names are never set: they get findings but no part in
        // times, renames or the kept name.
        if (!verdict_.Endless) {
            // Starts with no steps; Wait adds them as the following commands are read.
            frames_.Add(position, std::move(sent), std::move(name.ServerName), 0, false);
        }
    }

    void Wait(long count, int position) {
        if (count < 0 && ProfileOf(engine_).NegativeWaitStalls) {
            verdict_.Findings.push_back({position, K::NegativeWait, NegativeWaitMessage});
            // From here on neither steps nor frames are added, so the totals describe the part
            // that runs.
            verdict_.Endless = true;
            return;
        }
        // iortcw waits one step instead.
        const long steps = count < 0 ? 1 : count;
        if (steps < 2) {
            verdict_.Findings.push_back(ShortWaitFinding(position));
        }
        if (verdict_.Endless) {
            return;
        }
        verdict_.WaitSteps += steps;
        // A wait before the first name counts in the script's total but belongs to no frame.
        if (!frames_.Items().empty()) {
            frames_.Items().back().Steps += steps;
            // "wait 1" and "wait 5" after one name give 6 steps with the mark set, so the frame
            // gets a short wait finding and no unseen one.
            frames_.Items().back().ShortWaitFound |= steps < 2;
        }
    }

    // Only referred to, so the verdict must outlive the check.
    ScriptVerdict& verdict_;
    Engine engine_;
    FrameList frames_;
};

} // namespace

// Takes the name exactly as the script sets it. The findings keep position 0 for the caller to
// fill in.
NameVerdict CheckSentName(std::string_view sent, Engine engine) {
    NameVerdict verdict;
    verdict.ByteCount = static_cast<int>(sent.size());
    for (char c : RefusedCharacters) {
        if (sent.find(c) != std::string_view::npos) {
            verdict.Findings.push_back(Finding(K::Refused, RefusedMessage(c)));
        }
    }
    // Only refusals can be in the list so far, so one of them decides.
    if (!verdict.Findings.empty()) {
        // The game never cleans a refused name: what was typed is all there is to count.
        verdict.ServerName = UnnamedPlayer;
        verdict.KeptBytes = verdict.ByteCount;
        return verdict;
    }
    AppendNameFindings(verdict, sent, engine);
    return verdict;
}

// Takes the text as typed, so unlike CheckSentName it can also report what quoting leaves out.
NameVerdict CheckName(std::string_view text, Engine engine) {
    return CheckQuotedName(text, QuotedName(text), engine);
}

std::string NameSizeText(int byteCount) {
    return std::to_string(byteCount) + "/" + std::to_string(NameByteLimit) + " bytes";
}

// Finds only what one line shows by itself. Frames that are unseen or look alike depend on the
// rest of the script, so they come from the whole check.
std::vector<GameFinding> CheckLine(const ScriptLine& line, int position, Engine engine) {
    LineOutcome outcome;
    std::vector<GameFinding> findings;
    AddLineFindings(line.Text, line.Time, position, engine, outcome, findings);
    return findings;
}

ScriptVerdict CheckScript(const AnimationScript& script, Engine engine) {
    return CheckLines(engine, [&script](const auto& visit) {
        for (const ScriptLine& line : script.Lines()) {
            visit(line.Text, line.Time);
        }
    });
}

// For lines that are not held in an AnimationScript: forEach has to call the visitor once for each
// line, in order.
ScriptVerdict CheckLineRecords(const std::function<void(const RecordVisitor&)>& forEach,
                               Engine engine) {
    return CheckLines(engine, [&forEach](const auto& visit) { forEach(visit); });
}

Result<ScriptVerdict> CheckAnimationFile(std::string_view content, Engine engine) {
    // Set inside the callback, which CheckLines calls before it returns.
    Status read;
    ScriptVerdict verdict =
        CheckLines(engine, [&](const auto& visit) { read = VisitAnimationFile(content, visit); });
    if (!read) {
        // A failed read drops the verdict, which would rest on incomplete content.
        return read.error();
    }
    return verdict;
}

ScriptVerdict CheckGameScriptText(std::string_view text, Engine engine) {
    ScriptVerdict verdict;
    verdict.CheckedFor = engine;
    verdict.ScriptBytes = text.size();
    TextCheck check(verdict, engine);
    LineReader reader(text);
    std::string_view line;
    // Counts every line of the file, also comments and waits, so findings point to file lines and
    // not to frames.
    for (int position = 1; reader.Next(line); ++position) {
        check.Line(line, position);
    }
    Conclude(verdict, check.Frames());
    return verdict;
}

// Steps are half frames in milliseconds, hence 2000: 200 steps at 10 ms are 1 second.
double WaitSeconds(long waitSteps, int frameMilliseconds) {
    return static_cast<double>(waitSteps) * frameMilliseconds / 2000.0;
}

// Half milliseconds divided by 20 are hundredths of a second, and the 10 added first rounds to the
// nearest: 151 steps at 10 ms are 1510 halves, 1520 / 20 is 76, shown as 0.76.
std::string SummaryText(const ScriptVerdict& verdict) {
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    const auto count = [](long n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Counted in whole hundredths, so that the text never depends on binary rounding.
    const long hundredths = (verdict.WaitSteps * profile.FrameMilliseconds + 10) / 20;
    char seconds[32];
    // The padding keeps 105 hundredths as 1.05 and not 1.5.
    std::snprintf(seconds, sizeof seconds, "%ld.%02ld", hundredths / 100, hundredths % 100);
    char rate[16];
    std::snprintf(rate, sizeof rate, "%.1f", 1000.0 / profile.FrameMilliseconds);
    return std::to_string(verdict.ScriptBytes) + "/" + std::to_string(profile.ScriptLimit) +
           " bytes, " + count(verdict.Frames, "frame", "frames") + ", " +
           count(verdict.WaitSteps, "wait step", "wait steps") + ", " + seconds + " seconds at " +
           rate + " frames per second";
}

} // namespace cmq
