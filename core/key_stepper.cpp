/*
 * Turns an animation script into a game script that shows one frame per key press. BuildKeyStepper
 * has GameKeyName check the key for the engine, then RingFrames filters and rewrites the script's
 * lines, reporting changes as notices, and only the kept frames become cvars. In the game the
 * bound key runs the next cvar, which runs a frame's cvar; that one sets the name and repoints the
 * next cvar, so the position in the ring lives in the game's cvars alone.
 */
#include "key_stepper.h"

#include "console_text.h"
#include "file_io.h"
#include "game_script.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace cmq {
namespace {

// The frame cvars end in a number, so the "n" can't coincide with one of them.
const std::string NextCvar = std::string(StepperPrefix) + "n";

// keynames[] of cl_keys.c: the names of every engine, and those iortcw added.
constexpr std::string_view CommonKeyNames[] = {
    "TAB",          "ENTER",     "ESCAPE",        "SPACE",    "BACKSPACE",    "UPARROW",
    "DOWNARROW",    "LEFTARROW", "RIGHTARROW",    "ALT",      "CTRL",         "SHIFT",
    "CAPSLOCK",     "INS",       "DEL",           "PGDN",     "PGUP",         "HOME",
    "END",          "MWHEELUP",  "MWHEELDOWN",    "KP_HOME",  "KP_UPARROW",   "KP_PGUP",
    "KP_LEFTARROW", "KP_5",      "KP_RIGHTARROW", "KP_END",   "KP_DOWNARROW", "KP_PGDN",
    "KP_ENTER",     "KP_INS",    "KP_DEL",        "KP_SLASH", "KP_MINUS",     "KP_PLUS",
    "KP_NUMLOCK",   "KP_STAR",   "KP_EQUALS",     "PAUSE",    "SEMICOLON",    "COMMAND"};
constexpr std::string_view IoRtcwKeyNames[] = {"WINDOWS", "COMPOSE", "MODE",      "HELP",
                                               "PRINT",   "SYSREQ",  "SCROLLOCK", "BREAK",
                                               "MENU",    "POWER",   "EURO",      "UNDO"};

// The numbered families of names: F1 to F12, MOUSE1 to MOUSE5, and so on.
struct NumberedKeys {
    std::string_view Prefix;
    int First;
    int Last;
    // Splits a family whose range is longer in iortcw: F13 matches only the second F entry, which
    // IsKeyName skips for other engines.
    bool IoRtcwOnly;
};
constexpr NumberedKeys NumberedKeyNames[] = {
    {"F", 1, 12, false},   {"F", 13, 15, true},   {"MOUSE", 1, 5, false},
    {"JOY", 1, 32, false}, {"AUX", 1, 16, false}, {"WORLD_", 0, 95, true},
};

// Q_stricmp: ASCII letters in any case.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

bool IsNumberedKey(std::string_view key, const NumberedKeys& family) {
    if (key.size() <= family.Prefix.size() || !StartsWithIgnoringCase(key, family.Prefix)) {
        return false;
    }
    const std::string_view digits = key.substr(family.Prefix.size());
    // The names are written without leading zeros: "F01" is no key.
    if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return false;
    }
    // std::stoi can't throw here: one or two digits are left, and letters or a sign were refused
    // above. "WORLD_0" gives 0, which its family allows, while "F0" falls below First.
    const int number = std::stoi(std::string(digits));
    return number >= family.First && number <= family.Last;
}

bool IsAmong(std::string_view key, std::span<const std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [key](std::string_view name) { return SameIgnoringCase(key, name); });
}

bool IsKeyName(std::string_view key, Engine engine) {
    const bool ioRtcw = engine == Engine::IoRtcw;
    if (IsAmong(key, CommonKeyNames) || (ioRtcw && IsAmong(key, IoRtcwKeyNames))) {
        return true;
    }
    return std::any_of(std::begin(NumberedKeyNames), std::end(NumberedKeyNames),
                       [key, ioRtcw](const NumberedKeys& family) {
                           return (ioRtcw || !family.IoRtcwOnly) && IsNumberedKey(key, family);
                       });
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string FrameCvar(size_t number) {
    return std::string(StepperPrefix) + std::to_string(number);
}

// Inside the cvar's quoted value a ';' would end the frame's command and a '"' the value; a
// line break or NUL ends the console's line.
bool HoldsUncarriable(std::string_view text) {
    // The length 5 is given because the text holds a NUL, where a view made from the bare literal
    // would end.
    return text.find_first_of(std::string_view(";\"\r\n\0", 5)) != std::string_view::npos;
}

// The console's tokenizer ends a command's words at "//" and skips "/* ... */".
bool HoldsComment(std::string_view text) {
    return text.find("//") != std::string_view::npos || text.find("/*") != std::string_view::npos;
}

bool IsConsoleBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The words of the name joined as the set command joins them: with one blank each.
std::string JoinedWords(std::string_view text) {
    std::string joined;
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && IsConsoleBlank(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !IsConsoleBlank(text[i])) {
            ++i;
        }
        // Blanks at the end of the text leave start there too, so no empty word and no trailing
        // blank is added: "  a   b " gives "a b", and blanks alone give an empty string.
        if (i > start) {
            joined += (joined.empty() ? "" : " ") + std::string(text.substr(start, i - start));
        }
    }
    return joined;
}

// Inside a cvar's value that vstr runs again, Cmd_TokenizeString reads each byte of 0x80 and
// above as a blank (its text is a signed char): removed, the frame shows as a plain script's.
bool RemoveHighBytes(std::string& text) {
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    return std::erase_if(text, high) > 0;
}

