#pragma once

#include "settings_store.h"

#include <string>

namespace cmq {

inline constexpr const char* SettingsKey = "Software/Chromamarquee";

struct AppSettings {
    std::string OpenDir; // UTF-8, as paths are
    std::string SaveDir; // UTF-8
    std::string Name;
    std::string Clantag;
    bool Reverse = false;
    bool EditItem = false;

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The stored text, cut before a zero byte, or the default when it cannot be had.
std::string ReadSetting(const SettingsStore& store, const std::string& key,
                        const std::string& valueName, const std::string& defaultText);
Status WriteSetting(SettingsStore& store, const std::string& key, const std::string& valueName,
                    const std::string& text);

// Reads the six values; the caller applies EditItem to the list.
AppSettings LoadSettings(const SettingsStore& store);
// Writes the six values, the flags as "1" or "0"; stops at the first that fails, since each
// failure may have cost the store's whole wait for its lock.
Status SaveSettings(SettingsStore& store, const AppSettings& settings);

} // namespace cmq
