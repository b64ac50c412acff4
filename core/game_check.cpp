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
#include <unordered_map>

namespace cmq {
namespace {

using K = GameFindingKind;

constexpr std::array<char, 3> RefusedCharacters{';', '\\', '"'};

constexpr const char* LeftOutMessage =
    "The game script leaves out the double quotes and line breaks in the Text";
constexpr const char* LeadingBlanksMessage = "The server drops the blanks at the start of the name";
constexpr const char* BlankRunMessage = "The server cuts every run of blanks to 3";
constexpr const char* TrailingCaretMessage = "The server drops the '^' at the end of the name";
constexpr const char* UnnamedMessage =
    "The name has no visible character: the player shows as \"UnnamedPlayer\"";
constexpr const char* BlanksOnlyMessage = "The name shows as blanks only";
constexpr const char* PercentMessage =
    "Other players see '.' in place of each '%': the server reads every name with its '%' "
    "turned into '.'";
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

GameFinding Finding(K kind, std::string message) {
    return {0, kind, std::move(message)};
}

std::string EmptiedMessage(size_t bytes, size_t limit) {
    return "The game empties a name of " + std::to_string(limit) + " bytes or more (this one has " +
           std::to_string(bytes) +
           "): the player shows as \"UnnamedPlayer\" and keeps an empty name";
}

std::string UserinfoMessage(size_t bytes, size_t limit) {
    return "A name of " + std::to_string(bytes) +
           " bytes may not fit the userinfo: with the other user settings of a usual config "
           "(about " +
           std::to_string(UserinfoOtherSettings) + " bytes) it passes " + std::to_string(limit) +
           " bytes, and the server then drops the name and shows \"UnnamedPlayer\"";
}

// The bytes the game keeps of a name, and the ones above 127 it deletes (each once).
std::string Sendable(std::string_view sent, std::string& deleted) {
    std::string sendable;
    for (char c : sent) {
        if (static_cast<unsigned char>(c) < 0x80) {
            sendable += c;
        } else if (deleted.find(c) == std::string::npos) {
            deleted += c;
        }
    }
    return sendable;
}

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

// The server's MSG_ReadString turns each '%' into '.'; the cleaning treats both alike, so the
// name is cleaned as sent and its kept '%' shown as the dots they become.
void ReadPercentAsDot(NameVerdict& verdict, CleanedName& cleaned) {
    if (cleaned.Kept.find('%') != std::string::npos) {
        std::replace(cleaned.Kept.begin(), cleaned.Kept.end(), '%', '.');
        verdict.Findings.push_back(Finding(K::Percent, PercentMessage));
    }
}

// The bytes of a name the check looks for, as bits, so that one pass finds them all.
enum SentByte : unsigned char {
    RefusedByte = 1,   // each of RefusedCharacters has its own bit from here up
    HighByte = 1 << 3, // 0x80 and above
    PercentByte = 1 << 4,
};

constexpr std::array<unsigned char, 256> SentByteTable = [] {
    std::array<unsigned char, 256> table{};
    for (size_t i = 0; i < RefusedCharacters.size(); ++i) {
        table[static_cast<unsigned char>(RefusedCharacters[i])] |= RefusedByte << i;
    }
    for (size_t c = 0x80; c < table.size(); ++c) {
        table[c] |= HighByte;
    }
    table['%'] |= PercentByte;
    return table;
}();

unsigned SentBytesOf(std::string_view sent) {
    unsigned found = 0;
    for (char c : sent) {
        found |= SentByteTable[static_cast<unsigned char>(c)];
    }
    return found;
}

void AppendNameFindings(NameVerdict& verdict, std::string_view sent, unsigned sentBytes,
                        Engine engine, CleanedName& cleaned) {
    const EngineProfile& profile = ProfileOf(engine);
    std::string deleted;
    // Nearly every name is plain ASCII, and the game sends it as it is.
    const std::string kept = (sentBytes & HighByte) == 0 ? std::string() : Sendable(sent, deleted);
    const std::string_view sendable = deleted.empty() ? sent : std::string_view(kept);
    if (!deleted.empty()) {
        verdict.Findings.push_back(Finding(
            K::Deleted, "The game deletes every character above 127 (" + Quoted(deleted) + ")"));
    }
    if (sendable.size() + UserinfoOtherSettings > profile.UserinfoLimit) {
        verdict.Findings.push_back(
            Finding(K::UserinfoFull, UserinfoMessage(sendable.size(), profile.UserinfoLimit)));
    }
    verdict.Received.assign(sendable);
    const bool percentRead = profile.PercentReadAsDot && (sentBytes & PercentByte) != 0;
    if (percentRead) {
        std::replace(verdict.Received.begin(), verdict.Received.end(), '%', '.');
    }
    CleanNameInto(engine, sendable, cleaned);
    AppendCleaningFindings(verdict, cleaned);
    verdict.KeptBytes = static_cast<int>(cleaned.Uncut);
    if (cleaned.Unnamed) {
        verdict.ServerName = UnnamedPlayer;
        verdict.Findings.push_back(Finding(K::Unnamed, UnnamedMessage));
        return;
    }
    if (percentRead) {
        ReadPercentAsDot(verdict, cleaned);
    }
    verdict.ServerName.swap(cleaned.Kept);
    if (cleaned.BlanksOnly) {
        verdict.Findings.push_back(Finding(K::BlanksOnly, BlanksOnlyMessage));
    }
}

// verdict and cleaned are reset first; their strings keep their room.
void CheckSentNameInto(std::string_view sent, Engine engine, NameVerdict& verdict,
                       CleanedName& cleaned) {
    verdict.ServerName.clear();
    verdict.Received.clear();
    verdict.KeptBytes = 0;
    verdict.Findings.clear();
    verdict.ByteCount = static_cast<int>(sent.size());
    // Cvar_Set_f empties it before anything else looks at it.
    if (const size_t limit = ProfileOf(engine).EmptiedNameBytes;
        limit != 0 && sent.size() >= limit) {
        verdict.Findings.push_back(Finding(K::Emptied, EmptiedMessage(sent.size(), limit)));
        verdict.ServerName = UnnamedPlayer;
        return;
    }
    const unsigned sentBytes = SentBytesOf(sent);
    for (size_t i = 0; i < RefusedCharacters.size(); ++i) {
        if ((sentBytes & (RefusedByte << i)) != 0) {
            verdict.Findings.push_back(Finding(K::Refused, RefusedMessage(RefusedCharacters[i])));
        }
    }
    if (!verdict.Findings.empty()) {
        // The game never cleans a refused name: what was typed is all there is to count.
        verdict.ServerName = UnnamedPlayer;
        verdict.KeptBytes = verdict.ByteCount;
        verdict.Received.assign(sent); // the name cvar holds it all the same
        return;
    }
    AppendNameFindings(verdict, sent, sentBytes, engine, cleaned);
}

// The verdicts on the names a script sends, kept by the name as sent: effects send the same
// few names again and again, and each is checked once.
class NameVerdicts {
  public:
    explicit NameVerdicts(Engine engine) : engine_(engine) {}

