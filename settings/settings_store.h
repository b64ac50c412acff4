#pragma once

#include "result.h"

#include <optional>
#include <string>
#include <string_view>

namespace cmq {

// OpenDir, SaveDir and the RecentFile values: a path may hold any character, a player's name
// cannot.
bool IsPathSetting(std::string_view valueName);

// The per-user store of named string values under one key. Texts are 8-bit (Windows-1252), as
// the rest of the program holds them, except the values IsPathSetting names: UTF-8 paths.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key or value is missing, unreadable or not a string.
    virtual std::optional<std::string> Read(const std::string& key,
                                            const std::string& valueName) const = 0;
    // Creates the key when needed; fails, saying why, when the store could not be written.
    virtual Status Write(const std::string& key, const std::string& valueName,
                         const std::string& text) = 0;
};

} // namespace cmq
