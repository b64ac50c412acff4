/*
 * Turns the texts under the program's key into a WindowState, where only "1" switches a flag on
 * and a missing value means off or empty, and writes single flags in that same form.
 */
#include "window_state.h"

#include "app_settings.h"

namespace cmq {

WindowState LoadWindowState(const SettingsStore& store) {
    WindowState state;
    state.Place = ReadSetting(store, SettingsKey, WindowPlaceValue, "");
    state.ShowColors = ReadSetting(store, SettingsKey, ShowColorsValue, "") == "1";
    state.GameSpeed = ReadSetting(store, SettingsKey, GameSpeedValue, "") == "1";
    state.Engine = ReadSetting(store, SettingsKey, EngineValue, "");
    return state;
}

Status SaveFlag(SettingsStore& store, const char* valueName, bool on) {
    return WriteSetting(store, SettingsKey, valueName, on ? "1" : "0");
}

} // namespace cmq