    const NameVerdict& Of(std::string_view sent) {
        if (const auto known = known_.find(sent); known != known_.end()) {
            return known->second;
        }
        // Past this many a script hardly repeats its names: they are checked as they come.
        constexpr size_t most = 4096;
        NameVerdict& verdict =
            known_.size() < most ? known_.try_emplace(std::string(sent)).first->second : last_;
        CheckSentNameInto(sent, engine_, verdict, cleaned_);
        return verdict;
    }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Engine engine_;
    std::unordered_map<std::string, NameVerdict, Hash, std::equal_to<>> known_;
    NameVerdict last_;
    CleanedName cleaned_;
};

// Appends the findings of a name, at the line's position.
void AddNameFindings(const NameVerdict& name, int position, std::vector<GameFinding>& findings) {
    for (const GameFinding& finding : name.Findings) {
        findings.push_back({position, finding.Kind, finding.Message});
    }
}

std::string Sentence(std::string text) {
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
    int Position = 0;
    long Steps = 0;
    bool ShortWaitFound = false;
    bool LooksAsBefore = false; // the other players see the same name as in the frame before
    // The frame's name reaches the server and changes the name it had: a "renamed" line.
    bool Renames = false;
    long Call = 0; // the Cbuf_Execute call it runs in, counted from the script's start
};

// Com_Frame runs Cbuf_Execute twice before CL_Frame sends the userinfo, and a wait of N steps
// puts the next command N calls later: a name reaches the server only when the next one runs in
// a later frame. The script is taken to start in a frame's first call, as exec typed at the
// console or bound to a key does (the keys are read before that call).
long GameFrameOf(long call) {
    return call / 2;
}

// The frames in order, with only what the verdict needs of each; the names are compared as
// they come, and only the last one, which the player keeps, is held.
class FrameList {
  public:
    void Reserve(size_t count) { frames_.reserve(count); }
    void Add(int position, std::string_view received, std::string_view seen, long steps,
             bool shortWait) {
        const bool same = !frames_.empty() && seen == lastSeen_;
        long call = leadingSteps_;
        if (!frames_.empty()) {
            Frame& before = frames_.back();
            call = before.Call + before.Steps;
            Settle(before, GameFrameOf(call) > GameFrameOf(before.Call));
        }
        frames_.push_back({position, steps, shortWait, same, false, call});
        lastReceived_.assign(received);
        lastSeen_.assign(seen);
    }
    // Waits before the first frame move where it runs; later ones lengthen the last frame.
    void Wait(long steps, bool shortWait) {
        if (frames_.empty()) {
            leadingSteps_ += steps;
            return;
        }
        frames_.back().Steps += steps;
        frames_.back().ShortWaitFound |= shortWait;
    }
    // The last frame's name stays and is sent.
    void Finish() {
        if (!frames_.empty() && !finished_) {
            Settle(frames_.back(), true);
            finished_ = true;
        }
    }
    const std::vector<Frame>& Items() const { return frames_; }
    const std::string& LastReceived() const { return lastReceived_; }

