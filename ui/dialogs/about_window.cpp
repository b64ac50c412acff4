#include "about_window.h"

#include "coded_text_view.h"
#include "file_io.h"
#include "guarded_text_edit.h"
#include "help_window.h"
#include "twips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace cmq {

ProgramVersion BuildVersion() {
    return {CMQ_VERSION_MAJOR, CMQ_VERSION_MINOR, CMQ_VERSION_REVISION};
}

std::string AboutText(const ProgramVersion& version) {
    return std::string("^1Chroma^7marquee") + LineEnd + LineEnd + "Version ^8" +
           std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Revision) + LineEnd + "Made by ^7[QRX]^2Quillon" + LineEnd;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QStringLiteral(CMQ_PROGRAM_TITLE));

    auto* txtPreview = new GuardedTextEdit(this);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    txtPreview->setAccessibleName(QStringLiteral("Program name and version"));
    txtPreview->setFixedSize(TwipsSize(this, 5415, 2175));
    txtPreview->setReadOnly(true);
    txtPreview->setFocusPolicy(Qt::NoFocus);
    txtPreview->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    txtPreview->setFont(font);
    QPalette palette = txtPreview->palette();
    palette.setColor(QPalette::Base, ToQColor(PreviewBackground));
    txtPreview->setPalette(palette);

    // An etched line: gray over white.
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setText(QStringLiteral("Site: %1\nClan: %2")
                        .arg(QString::fromUtf8(SiteAddress), QString::fromUtf8(ClanSiteAddress)));
    label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label1->setMinimumSize(TwipsSize(this, 4065, 495));

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setMinimumSize(TwipsSize(this, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The etched line runs across the whole window; the rest keeps the usual margins.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(margin, margin, margin, 0);
    top->addWidget(txtPreview);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(margin, 0, margin, margin);
    bottom->addWidget(label1, 1);
    bottom->addWidget(cmdOK, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(separator);
    layout->addLayout(bottom);
    // The design's size, or larger where the addresses or the font need more; not resizable.
    setFixedSize(TwipsSize(this, 5730, 3045).expandedTo(layout->totalSizeHint()));

    ShowCodedText(txtPreview, AboutText(BuildVersion()));
    cmdOK->setFocus();
}

void OpenAboutWindow(QWidget* parent) {
    AboutWindow window(parent);
    window.exec();
}

} // namespace cmq
