/*
 * Renders texts with color codes and checks pixels, colors and sizes without stored reference
 * pictures. Images are compared with each other or reduced to the set of colors in them, and sizes
 * are mostly checked as relations between texts, since the exact numbers depend on the font. Two
 * parameterized suites take pairs of texts that must look alike or must differ.
 */
#include "frame_renderer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSet>

#include <string>

namespace cmq {
namespace {

QRgb Rgb(RgbColor color) {
    return qRgb(color.Red, color.Green, color.Blue);
}

const QRgb Gray = Rgb(PreviewBackground);
const QRgb Red = Rgb({255, 0, 0});

// Comparing the whole set shows both that each expected color occurs and that no other does, such
// as the blends of smoothed edges.
QSet<QRgb> ColorsOf(const QImage& image) {
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y));
        }
    }
    return colors;
}

TEST(FrameRenderer, AnEmptyTextIsGrayOnly) {
    const FrameRenderer renderer;
    const QImage image = renderer.Render("");
    // Qt treats an image of width 0 as null, so even an empty text needs some width.
    EXPECT_GT(image.width(), 0);
    EXPECT_EQ(image.height(), renderer.Height());
    EXPECT_EQ(ColorsOf(image), QSet<QRgb>{Gray});
}

TEST(FrameRenderer, RedCodeDrawsRedGlyphsOnGray) {
    const QImage image = FrameRenderer().Render("^1AAAA");
    EXPECT_EQ(image.pixel(0, 0), Gray);
    EXPECT_EQ(ColorsOf(image), (QSet<QRgb>{Gray, Red}));
}

TEST(FrameRenderer, EveryPixelIsAPaletteColorAtBothScales) {
    QSet<QRgb> palette;
    for (RgbColor color : FramePalette) {
        palette.insert(Rgb(color));
    }
    for (int scale : {1, 2}) {
        // Codes 0 and 7 share a color, and so do 1 and 9, which leaves eight for the ten codes;
        // the gray background makes nine.
        const QImage image = FrameRenderer(scale).Render("^0a^1b^2c^3d^4e^5f^6g^7h^8i^9j@W%");
        const QSet<QRgb> colors = ColorsOf(image);
        EXPECT_TRUE(palette.contains(colors)) << "scale " << scale;
        // All of them: the gray and the eight colors the ten codes show.
        EXPECT_EQ(colors.size(), 9) << "scale " << scale;
    }
}

// Serves both suites below; whether A and B must look the same is decided by the suite, not by the
// pair.
struct SamePair {
    std::string A;
    std::string B;
};

// Names the case in the test's name, which stays the same from build to build.
void PrintTo(const SamePair& pair, std::ostream* os) {
    *os << ::testing::PrintToString(pair.A) << " and " << ::testing::PrintToString(pair.B);
}

class ShownAlike : public ::testing::TestWithParam<SamePair> {};

TEST_P(ShownAlike, TextsShowingTheSameGiveTheSameImage) {
    const FrameRenderer renderer;
    // Each text is drawn at its own width, so a difference in size fails as well as one in pixels.
    EXPECT_EQ(renderer.Render(GetParam().A), renderer.Render(GetParam().B));
}

// A caret takes the character after it out of the text, whether or not that names a color: a^bc
// shows ac. In ^^1 the first caret takes the second, which leaves the 1 as a letter.
INSTANTIATE_TEST_SUITE_P(ColorRules, ShownAlike,
                         ::testing::Values(SamePair{"^0x", "x"}, SamePair{"^7x", "x"},
                                           SamePair{"^9x", "^1x"}, SamePair{"a^bc", "ac"},
                                           SamePair{"abc^", "abc"}, SamePair{"abc^1", "abc"},
                                           SamePair{"^1ab^1cd", "^1abcd"}, SamePair{"^^1", "1"}));

class ShownApart : public ::testing::TestWithParam<SamePair> {};

TEST_P(ShownApart, DifferentTextsOrColorsGiveDifferentImages) {
    const FrameRenderer renderer;
    const std::string& a = GetParam().A;
    const std::string& b = GetParam().B;
    // At their own widths two texts of different length would differ by size alone, so both are
    // drawn at the larger width and only the pixels can tell them apart.
    const int width = std::max(renderer.WidthFor(a), renderer.WidthFor(b));
    EXPECT_NE(renderer.Render(a, width), renderer.Render(b, width));
}

