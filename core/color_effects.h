#pragma once

#include "effect_engine.h"

#include <optional>
#include <string>
#include <string_view>

namespace cmq {

// The effects that color a name, each made so that every frame keeps within the name's bytes
// as the chosen engine cleans it. Each takes its Parameter1 only if the matching test below
// passes; otherwise it tells hooks.Notify why and adds nothing.
void RunRainbow(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
                bool reverse, AnimationScript& script, const EffectHooks& hooks);
void RunSweep(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
              bool reverse, AnimationScript& script, const EffectHooks& hooks);
void RunTypewriter(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
                   bool reverse, AnimationScript& script, const EffectHooks& hooks);
void RunScroll(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
               bool reverse, AnimationScript& script, const EffectHooks& hooks);

inline constexpr const char* DefaultRainbowCycle =
    "132546"; // red, yellow, green, cyan, blue, magenta
inline constexpr int LargestWindow = 35;
inline constexpr int ScrollGap = 3;

// Color digits, one per color of the cycle; empty for the default cycle.
std::optional<std::string> RainbowCycleOf(std::string_view parameter1);
bool IsRainbowCycle(std::string_view parameter1);

struct SweepBand {
    char Color = '7';
    int Width = 1;
};
// "3" or "3,2": the band's color digit and, after a comma, its width from 1 to 35.
std::optional<SweepBand> SweepBandOf(std::string_view parameter1);
bool IsSweepBand(std::string_view parameter1);

enum class TypewriterMode { In, Out, Both };
// "in", "out" or "both"; empty for both.
std::optional<TypewriterMode> TypewriterModeOf(std::string_view parameter1);
bool IsTypewriterMode(std::string_view parameter1);

// The window's width in visible characters, from 1 to 35.
std::optional<int> ScrollWindowOf(std::string_view parameter1);
bool IsScrollWindow(std::string_view parameter1);

// "Rainbow cannot use "abc": Parameter 1 is ..."; the wizard's reason for a refused value.
std::string RefusedParameterText(std::string_view effectName, std::string_view parameter1);
// Said when Rainbow colors runs of letters to keep each frame within the game's bytes.
std::string RainbowRunsText(int lettersPerColor);

} // namespace cmq
