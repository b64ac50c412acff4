/*
 * Renders coded text for a terminal, with colors or without. Both functions take their characters
 * from RenderCodedText and pass each through Displayed, so control characters are replaced either
 * way.
 */
#include "terminal_text.h"

#include "coded_text.h"
#include "text_encoding.h"

namespace cmq::cli {
namespace {

// Selector 38 sets the foreground and 48 the background; 48 with PreviewBackground gives
// 48;2;128;128;128 between the escape and the m.
std::string ColorSequence(int selector, RgbColor color) {
    return "\x1b[" + std::to_string(selector) + ";2;" + std::to_string(color.Red) + ";" +
           std::to_string(color.Green) + ";" + std::to_string(color.Blue) + "m";
}

// A control character in a name must not reach the terminal, where it could start a sequence.
std::string Displayed(char c) {
    const char32_t codePoint = Cp1252ToCodePoint(static_cast<unsigned char>(c));
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
        return "?";
    }
    return Cp1252ToUtf8(std::string_view(&c, 1));
}

} // namespace

std::string TerminalColoredText(std::string_view codedText) {
    std::string out = ColorSequence(48, PreviewBackground);
    bool first = true;
    RgbColor last;
    for (const ColoredChar& c : RenderCodedText(codedText)) {
        // A sequence is written only when the color changes. The first character needs its own
        // test because last holds no color from the text yet.
        if (first || !(c.Color == last)) {
            out += ColorSequence(38, c.Color);
            last = c.Color;
            first = false;
        }
        out += Displayed(c.Char);
    }
    return out + "\x1b[0m";
}

std::string TerminalPlainText(std::string_view codedText) {
    std::string out;
    for (const ColoredChar& c : RenderCodedText(codedText)) {
        out += Displayed(c.Char);
    }
    return out;
}

} // namespace cmq::cli
