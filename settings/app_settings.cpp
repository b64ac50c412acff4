/*
 * Loads and saves the application's settings as text values in a SettingsStore, all under
 * SettingsKey. Flags are stored as "1" or "0", and loading falls back to empty text or off for
 * whatever is absent. Reads and writes pass through ReadSetting() and WriteSetting(), which also
 * take other keys.
 */
#include "app_settings.h"

#include <utility>

namespace cmq {
namespace {

// Only the exact text "1" is on; absent, empty or "true" is off.
bool IsOn(const SettingsStore& store, const char* valueName) {
    return ReadSetting(store, SettingsKey, valueName, "") == "1";
}

// Returns references to statics because the table in SaveSettings() keeps references, which would
// dangle if bound to temporaries.
const std::string& FlagText(bool on) {
    static const std::string one = "1";
    static const std::string zero = "0";
    return on ? one : zero;
}

} // namespace

bool IsPathSetting(std::string_view valueName) {
    return valueName == "OpenDir" || valueName == "SaveDir" || valueName.starts_with("RecentFile");
}

std::string ReadSetting(const SettingsStore& store, const std::string& key,
                        const std::string& valueName, const std::string& defaultText) {
    std::optional<std::string> stored = store.Read(key, valueName);
    if (!stored) {
        return defaultText;
    }
    // Cuts at the first zero byte: "ab\0cd" reads as "ab". Without one, find() gives npos and the
    // whole text is kept.
    return stored->substr(0, stored->find('\0'));
}

Status WriteSetting(SettingsStore& store, const std::string& key, const std::string& valueName,
                    const std::string& text) {
    return store.Write(key, valueName, text);
}

AppSettings LoadSettings(const SettingsStore& store) {
    AppSettings settings;
    settings.OpenDir = ReadSetting(store, SettingsKey, "OpenDir", "");
    settings.SaveDir = ReadSetting(store, SettingsKey, "SaveDir", "");
    settings.Name = ReadSetting(store, SettingsKey, "Name", "");
    settings.Clantag = ReadSetting(store, SettingsKey, "Clantag", "");
    settings.Reverse = IsOn(store, "Reverse");
    settings.EditItem = IsOn(store, "EditItem");
    return settings;
}

Status SaveSettings(SettingsStore& store, const AppSettings& settings) {
    const std::pair<const char*, const std::string&> values[] = {
        {"EditItem", FlagText(settings.EditItem)},
        {"Name", settings.Name},
        {"Clantag", settings.Clantag},
        {"Reverse", FlagText(settings.Reverse)},
        {"OpenDir", settings.OpenDir},
        {"SaveDir", settings.SaveDir},
    };
    for (const auto& [valueName, text] : values) {
        // Stops at the first failure and keeps what was written before it: if Clantag fails,
        // EditItem and Name already hold their new values.
        if (Status written = WriteSetting(store, SettingsKey, valueName, text); !written) {
            return written;
        }
    }
    return {};
}

} // namespace cmq
