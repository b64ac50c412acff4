// Every frame of an exported file, decoded by the formats' own libraries, against the
// renderer's frame for its line.
#include "animation_export.h"
#include "frame_renderer.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <webp/demux.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cmq {
namespace {

namespace fs = std::filesystem;

// Both decoders fill this in the same units, so one test body can judge either format.
struct Decoded {
    std::vector<QImage> Frames; // each the whole canvas as it is shown
    std::vector<int> Delays;    // milliseconds
    int LoopCount = -1;         // 0: forever; -1: no loop block
    std::string Problem;        // what does not follow the way the export writes
};

// The NETSCAPE2.0 block's repeat count, read from the blocks before the first image.
int GifLoopCount(const SavedImage& first) {
    // The name and its data are neighbouring blocks, so the loop stops one short of the end to
    // keep i + 1 in range. An image with no blocks skips the loop and gives -1.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3) {
            // Byte 0 is the sub-block's id; the count follows with its low byte first. Bytes 0 and
            // 0 give 0, forever, while 5 and 1 would give 5 + 256 = 261.
            return data.Bytes[1] | data.Bytes[2] << 8;
        }
    }
    return -1;
}

// Draws each image over the canvas as a viewer does, for the disposal the export writes.
Decoded DecodeGif(const std::string& path) {
    Decoded decoded;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    // The null test comes first, so DGifSlurp is not called without a file. A file that opened but
    // did not read still has to be closed below.
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        decoded.Problem = "giflib cannot read it";
        if (gif) {
            DGifCloseFile(gif, &code);
        }
        return decoded;
    }
    const ColorMapObject* colors = gif->SColorMap;
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    // Black differs from the renderer's gray, so a first image that does not cover the whole
    // canvas shows up as wrong pixels.
    canvas.fill(Qt::black);
    if (gif->ImageCount > 0) {
        decoded.LoopCount = GifLoopCount(gif->SavedImages[0]);
    }
    // The canvas carries over from one image to the next, since an image may hold only the part
    // that changed.
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        // The drawing below handles just one way of writing: each image stays in place and takes
        // its colors from the global map. Another disposal or a local map would be drawn wrongly,
        // so it is reported. An image without a control block is reported too, as its disposal is
        // unspecified.
        if (control.DisposalMode != DISPOSE_DO_NOT || image.ImageDesc.ColorMap) {
            decoded.Problem = "frame " + std::to_string(i) + " is not left in place";
        }
        const GifImageDesc& desc = image.ImageDesc;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                // Rows of the raster are as wide as this image, not as the canvas. Left and Top
                // move the pixel to its place when it is drawn.
                const int index = image.RasterBits[y * desc.Width + x];
                // A transparent pixel keeps what the earlier images left on the canvas.
                if (index != control.TransparentColor) {
                    const GifColorType& c = colors->Colors[index];
                    canvas.setPixel(desc.Left + x, desc.Top + y, qRgb(c.Red, c.Green, c.Blue));
                }
            }
        }
        // A copy of its own, so drawing the next image does not alter the frames already stored.
        decoded.Frames.push_back(canvas.copy());
        // GIF counts in hundredths of a second: 11 becomes 110 ms.
        decoded.Delays.push_back(control.DelayTime * 10);
    }
    DGifCloseFile(gif, &code);
    return decoded;
}

Decoded DecodeWebP(const std::string& path) {
    Decoded decoded;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // Only points into bytes, which therefore has to live until the decoder is deleted.
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA; // Format_ARGB32's bytes
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    WebPAnimInfo info{};
    if (!decoder || !WebPAnimDecoderGetInfo(decoder, &info)) {
        decoded.Problem = "libwebp cannot read it";
        // Also reached with a null decoder, which WebPAnimDecoderDelete accepts.
        WebPAnimDecoderDelete(decoder);
        return decoded;
    }
    decoded.LoopCount = static_cast<int>(info.loop_count);
    int before = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
            decoded.Problem = "a frame does not decode";
            break;
        }
        // Wraps the decoder's own buffer without copying it. That buffer is valid only until the
        // next frame is fetched or the decoder is deleted.
        const QImage frame(pixels, static_cast<int>(info.canvas_width),
                           static_cast<int>(info.canvas_height), QImage::Format_ARGB32);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // Has to be checked before the conversion to RGB32, which drops the alpha and
                // would hide a see-through pixel.
                if (qAlpha(frame.pixel(x, y)) != 255) {
                    decoded.Problem = "a pixel shows through";
                }
            }
        }
        // The conversion also makes the copy that outlives the decoder's buffer.
        decoded.Frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        // The timestamp is when the frame ends, counted from the start of the animation. Ends at
        // 110 and 330 ms mean delays of 110 and 220 ms.
        decoded.Delays.push_back(timestamp - before);
        before = timestamp;
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

struct Line {
    std::string Text;
    std::string Time;
};

