#include "about_window.h"

#include "coded_text_view.h"
#include "file_io.h"
#include "guarded_text_edit.h"
#include "help_window.h"
#include "twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace cmq {

ProgramVersion BuildVersion() {
    return {CMQ_VERSION_MAJOR, CMQ_VERSION_MINOR, CMQ_VERSION_REVISION};
}

// A code is ^ and one digit, so version 1.2.3 gives "Version ^81.2.3", where the 8 belongs to the
// code and not to the number. Starting from a std::string makes the following + signs join text.
std::string AboutText(const ProgramVersion& version) {
    return std::string("^1Chroma^7marquee") + LineEnd + LineEnd + "Version ^8" +
           std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Revision) + LineEnd + "Made by ^7[QRX]^2Quillon" + LineEnd;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QStringLiteral(CMQ_PROGRAM_TITLE));
    setFixedSize(TwipsSize(this, 5730, 3045));

    auto* txtPreview = new GuardedTextEdit(this);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    txtPreview->setAccessibleName(QStringLiteral("Program name and version"));
    txtPreview->setGeometry(TwipsRect(this, 120, 120, 5415, 2175));
    txtPreview->setReadOnly(true);
    txtPreview->setFocusPolicy(Qt::NoFocus);
    txtPreview->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    txtPreview->setFont(font);
    QPalette palette = txtPreview->palette();
    palette.setColor(QPalette::Base, QColor(128, 128, 128));
    txtPreview->setPalette(palette);

    // An etched line: gray over white.
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(0, TwipsToPixelsY(2400, this), width(), 2);

    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setText(QStringLiteral("Site: %1\nClan: %2")
                        .arg(QString::fromUtf8(SiteAddress), QString::fromUtf8(ClanSiteAddress)));
    label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label1->setGeometry(TwipsRect(this, 120, 2520, 4065, 495));

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(this, 4245, 2625, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    ShowCodedText(txtPreview, AboutText(BuildVersion()));
    cmdOK->setFocus();
}

void OpenAboutWindow(QWidget* parent) {
    // exec blocks until the window closes, so it can live on the stack. It is destroyed on return,
    // before its parent could delete it.
    AboutWindow window(parent);
    window.exec();
}

} // namespace cmq
