#include "game_script.h"

#include "animation_file.h"
#include "blanks.h"
#include "buffer_writer.h"
#include "byte_buffer.h"
#include "console_text.h"
#include "file_io.h"
#include "palette.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cmq {
namespace {

#ifndef CMQ_CONTACT
#define CMQ_CONTACT "-- contact@example.org -"
#endif

constexpr std::string_view Contact = CMQ_CONTACT;
static_assert(Contact.size() == 24, "the contact text keeps the banner line 30 characters wide");

// The bytes that would end the quoted name, the command or the file in the game's console.
constexpr auto UnsafeInName = [] {
    std::array<bool, 256> unsafe{};
    for (unsigned char c : {'"', '\r', '\n', '\0'}) {
        unsafe[c] = true;
    }
    return unsafe;
}();

bool IsUnsafeInName(char c) {
    return UnsafeInName[static_cast<unsigned char>(c)];
}

// Whether a word may hold an unsafe byte: a byte below 14 (NUL, LF and CR among them) or a
// double quote. Five operations fewer than a test for each of the four.
bool MayHoldUnsafeByte(const char* at) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = ones << 7;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t quotes = word ^ (ones * '"');
    return (((word - ones * 14) & ~word) | ((quotes - ones) & ~quotes)) & highs;
}

// Eight bytes at a time, the last eight overlapping, as nearly every name is safe whole; a
// word that may hold one is looked at byte by byte.
bool HasUnsafeByte(std::string_view text) {
    const auto any = [](const char* from, const char* to) {
        return std::any_of(from, to, IsUnsafeInName);
    };
#if defined(__SSE2__)
    // Sixteen at a time where the processor compares them at once, the last sixteen
    // overlapping: a byte below 14 or a double quote marks a block to look at byte by byte.
    if (text.size() >= 16) {
        const auto mayHold = [](const char* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i low =
                _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(13)), _mm_set1_epi8(13));
            const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
            return _mm_movemask_epi8(_mm_or_si128(low, quote)) != 0;
        };
        const char* const last16 = text.data() + text.size() - 16;
        for (const char* at = text.data(); at < last16; at += 16) {
            if (mayHold(at) && any(at, at + 16)) {
                return true;
            }
        }
        return mayHold(last16) && any(last16, last16 + 16);
    }
#endif
    if (text.size() < 8) {
        return any(text.begin(), text.end());
    }
    const char* const last = text.data() + text.size() - 8;
    for (const char* at = text.data(); at < last; at += 8) {
        if (MayHoldUnsafeByte(at) && any(at, at + 8)) {
            return true;
        }
    }
    return MayHoldUnsafeByte(last) && any(last, last + 8);
}

// How many digits the text from at on starts with, up to five: more are never a short Time.
size_t LeadingDigits(const char* at, const char* end) {
#if defined(__SSE2__)
    if (end - at >= 16) {
        const __m128i offsets =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8('0'));
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets);
        const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(digits));
        return static_cast<size_t>(std::min(std::countr_zero(others), 5));
    }
#endif
    const char* stop = at;
    while (stop != end && stop - at < 5 && *stop >= '0' && *stop <= '9') {
        ++stop;
    }
    return static_cast<size_t>(stop - at);
}

struct StringWriter {
    std::string& Out;
    void Put(std::string_view bytes) { Out.append(bytes); }
};

// Room between the quotes of set name "...": the most the retail game's set command keeps (it
// empties a longer name), and the white code that goes in front of a name starting with a
// blank. Such a line always fits the game's command line, which stays the last guard.
constexpr size_t NameRoom = SetNameLimit;
static_assert(NameRoom + std::string_view("set name \"\"").size() <= CommandLineLimit);
constexpr std::string_view WhiteCode = "^7";
constexpr size_t WaitRoom = CommandLineLimit - std::string_view("wait ").size();

template <class Writer> void WriteName(Writer& out, std::string_view text) {
    out.Put("set name \"");
    const auto first = std::find_if_not(text.begin(), text.end(), IsUnsafeInName);
    if (first == text.end()) {
        out.Put("^7 \"");
        return;
    }
    if (*first == ' ') {
        out.Put(WhiteCode);
    }
    // Copies the safe runs whole: most names have nothing to leave out.
    const char* run = &*first;
    const char* const end = text.data() + text.size();
    for (const char* c = run; c != end; ++c) {
        if (IsUnsafeInName(*c)) {
            out.Put({run, static_cast<size_t>(c - run)});
            run = c + 1;
        }
    }
    out.Put({run, static_cast<size_t>(end - run)});
    out.Put("\"");
}

