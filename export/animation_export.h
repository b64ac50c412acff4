#pragma once

#include "export_options.h"
#include "result.h"
#include "script_model.h"

#include <functional>
#include <string>

namespace cmq {

// Hears after each frame is made how many of the total are done; false stops the export.
using ExportProgress = std::function<bool(int done, int total)>;

inline constexpr const char* ExportCancelledText = "The export was cancelled.";
inline constexpr const char* NothingToExportText = "There is no animation to export!";
inline constexpr const char* UnknownFormatText = "The file name must end in .gif or .webp.";

inline bool IsCancelled(const Status& status) {
    return !status && status.error().Number == ErrorNumber::ExportCancelled;
}

// Refuses, with ExportTooWide, a canvas wider than the format holds; no Text the renderer
// draws is exactly as wide as a format's largest, so the edge is told here.
Status FitsCanvas(int width, ExportFormat format);

// Writes the script as an animated image that loops forever, one frame a line, each drawn as
// the preview shows it, in the format the path's extension names. The file replaces the old
// one as a whole, with the mode a new file of the user gets; a failure or a cancel leaves the
// old one as it was. Needs a QGuiApplication (the offscreen platform will do).
Status ExportAnimation(const AnimationScript& script, const ExportOptions& options,
                       const std::string& path, const ExportProgress& progress = {});

} // namespace cmq
