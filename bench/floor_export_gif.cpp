// The floor for the GIF export as a whole process: the same frames, drawn from glyph cells made
// once, cropped to what changed, unchanged pixels transparent, written through giflib, with
// none of the program's checks, queue or interfaces.
// usage: floor_export_gif FILE.cmq OUT.gif SCALE (the editor's pace)
#include "coded_text.h"
#include "frame_renderer.h"

#include <gif_lib.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A run of inked pixels in one row of a glyph cell, from column From up to but not including To.
// Columns count from the cell's left edge, padding included.
struct Span {
    int Row, From, To;
};

// A color outside the palette gives 0, the index that frames are cleared to.
int Index(cmq::RgbColor color) {
    for (size_t i = 0; i < cmq::FramePalette.size(); ++i) {
        if (cmq::FramePalette[i] == color) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    // Must come before QGuiApplication, which picks its platform when constructed; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // With a count of 1 Qt sees just the program's name and leaves the three real arguments alone.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> texts;
    size_t at = file.find("\r\n") + 2;
    for (int field = 0; at < file.size(); ++field) {
        const size_t end = file.find("\r\n", at);
        // After the file's first line each record takes three lines, the Text first, so fields 0,
        // 3, 6 and so on are kept. Every line, the last included, must end in CR LF.
        if (field % 3 == 0) {
            texts.push_back(file.substr(at, end - at));
        }
        at = end + 2;
    }

    const cmq::FrameRenderer renderer(std::atoi(argv[3]));
    const QFontMetricsF metrics(renderer.Font());
    const int height = renderer.Height();
    const int margin = renderer.Margin();
    const double baseline = margin + metrics.ascent();
    // Room on both sides of a glyph for ink that reaches past its origin or its advance.
    const int pad = 2 * renderer.Font().pixelSize();
    std::vector<int> advance(256);
    for (int c = 0; c < 256; ++c) {
        // Widths are whole 64ths of a pixel, so positions add up in integers: 9.6 pixels become
        // 614.
        advance[c] = static_cast<int>(metrics.horizontalAdvance(QChar(c)) * 64);
    }
    std::vector<cmq::ColoredText> lines;
    int width = 1;
    for (const std::string& text : texts) {
        cmq::ColoredText colored = cmq::ShownCharacters(text);
        long position = 64L * margin;
        for (const cmq::ColoredChar& c : colored) {
            position += advance[static_cast<unsigned char>(c.Char)];
        }
        // The frames share the width of the widest line. Adding 63 rounds up: with a margin of 4
        // and advances of 614 in sum, 8 + 677 / 64 = 18.
        width = std::max<int>(width,
                              static_cast<int>(2 * margin + (position - 64L * margin + 63) / 64));
        lines.push_back(std::move(colored));
    }

    // One cell for each character at each of 64 offsets within a pixel, drawn when first needed.
    // made is kept apart because a blank such as the space has no spans even once drawn.
    std::vector<std::vector<Span>> cells(256 * 64);
    std::vector<bool> made(256 * 64);
    auto cell = [&](unsigned char c, int phase) -> const std::vector<Span>& {
        const int key = c * 64 + phase;
        if (!made[key]) {
            made[key] = true;
            QImage image(2 * pad + advance[c] / 64 + 2, height, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setFont(renderer.Font());
            painter.setPen(Qt::white);
            painter.drawText(QPointF(pad + phase / 64.0, baseline), QString(QChar(c)));
            painter.end();
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width();) {
                    // The mask drops the unused top byte. Any shade but black counts as full ink,
                    // because a frame holds palette indexes and no blends.
                    if ((row[x] & 0xffffff) == 0) {
                        ++x;
                        continue;
                    }
                    const int from = x;
                    while (x < image.width() && (row[x] & 0xffffff) != 0) {
                        ++x;
                    }
                    cells[key].push_back({y, from, x});
                }
            }
        }
        return cells[key];
    };

    int code = 0;
    GifFileType* gif = EGifOpenFileName(argv[2], false, &code);
    // A GIF color table's size is a power of two, so unused entries stay black. Index 9 must stay
    // free of palette colors, as put writes it for transparent.
    GifColorType colors[16] = {};
    for (size_t i = 0; i < cmq::FramePalette.size(); ++i) {
        colors[i] = {cmq::FramePalette[i].Red, cmq::FramePalette[i].Green,
                     cmq::FramePalette[i].Blue};
    }
    ColorMapObject* table = GifMakeMapObject(16, colors);
    // The extensions below, for repeating, delays and transparency, need the 89a version.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, table);
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    // Sub-block 1 with a 16-bit count of 0, which means repeat without end.
    const GifByteType repeat[] = {1, 0, 0};
    EGifPutExtensionBlock(gif, 3, repeat);
    EGifPutExtensionTrailer(gif);

    const size_t size = static_cast<size_t>(width) * height;
    // shown is what a viewer has on screen, pending the frame whose delay may still grow, and next
    // the one being drawn.
    std::vector<GifPixelType> shown(size), pending(size), next(size), row(width);
    int pendingDelay = 0;
    bool first = true;
    bool written = false;
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    auto put = [&](bool transparent) {
        // GIF counts delays in hundredths of a second, so 100 ms becomes 10. The old picture is
        // left in place for transparent pixels to show through.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, pendingDelay / 10,
                                     transparent ? 9 : NO_TRANSPARENT_COLOR};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        EGifPutImageDesc(gif, x0, y0, x1 - x0, y1 - y0, false, nullptr);
        for (int y = y0; y < y1; ++y) {
            GifPixelType last = 9;
            for (int x = x0; x < x1; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                // An unchanged pixel turns transparent unless its color would continue the current
                // run, since longer runs compress better. With 2 0 2 shown and 2 2 2 pending, the
                // row becomes 9 2 2.
                last = transparent && pending[i] == shown[i] && pending[i] != last ? 9 : pending[i];
                row[x - x0] = last;
            }
            EGifPutLine(gif, row.data(), x1 - x0);
        }
        // Pixels outside the box were equal already, so the whole pending frame now matches the
        // screen. pending is left with stale pixels until the caller swaps in next.
        shown.swap(pending);
        written = true;
    };
    for (const cmq::ColoredText& line : lines) {
        std::memset(next.data(), 0, size);
        long position = 64L * margin;
        for (const cmq::ColoredChar& c : line) {
            const auto character = static_cast<unsigned char>(c.Char);
            const int color = Index(c.Color);
            // The cell's left edge in the frame. Position 870 is pixel 13 and phase 38, as 13 * 64
            // + 38 = 870.
            const long left = position / 64 - pad;
            for (const Span& span : cell(character, static_cast<int>(position % 64))) {
                // Ink that leans over the frame's edge is cut, or memset would run into the
                // neighboring row.
                const long from = std::max<long>(0, left + span.From);
                const long to = std::min<long>(width, left + span.To);
                if (from < to) {
                    std::memset(next.data() + span.Row * width + from, color, to - from);
                }
            }
            position += advance[character];
        }
        if (first) {
            pending.swap(next);
            pendingDelay = 100;
            first = false;
            continue;
        }
        // left and right start crossed over, so the first differing row sets both.
        int top = 0, bottom = height, left = width, right = 0;
        while (top < height && std::memcmp(&pending[top * width], &next[top * width], width) == 0) {
            ++top;
        }
        // An equal frame only lengthens the one that waits: three equal lines give one image of
        // 300 ms.
        if (top == height) {
            pendingDelay += 100;
            continue;
        }
        // Needs no lower limit: row top is known to differ, so the loop stops there at the latest.
        while (std::memcmp(&pending[(bottom - 1) * width], &next[(bottom - 1) * width], width) ==
               0) {
            --bottom;
        }
        for (int y = top; y < bottom; ++y) {
            int x = 0;
            // Only columns outside the box found so far are compared, as the others cannot widen
            // it.
            while (x < left && pending[y * width + x] == next[y * width + x]) {
                ++x;
            }
            left = std::min(left, x);
            int end = width;
            while (end > right && pending[y * width + end - 1] == next[y * width + end - 1]) {
                --end;
            }
            right = std::max(right, end);
        }
        // The pending frame goes out with its own box before x0 to y1 take the new one, which
        // belongs to next. The first image is written whole, as written is still false.
        put(written);
        x0 = left, y0 = top, x1 = right, y1 = bottom;
        pending.swap(next);
        pendingDelay = 100;
    }
    // The last frame is still waiting here. A file without records gives one blank image.
    put(written);
    EGifCloseFile(gif, &code);
    GifFreeMapObject(table);
    return 0;
}
