#include "game_check.h"

#include "animation_file.h"
#include "blanks.h"
#include "console_text.h"
#include "file_io.h"
#include "game_script.h"
#include "palette.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <unordered_map>

namespace cmq {
namespace {

using K = GameFindingKind;

// Each one present gives its own finding, in this order: a name with both ';' and '"' gets two,
// the ';' first.
constexpr std::array<char, 3> RefusedCharacters{';', '\\', '"'};

constexpr std::string_view LeftOutMessage =
    "The game script leaves out the double quotes and line breaks in the Text";
constexpr std::string_view LeadingBlanksMessage =
    "The server drops the blanks at the start of the name";
constexpr std::string_view BlankRunMessage = "The server cuts every run of blanks to 3";
constexpr std::string_view TrailingCaretMessage = "The server drops the '^' at the end of the name";
constexpr std::string_view UnnamedMessage =
    "The name has no visible character: the player shows as \"UnnamedPlayer\"";
constexpr std::string_view BlanksOnlyMessage = "The name shows as blanks only";
constexpr std::string_view PercentMessage =
    "Other players see '.' in place of each '%': the server reads every name with its '%' "
    "turned into '.'";
constexpr std::string_view ShortWaitMessage =
    "A wait below 2 can keep this frame from reaching the other players";
constexpr std::string_view NegativeWaitMessage =
    "A negative wait never ends in the retail game: no later command runs";
constexpr std::string_view InputOverflowMessage =
    "Keys and console commands pressed while it runs queue up behind it and can overflow the "
    "game's command buffer: a chain of files then stops part way";
constexpr std::string_view IntermissionMessage =
    "RtcwPro and RtcwPub servers refuse name changes during intermission";

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string RefusedMessage(char c) {
    return std::string("The game refuses a name holding '") + c +
           "': the player shows as \"UnnamedPlayer\"";
}

GameFinding Finding(K kind, FindingText message) {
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

void AppendCleaningFindings(NameVerdict& verdict, const CleanedName& cleaned) {
    const auto add = [&verdict](K kind, FindingText message) {
        verdict.Findings.push_back(Finding(kind, std::move(message)));
    };
    if (cleaned.DroppedLeadingBlanks) {
        add(K::LeadingBlanks, FindingText::Fixed(LeadingBlanksMessage));
    }
    if (cleaned.CutBlankRun) {
        add(K::BlankRun, FindingText::Fixed(BlankRunMessage));
    }
    if (cleaned.DroppedTrailingCaret) {
        add(K::TrailingCaret, FindingText::Fixed(TrailingCaretMessage));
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
        verdict.Findings.push_back(Finding(K::Percent, FindingText::Fixed(PercentMessage)));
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
        verdict.Findings.push_back(Finding(K::Unnamed, FindingText::Fixed(UnnamedMessage)));
        return;
    }
    if (percentRead) {
        ReadPercentAsDot(verdict, cleaned);
    }
    verdict.ServerName.swap(cleaned.Kept);
    if (cleaned.BlanksOnly) {
        verdict.Findings.push_back(Finding(K::BlanksOnly, FindingText::Fixed(BlanksOnlyMessage)));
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

// A hash of a short text: a word at a time, each mixed in by a multiply. The last word overlaps
// the one before rather than being put together byte by byte, which the processor would have
// to wait for.
std::uint64_t ShortTextHash(std::string_view s) {
    constexpr std::uint64_t mix = 0xff51afd7ed558ccdu;
    std::uint64_t hash = s.size() * 0x9e3779b97f4a7c15u;
    const auto add = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * mix;
        hash ^= hash >> 32;
    };
    std::uint64_t word = 0;
    if (s.size() < sizeof word) {
        for (size_t i = 0; i < s.size(); ++i) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
        }
        add(word);
    } else {
        for (size_t at = 0; at + sizeof word < s.size(); at += sizeof word) {
            std::memcpy(&word, s.data() + at, sizeof word);
            add(word);
        }
        std::memcpy(&word, s.data() + s.size() - sizeof word, sizeof word);
        add(word);
    }
    return hash ^ (hash >> 29);
}

// Verdicts kept by what they are of: effects send the same few names again and again, and each
// is found once. Past a few thousand a script hardly repeats itself, and the rest are found as
// they come, into one slot that the next of them overwrites. Looked up once a line, so the
// table is open, a power of two in size and holds each key's hash beside it.
template <class Verdict> class VerdictMemo {
  public:
    struct Found {
        const Verdict& Of;
        bool Lasting; // kept until the check ends, not overwritten by the next
    };

    template <class Find> Found Of(std::string_view key, const Find& find) {
        const std::uint64_t hash = ShortTextHash(key);
        size_t at = hash & (slots_.size() - 1);
        for (; slots_[at].Held != nullptr; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.Hash == hash && slot.Held->Key == key) {
                return {slot.Held->Of, true};
            }
        }
        constexpr size_t most = 4096;
        if (entries_.size() >= most) {
            find(key, last_);
            return {last_, false};
        }
        Entry& entry = entries_.emplace_back(std::string(key));
        slots_[at] = {hash, &entry};
        if (2 * entries_.size() > slots_.size()) {
            Grow();
        }
        find(key, entry.Of);
        return {entry.Of, true};
    }

  private:
    struct Entry {
        explicit Entry(std::string key) : Key(std::move(key)) {}
        std::string Key;
        Verdict Of;
    };
    struct Slot {
        std::uint64_t Hash = 0;
        const Entry* Held = nullptr;
    };

    void Grow() {
        std::vector<Slot> slots(2 * slots_.size());
        for (const Slot& slot : slots_) {
            if (slot.Held != nullptr) {
                size_t at = slot.Hash & (slots.size() - 1);
                while (slots[at].Held != nullptr) {
                    at = (at + 1) & (slots.size() - 1);
                }
                slots[at] = slot;
            }
        }
        slots_.swap(slots);
    }

    std::vector<Slot> slots_ = std::vector<Slot>(16);
    std::deque<Entry> entries_; // which never moves what it holds
    Verdict last_;
};

// The verdicts on the names a game script text sends, by the name as sent.
class NameVerdicts {
  public:
    explicit NameVerdicts(Engine engine) : engine_(engine) {}

