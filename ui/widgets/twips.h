#pragma once

#include "palette_panel.h"

#include <QRect>
#include <QSize>

namespace cmq {

// A design rectangle or size in twips as pixels of widget's screen.
inline QRect TwipsRect(const QWidget* widget, int left, int top, int width, int height) {
    return {TwipsToPixelsX(left, widget), TwipsToPixelsY(top, widget),
            TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget)};
}

inline QSize TwipsSize(const QWidget* widget, int width, int height) {
    return {TwipsToPixelsX(width, widget), TwipsToPixelsY(height, widget)};
}

} // namespace cmq
