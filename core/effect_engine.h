#pragma once

#include "script_model.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

struct EffectSpec {
    std::string EffectName;
    std::string Parameter1;
    std::string Parameter2;
};

struct EffectHooks {
    // Asked before a Bounce of 5 or more repetitions; no answer counts as no.
    std::function<bool(const std::string& text, const std::string& title)> ConfirmRepeat;
    // Told when an effect is refused because the script would pass its size.
    std::function<void(const std::string& text)> Notify;
};

// A Bounce of this many repetitions or more is confirmed first.
inline constexpr long BounceConfirmationFrom = 5;
std::string BounceConfirmationText(std::string_view parameter1);
inline constexpr const char* BounceConfirmationTitle = "Processing effect list...";
std::string BounceTooLargeText(std::string_view parameter1);
std::string EffectTooLargeText(std::string_view effectName);

// Appends the frames of the effects, in order, to the script; an effect whose frames would
// not all fit adds none of them.
void RunEffectList(const std::string& name, const std::string& clanTag, bool reverse,
                   const std::vector<EffectSpec>& effects, AnimationScript& script,
                   const EffectHooks& hooks);

// Runs the effect of that name (see effect_table.h); an unknown name adds nothing.
void ApplyEffect(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
                 bool reverse, AnimationScript& script, const EffectHooks& hooks);

// What every effect is run with: it appends its frames and may rewrite the working texts.
using EffectFunction = void (*)(const EffectSpec& effect, std::string& workingName,
                                std::string& workingClanTag, bool reverse, AnimationScript& script,
                                const EffectHooks& hooks);

void RunWaveForward(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
                    bool reverse, AnimationScript& script, const EffectHooks& hooks);
void RunWave2(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
              bool reverse, AnimationScript& script, const EffectHooks& hooks);
void RunBounce(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
               bool reverse, AnimationScript& script, const EffectHooks& hooks);

std::string StripColorCodes(std::string_view text);
int VisibleLength(std::string_view text);
std::string ExpandColorCodes(std::string_view text);
std::string Spaces(int count);

} // namespace cmq
