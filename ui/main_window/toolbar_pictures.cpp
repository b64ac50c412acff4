/*
 * Draws the toolbar's icons with code instead of loading image files. ToolbarIcon looks a picture
 * up in the Pictures table and hands its paint function to a PictureEngine, which the returned
 * QIcon owns. When Qt asks that engine for a pixmap, the request goes to Rendered, which searches
 * a small cache, and on a miss to Painted, which runs the paint function on a transparent image.
 * The paint functions share one coordinate square and know nothing of the real pixel size.
 */
#include "toolbar_pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace cmq {
namespace {

// Edge of the square the paint functions draw in. Their coordinates are written for 32, so
// changing this alone would shift and resize the drawings within their icons.
constexpr int Side = 32;

struct PictureSpec {
    ToolbarPicture Picture;
    void (*Paint)(QPainter&);
};

// The width is in picture units and scales along: 1.5 becomes 3 pixels in a 64 pixel icon.
QPen Outline(const QColor& color = QColor(60, 60, 60)) {
    return QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PaintPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(Outline());
    p.setBrush(Qt::white);
    p.drawPath(page);
    // The folded corner, drawn after the page so that its fill does not cover the line.
    p.drawPolyline(QPolygonF({{20, 3}, {20, 9}, {26, 9}}));
}

void PaintNew(QPainter& p) {
    PaintPage(p);
    // Without this the dot would be ringed by the outline pen that PaintPage leaves set.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    p.drawEllipse(QPointF(22, 24), 5, 5);
}

void PaintOpen(QPainter& p) {
    p.setPen(Outline(QColor(120, 80, 0)));
    p.setBrush(QColor(230, 180, 60));
    p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {15, 11}, {28, 11}, {28, 27}, {3, 27}}));
    // The front is drawn second, over the back, and shares its bottom corners (3, 27) and (28,
    // 27).
    p.setBrush(QColor(250, 210, 100));
    p.drawPolygon(QPolygonF({{3, 27}, {8, 15}, {31, 15}, {28, 27}}));
}

void PaintSave(QPainter& p) {
    p.setPen(Outline(QColor(20, 40, 90)));
    p.setBrush(QColor(50, 90, 180));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(8, 18, 16, 10));
}

// Both bars are centred on (16, 16). With no pen, no line shows where they cross.
void PaintSign(QPainter& p, const QColor& color, bool plus) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(4, 13, 24, 6), 2, 2);
    if (plus) {
        p.drawRoundedRect(QRectF(13, 4, 6, 24), 2, 2);
    }
}

void PaintAdd(QPainter& p) {
    PaintSign(p, QColor(30, 160, 50), true);
}
void PaintRemove(QPainter& p) {
    PaintSign(p, QColor(200, 40, 40), false);
}

void PaintEdit(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(250, 200, 60));
    p.drawPolygon(QPolygonF({{8, 20}, {22, 6}, {26, 10}, {12, 24}}));
    p.setBrush(QColor(240, 210, 170));
    p.drawPolygon(QPolygonF({{8, 20}, {12, 24}, {5, 27}}));
    p.setPen(Outline(QColor(90, 90, 90)));
    p.drawLine(QPointF(4, 29), QPointF(28, 29));
}

// Joins ten points, alternating between the full radius and 0.45 of it, in steps of 36 degrees.
// Since y grows downwards, the start at -90 degrees points up: for centre (22, 10) and radius 8
// the first point is (22, 2), the second about (24.1, 7.1). Pen and brush are the caller's.
void PaintStar(QPainter& p, QPointF centre, double radius) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    p.drawPolygon(star);
}

void PaintWizard(QPainter& p) {
    // The stick comes first, so that the star's lower left point covers its upper end.
    p.setPen(QPen(QColor(40, 40, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 27), QPointF(19, 14));
    p.setPen(Outline(QColor(150, 110, 0)));
    p.setBrush(QColor(255, 215, 0));
    PaintStar(p, QPointF(22, 10), 8);
}

void PaintPlay(QPainter& p) {
    p.setPen(Outline(QColor(20, 100, 30)));
    p.setBrush(QColor(40, 180, 60));
    p.drawPolygon(QPolygonF({{9, 5}, {27, 16}, {9, 27}}));
}

void PaintStop(QPainter& p) {
    p.setPen(Outline(QColor(120, 20, 20)));
    p.setBrush(QColor(210, 40, 40));
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
}

void PaintGenerate(QPainter& p) {
    PaintPage(p);
    const QColor lines[] = {{255, 0, 0}, {0, 170, 0}, {0, 0, 255}, {200, 0, 200}};
    // Lines at heights 12, 16, 20 and 24, ending by turns at 22 and 19 like uneven text.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(lines[i], 2));
        p.drawLine(QPointF(10, 12 + 4 * i), QPointF(i % 2 == 0 ? 22 : 19, 12 + 4 * i));
    }
}

