#include "palette_panel.h"

#include "button_keys.h"
#include "coded_text_view.h"
#include "palette.h"

#include <QPushButton>

#include <cmath>

namespace cmq {
namespace {

constexpr int ButtonSpacing = 480;
constexpr int ButtonSide = 375;
constexpr int ButtonTop = 50;
constexpr int PanelHeight = 495;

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

QString ButtonStyle(RgbColor fill) {
    return QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; }")
        .arg(ToQColor(fill).name());
}

} // namespace

int TwipsToPixelsX(int twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

int TwipsToPixelsY(int twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * widget->logicalDpiY() / 1440.0));
}

PalettePanel::PalettePanel(int buttonCount, QWidget* parent)
    : QWidget(parent), buttonCount_(buttonCount) {
    setObjectName(QStringLiteral("picColors"));
    for (int k = 0; k < buttonCount; ++k) {
        auto* button = new QPushButton(QStringLiteral(" "), this);
        button->setObjectName(QStringLiteral("cmdColor%1").arg(k));
        // Tab reaches the buttons; a click leaves the focus with the text being colored.
        button->setFocusPolicy(Qt::TabFocus);
        PressOnEnter(button);
        button->setAccessibleName(QStringLiteral("Color ") + ButtonCodeText(k));
        button->setToolTip(ButtonCodeText(k));
        button->setStyleSheet(ButtonStyle(PaletteButtons[static_cast<size_t>(k)].Fill));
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
    return {TwipsToPixelsX(width, this), TwipsToPixelsY(PanelHeight, this)};
}

} // namespace cmq
