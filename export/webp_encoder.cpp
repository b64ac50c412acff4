#include "webp_encoder.h"

#include "frame_renderer.h"

#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace cmq {
namespace {

// The flags of the VP8X chunk, and of an ANMF chunk's last byte.
constexpr std::uint8_t AnimationFlag = 0x02;
constexpr std::uint8_t AlphaFlag = 0x10;
constexpr std::uint8_t NoBlending = 0x02;
// The size of a RIFF header, "RIFF", its size and "WEBP", before the first chunk.
constexpr size_t RiffHeader = 12;
constexpr size_t FlagsOffset = RiffHeader + 8;
constexpr int LongestWebPDelay = (1 << 24) - 1; // 24 bits of milliseconds

Error WebPError(std::string_view why) {
    return {ErrorNumber::ExportEncoderFailed,
            "The WebP could not be made: " + std::string(why.empty() ? "unknown error" : why) +
                "."};
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i) & 0xff);
    }
}

std::string ChunkHeader(std::string_view fourCc, size_t size) {
    std::string header(fourCc);
    PutLittle(header, static_cast<std::uint32_t>(size), 4);
    return header;
}

// The palette as the encoder's pixels: alpha, red, green, blue from the top byte down.
constexpr std::array<std::uint32_t, FramePalette.size()> ArgbPalette = [] {
    std::array<std::uint32_t, FramePalette.size()> colors{};
    for (size_t i = 0; i < FramePalette.size(); ++i) {
        colors[i] = 0xff000000u | std::uint32_t{FramePalette[i].Red} << 16 |
                    std::uint32_t{FramePalette[i].Green} << 8 | FramePalette[i].Blue;
    }
    return colors;
}();

// The canvas's color where no frame is drawn yet, the opaque gray, as libwebp's muxer writes
// it: Blue Green Red Alpha from the top byte down, stored from the lowest.
std::uint32_t Background() {
    // Red 1, green 2 and blue 3 would give 0x030201ff.
    const RgbColor gray = PreviewBackground;
    return std::uint32_t{gray.Blue} << 24 | std::uint32_t{gray.Green} << 16 |
           std::uint32_t{gray.Red} << 8 | 0xffu;
}

