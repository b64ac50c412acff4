#pragma once

#include "engine_profile.h"
#include "result.h"
#include "script_model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

// The cvars of the ring are named by this prefix and a frame number; the "next" one by the
// prefix and "n".
inline constexpr std::string_view StepperPrefix = "cmq";
// The retail set command empties a quoted value of 255 bytes or more.
inline constexpr size_t SetValueLimit = SetNameLimit;

// A game script that sets one cvar per frame, each setting the name and pointing the "next"
// cvar at the following frame (the last at the first), and binds a key to run the "next" cvar.
// It holds no wait, so nothing the player does is ever held back.
struct KeyStepper {
    std::string Text; // lines ended by CR LF, one after the last
    int Frames = 0;
    // "line N: ..." for each frame the ring changes or leaves out, in script order.
    std::vector<std::string> Notices;
};

// The key as the bind line writes it, when the engine's Key_StringToKeynum knows it: one of its
// key names in any case (F9, KP_INS, MOUSE4), a single printable character but ';' and '"'
// (a letter in lower case, as the keyboard sends it), or "0x" and two hex digits (lower case,
// the only ones the retail game reads). Nothing for anything else, which binds no key.
std::optional<std::string> GameKeyName(std::string_view key, Engine engine = Engine::Retail);

// Fails when the game has no such key or no frame can go into the ring.
Result<KeyStepper> BuildKeyStepper(const AnimationScript& script, std::string_view key,
                                   Engine engine = Engine::Retail);

} // namespace cmq
