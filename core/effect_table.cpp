/*
 * Binds each effect's name to its labels, parameter test and run function, so ApplyEffect can
 * dispatch by name through FindEffect.
 */
#include "effect_table.h"

#include "palette.h"

#include <algorithm>
#include <array>

namespace cmq {
namespace {

constexpr ParameterUse NoParameter{};
// A count below 1 is taken too: it runs and makes nothing.
constexpr ParameterUse RepeatCount{"repeat count", "COUNT", "2", IsNumericText};

// The false keeps Wave forward out of the wizard's list, yet FindEffect still finds it. A size
// above the row count would leave entries with a null Run.
const std::array<EffectInfo, 3> Table{{
    {"Wave forward", "No options", "No options", NoParameter, false, RunWaveForward},
    {"Wave 2", "No options", "No options", NoParameter, true, RunWave2},
    {"Bounce", "Repeat", "No options", RepeatCount, true, RunBounce},
}};

} // namespace

std::span<const EffectInfo> Effects() {
    return Table;
}

const EffectInfo* FindEffect(std::string_view name) {
    const auto found = std::find_if(Table.begin(), Table.end(),
                                    [name](const EffectInfo& info) { return info.Name == name; });
    // Points into the static table, so callers may keep it and must not free it.
    return found == Table.end() ? nullptr : &*found;
}

} // namespace cmq
