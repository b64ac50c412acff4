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

struct EngineProfile {
    Engine Id = Engine::Retail;
    std::string_view Key;   // as given to "check --engine"
    std::string_view Title; // as the script window lists it
    size_t ScriptLimit = 0; // the largest script exec runs
    int FrameMilliseconds = 0;
    bool KeepsBlackCodes = false;
    bool NegativeWaitStalls = false;
    bool DropsLoadingPlayers = false;
    bool PercentCrashesLoading = false;
    bool PercentCrashesVoiceChat = false;
};

inline constexpr size_t RetailScriptLimit = 16383;
inline constexpr size_t OpenSourceScriptLimit = 131071;

const EngineProfile& ProfileOf(Engine engine);
const std::array<Engine, 3>& AllEngines();
std::optional<Engine> EngineFromKey(std::string_view key);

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

} // namespace cmq