    VerdictMemo<NameVerdict>::Found Of(std::string_view sent) {
        return memo_.Of(sent, [this](std::string_view name, NameVerdict& verdict) {
            CheckSentNameInto(name, engine_, verdict, cleaned_);
        });
    }

  private:
    Engine engine_;
    VerdictMemo<NameVerdict> memo_;
    CleanedName cleaned_;
};

// Appends the findings of a name, at the line's position.
void AddNameFindings(const std::vector<GameFinding>& found, int position,
                     std::vector<GameFinding>& findings) {
    for (const GameFinding& finding : found) {
        findings.push_back({position, finding.Kind, finding.Message});
    }
}

std::string Sentence(std::string text) {
    // The plain range test touches ASCII letters only, whatever the locale, and leaves an empty
    // text alone.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// What a line's Text comes to in the game, the same on every line that holds it.
struct TextVerdict {
    NameVerdict Name;                  // of the name as the generator sends it
    std::vector<GameFinding> Findings; // of the Text, in the order a line lists them; Position 0
    size_t SentBytes = 0;              // between the quotes of its set name command
};

void CheckTextInto(std::string_view text, Engine engine, TextVerdict& verdict, CleanedName& cleaned,
                   std::string& quoted) {
    std::string_view sent = text;
    if (!IsQuotedAsItStands(text)) {
        quoted = QuotedName(text);
        sent = quoted;
    }
    verdict.SentBytes = sent.size();
    verdict.Findings.clear();
    if (LeavesOutOfName(text)) {
        verdict.Findings.push_back(Finding(K::LeftOut, FindingText::Fixed(LeftOutMessage)));
    }
    CheckSentNameInto(sent, engine, verdict.Name, cleaned);
    AddNameFindings(verdict.Name.Findings, 0, verdict.Findings);
    // The generator cuts what the set command would not keep.
    if (const auto kept = NameCut(text)) {
        verdict.Findings.push_back(Finding(K::CutToKeep, Sentence(NameCutText(*kept))));
    }
}

class TextVerdicts {
  public:
    explicit TextVerdicts(Engine engine) : engine_(engine) {}

    VerdictMemo<TextVerdict>::Found Of(std::string_view text) {
        return memo_.Of(text, [this](std::string_view t, TextVerdict& verdict) {
            CheckTextInto(t, engine_, verdict, cleaned_, quoted_);
        });
    }

  private:
    Engine engine_;
    VerdictMemo<TextVerdict> memo_;
    CleanedName cleaned_;
    std::string quoted_;
};

GameFinding ShortWaitFinding(int position) {
    return {position, K::ShortWait, FindingText::Fixed(ShortWaitMessage)};
}

// One set name command as the game runs it, with the waits that follow it.
struct Frame {
    int Position = 0;
    long Steps = 0;
    bool ShortWaitFound = false;
    long Call = 0; // the Cbuf_Execute call it runs in, counted from the script's start
};

// Com_Frame runs Cbuf_Execute twice before CL_Frame sends the userinfo, and a wait of N steps
// puts the next command N calls later: a name reaches the server only when the next one runs in
// a later frame. The script is taken to start in a frame's first call, as exec typed at the
// console or bound to a key does (the keys are read before that call).
long GameFrameOf(long call) {
    return call / 2;
}

// A step lasts half a frame, so counting in half milliseconds keeps odd products whole: 3 steps at
// 11 ms are 33 halves, or 16.5 ms.
long HalfMilliseconds(long steps, int frameMilliseconds) {
    return steps * frameMilliseconds;
}

// Words made of pieces and numbers, put together in place: a long script has thousands. Its room
// holds the longest sentence below with its numbers; it never writes past it.
class Words {
  public:
    Words& operator<<(std::string_view piece) {
        const size_t n = std::min(piece.size(), sizeof text_ - size_);
        std::memcpy(text_ + size_, piece.data(), n);
        size_ += n;
        return *this;
    }
    Words& operator<<(long number) {
        size_ = static_cast<size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, number).ptr -
                                    text_);
        return *this;
    }
    operator FindingText() const { return FindingText(std::string_view(text_, size_)); }

