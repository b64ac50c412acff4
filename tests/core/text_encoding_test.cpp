#include "text_encoding.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

TEST(TextEncoding, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextEncoding, MapsTheCodePagesCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");     // e acute
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xC2\x81");     // undefined: its own control
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C"), "\x93"); // left double quote
}

TEST(TextEncoding, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");       // a CJK character
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!"); // outside the basic plane
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");                     // a byte that starts nothing
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?"); // cut short
}

// A form no encoder may produce gives a '?' for each of its bytes, never a character of its own.
TEST(TextEncoding, RejectsOverlongSurrogateAndTooLargeForms) {
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"overlong NUL", "\xC0\x80"},           {"overlong 'A'", "\xC1\x81"},
        {"overlong e acute", "\xE0\x83\xA9"},   {"overlong euro sign", "\xF0\x82\x82\xAC"},
        {"first surrogate", "\xED\xA0\x80"},    {"last surrogate", "\xED\xBF\xBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"}, {"largest four-byte form", "\xF7\xBF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252("<" + c.Bytes + ">"), "<" + std::string(c.Bytes.size(), '?') + ">")
            << c.Name;
        EXPECT_TRUE(HoldsForbiddenUtf8("<" + c.Bytes + ">")) << c.Name;
    }
}

TEST(TextEncoding, AcceptsTheLimitsOfTheValidRanges) {
    EXPECT_EQ(Utf8ToCp1252("\xC2\x80x"), "?x");         // U+0080, shortest two-byte form
    EXPECT_EQ(Utf8ToCp1252("\xC2\x81"), "\x81");        // U+0081, kept by its own byte
    EXPECT_EQ(Utf8ToCp1252("\xE0\xA0\x80"), "?");       // U+0800, shortest three-byte form
    EXPECT_EQ(Utf8ToCp1252("\xED\x9F\xBF"), "?");       // U+D7FF, just below the surrogates
    EXPECT_EQ(Utf8ToCp1252("\xEE\x80\x80x"), "?x");     // U+E000, just above them
    EXPECT_EQ(Utf8ToCp1252("\xF0\x90\x80\x80x"), "?x"); // U+10000
    EXPECT_EQ(Utf8ToCp1252("\xF4\x8F\xBF\xBFx"), "?x"); // U+10FFFF
    EXPECT_FALSE(HoldsForbiddenUtf8("\xC2\x80\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80"
                                    "\xF4\x8F\xBF\xBF"));
}

// Bytes of no shape at all are not a forbidden form: they are shown as '?' as before.
TEST(TextEncoding, MalformedBytesAreNotForbiddenForms) {
    for (const char* bytes : {"\xC3", "\xAF", "\xFF",
                              "a\xE9"
                              "b",
                              "\xE0\x80", "\xC0x"}) {
        EXPECT_FALSE(HoldsForbiddenUtf8(bytes)) << bytes;
    }
}

} // namespace
} // namespace cmq
