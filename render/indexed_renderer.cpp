/*
 * Renders a coded Text straight into palette indices by copying cached glyph shapes. The
 * constructor measures the advance of all 256 characters; a glyph's shape is drawn on first use,
 * once for each fraction of a pixel it starts at, and kept as spans. Render() walks the text with
 * a pen position in 64ths of a pixel and fills those spans with the character's color index. A
 * character without a usable advance, or a color outside the palette, sends the whole frame
 * through FrameRenderer instead, whose pixels are then mapped back to indices.
 */
#include "indexed_renderer.h"

#include "text_encoding.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace cmq {
namespace {

constexpr int Phases = 64; // the font engine places glyphs in 64ths of a pixel

int Distance(RgbColor a, QRgb b) {
    const int red = a.Red - qRed(b);
    const int green = a.Green - qGreen(b);
    const int blue = a.Blue - qBlue(b);
    return red * red + green * green + blue * blue;
}

// An exact palette color has distance 0 and wins; on a tie the lower index stays, as the
// comparison is strict.
std::uint8_t NearestIndex(QRgb pixel) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < FramePalette.size(); ++i) {
        const int distance = Distance(FramePalette[i], pixel);
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

QChar Shown(unsigned char character) {
    return QChar(static_cast<char16_t>(Cp1252ToCodePoint(character)));
}

// A control or format character is laid out by rules of its own (a tab, a soft hyphen), and
// a font that joins or kerns a character with the same does so with others: such a one is
// drawn by the painter, the whole frame with it.
int AdvanceOf(const QFontMetricsF& metrics, unsigned char character) {
    const QChar shown = Shown(character);
    const QChar::Category category = shown.category();
    if (category == QChar::Other_Control || category == QChar::Other_Format ||
        category == QChar::Other_NotAssigned || category == QChar::Mark_NonSpacing) {
        return -1;
    }
    const double one = metrics.horizontalAdvance(shown);
    const double three = metrics.horizontalAdvance(QString(3, shown));
    const double fixed = one * Phases;
    // The advance must add up exactly and be a whole number of 64ths, or summed positions would
    // drift from the painter's. 11.5 pixels gives 736 and passes; 11.4 gives 729.6 and is refused.
    if (three != 3 * one || fixed != std::floor(fixed) || one < 0) {
        return -1;
    }
    return static_cast<int>(fixed);
}

// The pixels a glyph may reach left of its start and right of its advance.
int CellPad(const QFont& font) {
    // Relies on a font sized in pixels: pixelSize() answers -1 for one sized in points.
    return 2 * font.pixelSize();
}

} // namespace

int FramePaletteIndex(RgbColor color) {
    for (size_t i = 0; i < FramePalette.size(); ++i) {
        if (FramePalette[i] == color) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The glyph's pixels as runs along its rows, from the cell's left edge.
struct IndexedRenderer::Cell {
    // To is exclusive: white pixels 3, 4 and 5 give From 3, To 6.
    struct Span {
        int Row;
        int From;
        int To;
    };
    std::vector<Span> Spans;
};

IndexedRenderer::IndexedRenderer(int scale)
    : renderer_(scale), height_(renderer_.Height()), cells_(static_cast<size_t>(256 * Phases)) {
    const QFontMetricsF metrics(renderer_.Font());
    baseline_ = renderer_.Margin() + metrics.ascent();
    advances_.resize(256);
    for (int c = 0; c < 256; ++c) {
        advances_[static_cast<size_t>(c)] = AdvanceOf(metrics, static_cast<unsigned char>(c));
    }
}

// Defined here, where Cell is complete, because destroying the unique_ptrs in cells_ needs the
// full type.
IndexedRenderer::~IndexedRenderer() = default;

// Needs a phase from 0 to 63 and a character whose advance is not -1. The cell stays owned by
// cells_ and is never replaced, so the pointer lasts as long as the renderer.
const IndexedRenderer::Cell* IndexedRenderer::CellFor(unsigned char character, int phase) {
    std::unique_ptr<Cell>& slot = cells_[static_cast<size_t>(character * Phases + phase)];
    if (slot) {
        return slot.get();
    }
    const QFont& font = renderer_.Font();
    const int pad = CellPad(font);
    // Rounds up to whole pixels: 736 becomes 799 / 64 = 12. The extra pixel in the image's width
    // makes room for the shift by phase.
    const int advance = (advances_[character] + Phases - 1) / Phases;
    QImage image(2 * pad + advance + 1, height_, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(pad + phase / double(Phases), baseline_),
                         QString(Shown(character)));
    }
    auto cell = std::make_unique<Cell>();
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            // Without antialiasing a pixel is either fully white or background, so an exact
            // comparison finds the glyph.
            if (row[x] != white) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < image.width() && row[x] == white) {
                ++x;
            }
            cell->Spans.push_back({y, from, x});
        }
    }
    slot = std::move(cell);
    return slot.get();
}

void IndexedRenderer::Render(std::string_view codedText, int width, IndexedFrame& frame) {
    frame.Width = std::max(width, 1);
    frame.Height = height_;
    // Index 0 is the background in FramePalette, so only glyph pixels need writing afterwards.
    frame.Pixels.assign(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height), 0);
    const ColoredText colored = ShownCharacters(codedText);
    const int pad = CellPad(renderer_.Font());
    long position = long{renderer_.Margin()} * Phases;
    for (const ColoredChar& shown : colored) {
        const auto character = static_cast<unsigned char>(shown.Char);
        const int advance = advances_[character];
        const int color = FramePaletteIndex(shown.Color);
        if (advance < 0 || color < 0) {
            // Glyphs already copied do no harm, since the painter's path overwrites every pixel of
            // the frame.
            RenderThroughPainter(codedText, frame);
            return;
        }
        // With margin 4 and a first advance of 736, the second glyph starts at 256 + 736 = 992:
        // whole pixel 15, phase 32.
        const Cell* cell = CellFor(character, static_cast<int>(position % Phases));
        const long left = position / Phases - pad;
        for (const Cell::Span& span : cell->Spans) {
            // Clipping is needed on both sides: the cell's padding can put left below zero, and
            // the text may be wider than the frame.
            const long from = std::max<long>(0, left + span.From);
            const long to = std::min<long>(frame.Width, left + span.To);
            if (from < to) {
                std::memset(frame.Pixels.data() + static_cast<size_t>(span.Row) * frame.Width +
                                static_cast<size_t>(from),
                            color, static_cast<size_t>(to - from));
            }
        }
        position += advance;
    }
}

// Expects Width, Height and the size of Pixels to be set already; the image has the same
// dimensions.
void IndexedRenderer::RenderThroughPainter(std::string_view codedText, IndexedFrame& frame) {
    ++paintedFrames_;
    const QImage image = renderer_.Render(codedText, frame.Width);
    QRgb last = qRgb(FramePalette[0].Red, FramePalette[0].Green, FramePalette[0].Blue);
    std::uint8_t lastIndex = 0;
    std::uint8_t* out = frame.Pixels.data();
    for (int y = 0; y < frame.Height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < frame.Width; ++x) {
            // Forces the alpha byte to opaque so that pixels compare equal to qRgb() values.
            // Neighbors mostly repeat, so the palette is searched only when the color changes.
            const QRgb pixel = row[x] | 0xff000000u;
            if (pixel != last) {
                last = pixel;
                lastIndex = NearestIndex(pixel);
            }
            *out++ = lastIndex;
        }
    }
}

} // namespace cmq
