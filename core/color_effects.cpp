#include "color_effects.h"

#include "blanks.h"
#include "effect_table.h"

#include <algorithm>
#include <vector>

namespace cmq {
namespace {

constexpr char DefaultColor = '7';

// A visible character and the color code's digit in force for it.
struct Cell {
    char Char;
    char Color;
};
using Cells = std::vector<Cell>;

bool IsBlank(const Cell& cell) {
    return cell.Char == ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The name's visible characters by the scan rule of StripColorCodes; those before its first
// code take the color in force where it starts.
Cells CellsOf(std::string_view name, char start) {
    Cells cells;
    char color = start;
    for (size_t i = 0; i < name.size(); ++i) {
        if (CodeAt(name, i)) {
            color = name[i + 1];
            i += 2;
        }
        if (i < name.size()) {
            cells.push_back({name[i], color});
        }
    }
    return cells;
}

char ColorAfter(std::string_view text, char start) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (CodeAt(text, i)) {
            start = text[i + 1];
            i += 2; // the character after a code is never one
        }
    }
    return start;
}

int LetterCount(const Cells& cells) {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return !IsBlank(c); }));
}

// Where the name stands in a frame: the clan tag before it, or after it behind its guard.
struct Layout {
    std::string Tag;
    bool Reverse = false;
    char Start = DefaultColor; // the color in force where the name begins
};

Layout LayoutOf(std::string clanTag, bool reverse) {
    if (reverse) {
        GuardClanTag(clanTag);
        return {clanTag, true, DefaultColor};
    }
    const char start = ColorAfter(clanTag, DefaultColor);
    return {std::move(clanTag), false, start};
}

// A code only where the color changes and never before a blank. holdBlanks: a text that
// starts with blanks gets its first letter's code in front, as the game drops leading blanks
// up to the first byte it keeps.
std::string NameText(const Cells& cells, char color, bool holdBlanks) {
    std::string out;
    if (holdBlanks && !cells.empty() && IsBlank(cells.front())) {
        const auto letter =
            std::find_if(cells.begin(), cells.end(), [](const Cell& c) { return !IsBlank(c); });
        if (letter != cells.end()) {
            color = letter->Color;
            out += {'^', color};
        }
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        const Cell& cell = cells[k];
        if (!IsBlank(cell)) {
            // A caret shown as a letter would make a code of a digit after it, unless a code
            // stands right before it.
            const bool caretBeforeDigit =
                cell.Char == '^' && k + 1 < cells.size() && IsDigit(cells[k + 1].Char);
            if (cell.Color != color || caretBeforeDigit) {
                color = cell.Color;
                out += {'^', color};
            }
        }
        out += cell.Char;
    }
    return out;
}

std::string FrameOf(const Cells& cells, const Layout& layout, bool holdBlanks = false) {
    if (layout.Reverse) {
        return NameText(cells, layout.Start, holdBlanks) + layout.Tag;
    }
    return layout.Tag + NameText(cells, layout.Start, holdBlanks && layout.Tag.empty());
}

bool Fits(const std::string& frame, Engine engine) {
    return CleanName(engine, frame).Uncut <= NameByteLimit;
}

void Refuse(const EffectHooks& hooks, const std::string& text) {
    if (hooks.Notify) {
        hooks.Notify(text);
    }
}

std::string FrameTooLongText(std::string_view effectName, std::string_view frame) {
    return std::string(effectName) + " cannot be added: its frame \"" + std::string(frame) +
           "\" would pass the game's " + std::to_string(NameByteLimit) + " bytes.";
}

// The first frame that passes the game's name bytes, or null when all fit.
const std::string* FirstTooLong(const std::vector<std::string>& frames, Engine engine) {
    const auto found = std::find_if(frames.begin(), frames.end(),
                                    [engine](const std::string& f) { return !Fits(f, engine); });
    return found == frames.end() ? nullptr : &*found;
}

// Adds all the frames, or none when one passes the game's name bytes or the script's size.
// The reverse layout keeps its guarded clan tag, as the Wave effects do.
void AddFrames(const std::vector<std::string>& frames, const EffectSpec& effect,
               std::string& clanTag, bool reverse, AnimationScript& script,
               const EffectHooks& hooks) {
    if (frames.empty()) {
        return;
    }
    if (const std::string* tooLong = FirstTooLong(frames, hooks.NameEngine)) {
        Refuse(hooks, FrameTooLongText(effect.EffectName, *tooLong));
        return;
    }
    if (!HasRoomOrSays(script, static_cast<long>(frames.size()), effect.EffectName, hooks)) {
        return;
    }
    if (reverse) {
        GuardClanTag(clanTag);
    }
    for (const std::string& frame : frames) {
        script.AppendLine(NewLine(frame));
    }
}

