#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cmq {

inline constexpr int NameByteLimit = 35;
inline constexpr const char* UnnamedPlayer = "UnnamedPlayer";

// The games a script is checked for: the retail 1.4 game (also what RtcwPub servers run), the
// open-source iortcw, and RtcwPro, which is the retail game with black names allowed.
enum class Engine { Retail, IoRtcw, RtcwPro };

// One game's rules, each named by the engine function that makes it.
struct EngineProfile {
    Engine Id = Engine::Retail;
    std::string_view Key;   // as given to "check --engine"
    std::string_view Title; // as the script window lists it
    // Cbuf_InsertText: exec inserts a file only when it fits the command buffer with a byte to
    // spare, so this is the buffer's size less one.
    size_t ScriptLimit = 0;
    // Com_Frame: a frame waits 1000 / com_maxfps whole milliseconds; this is com_maxfps as the
    // game (or the config it ships) sets it.
    int DefaultMaxFps = 0;
    // ClientCleanName: whether black color codes stay in the name.
    bool KeepsBlackCodes = false;
    // Cbuf_Execute tests "if (cmd_wait)", so a negative wait never counts down to 0.
    bool NegativeWaitStalls = false;
    // SV_AddServerCommand: a loading player is dropped past PendingCommandLimit.
    bool DropsLoadingPlayers = false;
    // Cvar_Set_f joins the words into combined[256] and stops before a word it would overflow:
    // a name this long or longer becomes an empty name. 0: no such limit.
    size_t EmptiedNameBytes = 0;
    // Cbuf_Execute: a ';' after "//" outside quotes is part of the comment, up to the line end.
    bool CommentHoldsSemicolons = false;
    // Info_SetValueForKey: the whole userinfo (every user setting) stays under MAX_INFO_STRING,
    // or the name key is left out.
    size_t UserinfoLimit = 0;
    // MSG_ReadString: the server reads every client command with each '%' turned into '.'.
    bool PercentReadAsDot = true;
};

inline constexpr size_t RetailScriptLimit = 16383;
inline constexpr size_t OpenSourceScriptLimit = 131071;
inline constexpr size_t RtcwProScriptLimit = 32767;
// The longest name Cvar_Set_f of the retail game keeps.
inline constexpr size_t SetNameLimit = 254;

// com_maxfps as the tool and the script window take it.
inline constexpr int LeastMaxFps = 1;
inline constexpr int MostMaxFps = 1000;

// How long a game frame lasts at a com_maxfps, as Com_Frame computes it: whole milliseconds.
constexpr int FrameMilliseconds(int maxFps) {
    return 1000 / maxFps;
}

// A com_maxfps written as a whole number from LeastMaxFps to MostMaxFps, digits only.
std::optional<int> MaxFpsFromText(std::string_view text);

const EngineProfile& ProfileOf(Engine engine);
const std::array<Engine, 3>& AllEngines();
std::optional<Engine> EngineFromKey(std::string_view key);

// The game a script runs in: the engine and the player's com_maxfps.
struct GameSetup {
    Engine Id = Engine::Retail;
    int MaxFps = 85;

    GameSetup() = default;
    // Implicit: an engine alone stands for its own frame rate.
    GameSetup(Engine engine);
    GameSetup(Engine engine, int maxFps) : Id(engine), MaxFps(maxFps) {}
    int FrameMilliseconds() const { return cmq::FrameMilliseconds(MaxFps); }
    // The setup for another engine: its own frame rate where this one ran at its engine's own,
    // the player's where the player set another.
    GameSetup WithEngine(Engine engine) const;

    friend bool operator==(const GameSetup&, const GameSetup&) = default;
};

// What the server's name cleaning made of a name as it reached the server, and what it took away.
struct CleanedName {
    std::string Kept; // at most NameByteLimit bytes, before UnnamedPlayer replaces it
    size_t Uncut = 0; // the bytes it would keep without the limit
    bool Unnamed = false;
    bool BlanksOnly = false; // visible, but nothing but blanks
    bool DroppedLeadingBlanks = false;
    bool CutBlankRun = false;
    bool DroppedTrailingCaret = false;
    bool Cut = false;
    std::string BlackCodes; // each quoted, comma separated
};

// The game's ClientCleanName of the engine on a name without refused or high bytes.
CleanedName CleanName(Engine engine, std::string_view name);
// CleanName into out, whose strings keep their room from one name to the next.
void CleanNameInto(Engine engine, std::string_view name, CleanedName& out);

} // namespace cmq
