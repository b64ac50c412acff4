#pragma once

#include "settings_store.h"

#include <string>
#include <vector>

namespace cmq {

inline constexpr size_t RecentFileCount = 8;

// The files last opened or saved, newest first, as RecentFile1 to RecentFile8 of the program's
// key; a gap in the numbers ends the list.
std::vector<std::string> LoadRecentFiles(const SettingsStore& store);
// Stops at the first value that cannot be written, as SaveSettings does.
Status SaveRecentFiles(SettingsStore& store, const std::vector<std::string>& paths);

// path first and only once, the oldest dropped beyond RecentFileCount.
std::vector<std::string> WithRecentFile(std::vector<std::string> paths, const std::string& path);
std::vector<std::string> WithoutRecentFile(std::vector<std::string> paths, const std::string& path);

} // namespace cmq
