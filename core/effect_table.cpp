/*
 * Holds the constant table that ties an effect's exact name to its labels, its parameter rule and
 * the function that runs it. ApplyEffect finds its function through FindEffect, so a row here is
 * what makes an effect runnable by name. InWizard only marks what the drop-down list offers: Wave
 * forward has it off and still runs.
 */
#include "effect_table.h"

#include "color_effects.h"
#include "palette.h"

#include <algorithm>
#include <array>

namespace cmq {
namespace {

// Accepts stays null, so Takes says yes to any text.
constexpr ParameterUse NoParameter{};
// A count below 1 is taken too: it runs and makes nothing.
constexpr ParameterUse RepeatCount{"a repeat count", "COUNT", "2", IsNumericText};
constexpr ParameterUse ColorCycle{
    "a cycle of color digits 0 to 9", "COLORS", "132546", IsRainbowCycle, true, "132546"};
// Not optional; the false is spelled out only to reach Initial, which comes after it.
constexpr ParameterUse Band{"a color digit 0 to 9, then a comma and a band width of 1 to 35 "
                            "if wider than 1",
                            "COLOR[,WIDTH]",
                            "3,2",
                            IsSweepBand,
                            false,
                            "3"};
constexpr ParameterUse Direction{"in, out or both", "MODE", "in", IsTypewriterMode, true, "both"};
constexpr ParameterUse Window{
    "a window width of 1 to 35", "WIDTH", "10", IsScrollWindow, false, "10"};

// The wizard's drop-down list keeps its first entries first: new effects go at the end.
const std::array<EffectInfo, 7> Table{{
    {"Wave forward", "No options", "No options", NoParameter, false, RunWaveForward},
    {"Wave 2", "No options", "No options", NoParameter, true, RunWave2},
    {"Bounce", "Repeat", "No options", RepeatCount, true, RunBounce},
    {"Rainbow", "Colors", "No options", ColorCycle, true, RunRainbow, true},
    {"Sweep", "Color,width", "No options", Band, true, RunSweep, true},
    {"Typewriter", "in, out or both", "No options", Direction, true, RunTypewriter, true},
    {"Scroll", "Window", "No options", Window, true, RunScroll, true},
}};

} // namespace

std::span<const EffectInfo> Effects() {
    return Table;
}

const EffectInfo* FindEffect(std::string_view name) {
    const auto found = std::find_if(Table.begin(), Table.end(),
                                    [name](const EffectInfo& info) { return info.Name == name; });
    // Points into the table itself, which lives as long as the program, so callers may keep the
    // pointer.
    return found == Table.end() ? nullptr : &*found;
}

} // namespace cmq
