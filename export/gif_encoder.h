/*
 * Declares the maker of the GIF encoder and its width limit.
 */
#pragma once

#include "animation_encoder.h"

namespace cmq {

inline constexpr int LargestGifWidth = 65535;

Result<std::unique_ptr<AnimationEncoder>> MakeGifEncoder(int width, int height, ByteSink& sink);

} // namespace cmq
