#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <cmath>

namespace cmq {

// Design lengths in twips (15 to a pixel at 96 dots per inch) as pixels of widget's screen.
inline int TwipsToPixelsX(int twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

inline int TwipsToPixelsY(int twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * widget->logicalDpiY() / 1440.0));
}

// A design rectangle or size in twips as pixels of widget's screen.
inline QRect TwipsRect(const QWidget* widget, int left, int top, int width, int height) {
    return {TwipsToPixelsX(left, widget), TwipsToPixelsY(top, widget),
            TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget)};
}

inline QSize TwipsSize(const QWidget* widget, int width, int height) {
    return {TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget)};
}

} // namespace cmq
