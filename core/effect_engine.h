#pragma once

#include "engine_profile.h"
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
    // Told when an effect is refused: the script would pass its size, a frame the game's
    // name bytes, or its Parameter1 is not one it takes.
    std::function<void(const std::string& text)> Notify;
    // Told of what an effect changed so that its frames fit the game's name bytes.
    std::function<void(const std::string& text)> Note;
    // The game whose name cleaning the coloring effects make their frames fit.
    Engine NameEngine = Engine::Retail;
};

// A Bounce of this many repetitions or more is confirmed first.
inline constexpr long BounceConfirmationFrom = 5;
std::string BounceConfirmationText(std::string_view parameter1);
inline constexpr const char* BounceConfirmationTitle = "Processing effect list...";
std::string BounceTooLargeText(std::string_view parameter1);
std::string EffectTooLargeText(std::string_view effectName);

// Whether frames more lines fit the script; tells hooks.Notify when they do not.
bool HasRoomOrSays(const AnimationScript& script, long frames, const std::string& effectName,
                   const EffectHooks& hooks);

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

// A color code starts at i (0-based): a caret, then a character that passes the numeric test.
bool CodeAt(std::string_view text, size_t i);
// The reverse layout's guard: a clan tag that does not begin with a code gets "^0" in front.
void GuardClanTag(std::string& clanTag);
std::string StripColorCodes(std::string_view text);
int VisibleLength(std::string_view text);
std::string ExpandColorCodes(std::string_view text);
std::string Spaces(int count);

} // namespace cmq
