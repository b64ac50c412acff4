/*
 * Shows a color-coded name as rich text in a single line and gives back the colored text after the
 * user's edits. Names longer than PreviewCharacterLimit are split: the front is shown and can be
 * edited, the rest waits in hiddenTail_. ColoredName joins both again, so whatever replaces the
 * shown text must also set or clear the tail.
 */
#include "preview_edit.h"

#include "coded_text_view.h"
#include "script_table_model.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace cmq {

PreviewEdit::PreviewEdit(QWidget* parent) : GuardedTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void PreviewEdit::ShowCodedName(std::string_view codedText) {
    ColoredText colored = RenderCodedText(codedText);
    hiddenTail_.clear();
    if (colored.size() > PreviewCharacterLimit) {
        const auto cut = colored.begin() + static_cast<std::ptrdiff_t>(PreviewCharacterLimit);
        // Copied before the erase, which drops these characters and invalidates cut. If the limit
        // were 100, a name of 130 would show 100 and hide 30.
        hiddenTail_.assign(cut, colored.end());
        colored.erase(cut, colored.end());
    }
    ShowColoredText(this, colored);
}

void PreviewEdit::ShowPlaceholder(const QString& text) {
    hiddenTail_.clear();
    setPlainText(text);
}

ColoredText PreviewEdit::ColoredName() const {
    ColoredText colored = ReadColoredText(this);
    colored.insert(colored.end(), hiddenTail_.begin(), hiddenTail_.end());
    return colored;
}

void PreviewEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Control:
        emit ctrlPressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
        // Qt puts the shortcut after a tab in the text, so "Cu&t\tCtrl+X" becomes "Cu&t".
        action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
        action->setShortcut({});
    }
    return menu;
}

void PreviewEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup() returns at once, so the menu has to free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QString PreviewEdit::PastedText(const QString& text) const {
    return LineBreaksToBlanks(text);
}

} // namespace cmq
