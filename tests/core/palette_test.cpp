/*
 * Checks the mapping between color codes and RGB colors in both directions, the palette buttons
 * that rely on it, and the reading of numbers from text. The two directions are not full inverses,
 * because some codes share a color. The number tests share one range rule: the value, rounded half
 * to even, has to fit in 16 bits.
 */
#include "palette.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

constexpr RgbColor Red{255, 0, 0};

TEST(Palette, CodeToColorFollowsTheTable) {
    // Only an exact code counts: a blank, a caret or a second digit makes the text fall back to
    // White, as an empty text does.
    const std::pair<const char*, RgbColor> cases[] = {
        {"0", White},       {"1", Red},           {"2", {0, 255, 0}},   {"3", {255, 255, 0}},
        {"4", {0, 0, 255}}, {"5", {0, 255, 255}}, {"6", {255, 0, 255}}, {"7", White},
        {"8", Black},       {"9", Red},           {"", White},          {"a", White},
        {"10", White},      {" 1", White},        {"^1", White},
    };
    for (const auto& [code, color] : cases) {
        EXPECT_EQ(CodeToColor(code), color) << '"' << code << '"';
    }
}

TEST(Palette, ColorToCodeMapsThePaletteAndEverythingElseToWhite) {
    EXPECT_EQ(ColorToCode(Red), "1");
    EXPECT_EQ(ColorToCode(White), "7");
    EXPECT_EQ(ColorToCode(Black), "8");
    EXPECT_EQ(ColorToCode({128, 128, 128}), "7");
    // A color has to match exactly, so 254 of red already falls back to 7.
    EXPECT_EQ(ColorToCode({254, 0, 0}), "7");
    // Codes 0 and 9 stay out of this loop: they share White and Red with 7 and 1, and the way back
    // picks 7 and 1.
    for (char code = '1'; code <= '8'; ++code) {
        EXPECT_EQ(ColorToCode(CodeToColor(std::string(1, code))), std::string(1, code));
    }
    EXPECT_EQ(ColorToCode(CodeToColor("0")), "7");
    EXPECT_EQ(ColorToCode(CodeToColor("9")), "1");
}

TEST(Palette, ButtonKAppliesCodeKPlusOneInItsColor) {
    for (int k = 0; k < ColorEditorPaletteSize; ++k) {
        const auto& button = PaletteButtons[static_cast<size_t>(k)];
        EXPECT_EQ(button.Code, std::to_string(k + 1));
        EXPECT_EQ(button.Fill, CodeToColor(button.Code));
    }
}

TEST(IsNumericText, AcceptsWholeAndDecimalNumbersInSixteenBits) {
    // The range applies after rounding: 32767.5 becomes 32768 and is refused, while -32768.5 goes
    // to the even -32768 and passes. Blanks around a number are accepted, a tab is not.
    const std::pair<const char*, bool> cases[] = {
        {"7", true},        {" 15 ", true},      {"15", true},      {"-3", true},
        {"+3", true},       {"2.5", true},       {"0.5", true},     {"32767", true},
        {"-32768", true},   {"32768", false},    {"40000", false},  {"", false},
        {"   ", false},     {"abc", false},      {"1a", false},     {"^", false},
        {".", false},       {"-", false},        {"+", false},      {".5", true},
        {"5.", true},       {"1.2.3", false},    {"32767.4", true}, {"32767.5", false},
        {"-32768.5", true}, {"-32768.6", false}, {"1e3", false},    {"0x10", false},
        {"1,000", false},   {"\t1", false},      {"- 1", false},    {"99999999999999999999", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IsNumericText(text), expected) << '"' << text << '"';
    }
}

TEST(IsNumericText, SingleCharactersPassExactlyForDigits) {
    // An int counter reaches all 256 byte values and still ends the loop, which a char could not
    // do.
    for (int c = 0; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        EXPECT_EQ(IsNumericText(text), c >= '0' && c <= '9') << c;
    }
}

TEST(FloorOfNumericText, CutsDownwardsAndRefusesNonNumbers) {
    // The cut goes towards minus infinity, so -0.5 gives -1 and not 0.
    const std::pair<const char*, long> cases[] = {
        {"15", 15}, {" 20 ", 20}, {"99.9", 99}, {"-0.5", -1}, {"0.5", 0},
        {"-3", -3}, {"5.7", 5},   {"-2", -2},   {"-2.0", -2}, {"32767.4", 32767},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FloorOfNumericText(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(FloorOfNumericText("abc"), std::nullopt);
    EXPECT_EQ(FloorOfNumericText("40000"), std::nullopt);
}

TEST(RoundOfNumericText, RoundsHalfToEvenAndRefusesNonNumbers) {
    // A half goes to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2.
    const std::pair<const char*, long> cases[] = {
        {"3", 3},    {" 4 ", 4},   {"2.5", 2},   {"3.5", 4},         {"0.5", 0},
        {"0.51", 1}, {"-2.5", -2}, {"-3.5", -4}, {"-32768", -32768}, {"32767.4", 32767},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RoundOfNumericText(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(RoundOfNumericText(""), std::nullopt);
    EXPECT_EQ(RoundOfNumericText("32767.5"), std::nullopt);
}

} // namespace
} // namespace cmq
