#include "key_stepper.h"

#include "file_io.h"
#include "game_script.h"

#include <algorithm>

namespace cmq {
namespace {

const std::string NextCvar = std::string(StepperPrefix) + "n";

std::string FrameCvar(size_t number) {
    return std::string(StepperPrefix) + std::to_string(number);
}

// Inside the cvar's quoted value a ';' would end the frame's command and a '"' the value; a
// line break or NUL ends the console's line.
bool HoldsUncarriable(std::string_view text) {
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
        if (FrameValue(words, longestCvar).size() > SetValueLimit) {
            notices.push_back(Notice(p, "the frame does not fit the game's set command (" +
                                            std::to_string(SetValueLimit) +
                                            " bytes): it is left out"));
            continue;
        }
        if (removed) {
            notices.push_back(Notice(p, "the game reads characters above 127 as blanks in a "
                                        "key-stepped frame: they are removed"));
        }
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

bool IsBindableKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte < 0x7F && c != ';' && c != '"';
    });
}

Result<KeyStepper> BuildKeyStepper(const AnimationScript& script, std::string_view key) {
    if (!IsBindableKey(key)) {
        return Error{ErrorNumber::KeyNotBindable,
                     "The game cannot bind the key \"" + std::string(key) +
                         "\": give one key name without blanks, ';' or '\"'."};
    }
    KeyStepper stepper;
    const std::vector<std::string> frames = RingFrames(script, stepper.Notices);
    if (frames.empty()) {
        return Error{ErrorNumber::NoFrameToStep, "No frame of the script can be stepped by a key."};
    }
    for (const std::string& line : GameScriptBanner()) {
        AddLine(stepper.Text, line);
    }
    AddLine(stepper.Text, "// Press " + std::string(key) + " to show the next frame");
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string next = FrameCvar((i + 1) % frames.size() + 1);
        AddLine(stepper.Text,
                "set " + FrameCvar(i + 1) + " \"" + FrameValue(frames[i], next) + "\"");
    }
    AddLine(stepper.Text, "set " + NextCvar + " \"vstr " + FrameCvar(1) + "\"");
    AddLine(stepper.Text, "bind " + std::string(key) + " \"vstr " + NextCvar + "\"");
    stepper.Frames = static_cast<int>(frames.size());
    return stepper;
}

} // namespace cmq
