#include "gif_encoder.h"

#include "frame_renderer.h"

#include <gif_lib.h>

#include <array>
#include <limits>
#include <vector>

namespace cmq {
namespace {

// A color table holds a power of two; the entries past FramePalette stay unused.
constexpr int TableSize = 16;
static_assert(FramePalette.size() <= TableSize);

Error GifError(int code) {
    const char* text = GifErrorString(code);
    return {ErrorNumber::ExportEncoderFailed,
            std::string("The GIF could not be made: ") + (text ? text : "unknown error") + "."};
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

int Distance(RgbColor a, QRgb b) {
    const int red = a.Red - qRed(b);
    const int green = a.Green - qGreen(b);
    const int blue = a.Blue - qBlue(b);
    return red * red + green * green + blue * blue;
}

GifPixelType NearestIndex(QRgb pixel) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < FramePalette.size(); ++i) {
        const int distance = Distance(FramePalette[i], pixel);
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return static_cast<GifPixelType>(best);
}

class GifEncoder : public AnimationEncoder {
  public:
    GifEncoder(GifFileType* gif, int width, int height)
        : gif_(gif), width_(width), height_(height), row_(static_cast<size_t>(width)) {}
    ~GifEncoder() override { Close(); }

    Status Start();
    Status Add(const QImage& frame, int delay) override;
    Result<std::string> Finish() override;

  private:
    Status Check(int result) const { return result == GIF_OK ? Status{} : GifError(gif_->Error); }
    Status PutLoopForever();
    Status PutRow(const QRgb* pixels);
    int Close();

    GifFileType* gif_;
    int width_;
    int height_;
    std::vector<GifPixelType> row_;
    std::string bytes_;
    // Pixels repeat along a row; the last one's index saves the search.
    QRgb lastPixel_ = 0;
    GifPixelType lastIndex_ = NearestIndex(0);
};

Status GifEncoder::Start() {
    gif_->UserData = &bytes_;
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
    if (done) {
        done = Check(EGifPutExtensionBlock(gif_, sizeof application - 1, application));
    }
    if (done) {
        done = Check(EGifPutExtensionBlock(gif_, sizeof repeat, repeat));
    }
    return done ? Check(EGifPutExtensionTrailer(gif_)) : done;
}

Status GifEncoder::PutRow(const QRgb* pixels) {
    for (int x = 0; x < width_; ++x) {
        if (pixels[x] != lastPixel_) {
            lastPixel_ = pixels[x];
            lastIndex_ = NearestIndex(lastPixel_);
        }
        row_[static_cast<size_t>(x)] = lastIndex_;
    }
    return Check(EGifPutLine(gif_, row_.data(), width_));
}

Status GifEncoder::Add(const QImage& frame, int delay) {
    if (!gif_) {
        return GifError(E_GIF_ERR_NOT_WRITEABLE);
    }
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay / 10;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    const size_t blockSize = EGifGCBToExtension(&control, block);
    Status done =
        Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(blockSize), block));
    if (done) {
        done = Check(EGifPutImageDesc(gif_, 0, 0, width_, height_, false, nullptr));
    }
    for (int y = 0; done && y < height_; ++y) {
        done = PutRow(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)));
    }
    return done;
}

int GifEncoder::Close() {
    int code = E_GIF_SUCCEEDED;
    if (gif_ && EGifCloseFile(gif_, &code) != GIF_OK) {
        gif_ = nullptr;
        return code;
    }
    gif_ = nullptr;
    return E_GIF_SUCCEEDED;
}

Result<std::string> GifEncoder::Finish() {
    // Closing writes the trailer byte.
    if (const int code = Close(); code != E_GIF_SUCCEEDED) {
        return GifError(code);
    }
    return std::move(bytes_);
}

} // namespace

Result<std::unique_ptr<AnimationEncoder>> MakeGifEncoder(int width, int height) {
    int code = E_GIF_SUCCEEDED;
    GifFileType* gif = EGifOpen(nullptr, AppendBytes, &code);
    if (!gif) {
        return GifError(code);
    }
    auto encoder = std::make_unique<GifEncoder>(gif, width, height);
    if (Status started = encoder->Start(); !started) {
        return started.error();
    }
    return std::unique_ptr<AnimationEncoder>(std::move(encoder));
}

} // namespace cmq
