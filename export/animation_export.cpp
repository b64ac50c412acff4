#include "animation_export.h"

#include "animation_encoder.h"
#include "file_io.h"
#include "frame_renderer.h"

#include <algorithm>

namespace cmq {

namespace {

// Every frame shares the canvas of the widest.
int CanvasWidth(const AnimationScript& script, const FrameRenderer& renderer) {
    int width = 1;
    for (const ScriptLine& line : script.Lines()) {
        width = std::max(width, renderer.WidthFor(line.Text));
    }
    return width;
}

Error TooWide(int width, ExportFormat format) {
    return {ErrorNumber::ExportTooWide,
            "The widest frame is " + std::to_string(width) + " pixels wide; " +
                (format == ExportFormat::Gif ? "a GIF" : "a WebP") + " holds at most " +
                std::to_string(LargestWidth(format)) + "."};
}

Result<std::string> EncodeFrames(const AnimationScript& script, const ExportOptions& options,
                                 ExportFormat format, const ExportProgress& progress) {
    const FrameRenderer renderer(options.Scale);
    const int width = CanvasWidth(script, renderer);
    if (width > LargestWidth(format)) {
        return TooWide(width, format);
    }
    auto encoder = MakeEncoder(format, width, renderer.Height());
    if (!encoder) {
        return encoder.error();
    }
    const std::vector<int> delays = FrameDelays(script, options, format);
    const int total = script.LineCount();
    for (int p = 1; p <= total; ++p) {
        const QImage frame = renderer.Render(script.LineAt(p).Text, width);
        if (Status added = encoder.value()->Add(frame, delays[static_cast<size_t>(p - 1)]);
            !added) {
            return added.error();
        }
        if (progress && !progress(p, total)) {
            return Error{ErrorNumber::ExportCancelled, ExportCancelledText};
        }
    }
    return encoder.value()->Finish();
}

Status Export(const AnimationScript& script, const ExportOptions& options, const std::string& path,
              const ExportProgress& progress) {
    const auto format = FormatFromPath(path);
    if (!format) {
        return Error{ErrorNumber::ExportUnknownFormat, UnknownFormatText};
    }
    if (options.Scale < 1 || options.Scale > FrameRenderer::LargestScale) {
        return Error{ErrorNumber::ExportBadScale, "The scale must be 1 or 2."};
    }
    if (script.LineCount() == 0) {
        return Error{ErrorNumber::NothingToExport, NothingToExportText};
    }
    const auto bytes = EncodeFrames(script, options, *format, progress);
    if (!bytes) {
        return bytes.error();
    }
    return WriteFileAtomically(path, bytes.value());
}

} // namespace

Status ExportAnimation(const AnimationScript& script, const ExportOptions& options,
                       const std::string& path, const ExportProgress& progress) {
    return CatchOutOfMemory([&] { return Export(script, options, path, progress); });
}

} // namespace cmq