// Letter j (blanks not counted) takes color (j / run - frame) of the cycle.
std::vector<std::string> RainbowFrames(const Cells& name, const std::string& cycle, int run,
                                       const Layout& layout) {
    const int colors = static_cast<int>(cycle.size());
    std::vector<std::string> frames;
    for (int frame = 0; frame < colors; ++frame) {
        Cells cells = name;
        int letter = 0;
        for (Cell& cell : cells) {
            if (!IsBlank(cell)) {
                const int step = ((letter / run - frame) % colors + colors) % colors;
                cell.Color = cycle[static_cast<size_t>(step)];
                ++letter;
            }
        }
        frames.push_back(FrameOf(cells, layout));
    }
    return frames;
}

std::vector<std::string> SweepFrames(const Cells& name, SweepBand band, const Layout& layout) {
    std::vector<std::string> frames;
    const int letters = LetterCount(name);
    for (int front = 0; front < letters; ++front) {
        Cells cells = name;
        int letter = 0;
        for (Cell& cell : cells) {
            if (!IsBlank(cell)) {
                if (letter > front - band.Width && letter <= front) {
                    cell.Color = band.Color;
                }
                ++letter;
            }
        }
        frames.push_back(FrameOf(cells, layout));
    }
    return frames;
}

// The name up to its k-th letter, for k from 1; a blank comes with the letter after it.
std::vector<std::string> TypedFrames(const Cells& name, const Layout& layout) {
    std::vector<std::string> frames;
    for (size_t end = 0; end < name.size(); ++end) {
        if (!IsBlank(name[end])) {
            frames.push_back(
                FrameOf(Cells(name.begin(), name.begin() + static_cast<long>(end) + 1), layout));
        }
    }
    return frames;
}

// The name and its gap, as a ring, seen through the window from each of its characters in
// turn; a window on the gap alone would leave the player without a name, so it is left out.
std::vector<std::string> ScrollFrames(Cells name, int window, const Layout& layout) {
    name.insert(name.end(), ScrollGap, Cell{' ', DefaultColor});
    const size_t ring = name.size();
    std::vector<std::string> frames;
    for (size_t start = 0; start < ring; ++start) {
        Cells cells;
        for (size_t k = 0; k < static_cast<size_t>(window); ++k) {
            cells.push_back(name[(start + k) % ring]);
        }
        if (LetterCount(cells) > 0) {
            frames.push_back(FrameOf(cells, layout, true));
        }
    }
    return frames;
}

// An integer from 1 to LargestWindow, written in digits.
std::optional<int> WidthOf(std::string_view text) {
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    const int value = std::stoi(std::string(text));
    return value >= 1 && value <= LargestWindow ? std::optional<int>(value) : std::nullopt;
}

// The name laid out for an effect whose Parameter1 was read as taken; nothing when it was
// not, which is said, or when the name has no letter to show.
struct Named {
    Layout Place;
    Cells Letters;
    int Count = 0;
};

std::optional<Named> NameFor(bool taken, const EffectSpec& effect, const std::string& name,
                             const std::string& clanTag, bool reverse, const EffectHooks& hooks) {
    if (!taken) {
        Refuse(hooks, RefusedParameterText(effect.EffectName, effect.Parameter1));
        return std::nullopt;
    }
    Named named{LayoutOf(clanTag, reverse), {}, 0};
    named.Letters = CellsOf(name, named.Place.Start);
    named.Count = LetterCount(named.Letters);
    return named.Count > 0 ? std::optional<Named>(std::move(named)) : std::nullopt;
}

} // namespace

