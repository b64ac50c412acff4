#include "engine_profile.h"

#include <algorithm>
#include <limits>

namespace cmq {
namespace {

// id's RTCW-MP source stands for the retail game; iortcw and rtcwPro as their repositories have
// them. iortcw's MSG_WriteString already turns '%' into '.' on the client.
constexpr std::array<EngineProfile, 3> Profiles{{
    {.Id = Engine::Retail,
     .Key = "retail",
     .Title = "Retail 1.4 (and RtcwPub)",
     .ScriptLimit = RetailScriptLimit, // MAX_CMD_BUFFER 16384
     .DefaultMaxFps = 85,              // Com_Init: com_maxfps "85"
     .KeepsBlackCodes = false,
     .NegativeWaitStalls = true,
     .DropsLoadingPlayers = true,
     .EmptiedNameBytes = SetNameLimit + 1,
     .CommentHoldsSemicolons = false,
     .UserinfoLimit = 1024}, // MAX_INFO_STRING
    {.Id = Engine::IoRtcw,
     .Key = "iortcw",
     .Title = "iortcw",
     .ScriptLimit = OpenSourceScriptLimit, // MAX_CMD_BUFFER 128 * 1024
     .DefaultMaxFps = 76,                  // Com_Init: com_maxfps "76"
     .KeepsBlackCodes = false,
     .NegativeWaitStalls = false, // Cmd_Wait_f makes a negative wait 1
     .DropsLoadingPlayers = false,
     .EmptiedNameBytes = 0, // Cvar_Set_f sets Cmd_ArgsFrom(2) whole
     .CommentHoldsSemicolons = true,
     .UserinfoLimit = 1024},
    {.Id = Engine::RtcwPro,
     .Key = "rtcwpro",
     .Title = "RtcwPro",
     .ScriptLimit = RtcwProScriptLimit, // MAX_CMD_BUFFER 32768
     .DefaultMaxFps = 85,     // the wolfconfig_mp.cfg it ships; the code's own default is 125
     .KeepsBlackCodes = true, // ClientCleanName's black test is commented out
     .NegativeWaitStalls = true,
     .DropsLoadingPlayers = true,
     .EmptiedNameBytes = SetNameLimit + 1,
     .CommentHoldsSemicolons = false,
     .UserinfoLimit = 4096}, // its MAX_INFO_STRING
}};

// The game's color index: the byte after the caret less '0', modulo 8; 0 is black.
bool IsBlackCode(char c) {
    return ((static_cast<int>(static_cast<signed char>(c)) - '0') & 7) == 0;
}

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void NoteBlackCode(CleanedName& out, char code) {
    const std::string item = std::string("\"^") + code + "\"";
    if (out.BlackCodes.find(item) == std::string::npos) {
        out.BlackCodes += (out.BlackCodes.empty() ? "" : ", ") + item;
    }
}

// Retail and RtcwPro: any byte after a caret makes a code, the cut keeps codes whole, and a
// blank counts as a visible character.
struct RetailCleaning {
    CleanedName& Out;
    int Visible = 0;
    int NonBlank = 0;

    // Kept is written in place, as it never outgrows the name.
    void Run(std::string_view in, bool keepBlack, size_t limit) {
        Out.Kept.resize(std::min(in.size(), limit));
        Out.Kept.resize(Keep(in, keepBlack, limit, Out.Kept.data()));
    }

  private:
    // The bytes put at kept. The counts are kept apart from the members until the end: a store
    // through kept could be one into them, which would cost a reload at every byte.
    size_t Keep(std::string_view in, bool keepBlack, size_t limit, char* kept) {
        size_t n = 0;
        int spaces = 0;
        int visible = 0;
        int nonBlank = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const char ch = in[i];
            if (n == 0 && ch == ' ') {
                Out.DroppedLeadingBlanks = true;
                continue;
            }
            if (ch == '^') {
                if (i + 1 == in.size()) {
                    Out.DroppedTrailingCaret = true;
                    break;
                }
                const char code = in[++i];
                if (!keepBlack && IsBlackCode(code)) {
                    NoteBlackCode(Out, code);
                    continue;
                }
                if (n + 2 > limit) {
                    Out.Cut = true;
                    break;
                }
                kept[n++] = ch;
                kept[n++] = code;
                continue;
            }
            spaces = ch == ' ' ? spaces + 1 : 0;
            if (spaces > 3) {
                Out.CutBlankRun = true;
                continue;
            }
            if (n + 1 > limit) {
                Out.Cut = true;
                break;
            }
            kept[n++] = ch;
            ++visible;
            nonBlank += ch != ' ' ? 1 : 0;
        }
        Visible = visible;
        NonBlank = nonBlank;
        return n;
    }
};

// iortcw: a code is a caret and a letter or digit, the cut falls at the limit even inside a
// code, only blanks at the very start are dropped and blanks are not visible.
struct OpenSourceCleaning {
    CleanedName& Out;
    int Visible = 0;