  private:
    // The frame just before the one being added, whose name is still lastSeen_.
    void Settle(Frame& frame, bool sent) {
        if (sent && (!anySent_ || lastSeen_ != lastSentSeen_)) {
            frame.Renames = true;
            lastSentSeen_ = lastSeen_;
            anySent_ = true;
        }
    }

    std::vector<Frame> frames_;
    long leadingSteps_ = 0;
    bool anySent_ = false;
    bool finished_ = false;
    std::string lastReceived_;
    std::string lastSeen_;
    std::string lastSentSeen_;
};

long HalfMilliseconds(long steps, int frameMilliseconds) {
    return steps * frameMilliseconds;
}

// Cut downwards, so that a frame under the snapshot never reads as long as one.
std::string WholeMilliseconds(long halfMilliseconds) {
    return std::to_string(halfMilliseconds / 2);
}

// The last frame is the name left when the script ends: every player sees it.
void AddUnseenFindings(const std::vector<Frame>& frames, int frameMilliseconds,
                       std::vector<GameFinding>& findings) {
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& frame = frames[i];
        const long half = HalfMilliseconds(frame.Steps, frameMilliseconds);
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
        first = last + 1;
    }
}

// When each rename reaches the server, in half milliseconds from the start.
std::vector<long> RenameTimes(const std::vector<Frame>& frames, int frameMilliseconds) {
    std::vector<long> times;
    long at = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].Renames) {
            times.push_back(at);
        }
        at += HalfMilliseconds(frames[i].Steps, frameMilliseconds);
    }
    return times;
}

// The most renames that start within any one player's map load.
size_t MostRenamesWithinALoad(const std::vector<long>& times) {
    constexpr long window = 2L * 1000 * LoadingSeconds;
    size_t most = 0;
    for (size_t first = 0, last = 0; last < times.size(); ++last) {
        while (times[last] - times[first] >= window) {
            ++first;
        }
        most = std::max(most, last - first + 1);
    }
    return most;
}

bool RenamesCloserThanTheFloodHold(const std::vector<long>& times) {
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] < 2L * FloodMilliseconds) {
            return true;
        }
    }
    return false;
}

std::string HeadlineText(const ScriptVerdict& verdict) {
    const long seconds = static_cast<long>(verdict.Seconds + 0.5);
    const std::string duration = verdict.Endless ? "forever"
                                 : seconds == 0  ? "less than 1 s"
                                                 : "about " + std::to_string(seconds) + " s";
    return "While it runs (" + duration + "), your keys and console commands wait.";
}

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
    if (RenamesCloserThanTheFloodHold(renames)) {
        notes.push_back({0, K::ChatDropped,
                         "On a server with flood protection (the default), your say, vsay, "
                         "callvote and kill are dropped while the name changes less than 800 ms "
                         "apart, and for 800 ms after the last change"});
    }
    notes.push_back({0, K::KeptName,
                     "The name you keep is the last frame's, " + Quoted(list.LastReceived()) +
                         ": the game also writes it to your config on every frame"});
    notes.push_back({0, K::Intermission, IntermissionMessage});
}

