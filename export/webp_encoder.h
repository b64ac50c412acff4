/*
 * Offers WebP output through the AnimationEncoder interface.
 */
#pragma once

#include "animation_encoder.h"

namespace cmq {

// WebP image data holds width in 14 bits: 2^14 - 1.
inline constexpr int LargestWebPWidth = 16383;

Result<std::unique_ptr<AnimationEncoder>> MakeWebPEncoder(int width, int height, ByteSink& sink);

} // namespace cmq