  private:
    char text_[160];
    size_t size_ = 0;
};

GameFinding UnseenFinding(int position, long halfMilliseconds) {
    // Cut downwards, so that a frame under the snapshot never reads as long as one.
    return {position, K::Unseen,
            Words() << "This frame lasts about " << halfMilliseconds / 2
                    << " ms: other players get at most one name change per snapshot (every 50 "
                       "ms) and may never see it"};
}

GameFinding LooksTheSameFinding(int first, int last) {
    return {first, K::LooksTheSame,
            Words() << "lines " << first << "\x96" << last << " look the same in the game"};
}

// A name held from frame to frame: pointed at while its verdict lasts, copied otherwise.
class HeldName {
  public:
    HeldName() = default;
    HeldName(const HeldName&) = delete;
    HeldName& operator=(const HeldName&) = delete;

    void Hold(const std::string& name, bool lasting) {
        if (lasting) {
            at_ = &name;
        } else {
            copy_.assign(name);
            at_ = &copy_;
        }
    }
    void Hold(const HeldName& other) { Hold(other.Name(), other.at_ != &other.copy_); }
    const std::string& Name() const { return *at_; }

  private:
    std::string copy_;
    const std::string* at_ = &copy_;
};

bool Same(const std::string& a, const std::string& b) {
    return &a == &b || a == b;
}

// When the renames reach the server, in half milliseconds from the start, counted as they come.
class RenameTimes {
  public:
    void Add(long at) {
        constexpr long load = 2L * 1000 * LoadingSeconds;
        closerThanFloodHold_ |= count_ > 0 && at - window_.back() < 2L * FloodMilliseconds;
        window_.push_back(at);
        while (at - window_.front() >= load) {
            window_.pop_front();
        }
        mostWithinALoad_ = std::max(mostWithinALoad_, window_.size());
        ++count_;
    }
    size_t Count() const { return count_; }
    bool CloserThanTheFloodHold() const { return closerThanFloodHold_; }
    // The most that start within any one player's map load.
    size_t MostWithinALoad() const { return mostWithinALoad_; }