class Picture {
  public:
    Picture() = default;
    ~Picture() { WebPPictureFree(&picture_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Init(int width, int height) {
        if (!WebPPictureInit(&picture_)) {
            return false;
        }
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        return WebPPictureAlloc(&picture_) != 0;
    }
    WebPPicture& Get() { return picture_; }
    std::uint32_t* Row(int y) {
        return picture_.argb + static_cast<ptrdiff_t>(y) * picture_.argb_stride;
    }

  private:
    WebPPicture picture_{};
};

// The frame's image chunks, as WebPEncode writes them after its RIFF header.
Result<std::string> EncodeImage(const WebPConfig& config, WebPPicture& picture) {
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    if (!WebPEncode(&config, &picture)) {
        WebPMemoryWriterClear(&writer);
        return WebPError(picture.error_code == VP8_ENC_ERROR_OUT_OF_MEMORY ? "out of memory"
                                                                           : "the encoder failed");
    }
    std::string chunks(reinterpret_cast<const char*>(writer.mem) + RiffHeader,
                       writer.size - RiffHeader);
    WebPMemoryWriterClear(&writer);
    return chunks;
}

// The RIFF container written as it goes: VP8X, ANIM, then an ANMF chunk per frame; the sizes
// and flags only the end knows are patched in then.
class WebPEncoder : public AnimationEncoder {
  public:
    WebPEncoder(int width, int height, ByteSink& sink)
        : width_(width), height_(height), sink_(sink) {}

    Status Start(const WebPConfig& config);
    Status Add(const IndexedFrame& frame, const IndexedFrame* previous, FrameRect changed,
               int delay) override;
    Status Finish() override;
    int LongestDelay() const override { return LongestWebPDelay; }

  private:
    Result<std::string> Encode(const IndexedFrame& frame, const IndexedFrame* previous,
                               FrameRect rect);
    Status Put(std::string_view bytes) {
        written_ += bytes.size();
        return sink_.Append(bytes);
    }

    int width_;
    int height_;
    ByteSink& sink_;
    WebPConfig config_{};
    std::uint64_t written_ = 0;
    bool alpha_ = false;
};

Status WebPEncoder::Start(const WebPConfig& config) {
    config_ = config;
    std::string head = ChunkHeader("RIFF", 0) + "WEBP" + ChunkHeader("VP8X", 10);
    head += static_cast<char>(AnimationFlag);
    head.append(3, '\0');
    PutLittle(head, static_cast<std::uint32_t>(width_ - 1), 3);
    PutLittle(head, static_cast<std::uint32_t>(height_ - 1), 3);
    head += ChunkHeader("ANIM", 6);
    PutLittle(head, Background(), 4);
    PutLittle(head, 0, 2); // loop forever
    return Put(head);
}

// A frame's rectangle as pixels of its own; with previous, a pixel that did not change is
// transparent, to show the one below.
Result<std::string> WebPEncoder::Encode(const IndexedFrame& frame, const IndexedFrame* previous,
                                        FrameRect rect) {
    Picture picture;
    if (!picture.Init(rect.Width, rect.Height)) {
        return WebPError("out of memory");
    }
    for (int y = 0; y < rect.Height; ++y) {
        const std::uint8_t* now = frame.Row(rect.Y + y) + rect.X;
        const std::uint8_t* before = previous ? previous->Row(rect.Y + y) + rect.X : nullptr;
        std::uint32_t* argb = picture.Row(y);
        for (int x = 0; x < rect.Width; ++x) {
            argb[x] = before && before[x] == now[x] ? 0u : ArgbPalette[now[x]];
        }
    }
    return EncodeImage(config_, picture.Get());
}

// The offsets are stored halved: the rectangle grows to start on even ones.
FrameRect EvenRect(FrameRect rect) {
    const int x = rect.X & ~1;
    const int y = rect.Y & ~1;
    return {x, y, rect.X + rect.Width - x, rect.Y + rect.Height - y};
}

Status WebPEncoder::Add(const IndexedFrame& frame, const IndexedFrame* previous, FrameRect changed,
                        int delay) {
    const bool nothing = previous && changed.Empty();
    if (!previous) {
        changed = {0, 0, width_, height_};
    } else if (nothing) {
        changed = {0, 0, 1, 1}; // one pixel that shows the one before: the time goes on
    }
    changed = EvenRect(changed);
    // Drawn over the frame before, or blending its unchanged pixels through: whichever is
    // smaller. A frame that changes nothing can only blend.
    auto opaque = Encode(frame, nullptr, changed);
    if (!opaque) {
        return opaque.error();
    }
    bool blend = false;
    std::string image = std::move(opaque.value());
    if (previous) {
        auto blended = Encode(frame, previous, changed);
        if (!blended) {
            return blended.error();
        }
        if (blended.value().size() < image.size() || nothing) {
            image = std::move(blended.value());
            blend = true;
            alpha_ = true;
        }
    }
    std::string head = ChunkHeader("ANMF", 16 + image.size());
    PutLittle(head, static_cast<std::uint32_t>(changed.X / 2), 3);
    PutLittle(head, static_cast<std::uint32_t>(changed.Y / 2), 3);
    PutLittle(head, static_cast<std::uint32_t>(changed.Width - 1), 3);
    PutLittle(head, static_cast<std::uint32_t>(changed.Height - 1), 3);
    PutLittle(head, static_cast<std::uint32_t>(std::min(delay, LongestWebPDelay)), 3);
    head += static_cast<char>(blend ? 0 : NoBlending);
    Status put = Put(head);
    return put ? Put(image) : put;
}

Status WebPEncoder::Finish() {
    std::string size;
    PutLittle(size, static_cast<std::uint32_t>(written_ - 8), 4);
    if (Status patched = sink_.Patch(4, size); !patched) {
        return patched;
    }
    if (!alpha_) {
        return {};
    }
    return sink_.Patch(FlagsOffset, std::string(1, static_cast<char>(AnimationFlag | AlphaFlag)));
}

} // namespace

Result<std::unique_ptr<AnimationEncoder>> MakeWebPEncoder(int width, int height, ByteSink& sink) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        return WebPError("the library is not the one built against");
    }
    config.lossless = 1;
    auto encoder = std::make_unique<WebPEncoder>(width, height, sink);
    if (Status started = encoder->Start(config); !started) {
        return started.error();
    }
    return std::unique_ptr<AnimationEncoder>(std::move(encoder));
}

} // namespace cmq
