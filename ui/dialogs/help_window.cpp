/*
 * Shows fixed addresses in read-only lines and copies them to the clipboard one at a time. The
 * constructor makes one group frame per topic, appends labels and value lines to the frame's grid,
 * then fixes the window's size from the filled layout. Each copy button keeps its own copy of its
 * value and hands it to the clipboard service when clicked. The window holds that service by
 * reference, so the service must outlive it.
 */
#include "help_window.h"

#include "button_keys.h"
#include "twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace cmq {

// The build must define these macros as string literals. A const at namespace scope has internal
// linkage by default; the extern declarations in the included header give these external linkage,
// so other files can link to them.
const char* const SiteAddress = CMQ_WEB_ADDRESS;
const char* const ClanSiteAddress = CMQ_CLAN_WEB_ADDRESS;
const char* const ForumAddress = CMQ_FORUM_ADDRESS;
const char* const ContactEmail = CMQ_EMAIL;
const char* const ContactMessengerNumber = CMQ_MESSENGER;

namespace {

// Two overlapping sheets, the usual sign for copying.
QIcon CopyIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRect(1, 1, 9, 10);
    // Painted second, the white sheet covers the gray one where they overlap, so it looks like the
    // one in front.
    painter.setBrush(Qt::white);
    painter.drawRect(5, 4, 9, 10);
    painter.setPen(QColor(120, 120, 120));
    for (int y = 7; y <= 11; y += 2) {
        painter.drawLine(7, y, 12, y);
    }
    return QIcon(picture);
}

QGroupBox* AddFrame(QWidget* parent, const char* name, const char* caption) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(0, 1);
    return frame;
}

// The cast is unchecked: it holds only for a frame from AddFrame, which installs a grid layout.
QGridLayout* GridOf(QGroupBox* frame) {
    return static_cast<QGridLayout*>(frame->layout());
}

// A new grid already counts one row, so the first item lands in row 1 and row 0 stays empty. In
// the contact frame the labels take rows 1 and 3 and the value lines rows 2 and 4. A label spans
// both the value's and the button's column.
void AddLabel(QGroupBox* frame, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), frame);
    label->setObjectName(QString::fromLatin1(name));
    GridOf(frame)->addWidget(label, GridOf(frame)->rowCount(), 0, 1, 2);
}

// The value shows whole: its box is as wide as the design's or as the value needs.
int ValueWidth(const QLineEdit* text) {
    const int frame = text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, text);
    const QMargins margins = text->textMargins();
    // A line edit keeps a few pixels of its own beside the text.
    constexpr int InnerMargin = 4;
    return text->fontMetrics().horizontalAdvance(text->text()) + 2 * frame + margins.left() +
           margins.right() + InnerMargin;
}

} // namespace

HelpWindow::HelpWindow(ClipboardService& clipboard, QWidget* parent)
    : QDialog(parent), clipboard_(clipboard) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help!!"));

    const QIcon copyIcon = CopyIcon();
    // One line of a group: the value, read-only, and the button that copies it.
    // What is copied names the line and its button for a screen reader.
    const auto addLine = [this, &copyIcon](QGroupBox* frame, const char* textName,
                                           const char* buttonName, const char* value,
                                           const QString& what) {
        auto* text = new QLineEdit(QString::fromUtf8(value), frame);
        text->setObjectName(QString::fromLatin1(textName));
        text->setAccessibleName(what);
        text->setReadOnly(true);
        // At 96 dpi 15 twips make a pixel, so 3555 twips are 237. A text 200 pixels wide with a
        // frame of 2 and no margins needs 200 + 4 + 4 = 208 and gets 237; one needing 260 gets
        // 260.
        text->setMinimumWidth(std::max(TwipsToPixelsX(3555, this), ValueWidth(text)));
        text->setMinimumHeight(TwipsToPixelsY(375, this));
        text->setCursorPosition(0);
        text->setToolTip(QString::fromUtf8(value));
        auto* button = new QPushButton(frame);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setMinimumSize(TwipsSize(this, 375, 375));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setIcon(copyIcon);
        button->setToolTip(QStringLiteral("Copy to clipboard"));
        button->setAccessibleName(QStringLiteral("Copy the %1").arg(what));
        // Push buttons in a dialog are auto-default unless told otherwise and would take over
        // Enter when focused; here Enter is left to PressOnEnter.
        button->setAutoDefault(false);
        PressOnEnter(button);
        // The click comes long after this call has returned, so the handler owns its string. The
        // icon can be captured by reference because it is used only while the constructor runs.
        const QString copied = QString::fromUtf8(value);
        connect(button, &QPushButton::clicked, this,
                [this, copied] { clipboard_.SetText(copied); });
        const int row = GridOf(frame)->rowCount();
        GridOf(frame)->addWidget(text, row, 0);
        GridOf(frame)->addWidget(button, row, 1);
    };

    QGroupBox* fraFAQ = AddFrame(this, "fraFAQ", "Help + FAQ + Tutorial");
    addLine(fraFAQ, "Text1", "Command2", SiteAddress, QStringLiteral("web site address"));
    QGroupBox* frame1 = AddFrame(this, "Frame1", "Forums");
    addLine(frame1, "Text2", "Command3", ForumAddress, QStringLiteral("forum address"));
    QGroupBox* frame2 = AddFrame(this, "Frame2", "Contact me");
    AddLabel(frame2, "Label1", "Email");
    addLine(frame2, "Text3", "Command4", ContactEmail, QStringLiteral("e-mail address"));
    AddLabel(frame2, "Label2", "ICQ");
    addLine(frame2, "Text4", "Command5", ContactMessengerNumber, QStringLiteral("ICQ number"));

    auto* command1 = new QPushButton(QStringLiteral("Close"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setMinimumSize(TwipsSize(this, 1215, 375));
    command1->setAutoDefault(false);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* frame : {fraFAQ, frame1, frame2}) {
        layout->addWidget(frame);
    }
    layout->addStretch(1);
    layout->addWidget(command1, 0, Qt::AlignRight);
    // The design's size, or larger where the values or the font need more; not resizable.
    setFixedSize(TwipsSize(this, 4470, 4620).expandedTo(layout->totalSizeHint()));
    // Otherwise the focus would start in the first value line.
    command1->setFocus();
}

// QDialog's own handler would reject the dialog on Escape, so the key is accepted here and never
// reaches it. Other keys keep their usual handling.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Blocks until the window closes. The clipboard service is dereferenced at once, so it must be set
// in services.
void OpenHelpWindow(QWidget* parent, Services& services) {
    HelpWindow window(*services.Clipboard, parent);
    window.exec();
}

} // namespace cmq
