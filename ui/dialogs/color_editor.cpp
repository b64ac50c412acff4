#include "color_editor.h"

#include "coded_text.h"
#include "coded_text_view.h"
#include "game_text.h"
#include "palette_panel.h"
#include "preview_edit.h"
#include "twips.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace cmq {

void PrepareColoringDisplay(QTextEdit* display, const QFont& font, const QColor& typing) {
    display->setAcceptRichText(false);
    display->setFont(font);
    QPalette palette = display->palette();
    palette.setColor(QPalette::Base, ToQColor(PreviewBackground));
    palette.setColor(QPalette::Text, typing);
    display->setPalette(palette);
    display->setTextColor(typing);
}

void ConnectPaletteToDisplay(PalettePanel* palette, QTextEdit* display) {
    QObject::connect(palette, &PalettePanel::colorClicked, display, [display](int k) {
        const PaletteButton& button = PaletteButtons[static_cast<size_t>(k)];
        display->setTextColor(ToQColor(CodeToColor(button.Code)));
    });
}

ColorEditor::ColorEditor(ClipboardService& clipboard, QWidget* parent)
    : QDialog(parent), clipboard_(clipboard) {
    setObjectName(QStringLiteral("frmColorEditor"));
    setWindowTitle(QStringLiteral("Color name editor"));
    setFixedSize(TwipsSize(this, 4515, 2265));

    preview_ = new PreviewEdit(this);
    preview_->setObjectName(QStringLiteral("txtPreview"));
    preview_->setAccessibleName(QStringLiteral("Name to color"));
    preview_->setGeometry(TwipsRect(this, 120, 960, 4320, 495));
    QFont font(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    PrepareColoringDisplay(preview_, font, Qt::black);

    // The panel puts its buttons 50 twips down; they belong 120 twips from the top.
    auto* palette = new PalettePanel(ColorEditorPaletteSize, this);
    palette->move(TwipsToPixelsX(120, this), TwipsToPixelsY(70, this));
    ConnectPaletteToDisplay(palette, preview_);

    auto* label3 = new QLabel(QStringLiteral("Color your text here"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->move(TwipsToPixelsX(120, this), TwipsToPixelsY(720, this));
    label3->adjustSize();

    auto* cmdClipboard = new QPushButton(QStringLiteral("Copy to clipboard"), this);
    cmdClipboard->setObjectName(QStringLiteral("cmdClipboard"));
    cmdClipboard->setGeometry(TwipsRect(this, 120, 1800, 1455, 375));
    // Wide enough for its caption in the font at hand.
    cmdClipboard->resize(std::max(cmdClipboard->width(), cmdClipboard->sizeHint().width()),
                         cmdClipboard->height());
    cmdClipboard->setAutoDefault(false);
    connect(cmdClipboard, &QPushButton::clicked, this, &ColorEditor::CopyToClipboard);

    auto* cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(TwipsRect(this, 3240, 1800, 1095, 375));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    preview_->setFocus();
}

void ColorEditor::CopyToClipboard() {
    // Black is the color text is typed in here, so uncolored leading text needs no code.
    const std::string coded = BuildCodedText(ReadColoredText(preview_), Black);
    clipboard_.SetText(ToDisplayText(coded));
}

void OpenColorEditor(QWidget* parent, Services& services) {
    ColorEditor editor(*services.Clipboard, parent);
    editor.exec();
}

} // namespace cmq
