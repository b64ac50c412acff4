/*
 * Turns a script into an animated image file. The request is checked and the canvas measured
 * before the output is started; then each line is rendered, queued so that alike neighbours merge,
 * and encoded into the pending file. Commit comes last, after the encoder has finished, so an
 * error or a cancel on the way returns without it.
 */
#include "animation_export.h"

#include "animation_encoder.h"
#include "file_io.h"
#include "indexed_renderer.h"

#include <algorithm>

namespace cmq {

namespace {

// Every frame shares the canvas of the widest.
int CanvasWidth(const AnimationScript& script, const FrameRenderer& renderer) {
    // Starts at 1 so that the canvas has a width even if every line measures 0.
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

// A frame waits until the next one shows whether it is shown longer: alike neighbours are one
// frame with their delays summed.
class FrameQueue {
  public:
    // Keeps a reference, so the encoder must outlive the queue.
    explicit FrameQueue(AnimationEncoder& encoder) : encoder_(encoder) {}

    // frame is left with what was in its place.
    Status Push(IndexedFrame& frame, int delay) {
        // The first frame has nothing to be compared with, so the whole canvas counts as changed.
        if (!waiting_) {
            std::swap(pending_, frame);
            changed_ = {0, 0, pending_.Width, pending_.Height};
            delay_ = delay;
            waiting_ = true;
            return {};
        }
        const FrameRect changed = ChangedRect(pending_, frame);
        // Asks whether the delay fits in the room left. With a longest delay of 655350 and 655300
        // already waiting, another 100 does not fit: the waiting frame is flushed and the same
        // picture queued again with an empty rectangle, which only adds time.
        if (changed.Empty() && delay <= encoder_.LongestDelay() - delay_) {
            delay_ += delay;
            return {};
        }
        // Flush makes the waiting frame the shown one, which is the frame that changed was
        // measured against. The comparison therefore has to come before it, and the swap after.
        Status added = Flush();
        std::swap(pending_, frame);
        changed_ = changed;
        delay_ = delay;
        waiting_ = true;
        return added;
    }

    // Must also be called once after the last Push, or the last frame never reaches the encoder.
    // With nothing waiting it does nothing.
    Status Flush() {
        if (!waiting_) {
            return {};
        }
        waiting_ = false;
        const Status added =
            encoder_.Add(pending_, shownOne_ ? &shown_ : nullptr, changed_, delay_);
        // The frame just added becomes the previous one for the next Add; what lands in pending_
        // is stale until Push replaces it.
        std::swap(shown_, pending_);
        shownOne_ = true;
        return added;
    }

  private:
    AnimationEncoder& encoder_;
    IndexedFrame shown_; // the last one the encoder has
    bool shownOne_ = false;
    IndexedFrame pending_;
    FrameRect changed_;
    int delay_ = 0;
    bool waiting_ = false;
};

// The file's bytes go to its replacement as they are made.
class FileSink : public ByteSink {
  public:
    explicit FileSink(PendingFile& file) : file_(file) {}
    Status Append(std::string_view bytes) override { return file_.Append(bytes); }
    Status Patch(std::uint64_t offset, std::string_view bytes) override {
        return file_.Patch(offset, bytes);
    }

  private:
    PendingFile& file_;
};

Status EncodeFrames(const AnimationScript& script, const ExportOptions& options,
                    ExportFormat format, IndexedRenderer& renderer, int width,
                    const ExportProgress& progress, ByteSink& sink) {
    auto encoder = MakeEncoder(format, width, renderer.Frames().Height(), sink);
    if (!encoder) {
        return encoder.error();
    }
    AnimationEncoder& frames = *encoder.value();
    const std::vector<int> delays = FrameDelays(script, options, format);
    FrameQueue queue(frames);
    IndexedFrame frame;
    const int total = script.LineCount();
    for (int p = 1; p <= total; ++p) {
        renderer.Render(script.LineAt(p).Text, width, frame);
        // Lines count from 1, delays from 0. The cap keeps a single delay within what the encoder
        // takes, which the queue's sum relies on.
        const int delay = std::min(delays[static_cast<size_t>(p - 1)], frames.LongestDelay());
        if (Status added = queue.Push(frame, delay); !added) {
            return added;
        }
        // Asked after the last line too, so a cancel there still stops the export before Finish.
        if (progress && !progress(p, total)) {
            return Error{ErrorNumber::ExportCancelled, ExportCancelledText};
        }
    }
    // The last frame is still waiting here, and it must be added before Finish ends the file.
    Status flushed = queue.Flush();
    return flushed ? frames.Finish() : flushed;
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
    IndexedRenderer renderer(options.Scale);
    const int width = CanvasWidth(script, renderer.Frames());
    if (Status fits = FitsCanvas(width, *format); !fits) {
        return fits;
    }
    auto file = StartFile(path);
    if (!file) {
        return file.error();
    }
    FileSink sink(file.value());
    if (Status encoded = EncodeFrames(script, options, *format, renderer, width, progress, sink);
        !encoded) {
        return encoded; // the replacement goes with the file
    }
    return file.value().Commit();
}

} // namespace

Status FitsCanvas(int width, ExportFormat format) {
    // The limit itself still fits: for a GIF 65535 passes and 65536 is refused.
    return width > LargestWidth(format) ? Status{TooWide(width, format)} : Status{};
}

Status ExportAnimation(const AnimationScript& script, const ExportOptions& options,
                       const std::string& path, const ExportProgress& progress) {
    return CatchOutOfMemory([&] { return Export(script, options, path, progress); });
}

} // namespace cmq
