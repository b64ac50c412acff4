#pragma once

#include <QWidget>

namespace cmq {

// picColors: the palette buttons cmdColor0, cmdColor1, ... in a row, button k filled with the
// color of code k + 1. Tab reaches them; a click leaves the focus where it was.
class PalettePanel : public QWidget {
    Q_OBJECT

  public:
    // Button k sits at 480 * k twips from the left and 50 twips from the top.
    PalettePanel(int buttonCount, QWidget* parent = nullptr);

    // The panel's design size, 480 twips a button with its gap, 495 twips high.
    QSize DesignSize() const;

  signals:
    void colorClicked(int index);

  private:
    int buttonCount_;
};

// Design lengths in twips (15 to a pixel at 96 dots per inch) as pixels of widget's screen.
int TwipsToPixelsX(int twips, const QWidget* widget);
int TwipsToPixelsY(int twips, const QWidget* widget);

} // namespace cmq
