/*
 * Draws a coded Text into an image, glyph edges left hard so that pixels keep to palette colors.
 * The text is decoded into colored characters and cut to the preview's limit, then split into runs
 * of one color painted left to right on one baseline. Measuring and painting share that cut, the
 * font and the margin, so an image of WidthFor()'s width has room for the advances of what is
 * shown.
 */
#include "frame_renderer.h"

#include "coded_text.h"
#include "text_encoding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace cmq {
namespace {

// The preview's Courier New 14.25 point at 96 dots an inch, whatever screen is there.
constexpr int PreviewPixelSize = 19;
// The preview's document margin and the frame around it.
constexpr int PreviewMargin = 4;

QFont PreviewFont(int scale) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(PreviewPixelSize * scale);
    font.setBold(true);
    // Antialiased edges would blend into colors outside the palette.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Converts the half-open range [from, to). The cast to unsigned char matters because plain char
// may be signed, which would turn a byte such as 0x80 negative.
QString ShownText(const ColoredText& colored, size_t from, size_t to) {
    QString text;
    text.reserve(static_cast<qsizetype>(to - from));
    for (size_t i = from; i < to; ++i) {
        text.append(QChar(
            static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(colored[i].Char)))));
    }
    return text;
}

QColor ToColor(RgbColor color) {
    return QColor(color.Red, color.Green, color.Blue);
}

} // namespace

ColoredText ShownCharacters(std::string_view codedText) {
    ColoredText colored = RenderCodedText(codedText);
    colored.resize(std::min(colored.size(), PreviewCharacterLimit));
    return colored;
}

// Margin and font are computed from the clamped scale_, so scale_ must stay declared before them.
// A scale of 5 becomes 2: margin 8, font 38 pixels.
FrameRenderer::FrameRenderer(int scale)
    : scale_(std::clamp(scale, 1, LargestScale)), margin_(PreviewMargin * scale_),
      font_(PreviewFont(scale_)) {}

int FrameRenderer::WidthFor(std::string_view codedText) const {
    const ColoredText colored = ShownCharacters(codedText);
    const QFontMetricsF metrics(font_);
    const qreal advance = metrics.horizontalAdvance(ShownText(colored, 0, colored.size()));
    return 2 * margin_ + static_cast<int>(std::ceil(advance));
}

int FrameRenderer::Height() const {
    return 2 * margin_ + static_cast<int>(std::ceil(QFontMetricsF(font_).height()));
}

QImage FrameRenderer::Render(std::string_view codedText, int width) const {
    const ColoredText colored = ShownCharacters(codedText);
    // A QImage of zero width is null and cannot be painted on.
    QImage image(std::max(width, 1), Height(), QImage::Format_RGB32);
    image.fill(ToColor(PreviewBackground));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    const QFontMetricsF metrics(font_);
    const qreal baseline = margin_ + metrics.ascent();
    // Advances are fractions of a pixel: runs start where the whole text's layout puts them.
    qreal x = margin_;
    for (size_t start = 0; start < colored.size();) {
        size_t end = start;
        // Colors red, red, blue give the runs [0, 2) and [2, 3).
        while (end < colored.size() && colored[end].Color == colored[start].Color) {
            ++end;
        }
        const QString run = ShownText(colored, start, end);
        painter.setPen(ToColor(colored[start].Color));
        painter.drawText(QPointF(x, baseline), run);
        x += metrics.horizontalAdvance(run);
        start = end;
    }
    return image;
}

} // namespace cmq
