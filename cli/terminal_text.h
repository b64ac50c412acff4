#pragma once

#include "palette.h"

#include <string>
#include <string_view>

namespace cmq::cli {

inline constexpr RgbColor PreviewBackground{128, 128, 128};

// The coded text as the preview shows it, in 24-bit ANSI colors on the preview's gray, the
// characters in UTF-8; ends by resetting the colors.
std::string TerminalColoredText(std::string_view codedText);
// The same characters without any color or other control sequence.
std::string TerminalPlainText(std::string_view codedText);

} // namespace cmq::cli
