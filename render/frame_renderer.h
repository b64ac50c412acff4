#pragma once

#include "coded_text.h"
#include "palette.h"

#include <QFont>
#include <QImage>

#include <array>
#include <string_view>

namespace cmq {

// Every color a frame's pixel can take: the background first, then the main palette's, which
// are all the colors a code can show.
inline constexpr std::array<RgbColor, 1 + MainPaletteSize> FramePalette = [] {
    std::array<RgbColor, 1 + MainPaletteSize> colors{PreviewBackground};
    for (int k = 0; k < MainPaletteSize; ++k) {
        colors[1 + k] = PaletteButtons[k].Fill;
    }
    return colors;
}();

// The characters of a Text the preview shows, each in its color.
ColoredText ShownCharacters(std::string_view codedText);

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

    const QFont& Font() const { return font_; }
    int Margin() const { return margin_; }

  private:
    int scale_;
    int margin_;
    QFont font_;
};

} // namespace cmq