// For the words "a b" and the next cvar cmq2 the value is: set name a b; set cmqn vstr cmq2. The
// name goes unquoted because the whole value stands in quotes, so the set command sees separate
// words, which RingFrames has already joined.
std::string FrameValue(std::string_view words, std::string_view nextCvar) {
    return "set name " + std::string(words) + "; set " + NextCvar + " vstr " +
           std::string(nextCvar);
}

std::string Notice(int position, std::string_view text) {
    return "line " + std::to_string(position) + ": " + std::string(text);
}

// The words of each frame that can go into the ring; a notice for each one that cannot, or
// that the console changes.
std::vector<std::string> RingFrames(const AnimationScript& script,
                                    std::vector<std::string>& notices) {
    std::vector<std::string> frames;
    // The number of kept frames isn't known yet, so the size test below uses the highest number it
    // could reach, whose cvar name is the longest. A frame that passes fits whichever cvar follows
    // it.
    const std::string longestCvar = FrameCvar(static_cast<size_t>(script.LineCount()));
    for (int p = 1; p <= script.LineCount(); ++p) {
        std::string text = script.LineAt(p).Text;
        if (HoldsUncarriable(text)) {
            notices.push_back(Notice(p, "a key-stepped frame cannot hold ';', '\"' or a line "
                                        "break: the frame is left out"));
            continue;
        }
        if (HoldsComment(text)) {
            notices.push_back(Notice(p, "the console reads \"//\" and \"/*\" as the start of a "
                                        "comment: the frame is left out"));
            continue;
        }
        const bool removed = RemoveHighBytes(text);
        std::string words = JoinedWords(text);
        if (words.empty()) {
            notices.push_back(Notice(p, "the frame has nothing but blanks: it is left out"));
            continue;
        }
        // In a script of 12 lines the fixed parts and "cmq12" take 30 bytes, and the words may use
        // the rest of SetValueLimit.
        if (FrameValue(words, longestCvar).size() > SetValueLimit) {
            notices.push_back(Notice(p, "the frame does not fit the game's set command (" +
                                            std::to_string(SetValueLimit) +
                                            " bytes): it is left out"));
            continue;
        }
        // Reported only once the frame is sure to be kept, so a left-out frame gets a single
        // notice while a kept one can get two.
        if (removed) {
            notices.push_back(Notice(p, "the game reads characters above 127 as blanks in a "
                                        "key-stepped frame: they are removed"));
        }
        // The text has already lost its high bytes, so their removal alone doesn't count here, but
        // a double blank it leaves behind does.
        if (words != text) {
            notices.push_back(Notice(p, "the console joins the words of the name with single "
                                        "blanks"));
        }
        frames.push_back(std::move(words));
    }
    return frames;
}

void AddLine(std::string& text, std::string_view line) {
    text.append(line);
    text.append(LineEnd);
}

} // namespace

std::optional<std::string> GameKeyName(std::string_view key, Engine engine) {
    if (key.size() == 1) {
        const auto byte = static_cast<unsigned char>(key[0]);
        // A ';' or '"' would end the bind command; SEMICOLON names that key.
        if (byte <= ' ' || byte >= 0x7F || key[0] == ';' || key[0] == '"') {
            return std::nullopt;
        }
        return Lowered(key);
    }
    // "0x8F" becomes "0x8f"; a capital "0X" isn't matched here and, being no key name either, ends
    // as nothing.
    if (key.size() == 4 && key.starts_with("0x") && IsHexDigit(key[2]) && IsHexDigit(key[3])) {
        return Lowered(key);
    }
    if (IsKeyName(key, engine)) {
        return std::string(key);
    }
    return std::nullopt;
}

Result<KeyStepper> BuildKeyStepper(const AnimationScript& script, std::string_view typedKey,
                                   Engine engine) {
    const std::optional<std::string> bound = GameKeyName(typedKey, engine);
    if (!bound) {
        return Error{ErrorNumber::KeyNotBindable,
                     "The game has no key \"" + std::string(typedKey) +
                         "\". Give a key name such as F9, KP_INS or MOUSE4, a single character "
                         "such as k, or a key number such as 0x8f."};
    }
    const std::string& key = *bound;
    KeyStepper stepper;
    const std::vector<std::string> frames = RingFrames(script, stepper.Notices);
    // Without this an empty ring would still get a next cvar naming cmq1, which no line sets.
    if (frames.empty()) {
        return Error{ErrorNumber::NoFrameToStep, "No frame of the script can be stepped by a key."};
    }
    for (const std::string& line : GameScriptBanner()) {
        AddLine(stepper.Text, line);
    }
    AddLine(stepper.Text, "// Press " + std::string(key) + " to show the next frame");
    for (size_t i = 0; i < frames.size(); ++i) {
        // i counts from 0 and the cvars from 1. With 3 frames, i = 0, 1, 2 point at cmq2, cmq3,
        // cmq1; a single frame points at itself, so each press sets the same name again.
        const std::string next = FrameCvar((i + 1) % frames.size() + 1);
        AddLine(stepper.Text,
                "set " + FrameCvar(i + 1) + " \"" + FrameValue(frames[i], next) + "\"");
    }
    // Starts the ring: the first press shows frame 1, and running the script again goes back to
    // it.
    AddLine(stepper.Text, "set " + NextCvar + " \"vstr " + FrameCvar(1) + "\"");
    // The key needs no quotes, as GameKeyName lets through no blank, ';' or '"'.
    AddLine(stepper.Text, "bind " + std::string(key) + " \"vstr " + NextCvar + "\"");
    stepper.Frames = static_cast<int>(frames.size());
    return stepper;
}

} // namespace cmq
