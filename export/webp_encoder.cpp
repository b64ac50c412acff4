#include "webp_encoder.h"

#include "frame_renderer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <array>

namespace cmq {
namespace {

Error WebPError(std::string_view why) {
    return {ExportErrorNumber::EncoderFailed,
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
    WebPEncoder(WebPAnimEncoder* encoder, int width, int height, ByteSink& sink)
        : encoder_(encoder), width_(width), height_(height), sink_(sink) {}
    ~WebPEncoder() override { WebPAnimEncoderDelete(encoder_); }

    Status Add(const IndexedFrame& frame, const IndexedFrame* previous, FrameRect changed,
               int delay) override;
    Status Finish() override;
    // The duration is 24 bits of milliseconds.
    int LongestDelay() const override { return (1 << 24) - 1; }

  private:
    Error LastError() const { return WebPError(WebPAnimEncoderGetError(encoder_)); }

    WebPAnimEncoder* encoder_;
    int width_;
    int height_;
    ByteSink& sink_;
    int timestamp_ = 0;
};

// The palette as the encoder's pixels: alpha, red, green, blue from the top byte down.
std::uint32_t Argb(RgbColor color) {
    return 0xff000000u | std::uint32_t{color.Red} << 16 | std::uint32_t{color.Green} << 8 |
           color.Blue;
}

Status WebPEncoder::Add(const IndexedFrame& frame, const IndexedFrame*, FrameRect, int delay) {
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        return WebPError("the library is not the one built against");
    }
    config.lossless = 1;
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    if (!WebPPictureAlloc(&picture)) {
        return WebPError("out of memory");
    }
    std::array<std::uint32_t, FramePalette.size()> colors{};
    std::transform(FramePalette.begin(), FramePalette.end(), colors.begin(), Argb);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* indices = frame.Row(y);
        std::uint32_t* argb = picture.argb + static_cast<ptrdiff_t>(y) * picture.argb_stride;
        for (int x = 0; x < width_; ++x) {
            argb[x] = colors[indices[x]];
        }
    }
    const bool added = WebPAnimEncoderAdd(encoder_, &picture, timestamp_, &config) != 0;
    WebPPictureFree(&picture);
    if (!added) {
        return LastError();
    }
    timestamp_ += delay;
    return {};
}

Status WebPEncoder::Finish() {
    // The end time gives the last frame its length.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, timestamp_, nullptr)) {
        return LastError();
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_, &data)) {
        return LastError();
    }
    Status written =
        sink_.Append(std::string_view(reinterpret_cast<const char*>(data.bytes), data.size));
    WebPDataClear(&data);
    return written;
}

} // namespace

Result<std::unique_ptr<AnimationEncoder>> MakeWebPEncoder(int width, int height, ByteSink& sink) {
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
    return std::unique_ptr<AnimationEncoder>(
        std::make_unique<WebPEncoder>(encoder, width, height, sink));
}

} // namespace cmq
