#pragma once

#include "export_options.h"
#include "indexed_renderer.h"
#include "result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cmq {

// Where an encoder's bytes go, in order, as they are made. Patch rewrites bytes already
// appended: a size only the end knows.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual Status Append(std::string_view bytes) = 0;
    virtual Status Patch(std::uint64_t offset, std::string_view bytes) = 0;
};

struct FrameRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool Empty() const { return Width == 0 || Height == 0; }
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The smallest rectangle that holds every pixel where two frames of one size differ.
FrameRect ChangedRect(const IndexedFrame& before, const IndexedFrame& after);

// Takes the frames of one animation in order, all of the canvas's size, each one that shows
// something else than the one before, and writes the file to its sink as it goes. The
// animation loops forever.
class AnimationEncoder {
  public:
    virtual ~AnimationEncoder() = default;
    // previous: the frame added before, none for the first. changed: where frame differs from
    // it; an empty one only lengthens what is shown. delay: the frame's milliseconds, as
    // FrameDelays gives them for the encoder's format, at most LongestDelay.
    virtual Status Add(const IndexedFrame& frame, const IndexedFrame* previous, FrameRect changed,
                       int delay) = 0;
    // Writes what ends the file.
    virtual Status Finish() = 0;
    virtual int LongestDelay() const = 0;
};

// The widest canvas each format holds.
int LargestWidth(ExportFormat format);

Result<std::unique_ptr<AnimationEncoder>> MakeEncoder(ExportFormat format, int width, int height,
                                                      ByteSink& sink);

} // namespace cmq
