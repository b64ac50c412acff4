#pragma once

#include "services.h"

#include <QDialog>

class QFont;
class QColor;
class QTextEdit;

namespace cmq {

class PalettePanel;

// Gray background (128, 128, 128); text is typed in the typing color until the palette
// chooses another.
void PrepareColoringDisplay(QTextEdit* display, const QFont& font, const QColor& typing);

// A click on palette button k colors the display's selection, or what is typed next at its
// caret, with code k + 1; also when the display is empty.
void ConnectPaletteToDisplay(PalettePanel* palette, QTextEdit* display);

// The color name editor: one name colored by hand, copied to the clipboard as coded text.
class ColorEditor : public QDialog {
    Q_OBJECT

  public:
    explicit ColorEditor(ClipboardService& clipboard, QWidget* parent = nullptr);

    void CopyToClipboard();

  private:
    ClipboardService& clipboard_;
    QTextEdit* preview_ = nullptr;
};

// Opens the color name editor modal over parent.
void OpenColorEditor(QWidget* parent, Services& services);

} // namespace cmq
