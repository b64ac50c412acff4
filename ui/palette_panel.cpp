#include "palette_panel.h"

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
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(ButtonStyle(PaletteButtons[static_cast<size_t>(k)].Fill));
        button->setGeometry(TwipsToPixelsX(ButtonSpacing * k, this),
                            TwipsToPixelsY(ButtonTop, this), TwipsToPixelsX(ButtonSide, this),
                            TwipsToPixelsY(ButtonSide, this));
        connect(button, &QPushButton::clicked, this, [this, k] { emit colorClicked(k); });
    }
    resize(DesignSize());
}

QSize PalettePanel::DesignSize() const {
    const int width = ButtonSpacing * (buttonCount_ - 1) + ButtonSide;
    return {TwipsToPixelsX(width, this), TwipsToPixelsY(PanelHeight, this)};
}

} // namespace cmq