// A Text this short fits between the quotes whatever it holds.
bool FitsWhole(std::string_view text) {
    return text.size() <= NameRoom - WhiteCode.size();
}

// The safe bytes that fit between the quotes. The cut never leaves a caret without the byte
// after it, which the game would read together with it as a color code.
std::string KeptName(std::string_view text) {
    std::string safe = SafeNameText(text);
    const size_t room = NameRoom - (safe.starts_with(' ') ? WhiteCode.size() : 0);
    if (safe.size() > room) {
        size_t kept = room;
        while (kept > 0 && safe[kept - 1] == '^') {
            --kept;
        }
        safe.resize(kept);
    }
    return safe;
}

template <class Writer> void WriteNameLine(Writer& out, std::string_view text) {
    if (FitsWhole(text)) {
        WriteName(out, text);
    } else {
        WriteName(out, KeptName(text));
    }
}

// "1" to "99" with a life of their own, for a wait value written as its whole number.
std::string_view WholeWaitText(long value) {
    static const auto texts = [] {
        std::array<std::string, 100> all;
        for (size_t i = 0; i < all.size(); ++i) {
            all[i] = std::to_string(i);
        }
        return all;
    }();
    return texts.at(static_cast<size_t>(value));
}

// onNoNumber(): told of a Time that is not a number.
template <class NoNumber>
std::string_view ReadWaitValue(std::string_view time, const NoNumber& onNoNumber) {
    const auto value = FloorOfNumericText(time);
    if (!value) {
        onNoNumber();
        return NoNumberWait;
    }
    if (*value <= 0) {
        return "5";
    }
    if (*value >= 100) {
        return "99";
    }
    // The game reads the same whole number from the long form.
    return time.size() > WaitRoom ? WholeWaitText(*value) : time;
}

template <class NoNumber>
std::string_view WaitValueOf(std::string_view time, const NoNumber& onNoNumber) {
    // Nearly every Time is a whole number of one or two digits: the wait as written, 0 aside.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if ((time.size() == 1 || time.size() == 2) && digit(time.front()) && digit(time.back())) {
        return time.front() == '0' && time.back() == '0' ? "5" : time;
    }
    return ReadWaitValue(time, onNoNumber);
}

std::string LineNotice(int position, std::string_view text) {
    return "line " + std::to_string(position) + ": " + std::string(text);
}

// The most bytes WriteScriptLine puts for a line: a wait value can be longer than its Time.
size_t LineRoom(std::string_view text, std::string_view time) {
    constexpr size_t perLine = sizeof("\r\nset name \"^7\"\r\nwait ") + 2;
    return perLine + text.size() + time.size();
}

// Counts the bytes a writer would put, to size a text without building it.
struct CountingWriter {
    size_t Bytes = 0;
    void Put(std::string_view bytes) { Bytes += bytes.size(); }
};

