#include "terminal_text.h"

#include "coded_text.h"
#include "text_encoding.h"

namespace cmq::cli {
namespace {

std::string TrueColorSequence(int selector, RgbColor color) {
    return "\x1b[" + std::to_string(selector) + ";2;" + std::to_string(color.Red) + ";" +
           std::to_string(color.Green) + ";" + std::to_string(color.Blue) + "m";
}

// ANSI numbers its eight colors by their red, green and blue bits, so each of the game's
// colors is one of them.
std::string AnsiForeground(RgbColor color) {
    const int index =
        (color.Red >= 128 ? 1 : 0) | (color.Green >= 128 ? 2 : 0) | (color.Blue >= 128 ? 4 : 0);
    return "\x1b[" + std::to_string(30 + index) + "m";
}

std::string Foreground(RgbColor color, ColorDepth depth) {
    return depth == ColorDepth::TrueColor ? TrueColorSequence(38, color) : AnsiForeground(color);
}

std::string Background(ColorDepth depth) {
    return depth == ColorDepth::TrueColor ? TrueColorSequence(48, PreviewBackground) : "\x1b[100m";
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

ColorDepth DepthOfColorTerm(const std::optional<std::string>& colorTerm) {
    return colorTerm && (*colorTerm == "truecolor" || *colorTerm == "24bit") ? ColorDepth::TrueColor
                                                                             : ColorDepth::Ansi8;
}

std::string TerminalColoredText(std::string_view codedText, ColorDepth depth) {
    std::string out = Background(depth);
    bool first = true;
    RgbColor last;
    for (const ColoredChar& c : RenderCodedText(codedText)) {
        if (first || !(c.Color == last)) {
            out += Foreground(c.Color, depth);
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
