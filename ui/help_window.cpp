/*
 * Builds a fixed-size dialog that lists the program's addresses, each in a read-only line with a
 * button that copies it through the clipboard service. The constructor places everything by hand
 * in twips, group by group, and ties each button to its own value. The widgets have the window or
 * one of its groups as parent, so Qt deletes them with it. OpenHelpWindow runs the dialog and
 * returns once it is closed.
 */
#include "help_window.h"

#include "button_keys.h"
#include "twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace cmq {

const char* const SiteAddress = CMQ_WEB_ADDRESS;
const char* const ClanSiteAddress = CMQ_CLAN_WEB_ADDRESS;
const char* const ForumAddress = CMQ_FORUM_ADDRESS;
const char* const ContactEmail = CMQ_EMAIL;
const char* const ContactMessengerNumber = CMQ_MESSENGER;

namespace {

// Two overlapping sheets, the usual sign for copying.
QIcon CopyIcon() {
    QPixmap picture(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRect(1, 1, 9, 10);
    painter.setBrush(Qt::white);
    painter.drawRect(5, 4, 9, 10);
    painter.setPen(QColor(120, 120, 120));
    for (int y = 7; y <= 11; y += 2) {
        painter.drawLine(7, y, 12, y);
    }
    return QIcon(picture);
}

QGroupBox* AddFrame(QWidget* parent, const char* name, const char* caption, QRect twipsRect) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    // The rectangle is used as it comes, so callers convert it from twips first.
    frame->setGeometry(twipsRect);
    return frame;
}

QLabel* AddLabel(QWidget* frame, const char* name, const char* caption, int top) {
    auto* label = new QLabel(QString::fromLatin1(caption), frame);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(TwipsRect(frame, 120, top, 1500, 255));
    return label;
}

} // namespace

HelpWindow::HelpWindow(ClipboardService& clipboard, QWidget* parent)
    : QDialog(parent), clipboard_(clipboard) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help!!"));
    // The groups end at 120 + 4230 = 4350, as does the Close button at 3135 + 1215, which leaves a
    // right margin of 120.
    setFixedSize(TwipsSize(this, 4470, 4620));

    const QIcon copyIcon = CopyIcon();
    // One line of a group: the value, read-only, and the button that copies it.
    // What is copied names the line and its button for a screen reader.
    const auto addLine = [this, &copyIcon](QWidget* frame, const char* textName,
                                           const char* buttonName, const char* value, int top,
                                           const QString& what) {
        auto* text = new QLineEdit(QString::fromUtf8(value), frame);
        text->setObjectName(QString::fromLatin1(textName));
        text->setAccessibleName(what);
        text->setReadOnly(true);
        text->setGeometry(TwipsRect(this, 120, top, 3555, 375));
        // Shows a value too long for the line from its beginning rather than its end.
        text->setCursorPosition(0);
        text->setToolTip(QString::fromUtf8(value));
        auto* button = new QPushButton(frame);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setGeometry(TwipsRect(this, 3735, top, 375, 375));
        button->setIcon(copyIcon);
        button->setToolTip(QStringLiteral("Copy to clipboard"));
        button->setAccessibleName(QStringLiteral("Copy the %1").arg(what));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed elsewhere
        // in the window could then set off a copy.
        button->setAutoDefault(false);
        PressOnEnter(button);
        // The click comes after the constructor has returned, so the handler holds a copy of its
        // own. The icon can be captured by reference because addLine is called only within the
        // constructor.
        const QString copied = QString::fromUtf8(value);
        connect(button, &QPushButton::clicked, this,
                [this, copied] { clipboard_.SetText(copied); });
    };

    QGroupBox* fraFAQ =
        AddFrame(this, "fraFAQ", "Help + FAQ + Tutorial", TwipsRect(this, 120, 120, 4230, 840));
    addLine(fraFAQ, "Text1", "Command2", SiteAddress, 330, QStringLiteral("web site address"));
    QGroupBox* frame1 = AddFrame(this, "Frame1", "Forums", TwipsRect(this, 120, 1080, 4230, 840));
    addLine(frame1, "Text2", "Command3", ForumAddress, 330, QStringLiteral("forum address"));
    QGroupBox* frame2 =
        AddFrame(this, "Frame2", "Contact me", TwipsRect(this, 120, 2040, 4230, 1740));
    AddLabel(frame2, "Label1", "Email", 330);
    // The label ends at 330 + 255 = 585, just where this line starts; the pair below does the same
    // with 1050 + 255 = 1305.
    addLine(frame2, "Text3", "Command4", ContactEmail, 585, QStringLiteral("e-mail address"));
    AddLabel(frame2, "Label2", "ICQ", 1050);
    addLine(frame2, "Text4", "Command5", ContactMessengerNumber, 1305,
            QStringLiteral("ICQ number"));

    auto* command1 = new QPushButton(QStringLiteral("Close"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(TwipsRect(this, 3135, 3960, 1215, 375));
    command1->setAutoDefault(false);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
    // Without this the first address line would take the focus when the window opens.
    command1->setFocus();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog closes on Escape; taking the key here and doing nothing with it keeps the window
    // open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OpenHelpWindow(QWidget* parent, Services& services) {
    HelpWindow window(*services.Clipboard, parent);
    window.exec();
}

} // namespace cmq