struct ScriptCase {
    const char* Name;
    std::vector<Line> Lines;
    int Scale;
    // The lines that start a frame, from 1, and each frame's delay at the game's pace.
    std::vector<int> FrameStarts;
    // One entry for each entry of FrameStarts: the sum of the delays of all lines joined into that
    // frame.
    std::vector<int> GameDelays;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.Name;
}

AnimationScript ScriptOf(const std::vector<Line>& lines) {
    AnimationScript script;
    // Keeps the order of the lines, as FrameStarts refers to them by position.
    for (const Line& line : lines) {
        EXPECT_TRUE(script.AppendLine({line.Text, line.Time, DefaultAction}));
    }
    return script;
}

class DecodedFrames : public ::testing::TestWithParam<ScriptCase> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cmq_decoded_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// Retail runs 20 wait steps in 110 ms: 20 steps give 11 hundredths, 40 give 22.
TEST_P(DecodedFrames, EveryFrameDecodesToTheRenderersPixelsWithAlikeNeighboursJoined) {
    const ScriptCase& c = GetParam();
    const AnimationScript script = ScriptOf(c.Lines);
    const FrameRenderer renderer(c.Scale);
    // The width of the widest line, at least 1. Every expected frame is rendered at this width, as
    // the exported frames share one canvas.
    int width = 1;
    for (const Line& line : c.Lines) {
        width = std::max(width, renderer.WidthFor(line.Text));
    }
    for (const char* name : {"a.gif", "a.webp"}) {
        const std::string path = (folder_ / name).string();
        const Status exported =
            ExportAnimation(script, {ExportPace::Game, Engine::Retail, c.Scale}, path);
        ASSERT_TRUE(exported) << name << ": " << exported.error().Description;
        const Decoded decoded =
            std::string(name).ends_with(".gif") ? DecodeGif(path) : DecodeWebP(path);
        // Compared as text, so a failure prints what the decoder found. Decoding goes on after
        // most problems, and the later checks then show their effect.
        EXPECT_EQ(decoded.Problem, "") << name;
        EXPECT_EQ(decoded.LoopCount, 0) << name;
        EXPECT_EQ(decoded.Delays, c.GameDelays) << name;
        // An ASSERT, because the loop below indexes Frames by the expected count.
        ASSERT_EQ(decoded.Frames.size(), c.FrameStarts.size()) << name;
        for (size_t f = 0; f < c.FrameStarts.size(); ++f) {
            // FrameStarts counts from 1: a start of 3 is Lines[2]. The first line of a joined run
            // stands for the rest, as they look the same.
            const std::string& text = c.Lines[static_cast<size_t>(c.FrameStarts[f] - 1)].Text;
            EXPECT_EQ(decoded.Frames[f], renderer.Render(text, width))
                << name << " frame " << f + 1 << " (" << text << ")";
        }
    }
}

// Far wider than the other Texts of its cases, so their frames are mostly empty canvas. The second
// color sits at the right-hand end, where a cut-off canvas would lose it.
const std::string Widest = "^3" + std::string(60, 'W') + "^5end";

INSTANTIATE_TEST_SUITE_P(
    Scripts, DecodedFrames,
    ::testing::Values(
        ScriptCase{"one line", {{"^1Quill", "20"}}, 1, {1}, {110}},
        ScriptCase{"identical neighbours and texts that show alike",
                   {{"^1a", "20"}, {"^9a", "40"}, {"b", "20"}, {"^7b", "20"}, {"^1a", "20"}},
                   1,
                   {1, 3, 5},
                   {330, 220, 110}},
        ScriptCase{"a change in one character",
                   {{"Quill", "20"}, {"Quilt", "20"}, {"Quilt", "20"}, {"Quill", "40"}},
                   1,
                   {1, 2, 4},
                   {110, 220, 220}},
        ScriptCase{"a change of the whole line",
                   {{"^1abcdef", "20"}, {"^4UVWXYZ", "20"}, {"^1abcdef", "20"}},
                   1,
                   {1, 2, 3},
                   {110, 110, 110}},
        ScriptCase{"colors only",
                   {{"^1Quill", "20"}, {"^2Quill", "20"}, {"^2Qu^3ill", "20"}, {"^8Quill", "20"}},
                   1,
                   {1, 2, 3, 4},
                   {110, 110, 110, 110}},
        ScriptCase{"double scale",
                   {{"^1Q", "20"}, {"^1Qu", "40"}, {"^1Qu", "20"}, {"^4[X]^1Qui", "20"}},
                   2,
                   {1, 2, 4},
                   {110, 330, 110}},
        ScriptCase{"the widest line between short ones",
                   {{"^1a", "20"}, {Widest, "20"}, {"^2b", "20"}, {"", "20"}, {"", "20"}},
                   1,
                   {1, 2, 3, 4},
                   {110, 110, 110, 220}},
        ScriptCase{"the widest line first and last at double scale",
                   {{Widest, "20"}, {"x", "20"}, {Widest, "20"}},
                   2,
                   {1, 2, 3},
                   {110, 110, 110}}));

} // namespace
} // namespace cmq
