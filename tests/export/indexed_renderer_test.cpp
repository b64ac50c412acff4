/*
 * Checks that IndexedRenderer's palette indices form the same picture as FrameRenderer's colors.
 * Each Text is drawn by both, IndicesOf turns the colored image into indices, and the two lists
 * have to be equal. This is done at both scales and twice with the same renderer, so that making
 * the cells and reusing them are both covered. The count of painted frames then tells whether the
 * cells were enough for the Text.
 */
#include "indexed_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace cmq {
namespace {

// The renderer's image with each pixel as its palette index; -1 for a color outside it.
std::vector<int> IndicesOf(const QImage& image) {
    std::vector<int> indices;
    // Row by row from the top, the order in which IndexedFrame's Pixels are compared with this
    // list.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            indices.push_back(FramePaletteIndex({static_cast<std::uint8_t>(qRed(pixel)),
                                                 static_cast<std::uint8_t>(qGreen(pixel)),
                                                 static_cast<std::uint8_t>(qBlue(pixel))}));
        }
    }
    return indices;
}

// From first to last byte, each in the next color, but those in leave.
std::string Characters(int first, int last, std::string_view leave = {}) {
    std::string text;
    // An int and not a char, so the loop can pass 0xff and end.
    for (int c = first; c <= last; ++c) {
        if (leave.find(static_cast<char>(c)) == std::string_view::npos) {
            text += "^" + std::to_string(c % 10) + static_cast<char>(c);
        }
    }
    return text;
}

// The bytes the code page leaves undefined, and the soft hyphen.
constexpr std::string_view UpperControls = "\x81\x8d\x8f\x90\x9d\xad";

struct IndexedCase {
    const char* Name;
    std::string Text;
    // Pixels added to the Text's own width, to cover the empty canvas at its right.
    int ExtraWidth;
    bool Painted; // a character the cells leave to the painter
};

void PrintTo(const IndexedCase& c, std::ostream* os) {
    *os << c.Name;
}

class IndexedRendering : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(IndexedRendering, GivesThePaintersPixelsAsPaletteIndicesAtBothScales) {
    for (int scale : {1, 2}) {
        IndexedRenderer indexed(scale);
        // The renderer inside the indexed one, so both sides draw with the same font and scale.
        const FrameRenderer& renderer = indexed.Frames();
        const int width = renderer.WidthFor(GetParam().Text) + GetParam().ExtraWidth;
        // Declared outside the passes, so the second one draws into a frame that already holds
        // pixels.
        IndexedFrame frame;
        // Twice, the second from the cells the first made.
        for (int pass = 0; pass < 2; ++pass) {
            indexed.Render(GetParam().Text, width, frame);
            const QImage image = renderer.Render(GetParam().Text, width);
            ASSERT_EQ(frame.Width, image.width());
            ASSERT_EQ(frame.Height, image.height());
            const std::vector<int> expected = IndicesOf(image);
            // Widened to int because expected can hold -1. A color outside the palette therefore
            // fails here instead of matching some index.
            ASSERT_EQ(std::vector<int>(frame.Pixels.begin(), frame.Pixels.end()), expected)
                << "scale " << scale << " pass " << pass;
        }
        // The renderer is new for each scale, so the count covers just these two passes: each of
        // them painted, or neither.
        EXPECT_EQ(indexed.PaintedFrames(), GetParam().Painted ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IndexedRendering,
    ::testing::Values(
        IndexedCase{"empty", "", 0, false}, IndexedCase{"plain", "Quill", 0, false},
        IndexedCase{"colors", "^1Q^2u^3i^4l^5l^6s^7!^8#^9@^0W", 0, false},
        IndexedCase{"wider canvas", "^4[X]^1Qui", 37, false},
        IndexedCase{"printable ASCII in every color", Characters(0x20, 0x7e), 0, false},
        IndexedCase{"the code page's upper half", Characters(0x80, 0xff, UpperControls), 0, false},
        IndexedCase{"its controls and the soft hyphen", "x" + std::string(UpperControls) + "y", 0,
                    true},
        IndexedCase{"control characters", Characters(1, 0x1f), 0, true},
        IndexedCase{"a tab", "a\tb^2d", 0, true},
        IndexedCase{"past the preview's limit", std::string(5000, 'M'), 0, false}));

TEST(IndexedRendering, FramePaletteIndexFindsEachColorAndNoOther) {
    for (size_t i = 0; i < FramePalette.size(); ++i) {
        // Also shows that no color is listed twice, as one of the two places would get the other's
        // index.
        EXPECT_EQ(FramePaletteIndex(FramePalette[i]), static_cast<int>(i));
    }
    EXPECT_EQ(FramePaletteIndex({1, 2, 3}), -1);
}

} // namespace
} // namespace cmq
