#pragma once

#include "effect_engine.h"

#include <span>
#include <string_view>

namespace cmq {

// What an effect reads from its Parameter1.
struct ParameterUse {
    std::string_view Meaning;     // as in "a repeat count"; empty when the effect reads nothing
    std::string_view Placeholder; // stands for the value in a usage text
    std::string_view Example;     // a value the effect takes
    bool (*Accepts)(std::string_view text) = nullptr; // null: any text, since none is read
    bool Optional = false;                            // no value stands for the effect's default
    std::string_view Initial = "0";                   // what a row the wizard adds starts with

    bool Takes(std::string_view text) const { return Accepts == nullptr || Accepts(text); }
};

// One effect the engine knows, as the wizard and the command line present it.
struct EffectInfo {
    std::string_view Name; // compared exactly, case included
    std::string_view Parameter1Label;
    std::string_view Parameter2Label;
    ParameterUse Parameter1;
    bool InWizard; // offered in the wizard's drop-down list
    EffectFunction Run;
    bool MadeToFit = false; // every frame keeps within the name's bytes, or none is made
};

// Every effect, in the order the wizard and the usage text list them.
std::span<const EffectInfo> Effects();

// The effect of that exact name, or null for a name the engine does not know.
[[nodiscard]] const EffectInfo* FindEffect(std::string_view name);

} // namespace cmq
