/*
 * Moves text between the program's pairs of character and color and a Qt text edit. Writing
 * inserts the pairs run by run, each run with its own foreground; reading walks the document's
 * blocks and fragments and gives one pair per character. Both ways convert each character, so the
 * document holds display characters and the pairs do not.
 */
#include "coded_text_view.h"

#include "game_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace cmq {

QColor ToQColor(RgbColor color) {
    return QColor(color.Red, color.Green, color.Blue);
}

RgbColor FromQColor(const QColor& color) {
    // A color held in another model, such as HSV, is converted first; alpha is dropped.
    const QColor rgb = color.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

void ShowColoredText(QTextEdit* display, const ColoredText& colored) {
    display->clear();
    QTextCursor cursor(display->document());
    QTextCharFormat format = cursor.charFormat();
    // Runs of one color go in as one insertion each, all in one edit: the display lays out
    // its line and reports the change once, not once per run.
    cursor.beginEditBlock();
    // Each pass takes one run: red, red, green goes in as two red characters, then one green. An
    // empty text inserts nothing.
    for (size_t start = 0; start < colored.size();) {
        size_t end = start;
        QString run;
        while (end < colored.size() && colored[end].Color == colored[start].Color) {
            run.append(ToDisplayChar(colored[end].Char));
            ++end;
        }
        format.setForeground(ToQColor(colored[start].Color));
        cursor.insertText(run, format);
        start = end;
    }
    cursor.endEditBlock();
    display->setTextCursor(cursor);
}

void ShowCodedText(QTextEdit* display, std::string_view codedText) {
    ShowColoredText(display, RenderCodedText(codedText));
}

ColoredText ReadColoredText(const QTextEdit* display) {
    ColoredText out;
    const RgbColor defaultColor = FromQColor(display->palette().color(QPalette::Text));
    const QTextDocument* document = display->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin()) {
            // The blank takes the color of the character before it; after an empty first paragraph
            // there is none.
            out.push_back({' ', out.empty() ? defaultColor : out.back().Color});
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Without the property, foreground() would give a default black brush, which need not
            // be the palette's text color.
            const RgbColor color = format.hasProperty(QTextFormat::ForegroundBrush)
                                       ? FromQColor(format.foreground().color())
                                       : defaultColor;
            for (QChar c : fragment.text()) {
                out.push_back({FromDisplayChar(c), color});
            }
        }
    }
    return out;
}

} // namespace cmq
