#pragma once

#include "engine_profile.h"
#include "result.h"
#include "script_model.h"

#include <cstddef>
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

// A single word the bind command takes: printable, without blanks, ';' or '"'.
bool IsBindableKey(std::string_view key);

// Fails when the key cannot be bound or no frame can go into the ring.
Result<KeyStepper> BuildKeyStepper(const AnimationScript& script, std::string_view key);

} // namespace cmq
