#pragma once

#include "palette.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

// Far wider than any screen, yet few enough that showing a huge name stays quick: the preview
// lays out and shapes all it holds whenever its content is replaced. Its pictures show as much.
inline constexpr std::size_t PreviewCharacterLimit = 4096;

struct ColoredChar {
    char Char = ' ';
    RgbColor Color;

    friend bool operator==(const ColoredChar&, const ColoredChar&) = default;
};

using ColoredText = std::vector<ColoredChar>;

// Coded text to the characters a display shows, each in its color; starts in white.
ColoredText RenderCodedText(std::string_view text);

// Colored characters back to coded text: a code is written only where the color changes.
std::string BuildCodedText(const ColoredText& colored, RgbColor start);

} // namespace cmq
