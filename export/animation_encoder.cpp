/*
 * Picks the GIF or the WebP side for a format, both for the width limit and for the encoder;
 * whatever is not Gif counts as WebP.
 */
#include "animation_encoder.h"

#include "gif_encoder.h"
#include "webp_encoder.h"

namespace cmq {

int LargestWidth(ExportFormat format) {
    return format == ExportFormat::Gif ? LargestGifWidth : LargestWebPWidth;
}

Result<std::unique_ptr<AnimationEncoder>> MakeEncoder(ExportFormat format, int width, int height) {
    return format == ExportFormat::Gif ? MakeGifEncoder(width, height)
                                       : MakeWebPEncoder(width, height);
}

} // namespace cmq
