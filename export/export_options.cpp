/*
 * Reads the export choices from file names and keys, and works out how long each line is shown.
 * The game's pace is computed in half milliseconds and rounded once, to the unit the format
 * stores.
 */
#include "export_options.h"

#include "game_script.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace cmq {
namespace {

// The ending must be given in lower case, as only the text's characters are lowered. The size
// check comes first so that the comparison cannot start before the text.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char e, char c) {
               return e == std::tolower(static_cast<unsigned char>(c));
           });
}

int GameDelay(const ScriptLine& line, int frameMilliseconds, ExportFormat format) {
    const long half = WaitHalfMilliseconds(line.Time, frameMilliseconds);
    // A half is rounded up: 33 half milliseconds, or 16.5 ms, become 17.
    if (format == ExportFormat::WebP) {
        return static_cast<int>((half + 1) / 2);
    }
    // A hundredth is 20 halves, and adding 10 rounds to the nearest: 50 halves, or 25 ms, give 60
    // / 20 = 3, so 30 ms. 10 halves give 1, which is raised to 2, so 20 ms.
    const long hundredths = std::max<long>(LeastGifHundredths, (half + 10) / 20);
    return static_cast<int>(hundredths * 10);
}

} // namespace

std::string_view ExtensionOf(ExportFormat format) {
    return format == ExportFormat::Gif ? ".gif" : ".webp";
}

std::optional<ExportFormat> FormatFromPath(std::string_view path) {
    for (const ExportFormat format : {ExportFormat::Gif, ExportFormat::WebP}) {
        if (EndsWithNoCase(path, ExtensionOf(format))) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<ExportPace> PaceFromKey(std::string_view key) {
    if (key == "editor") {
        return ExportPace::Editor;
    }
    if (key == "game") {
        return ExportPace::Game;
    }
    return std::nullopt;
}

std::vector<int> FrameDelays(const AnimationScript& script, const ExportOptions& options,
                             ExportFormat format) {
    std::vector<int> delays;
    delays.reserve(static_cast<size_t>(script.LineCount()));
    const int frame = options.Game.FrameMilliseconds();
    // One delay a line, in the script's order, so that the delay of line p is at index p - 1.
    for (const ScriptLine& line : script.Lines()) {
        delays.push_back(options.Pace == ExportPace::Editor ? EditorFrameMilliseconds
                                                            : GameDelay(line, frame, format));
    }
    return delays;
}

} // namespace cmq
