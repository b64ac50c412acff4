#include "coded_text.h"

namespace cmq {

ColoredText RenderCodedText(std::string_view text) {
    ColoredText out;
    out.reserve(text.size());
    RgbColor current = CodeToColor("0");
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^') {
            if (i + 1 < text.size() && IsNumericText(text.substr(i + 1, 1))) {
                current = CodeToColor(text.substr(i + 1, 1));
            }
            // The caret and the character after it are consumed either way; the next one is
            // shown without being examined.
            i += 2;
            if (i >= text.size()) {
                break;
            }
        }
        out.push_back({text[i], current});
    }
    return out;
}

std::string BuildCodedText(const ColoredText& colored, RgbColor start) {
    std::string result;
    result.reserve(colored.size() * 2);
    RgbColor last = start;
    for (const auto& c : colored) {
        if (!(c.Color == last)) {
            last = c.Color;
            result += '^';
            result += ColorToCode(c.Color);
        }
        result += c.Char;
    }
    return result;
}

} // namespace cmq