// Gathers the text in a buffer of its own and hands it on in large pieces, so that a long
// script never has to be held whole.
class ChunkWriter {
  public:
    explicit ChunkWriter(const GameScriptSink& sink) : sink_(sink) {}
    void Put(std::string_view bytes) {
        if (bytes.size() > sizeof buffer_ - used_) {
            Flush();
        }
        if (bytes.size() > sizeof buffer_) {
            Hand(bytes);
            return;
        }
        std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // False once the sink has refused a piece; nothing more is handed to it after that.
    bool Flush() {
        Hand({buffer_, used_});
        used_ = 0;
        return ok_;
    }

  private:
    void Hand(std::string_view bytes) {
        if (ok_ && !bytes.empty()) {
            ok_ = sink_(bytes);
        }
    }

    const GameScriptSink& sink_;
    char buffer_[1 << 16];
    size_t used_ = 0;
    bool ok_ = true;
};

template <class Writer> void WriteBanner(Writer& out) {
    for (const auto& line : GameScriptBanner()) {
        out.Put(LineEnd);
        out.Put(line);
    }
}

// Nearly every name goes between the quotes as it stands, and is written in fewer pieces.
bool GoesInWhole(std::string_view text) {
    return !text.empty() && FitsWhole(text) && text.front() != ' ' && !HasUnsafeByte(text);
}

// One script line's name and wait lines, with its notices in the order a reader meets them.
template <class Writer>
void WriteScriptLine(Writer& out, int position, std::string_view text, std::string_view time,
                     const GeneratorNoticeFunction& notify) {
    using Kind = GeneratorNotice::Kind;
    if (GoesInWhole(text)) {
        out.Put("\r\nset name \"");
        out.Put(text);
        out.Put("\"\r\nwait ");
    } else {
        if (const auto kept = notify ? NameCut(text) : std::nullopt) {
            notify({position, Kind::NameCut, NameCutText(*kept)});
        }
        out.Put(LineEnd);
        WriteNameLine(out, text);
        out.Put(LineEnd);
        out.Put("wait ");
    }
    out.Put(WaitValueOf(time, [&] {
        if (notify) {
            notify({position, Kind::NoNumber, NoNumberNotice(time)});
        }
    }));
    if (const auto cut = notify ? WaitCut(time) : std::nullopt) {
        notify({position, Kind::WaitCut, WaitCutText(*cut)});
    }
}

// The notices as the script window shows them: a cut with its line, a Time without.
GeneratorNoticeFunction ToldAsText(const NotifyFunction& notify) {
    if (!notify) {
        return {};
    }
    return [&notify](const GeneratorNotice& notice) {
        notify(notice.What == GeneratorNotice::Kind::NoNumber
                   ? notice.Text
                   : LineNotice(notice.Line, notice.Text));
    };
}

// Reading one game script: the names found so far, and the trouble met.
// Hands each name line, with its Time, to add, which says false when it takes no more.
template <class Add> class ImportState {
  public:
    explicit ImportState(Add& add) : add_(add) {}

    bool TooMany() const { return tooMany_; }
    // Once every line has been handled.
    void Finish() { AddPendingName(); }

    void HandleLine(std::string_view line) {
        line = TrimLeadingBlanks(line);
        if (line.starts_with("//")) {
            return;
        }
        size_t start = 0;
        for (size_t semicolon; (semicolon = line.find(';', start)) != std::string_view::npos;
             start = semicolon + 1) {
            HandlePiece(line.substr(start, semicolon - start));
        }
        HandlePiece(line.substr(start));
    }

    // The line at `at` read as generate writes it, where it is: `set name "..."` with no quote
    // or semicolon inside, or `wait` and one to four digits. Such a line is taken whole, to the
    // effect HandleLine would have; the next line's start, or nullptr for any other line.
    const char* TakeGeneratedLine(const char* at, const char* end) {
        using detail::PastLineBreak;
        const auto endsLine = [end](const char* c) { return c == end || *c == '\r' || *c == '\n'; };
        constexpr std::string_view setName = "set name \"";
        constexpr std::string_view wait = "wait ";
        const size_t size = static_cast<size_t>(end - at);
        if (size > setName.size() && std::memcmp(at, setName.data(), setName.size()) == 0) {
            const char* const name = at + setName.size();
            const char* const quote = detail::FindAnyOf<'"', ';', '\r', '\n'>(name, end);
            if (quote == end || *quote != '"' || !endsLine(quote + 1)) {
                return nullptr;
            }
            StartName({name, static_cast<size_t>(quote - name)});
            return PastLineBreak(quote + 1, end);
        }
        if (size > wait.size() && std::memcmp(at, wait.data(), wait.size()) == 0) {
            const char* const digits = at + wait.size();
            const char* const stop = digits + LeadingDigits(digits, end);
            if (stop == digits || stop - digits > 4 || !endsLine(stop)) {
                return nullptr;
            }
            if (pending_ && pendingTime_.empty()) {
                pendingTime_ = {digits, static_cast<size_t>(stop - digits)};
            }
            return PastLineBreak(stop, end);
        }
        return nullptr;
    }

  private:
    void HandlePiece(std::string_view piece) {
        // A piece of blanks only is empty once its leading blanks are gone.
        if (const std::string_view command = TrimLeadingBlanks(piece); !command.empty()) {
            HandleCommand(command);
        }
    }

    // name views the content, which outlives the reading, or madeName_, kept until the next.
    void StartName(std::string_view name) {
        AddPendingName();
        pendingName_ = name;
        pendingTime_ = {};
        pending_ = true;
    }

    void HandleCommand(std::string_view command) {
        if (StartsWithIgnoringCase(command, "set name")) {
            if (command.size() > 9) {
                const std::string_view argument = command.substr(9);
                if (const auto name = ViewWithoutQuotes(argument)) {
                    StartName(*name);
                } else {
                    // Copied only when quotes inside it had to be taken out; the name held
                    // before may still be in madeName_.
                    AddPendingName();
                    madeName_ = WithoutQuotes(argument);
                    StartName(madeName_);
                }
            }
        } else if (command.starts_with("wait") && command.size() >= 6) {
            // Only the first number after a name is its Time.
            if (!pending_ || !pendingTime_.empty()) {
                return;
            }
            const std::string_view argument = TrimBlanks(command.substr(5));
            std::string_view value;
            if (const auto inner = ViewWithoutQuotes(argument)) {
                value = *inner;
            } else {
                madeTime_ = WithoutQuotes(argument);
                value = madeTime_;
            }
            value = TrimBlanks(value);
            if (IsNumericText(value)) {
                pendingTime_ = value;
            }
        }
    }

    // The last name is held until the next, so that its line is made once, with its Time.
    void AddPendingName() {
        if (pending_) {
            tooMany_ = tooMany_ || !add_(pendingName_, pendingTime_);
            pending_ = false;
        }
    }

    bool pending_ = false;
    std::string_view pendingName_;
    std::string_view pendingTime_;
    std::string madeName_; // a name with quotes taken out of it
    std::string madeTime_;
    Add& add_;
    bool tooMany_ = false;
};

// False when add refused a name line.
template <class Add> bool ForEachImportedLine(std::string_view content, Add add) {
    ImportState<Add> state(add);
    const char* at = content.data();
    const char* const end = at + content.size();
    while (at != end && !state.TooMany()) {
        if (const char* next = state.TakeGeneratedLine(at, end)) {
            at = next;
            continue;
        }
        const char* const stop = detail::FindLineBreak(at, end);
        state.HandleLine({at, static_cast<size_t>(stop - at)});
        at = detail::PastLineBreak(stop, end);
    }
    state.Finish();
    return !state.TooMany();
}

} // namespace

