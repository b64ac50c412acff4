#pragma once

#include "frame_renderer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace cmq {

// A frame as indices into FramePalette, row after row.
struct IndexedFrame {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    const std::uint8_t* Row(int y) const {
        return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
    }
    friend bool operator==(const IndexedFrame&, const IndexedFrame&) = default;
};

// The index of color in FramePalette, or -1 when it is none of them.
int FramePaletteIndex(RgbColor color);

// Draws what FrameRenderer::Render draws, straight as palette indices: each glyph is drawn
// once per color-free cell (character and fraction of a pixel it starts at) and then copied,
// so that no frame needs a painter nor a color lookup per pixel.
class IndexedRenderer {
  public:
    explicit IndexedRenderer(int scale = 1);
    ~IndexedRenderer();
    IndexedRenderer(const IndexedRenderer&) = delete;
    IndexedRenderer& operator=(const IndexedRenderer&) = delete;

    const FrameRenderer& Frames() const { return renderer_; }
    // frame becomes width (at least 1) by Frames().Height() pixels.
    void Render(std::string_view codedText, int width, IndexedFrame& frame);
    // How many frames had a character the cells cannot draw and went through the painter.
    int PaintedFrames() const { return paintedFrames_; }

  private:
    struct Cell;

    const Cell* CellFor(unsigned char character, int phase);
    void RenderThroughPainter(std::string_view codedText, IndexedFrame& frame);

    FrameRenderer renderer_;
    int height_;
    double baseline_;
    // In 64ths of a pixel, as the font engine counts.
    std::vector<int> advances_;
    std::vector<std::unique_ptr<Cell>> cells_;
    int paintedFrames_ = 0;
};

} // namespace cmq