  private:
    std::deque<long> window_; // the renames of the last map load's time
    size_t count_ = 0;
    size_t mostWithinALoad_ = 0;
    bool closerThanFloodHold_ = false;
};

// What the verdict needs of the frames, found as they come: a frame is settled when the next one
// starts or the script ends, and only the frame still being added to is held. The names are
// compared as they come, and only the last one, which the player keeps, is held.
class FrameList {
  public:
    explicit FrameList(int frameMilliseconds) : frameMilliseconds_(frameMilliseconds) {}

    void Add(int position, const std::string& received, const std::string& seen, bool lasting,
             long steps, bool shortWait) {
        const bool same = count_ > 0 && Same(seen, lastSeen_.Name());
        long call = leadingSteps_;
        if (count_ > 0) {
            call = current_.Call + current_.Steps;
            Settle(GameFrameOf(call) > GameFrameOf(current_.Call), false);
            Follow(position, same);
        }
        current_ = {position, steps, shortWait, call};
        ++count_;
        lastReceived_.Hold(received, lasting);
        lastSeen_.Hold(seen, lasting);
    }
    // Waits before the first frame move where it runs; later ones lengthen the last frame.
    void Wait(long steps, bool shortWait) {
        if (count_ == 0) {
            leadingSteps_ += steps;
            return;
        }
        current_.Steps += steps;
        current_.ShortWaitFound |= shortWait;
    }
    // The last frame's name stays and is sent.
    void Finish() {
        if (count_ > 0 && !finished_) {
            Settle(true, true);
            CloseRun();
            finished_ = true;
        }
    }
    int Count() const { return count_; }
    const std::string& LastReceived() const { return lastReceived_.Name(); }
    const RenameTimes& Renames() const { return renames_; }
    // The frames' own findings, in line order.
    std::vector<GameFinding> TakeFindings() {
        if (unseen_.empty() || sameLooks_.empty()) {
            return std::move(unseen_.empty() ? sameLooks_ : unseen_);
        }
        std::vector<GameFinding> findings;
        findings.reserve(unseen_.size() + sameLooks_.size());
        std::merge(
            std::make_move_iterator(unseen_.begin()), std::make_move_iterator(unseen_.end()),
            std::make_move_iterator(sameLooks_.begin()), std::make_move_iterator(sameLooks_.end()),
            std::back_inserter(findings),
            [](const GameFinding& a, const GameFinding& b) { return a.Position < b.Position; });
        return findings;
    }

  private:
    // The frame being added to, whose name is still lastSeen_. The last frame is the name left
    // when the script ends: every player sees it.
    void Settle(bool sent, bool last) {
        const long half = HalfMilliseconds(current_.Steps, frameMilliseconds_);
        // The frame's name reaches the server and changes the name it had: a "renamed" line.
        if (sent && (!anySent_ || !Same(lastSeen_.Name(), lastSentSeen_.Name()))) {
            lastSentSeen_.Hold(lastSeen_);
            anySent_ = true;
            renames_.Add(at_);
        }
        at_ += half;
        if (!last && !current_.ShortWaitFound && half < 2 * SnapshotMilliseconds) {
            unseen_.push_back(UnseenFinding(current_.Position, half));
        }
    }
    // The frame at position starts, and the other players see it as the one before or not.
    void Follow(int position, bool same) {
        if (!same) {
            CloseRun();
            return;
        }
        if (runFirst_ == 0) {
            runFirst_ = current_.Position;
        }
        runLast_ = position;
    }
    void CloseRun() {
        if (runFirst_ != 0) {
            sameLooks_.push_back(LooksTheSameFinding(runFirst_, runLast_));
            runFirst_ = 0;
        }
    }

