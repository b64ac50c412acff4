/*
 * Translates between color code digits and RGB colors, and reads numeric texts. The two color
 * functions look in constant tables and fall back to white for what they don't find. The three
 * numeric ones rest on ParseNumericText, itself fed by ParseDecimal, so a text passes the test
 * exactly when it has a floor and a rounded value.
 */
#include "palette.h"

#include "blanks.h"

#include <algorithm>

namespace cmq {
namespace {

constexpr std::array<RgbColor, 10> CodeColors{{
    {255, 255, 255}, // 0 shows white, like 7
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {0, 255, 255},
    {255, 0, 255},
    {255, 255, 255},
    {0, 0, 0},
    {255, 0, 0}, // 9 shows red, like 1
}};

struct ReverseEntry {
    RgbColor Color;
    const char* Code;
};

// Codes 0 and 9 are left out since their colors already belong to 7 and 1: "9" read as red comes
// back as "1".
constexpr std::array<ReverseEntry, 8> ReverseTable{{
    {{255, 255, 255}, "7"},
    {{255, 0, 0}, "1"},
    {{0, 255, 0}, "2"},
    {{255, 255, 0}, "3"},
    {{0, 0, 255}, "4"},
    {{0, 255, 255}, "5"},
    {{255, 0, 255}, "6"},
    {{0, 0, 0}, "8"},
}};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal read in one pass: sign, whole part (capped, so huge values stay out of range
// without overflow) and what the fraction needs for rounding.
struct Decimal {
    bool Negative = false;
    long Whole = 0;
    char FirstFractionDigit = '0';
    bool FractionRestIsZero = true;
};

std::optional<Decimal> ParseDecimal(std::string_view text) {
    text = TrimBlanks(text);
    Decimal d;
    size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        d.Negative = text[0] == '-';
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, digits = true) {
        // At the cap a further digit gives 10,000,000 to 10,000,009, which a 32-bit long holds,
        // and min brings it back to 1,000,000, still far beyond 16 bits.
        d.Whole = std::min(d.Whole * 10 + (text[i] - '0'), 1'000'000L);
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && IsDigit(text[i])) {
            d.FirstFractionDigit = text[i++];
            digits = true;
        }
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            d.FractionRestIsZero = d.FractionRestIsZero && text[i] == '0';
        }
    }
    // ".5" and "5." pass, while ".", a lone sign and "1e3" give nothing.
    if (!digits || i != text.size()) {
        return std::nullopt;
    }
    return d;
}

struct NumericValue {
    long Floor;
    long Rounded;
};

// The value of a text whose rounded value lies in 16 bits, cut downwards and rounded.
std::optional<NumericValue> ParseNumericText(std::string_view text) {
    const auto d = ParseDecimal(text);
    if (!d) {
        return std::nullopt;
    }
    const char first = d->FirstFractionDigit;
    const bool hasFraction = first != '0' || !d->FractionRestIsZero;
    // Works on the magnitude, so negatives mirror positives: 2.5 stays 2, 3.5 becomes 4 and 2.51
    // becomes 3.
    const bool roundsUp =
        first > '5' || (first == '5' && (!d->FractionRestIsZero || d->Whole % 2 == 1));
    const long magnitude = d->Whole + (roundsUp ? 1 : 0);
    // The limit is on the rounded value: 32767.4 passes, but 32767.5 rounds to 32768 and gives
    // nothing.
    if (magnitude > (d->Negative ? 32768 : 32767)) {
        return std::nullopt;
    }
    if (!d->Negative) {
        return NumericValue{d->Whole, magnitude};
    }
    // Cutting downwards moves a negative fraction away from zero: -2.5 has the floor -3 and rounds
    // to -2. For -32768.5 the floor is -32769, one below the 16-bit range.
    return NumericValue{hasFraction ? -d->Whole - 1 : -d->Whole, -magnitude};
}

} // namespace

RgbColor CodeToColor(std::string_view code) {
    if (code.size() == 1 && IsDigit(code[0])) {
        return CodeColors[static_cast<size_t>(code[0] - '0')];
    }
    return White;
}

std::string ColorToCode(RgbColor color) {
    for (const auto& entry : ReverseTable) {
        if (entry.Color == color) {
            return entry.Code;
        }
    }
    return "7";
}

bool IsNumericText(std::string_view text) {
    // Nearly every Time is a few digits alone, which are always in range.
    if (!text.empty() && text.size() <= 4 && std::all_of(text.begin(), text.end(), IsDigit)) {
        return true;
    }
    return ParseNumericText(text).has_value();
}

std::optional<long> FloorOfNumericText(std::string_view text) {
    const auto value = ParseNumericText(text);
    return value ? std::optional<long>(value->Floor) : std::nullopt;
}

std::optional<long> RoundOfNumericText(std::string_view text) {
    const auto value = ParseNumericText(text);
    return value ? std::optional<long>(value->Rounded) : std::nullopt;
}

} // namespace cmq
