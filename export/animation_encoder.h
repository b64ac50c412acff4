#pragma once

#include "export_options.h"
#include "result.h"

#include <QImage>

#include <memory>
#include <string>

namespace cmq {

// Takes the frames of one animation in order, all of the canvas's size, and gives the file's
// bytes at the end. The animation loops forever.
class AnimationEncoder {
  public:
    virtual ~AnimationEncoder() = default;
    // delay: the frame's milliseconds, as FrameDelays gives them for the encoder's format.
    virtual Status Add(const QImage& frame, int delay) = 0;
    virtual Result<std::string> Finish() = 0;
};

// The widest canvas each format holds.
int LargestWidth(ExportFormat format);

// A GIF takes each pixel as the nearest color of FramePalette; a WebP is lossless and joins a
// frame that shows what the one before it showed into that one.
Result<std::unique_ptr<AnimationEncoder>> MakeEncoder(ExportFormat format, int width, int height);

} // namespace cmq