const std::array<std::string, 7>& GameScriptBanner() {
    static const std::string rule = "//--------------------------\\\\";
    static const std::array<std::string, 7> banner{
        rule,
        "//----- SCRIPT MADE WITH ---\\\\",
        "//------ Chromamarquee -----\\\\",
        "//---- by [QRX]Quillon -----\\\\",
        rule,
        "//-" + std::string(Contact) + "-\\\\",
        rule,
    };
    return banner;
}

std::string SafeNameText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::remove_copy_if(text.begin(), text.end(), std::back_inserter(out), IsUnsafeInName);
    return out;
}

std::string NameLine(std::string_view text) {
    std::string out;
    StringWriter writer{out};
    WriteNameLine(writer, text);
    return out;
}

bool LeavesOutOfName(std::string_view text) {
    return HasUnsafeByte(text);
}

bool IsQuotedAsItStands(std::string_view text) {
    return GoesInWhole(text);
}

std::string QuotedName(std::string_view text) {
    if (GoesInWhole(text)) {
        return std::string(text);
    }
    constexpr std::string_view open = "set name \"";
    const std::string line = NameLine(text);
    return line.substr(open.size(), line.size() - open.size() - 1);
}

std::optional<size_t> NameCut(std::string_view text) {
    if (FitsWhole(text)) {
        return std::nullopt;
    }
    const size_t kept = KeptName(text).size();
    return kept < SafeNameText(text).size() ? std::optional<size_t>(kept) : std::nullopt;
}

std::string NameCutText(size_t kept) {
    return "the name is cut to " + std::to_string(kept) + " bytes: the game empties a longer one";
}

std::optional<std::string> WaitCut(std::string_view time) {
    if (time.size() <= WaitRoom) {
        return std::nullopt;
    }
    const auto value = FloorOfNumericText(time);
    if (!value || *value <= 0 || *value >= 100) {
        return std::nullopt;
    }
    return std::string(WholeWaitText(*value));
}

std::string WaitCutText(std::string_view value) {
    return "the wait is written as " + std::string(value) + " to fit the game's command line";
}

std::string NoNumberNotice(std::string_view time) {
    return "no number _" + std::string(time) + "_";
}

long StepsOfWait(std::string_view value) {
    // A generated wait is nearly always one or two digits.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (value.size() == 2 && digit(value[0]) && digit(value[1])) {
        return (value[0] - '0') * 10 + (value[1] - '0');
    }
    return std::max(0L, FloorOfNumericText(value).value_or(0));
}

std::string WaitValue(std::string_view time, const NotifyFunction& notify) {
    return std::string(WaitValueOf(time, [&] {
        if (notify) {
            notify(NoNumberNotice(time));
        }
    }));
}

std::string_view WaitValueView(std::string_view time) {
    return WaitValueOf(time, [] {});
}

long WaitHalfMilliseconds(std::string_view time, int frameMilliseconds) {
    return StepsOfWait(WaitValueOf(time, [] {})) * frameMilliseconds;
}

