/*
 * Compares frames to find the part that changed, and picks the encoder and width limit for a
 * format. The changed part lets an encoder write less than a whole frame.
 */
#include "animation_encoder.h"

#include "gif_encoder.h"
#include "webp_encoder.h"

#include <algorithm>
#include <cstring>

namespace cmq {

// Trims equal rows from the top and bottom, then equal columns within the rows left. Both frames
// must have the same size, since after's size also bounds the reads of before.
FrameRect ChangedRect(const IndexedFrame& before, const IndexedFrame& after) {
    const auto width = static_cast<size_t>(after.Width);
    int top = 0;
    while (top < after.Height && std::memcmp(before.Row(top), after.Row(top), width) == 0) {
        ++top;
    }
    if (top == after.Height) {
        return {};
    }
    int bottom = after.Height - 1;
    // Needs no bound: row top is known to differ, so the walk up stops there at the latest.
    while (std::memcmp(before.Row(bottom), after.Row(bottom), width) == 0) {
        --bottom;
    }
    int left = after.Width;
    int right = 0; // one past the last change
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = before.Row(y);
        const std::uint8_t* b = after.Row(y);
        int x = 0;
        while (x < left && a[x] == b[x]) {
            ++x;
        }
        left = std::min(left, x);
        int end = after.Width;
        while (end > right && a[end - 1] == b[end - 1]) {
            --end;
        }
        right = std::max(right, end);
    }
    // If only columns 3 and 7 of row 5 differ, left is 3 and right 8, which gives {3, 5, 5, 1}.
    return {left, top, right - left, bottom - top + 1};
}

int LargestWidth(ExportFormat format) {
    return format == ExportFormat::Gif ? LargestGifWidth : LargestWebPWidth;
}

Result<std::unique_ptr<AnimationEncoder>> MakeEncoder(ExportFormat format, int width, int height,
                                                      ByteSink& sink) {
    return format == ExportFormat::Gif ? MakeGifEncoder(width, height, sink)
                                       : MakeWebPEncoder(width, height, sink);
}

} // namespace cmq
