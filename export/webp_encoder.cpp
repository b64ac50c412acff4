#include "webp_encoder.h"

#include "frame_renderer.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace cmq {
namespace {

Error WebPError(std::string_view why) {
    return {ErrorNumber::ExportEncoderFailed,
            "The WebP could not be made: " + std::string(why.empty() ? "unknown error" : why) +
                "."};
}

// The canvas's color where no frame is drawn yet: the opaque gray, Blue Green Red Alpha from
// the top byte down.
std::uint32_t Background() {
    const RgbColor gray = PreviewBackground;
    return std::uint32_t{gray.Blue} << 24 | std::uint32_t{gray.Green} << 16 |
           std::uint32_t{gray.Red} << 8 | 0xffu;
}

class WebPEncoder : public AnimationEncoder {
  public:
    WebPEncoder(WebPAnimEncoder* encoder, int width, int height)
        : encoder_(encoder), width_(width), height_(height) {}
    ~WebPEncoder() override { WebPAnimEncoderDelete(encoder_); }

    Status Add(const QImage& frame, int delay) override;
    Result<std::string> Finish() override;

  private:
    Error LastError() const { return WebPError(WebPAnimEncoderGetError(encoder_)); }

    WebPAnimEncoder* encoder_;
    int width_;
    int height_;
    int timestamp_ = 0;
};

Status WebPEncoder::Add(const QImage& frame, int delay) {
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        return WebPError("the library is not the one built against");
    }
    config.lossless = 1;
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    // Format_RGB32 lies in memory as blue, green, red and an unused byte.
    if (!WebPPictureImportBGRX(&picture, pixels.constBits(),
                               static_cast<int>(pixels.bytesPerLine()))) {
        WebPPictureFree(&picture);
        return WebPError("out of memory");
    }
    const bool added = WebPAnimEncoderAdd(encoder_, &picture, timestamp_, &config) != 0;
    WebPPictureFree(&picture);
    if (!added) {
        return LastError();
    }
    timestamp_ += delay;
    return {};
}

Result<std::string> WebPEncoder::Finish() {
    // The end time gives the last frame its length.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, timestamp_, nullptr)) {
        return LastError();
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_, &data)) {
        return LastError();
    }
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return bytes;
}

} // namespace

Result<std::unique_ptr<AnimationEncoder>> MakeWebPEncoder(int width, int height) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) {
        return WebPError("the library is not the one built against");
    }
    options.anim_params.loop_count = 0;
    options.anim_params.bgcolor = Background();
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder) {
        return WebPError("out of memory");
    }
    return std::unique_ptr<AnimationEncoder>(std::make_unique<WebPEncoder>(encoder, width, height));
}

} // namespace cmq