// Looked up by the Picture value, so the order is free. The count must match the rows: a larger
// one would leave an entry with a null Paint.
constexpr std::array<PictureSpec, 10> Pictures{{
    {ToolbarPicture::New, PaintNew},
    {ToolbarPicture::Open, PaintOpen},
    {ToolbarPicture::Save, PaintSave},
    {ToolbarPicture::Add, PaintAdd},
    {ToolbarPicture::Remove, PaintRemove},
    {ToolbarPicture::Edit, PaintEdit},
    {ToolbarPicture::Wizard, PaintWizard},
    {ToolbarPicture::Play, PaintPlay},
    {ToolbarPicture::Generate, PaintGenerate},
    {ToolbarPicture::Stop, PaintStop},
}};

// Paints a picture afresh at every size and device pixel ratio asked for, so it is sharp on
// any screen, and keeps the last few pixmaps since a toolbar asks again at every repaint.
class PictureEngine : public QIconEngine {
  public:
    explicit PictureEngine(void (*paint)(QPainter&)) : paint_(paint) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The rectangle is in logical units. At a ratio of 1.5 a 24 by 24 one asks for 36 by 36
        // pixels, drawn back into the same 24 by 24.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, Rendered(rect.size() * ratio, ratio, mode));
    }

    // The largest square that fits: 40 by 24 gives 24 by 24.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return Rendered(actualSize(size, mode, {}), 1.0, mode);
    }

    // Qt asks here for the size in device pixels and sets the pixmap's ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        return Rendered(actualSize(size, mode, {}), scale, mode);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(Side, Side)}; }
    QString key() const override { return QStringLiteral("cmq-picture"); }
    // The copy shares the paint function but starts with an empty cache.
    QIconEngine* clone() const override { return new PictureEngine(paint_); }

  private:
    struct Cached {
        QSize Size;
        qreal Ratio;
        QIcon::Mode Mode;
        QPixmap Pixmap;
    };

    QPixmap Rendered(QSize pixels, qreal ratio, QIcon::Mode mode) {
        for (const Cached& cached : cache_) {
            if (cached.Size == pixels && cached.Ratio == ratio && cached.Mode == mode) {
                return cached.Pixmap;
            }
        }
        QPixmap pixmap = Painted(pixels, mode);
        // Set before the pixmap is stored, so that a later hit carries its ratio too.
        pixmap.setDevicePixelRatio(ratio);
        // The entry made first goes first; a hit does not move an entry back in the line.
        if (cache_.size() == CacheSize) {
            cache_.erase(cache_.begin());
        }
        cache_.push_back({pixels, ratio, mode, pixmap});
        return pixmap;
    }

    QPixmap Painted(QSize pixels, QIcon::Mode mode) const {
        if (pixels.isEmpty()) {
            return {};
        }
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is moved from below.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // Maps the drawing square onto the pixels: at 48 pixels the factor is 1.5 and (16, 16)
            // lands on (24, 24). The double keeps the division from dropping the fraction.
            painter.scale(pixels.width() / double(Side), pixels.height() / double(Side));
            paint_(painter);
        }
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        // The current style derives these two looks from the normal picture; the other modes use
        // it as painted.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    static constexpr std::size_t CacheSize = 4;
    void (*paint_)(QPainter&);
    std::vector<Cached> cache_;
};

} // namespace

QIcon ToolbarIcon(ToolbarPicture picture) {
    for (const PictureSpec& look : Pictures) {
        if (look.Picture == picture) {
            return QIcon(new PictureEngine(look.Paint));
        }
    }
    // A picture without a table entry gets a null icon.
    return {};
}

} // namespace cmq
