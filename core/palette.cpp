#include "palette.h"

#include <cstdlib>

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

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal split into sign, whole part and fraction digits; nothing for anything else.
struct Decimal {
    bool Negative = false;
    std::string_view Whole;
    std::string_view Fraction;
};

std::optional<Decimal> ParseDecimal(std::string_view text) {
    text = TrimBlanks(text);
    Decimal d;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        d.Negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    d.Whole = text.substr(0, point);
    if (point != std::string_view::npos) {
        d.Fraction = text.substr(point + 1);
    }
    if (d.Whole.empty() && d.Fraction.empty()) {
        return std::nullopt;
    }
    for (std::string_view part : {d.Whole, d.Fraction}) {
        for (char c : part) {
            if (!IsDigit(c)) {
                return std::nullopt;
            }
        }
    }
    return d;
}

// The whole part's magnitude, capped so that huge values stay out of range without overflow.
long WholeMagnitude(std::string_view whole) {
    long value = 0;
    for (char c : whole) {
        value = value * 10 + (c - '0');
        if (value > 1'000'000) {
            return 1'000'000;
        }
    }
    return value;
}

bool FractionIsZero(std::string_view fraction) {
    return fraction.find_first_not_of('0') == std::string_view::npos;
}

// The value cut downwards of a text whose rounded value lies in 16 bits.
std::optional<long> ParseNumericText(std::string_view text) {
    const auto d = ParseDecimal(text);
    if (!d) {
        return std::nullopt;
    }
    const long whole = WholeMagnitude(d->Whole);
    long magnitude = whole;
    bool hasFraction = false;
    if (!d->Fraction.empty()) {
        const char first = d->Fraction.front();
        const bool restIsZero = FractionIsZero(d->Fraction.substr(1));
        hasFraction = first != '0' || !restIsZero;
        if (first > '5' || (first == '5' && (!restIsZero || whole % 2 == 1))) {
            ++magnitude;
        }
    }
    if (magnitude > (d->Negative ? 32768 : 32767)) {
        return std::nullopt;
    }
    if (!d->Negative) {
        return whole;
    }
    return hasFraction ? -whole - 1 : -whole;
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
    return ParseNumericText(text).has_value();
}

std::optional<long> FloorOfNumericText(std::string_view text) {
    return ParseNumericText(text);
}

} // namespace cmq