size_t GameScriptSize(const AnimationScript& script) {
    CountingWriter counter;
    WriteBanner(counter);
    for (const auto& line : script.Lines()) {
        WriteScriptLine(counter, 0, line.Text, line.Time, nullptr);
    }
    return counter.Bytes;
}

std::string GenerateGameScript(const AnimationScript& script, const NotifyFunction& told) {
    const GeneratorNoticeFunction notify = ToldAsText(told);
    // Sized from a typical line, not from a pass over every line; a long script grows it.
    constexpr size_t typicalLine = 48;
    std::string out(7 * 32 + typicalLine * static_cast<size_t>(script.LineCount()), '\0');
    BufferWriter writer(out.data());
    WriteBanner(writer);
    int position = 0;
    for (const auto& line : script.Lines()) {
        const size_t used = static_cast<size_t>(writer.At() - out.data());
        if (const size_t room = LineRoom(line.Text, line.Time); out.size() - used < room) {
            out.resize(std::max(2 * out.size(), used + room));
            writer = BufferWriter(out.data() + used);
        }
        WriteScriptLine(writer, ++position, line.Text, line.Time, notify);
    }
    out.resize(static_cast<size_t>(writer.At() - out.data()));
    return out;
}

Status GenerateGameScriptFromFile(std::string_view content, const NotifyFunction& notify,
                                  const GameScriptSink& sink) {
    return GenerateGameScriptFromFile(content, ToldAsText(notify), sink);
}

Status GenerateGameScriptFromFile(std::string_view content, const GeneratorNoticeFunction& notify,
                                  const GameScriptSink& sink) {
    ChunkWriter writer(sink);
    WriteBanner(writer);
    int position = 0;
    const Status visited =
        VisitAnimationFile(content, [&](std::string_view text, std::string_view time) {
            WriteScriptLine(writer, ++position, text, time, notify);
        });
    if (!visited) {
        return visited;
    }
    writer.Put(LineEnd);
    writer.Flush();
    return {};
}

std::optional<LongCommand> FindLongCommand(std::string_view script) {
    int line = 1;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i <= script.size(); ++i) {
        const char c = i < script.size() ? script[i] : '\n';
        quoted = c == '"' ? !quoted : quoted;
        if ((c != ';' || quoted) && c != '\r' && c != '\n') {
            continue;
        }
        if (i - start > CommandLineLimit) {
            return LongCommand{line, i - start};
        }
        line += c == '\n' ? 1 : 0;
        start = i + 1;
        quoted = false;
    }
    return std::nullopt;
}

Result<AnimationScript> ParseGameScript(std::string_view content) {
    AnimationScript script;
    if (!ForEachImportedLine(content, [&script](std::string_view text, std::string_view time) {
            return script.AppendLine(text, time, "");
        })) {
        return Error{ErrorNumber::TooManyLines, TooManyNamesInFile};
    }
    return script;
}

Result<ByteBuffer> ImportedAnimationBytes(std::string_view content) {
    ByteBuffer out;
    // Never outgrown: a name and its line ends take 3 bytes fewer in the file than its set name
    // command, and its Time 5 fewer than its wait command, which no other name shares.
    out.Reserve(AnimationFileHeader.size() + content.size() + 16);
    BufferWriter writer(out.data());
    writer.Put(AnimationFileHeader);
    writer.Put(LineEnd);
    int lines = 0;
    if (!ForEachImportedLine(content, [&](std::string_view text, std::string_view time) {
            if (++lines > AnimationScript::MaxLines) {
                return false;
            }
            // A piece of a line holds no line break: the fields need no guard.
            writer.Put(text);
            writer.Put(LineEnd);
            writer.Put(time);
            writer.Put("\r\n\r\n");
            return true;
        })) {
        return Error{ErrorNumber::TooManyLines, TooManyNamesInFile};
    }
    out.Resize(static_cast<size_t>(writer.At() - out.data()));
    return out;
}

Result<std::string> ImportedAnimationFile(std::string_view content) {
    auto bytes = ImportedAnimationBytes(content);
    if (!bytes) {
        return bytes.error();
    }
    return std::string(bytes.value().View());
}

Result<AnimationScript> ReadGameScript(const std::string& path) {
    auto content = ReadWholeFile(path);
    if (!content) {
        return content.error();
    }
    return ParseGameScript(content.value());
}

bool StartsLikeGameScript(std::string_view text) {
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    text = text.substr(0, GameScriptSniffLimit);
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t first = line.find_first_not_of(whiteSpace);
        if (first == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(first);
        return line.starts_with("//") || StartsWithIgnoringCase(line, "set name");
    }
    return false;
}

} // namespace cmq
