#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cmq {

struct RgbColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr RgbColor White{255, 255, 255};
inline constexpr RgbColor Black{0, 0, 0};
// The gray behind every colored name, where the eight colors all stand out.
inline constexpr RgbColor PreviewBackground{128, 128, 128};

RgbColor CodeToColor(std::string_view code);
std::string ColorToCode(RgbColor color);

// The numeric test: with blanks trimmed, a decimal that rounds (half to even) into -32768..32767.
bool IsNumericText(std::string_view text);

// The value of a text that passes IsNumericText, cut downwards to a whole number.
std::optional<long> FloorOfNumericText(std::string_view text);

// The value of a text that passes IsNumericText, rounded to a whole number (half to even).
std::optional<long> RoundOfNumericText(std::string_view text);

// Palette button k applies code k + 1; the main window has 8, the color name editor 9.
struct PaletteButton {
    std::string_view Code;
    RgbColor Fill;
};

inline constexpr std::array<PaletteButton, 9> PaletteButtons{{
    {"1", {255, 0, 0}},
    {"2", {0, 255, 0}},
    {"3", {255, 255, 0}},
    {"4", {0, 0, 255}},
    {"5", {0, 255, 255}},
    {"6", {255, 0, 255}},
    {"7", {255, 255, 255}},
    {"8", {0, 0, 0}},
    {"9", {255, 0, 0}},
}};

inline constexpr int MainPaletteSize = 8;
inline constexpr int ColorEditorPaletteSize = 9;

} // namespace cmq
