#pragma once

#include "settings_store.h"

#include <string>

namespace cmq {

// What the editor keeps of how it was left, for its next start: value names of the program's
// key, after the six settings.
inline constexpr const char* WindowPlaceValue = "WindowPlace"; // the main window's size and place
inline constexpr const char* ShowColorsValue = "ShowColors";   // "1" or "0"
inline constexpr const char* GameSpeedValue = "GameSpeed";     // "1" or "0"
inline constexpr const char* EngineValue = "Engine";           // the key of the checked engine
// The export's last choices: "gif" or "webp", "editor" or "game", the engine's key, a number.
inline constexpr const char* ExportFormatValue = "ExportFormat";
inline constexpr const char* ExportPaceValue = "ExportPace";
inline constexpr const char* ExportEngineValue = "ExportEngine";
inline constexpr const char* ExportMaxFpsValue = "ExportMaxFps";
inline constexpr const char* ExportScaleValue = "ExportScale";

struct WindowState {
    std::string Place; // as the window system saves a window's size and place, in base 64
    bool ShowColors = false;
    bool GameSpeed = false;
    std::string Engine; // empty: none chosen yet

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

WindowState LoadWindowState(const SettingsStore& store);
// "1" or "0".
Status SaveFlag(SettingsStore& store, const char* valueName, bool on);

} // namespace cmq
