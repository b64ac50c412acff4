#include "gif_encoder.h"

#include "frame_renderer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace cmq {
namespace {

// A color table holds a power of two; the entries past FramePalette stay unused, and the
// first of them marks a pixel that shows the frame before.
constexpr int TableSize = 16;
constexpr GifPixelType Transparent = FramePalette.size();
static_assert(FramePalette.size() < TableSize);

// The delay is a 16-bit count of hundredths.
constexpr int LongestGifDelay = 65535 * 10;

Error GifError(int code) {
    const char* text = GifErrorString(code);
    return {ErrorNumber::ExportEncoderFailed,
            std::string("The GIF could not be made: ") + (text ? text : "unknown error") + "."};
}

class GifEncoder : public AnimationEncoder {
  public:
    GifEncoder(int width, int height, ByteSink& sink)
        : width_(width), height_(height), sink_(sink), row_(static_cast<size_t>(width)) {}
    ~GifEncoder() override { Close(); }

    Status Open();
    Status Add(const IndexedFrame& frame, const IndexedFrame* previous, FrameRect changed,
               int delay) override;
    Status Finish() override;
    int LongestDelay() const override { return LongestGifDelay; }

  private:
    static int Write(GifFileType* gif, const GifByteType* bytes, int count);
    // The sink's own failure says more than giflib's "failed to write".
    Status Check(int result) const {
        if (!written_) {
            return written_;
        }
        return result == GIF_OK ? Status{} : GifError(gif_->Error);
    }
    Status PutLoopForever();
    Status PutControl(int delay, bool transparent);
    int Close();

    GifFileType* gif_ = nullptr;
    int width_;
    int height_;
    ByteSink& sink_;
    Status written_;
    std::vector<GifPixelType> row_;
};

int GifEncoder::Write(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* encoder = static_cast<GifEncoder*>(gif->UserData);
    if (!encoder->written_) {
        return 0;
    }
    encoder->written_ = encoder->sink_.Append(
        std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)));
    return encoder->written_ ? count : 0;
}

Status GifEncoder::Open() {
    int code = E_GIF_SUCCEEDED;
    gif_ = EGifOpen(this, Write, &code);
    if (!gif_) {
        return GifError(code);
    }
    std::array<GifColorType, TableSize> colors{};
    for (size_t i = 0; i < FramePalette.size(); ++i) {
        colors[i] = {FramePalette[i].Red, FramePalette[i].Green, FramePalette[i].Blue};
    }
    ColorMapObject* table = GifMakeMapObject(TableSize, colors.data());
    if (!table) {
        return GifError(E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    EGifSetGifVersion(gif_, true);
    const Status screen = Check(EGifPutScreenDesc(gif_, width_, height_, 8, 0, table));
    GifFreeMapObject(table);
    return screen ? PutLoopForever() : screen;
}

// The NETSCAPE2.0 application block with a repeat count of 0: loop forever.
Status GifEncoder::PutLoopForever() {
    static constexpr char application[] = "NETSCAPE2.0";
    static constexpr GifByteType repeat[] = {1, 0, 0};
    Status done = Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    // The - 1 leaves out the terminating NUL: the identifier is exactly 11 bytes.
    if (done) {
        done = Check(EGifPutExtensionBlock(gif_, sizeof application - 1, application));
    }
    if (done) {
        done = Check(EGifPutExtensionBlock(gif_, sizeof repeat, repeat));
    }
    return done ? Check(EGifPutExtensionTrailer(gif_)) : done;
}

// Each frame stays in place under the next, which draws only what changed.
Status GifEncoder::PutControl(int delay, bool transparent) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::min(delay, LongestGifDelay) / 10;
    control.TransparentColor = transparent ? Transparent : NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    const size_t blockSize = EGifGCBToExtension(&control, block);
    return Check(
        EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(blockSize), block));
}

Status GifEncoder::Add(const IndexedFrame& frame, const IndexedFrame* previous, FrameRect changed,
                       int delay) {
    if (!gif_) {
        return GifError(E_GIF_ERR_NOT_WRITEABLE);
    }
    if (!previous) {
        changed = {0, 0, width_, height_};
    } else if (changed.Empty()) {
        changed = {0, 0, 1, 1}; // one pixel that shows the one before: the time goes on
    }
    Status done = PutControl(delay, previous != nullptr);
    if (done) {
        done = Check(EGifPutImageDesc(gif_, changed.X, changed.Y, changed.Width, changed.Height,
                                      false, nullptr));
    }
    for (int y = changed.Y; done && y < changed.Y + changed.Height; ++y) {
        // giflib masks the row it is given in place.
        const GifPixelType* now = frame.Row(y) + changed.X;
        const GifPixelType* before = previous ? previous->Row(y) + changed.X : nullptr;
        // An unchanged pixel that goes on the run before it keeps its color: a longer run
        // packs better than a change to transparent and back.
        GifPixelType last = Transparent;
        for (int x = 0; x < changed.Width; ++x) {
            const bool same = before && now[x] == before[x];
            last = same && now[x] != last ? Transparent : now[x];
            row_[static_cast<size_t>(x)] = last;
        }
        done = Check(EGifPutLine(gif_, row_.data(), changed.Width));
    }
    return done;
}

// Drops the handle on success and failure alike, so the destructor's call after Finish does
// nothing.
int GifEncoder::Close() {
    int code = E_GIF_SUCCEEDED;
    if (gif_ && EGifCloseFile(gif_, &code) != GIF_OK) {
        gif_ = nullptr;
        return code;
    }
    gif_ = nullptr;
    return E_GIF_SUCCEEDED;
}

Status GifEncoder::Finish() {
    // Closing writes the trailer byte.
    const int code = Close();
    if (!written_) {
        return written_;
    }
    return code == E_GIF_SUCCEEDED ? Status{} : Status{GifError(code)};
}

} // namespace

Result<std::unique_ptr<AnimationEncoder>> MakeGifEncoder(int width, int height, ByteSink& sink) {
    auto encoder = std::make_unique<GifEncoder>(width, height, sink);
    if (Status opened = encoder->Open(); !opened) {
        return opened.error();
    }
    return std::unique_ptr<AnimationEncoder>(std::move(encoder));
}

} // namespace cmq