    int frameMilliseconds_;
    Frame current_;
    int count_ = 0;
    long leadingSteps_ = 0;
    long at_ = 0; // when the current frame starts, in half milliseconds
    bool anySent_ = false;
    bool finished_ = false;
    int runFirst_ = 0; // of the frames that look the same, while a run of them goes on
    int runLast_ = 0;
    HeldName lastReceived_;
    HeldName lastSeen_;
    HeldName lastSentSeen_;
    RenameTimes renames_;
    std::vector<GameFinding> unseen_;
    std::vector<GameFinding> sameLooks_;
};

std::string HeadlineText(const ScriptVerdict& verdict) {
    // Rounds to the nearest second: 0.4 becomes 0 and reads "less than 1 s", 0.5 becomes 1. An
    // endless script ignores the figure.
    const long seconds = static_cast<long>(verdict.Seconds + 0.5);
    const std::string duration = verdict.Endless ? "forever"
                                 : seconds == 0  ? "less than 1 s"
                                                 : "about " + std::to_string(seconds) + " s";
    return "While it runs (" + duration + "), your keys and console commands wait.";
}

void AddNotes(ScriptVerdict& verdict, const FrameList& list) {
    if (list.Count() == 0) {
        return;
    }
    auto& notes = verdict.Notes;
    notes.push_back({0, K::Headline, HeadlineText(verdict)});
    notes.push_back({0, K::Broadcast,
                     "Each change of the name shows \"X renamed to Y\" to every player: this "
                     "script sends " +
                         std::to_string(list.Renames().Count()) + " of these lines"});
    if (list.Renames().CloserThanTheFloodHold()) {
        notes.push_back({0, K::ChatDropped,
                         "On a server with flood protection (the default), your say, vsay, "
                         "callvote and kill are dropped while the name changes less than 800 ms "
                         "apart, and for 800 ms after the last change"});
    }
    notes.push_back({0, K::KeptName,
                     "The name you keep is the last frame's, " + Quoted(list.LastReceived()) +
                         ": the game also writes it to your config on every frame"});
    notes.push_back({0, K::Intermission, FindingText::Fixed(IntermissionMessage)});
}

std::string TooLargeText(const ScriptVerdict& verdict, const EngineProfile& profile) {
    const std::string game =
        profile.Id == Engine::Retail ? std::string("the retail game") : std::string(profile.Title);
    return "The script has " + std::to_string(verdict.ScriptBytes) + " bytes: " + game +
           " does not run a script over " + std::to_string(profile.ScriptLimit) + " bytes";
}

void AddScriptFindings(ScriptVerdict& verdict, const RenameTimes& renames) {
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    if (!verdict.RunsInEngine) {
        verdict.Findings.push_back({0, K::ScriptTooLarge, TooLargeText(verdict, profile)});
        verdict.Findings.push_back({0, K::InputOverflow, FindingText::Fixed(InputOverflowMessage)});
    }
    const size_t most = renames.MostWithinALoad();
    if (profile.DropsLoadingPlayers && most > static_cast<size_t>(RenamesWithinALoad)) {
        verdict.Findings.push_back(
            {0, K::LoadingKick,
             "A player who is loading the map is sent every change and is dropped at 256 "
             "(\"Server command overflow\"): this script changes the name " +
                 std::to_string(most) + " times within " + std::to_string(LoadingSeconds) +
                 " s, more than " + std::to_string(RenamesWithinALoad)});
    }
}

// The frames' findings merged into the line findings, both in line order, a line's own first.
// From the back, so that nothing but the findings themselves needs room.
void MergeByPosition(std::vector<GameFinding>& findings, std::vector<GameFinding> frames) {
    size_t line = findings.size();
    size_t frame = frames.size();
    findings.resize(line + frame);
    for (size_t to = findings.size(); frame > 0;) {
        if (line > 0 && findings[line - 1].Position > frames[frame - 1].Position) {
            findings[--to] = std::move(findings[--line]);
        } else {
            findings[--to] = std::move(frames[--frame]);
        }
    }
}

void Conclude(ScriptVerdict& verdict, FrameList& list) {
    list.Finish();
    const EngineProfile& profile = ProfileOf(verdict.CheckedFor);
    const int frameMilliseconds = FrameMilliseconds(verdict.MaxFps);
    verdict.RunsInRetail = verdict.ScriptBytes <= RetailScriptLimit;
    verdict.RunsInOpenSource = verdict.ScriptBytes <= OpenSourceScriptLimit;
    verdict.RunsInEngine = verdict.ScriptBytes <= profile.ScriptLimit;
    verdict.Seconds = WaitSeconds(verdict.WaitSteps, frameMilliseconds);
    verdict.Renames = static_cast<int>(list.Renames().Count());
    MergeByPosition(verdict.Findings, list.TakeFindings());
    AddScriptFindings(verdict, list.Renames());
    AddNotes(verdict, list);
}

// CheckName of text, whose QuotedName is sent.
void CheckQuotedName(std::string_view text, std::string_view sent, Engine engine,
                     NameVerdict& verdict, CleanedName& cleaned) {
    CheckSentNameInto(sent, engine, verdict, cleaned);
    if (LeavesOutOfName(text)) {
        verdict.Findings.insert(verdict.Findings.begin(),
                                Finding(K::LeftOut, FindingText::Fixed(LeftOutMessage)));
    }
}

// What the check of one line finds out besides its findings.
struct LineOutcome {
    const TextVerdict* Text = nullptr;
    std::string_view Wait; // the wait value as generated
    long Steps = 0;
};

// What a line adds to the generated script: its set name and wait lines, each after a line end.
size_t GeneratedBytes(const LineOutcome& line) {
    constexpr std::string_view around = "\r\nset name \"\"\r\nwait ";
    return around.size() + line.Text->SentBytes + line.Wait.size();
}

// Appends the findings of one line to findings.
void AddLineFindings(const TextVerdict& text, std::string_view time, int position,
                     LineOutcome& outcome, std::vector<GameFinding>& findings) {
    outcome.Text = &text;
    AddNameFindings(text.Findings, position, findings);
    if (const auto cut = WaitCut(time)) {
        findings.push_back({position, K::LongLine, Sentence(WaitCutText(*cut))});
    }
    outcome.Wait = WaitValueView(time);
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
    size_t bytes = GameScriptSize(AnimationScript{});
    int position = 0;
    TextVerdicts texts(engine);
    FrameList frames(FrameMilliseconds(game.MaxFps));
    LineOutcome line;
    forEach([&](std::string_view text, std::string_view time) {
        const auto found = texts.Of(text);
        AddLineFindings(found.Of, time, ++position, line, verdict.Findings);
        bytes += GeneratedBytes(line);
        verdict.WaitSteps += line.Steps;
        const NameVerdict& name = found.Of.Name;
        frames.Add(position, name.Received, name.ServerName, found.Lasting, line.Steps,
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
    TextCheck(ScriptVerdict& verdict, Engine engine)
        : verdict_(verdict), engine_(engine), frames_(FrameMilliseconds(verdict.MaxFps)) {}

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
        // 9 is the length of "set name" and the character after it. A command with nothing behind
        // that is ignored.
        if (StartsWithIgnoringCase(command, "set name") && command.size() > 9) {
            Name(WithoutQuotes(command.substr(9)), position);
        } else if (IsWaitCommand(command)) {
            Wait(WaitCount(command), position);
        }
    }

    void Name(std::string sent, int position) {
        ++verdict_.Frames;
        const auto found = names_.Of(sent);
        const NameVerdict& name = found.Of;
        AddNameFindings(name.Findings, position, verdict_.Findings);
        if (!verdict_.Endless) {
            frames_.Add(position, name.Received, name.ServerName, found.Lasting, 0, false);
        }
    }

    void Wait(long count, int position) {
        if (count < 0 && ProfileOf(engine_).NegativeWaitStalls) {
            verdict_.Findings.push_back(
                {position, K::NegativeWait, FindingText::Fixed(NegativeWaitMessage)});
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
    TextVerdict text;
    CleanedName cleaned;
    std::string quoted;
    CheckTextInto(line.Text, engine, text, cleaned, quoted);
    LineOutcome outcome;
    std::vector<GameFinding> findings;
    AddLineFindings(text, line.Time, position, outcome, findings);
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

// Steps are half frames in milliseconds, hence 2000: 200 steps at 10 ms are 1 second.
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