    void Run(std::string_view in, size_t limit) {
        size_t i = 0;
        for (; i < in.size() && in[i] == ' '; ++i) {
            Out.DroppedLeadingBlanks = true;
        }
        int spaces = 0;
        std::string& out = Out.Kept;
        for (; i < in.size() && out.size() < limit; ++i) {
            const char ch = in[i];
            if (ch == ' ') {
                if (spaces > 2) {
                    Out.CutBlankRun = true;
                    continue;
                }
                ++spaces;
            } else if (!out.empty() && out.back() == '^' && IsLetterOrDigit(ch)) {
                --Visible; // the caret was counted before the code showed
                if (IsBlackCode(ch)) {
                    NoteBlackCode(Out, ch);
                    out.pop_back();
                    continue;
                }
            } else {
                spaces = 0;
                ++Visible;
            }
            out += ch;
        }
        Out.Cut = i < in.size();
    }
};

// out is reset first; its strings keep their room.
void CleanOnce(Engine engine, std::string_view name, size_t limit, CleanedName& out, int& visible,
               int& nonBlank) {
    out.Kept.clear();
    out.BlackCodes.clear();
    out.Uncut = 0;
    out.Unnamed = out.BlanksOnly = out.DroppedLeadingBlanks = out.CutBlankRun =
        out.DroppedTrailingCaret = out.Cut = false;
    if (engine == Engine::IoRtcw) {
        OpenSourceCleaning cleaning{out};
        cleaning.Run(name, limit);
        visible = nonBlank = cleaning.Visible;
        return;
    }
    RetailCleaning cleaning{out};
    cleaning.Run(name, ProfileOf(engine).KeepsBlackCodes, limit);
    visible = cleaning.Visible;
    nonBlank = cleaning.NonBlank;
}

} // namespace

const EngineProfile& ProfileOf(Engine engine) {
    return Profiles[static_cast<size_t>(engine)];
}

const std::array<Engine, 3>& AllEngines() {
    static constexpr std::array<Engine, 3> all{Engine::Retail, Engine::IoRtcw, Engine::RtcwPro};
    return all;
}

std::optional<Engine> EngineFromKey(std::string_view key) {
    for (const EngineProfile& profile : Profiles) {
        if (profile.Key == key) {
            return profile.Id;
        }
    }
    return std::nullopt;
}

std::optional<int> MaxFpsFromText(std::string_view text) {
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    if (value < LeastMaxFps || value > MostMaxFps) {
        return std::nullopt;
    }
    return value;
}

GameSetup::GameSetup(Engine engine) : Id(engine), MaxFps(ProfileOf(engine).DefaultMaxFps) {}

GameSetup GameSetup::WithEngine(Engine engine) const {
    return MaxFps == ProfileOf(Id).DefaultMaxFps ? GameSetup(engine) : GameSetup(engine, MaxFps);
}

CleanedName CleanName(Engine engine, std::string_view name) {
    CleanedName out;
    CleanNameInto(engine, name, out);
    return out;
}

void CleanNameInto(Engine engine, std::string_view name, CleanedName& out) {
    int visible = 0;
    int nonBlank = 0;
    CleanOnce(engine, name, NameByteLimit, out, visible, nonBlank);
    // Without a cut the limit never came into it, and a run without one keeps the same.
    if (!out.Cut) {
        out.Uncut = out.Kept.size();
    } else {
        CleanedName uncut;
        int ignored = 0;
        CleanOnce(engine, name, std::numeric_limits<size_t>::max(), uncut, ignored, ignored);
        out.Uncut = uncut.Kept.size();
    }
    out.Unnamed = out.Kept.empty() || visible <= 0;
    out.BlanksOnly = !out.Unnamed && nonBlank == 0;
}

} // namespace cmq
