#pragma once

#include "engine_profile.h"
#include "script_model.h"

#include <optional>
#include <string_view>
#include <vector>

namespace cmq {

enum class ExportFormat { Gif, WebP };
// The editor's player shows every frame 100 ms; the game waits each line's Time.
enum class ExportPace { Editor, Game };

struct ExportOptions {
    ExportPace Pace = ExportPace::Editor;
    GameSetup Game; // whose frame rate the game's pace follows
    int Scale = 1;  // 1 or 2
};

inline constexpr int EditorFrameMilliseconds = 100;
// Many viewers show a GIF delay under 2 hundredths as 10.
inline constexpr int LeastGifHundredths = 2;

// ".gif" or ".webp", as the format's file names end.
std::string_view ExtensionOf(ExportFormat format);
// ".gif" or ".webp" at the end of the file name, in any case.
std::optional<ExportFormat> FormatFromPath(std::string_view path);
// "editor" or "game", as the command line names them.
std::optional<ExportPace> PaceFromKey(std::string_view key);

// How long each line is shown, in the milliseconds the file can hold: whole hundredths of a
// second, at least LeastGifHundredths, for a GIF; whole milliseconds for a WebP.
std::vector<int> FrameDelays(const AnimationScript& script, const ExportOptions& options,
                             ExportFormat format);

} // namespace cmq
