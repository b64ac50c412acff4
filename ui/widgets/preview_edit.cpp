/*
 * Edits a colored name on one line and keeps it to characters the code page can hold. Typed,
 * composed and pasted text passes through AsCodePageText on its way in. A name over
 * PreviewCharacterLimit is split when shown: the display gets the front, hiddenTail_ the rest, and
 * ColoredName joins them again. The caret is painted over the text, blinking on a timer that runs
 * only while the edit has the focus.
 */
#include "preview_edit.h"

#include "coded_text_view.h"
#include "game_text.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace cmq {

QString AsCodePageText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is two halves and one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            out.append(QLatin1Char('?'));
            continue;
        }
        // A character that changes on the way through FromDisplayChar and back cannot be held, so
        // it becomes '?', as does half of a surrogate pair standing alone.
        out.append(c.isSurrogate() || ToDisplayChar(FromDisplayChar(c)) != c ? QChar(u'?') : c);
    }
    return out;
}

PreviewEdit::PreviewEdit(QWidget* parent) : GuardedTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Qt inverts the pixels under its caret, which on the gray gives a gray; this one draws
    // its own.
    setCursorWidth(0);
    caretBlink_ = new QTimer(this);
    connect(caretBlink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update();
    });
    // Moving the caret or changing the text starts a new blink with the caret on, so it stays
    // visible during typing.
    connect(this, &QTextEdit::cursorPositionChanged, this, &PreviewEdit::RestartCaretBlink);
    connect(this, &QTextEdit::textChanged, this, &PreviewEdit::RestartCaretBlink);
}

bool PreviewEdit::CaretShown() const {
    return hasFocus() && !isReadOnly() && caretOn_;
}

void PreviewEdit::RestartCaretBlink() {
    caretOn_ = true;
    // The flash time covers one phase on and one off, so the timer gets half: 1000 ms toggles
    // every 500 ms. At zero the timer stops and the caret stays on.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0 && hasFocus()) {
        caretBlink_->start(flash / 2);
    } else {
        caretBlink_->stop();
    }
    viewport()->update();
}

void PreviewEdit::paintEvent(QPaintEvent* event) {
    GuardedTextEdit::paintEvent(event);
    if (!CaretShown()) {
        return;
    }
    const QRect line = cursorRect();
    // White lies left of the cursor position and black right of it, so one of them stands out on
    // any background.
    const int half = CaretWidth / 2;
    QPainter painter(viewport());
    painter.fillRect(QRect(line.left() - half, line.top(), half, line.height()), Qt::white);
    painter.fillRect(QRect(line.left(), line.top(), half, line.height()), Qt::black);
}

void PreviewEdit::focusInEvent(QFocusEvent* event) {
    GuardedTextEdit::focusInEvent(event);
    RestartCaretBlink();
}

void PreviewEdit::focusOutEvent(QFocusEvent* event) {
    GuardedTextEdit::focusOutEvent(event);
    caretBlink_->stop();
    viewport()->update();
}

void PreviewEdit::ShowCodedName(std::string_view codedText) {
    ColoredText colored = RenderCodedText(codedText);
    // The tail of the name shown before must go even when this one is short, or ColoredName would
    // append it.
    hiddenTail_.clear();
    if (colored.size() > PreviewCharacterLimit) {
        // A name three characters over the limit leaves those three in the tail, colors included.
        const auto cut = colored.begin() + static_cast<std::ptrdiff_t>(PreviewCharacterLimit);
        hiddenTail_.assign(cut, colored.end());
        colored.erase(cut, colored.end());
    }
    ShowColoredText(this, colored);
}

void PreviewEdit::ShowPlaceholder(const QString& text) {
    hiddenTail_.clear();
    // The placeholder is ordinary document text, so ColoredName returns it like a name while it is
    // shown.
    setPlainText(text);
}

ColoredText PreviewEdit::ColoredName() const {
    ColoredText colored = ReadColoredText(this);
    colored.insert(colored.end(), hiddenTail_.begin(), hiddenTail_.end());
    return colored;
}

bool PreviewEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Delete)) {
            // Accepting the override keeps a window shortcut on the same key from firing; Qt then
            // sends the key to this edit as a normal press.
            event->accept();
            return true;
        }
    }
    return GuardedTextEdit::event(event);
}

void PreviewEdit::keyPressEvent(QKeyEvent* event) {
    // What is typed shows as the line will hold it.
    if (const QString text = AsCodePageText(event->text()); text != event->text()) {
        QKeyEvent held(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        QTextEdit::keyPressEvent(&held);
        // The edit handled a copy of the event, so its answer is carried back; an ignored key can
        // then still reach the parent.
        event->setAccepted(held.isAccepted());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Control:
        emit ctrlPressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting without inserting keeps a line break out of the name and the key from reaching
        // a dialog's default button.
        event->accept();
        return;
    default:
        QTextEdit::keyPressEvent(event);
    }
}

QMenu* PreviewEdit::CreateContextMenu() {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        // The preview keeps no undo history of its own.
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            menu->removeAction(action);
            delete action;
            continue;
        }
        // The standard texts carry their shortcut after a tab, as in "Cut", tab, "Ctrl+X"; only
        // the part before it is kept.
        action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
        action->setShortcut({});
    }
    return menu;
}

void PreviewEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PreviewEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = AsCodePageText(event->commitString());
    if (commit != event->commitString()) {
        // The replacement range is passed on because setCommitString would otherwise reset it to
        // zero.
        event->setCommitString(commit, event->replacementStart(), event->replacementLength());
    }
    QTextEdit::inputMethodEvent(event);
}

// A dropped or copied file is a file, never a part of the name.
bool PreviewEdit::canInsertFromMimeData(const QMimeData* source) const {
    // A copied file can bring its path along as text, so testing for text alone would let it in.
    return source != nullptr && !source->hasUrls() &&
           GuardedTextEdit::canInsertFromMimeData(source);
}

void PreviewEdit::insertFromMimeData(const QMimeData* source) {
    if (canInsertFromMimeData(source)) {
        GuardedTextEdit::insertFromMimeData(source);
    }
}

QString PreviewEdit::PastedText(const QString& text) const {
    // With blanks for line breaks, a paste of several lines stays within the name's one paragraph.
    return AsCodePageText(LineBreaksToBlanks(text));
}

} // namespace cmq
