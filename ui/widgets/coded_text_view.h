#pragma once

#include "coded_text.h"

#include <QColor>

#include <string_view>

class QTextEdit;

namespace cmq {

QColor ToQColor(RgbColor color);
RgbColor FromQColor(const QColor& color);

// Replaces the whole content of the display by the colored characters of a coded text.
void ShowCodedText(QTextEdit* display, std::string_view codedText);
void ShowColoredText(QTextEdit* display, const ColoredText& colored);

// The display's characters with their colors; a character without a color of its own has
// the display's text color. Paragraph breaks read as blanks.
ColoredText ReadColoredText(const QTextEdit* display);

} // namespace cmq
