#pragma once

#include "palette.h"

#include <optional>
#include <string>
#include <string_view>

namespace cmq::cli {

// The terminal's eight colors, which are the game's; 24-bit ones where it says it has them.
enum class ColorDepth { Ansi8, TrueColor };

// The colors a terminal says it shows in COLORTERM.
ColorDepth DepthOfColorTerm(const std::optional<std::string>& colorTerm);

// The coded text as the preview shows it, in ANSI colors on the preview's gray (the bright
// black of sixteen colors where there are only eight), the characters in UTF-8; ends by
// resetting the colors.
std::string TerminalColoredText(std::string_view codedText, ColorDepth depth);
// The same characters without any color or other control sequence.
std::string TerminalPlainText(std::string_view codedText);

} // namespace cmq::cli