std::string TooLargeText(const ScriptVerdict& verdict, const EngineProfile& profile) {
    const std::string game =
        profile.Id == Engine::Retail ? std::string("the retail game") : std::string(profile.Title);
    return "The script has " + std::to_string(verdict.ScriptBytes) + " bytes: " + game +
           " does not run a script over " + std::to_string(profile.ScriptLimit) + " bytes";
}

void AddScriptFindings(ScriptVerdict& verdict, const std::vector<long>& renames) {
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    if (!verdict.RunsInEngine) {
        verdict.Findings.push_back({0, K::ScriptTooLarge, TooLargeText(verdict, profile)});
        verdict.Findings.push_back({0, K::InputOverflow, InputOverflowMessage});
    }
    const size_t most = MostRenamesWithinALoad(renames);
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
        const auto key = [](int p) { return p == 0 ? INT_MAX : p; };
        return key(a.Position) < key(b.Position);
    };
    const auto at = [&findings](size_t n) { return findings.begin() + static_cast<long>(n); };
    std::inplace_merge(findings.begin(), at(runEnds[0]), at(runEnds[1]), before);
    std::inplace_merge(findings.begin(), at(runEnds[1]), findings.end(), before);
}

void Conclude(ScriptVerdict& verdict, FrameList& list) {
    list.Finish();
    const std::vector<Frame>& frames = list.Items();
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    const int frameMilliseconds = FrameMilliseconds(verdict.MaxFps);
    verdict.RunsInRetail = verdict.ScriptBytes <= RetailScriptLimit;
    verdict.RunsInOpenSource = verdict.ScriptBytes <= OpenSourceScriptLimit;
    verdict.RunsInEngine = verdict.ScriptBytes <= profile.ScriptLimit;
    verdict.Seconds = WaitSeconds(verdict.WaitSteps, frameMilliseconds);
    const std::vector<long> renames = RenameTimes(frames, frameMilliseconds);
    verdict.Renames = static_cast<int>(renames.size());
    const size_t lineFindings = verdict.Findings.size();
    AddUnseenFindings(frames, frameMilliseconds, verdict.Findings);
    const size_t unseenFindings = verdict.Findings.size();
    AddLooksTheSameFindings(frames, verdict.Findings);
    SortByPosition(verdict.Findings, {lineFindings, unseenFindings});
    AddScriptFindings(verdict, renames);
    AddNotes(verdict, list, renames);
}

// CheckName of text, whose QuotedName is sent.
void CheckQuotedName(std::string_view text, std::string_view sent, Engine engine,
                     NameVerdict& verdict, CleanedName& cleaned) {
    CheckSentNameInto(sent, engine, verdict, cleaned);
    if (LeavesOutOfName(text)) {
        verdict.Findings.insert(verdict.Findings.begin(), Finding(K::LeftOut, LeftOutMessage));
    }
}

// What the check of one line finds out besides its findings.
struct LineOutcome {
    const NameVerdict* Name = nullptr;
    std::string_view Sent; // the text itself, or Quoted
    std::string Quoted;    // the name as sent, when it differs from the text
    std::string Wait;      // the wait value as generated
    long Steps = 0;
};

// What a line adds to the generated script: its set name and wait lines, each after a line end.
size_t GeneratedBytes(const LineOutcome& line) {
    constexpr std::string_view around = "\r\nset name \"\"\r\nwait ";
    return around.size() + line.Sent.size() + line.Wait.size();
}

// Appends the findings of one line to findings.
void AddLineFindings(std::string_view text, std::string_view time, int position,
                     NameVerdicts& names, LineOutcome& outcome,
                     std::vector<GameFinding>& findings) {
    if (IsQuotedAsItStands(text)) {
        outcome.Sent = text;
    } else {
        outcome.Quoted = QuotedName(text);
        outcome.Sent = outcome.Quoted;
    }
    if (LeavesOutOfName(text)) {
        findings.push_back({position, K::LeftOut, LeftOutMessage});
    }
    outcome.Name = &names.Of(outcome.Sent);
    AddNameFindings(*outcome.Name, position, findings);
    // The generator cuts what the set command would not keep.
    if (const auto kept = NameCut(text)) {
        findings.push_back({position, K::CutToKeep, Sentence(NameCutText(*kept))});
    }
    if (const auto cut = WaitCut(time)) {
        findings.push_back({position, K::LongLine, Sentence(WaitCutText(*cut))});
    }
    outcome.Wait = WaitValue(time, nullptr);
    outcome.Steps = StepsOfWait(outcome.Wait);
    if (outcome.Steps < 2) {
        findings.push_back(ShortWaitFinding(position));
    }
}

