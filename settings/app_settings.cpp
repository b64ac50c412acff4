#include "app_settings.h"

namespace cmq {
namespace {

bool IsOn(const SettingsStore& store, const char* valueName) {
    return ReadSetting(store, SettingsKey, valueName, "") == "1";
}

const char* FlagText(bool on) {
    return on ? "1" : "0";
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
    return stored->substr(0, stored->find('\0'));
}

void WriteSetting(SettingsStore& store, const std::string& key, const std::string& valueName,
                  const std::string& text) {
    // A failed write goes unreported: the next load reads whatever the store holds.
    static_cast<void>(store.Write(key, valueName, text));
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

void SaveSettings(SettingsStore& store, const AppSettings& settings) {
    WriteSetting(store, SettingsKey, "EditItem", FlagText(settings.EditItem));
    WriteSetting(store, SettingsKey, "Name", settings.Name);
    WriteSetting(store, SettingsKey, "Clantag", settings.Clantag);
    WriteSetting(store, SettingsKey, "Reverse", FlagText(settings.Reverse));
    WriteSetting(store, SettingsKey, "OpenDir", settings.OpenDir);
    WriteSetting(store, SettingsKey, "SaveDir", settings.SaveDir);
}

} // namespace cmq
