/*
 * Checks the step from text with color codes to colored characters and the step back. Rendering
 * gives one character and color per visible byte; building writes a code where the color changes
 * from the one before. Joined, the two bring a text into a normal form that a second pass leaves
 * alone.
 */
#include "coded_text.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

constexpr RgbColor Red{255, 0, 0};
constexpr RgbColor Green{0, 255, 0};
constexpr RgbColor Gray{128, 128, 128};

// Gives every character the same color; parts joined with the operator below make up texts of
// several colors.
ColoredText Colored(std::string_view chars, RgbColor color) {
    ColoredText out;
    for (char c : chars) {
        out.push_back({c, color});
    }
    return out;
}

ColoredText operator+(ColoredText a, const ColoredText& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RenderCodedText, ShowsCharactersInTheirCodesColors) {
    // A caret hides itself and the byte after it. If that byte is a digit it sets the color, and
    // the byte after the code is then shown even if it is a caret: ^1^2X shows ^2X in red. In ^^1
    // the first caret hides the second, and the 1 stays white.
    const std::pair<const char*, ColoredText> cases[] = {
        {"", {}},
        {"abc", Colored("abc", White)},
        {"^1abc", Colored("abc", Red)},
        {"ab^2cd", Colored("ab", White) + Colored("cd", Green)},
        {"^0x", Colored("x", White)},
        {"^8x", Colored("x", Black)},
        {"^9x", Colored("x", Red)},
        {"^1^2X", Colored("^2X", Red)},
        {"a^bc", Colored("ac", White)},
        {"^^1", Colored("1", White)},
        {"abc^", Colored("abc", White)},
        {"abc^1", Colored("abc", White)},
        {"^", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RenderCodedText(text), expected) << '"' << text << '"';
    }
}

TEST(BuildCodedText, WritesACodeOnlyWhereTheColorChanges) {
    // The second argument is the color in force before the text, so a text that starts in it needs
    // no code.
    EXPECT_EQ(BuildCodedText(Colored("abc", White), White), "abc");
    EXPECT_EQ(BuildCodedText(Colored("ab", Red) + Colored("c", White), White), "^1ab^7c");
    // No code stands for this gray, so it is written as ^7. White follows with a second ^7 because
    // the colors are compared, not the codes.
    EXPECT_EQ(BuildCodedText(Colored("a", Gray) + Colored("b", White), White), "^7a^7b");
    EXPECT_EQ(BuildCodedText({}, White), "");
    EXPECT_EQ(BuildCodedText(Colored("a b", Red), Black), "^1a b");
    EXPECT_EQ(BuildCodedText(Colored("ab", Black), Black), "ab");
}

TEST(CodedTextRoundTrip, RenderThenBuildNormalisesCodes) {
    // Codes that render alike become one: ^9 and ^1 are both red, and ^0 gives white, the starting
    // color, so it vanishes.
    const std::pair<const char*, const char*> cases[] = {
        {"^1ab^1cd", "^1abcd"}, {"^0abc", "abc"},         {"^9a", "^1a"},
        {"^1ab^7c", "^1ab^7c"}, {"^1ab^7cd", "^1ab^7cd"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string built = BuildCodedText(RenderCodedText(text), White);
        EXPECT_EQ(built, expected) << text;
        EXPECT_EQ(BuildCodedText(RenderCodedText(built), White), built) << "stable: " << text;
    }
}

} // namespace
} // namespace cmq
