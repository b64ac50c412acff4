#pragma once

#include <optional>
#include <string>

namespace cmq {

// The per-user store of named string values under one key. Texts are 8-bit, as the rest of
// the program holds them.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text, or nothing when the key or value is missing, unreadable or not a string.
    virtual std::optional<std::string> Read(const std::string& key,
                                            const std::string& valueName) const = 0;
    // Creates the key when needed; false when the store could not be written.
    virtual bool Write(const std::string& key, const std::string& valueName,
                       const std::string& text) = 0;
};

} // namespace cmq