// The verdict on the lines that forEach hands to its visitor, as text and time, in order; about
// expectedLines of them, so that the lists grow once.
template <class ForEachLine>
ScriptVerdict CheckLines(GameSetup game, size_t expectedLines, ForEachLine forEach) {
    const Engine engine = game.Id;
    ScriptVerdict verdict;
    verdict.CheckedFor = engine;
    verdict.MaxFps = game.MaxFps;
    verdict.Findings.reserve(expectedLines);
    FrameList frames;
    frames.Reserve(expectedLines);
    size_t bytes = GameScriptSize(AnimationScript{});
    int position = 0;
    NameVerdicts names(engine);
    LineOutcome line; // reused, so that its strings keep their room from line to line
    forEach([&](std::string_view text, std::string_view time) {
        AddLineFindings(text, time, ++position, names, line, verdict.Findings);
        bytes += GeneratedBytes(line);
        verdict.WaitSteps += line.Steps;
        frames.Add(position, line.Name->Received, line.Name->ServerName, line.Steps,
                   line.Steps < 2);
    });
    verdict.Frames = position;
    verdict.ScriptBytes = bytes + std::string_view(LineEnd).size();
    Conclude(verdict, frames);
    return verdict;
}

// The commands of one file line as Cbuf_Execute splits them: at a ';' outside double quotes,
// the quotes counted afresh for each command; where a "//" outside quotes holds the rest of the
// line as a comment, no ';' after it splits.
std::vector<std::string_view> ConsoleCommands(std::string_view line, bool commentHoldsSemicolons) {
    std::vector<std::string_view> commands;
    size_t start = 0;
    bool quoted = false;
    bool comment = false;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && (line[i] != ';' || quoted || comment)) {
            quoted = line[i] == '"' ? !quoted : quoted;
            comment = comment || (commentHoldsSemicolons && !quoted && line[i] == '/' &&
                                  i + 1 < line.size() && line[i + 1] == '/');
            continue;
        }
        commands.push_back(line.substr(start, i - start));
        start = i + 1;
        quoted = false;
    }
    return commands;
}

// Cmd_TokenizeString ends a command's words at a "//" outside quotes, and never keeps the
// blanks before it.
std::string_view WithoutComment(std::string_view command) {
    bool quoted = false;
    for (size_t i = 0; i + 1 < command.size(); ++i) {
        quoted = command[i] == '"' ? !quoted : quoted;
        if (!quoted && command[i] == '/' && command[i + 1] == '/') {
            return TrimBlanks(command.substr(0, i));
        }
    }
    return command;
}