std::optional<std::string> RainbowCycleOf(std::string_view parameter1) {
    const std::string_view text = TrimBlanks(parameter1);
    if (text.empty()) {
        return std::string(DefaultRainbowCycle);
    }
    if (text.size() > static_cast<size_t>(LargestWindow) ||
        !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    return std::string(text);
}

bool IsRainbowCycle(std::string_view parameter1) {
    return RainbowCycleOf(parameter1).has_value();
}

std::optional<SweepBand> SweepBandOf(std::string_view parameter1) {
    const std::string_view text = TrimBlanks(parameter1);
    if (text.empty() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    SweepBand band{text.front(), 1};
    if (text.size() == 1) {
        return band;
    }
    if (text[1] != ',') {
        return std::nullopt;
    }
    const auto width = WidthOf(TrimBlanks(text.substr(2)));
    if (!width) {
        return std::nullopt;
    }
    band.Width = *width;
    return band;
}

bool IsSweepBand(std::string_view parameter1) {
    return SweepBandOf(parameter1).has_value();
}

std::optional<TypewriterMode> TypewriterModeOf(std::string_view parameter1) {
    const std::string_view text = TrimBlanks(parameter1);
    if (text == "in") {
        return TypewriterMode::In;
    }
    if (text == "out") {
        return TypewriterMode::Out;
    }
    if (text.empty() || text == "both") {
        return TypewriterMode::Both;
    }
    return std::nullopt;
}

bool IsTypewriterMode(std::string_view parameter1) {
    return TypewriterModeOf(parameter1).has_value();
}

std::optional<int> ScrollWindowOf(std::string_view parameter1) {
    return WidthOf(TrimBlanks(parameter1));
}

bool IsScrollWindow(std::string_view parameter1) {
    return ScrollWindowOf(parameter1).has_value();
}

std::string RefusedParameterText(std::string_view effectName, std::string_view parameter1) {
    const EffectInfo* info = FindEffect(effectName);
    std::string text = std::string(effectName) + " cannot use \"" + std::string(parameter1) + "\"";
    if (info != nullptr) {
        text += ": Parameter 1 is " + std::string(info->Parameter1.Meaning) +
                " (for example: " + std::string(info->Parameter1.Example) + ")";
    }
    return text + ".";
}

std::string RainbowRunsText(int lettersPerColor) {
    return "Rainbow: " + std::to_string(lettersPerColor) +
           " letters a colour, so that each frame fits the game's 35 bytes";
}

void RunRainbow(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
                AnimationScript& script, const EffectHooks& hooks) {
    const auto cycle = RainbowCycleOf(effect.Parameter1);
    const auto named = NameFor(cycle.has_value(), effect, name, clanTag, reverse, hooks);
    if (!named) {
        return;
    }
    // With one color for the whole name each frame is as short as a colored name can be.
    if (FirstTooLong(RainbowFrames(named->Letters, *cycle, named->Count, named->Place),
                     hooks.NameEngine)) {
        Refuse(hooks, effect.EffectName +
                          " cannot be added: even one colour for the whole name passes the "
                          "game's 35 bytes.");
        return;
    }
    for (int run = 1; run <= named->Count; ++run) {
        const std::vector<std::string> frames =
            RainbowFrames(named->Letters, *cycle, run, named->Place);
        if (!FirstTooLong(frames, hooks.NameEngine)) {
            if (run > 1 && hooks.Note) {
                hooks.Note(RainbowRunsText(run));
            }
            AddFrames(frames, effect, clanTag, reverse, script, hooks);
            return;
        }
    }
}

void RunSweep(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
              AnimationScript& script, const EffectHooks& hooks) {
    const auto band = SweepBandOf(effect.Parameter1);
    if (const auto named = NameFor(band.has_value(), effect, name, clanTag, reverse, hooks)) {
        AddFrames(SweepFrames(named->Letters, *band, named->Place), effect, clanTag, reverse,
                  script, hooks);
    }
}

void RunTypewriter(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
                   AnimationScript& script, const EffectHooks& hooks) {
    const auto mode = TypewriterModeOf(effect.Parameter1);
    const auto named = NameFor(mode.has_value(), effect, name, clanTag, reverse, hooks);
    if (!named) {
        return;
    }
    const std::vector<std::string> typed = TypedFrames(named->Letters, named->Place);
    std::vector<std::string> frames;
    if (*mode != TypewriterMode::Out) {
        frames = typed;
    }
    if (*mode != TypewriterMode::In) {
        // Both: the whole name is shown once, between typing and taking back.
        const long skip = *mode == TypewriterMode::Both ? 1 : 0;
        frames.insert(frames.end(), typed.rbegin() + skip, typed.rend());
    }
    AddFrames(frames, effect, clanTag, reverse, script, hooks);
}

void RunScroll(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
               AnimationScript& script, const EffectHooks& hooks) {
    const auto window = ScrollWindowOf(effect.Parameter1);
    if (const auto named = NameFor(window.has_value(), effect, name, clanTag, reverse, hooks)) {
        AddFrames(ScrollFrames(named->Letters, *window, named->Place), effect, clanTag, reverse,
                  script, hooks);
    }
}

} // namespace cmq
