#pragma once

#include "palette.h"

#include <QFont>
#include <QImage>

#include <array>
#include <string_view>

namespace cmq {

inline constexpr RgbColor PreviewBackground{128, 128, 128};

// Every color a frame's pixel can take: the background first, then the colors codes show.
inline constexpr std::array<RgbColor, 9> FramePalette{{
    PreviewBackground,
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {0, 255, 255},
    {255, 0, 255},
    {255, 255, 255},
    {0, 0, 0},
}};

// Draws a Text as the preview shows it (its font, colors and gray), glyphs without
// antialiasing so that every pixel is one of FramePalette. Needs a QGuiApplication for its
// fonts; the offscreen platform will do.
class FrameRenderer {
  public:
    static constexpr int LargestScale = 2;

    // scale is 1 or LargestScale.
    explicit FrameRenderer(int scale = 1);

    int Scale() const { return scale_; }
    // The width in pixels that shows the Text's characters, its margins included.
    int WidthFor(std::string_view codedText) const;
    int Height() const;

    // An image of the given width (at least WidthFor's), the Text at its left.
    QImage Render(std::string_view codedText, int width) const;
    QImage Render(std::string_view codedText) const {
        return Render(codedText, WidthFor(codedText));
    }

  private:
    int scale_;
    int margin_;
    QFont font_;
};

} // namespace cmq
