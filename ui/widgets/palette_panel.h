#pragma once

#include <QWidget>

namespace cmq {

// The palette: a row of color buttons (cmdColor0, cmdColor1, ...), button k filled with the
// color of code k + 1. Tab reaches them; a click leaves the focus where it was.
class PalettePanel : public QWidget {
    Q_OBJECT

  public:
    // Button k sits at 480 * k twips from the left and 50 twips from the top.
    PalettePanel(int buttonCount, QWidget* parent = nullptr);

    // The panel's design height in twips, wherever it stands.
    static constexpr int DesignHeight = 495;

    // The panel's design size, 480 twips a button with its gap, DesignHeight high.
    QSize DesignSize() const;

  signals:
    void colorClicked(int index);

  private:
    int buttonCount_;
};

} // namespace cmq