INSTANTIATE_TEST_SUITE_P(ColorRules, ShownApart,
                         ::testing::Values(SamePair{"x", "y"}, SamePair{"^1x", "^2x"},
                                           SamePair{"^8x", "x"}, SamePair{"ab", "ba"},
                                           SamePair{"a", "^1a"}, SamePair{"\x80", "?"}));

TEST(FrameRenderer, ACodeFollowedByACodeShowsTheSecondInTheFirstColor) {
    const FrameRenderer renderer;
    const QImage image = renderer.Render("^1^2X");
    // The ^1 sets red, and the ^2 right after it is shown as two characters. With the X that makes
    // three, as wide as abc and all in red.
    EXPECT_EQ(renderer.WidthFor("^1^2X"), renderer.WidthFor("abc"));
    EXPECT_EQ(ColorsOf(image), (QSet<QRgb>{Gray, Red}));
}

TEST(FrameRenderer, CodesTakeNoRoomAndBlanksAsMuchAsLetters) {
    const FrameRenderer renderer;
    const int two = renderer.WidthFor("AB");
    EXPECT_GT(two, renderer.WidthFor("A"));
    EXPECT_EQ(renderer.WidthFor("^1A^2B"), two);
    // Blanks as wide as the widest letters hold only for a fixed-pitch font, and only if blanks at
    // the end are counted too.
    EXPECT_EQ(renderer.WidthFor("   "), renderer.WidthFor("WWW"));
}

// Glyph pixels only, in one color: where the drawing falls, whatever its colors.
QImage InkOf(const QImage& image) {
    QImage ink = image;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            ink.setPixel(x, y, ink.pixel(x, y) == Gray ? Gray : Red);
        }
    }
    return ink;
}

// Runs of one color are drawn one after the other; none may drift from the whole text's layout.
TEST(FrameRenderer, ManyColorRunsFallWhereOneRunWould) {
    const FrameRenderer renderer;
    std::string colored;
    for (int i = 0; i < 40; ++i) {
        // The codes go from 1 to 6 and round again, so neighbours never share a color and the text
        // falls into 40 runs of one letter. Even a small error in each run would add up to a
        // visible shift.
        colored += "^" + std::to_string(1 + i % 6) + "M";
    }
    const QImage plain = renderer.Render(std::string(40, 'M'));
    EXPECT_EQ(InkOf(renderer.Render(colored)), InkOf(plain));
    for (int y = 0; y < plain.height(); ++y) {
        // A last column without ink means that the final letter is not cut off.
        EXPECT_EQ(plain.pixel(plain.width() - 1, y), Gray) << "row " << y;
    }
}

TEST(FrameRenderer, AWiderImageAddsGrayOnTheRight) {
    const FrameRenderer renderer;
    const QImage tight = renderer.Render("^3Hi");
    const QImage wide = renderer.Render("^3Hi", tight.width() + 25);
    // Stops here on a wrong width, because the strip copied below must lie inside the image.
    ASSERT_EQ(wide.width(), tight.width() + 25);
    EXPECT_EQ(wide.copy(0, 0, tight.width(), tight.height()), tight);
    EXPECT_EQ(ColorsOf(wide.copy(tight.width(), 0, 25, tight.height())), QSet<QRgb>{Gray});
}

TEST(FrameRenderer, DoubleScaleIsAboutTwiceTheSize) {
    const QImage one = FrameRenderer(1).Render("^1Quill");
    const QImage two = FrameRenderer(2).Render("^1Quill");
    // Font measures are rounded at each scale, so a tenth of the single size is allowed: a width
    // of 100 may become 190 to 210.
    EXPECT_NEAR(two.width(), 2.0 * one.width(), 0.1 * one.width());
    EXPECT_NEAR(two.height(), 2.0 * one.height(), 0.1 * one.height());
}

TEST(FrameRenderer, ShowsNoMoreCharactersThanThePreview) {
    const FrameRenderer renderer;
    EXPECT_EQ(renderer.WidthFor(std::string(5000, 'x')), renderer.WidthFor(std::string(4096, 'x')));
}

} // namespace
} // namespace cmq
