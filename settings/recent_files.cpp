/*
 * Keeps the recent paths as numbered string values in a SettingsStore. Loading goes up from the
 * first place and stops at the first empty one, while saving writes the places past the list too.
 * WithRecentFile and WithoutRecentFile change a list in memory only, which lasts once
 * SaveRecentFiles has written it.
 */
#include "recent_files.h"

#include "app_settings.h"

#include <algorithm>

namespace cmq {
namespace {

std::string ValueName(size_t index) {
    return "RecentFile" + std::to_string(index + 1);
}

} // namespace

std::vector<std::string> LoadRecentFiles(const SettingsStore& store) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < RecentFileCount; ++i) {
        const std::string path = ReadSetting(store, SettingsKey, ValueName(i), "");
        if (path.empty()) {
            break;
        }
        // A path stored twice keeps its later place: A, B, A loads as B, A.
        paths = WithoutRecentFile(std::move(paths), path);
        paths.push_back(path);
    }
    return paths;
}

// The places past the list are emptied, so that a shorter list does not end in old names.
Status SaveRecentFiles(SettingsStore& store, const std::vector<std::string>& paths) {
    for (size_t i = 0; i < RecentFileCount; ++i) {
        if (Status written =
                WriteSetting(store, SettingsKey, ValueName(i), i < paths.size() ? paths[i] : "");
            !written) {
            return written;
        }
    }
    return {};
}

std::vector<std::string> WithRecentFile(std::vector<std::string> paths, const std::string& path) {
    // Taken out first, a path already in a full list moves to the front without pushing the oldest
    // out.
    paths = WithoutRecentFile(std::move(paths), path);
    paths.insert(paths.begin(), path);
    if (paths.size() > RecentFileCount) {
        paths.resize(RecentFileCount);
    }
    return paths;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> paths,
                                           const std::string& path) {
    std::erase(paths, path);
    return paths;
}

} // namespace cmq
