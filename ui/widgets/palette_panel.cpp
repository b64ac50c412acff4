#include "palette_panel.h"

#include "button_keys.h"
#include "coded_text_view.h"
#include "palette.h"
#include "twips.h"

#include <QPainter>
#include <QPushButton>

namespace cmq {
namespace {

constexpr int ButtonSpacing = 480;
constexpr int ButtonSide = 375;
constexpr int ButtonTop = 50;

// The names of the button colors, in the order of the buttons.
constexpr const char* ColorNames[] = {"red",     "green", "yellow", "blue", "cyan",
                                      "magenta", "white", "black",  "red"};

// "^1 red": the code a button applies and the color it shows.
QString ButtonCodeText(int k) {
    const PaletteButton& entry = PaletteButtons[static_cast<size_t>(k)];
    return QStringLiteral("^%1 %2").arg(
        QString::fromLatin1(entry.Code.data(), static_cast<qsizetype>(entry.Code.size())),
        QString::fromLatin1(ColorNames[k]));
}

constexpr int FocusRingWidth = 2;

void DrawRing(QPainter& painter, const QRect& outer, const QColor& color) {
    const int w = FocusRingWidth;
    painter.fillRect(outer.left(), outer.top(), outer.width(), w, color);
    painter.fillRect(outer.left(), outer.bottom() - w + 1, outer.width(), w, color);
    painter.fillRect(outer.left(), outer.top(), w, outer.height(), color);
    painter.fillRect(outer.right() - w + 1, outer.top(), w, outer.height(), color);
}

// A flat square of its color in a dark frame, in every state. It paints itself: a style sheet
// per button costs a style of its own for each and slows the window's start.
class ColorButton : public QPushButton {
  public:
    ColorButton(RgbColor fill, QWidget* parent)
        : QPushButton(QStringLiteral(" "), parent), fill_(ToQColor(fill)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (hasFocus()) {
            // A white ring and a black one inside the frame: one of them stands out on any
            // fill, as plainly as the focus frame of a toolbar button.
            const QRect white = rect().adjusted(1, 1, -1, -1);
            DrawRing(painter, white, Qt::white);
            DrawRing(
                painter,
                white.adjusted(FocusRingWidth, FocusRingWidth, -FocusRingWidth, -FocusRingWidth),
                Qt::black);
        }
    }

  private:
    QColor fill_;
};

} // namespace

PalettePanel::PalettePanel(int buttonCount, QWidget* parent)
    : QWidget(parent), buttonCount_(buttonCount) {
    setObjectName(QStringLiteral("picColors"));
    for (int k = 0; k < buttonCount; ++k) {
        auto* button = new ColorButton(PaletteButtons[static_cast<size_t>(k)].Fill, this);
        button->setObjectName(QStringLiteral("cmdColor%1").arg(k));
        // Tab reaches the buttons; a click leaves the focus with the text being colored.
        button->setFocusPolicy(Qt::TabFocus);
        PressOnEnter(button);
        button->setAccessibleName(QStringLiteral("Color ") + ButtonCodeText(k));
        button->setToolTip(ButtonCodeText(k));
        button->setGeometry(TwipsToPixelsX(ButtonSpacing * k, this),
                            TwipsToPixelsY(ButtonTop, this), TwipsToPixelsX(ButtonSide, this),
                            TwipsToPixelsY(ButtonSide, this));
        connect(button, &QPushButton::clicked, this, [this, k] { emit colorClicked(k); });
    }
    resize(DesignSize());
}

// The last button keeps its gap on the right, so that it never touches the window's edge.
QSize PalettePanel::DesignSize() const {
    const int width = ButtonSpacing * buttonCount_;
    return {TwipsToPixelsX(width, this), TwipsToPixelsY(DesignHeight, this)};
}

} // namespace cmq