// C's atoi, as the game reads a wait's count.
long WholeNumberPrefix(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The count of a wait command: one step without exactly one argument.
long WaitCount(std::string_view command) {
    std::string rest(TrimBlanks(command.substr(4)));
    std::erase(rest, '"');
    rest = std::string(TrimBlanks(rest));
    if (rest.empty() || rest.find(' ') != std::string::npos) {
        return 1;
    }
    return WholeNumberPrefix(rest);
}

bool IsWaitCommand(std::string_view command) {
    return StartsWithIgnoringCase(command, "wait") &&
           (command.size() == 4 || command[4] == ' ' || command[4] == '"');
}

// Reading a game script text command by command, as the console runs it.
class TextCheck {
  public:
    TextCheck(ScriptVerdict& verdict, Engine engine) : verdict_(verdict), engine_(engine) {}

    void Line(std::string_view line, int position) {
        for (std::string_view command :
             ConsoleCommands(line, ProfileOf(engine_).CommentHoldsSemicolons)) {
            Command(WithoutComment(TrimLeadingBlanks(command)), position);
            LongCommand(command, position);
        }
    }

    FrameList& Frames() { return frames_; }

  private:
    void LongCommand(std::string_view command, int position) {
        if (command.size() > CommandLineLimit) {
            verdict_.Findings.push_back(
                {position, K::LongLine,
                 "The game cuts a command after " + std::to_string(CommandLineLimit) +
                     " bytes, loses the byte after them and runs the rest as another command; "
                     "this one has " +
                     std::to_string(command.size())});
        }
    }

    void Command(std::string_view command, int position) {
        if (StartsWithIgnoringCase(command, "set name") && command.size() > 9) {
            Name(WithoutQuotes(command.substr(9)), position);
        } else if (IsWaitCommand(command)) {
            Wait(WaitCount(command), position);
        }
    }

    void Name(std::string sent, int position) {
        ++verdict_.Frames;
        const NameVerdict& name = names_.Of(sent);
        AddNameFindings(name, position, verdict_.Findings);
        if (!verdict_.Endless) {
            frames_.Add(position, name.Received, name.ServerName, 0, false);
        }
    }

    void Wait(long count, int position) {
        if (count < 0 && ProfileOf(engine_).NegativeWaitStalls) {
            verdict_.Findings.push_back({position, K::NegativeWait, NegativeWaitMessage});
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
        frames_.Wait(steps, steps < 2);
    }

    ScriptVerdict& verdict_;
    Engine engine_;
    FrameList frames_;
    NameVerdicts names_{engine_};
};

} // namespace

NameVerdict CheckSentName(std::string_view sent, Engine engine) {
    NameVerdict verdict;
    CleanedName cleaned;
    CheckSentNameInto(sent, engine, verdict, cleaned);
    return verdict;
}

NameVerdict CheckName(std::string_view text, Engine engine) {
    NameVerdict verdict;
    CleanedName cleaned;
    CheckQuotedName(text, QuotedName(text), engine, verdict, cleaned);
    return verdict;
}

std::string NameSizeText(int byteCount) {
    return std::to_string(byteCount) + "/" + std::to_string(NameByteLimit) + " bytes";
}

std::vector<GameFinding> CheckLine(const ScriptLine& line, int position, Engine engine) {
    LineOutcome outcome;
    NameVerdicts names(engine);
    std::vector<GameFinding> findings;
    AddLineFindings(line.Text, line.Time, position, names, outcome, findings);
    return findings;
}

ScriptVerdict CheckScript(const AnimationScript& script, GameSetup game) {
    return CheckLines(game, script.Lines().size(), [&script](const auto& visit) {
        for (const ScriptLine& line : script.Lines()) {
            visit(line.Text, line.Time);
        }
    });
}

ScriptVerdict CheckLineRecords(const std::function<void(const RecordVisitor&)>& forEach,
                               GameSetup game) {
    return CheckLines(game, 0, [&forEach](const auto& visit) { forEach(visit); });
}

namespace {

// An animation file's lines by its size, at the least a record of short lines takes, but never
// more than a script may have: room reserved and not used is never touched.
size_t ExpectedRecords(std::string_view content) {
    constexpr size_t leastRecord = 12; // "x\r\n1\r\n[none]\r\n" less a few
    return std::min(content.size() / leastRecord, static_cast<size_t>(AnimationScript::MaxLines));
}

} // namespace

Result<ScriptVerdict> CheckAnimationFile(std::string_view content, GameSetup game) {
    Status read;
    ScriptVerdict verdict = CheckLines(game, ExpectedRecords(content), [&](const auto& visit) {
        read = VisitAnimationFile(content, visit);
    });
    if (!read) {
        return read.error();
    }
    return verdict;
}

ScriptVerdict CheckGameScriptText(std::string_view text, GameSetup game) {
    ScriptVerdict verdict;
    verdict.CheckedFor = game.Id;
    verdict.MaxFps = game.MaxFps;
    verdict.ScriptBytes = text.size();
    TextCheck check(verdict, game.Id);
    LineReader reader(text);
    std::string_view line;
    for (int position = 1; reader.Next(line); ++position) {
        check.Line(line, position);
    }
    Conclude(verdict, check.Frames());
    return verdict;
}

double WaitSeconds(long waitSteps, int frameMilliseconds) {
    return static_cast<double>(waitSteps) * frameMilliseconds / 2000.0;
}

std::string SummaryText(const ScriptVerdict& verdict) {
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    const int frame = FrameMilliseconds(verdict.MaxFps);
    const auto count = [](long n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Counted in whole hundredths, so that the text never depends on binary rounding.
    const long hundredths = (verdict.WaitSteps * frame + 10) / 20;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%ld.%02ld", hundredths / 100, hundredths % 100);
    char rate[16];
    std::snprintf(rate, sizeof rate, "%.1f", 1000.0 / frame);
    return std::to_string(verdict.ScriptBytes) + "/" + std::to_string(profile.ScriptLimit) +
           " bytes, " + count(verdict.Frames, "frame", "frames") + ", " +
           count(verdict.WaitSteps, "wait step", "wait steps") + ", " + seconds + " seconds at " +
           rate + " frames per second (" + std::to_string(frame) + " ms frames)";
}

} // namespace cmq
