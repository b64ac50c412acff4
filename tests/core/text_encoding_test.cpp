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

} // namespace
} // namespace cmq
